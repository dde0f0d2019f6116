#pragma once
// The named children of a customer puppet and the part of the customer's own
// art that dresses each ("head" shows customer_<id>_head), and the dressing
// shared by the sprite baker, the head atlas and the screens' figures. The
// parts a head shows come first.

#include <cstddef>
#include <string>
#include <utility>

#include "EngineTypes.h"

namespace dumoGame::data {

inline constexpr std::pair<const char*, const char*> kCustomerParts[] = {
    {"body", "body"},
    {"head", "head"},
    {"eyes", "eyes"},
    {"mouth", "mouth"},
    {"neck", "neck"},
    {"hair", "hair"},
    {"back_hair", "back_hair"},
    {"front_upperarm", "upperarm"},
    {"back_upperarm", "upperarm"},
    {"front_shoe", "foot"},
    {"back_shoe", "foot"},
    {"fronthand", "hand"},
    {"backhand", "hand2"},
    {"front_forearm", "forearm"},
    {"back_forearm", "forearm"},
    {"cross_backforearm", "forearm"},
    {"cross_back_hand", "hand2"},
};

// How many of the parts, from the first, a head shows.
inline constexpr size_t kHeadPartCount = 9;

// The puppet of a weapon type: a timeline with every pose of the customers
// who carry such a weapon. Unknown types (and none) take the one-handed swing.
const char* weaponPoseSymbol(const std::string& weaponType);

// The part symbols' suffix of an outfit style: "2" and "3" for the second and
// third outfits, nothing for the first or any other value.
std::string outfitSuffix(double style);

// Dresses the figure's display-list child `holder` with a clip of `symbol`,
// attached as "clip". A missing holder or symbol dresses nothing.
void attachFigurePart(engine::SymbolLibrary* symbols, engine::MovieClip& figure, const std::string& holder,
                      const std::string& symbol);

}  // namespace dumoGame::data
