#pragma once
// Whole level steps over a room of level objects, and the player put where
// an object's top will catch it.

#include <string>
#include <vector>

#include "CustomerChar.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LoadedGame.h"

namespace testsupport {

// `count` level steps of the play state: the player, then every actor.
void playSteps(dumoGame::GameRoot& root, int count);

// The character falls onto the object's top at the object's x: feet two
// pixels above the top, falling slowly.
void dropOnto(dumoGame::models::Character& character, const dumoGame::models::GameObject& object);

// Steps until the condition holds, at most `limit` steps; the steps taken.
template <typename Condition>
int stepUntil(dumoGame::GameRoot& root, Condition&& condition, int limit = 600) {
    int taken = 0;
    while (!condition() && taken < limit) {
        playSteps(root, 1);
        ++taken;
    }
    return taken;
}

// The names of the sounds started since the last call.
std::vector<std::string> soundsStarted(LoadedGame& game);

// Whether the sound is among those started since the last call.
bool soundStarted(LoadedGame& game, const std::string& name);

}  // namespace testsupport
