/*
 * Gives the enemy classes their common life: spawn places the enemy, update moves it, hits wear
 * down its health, and die launches the body without removing it. The body keeps falling through
 * update until it is far enough out of view, and the enemy manager then removes it. Only at that
 * point does onRemove record the kill, using the weapons that hit collected. Dying for the first
 * time also strikes the enemy's row from the room data, which the enemy manager reads when it
 * spawns a room.
 */
#include "Enemy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "Json.h"
#include "LevelView.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "Room.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame::models {

namespace {

// An enemy this many columns left of the view has been left behind for good.
constexpr double kColumnsBehindView = 4;

double cosDegrees(double degrees) { return std::cos(degrees * std::numbers::pi / 180); }

}  // namespace

Rect Enemy::sharedLookForPlayerRect;
Rect Enemy::sharedKeepChasingPlayerRect;

Enemy::Enemy(GameRoot* gameRoot) : Character(gameRoot) {}

Enemy::~Enemy() = default;

void Enemy::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double, double placementNumber,
                  const data::PropRow& params) {
    init();
    room = enemyRoom;
    number = placementNumber;
    col = atCol;
    row = atRow;
    id = enemyId;
    // The parameters come before the placement, so a setParams override sees the id, room and tile
    // but not yet x and y.
    setParams(params);
    placeAt(atCol, atRow);
    prevX = x;
    prevY = y;
}

void Enemy::setParams(const data::PropRow&) {}

void Enemy::placeAt(double atCol, double atRow) {
    col = atCol;
    row = atRow;
    // The half tile moves the point from the tile's corner to its centre: column 2 gives 2.5
    // tiles.
    x = atCol * actortiles::kTile + actortiles::kTile / 2;
    y = atRow * actortiles::kTile + actortiles::kTile / 2;
    checkFall();
}

void Enemy::stun() {
    stunned = true;
    stunTimer = 0;
}

void Enemy::onHurtPlayer() {}

bool Enemy::hit(double hitDamage, double direction, bool, const std::string& weapon) {
    if (dead) return false;
    health -= hitDamage;
    hurt = true;
    if (root && root->player) root->player->addHitCombo(1);
    // Each weapon is kept once, in order of first use, because recordKill credits the front one.
    if (std::find(weaponsHit.begin(), weaponsHit.end(), weapon) == weaponsHit.end()) weaponsHit.push_back(weapon);
    bool killed = false;
    if (health <= 0) {
        die(direction);
        killed = true;
    }
    if (root && root->effectManager) root->effectManager->createEffect(x, y - 24, "StarburstEffect", "", false, 0, 0);
    if (root && root->soundManager) root->soundManager->playSound("hitenemy_alt.wav", false, -1, 0);
    return killed;
}

void Enemy::die(double direction) {
    // A knocked-out enemy falls through everything, the platform it stood on too.
    leaveRidingObject();
    hurt = true;
    dead = true;
    flying = false;
    // With the default knockOutVy of -24 the first death launches at -12, the second at -16 and
    // the third at -18; from the sixth on it stays at -24. Speed starts again from knockOutSpeed
    // at each call, so from the fourth on it is 4 and does not keep growing.
    juggleCount += 1;
    const double juggles = juggleCount;
    speed = knockOutSpeed;
    dirX = direction;
    health = 0;
    vy = knockOutVy * 0.5;
    if (juggles > 1) {
        // Every re-hit launches it higher, up to the full knock-out speed.
        vy = std::max(vy - 2 * juggles, knockOutVy);
        if (dirX == 0) dirX = gameRandom() > 0.5 ? 1 : -1;
        if (juggles > 3) speed += 1;
    }
    airborne = true;
    if (root && root->userData) root->userData->addScore(points);
    // Juggling calls die again, so the count limits the strike to the first death.
    if (juggles == 1 && staysDead) strikeRow();
}

