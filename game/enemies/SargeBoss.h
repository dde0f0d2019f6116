#pragma once
// The Sarge, the boss who fights in three phases with peppers, rolls, blimps
// and kaiser onions. Until his own behaviour is built he acts as a plain enemy.

#include <vector>

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

// A blimp the Sarge calls: the object type (4 the static blimp, 5 the small
// one), its column and the row it rises to.
struct BlimpCall {
    double objectType;
    double column;
    double targetRow;

    bool operator==(const BlimpCall&) const = default;
};

class Enemy35 : public Enemy {
public:
    explicit Enemy35(GameRoot* gameRoot);
    ~Enemy35() override;

    bool isLanding = false;          // the land cycle is playing
    bool isRolling = false;          // rolling through the arena
    bool isStartRolling = false;     // the curl-up cycle before a roll is playing
    bool isThrowingSmall = false;    // a small-pepper throw cycle is playing
    bool isThrowingLarge = false;    // a large-pepper throw cycle is playing
    double throwPower = 0;           // second launch parameter of a small pepper: 0, 1 or 2
    bool lastThrowWasLarge = false;  // kind of the last throw started
    bool rollHopping = false;        // final-phase roll: a leap at every touch of the ground
    bool fightSignalled = false;     // the linked object has signalled him; he is dropping in
    bool fightStarted = false;       // he has landed once after the signal
    bool minorHurt = false;          // the last hit was a scratch that left a fractional hit point
    double rollCounter = 0;          // steps rolled so far
    double rollDuration = 200;       // steps a roll lasts at least
    double rollMaxSpeed = 14;        // speed limit of a roll on the ground
    double rollMaxAirSpeed = 9;      // speed limit of a roll in the air, and of a roll leap
    std::vector<double> blimpIds;    // ids of the blimp objects he created
    bool lookingForBlimp = false;    // walking toward a blimp column
    double onionsSent = 0;           // kaiser onions created so far
    double maxOnions = 6;            // the most onions he creates
    double onionCounter = 0;         // steps counted toward the next pair of onions
    double onionInterval = 60;       // steps between two pairs of onions
    std::vector<double> onionIds;    // ids of the onions he created
    double lastActionTime = 0;       // level time of his last jump, throw start or roll end
    // Blimps called after a roll while he has more than 1 hit point.
    std::vector<BlimpCall> blimpSetA{{4, 14, 23}, {4, 20, 23}, {4, 27, 23}};
    // Blimps called after a roll with 1 hit point left.
    std::vector<BlimpCall> blimpSetB{{4, 14, 23}, {4, 20, 23}, {4, 27, 23},
                                     {5, 32, 21}, {4, 24, 18}, {5, 16, 18}};
};

}  // namespace dumoGame::models::enemies
