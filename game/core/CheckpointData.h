#pragma once
// The level's state frozen at a checkpoint: copies of every room and the level
// counters, from which a restarted level resumes.

#include <array>
#include <memory>
#include <vector>

#include "Room.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {

class CheckpointData {
public:
    // Copies every room, makes the tile the start point of the checkpoint's
    // room and takes the level counters.
    CheckpointData(GameRoot* gameRoot, double levelNumber, double currentRoomIndex,
                   const std::vector<std::unique_ptr<Room>>& levelRooms, double col, double row);

    // Fresh copies of the stored rooms; the snapshot stays intact.
    std::vector<std::unique_ptr<Room>> copyRooms() const;

    double level = 0;
    double roomIndex = 0;
    std::vector<std::unique_ptr<Room>> rooms;
    double startCol = 0;
    double startRow = 0;
    bool gotHit = false;
    bool touchedWater = false;
    double kills = 0;
    double livesLost = 0;
    double levelTime = 0;
    std::array<double, 6> tallies{};  // challenges 1 to 6 of the level; -1 when not counted
    double coins = 0;
    double zillas = 0;
    double specialItems = 0;
};

}  // namespace dumoGame::data
