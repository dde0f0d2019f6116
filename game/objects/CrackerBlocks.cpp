/*
 * Implements breakable solid blocks whose five sizes share one set of rules. The smallest block's
 * init sets those rules, and each larger one calls it and then replaces the look and the stamped
 * tiles. A hit lowers health and throws chips; the hit that empties it also bursts the block,
 * clears its tiles, updates the room's row if asked and removes the object.
 */
#include "CrackerBlocks.h"

#include <algorithm>
#include <string>

#include "DataManager.h"
#include "GameRoot.h"
#include "ObjectActions.h"
#include "ObjectLook.h"
#include "ObjectManager.h"
#include "PropValueToNumber.h"
#include "Room.h"

namespace dumoGame::models::objects {

namespace {

// The sizes differ in picture, hit box and stamped block; the anchor is shared.
ObjectLook blockLook(double type, double cellWidth, double cellHeight, const Rect& hitBox) {
    // Types count from 21, so type 23 gives 3 and the sheet object_crackerblock3.
    const std::string n = std::to_string(int(type) - 20);
    return {.type = type, .displayName = "Cracker Block " + n, .sheetName = "object_crackerblock" + n,
            .cellWidth = cellWidth, .cellHeight = cellHeight, .sheetColumns = 1, .sheetRows = 1,
            .cellCenterX = cellWidth / 2, .cellCenterY = cellHeight / 2, .anchorX = 16, .anchorY = 20,
            .hitBox = hitBox};
}

// Look and stamp are changed together, because a picture of one size over solid tiles of another
// would leave invisible walls or gaps.
void resize(GameObject21& block, const ObjectLook& look, double tileCols, double tileRows) {
    applyLook(block, look);
    block.stampWidth = tileCols;
    block.stampHeight = tileRows;
}

// A chip thrown from the block's first tile.
struct Piece {
    const char* label;
    double dx;
    double dy;
};
// Thrown on each hit, including the one that breaks the block, which adds the six burst pieces.
constexpr Piece kChips[] = {{"piece5", -5, -5}, {"piece6", 12, 2}};
constexpr Piece kBurst[] = {{"piece1", -8, -8}, {"piece2", 8, -8}, {"piece3", -8, 8},
                            {"piece4", 8, 8},   {"piece5", -7, 3}, {"piece6", 4, -2}};

}  // namespace

void GameObject21::init() {
    // The hit box is 8 pixels larger than the picture in both directions, here 40 for 32; the
    // larger sizes keep the same margin.
    resize(*this, blockLook(21, 32, 32, {.x = -20, .y = -20, .width = 40, .height = 40}), 1, 1);
    health = maxHealth = 1;
    inFront = false;
    stampKind = "collision";
    stampOffsetX = stampOffsetY = 0;
    stampWhenActive = true;
    stampWhenInactive = false;
    active = true;
    inactive = false;
    signalMode = 3;
    shakeOnChange = true;
    shakeAmount = 3;
    shakeFrames = 4;
    acceptsBullets = false;
    bulletTriggers = {"Bazooka", "CherryBomb", "Grenade", "TNT", "FuseBomb", "GrenadeLauncher", "HeatSeeker"};
    acceptsWeapons = true;
    weaponTriggers = {"Pound"};
    acceptsObjects = false;
    objectTriggers = {"TNTBarrel", "RocketKeg", "SpikeBall", "TNTBundle"};
    activeCycle = AnimDef("active", 1, 0, 0, 0, 0);
    activatingCycle = listCycle("activating", -1, {0});
    deactivatingCycle = listCycle("deactivating", -1, {0});
}

// The shared init goes first, since it also applies the one-tile size. The same order holds for
// the other sizes.
void GameObject22::init() {
    GameObject21::init();
    resize(*this, blockLook(22, 32, 64, {.x = -20, .y = -20, .width = 40, .height = 72}), 1, 2);
}

void GameObject23::init() {
    GameObject21::init();
    resize(*this, blockLook(23, 64, 32, {.x = -20, .y = -20, .width = 72, .height = 40}), 2, 1);
}

void GameObject24::init() {
    GameObject21::init();
    resize(*this, blockLook(24, 64, 64, {.x = -20, .y = -20, .width = 72, .height = 72}), 2, 2);
}

void GameObject25::init() {
    GameObject21::init();
    // A 64 by 96 picture over 2 by 3 tiles, at 32 pixels a tile.
    resize(*this, blockLook(25, 64, 96, {.x = -20, .y = -20, .width = 72, .height = 104}), 2, 3);
}

void GameObject21::setParams(const data::PropRow& params) {
    // An empty row keeps the default of true; any number other than 1 turns it off.
    if (!params.empty()) removeForGood = managers::propValueToNumber(params[0]) == 1;
}

void GameObject21::takeHit(double hitDamage) {
    // Clamped at zero: health 1 and damage 5 leave 0, not -4, and the tests below treat 0 as
    // broken.
    health = std::max(0.0, health - hitDamage);
    playObjectSound(*this, health > 0 ? "impact_2.wav" : "papow.wav");
    for (const Piece& chip : kChips) spawnEffect(*this, x + chip.dx, y + chip.dy, "CrackerBreakEffect", chip.label);
    if (health > 0) return;

    // Broken: nothing triggers it any more, and while it is still listed the
    // bullets that test solid objects take it as a wall.
    acceptsBullets = acceptsWeapons = acceptsObjects = false;
    blocksBullets = true;
    for (const Piece& piece : kBurst)
        spawnEffect(*this, x + piece.dx, y + piece.dy, "CrackerBreakEffect", piece.label);
    // The solid tiles are cleared while the block still exists, as they are kept apart from its
    // picture and would go on blocking the way.
    unstampTiles();
    recordChallengeTag(*this, "breakBlock");
    // Ids start at 1 and row indexes at 0, so block 7 updates row 6.
    if (removeForGood && root && root->dataManager && root->dataManager->currentRoom)
        root->dataManager->currentRoom->setObjectArgs(id - 1, {data::PropValue(0.0)}, false);
    // Kept last, so that no member is used after the manager has dropped the block.
    if (root && root->objectManager) root->objectManager->removeObject(id, false);
}

// The state cycles show frame 0 too; answering them lets a signalled change
// of state complete, so that its tiles follow the state.
const AnimDef& GameObject21::currentCycle() {
    if (activating) return activatingCycle;
    if (deactivating) return deactivatingCycle;
    return activeCycle;
}

void GameObject21::update() {
    if (!hurt) animate();
}

bool GameObject21::isOnScreen() { return columnWithinView(*this, 3, 3); }

void GameObject21::saveState() {
    writeRow({data::PropValue(removeForGood ? 1.0 : 0.0), data::PropValue(health)}, false);
}

}  // namespace dumoGame::models::objects
