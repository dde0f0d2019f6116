#include "CheckpointData.h"

namespace dumoGame::data {

namespace {

// A room of its own with the source's level state, not yet initialised.
std::unique_ptr<Room> copyRoom(const Room& source) {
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

std::vector<std::unique_ptr<Room>> CheckpointData::copyRooms() const {
    std::vector<std::unique_ptr<Room>> copies;
    copies.reserve(rooms.size());
    for (const auto& room : rooms) copies.push_back(copyRoom(*room));
    return copies;
}

}  // namespace dumoGame::data
