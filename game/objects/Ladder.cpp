#include "Ladder.h"

#include "ObjectLook.h"
#include "PropValueToNumber.h"

namespace dumoGame::models::objects {

void GameObject3::init() {
    applyLook(*this, {.type = 3, .displayName = "Ladder", .sheetName = "ladder_sheet", .cellWidth = 32,
                      .cellHeight = 32, .sheetColumns = 3, .sheetRows = 1, .cellCenterX = 16, .cellCenterY = 16,
                      .anchorX = 16, .anchorY = 16, .hitBox = {.x = -16, .y = -16, .width = 32, .height = 32}});
    active = true;
    inFront = true;
    drawnAsLadder = true;
    ladderTopFrame = 2;
    ladderMiddleFrame = 0;
    ladderBottomFrame = 1;
    activeCycle = AnimDef("active", 1, 0, 0, 0, 0);
    inactiveCycle = AnimDef("inactive", 1, 0, 99, 99, 99);
    activatingCycle = listCycle("activating", -1, {99});
    deactivatingCycle = listCycle("deactivating", -1, {99});
}

void GameObject3::setParams(const data::PropRow& params) {
    if (!params.empty()) spanHeight = managers::propValueToNumber(params[0]);
}

// The ladder's column is the object's stamped block: one tile wide, height
// tiles high, its lowest tile the placed one. The block's own walk keeps to
// the room, whatever the height.
void GameObject3::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                        const data::PropRow& params) {
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    stampKind = "ladder";
    stampOffsetX = 0;
    stampOffsetY = 1 - spanHeight;
    stampWidth = 1;
    stampHeight = spanHeight;
    stampTiles();
}

void GameObject3::update() { animate(); }

bool GameObject3::isOnScreen() { return inColumnWindow(4); }

}  // namespace dumoGame::models::objects
