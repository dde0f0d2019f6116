// The level flow of the game root: a level set up and started, the move from
// room to room through doors, a beaten level, and the death of the last life,
// which waits for the start of the next tick to take the game to the map.

#include <SDL3/SDL_log.h>

#include "BitmapManager.h"
#include "BulletManager.h"
#include "Camera.h"
#include "ChallengeManager.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "LevelView.h"
#include "MainMenuScreen.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "Room.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame {

namespace {

// The level whose first play opens with the boss intro.
constexpr double kBossLevel = 8;

// The view takes the current room from its top-left corner, and the HUD shows
// the level's counters and clock.
void resetViewForRoom(GameRoot& root) {
    if (root.levelView) {
        root.levelView->resetForRoom();
        root.levelView->scrollX = 0;
        root.levelView->scrollY = 0;
    }
    if (root.camera) root.camera->resetForRoom();
    if (root.hud) {
        root.hud->updateHUD();
        root.hud->updateTimer();
    }
}

// The camera snaps onto the player, or, while there is none, onto the tile the
// player would start from; the first frame is not interpolated from elsewhere.
void snapCamera(GameRoot& root) {
    if (root.camera) {
        Camera& camera = *root.camera;
        const data::Room* room = root.dataManager->currentRoom;
        if (root.player) {
            camera.follow(root.player->x, root.player->y, true, true);
        } else if (room && room->startPoint.size() >= 3) {
            camera.follow(32 * room->startPoint[1] + 16, 32 * room->startPoint[2] + 16, true, true);
        }
        camera.previousX = camera.x;
        camera.previousY = camera.y;
    }
    if (root.levelView) {
        root.levelView->scrollX = 0;
        root.levelView->scrollY = 0;
    }
}

// The play time of the level so far goes into the total time played.
void addPlayTime(GameRoot& root) {
    if (!root.playState) return;
    root.userData->totalTime += root.playState->playTime;
    SDL_Log("(Updated Time Played)");
}

// A player made for this level has no sprites yet, unless the stage intro
// baked them first: its sheets and the caged customers' are baked now.
void bakeSprites(GameRoot& root) {
    if (!root.player || root.player->blitter) return;
    root.player->blitter = std::make_unique<managers::CharacterBlitter>(&root);
    root.player->blitter->createPlayerSprite({}, false, "");
    if (root.bitmapManager) root.bitmapManager->createCagedSprites({});
}

}  // namespace

bool GameRoot::startLevel(double level) {
    // A level that does not exist, or whose world the levels do not hold
    // without the world the game falls back to, would only take the lives
    // and counters of the level being played: it is not started, and
    // nothing changes.
    levelRefusal = dataManager->levelFault(level);
    if (!levelRefusal.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Level %s not started: %s", engine::numberToString(level).c_str(),
                     levelRefusal.c_str());
        return false;
    }
    dataManager->levelNumber = level;
    levelNumber = level;
    userData->totalLives = userData->startingLives;
    userData->resetLevelStats();
    // The rooms of the new level look their world's sheets up again.
    if (bitmapManager) {
        bitmapManager->cachedLevel = -1;
        bitmapManager->tileSheetBg = nullptr;
        bitmapManager->tileSheetMg = nullptr;
    }
    levelRefusal = dataManager->setupLevelScreens(level);
    levelChange = engine::LevelChange::setUp;
    // A level without a start room is not started: no level is active.
    if (!dataManager->currentRoom) return false;
    resetViewForRoom(*this);
    if (challengeManager) challengeManager->resetWorldTallies();
    bakeSprites(*this);

    const std::vector<double>& start = dataManager->currentRoom->startPoint;
    if (player && start.size() >= 3) player->placeAt(start[1], start[2], true, false);
    if (level == kBossLevel && userData->getHighScore(kBossLevel) == 0) {
        // The level waits under the intro, which begins play when it ends.
        if (playState) playState->transitionLock = true;
        showBossIntroScreen();
        return true;
    }
    beginPlay();
    return true;
}

void GameRoot::startLevelFromMenu() {
    if (startLevel(levelNumber)) return;
    // The player chose the level on the map (or began a new game): a refused
    // level takes them to the map, not onto a stage with nothing on it, and
    // the map says why.
    destroyLevelObjects();
    setScreen("MainMenu", ScreenArgs{"map", -1, false});
    if (mainMenuScreen && !levelRefusal.empty()) mainMenuScreen->showLevelRefusal(levelRefusal);
}

void GameRoot::beginPlay() {
    snapCamera(*this);
    dataManager->initRoom(0);
    if (soundManager) {
        soundManager->playWorldMusic();
        soundManager->playSound("portalsound_spinfallout.wav", false, -1, 0);
    }
    if (player) player->startAmbientLoop();
    if (hud) hud->show();
    if (playState) {
        playState->resetTimers();
        playState->clearLocks();
    }
    dataManager->restoreCheckpoint();
    if (hud) {
        hud->updateHUD();
        if (player) hud->updateHearts(player->health);
    }
}

void GameRoot::changeRoom(double room, double door, double, double, double offsetX, double offsetY) {
    if (enemyManager) enemyManager->removeAllEnemies();
    if (objectManager) objectManager->removeAllObjects();
    if (itemManager) itemManager->storeRoomItems();
    if (bulletManager) bulletManager->removeAllBullets();
    if (effectManager) effectManager->removeAllEffects();
    dataManager->setCurrentRoom(room);
    if (!dataManager->currentRoom) return;
    resetViewForRoom(*this);

    // The player comes out of the door it was sent to, keeping its state; a
    // door the room does not have leaves it where it is.
    const data::NumberRows& doors = dataManager->currentRoom->doorArray;
    const auto at = engine::toIndexInRange(door, doors.size());
    if (player && at && doors[*at].size() >= 4) {
        const std::vector<double>& row = doors[*at];
        player->placeAt(row[0] + offsetX, row[1] + row[3] - 1 + offsetY, false, true);
    }
    snapCamera(*this);

    dataManager->initRoom(0);
    if (hud) {
        hud->updateHUD();
        hud->show();
    }
    if (playState) playState->transitionLock = false;
    if (levelView) levelView->startTransition("in");
}

void GameRoot::beatLevel() {
    SDL_Log("BEAT LEVEL");
    if (playState) playState->transitionLock = playState->controlLocked = true;
    if (player) player->stopAmbientLoop();
    dataManager->clearCheckpoint();
    addPlayTime(*this);
    showStageOutroScreen();
}

void GameRoot::requestDeath() { pendingOutcome = 1; }

void GameRoot::processOutcome() {
    const int outcome = pendingOutcome;
    pendingOutcome = 0;
    if (outcome != 1) return;
    SDL_Log("DEAD");
    addPlayTime(*this);
    userData->save("quitlevel");
    destroyLevelObjects();
    setScreen("MainMenu", ScreenArgs{"map", -1, false});
}

}  // namespace dumoGame
