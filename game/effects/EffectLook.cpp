/*
 * Copies a constant picture description into an effect and finds its animation cycle from its
 * label, so that effect classes need not repeat either step.
 */
#include "EffectLook.h"

namespace dumoGame::models::effects {

void applyLook(Effect& effect, const EffectLook& look) {
    effect.className = look.className;
    effect.sheetName = look.sheetName;
    effect.cellWidth = look.cellWidth;
    effect.cellHeight = look.cellHeight;
    effect.cellCenterX = look.cellCenterX;
    effect.cellCenterY = look.cellCenterY;
    effect.anchorX = look.anchorX;
    effect.anchorY = look.anchorY;
    effect.sheetColumns = look.sheetColumns;
    effect.sheetRows = look.sheetRows;
    effect.inFront = look.inFront;
}

// Label "piece2" looks up "piece2CycleFrames"; an empty label with emptyLabel "piece1" looks up
// "piece1CycleFrames".
const AnimDef& labelCycle(const Effect& effect, const char* emptyLabel) {
    return effect.findCycle((effect.label.empty() ? std::string(emptyLabel) : effect.label) + "CycleFrames");
}

}  // namespace dumoGame::models::effects
