/*
 * Passes a level object's requests on to the managers held by the root, and answers its questions
 * about the view, the room, the player and the enemies. Each function first checks the root and
 * the part it needs: without them an action does nothing, and a question answers false or 0. No
 * state is kept here, so the calls need no particular order among themselves.
 */
#include "ObjectActions.h"

#include "Camera.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Room.h"
#include "SoundManager.h"

namespace dumoGame::models::objects {

void spawnEffect(const GameObject& object, double atX, double atY, const std::string& className,
                 const std::string& label) {
    if (object.root && object.root->effectManager)
        object.root->effectManager->createEffect(atX, atY, className, label, false, 0, 0);
}

void playObjectSound(const GameObject& object, const std::string& name, double volume, double pan) {
    if (object.root && object.root->soundManager) object.root->soundManager->playSound(name, false, volume, pan);
}

void shakeCamera(const GameObject& object, double amount, double frames) {
    if (object.root && object.root->camera) object.root->camera->startShake(amount, frames);
}

void recordChallengeTag(const GameObject& object, const std::string& tag) {
    if (object.root && object.root->challengeManager) object.root->challengeManager->recordTagged(tag);
}

// Both bounds are strict. With visible columns 10 to 30 and margins of 4, columns 7 to 33 pass
// while 6 and 34 do not. Without a view the answer is false, so the object counts as out of view.
bool columnWithinView(const GameObject& object, double before, double after) {
    const LevelView* view = object.root ? object.root->levelView.get() : nullptr;
    return view && view->firstCol - before < object.col && object.col < view->lastCol + after;
}

bool rowWithinView(const GameObject& object, double before, double after) {
    const LevelView* view = object.root ? object.root->levelView.get() : nullptr;
    return view && view->firstRow - before < object.row && object.row < view->lastRow + after;
}

namespace {

// Null stands both for a missing data manager and for no current room, so callers need a single
// test.
const data::Room* currentRoom(const GameObject& object) {
    return object.root && object.root->dataManager ? object.root->dataManager->currentRoom : nullptr;
}

}  // namespace

double roomColumns(const GameObject& object) {
    const data::Room* room = currentRoom(object);
    // The width is taken from the first row alone, which relies on all rows being equally long.
    // The empty test must come first, since front() on an empty array is undefined.
    return room && !room->tileArray.empty() ? double(room->tileArray.front().size()) : 0;
}

double roomRows(const GameObject& object) {
    const data::Room* room = currentRoom(object);
    return room ? double(room->tileArray.size()) : 0;
}

bool overlapsPlayer(const GameObject& object, const Rect& area) {
    const Character* player = object.root ? object.root->player.get() : nullptr;
    return player && player->hitTestRect(area);
}

void forLivingEnemiesIn(const GameObject& object, const Rect& area, const std::function<void(Enemy&)>& act) {
    const managers::EnemyManager* enemies = object.root ? object.root->enemyManager.get() : nullptr;
    if (!enemies) return;
    // An act may despawn enemies: the length is read again each step.
    for (size_t i = 0; i < enemies->liveList.size(); ++i) {
        // Null entries and dead enemies are passed over before the hit test. The pointer is not
        // used again after act, which may have removed the enemy.
        Enemy* enemy = enemies->liveList[i];
        if (enemy && !enemy->dead && enemy->hitTestRect(area)) act(*enemy);
    }
}

}  // namespace dumoGame::models::objects
