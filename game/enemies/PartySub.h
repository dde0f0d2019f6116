#pragma once
// The party sub, a segmented enemy whose back, middle and front segments move
// and are stunned as one group. Until its own behaviour is built each segment
// acts as a plain enemy.

#include <vector>

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

// The back segment; the others extend it.
class Enemy9 : public Enemy {
public:
    explicit Enemy9(GameRoot* gameRoot);
    ~Enemy9() override;

    bool unstunHopped = false;
    double dizzyEffectId = -1;
    std::vector<double> stunnedMates;  // ids of the other segments stunned now
    std::vector<double> groupIds;      // ids of every live segment of the group, itself included
    bool groupIdsTaken = false;        // groupIds has been filled
};

// The middle segment.
class Enemy10 : public Enemy9 {
public:
    explicit Enemy10(GameRoot* gameRoot);
    ~Enemy10() override;
};

// The front segment.
class Enemy11 : public Enemy9 {
public:
    explicit Enemy11(GameRoot* gameRoot);
    ~Enemy11() override;
};

}  // namespace dumoGame::models::enemies
