/*
 * Sets up a loaded game in which bullets can be fired and followed step by step. bulletGameFiles
 * extends the files of the effect tests, the constructor loads them, enters the drawn room and
 * fixes the camera and the player, and a test then calls fire and step. Outcomes are read from the
 * manager's live list, from the live effects and from the names of started sounds.
 */
#include "BulletRoom.h"

#include <algorithm>

#include "BulletManager.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "EffectGame.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "Sounds.h"
#include "TileRoom.h"

namespace testsupport {

// Within a class the cycles hold different frames, so the frame shown tells which cycle runs: for
// DogToy 0, 3 and 6 stand for its three bounces.
const char* const kTestBulletsJson = R"({
"Bullet": {},
"Basketball": {"rightCycleFrames": ["right", 2, 1, 0, 0, [1]], "leftCycleFrames": ["left", 2, 1, 0, 0, [0]]},
"BlueberryShot": {"rightCycleFrames": ["right", 2, 1, 0, 0, [1]], "leftCycleFrames": ["left", 2, 1, 0, 0, [2]],
                  "rightDownCycleFrames": ["rightDown", 2, 1, 0, 0, [3]],
                  "leftDownCycleFrames": ["leftDown", 2, 1, 0, 0, [4]]},
"DogToy": {"bounce0CycleFrames": ["bounce0", 2, 1, 0, 0, [0]], "bounce1CycleFrames": ["bounce1", 2, 1, 0, 0, [3]],
           "bounce2CycleFrames": ["bounce2", 2, 1, 0, 0, [6]]},
"GummyOnion": {"start0CycleFrames": ["start0", 2, 1, 0, 0, [0]], "bounce0CycleFrames": ["bounce0", 2, 1, 0, 0, [8]],
               "bounce1CycleFrames": ["bounce1", 2, 1, 0, 0, [16]]},
"RomanCandle": {"animCycleFrames": ["anim", 1, 1, 0, 0, 0, 5]},
"RocketBBQ": {"animCycleFrames": ["anim", 1, 1, 0, 0, 0, 5]}
})";

namespace {

// The sounds bullets start, and the cheese's sound on the player.
const char* const kBulletSounds[] = {
    "basketball_bounce1.wav", "basketball_bounce2.wav", "dogtoy_squeak1.wav",    "dogtoy_squeak2.wav",
    "dogtoy_squeak3.wav",     "gummy_bounce1.wav",      "gummy_bounce2.wav",     "gummy_bounce3.wav",
    "cookie_crunch1.wav",     "cookie_crunch2.wav",     "watersplash.wav",       "breakbeaker.wav",
    "beaker_fizz.wav",        "chilican1.wav",          "chilican2.wav",         "bombexplosion.wav",
    "shoot_romancandle.wav",  "shoot_squirtgun.wav",    "shoot_bazooka.wav",     "getcheesed.mp3",
};

// Zero samples are silence, and 64 of them keep the file tiny. The bytes are copied into a string
// because the file map holds strings.
std::string quietSound() {
    const std::vector<uint8_t> bytes = swfimport::makeWav(std::vector<int16_t>(64, 0), 44100, 1);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::map<std::string, std::string> bulletGameFiles(bool sheets) {
    std::map<std::string, std::string> files = effectGameFiles();
    files["bullets.json"] = kTestBulletsJson;
    // One content serves all the names. The ending is added to the full name, so "getcheesed.mp3"
    // is stored as "sounds/getcheesed.mp3.wav".
    const std::string quiet = quietSound();
    // A sound's file is its name and ".wav".
    for (const char* name : kBulletSounds) files[std::string("sounds/") + name + ".wav"] = quiet;
    if (sheets) {
        // Appends to the index that is already there. The sizes in these lines repeat those of the
        // pictures below and must change with them.
        files["sheets/index.txt"] += "bullet_BlueberryShot 0 0 bitmap 1500 100\nbullet_ChiliCan 0 0 bitmap 800 50\n";
        files["sheets/1x/bullet_BlueberryShot.png"] = plainPng(1500, 100, 0x3040c0);
        files["sheets/1x/bullet_ChiliCan.png"] = plainPng(800, 50, 0xc04030);
    }
    return files;
}

// A camera centred at (352, 192) sees columns 0 to 23 and rows 0 to 13.
BulletRoom::BulletRoom(const std::vector<std::string>& picture, SDL_Renderer* renderer, engine::SheetStore* sheets)
    : game(bulletGameFiles(sheets != nullptr), true, renderer, sheets) {
    // The room is entered before the camera and the player are placed, so the positions set below
    // are the ones that last. The visible tiles are computed after the camera has moved, as they
    // depend on it.
    enterTileRoom(*game.root, picture);
    game.root->camera->x = 352;
    game.root->camera->y = 192;
    game.root->levelView->computeVisibleTiles();
    dumoGame::models::characters::CustomerChar& player = *game.root->player;
    // The previous position is set along with the new one, so the jump does not look like a
    // movement.
    player.x = player.prevX = 2000;
    player.y = player.prevY = 100;
    // Takes and drops the names of sounds started during loading, so that a test's first call
    // returns only its own.
    sounds();
}

dumoGame::managers::BulletManager& BulletRoom::bullets() const { return *game.root->bulletManager; }

dumoGame::managers::EffectManager& BulletRoom::effects() const { return *game.root->effectManager; }

dumoGame::models::Bullet* BulletRoom::fire(const std::string& className, double x, double y, double p1, double p2,
                                           bool hostile) {
    return bullets().createBullet(x, y, p1, p2, className, "", true, 1, hostile, "test");
}

bool BulletRoom::isLive(const dumoGame::models::Bullet* bullet) const {
    const auto& live = bullets().liveList;
    // Only the pointer is compared and nothing is read through it, so the question can be asked
    // about a bullet that has left the list. Null gives false.
    return bullet && std::find(live.begin(), live.end(), bullet) != live.end();
}

void BulletRoom::step() const {
    // Only the bullet manager is updated here; a test that needs the effects to advance has to
    // update them itself.
    game.root->playState->levelTime += 1;
    bullets().updateBullets();
}

int BulletRoom::stepUntilGone(const dumoGame::models::Bullet* bullet, int limit) const {
    int steps = 0;
    // A result equal to the limit can mean that the bullet still lives or that it went in the very
    // last step; isLive tells which. A null or already removed bullet gives 0.
    while (isLive(bullet) && steps < limit) {
        step();
        ++steps;
    }
    return steps;
}

std::vector<std::string> BulletRoom::liveEffects() const {
    std::vector<std::string> names;
    // The list can hold null entries, which are passed over.
    for (const dumoGame::models::Effect* effect : effects().liveList)
        if (effect) names.push_back(effect->className);
    return names;
}

std::vector<std::string> BulletRoom::sounds() { return game.audio.takeStartedNames(); }

}  // namespace testsupport
