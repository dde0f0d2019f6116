// The level flow of the game root as far as the level data carries it: a
// level's rooms set up and entered, and the move from room to room.

#include <SDL3/SDL_log.h>

#include "BulletManager.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "LevelView.h"
#include "ObjectManager.h"
#include "Room.h"

namespace dumoGame {

namespace {

// The view takes the current room and the camera snaps onto the player, or,
// before there is one, onto the tile the player starts from.
void enterCurrentRoom(GameRoot& root) {
    if (root.levelView) root.levelView->resetForRoom();
    if (!root.camera) return;
    Camera& camera = *root.camera;
    camera.resetForRoom();
    const data::Room* room = root.dataManager->currentRoom;
    if (root.player) {
        camera.follow(root.player->x, root.player->y, true, true);
    } else if (room && room->startPoint.size() >= 3) {
        camera.follow(32 * room->startPoint[1] + 16, 32 * room->startPoint[2] + 16, true, true);
    }
    camera.previousX = camera.x;
    camera.previousY = camera.y;
}

}  // namespace

void GameRoot::startLevel(double level) {
    dataManager->levelNumber = level;
    levelNumber = level;
    dataManager->setupLevelScreens(level);
    // A level without a start room is not started: no level is active.
    if (!dataManager->currentRoom) return;
    enterCurrentRoom(*this);
    beginPlay();
}

void GameRoot::beginPlay() {
    dataManager->initRoom(0);
    dataManager->restoreCheckpoint();
}

void GameRoot::changeRoom(double room, double, double, double, double, double) {
    if (enemyManager) enemyManager->removeAllEnemies();
    if (objectManager) objectManager->removeAllObjects();
    if (itemManager) itemManager->storeRoomItems();
    if (bulletManager) bulletManager->removeAllBullets();
    if (effectManager) effectManager->removeAllEffects();
    dataManager->setCurrentRoom(room);
    if (!dataManager->currentRoom) return;
    dataManager->initRoom(0);
    enterCurrentRoom(*this);
}

void GameRoot::requestDeath() { pendingOutcome = 1; }

// The end of a beaten level belongs to the level flow's outcomes, which this
// version of the game does not have yet: asked for, it says so once.
void GameRoot::beatLevel() {
    static bool told = false;
    if (!told) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Beating a level: not built yet in this version of the game");
    told = true;
}

}  // namespace dumoGame
