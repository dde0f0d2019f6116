/*
 * Runs whole level steps on a loaded room and reads back the sounds they started. A character
 * placed just above an object is caught by the game's own landing code once steps are played.
 */
#include "LevelSteps.h"

#include <algorithm>
#include <cmath>

#include "ObjectManager.h"
#include "PlayState.h"

namespace testsupport {

void playSteps(dumoGame::GameRoot& root, int count) {
    for (int i = 0; i < count; ++i) {
        for (dumoGame::models::GameObject* object : root.objectManager->liveList) {
            if (!object) continue;
            // Saved before the update moves anything.
            object->prevX = object->x;
            object->prevY = object->y;
        }
        root.playState->update();
    }
}

void dropOnto(dumoGame::models::Character& character, const dumoGame::models::GameObject& object) {
    const double top = object.y - object.anchorY + object.topSurfaceOffset;
    character.x = character.prevX = object.x;
    // With the top at 100 and a feetOffset of 8, y is 90.
    character.y = character.prevY = top - character.feetOffset - 2;
    character.col = std::floor(character.x / 32);
    character.row = std::floor(character.y / 32);
    character.airborne = true;
    character.vy = 1;
}

std::vector<std::string> soundsStarted(LoadedGame& game) { return game.audio.takeStartedNames(); }

// Empties the list, so asking for a second name afterwards misses sounds already taken.
bool soundStarted(LoadedGame& game, const std::string& name) {
    const std::vector<std::string> names = soundsStarted(game);
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace testsupport
