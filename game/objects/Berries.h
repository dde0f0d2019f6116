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
};

class GameObject15 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;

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
