/*
 * Copies a shared look record into a level object and builds the frame lists for its animation
 * cycles. Callers run these from init, before setting what is special to their own class.
 */
#include "ObjectLook.h"

namespace dumoGame::models::objects {

// Gravity, flags and cycles are left untouched, so each init has to set those itself.
void applyLook(GameObject& object, const ObjectLook& look) {
    object.type = look.type;
    object.displayName = look.displayName;
    object.sheetName = look.sheetName;
    object.cellWidth = look.cellWidth;
    object.cellHeight = look.cellHeight;
    object.sheetColumns = look.sheetColumns;
    object.sheetRows = look.sheetRows;
    object.cellCenterX = look.cellCenterX;
    object.cellCenterY = look.cellCenterY;
    object.anchorX = look.anchorX;
    object.anchorY = look.anchorY;
    object.hitBox = look.hitBox;
    object.feetOffset = look.feetOffset;
    object.halfWidth = look.halfWidth;
    object.headHeight = look.headHeight;
}

AnimDef listCycle(const std::string& name, double loopTo, std::vector<double> frames) {
    return AnimDef(name, 1, 0, loopTo, std::move(frames));
}

std::vector<double> frameRuns(std::initializer_list<std::pair<double, int>> runs) {
    std::vector<double> frames;
    // A count of 0 or less is skipped; cast to size_t, a negative one would become huge. {{4, 3},
    // {7, 0}, {5, 1}} gives 4, 4, 4, 5.
    for (const auto& [frame, count] : runs)
        if (count > 0) frames.insert(frames.end(), size_t(count), frame);
    return frames;
}

}  // namespace dumoGame::models::objects
