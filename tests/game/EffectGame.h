#pragma once
// A loaded game whose effect table holds the cycles the effect tests run,
// with the level view's window on the room's top-left 23 x 13 tiles, and no
// player.

#include <map>
#include <string>
#include <vector>

#include "EffectManager.h"
#include "LoadedGame.h"

namespace testsupport {

// The effect table of the tests: short cycles whose ends are easy to count.
extern const char* const kTestEffectsJson;

// The minimal game's files with the effect table above.
std::map<std::string, std::string> effectGameFiles();

// The next `count` numbers of gameRandom after `skip` of them, from a fresh
// seeding (set DK_SEED first); the generator is then seeded again and `skip`
// numbers drawn, so that its next number is the first of the list.
std::vector<double> upcomingRandoms(int skip, int count);

struct EffectGame {
    EffectGame();

    // The effect of that id, or null; a test asserts it before use.
    dumoGame::models::Effect* effect(double id) const { return effects().getEffect(id); }
    dumoGame::managers::EffectManager& effects() const { return *game.root->effectManager; }
    // Updates the effects once, as a level step does.
    void step() const { effects().updateEffects(); }

    LoadedGame game;
};

}  // namespace testsupport
