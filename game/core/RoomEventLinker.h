#pragma once
// Hands the events of the room being entered to the level objects and enemies
// they link: each trigger learns its targets and two parameters, each target
// how many triggers it waits for and which.

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {

class RoomEventLinker {
public:
    explicit RoomEventLinker(GameRoot* gameRoot);

    void linkEvents(double roomSlot);

    GameRoot* root;
};

}  // namespace dumoGame::data
