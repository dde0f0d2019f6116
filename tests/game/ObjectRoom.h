#pragma once
// A level of the minimal game whose one room holds the given object rows and
// events, loaded and started, for tests of the level objects and their
// manager. The room is drawn in characters (LevelsXml's oneRoomLevel: '#'
// solid, '=' thru-block, 'g' grab, 'H' ladder); rows and events are written
// as levels.xml writes them ("18,4,9,0,1|17,2,9", "1-1,2-1").

#include <memory>
#include <string>
#include <vector>

#include "LoadedGame.h"

namespace dumoGame::managers {
class ObjectManager;
}

namespace dumoGame::models {
class GameObject;
}

namespace testsupport {

// 24 x 13 tiles open above two rows of ground (rows 11 and 12).
extern const std::vector<std::string> kObjectField;

struct ObjectRoom {
    // The player starts at tile (startCol, startRow).
    explicit ObjectRoom(const std::string& objectRows, const std::string& events = "",
                        const std::vector<std::string>& picture = kObjectField, int startCol = 1, int startRow = 10);

    dumoGame::managers::ObjectManager& objects() const;
    // The live object of that id, or null.
    dumoGame::models::GameObject* object(double id) const;

    LoadedGame game;
    dumoGame::GameRoot& root;
};

// Spawns an object of a class the factory does not make (a test's own) at
// the tile and registers it as createObject would, under the next id.
dumoGame::models::GameObject& addObject(dumoGame::managers::ObjectManager& objects,
                                        std::unique_ptr<dumoGame::models::GameObject> object, double col,
                                        double row);

}  // namespace testsupport
