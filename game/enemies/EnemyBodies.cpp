/*
 * Helpers that enemy classes call from their own overrides: one fills in the starting fields,
 * others cover death, stomps, spawn arguments and sounds. They keep no state; what they change
 * lies in the enemy passed in, and managers are reached through a root that may be null, in which
 * case the tag or the sound is skipped.
 */
#include "EnemyBodies.h"

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "GameRoot.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"

namespace dumoGame::models::enemies {

// Speed, gravity and health are each stored with their base or maximum twin, so a class can
// rescale the working value every step and still find the original. A class that needs other
// values assigns them after this call, since every field here is overwritten.
void initEnemy(Enemy& enemy, const EnemyLook& look) {
    enemy.type = look.type;
    enemy.sheetName = look.sheetName;
    enemy.kindName = look.kindName;
    enemy.hitBox = look.hitBox;
    enemy.cellWidth = look.cellWidth;
    enemy.cellHeight = look.cellHeight;
    enemy.sheetColumns = look.sheetColumns;
    enemy.sheetRows = look.sheetRows;
    enemy.sheetOffsetY = look.sheetOffsetY;
    enemy.cellCenterX = look.cellCenterX;
    enemy.cellCenterY = look.cellCenterY;
    enemy.anchorX = look.anchorX;
    enemy.anchorY = look.anchorY;
    enemy.feetOffset = enemy.halfWidth = enemy.headHeight = 15;
    enemy.heightInTiles = enemy.widthInTiles = 1;
    enemy.speed = enemy.baseSpeed = look.speed;
    enemy.vy = 0;
    enemy.jumpSpeed = look.jumpSpeed;
    enemy.gravity = enemy.baseGravity = look.gravity;
    enemy.health = enemy.maxHealth = look.health;
    enemy.points = 10;
    enemy.stunDuration = 90;
    enemy.dirX = -1;
    enemy.faceWalkDirection = true;
    enemy.stunnable = look.stunnable;
    enemy.staysDead = look.staysDead;
    enemy.candleStun = look.candleStun;
    enemy.stompBox = look.stompBox;
    enemy.useStompBox = look.useStompBox;
    enemy.bouncesOffFloors = look.bouncesOffFloors;
    enemy.bounceElasticity = look.bounceElasticity;
}

void dieAndTagFor(Enemy& enemy, double direction, const std::string& customerName, const std::string& tag) {
    // The qualified call bypasses virtual dispatch, so an override of die can call this helper
    // without recursing into itself.
    enemy.Enemy::die(direction);
    GameRoot* root = enemy.root;
    if (!root || !root->player || !root->challengeManager) return;
    const data::CustomerDataFile* customer = root->player->currentCustomer();
    if (customer && customer->name == customerName) root->challengeManager->recordTagged(tag);
}

void stompKills(Enemy& enemy) {
    // A player at 120 and an enemy at 100 give direction -1. With equal positions, or no player,
    // it is 1.
    const double playerX = enemy.root && enemy.root->player ? enemy.root->player->x : enemy.x;
    enemy.hit(1, playerX > enemy.x ? -1 : 1, false, "none");
}

void readReversedDirectionArguments(Enemy& enemy, const data::PropRow& params) {
    // A 1 in the row turns all three fields to -1. A shorter row leaves the remaining fields as
    // they were.
    if (!params.empty()) enemy.dirX = enemy.facing = enemy.heading = -managers::propValueToNumber(params[0]);
    if (params.size() >= 2) enemy.staysDead = managers::propValueToNumber(params[1]) == 1;
    if (params.size() >= 3) enemy.linkedNumber = managers::propValueToNumber(params[2]);
}

void playSoundInView(const Enemy& enemy, const std::string& name) {
    if (!enemy.isInView() || !enemy.root || !enemy.root->soundManager) return;
    enemy.root->soundManager->playSound(name, false, enemy.soundVolume(), enemy.soundPan());
}

void playSoundOnce(GameRoot* root, const char* name) {
    if (root && root->soundManager) root->soundManager->playSound(name, false, -1, 0);
}

}  // namespace dumoGame::models::enemies
