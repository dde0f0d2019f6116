#pragma once
// The party sub, a walking enemy of segments placed one behind the other: the
// back, middle and front segments of one group walk as one while any of them
// is on screen, and while one segment is stunned the others stand until it is
// up again. Each segment starts its walk and stand at a random point, so that
// the parts do not move in step. Every segment's kill counts as the front's.

#include <string>
#include <vector>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

// The back segment; the others extend it.
class Enemy9 : public Enemy {
public:
    explicit Enemy9(GameRoot* gameRoot);
    ~Enemy9() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // "stand", and "walk" after anything but "turn", start at a random entry.
    void setCycle(const AnimDef& cycle, const std::string& currentName, double startFrame,
                  const AnimDef& sameCycle) override;
    // The base spawn, then the walk from a random entry.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction, 1 stays dead, 2 group, 3 the linked level object.
    void setParams(const data::PropRow& params) override;
    // The walker stun, told to the group.
    void stun() override;
    void despawn() override;
    // "stun" and "unstun" of a mate hold and release the segment.
    void onGroupMessage(const std::string& message, double senderId) override;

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

    void init() override;
};

// The front segment.
class Enemy11 : public Enemy9 {
public:
    explicit Enemy11(GameRoot* gameRoot);
    ~Enemy11() override;

    void init() override;
};

}  // namespace dumoGame::models::enemies
