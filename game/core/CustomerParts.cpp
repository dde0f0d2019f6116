/*
 * Picks a customer's pose timeline from the weapon type and an outfit's suffix from its style, and
 * attaches a new clip of a symbol to a named child of a figure.
 */
#include "CustomerParts.h"

#include <memory>

#include "MovieClip.h"

namespace dumoGame::data {

const char* weaponPoseSymbol(const std::string& weaponType) {
    static constexpr std::pair<const char*, const char*> kPoses[] = {
        {"swing2", "customerTwoSwingMC"}, {"dazurav", "customerDazuravMC"}, {"kahuna", "customerKahunaMC"},
        {"whip", "customerWhipMC"},       {"melee", "customerMeleeMC"},     {"toss", "customerTossMC"},
        {"longgun", "customerLongGunMC"}, {"pistol", "customerPistolMC"},   {"bazooka", "customerBazookaMC"},
    };
    for (const auto& [type, symbol] : kPoses)
        if (weaponType == type) return symbol;
    // The type "swing1" has no row of its own and is answered here.
    return "customerOneSwingMC";
}

std::string outfitSuffix(double style) {
    if (style == 2) return "2";
    if (style == 3) return "3";
    return {};
}

void attachFigurePart(engine::SymbolLibrary* symbols, engine::MovieClip& figure, const std::string& holder,
                      const std::string& symbol) {
    engine::MovieClip* child = figure.getChildByName(holder);
    std::unique_ptr<engine::MovieClip> part = engine::MovieClip::create(symbols, symbol);
    // With no child to take it, the new part is freed when its unique_ptr goes out of scope.
    if (child && part) child->attach("clip", std::move(part));
}

}  // namespace dumoGame::data
