/*
 * Turns a drawn room and its object and event rows into a levels.xml, loads a game with it and
 * starts level 0. The constructor then clears the arrival portal's effects, so tests see only what
 * the objects made. Lookups go through the manager's live list, and addObject enters a test's own
 * object into the same structures.
 */
#include "ObjectRoom.h"

#include <vector>

#include "Effect.h"
#include "EffectManager.h"
#include "GameObject.h"
#include "LevelView.h"
#include "LevelsXml.h"
#include "MinimalGame.h"
#include "ObjectManager.h"

namespace testsupport {

namespace {

std::map<std::string, std::string> objectRoomFiles(const std::vector<std::string>& picture, int startCol,
                                                   int startRow, const std::string& objectRows,
                                                   const std::string& events,
                                                   const std::map<std::string, std::string>& gameFiles) {
    LevelsXml levels = oneRoomLevel(picture, startCol, startRow);
    levels.rooms.front().set("objectArray", objectRows).set("eventArray", events);
    // An empty map stands for the minimal game; in both cases the levels.xml is replaced by the
    // one built here.
    std::map<std::string, std::string> files = gameFiles.empty() ? minimalGameFiles() : gameFiles;
    files["levels.xml"] = levels.text();
    return files;
}

}  // namespace

const std::vector<std::string> kObjectField = [] {
    // Rows 0 to 10 are open and 11 and 12 solid, so the default start row 10 is just above the
    // ground.
    std::vector<std::string> rows(11, std::string(24, '.'));
    rows.insert(rows.end(), 2, std::string(24, '#'));
    return rows;
}();

ObjectRoom::ObjectRoom(const std::string& objectRows, const std::string& events,
                       const std::vector<std::string>& picture, int startCol, int startRow,
                       const std::map<std::string, std::string>& gameFiles)
    : game(objectRoomFiles(picture, startCol, startRow, objectRows, events, gameFiles)), root(*game.root) {
    root.startLevel(0);
    // The portal the player arrives from is no concern of the objects; the
    // effects the objects made stay.
    if (root.effectManager) {
        // Ids are gathered first so that removeEffect never runs while liveList is being walked.
        std::vector<double> portals;
        for (const dumoGame::models::Effect* effect : root.effectManager->liveList)
            if (effect && effect->className == "EndPortalEffect") portals.push_back(effect->id);
        for (const double id : portals) root.effectManager->removeEffect(id, false);
    }
    root.levelView->computeVisibleTiles();
}

dumoGame::managers::ObjectManager& ObjectRoom::objects() const { return *root.objectManager; }

dumoGame::models::GameObject* ObjectRoom::object(double id) const {
    for (dumoGame::models::GameObject* live : objects().liveList)
        if (live && live->id == id) return live;
    return nullptr;
}

dumoGame::models::GameObject& addObject(dumoGame::managers::ObjectManager& objects,
                                        std::unique_ptr<dumoGame::models::GameObject> object, double col,
                                        double row) {
    // The counter is raised before use: at 4, the new object gets id 5 and the counter stays at 5.
    const double id = ++objects.idCounter;
    object->spawn(col, row, id, 0, id, {});
    // The raw pointer is taken before the move empties the unique_ptr. idMap then owns the object
    // and liveList only refers to it, so the returned reference lasts as long as the map entry's
    // object.
    dumoGame::models::GameObject* live = object.get();
    objects.idMap[id] = std::move(object);
    objects.liveList.push_back(live);
    return *live;
}

}  // namespace testsupport
