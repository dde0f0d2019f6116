/*
 * Sets up a loaded game whose first level holds the item rows a test passes in. Unlike the rooms
 * drawn in characters, it writes a levels.xml of its own and starts the level through the game, so
 * the items come from level data. The constructor then clears the effects and computes the tile
 * window, and tests look items up by id.
 */
#include "ItemRoom.h"

#include "EffectManager.h"
#include "GameItem.h"
#include "ItemManager.h"
#include "LevelView.h"
#include "MinimalGame.h"

namespace testsupport {

namespace {

// Makes 13 rows of 24 tiles, with rows 0 to 9 filled with 0 and rows 10 to 12 with 1. Columns are
// parted by commas and rows by bars, without one at either end.
std::string openRoomGrid() {
    std::string grid;
    for (int row = 0; row < 13; ++row) {
        if (row > 0) grid += "|";
        for (int col = 0; col < 24; ++col) {
            if (col > 0) grid += ",";
            grid += row < 10 ? "0" : "1";
        }
    }
    return grid;
}

}  // namespace

std::map<std::string, std::string> itemRoomFiles(const std::string& itemRows) {
    std::map<std::string, std::string> files = minimalGameFiles();
    // Replaces the level file as a whole. The item rows go in unchanged, so they must already be
    // in the form the item array uses.
    files["levels.xml"] = R"(<?xml version="1.0"?>
<data><levels>
<level><roomID>1</roomID><tileArray>)" + openRoomGrid() + "</tileArray><itemArray>" + itemRows +
                          R"(</itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray></doorArray><startPoint>0,1,9</startPoint><eventArray></eventArray></level>
<level><roomID>2</roomID><tileArray>1,1,1,1|0,0,0,0|0,0,0,0|1,1,1,1</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray></doorArray><startPoint>0,1,2</startPoint><eventArray></eventArray></level>
</levels><worlds>
<world><worldID>1</worldID><tileset>0</tileset><worldTitle>Item Field</worldTitle><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,1|0,0,0,0,0,0,2</roomArray><doorArray></doorArray></world>
</worlds></data>
)";
    // A badge that counts the coins Dedodadi collects.
    std::string& challenges = files["challenges.json"];
    const std::string badges = "\"badges\": [";
    challenges.insert(challenges.find(badges) + badges.size(),
                      R"({"args": [-1,3,"tagged",{"title":"Coin Counter","tagName":"dedodadi","targetAmount":99}], "new": "Challenge"},)");
    // The index lines are added to those already there, and their sizes must match the pictures
    // made below.
    files["sheets/index.txt"] += "item_coin 0 0 bitmap 768 32\nitem_daisy 0 0 bitmap 384 48\n";
    files["sheets/1x/item_coin.png"] = plainPng(768, 32, rgbOf(kCoinColour));
    files["sheets/1x/item_daisy.png"] = plainPng(384, 48, rgbOf(kDaisyColour));
    return files;
}

ItemRoom::ItemRoom(const std::string& itemRows, SDL_Renderer* renderer, engine::SheetStore* sheets)
    : game(itemRoomFiles(itemRows), true, renderer, sheets), root(*game.root) {
    root.startLevel(0);
    // The portal the player arrives from is no effect of the items.
    if (root.effectManager) root.effectManager->removeAllEffects();
    // The first level step takes the tile window from the camera.
    root.levelView->computeVisibleTiles();
}

dumoGame::managers::ItemManager& ItemRoom::items() const { return *root.itemManager; }

dumoGame::models::GameItem* ItemRoom::item(double id) const {
    // Null entries are skipped. An item that has left the live list gives null, just like an id
    // that never existed.
    for (dumoGame::models::GameItem* live : items().liveList)
        if (live && live->id == id) return live;
    return nullptr;
}

}  // namespace testsupport
