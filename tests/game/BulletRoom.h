#pragma once
// Bullets in a room drawn in characters (see TileRoom.h), in the loaded
// minimal game with the effect table of the effect tests, bullet cycles that
// tell the classes' cycles apart, and a quiet sound for every bullet sound
// (and the cheese's on the player), so
// that the sounds a bullet starts can be read back. The level view's window
// is the room's top-left 24 x 14 tiles, and the player stands far right,
// out of the way, unless a test moves it.

#include <map>
#include <string>
#include <vector>

#include "Bullet.h"
#include "LoadedGame.h"

namespace dumoGame::managers {
class BulletManager;
class EffectManager;
}

namespace testsupport {

// The bullet table of the tests: each class's cycles start at their own frames.
extern const char* const kTestBulletsJson;

// The minimal game's files with the tables and sounds above; with `sheets`,
// also one-colour sheets for the blueberry (30 x 2 cells of 50) and the chili
// can (16 x 1 cells of 50).
std::map<std::string, std::string> bulletGameFiles(bool sheets = false);

struct BulletRoom {
    explicit BulletRoom(const std::vector<std::string>& picture, SDL_Renderer* renderer = nullptr,
                        engine::SheetStore* sheets = nullptr);

    dumoGame::managers::BulletManager& bullets() const;
    dumoGame::managers::EffectManager& effects() const;
    // A bullet fired through the manager as the player fires one: damage 1,
    // weapon "test".
    dumoGame::models::Bullet* fire(const std::string& className, double x, double y, double p1, double p2,
                                   bool hostile = false);
    // Whether the bullet is still in the manager's live list.
    bool isLive(const dumoGame::models::Bullet* bullet) const;
    // One level step of the bullets: the level frame advances first.
    void step() const;
    // Steps until the bullet is gone, at most `limit` times; the number of steps taken.
    int stepUntilGone(const dumoGame::models::Bullet* bullet, int limit = 200) const;
    // The class names of the live effects, in their order.
    std::vector<std::string> liveEffects() const;
    // The sounds started since the last call.
    std::vector<std::string> sounds();

    LoadedGame game;
};

}  // namespace testsupport
