/*
 * Cycles a turret through waiting, winding up and shooting. The update counts the wait, and the
 * end of each animation moves the state on: the wind-up's end fires, and the shot's end clears the
 * timer for the next wait.
 */
#include "CheeseCannon.h"

#include "BulletManager.h"
#include "CustomerChar.h"
#include "GameRoot.h"
#include "ObjectActions.h"
#include "PropValueToNumber.h"

namespace dumoGame::models::objects {

void GameObject26::init() {
    applyLook(*this,
              {.type = 26, .displayName = "Cheese Cannon", .sheetName = "object_cheesecannon", .cellWidth = 56,
               .cellHeight = 86, .sheetColumns = 7, .sheetRows = 1, .cellCenterX = 28, .cellCenterY = 43, .anchorX = 28,
               .anchorY = 68, .hitBox = {.x = -20, .y = -27, .width = 40, .height = 50}, .feetOffset = 15,
               .halfWidth = 15, .headHeight = 15});
    health = maxHealth = 3;
    inFront = false;
    isPlatform = false;
    active = true;
    acceptsBullets = acceptsWeapons = acceptsObjects = false;
}

void GameObject26::setParams(const data::PropRow& params) {
    if (!params.empty()) fireInterval = managers::propValueToNumber(params[0]);
    // The phase only shifts the first shot: with interval 120 and phase 90 the first wind-up comes
    // after 30 counted steps, and later waits take the full 120.
    if (params.size() >= 2) fireTimer = firePhase = managers::propValueToNumber(params[1]);
}

const AnimDef& GameObject26::currentCycle() {
    if (readying) return readyCycle;
    if (shooting) return shootCycle;
    return staticCycle;
}

void GameObject26::update() {
    storeRestorePoint(false);
    if (hurt) return;
    if (!readying && !shooting) {
        // Counted only while waiting, so the time between shots is the interval plus the length of
        // both animations.
        fireTimer += 1;
        if (fireInterval <= fireTimer) readying = true;
    }
    animate();
}

void GameObject26::onCycleComplete() {
    if (cycleName == readyCycle.name) {
        fire();
    } else if (cycleName == shootCycle.name) {
        // The static cycle matches neither name, so its completion changes nothing.
        readying = shooting = false;
        fireTimer = 0;
    }
}

void GameObject26::fire() {
    readying = false;
    shooting = true;
    // Tested after the state has moved on: a cannon out of view still plays its shot and resets
    // its timer, but makes no bullet, sound or puff.
    if (!columnWithinView(*this, 2, 2) || !rowWithinView(*this, 2, 2)) return;
    const Character* player = root ? root->player.get() : nullptr;
    if (!player) return;
    // A player at exactly the same x counts as being on the right. With x 300 and the player at
    // 200, d is -1 and the shot starts at 270.
    const double d = x > player->x ? -1 : 1;
    const double bx = x + 30 * d;
    const double by = y - 44;
    if (root->bulletManager) root->bulletManager->createBullet(bx, by, d, 0, "CheeseBullet", "", true, 1, true, "none");
    playObjectSound(*this, "battle_bow1.wav");
    const struct {
        const char* label;
        double dx;
        double dy;
    } puff[] = {{"piece1", 0, 0},  {"piece2", -3, -1}, {"piece2", 3, -1}, {"piece3", -4, 0},
                {"piece3", 4, 0}, {"piece3", 0, 0},   {"piece3", 0, 0}};
    for (const auto& bit : puff) spawnEffect(*this, bx + bit.dx, by + bit.dy, "CheeseBitEffect", bit.label);
}

bool GameObject26::isOnScreen() { return columnWithinView(*this, 1, 1); }

// Writes the starting phase rather than the running timer, so a reloaded cannon begins its rhythm
// afresh.
void GameObject26::saveState() { writeRow({data::PropValue(fireInterval), data::PropValue(firePhase)}, false); }

void GameObject26::onRemove() { saveState(); }

}  // namespace dumoGame::models::objects
