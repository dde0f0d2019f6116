#pragma once
// The berry platforms: the Drop Berry (type 14) falls with its riders some
// steps after the player stands on it and grows back; the On Berry (15) and
// the Off Berry (16) come and go on two step counts of their level row.

#include <vector>

#include "AnimDef.h"
#include "GameObject.h"
#include "ObjectLook.h"

namespace dumoGame::models::objects {

class GameObject14 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // Remembers its row and sways from a random point of its cycle.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    const AnimDef& currentCycle() override;
    // The ends of the splat (back home, growing) and of the growth (a platform again).
    void onCycleComplete() override;
    // The player standing on it starts its count to the drop, with a step sound.
    void onRiderLand(Character* character) override;
    void onRiderLeave(Character* character) override;
    // Counts to the drop, falls, bursts, and keeps its riders on its top.
    void update() override;
    // Its column within four of the view's; rows are not tested.
    bool isOnScreen() override;

    AnimDef refillCycle = listCycle("refill", -1, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    AnimDef hangCycle = listCycle("hang", 0, {9, 10, 11, 12, 13, 14, 15, 16, 15, 14, 13, 12, 11, 10});
    AnimDef standCycle = listCycle("stand", 0, {17});
    AnimDef fallCycle = listCycle("fall", 2, {18, 18, 19});  // holds 19
    AnimDef splatCycle = listCycle("splat", -1, frameRuns({{20, 1}, {21, 1}, {22, 1}, {23, 10}}));
    std::vector<double> riderOffsets = std::vector<double>(26, 11);  // the top's depth by frame
    bool stoodOn = false;
    bool splatting = false;
    bool refilling = false;
    double dropTimer = 0;
    double dropDelay = 20;  // steps from the player's step onto it to the drop
    double homeRow = 0;     // the tile row it grows back at
    bool stepSoundPlayed = false;

private:
    // Starts falling; riders that stand on ground of their own stay behind.
    void drop();
    // Bursts: no longer a platform, and its riders thrown up and let go.
    void splat();
    // One step of the fall; a landing or the room's bottom bursts it.
    void fallStep();
    // The riders on the top, or let go where they cannot follow it down.
    void carryRiders();
};

class GameObject15 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // 0: 1 starts it active; 1: active steps; 2: inactive steps; 3: the timer's start.
    void setParams(const data::PropRow& params) override;
    // The wobble of its last 20 active steps.
    const AnimDef& currentCycle() override;
    // Back with a sound when in view; the timer restarts.
    void activate() override;
    // Gone; the timer restarts.
    void deactivate() override;
    // Takes riders unless it is gone or coming back.
    void onRiderLand(Character* character) override;
    // Carries a rider over it, on a slope too, unless it is gone.
    bool carriesRider(Character* character) override;
    // Counts its time and keeps its riders on its top.
    void update() override;
    // The row as the level gave it: its phase is not kept.
    void saveState() override;
    void onRemove() override;
    // Its column within four of the view's; rows are not tested.
    bool isOnScreen() override;

    // The top's depth by frame: the berry dips on frames 12 and 13.
    std::vector<double> riderOffsets = frameRuns({{11, 12}, {10, 1}, {9, 1}, {11, 12}});
    double stateTimer = 0;  // steps since its last change
    double activeFrames = 30;
    double inactiveFrames = 30;
    double startsActive = 0;  // 1 when the level row starts it active
    double startPhase = 0;    // the timer's start from the level row
    // The wobble before it goes.
    AnimDef almostCycle = listCycle("almost", 0, {11, 12, 13, 13, 12, 11});
};

class GameObject16 : public GameObject15 {
public:
    using GameObject15::GameObject15;
    void init() override;
};

}  // namespace dumoGame::models::objects
