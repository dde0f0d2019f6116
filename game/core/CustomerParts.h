#pragma once
// The named children of a customer puppet and the part of the customer's own
// art that dresses each ("head" shows customer_<id>_head). The parts a head
// shows come first.

#include <cstddef>
#include <utility>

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

}  // namespace dumoGame::data
