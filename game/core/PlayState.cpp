/*
 * Advances the game by one step per update() call: nothing runs while paused, only a camera pan
 * under transitionLock, and the whole game otherwise. In a full step the input flags are turned
 * into player state by controlStep(), then gravity, landing and pushes act on that state, then the
 * managers, the camera and the HUD timer follow. The small step methods talk to each other through
 * flags on the player, so their order matters: jump, down, ladder, sideways, attack. Pans and
 * doors work by setting locks that later calls must clear.
 */
#include "PlayState.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_log.h>

#include "BulletManager.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameHUD.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "LevelView.h"
#include "MovieClip.h"
#include "ObjectManager.h"
#include "SoundManager.h"
#include "TileManager.h"

namespace dumoGame {

using models::characters::CustomerChar;

namespace {

// Handed on to move() when a caller of step() names no speed of its own; only ladderStep() names
// one.
constexpr double kNoSpeedOverride = 2147483647;

// One step of the player's tile movement along dx (or dy on a ladder).
void step(CustomerChar& player, double dx, double dy = 0, double speedOverride = kNoSpeedOverride) {
    player.move(dx, dy, 0, false, false, true, speedOverride);
}

// The player's hurt flag; its own hurt operation hides the name.
bool isHurt(const CustomerChar& player) { return static_cast<const models::Character&>(player).hurt; }

// Does nothing when the HUD, its clip or the sign is absent, so pausing works without them.
void showPausedSign(GameRoot& root, bool visible) {
    if (!root.hud || !root.hud->hudClip) return;
    if (engine::MovieClip* sign = root.hud->hudClip->getChildByName("pausedMC")) sign->visible = visible;
}

}  // namespace

// The pointer must not be null: the methods dereference it unchecked.
PlayState::PlayState(GameRoot* gameRoot) : root(gameRoot) {}

void PlayState::update() {
    // Leaves before the lookups are set up, so a paused call runs neither beginStep() nor
    // endStep().
    if (paused) return;
    // The tile grid's lookups are cached for the step; the tile manager is
    // looked up again at its end, as the step may have made a new one.
    struct StepLookups {
        GameRoot* root;
        explicit StepLookups(GameRoot* gameRoot) : root(gameRoot) {
            if (root->tileManager) root->tileManager->beginStep();
        }
        // Runs on the early return of a locked step too. The manager found here may never have had
        // beginStep(), so endStep() must cope with that.
        ~StepLookups() {
            if (root->tileManager) root->tileManager->endStep();
        }
    } lookups(root);
    // A lock without a pan, as enterDoor() sets it, freezes everything, the clocks included.
    if (transitionLock) {
        if (panning) runPan();
        return;
    }
    gameStep();
}

// Any target gets its camera movement and running effects; only "1" also updates an object, while
// the player, enemies and bullets stand still.
void PlayState::runPan() {
    if (panTarget == "1") {
        models::GameObject* object = root->objectManager ? root->objectManager->findObject(panObjectId, 0) : nullptr;
        // The object plays its activation while the camera looks at it.
        if (object) object->update();
    } else if (panTarget == "2") {
        SDL_Log("ERROR --- Camera Pan to ENEMY not supported.");
    }
    if (root->effectManager) root->effectManager->updateEffects();
    if (root->camera) root->camera->panTo(panX, panY, panTarget, false);
}

void PlayState::gameStep() {
    CustomerChar* player = root->player.get();
    // Taken before the player moves, so that playerStep() can tell a landing: airborne at this
    // point, but no longer so after control and gravity.
    const bool wasAirborne = player && player->airborne;
    // The clocks stop once the player has finished the level, but run on when there is no player.
    if (!player || !player->levelFinished) {
        levelTime += 1;
        playTime += 1;
    }
    if (player) playerStep(*player, wasAirborne);
    if (root->itemManager) root->itemManager->updateItems();
    if (root->bulletManager) root->bulletManager->updateBullets();
    if (root->enemyManager) root->enemyManager->updateEnemies();
    if (root->effectManager) root->effectManager->updateEffects();
    if (root->objectManager) root->objectManager->updateObjects();
    // Follows after every manager has run, so the view is set from the position the whole step
    // left, not just the player's own move.
    if (player && root->camera) root->camera->follow(player->x, player->y, true, false);
    if (root->hud) root->hud->updateTimer();
}

void PlayState::playerStep(CustomerChar& player, bool wasAirborne) {
    // Holding the side the push came from ends a recoil.
    if (player.recoiling && ((player.heading == 1 && inputRight) || (player.heading == -1 && inputLeft))) {
        // Movement goes along heading while facing is the way the player looks; a recoil can leave
        // them apart, so they are joined again here.
        player.heading = player.facing;
        player.recoiling = false;
    }
    // Any one of these keeps the input out, but gravity, pushes and the player's own update below
    // still run.
    if (!controlLocked && !playerFrozen && !playerHeld) controlStep(player);
    if (player.airborne) {
        player.ducking = false;
        player.duckHeld = false;
        player.crawling = false;
        // Negative vy is upward: a rising player lets go of the ladder, while a falling one keeps
        // it.
        if (player.vy < 0) player.onLadder = false;
        player.applyGravity(true);
    }
    // Tested afresh rather than as an else, so that a player who stops being airborne during this
    // step reaches the landing branch.
    if (player.airborne) {
        if (!player.walking && !isHurt(player) && player.runSpeed != 0) player.runSpeed = 0;
    } else if (wasAirborne && !isHurt(player)) {
        // Steering in the air can leave a negative speed against heading. With heading 1, facing
        // -1 and speed -3, this gives heading -1 and speed 3: the same movement to the left, now
        // with a positive speed.
        player.heading = player.facing;
        player.turning = false;
        if (player.speed < 0) player.speed = -player.speed;
        // Running resumes no faster than the landing speed: a run speed of 7 with speed 3 becomes
        // 3, or 0 if the player was not walking.
        player.runSpeed = std::min(player.runSpeed, player.speed);
        if (!player.walking) player.runSpeed = 0;
    }
    // Separate from the steps taken by the controls, so one update can move the player more than
    // once.
    if (player.wallJumpPush) step(player, player.heading);
    if (player.dead) {
        if (player.airborne) {
            // A dead player drifts along its heading at full speed while in the air and gets no
            // push on the ground.
            player.speed = player.maxSpeed;
            step(player, player.heading);
        }
    } else if ((isHurt(player) || player.recoiling) && player.speed > 0) {
        step(player, player.heading);
    }
    player.update();
}

// Jumping comes before the ladder, as a jump's upward vy makes ladderStep() return instead of
// grabbing again. The restore point is stored before any input has changed the player.
void PlayState::controlStep(CustomerChar& player) {
    player.storeRestorePoint(true);
    // A blocked side skips the release handling too, so letting go of jump meanwhile re-arms
    // nothing.
    if (player.blockedSide == 0) jumpStep(player);
    downStep(player);
    ladderStep(player);
    // True means a held side was taken, even if runStep() refused to move; recoil, coasting and
    // sliding are then left out for this step.
    if (!horizontalStep(player)) {
        recoilAndSkidStep(player);
        if (player.sliding && !player.stuckInCheese && !player.onLadder && !player.hanging && !player.recoiling) {
            player.speed = player.slideSpeed;
            step(player, player.heading);
        }
    }
    // One press, one attack.
    if (!inputAttack) {
        player.attackReleased = true;
    } else if (player.attackReady && !player.ducking && !player.duckHeld && !player.stuckInCheese && !player.onLadder &&
               !player.sliding && !player.pounding && !player.wallSliding && player.attackReleased) {
        player.attack();
        // Cleared only when an attack starts: a press refused above and still held attacks on the
        // first step that allows it.
        player.attackReleased = false;
    }
}

void PlayState::playJumpSound() {
    if (!root->soundManager) return;
    CustomerChar& player = *root->player;
    // The two jump sounds alternate.
    if (player.jumpSoundToggle != 1) {
        root->soundManager->playSound("jump2", false, -1, 0);
        player.jumpSoundToggle = 1;
    } else {
        root->soundManager->playSound("jump1", false, -1, 0);
        player.jumpSoundToggle = 2;
    }
}

// Works on latches rather than key events: each step with the key up arms what the next press may
// do, and a jump disarms it, so holding the key does not repeat the jump.
void PlayState::jumpStep(CustomerChar& player) {
    const bool free = !player.stuckInCheese && !player.inSauce;
    const bool canDoubleJump = player.skill == "doublejump" && !player.doubleJumped && free;
    const bool canGlide = player.skill == "glide" && !player.gliding && free;
    const bool mayJumpOff = !player.hanging || !player.grabbedObject || player.grabbedObject->allowsJumpOff;
    if (inputJump) {
        // Two conditions: somewhere to jump from, and a new press. After a ground jump
        // jumpReleased is false, so holding the key fails the second. Releasing it in the air arms
        // doubleJumpArmed, and the next press passes if the player has an unused double jump or
        // glide.
        const bool allowed = (!player.airborne || player.canJump() || canDoubleJump || canGlide) &&
                             (player.jumpReleased || (player.doubleJumpArmed && (canDoubleJump || canGlide)));
        // At a ladder tile the up key (shared with jump by default) climbs instead.
        const bool refused = (player.ducking && player.crawling && player.skill == "crawl") || player.sliding ||
                             player.onLadder || player.canGrabLadder(-1) || !mayJumpOff;
        if (allowed && !refused) {
            // Down and jump together while hanging only let go; the latches are spent all the
            // same.
            if (!(inputDown && player.hanging)) startJump(player, free);
            player.jumpReleased = false;
            player.lastGroundFrame = 0;
            player.letGo();
        } else if (player.airborne && player.skill == "walljump" && player.canWallJump(0) && player.wallJumpArmed &&
                   mayJumpOff && free && !player.canGrabLadder(-1) && player.wallSliding &&
                   ((player.facing == 1 && player.canWallJump(1)) || (player.facing == -1 && player.canWallJump(-1)))) {
            // Reached only when the ordinary jump was not allowed or was refused. startJump()
            // clears wallJumpArmed on a ground jump, so the key must come up before the same air
            // time can give a wall jump.
            player.wallJump(0, "jump");
            playJumpSound();
            player.doubleJumpArmed = false;
        }
    } else {
        if (player.airborne) {
            // A released jump cuts the rise short, unless a launch asked otherwise.
            if (player.vy < player.jumpCutSpeed && !player.wallJumpNoCut && !player.doubleJumped &&
                !player.stuckInCheese && !player.wallJumping && !player.inSauce) {
                // Only a rise faster than the cut is changed: with a cut speed of -4, vy -10
                // becomes -4 and vy -3 stays.
                player.vy = player.jumpCutSpeed;
                player.jumpReleased = true;
                player.lastGroundFrame = 0;
            }
            // One air jump per air time: airJumpUsed stays set until the player is on the ground
            // with the key up.
            if (!player.airJumpUsed) player.doubleJumpArmed = true;
        } else {
            player.jumpReleased = true;
            player.airJumpUsed = false;
            player.doubleJumped = false;
        }
        player.gliding = false;
    }
    if (!inputJump) {
        player.wallJumpArmed = true;
    } else if (!player.wallInputReleased) {
        // While jump stays held, the side key named by wallJumpSide must come up before runStep()
        // may push off a wall again.
        if ((player.wallJumpSide == "left" && !inputLeft) || (player.wallJumpSide == "right" && !inputRight))
            player.wallInputReleased = true;
    }
}

// Expects the checks of jumpStep() to have passed. It picks a ground jump or the skill's air jump,
// then applies the effects shared by both.
void PlayState::startJump(CustomerChar& player, bool free) {
    if (!player.airborne || player.canJump()) {
        player.airborne = true;
        player.vy = player.jumpSpeed;
        player.gravity = player.jumpGravity;
        player.doubleJumped = false;
        // Disarmed so that the press that left the ground cannot also double jump or wall jump.
        player.doubleJumpArmed = false;
        player.wallJumpArmed = false;
    } else if (free && player.doubleJumpArmed && !player.airJumpUsed) {
        if (player.skill == "doublejump" && !player.doubleJumped) {
            player.doubleJump();
            player.doubleJumpArmed = false;
            player.airJumpUsed = true;
        } else if (player.skill == "glide" && !player.gliding) {
            player.glide();
            player.doubleJumpArmed = false;
            player.airJumpUsed = true;
        }
    }
    player.ducking = false;
    player.duckHeld = false;
    player.fallStartX = player.x;
    player.fallStartY = player.y;
    if (player.stuckInCheese) {
        // Replaces the jump speed set above but keeps the jump gravity; cheese takes precedence
        // where both apply.
        player.vy = -10;
        player.breakStuckCheese();
    } else if (player.inSauce) {
        player.vy = -16;
    }
    // A glide makes no jump sound here.
    if (player.gliding) return;
    if (player.stuckInCheese || player.inSauce) {
        if (root->soundManager) root->soundManager->playSound("jumpcheesed.wav", false, -1, 0);
    } else {
        playJumpSound();
    }
}

void PlayState::downStep(CustomerChar& player) {
    // Ducking needs both side keys up. downReleased makes one press give one duck or one pound.
    if (inputDown && !player.onLadder && !player.stuckInCheese && !player.airborne && !inputLeft && !inputRight &&
        !player.crawling && player.downReleased) {
        player.duck();
        player.downReleased = false;
    } else if (inputDown && player.airborne) {
        if (!player.onLadder && !player.stuckInCheese && !player.pounding && !player.hanging && player.downReleased &&
            player.skill == "pound") {
            player.groundPound();
            player.downReleased = false;
        }
    } else if (!inputDown || player.crawling) {
        // Under a low ceiling the player stays ducked after the key is up, and this is tried again
        // each step until there is room. A crawling player comes here even with down held.
        if (player.ducking && !player.isCeilingBlocked() && !isHurt(player)) {
            player.ducking = false;
            player.turning = false;
            player.crawling = false;
        }
        player.downReleased = true;
    }
}

// Called on every step that up or down is held on a ladder, so the sound plays only on the first
// grab. In column 5, x becomes 172 when facing right and 180 otherwise, 4 to either side of the
// middle at 176.
void PlayState::grabLadder(CustomerChar& player, double direction) {
    if (!player.onLadder && root->soundManager) root->soundManager->playSound("ladder_grab.wav", false, -1, 0);
    player.onLadder = true;
    player.climbDir = direction;
    // Centred on the ladder's column, by the side it looks to.
    player.x = player.facing == 1 ? 32 * player.col + 12 : 32 * (player.col + 1) - 12;
    // Ends the fall within this step: playerStep() then skips gravity and runs its landing branch.
    if (player.airborne && player.vy >= 0) player.airborne = false;
}

void PlayState::ladderStep(CustomerChar& player) {
    // A rising player cannot grab, so one thrown off the ladder's end has to stop rising before
    // catching it again.
    if (player.attacking || player.wallSliding || player.pushing || player.sliding || player.gliding ||
        player.pounding || player.stuckInCheese || (player.airborne && player.vy < 0))
        return;
    // Up is tried first and wins when both keys are held and there is ladder to climb.
    if (inputUp && player.canGrabLadder(-1)) {
        grabLadder(player, -1);
        player.doubleJumpArmed = false;
    } else if (inputDown && (player.canGrabLadder(1) || player.isLadderBelow())) {
        if (!player.canGrabLadder(1)) {
            // Standing above a ladder, the player is lowered towards its tile, and row is worked
            // out again to match: y 310 in row 9 becomes 328 in row 10.
            player.y += 18;
            player.row = std::floor(player.y / 32);
        }
        grabLadder(player, 1);
    } else if (player.onLadder && !inputUp && !inputDown) {
        // With neither key held the player hangs still on the ladder.
        player.climbDir = 0;
    }
    if (!player.onLadder || player.climbDir == 0) return;
    step(player, 0, player.climbDir, player.ladderSpeed);
    // Climbing past the ladder's end throws the player off it.
    if (player.onLadder && !player.canGrabLadder(player.climbDir)) {
        player.onLadder = false;
        player.vy = -12;
        player.airborne = true;
    }
}

bool PlayState::horizontalStep(CustomerChar& player) {
    // Left wins when both sides are held, unless it is not allowed or is blocked; then right gets
    // its turn.
    if (inputLeft && player.leftAllowed && player.blockedSide != -1) {
        runStep(player, -1);
        return true;
    }
    if (inputRight && player.rightAllowed && player.blockedSide != 1) {
        runStep(player, 1);
        return true;
    }
    // No side is taken, so a negative speed left by air steering is turned into the same movement
    // with a positive one: heading 1 and speed -3 become heading -1 and speed 3. The coasting test
    // below relies on that.
    if (player.speed < 0) {
        player.speed = -player.speed;
        player.heading = -player.heading;
    }
    const bool free = !player.onLadder && !player.hanging && !player.wallJumping && !player.sliding &&
                      player.blockedSide == 0 && !player.stuckInCheese;
    if (!player.airborne) {
        if (!(player.recoiling && (inputLeft || inputRight))) player.walking = false;
    } else if (player.walking && free) {
        // Coasting in the air loses speed on every even frame while above 2.
        if (player.speed >= 2) {
            // From 5 the speed falls to 2 over three even frames, then stays there, so the player
            // keeps drifting until something else stops it.
            if (player.speed > 2 && std::fmod(levelTime, 2) == 0) player.speed -= 1;
            player.runSpeed = std::min(player.runSpeed, player.speed);
            step(player, player.heading);
        }
    } else if (player.recoiling && !inputLeft && !inputRight) {
        player.walking = false;
    }
    return false;
}

void PlayState::recoilAndSkidStep(CustomerChar& player) {
    if (player.recoiling && player.attacking && !player.attackCanHit) {
        player.recoiling = false;
        player.sideBlockTimer = 0;
        player.walking = false;
        // Only the side it faces away from stays runnable.
        if (player.facing == 1) {
            player.leftAllowed = true;
            player.rightAllowed = false;
        } else if (player.facing == -1) {
            player.leftAllowed = false;
            player.rightAllowed = true;
        }
    }
    // Reads recoiling after the block above may have cleared it, so coasting can resume in the
    // same step.
    if (player.coasting && !player.hanging && !player.recoiling && !player.onLadder && !player.sliding &&
        player.blockedSide == 0 && !player.riding && !player.stuckInCheese) {
        player.speed = player.slopeRunSpeed;
        step(player, player.heading);
    }
}

// Takes side as -1 or 1, already checked by horizontalStep(). The guards run from the most
// restrictive state down, and each returns, so only a player free to run reaches the end.
void PlayState::runStep(CustomerChar& player, double side) {
    if (player.hanging || player.sliding || player.stuckInCheese || player.pounding || player.onLadder) {
        player.walking = false;
        return;
    }
    if (player.wallSliding && player.facing == -side) {
        // Pressing away from the wall pushes off it.
        if (player.canWallJump(-side) && player.wallInputReleased) {
            player.walking = true;
            // The name is that of the pressed side, the key jumpStep() waits to see released.
            player.wallJump(side, side == -1 ? "left" : "right");
            playJumpSound();
        } else {
            player.walking = false;
        }
        return;
    }
    if (player.wallJumping) {
        player.walking = false;
        return;
    }
    if (player.duckHeld && !player.ducking) {
        // The player turns on the spot without moving.
        player.heading = player.facing = side;
        player.walking = false;
        return;
    }
    if (player.ducking && !(player.skill == "crawl" && player.crawling)) {
        player.heading = player.facing = side;
        player.walking = false;
        if (player.skill == "crawl" && !player.crawling && player.isCeilingBlocked()) {
            SDL_Log("You slid into a gap, you can crawl now.");
            if (root->soundManager) root->soundManager->playSound("crawlgap.wav", false, -1, 0);
            // Takes effect from the next step: this one still returns, and then the guard above
            // lets a crawling player through to the run below.
            player.crawling = true;
        }
        return;
    }
    if (player.attacking) {
        if (player.facing == -side) {
            // Turning round ends the attack, except with a gun or a power tool.
            if (!player.hasGun() && !player.hasPowertool()) player.stopAttack();
            // Turning during an attack goes to full speed at once, without the gradual braking
            // used in the air.
            player.speed = player.maxSpeed;
            player.heading = player.facing = side;
            step(player, side);
            return;
        }
        // Stops the player and closes this side, so horizontalStep() no longer takes it while the
        // flag is down. In the air, or while the attack can hit, the normal run below applies.
        if (!player.airborne && !player.attackCanHit) {
            player.heading = player.facing = side;
            player.walking = false;
            (side == -1 ? player.leftAllowed : player.rightAllowed) = false;
            player.sideBlockTimer = 0;
            return;
        }
    }
    if (player.airborne && player.walking) {
        // Steering in the air: toward the side speeds up to the run speed,
        // away from it brakes down to the run speed the other way.
        if (player.heading == side) {
            if (player.speed < player.maxSpeed)
                player.speed += 1;
            else if (player.speed > player.maxSpeed)
                player.speed -= 1;
        } else if (player.speed > -player.maxSpeed) {
            // With a top speed of 6, heading 1 and speed 6, holding left takes twelve steps to
            // reach -6. Heading stays 1 throughout; changing it as well would reverse the movement
            // a second time.
            player.speed -= 1;
        }
        player.facing = side;
        step(player, player.heading);
        return;
    }
    // Must come before heading is overwritten below, or the change of direction could not be seen.
    if (!player.airborne && player.heading == -side && !player.recoiling) player.turning = true;
    // In the air a speed above the top one drops by 1 instead of being cut to it; in other cases
    // the top speed is set at once.
    if (player.airborne && player.speed > player.maxSpeed)
        player.speed -= 1;
    else
        player.speed = player.maxSpeed;
    player.heading = player.facing = side;
    step(player, side);
}

// The way off a ladder sideways, since runStep() refuses to move a player on one. The small upward
// speed also keeps ladderStep() from grabbing it straight back.
void PlayState::onSidePressed() {
    CustomerChar* player = root->player.get();
    if (!player || !player->onLadder) return;
    player->onLadder = false;
    player->vy = -6;
    player->airborne = true;
}

void PlayState::pause() {
    paused = true;
    // Silence without touching the player's own mute choice.
    if (root->soundManager) root->soundManager->mute(false);
    showPausedSign(*root, true);
}

void PlayState::unpause(bool resumeObjects) {
    paused = false;
    // Depends on the mute(false) of pause() leaving muted unset; otherwise the sound would stay
    // off.
    if (root->soundManager && !root->soundManager->muted) root->soundManager->unmute(false);
    // Resumed only on request, as pause() itself tells the object manager nothing.
    if (resumeObjects && root->objectManager) root->objectManager->resumeAll();
    showPausedSign(*root, false);
}

// The next full step sees every key as up, so it also re-arms the release latches.
void PlayState::clearInput() {
    inputLeft = inputRight = inputUp = inputDown = inputJump = inputAttack = false;
}

void PlayState::startPan(double toX, double toY, const std::string& target, double objectId) {
    panX = toX;
    panY = toY;
    panObjectId = objectId;
    panTarget = target;
    // Set before the camera is looked up, so the game is held even when there is none.
    panning = transitionLock = controlLocked = true;
    Camera* camera = root->camera.get();
    if (!camera) return;
    camera->panDelayCounter = 0;
    camera->panHoldCounter = 0;
    // The pan back returns the view to where it was before the first pan.
    if (target != "player" && camera->panReturnX == 0 && camera->panReturnY == 0) {
        // A return point of 0, 0 stands for none stored. When a second pan follows the first, the
        // point is already filled and still leads back to the original view.
        camera->panReturnX = camera->x;
        camera->panReturnY = camera->y;
    }
}

void PlayState::stopPan() {
    if (panTarget == "player") {
        // Leaves playerFrozen and playerHeld alone, so a player held for another reason stays
        // held.
        transitionLock = controlLocked = panning = false;
        // Back to none stored, so that the next pan records its own starting view.
        if (root->camera) root->camera->panReturnX = root->camera->panReturnY = 0;
    } else if (panTarget == "1") {
        // The object's pending command pans back to the player; the locks stay until then.
        models::GameObject* object = root->objectManager ? root->objectManager->findObject(panObjectId, 0) : nullptr;
        if (object)
            object->runPendingCommand();
        else
            SDL_Log("Could not find Object with screenObjID = %g to stop the pan.", panObjectId);
    }
}

// Only records the request and starts the transition; the room is not changed here. With
// transitionLock set and no pan running, update() does nothing until the lock is cleared.
void PlayState::enterDoor(double room, double door, double a, double b, double offsetX, double offsetY) {
    doorRoom = room;
    doorIndex = door;
    doorA = a;
    doorB = b;
    doorOffsetX = offsetX;
    doorOffsetY = offsetY;
    doorPending = true;
    if (root->levelView) root->levelView->startTransition("out");
    transitionLock = true;
}

void PlayState::resetTimers() { levelTime = playTime = 0; }

// Leaves panning as it is: update() looks at it only under transitionLock, so a leftover pan does
// not run until that lock is set again.
void PlayState::clearLocks() { transitionLock = controlLocked = playerFrozen = playerHeld = false; }

}  // namespace dumoGame