// The row is overwritten, not erased: spawnRoomEnemies reads the 0 as no enemy but still uses up
// an id, so the rows after it keep theirs. The enemy with id 3 strikes index 2.
void Enemy::strikeRow() const {
    data::Room* current = root && root->dataManager ? root->dataManager->currentRoom : nullptr;
    if (!current) return;
    // Only a row the room placed this enemy from: an enemy brought in later
    // has an id beyond the rows and strikes nothing.
    if (const auto index = engine::toIndexInRange(id - 1, current->enemyArray.size()))
        current->enemyArray[*index] = data::PropRow{data::PropValue(0.0)};
}

void Enemy::onRemove() {
    if (dead) recordKill();
}

void Enemy::recordKill() {
    if (!root || !root->userData) return;
    // The weapon is "none" when no hit came before the death, as after a fall out of the room.
    root->userData->recordEnemyKill(tallyType == -1 ? type : tallyType,
                                    weaponsHit.empty() ? std::string("none") : weaponsHit.front(), kindName);
}

const AnimDef& Enemy::currentCycle() { return Character::currentCycle(); }

void Enemy::animate() { Character::animate(); }

void Enemy::applyGravity(bool collideWithTiles) {
    Character::applyGravity(collideWithTiles);
    // A body falls past the last row as well; without this return it would die again at each step
    // and score each time.
    if (dead) return;
    if (const auto size = actortiles::currentRoomSize(root); size && row >= size->height / actortiles::kTile)
        die(-1);
}

void Enemy::update() {
    applyGravity(true);
    move(dirX, 0, 0, true, true, true, actortiles::kNoSpeedOverride);
    // Read after move, which may have turned the enemy round.
    heading = dirX;
    if (faceWalkDirection) facing = dirX;
    if (isOnScreen()) {
        animate();
        return;
    }
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // Enemies ahead of the view on the right are kept, since only the left side and the depth are
    // tested.
    if (view && (col < view->firstCol - kColumnsBehindView || y > 2 * view->viewHeight) && root->enemyManager)
        root->enemyManager->removeEnemy(id, false);
}

void Enemy::onSignal(double, bool, bool) { die(1); }

bool Enemy::isOnScreen() { return root && root->levelView && root->levelView->isOnScreen(this); }

void Enemy::drawExtras() {}

void Enemy::despawn() {
    if (root && root->objectManager) {
        for (size_t i = 0; i < targets.size(); ++i) {
            const std::vector<double>& target = targets[i];
            // A target row holds a number and a kind, and only kind 1 is signalled here: {5, 1}
            // signals object 5, {5, 0} is passed over. targetFlagB counts from 1, so 2 means the
            // second row.
            if (target.size() < 2 || target[1] != 1) continue;
            const bool withPan = targetFlagA != 0 && targetFlagB == double(i + 1);
            root->objectManager->signalObject(room, target[0], withPan, 1, false);
        }
    }
    if (root && root->enemyManager) root->enemyManager->removeEnemy(id, false);
}

void Enemy::onChildRemoved(double, double) {}

// The kind sets the angle and, for 7 to 10, so does the heading. At a walking speed of 4, kind 7
// gives about 1.56 with heading 1 and about 2.29 otherwise; kinds 9 and 10 mirror this for heading
// -1.
double Enemy::slopeSpeed(double walkSpeed) {
    if (slopeKind == 1 || slopeKind == 2) return walkSpeed * cosDegrees(45);
    if (slopeKind >= 3 && slopeKind <= 6) return walkSpeed * cosDegrees(22);
    if (slopeKind == 7 || slopeKind == 8) return walkSpeed * cosDegrees(heading == 1 ? 67 : 55);
    if (slopeKind == 9 || slopeKind == 10) return walkSpeed * cosDegrees(heading == -1 ? 67 : 55);
    return walkSpeed;
}

void Enemy::onGroupMessage(const std::string&, double) {}

// Each enemy copies these rectangles when it is constructed, so they must be loaded before the
// first enemy is made; a later load does not reach existing ones.
void Enemy::loadChaseRects(const engine::JsonValue& enemyEntry) {
    sharedLookForPlayerRect = readConfigRect(enemyEntry, "lookForPlayerRect");
    sharedKeepChasingPlayerRect = readConfigRect(enemyEntry, "keepChasingPlayerRect");
}

}  // namespace dumoGame::models
