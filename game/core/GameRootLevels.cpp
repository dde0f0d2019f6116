// The level flow of the game root as far as the level data carries it: a
// level's rooms set up and entered, and the move from room to room.

#include "BulletManager.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "ObjectManager.h"

namespace dumoGame {

void GameRoot::startLevel(double level) {
    dataManager->levelNumber = level;
    levelNumber = level;
    dataManager->setupLevelScreens(level);
    // A level without a start room is not started: no level is active.
    if (!dataManager->currentRoom) return;
    beginPlay();
}

void GameRoot::beginPlay() {
    dataManager->initRoom(0);
    dataManager->restoreCheckpoint();
}

void GameRoot::changeRoom(double room, double, double, double, double, double) {
    if (enemyManager) enemyManager->removeAllEnemies();
    if (objectManager) objectManager->removeAllObjects();
    if (bulletManager) bulletManager->removeAllBullets();
    if (effectManager) effectManager->removeAllEffects();
    dataManager->setCurrentRoom(room);
    if (!dataManager->currentRoom) return;
    dataManager->initRoom(0);
}

}  // namespace dumoGame
