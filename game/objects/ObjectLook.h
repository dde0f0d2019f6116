#pragma once
// What the level-object classes share: the identity and look that init gives
// an object, and the cycles their constructors build.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "AnimDef.h"
#include "GameObject.h"
#include "Rect.h"

namespace dumoGame::models::objects {

// An object's class number, names, picture geometry, hit box and body.
struct ObjectLook {
    double type = 0;
    std::string displayName;
    std::string sheetName;
    double cellWidth = 32;
    double cellHeight = 32;
    double sheetColumns = 1;
    double sheetRows = 1;
    double cellCenterX = 16;  // the cell's centre
    double cellCenterY = 16;
    double anchorX = 16;  // the object's position in the cell
    double anchorY = 16;
    Rect hitBox{.x = -16, .y = -16, .width = 32, .height = 32};
    double feetOffset = 15;
    double halfWidth = 15;
    double headHeight = 60;
};

// Sets the look (type, display name, sheet, geometry, hit box, body).
void applyLook(GameObject& object, const ObjectLook& look);

// A list cycle of rate 1 that never stops; loop-to -1 completes it.
AnimDef listCycle(const std::string& name, double loopTo, std::vector<double> frames);

// Runs of frames, each (frame, count): {{0, 2}, {1, 1}} is 0, 0, 1.
std::vector<double> frameRuns(std::initializer_list<std::pair<double, int>> runs);

}  // namespace dumoGame::models::objects
