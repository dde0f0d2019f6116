/*
 * Takes a snapshot of a running level and hands out rooms made from it. The order in the
 * constructor matters: the managers first write their live state into the rooms, then the rooms
 * are copied, and only the copy gets the new start point. Rooms are copied on the way in and again
 * on the way out, so a resumed level cannot change the snapshot and it can serve several restarts.
 */
#include "CheckpointData.h"

#include <SDL3/SDL_log.h>

#include "ChallengeManager.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "ObjectManager.h"
#include "Numbers.h"
#include "PlayState.h"
#include "UserData.h"

namespace dumoGame::data {

namespace {

// A room of its own with the source's level state, not yet initialised.
std::unique_ptr<Room> copyRoom(const Room& source) {
    // Level state is carried over field by field, so a field of that kind added to Room has to be
    // added here too, or it is lost on restart.
    auto copy = std::make_unique<Room>(source.root, nullptr, source.level, source.index);
    copy->tileArray = source.tileArray;
    copy->eventArray = source.eventArray;
    copy->doorArray = source.doorArray;
    copy->startPoint = source.startPoint;
    copy->enemyArray = source.enemyArray;
    copy->objectArray = source.objectArray;
    copy->itemArray = source.itemArray;
    copy->roomID = source.roomID;
    return copy;
}

}  // namespace

CheckpointData::CheckpointData(GameRoot* gameRoot, double levelNumber, double currentRoomIndex,
                               const std::vector<std::unique_ptr<Room>>& levelRooms, double col, double row)
    : level(levelNumber), roomIndex(currentRoomIndex), startCol(col), startRow(row) {
    // The copies carry the flagged objects and the items as they lie now.
    if (gameRoot && gameRoot->objectManager) gameRoot->objectManager->saveFlaggedObjects();
    if (gameRoot && gameRoot->itemManager) gameRoot->itemManager->storeRoomItemsAtCheckpoint();
    rooms.reserve(levelRooms.size());
    // Each pointer is dereferenced without a test, so levelRooms must hold no null entries.
    for (const auto& room : levelRooms) rooms.push_back(copyRoom(*room));

    // The checkpoint's tile becomes the start point of its room.
    const auto at = engine::toIndexInRange(roomIndex, rooms.size());
    // Entries 1 and 2 are column and row, hence the size of at least 3; entry 0 stays as it was.
    // If the index is out of range the snapshot is still completed, with the rooms' own start
    // points.
    if (at && rooms[*at]->startPoint.size() >= 3) {
        rooms[*at]->startPoint[1] = startCol;
        rooms[*at]->startPoint[2] = startRow;
        SDL_Log("(Set startpoint to checkpoint coords)");
    } else {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                     "Error setting the starting room's startpoint to the checkpoint coords.");
    }

    if (gameRoot && gameRoot->userData) {
        const UserData& user = *gameRoot->userData;
        gotHit = user.levelGotHit;
        touchedWater = user.levelTouchedWater;
        kills = user.levelKills;
        livesLost = user.levelLivesLost;
        coins = user.levelCoins;
        zillas = user.levelZillas;
        specialItems = user.levelSpecialItems;
    }
    if (gameRoot && gameRoot->playState) levelTime = gameRoot->playState->levelTime;
    // Filled first, so that without a challenge manager all six read as not counted.
    tallies.fill(-1);
    // Challenge numbers start at 1: tallies[0] holds challenge 1 and tallies[5] challenge 6.
    if (gameRoot && gameRoot->challengeManager)
        for (size_t n = 0; n < tallies.size(); ++n) tallies[n] = gameRoot->challengeManager->getTally(level, double(n + 1));

    // level counts from 0, so level 2 is logged as World 3.
    SDL_Log("New Checkpoint Data created (World %s, Checkpoint Room %s (at %s,%s), %d room states saved)",
            engine::numberToString(level + 1).c_str(), engine::numberToString(roomIndex).c_str(),
            engine::numberToString(startCol).c_str(), engine::numberToString(startRow).c_str(), int(rooms.size()));
}

std::vector<std::unique_ptr<Room>> CheckpointData::copyRooms() const {
    std::vector<std::unique_ptr<Room>> copies;
    copies.reserve(rooms.size());
    for (const auto& room : rooms) copies.push_back(copyRoom(*room));
    return copies;
}

}  // namespace dumoGame::data
