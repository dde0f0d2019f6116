#pragma once
// What the effect classes share: the class's picture (sheet, cell geometry,
// drawing pass) and the choice of a cycle by label.

#include <string>

#include "Effect.h"

namespace dumoGame::models::effects {

// The class name, sheet and cell geometry an effect's init sets.
struct EffectLook {
    const char* className;
    const char* sheetName;
    double cellWidth;
    double cellHeight;
    double cellCenterX;
    double cellCenterY;
    double anchorX;
    double anchorY;
    double sheetColumns;
    double sheetRows;
    bool inFront;  // drawn after the player
};

void applyLook(Effect& effect, const EffectLook& look);

// The cycle "<label>CycleFrames", with `emptyLabel` standing in for an empty label.
const AnimDef& labelCycle(const Effect& effect, const char* emptyLabel);

}  // namespace dumoGame::models::effects
