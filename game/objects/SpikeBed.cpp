/*
 * A spike bed that kills the player and enemies touching it, whether it lies still or rises. Once
 * inactive it wobbles, climbs to its target row and ends with one strong camera shake. Each step
 * moves the bed first and then builds the kill box from the new position. It also takes the life
 * of a dead player whose body has dropped out of view.
 */
#include "SpikeBed.h"

#include <cmath>

#include "Camera.h"
#include "CustomerChar.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "ObjectActions.h"
#include "ObjectSteps.h"
#include "ObjectLook.h"
#include "PlayState.h"
#include "PropValueToNumber.h"

namespace dumoGame::models::objects {

namespace {

// Dealt with force, so the player's protection does not stop it, except once the level is
// finished.
constexpr double kFatalDamage = 9999;
// A dead body this many rows below the view has fallen out of the level.
constexpr double kRowsBelowView = 3;

}  // namespace

void GameObject31::init() {
    applyLook(*this, {.type = 31, .displayName = "Spike Bed", .sheetName = "object_spikebed", .cellWidth = 640,
                      .cellHeight = 90, .sheetColumns = 1, .sheetRows = 1, .cellCenterX = 320, .cellCenterY = 45,
                      .anchorX = 16, .anchorY = 16, .hitBox = {.x = -16, .y = 0, .width = 64, .height = 48}});
    inFront = false;
    active = true;
    signalMode = 3;
    activeCycle = AnimDef("active", 1, 0, 0, 0, 0);
    inactiveCycle = AnimDef("inactive", 1, 0, 0, 0, 0);
    activatingCycle = listCycle("activating", -1, {0});
    deactivatingCycle = listCycle("deactivating", -1, {0});
}

void GameObject31::setParams(const data::PropRow& params) {
    const double width = managers::propNumberAt(params, 0);
    // Without a positive width the bed reaches to the room's right edge.
    spanWidth = width > 0 ? width : roomColumns(*this) - col;
    const double target = managers::propNumberAt(params, 1);
    // A missing or negative target becomes row 0, the top of the room.
    targetRow = target > 0 ? target : 0;
}

bool GameObject31::isOnScreen() { return true; }

void GameObject31::update() {
    if (inactive) rise();
    kill();
    animate();
}

void GameObject31::rise() {
    if (row > targetRow) {
        if (wobbleCounter < wobbleLength) {
            wobbleCounter += 1;
            // Odd counts move up a pixel and even counts down, so the 16 steps cancel out. An odd
            // wobbleLength would leave the bed one pixel higher.
            y += std::fmod(wobbleCounter, 2) == 1 ? -1 : 1;
            return;
        }
        y -= riseSpeed;
        // The row follows y, and the climb ends as soon as it equals the target. With 32-pixel
        // tiles and target 5, a bed at y 336 stops at 190, after 73 steps.
        row = std::floor(y / tileSizeOf(*this));
        riseCounter += 1;
        if (std::fmod(riseCounter, shakeInterval) == 0) shakeCamera(*this, 4, 4);
        if (std::fmod(riseCounter, 3) == 0) {
            spawnEffect(*this, x - 16, y + 70, "DustEffect", "");
            // The two puffs are 640 pixels apart, the width of the sprite, whatever span the level
            // gave.
            spawnEffect(*this, x + 624, y + 70, "DustEffect", "");
        }
    } else if (!topReached) {
        shakeCamera(*this, 12, 12);
        topReached = true;
    }
}

void GameObject31::kill() {
    if (!root) return;
    const double tile = tileSizeOf(*this);
    const Rect killBox{.x = x - 16, .y = y, .width = spanWidth * tile, .height = spanHeight * tile};
    if (characters::CustomerChar* player = root->player.get()) {
        const LevelView* view = root->levelView.get();
        // With the view's last row at 20, the body counts as fallen out from row 24 on.
        const bool fallenOut = player->dead && view && player->row > view->lastRow + kRowsBelowView;
        // After the last life the iris holds the level: the body loses nothing more.
        const bool irisRunning = root->playState && root->playState->transitionLock;
        if (player->hitTestRect(killBox) && !player->dead) {
            // Held where it is before the hit, so the view does not follow the body down and the
            // row test above can come true.
            if (root->camera && view) root->camera->lockTo(view->firstCol, view->firstRow, true);
            player->hurt(1, kFatalDamage, true);
        } else if (fallenOut && !irisRunning) {
            player->loseLife(-1);
        }
    }
    forLivingEnemiesIn(*this, killBox, [](Enemy& enemy) { enemy.die(-1); });
}

}  // namespace dumoGame::models::objects
