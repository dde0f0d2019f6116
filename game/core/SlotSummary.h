#pragma once
// What the slot-select screen shows of one save slot without opening it.

#include <string>

namespace dumoGame::data {

struct SlotSummary {
    std::string playerName;
    double totalScore = 0;  // high scores plus the rewards of the badges earned
    double totalMoney = 0;
    double warpCoins = 0;
    double unlockedCount = 0;  // customers unlocked
    double character = 0;      // roster index of the customer played
    double style = 1;
    double totalTime = 0;  // frames played
    std::string percent;   // how much of the game is done, "NaN" for a slot without areas
};

}  // namespace dumoGame::data
