/*
 * Places a pick-up item on its tile, steps its animation and fall, and turns it back into a room
 * row. spawn comes before any other use, since it sets the id that collect passes to the item
 * manager.
 */
#include "GameItem.h"

#include "ActorTiles.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "LevelView.h"
#include "PropValueToNumber.h"

namespace dumoGame::models {

CycleTable GameItem::baseCycles;

// The cycles are copied here, so loadBaseCycles has to run first; an item built earlier keeps what
// it copied.
GameItem::GameItem(GameRoot* gameRoot)
    : Character(gameRoot), animCycle(baseCycles["animCycleFrames"]),
      flickerCycle(baseCycles["flickerCycleFrames"]) {}

GameItem::~GameItem() = default;

void GameItem::loadBaseCycles(const engine::JsonValue& entry) { parseCycleTable(entry, baseCycles); }

void GameItem::spawn(double atCol, double atRow, double itemId, double itemRoom, const data::PropRow& params,
                     bool) {
    init();
    x = -1;
    y = -1;
    id = itemId;
    room = itemRoom;
    setParams(params);
    col = atCol;
    row = atRow;
    const double tile = root && root->levelView ? root->levelView->tileSize : 32;
    // With 32-pixel tiles, column 3 gives x = 32 * 3 + 16 = 112.
    x = tile * col + tile / 2;
    y = tile * row + tile / 2;
    if (fallsFromSpawn) {
        airborne = true;
        vy = 0;
        checkFall();
    }
    // Set after the fall check, so the first step sees no jump from the -1 placeholders.
    prevX = x;
    prevY = y;
}

void GameItem::setParams(const data::PropRow& params) {
    if (!params.empty()) param1 = managers::propValueToNumber(params[0]);
    if (params.size() >= 2) param2 = managers::propValueToNumber(params[1]);
}

void GameItem::collect() {
    if (root && root->itemManager) root->itemManager->removeItem(id, false);
}

bool GameItem::canCollect() const { return true; }

data::PropRow GameItem::getSaveArgs() const {
    data::PropRow saved;
    // Drops the leading underscore: "_Coin" is saved as "Coin", the form the item manager looks
    // classes up by.
    saved.emplace_back(name.empty() ? std::string() : name.substr(1));
    saved.emplace_back(col);
    saved.emplace_back(row);
    if (param1 > -1) saved.emplace_back(param1);
    // With param1 at -1 and param2 at 4 the row reads name, column, row, "undefined", 4.
    if (param2 > -1) {
        // The second argument always stands fifth.
        if (saved.size() < 4) saved.emplace_back(std::string("undefined"));
        saved.emplace_back(param2);
    }
    return saved;
}

void GameItem::update() {
    animate();
    if (!fallsFromSpawn) return;
    applyGravity(true);
    if (dirX != 0) move(dirX, 0, 0, true, true, true, actortiles::kNoSpeedOverride);
}

const AnimDef& GameItem::currentCycle() { return animCycle; }

}  // namespace dumoGame::models
