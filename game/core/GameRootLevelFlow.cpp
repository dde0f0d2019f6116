// The level flow that the level view's sequences end in: the death asked for
// at the end of the closing iris, the room change at the end of a door's
// wipe, and the end of a beaten level.

#include <SDL3/SDL_log.h>

#include "GameRoot.h"

namespace dumoGame {

void GameRoot::requestDeath() { pendingOutcome = 1; }

// Room changes and the end of a level belong to the level flow, which this
// version of the game does not have yet: asked for, they say so once.
void GameRoot::changeRoom(double, double, double, double, double, double) {
    static bool told = false;
    if (!told) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Changing rooms: not built yet in this version of the game");
    told = true;
}

void GameRoot::beatLevel() {
    static bool told = false;
    if (!told) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Beating a level: not built yet in this version of the game");
    told = true;
}

}  // namespace dumoGame
