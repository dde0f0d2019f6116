// What happens to the player when the game hurts or holds it, how it dies and
// comes back, how it is put on a tile, leaves a room through a door, and walks
// out of a finished level.

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Audio.h"
#include "Camera.h"
#include "ActorTiles.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerCharContext.h"
#include "CustomerDataFile.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "FoodiniBalloons.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "LevelEffects.h"
#include "LevelView.h"
#include "PlayState.h"
#include "PlayerEffects.h"
#include "SoundManager.h"
#include "TileManager.h"
#include "UserData.h"

namespace dumoGame::models::characters {

namespace {

// A forced hurt that no protection stops.
constexpr double kFatalDamage = 2147483647;
using actortiles::kNoSpeedOverride;

effects::StuckCheeseEffect* liveCheese(GameRoot* root, double id) {
    managers::EffectManager* manager = root->effectManager.get();
    return manager ? dynamic_cast<effects::StuckCheeseEffect*>(manager->getEffect(id)) : nullptr;
}

// The training tip a skill teaches when a level starts, and the key it names.
struct SkillTip {
    const char* skill;
    const char* tip;
    const char* keyAction;  // empty: no key
};

constexpr SkillTip kSkillTips[] = {
    {"pound", "groundpound", "keyCodeDown"},
    {"glide", "glide", "keyCodeJump"},
    {"doublejump", "doublejump", ""},
};

}  // namespace

bool CustomerChar::canBeHurt() const {
    return !Character::hurt && !stunned && !dead && !levelFinished && !hanging;
}

void CustomerChar::hurt(double direction, double damage, bool force) {
    if (levelFinished) force = false;
    if (!force && !canBeHurt()) return;

    health -= damage;
    Character::hurt = true;
    recoiling = false;
    hitCombo = comboTimer = 0;
    if (root->userData) root->userData->levelGotHit = true;
    pounding = wallJumping = doubleJumped = onLadder = gliding = wallSliding = wallJumpChain = false;
    if (!crawling) duckHeld = ducking = false;
    freeFromCheese();

    // Both the death and the knock-back throw the player away from the blow.
    const auto face = [this, direction] {
        dirX = direction;
        if (direction != 0) {
            heading = direction;
            facing = -direction;
        }
    };
    PlayState* play = root->playState.get();
    if (health <= 0) {
        health = 0;
        if (root->camera) root->camera->startShake(12, 10);
        attacking = false;
        attackReady = true;
        attachBalloon();
        face();
        speed = maxSpeed;
        if (!crawling) {
            vy = jumpSpeed;
            airborne = true;
        }
        dead = true;
        walking = false;
        playSound(root, "player_died.wav");
    } else {
        if (root->camera) root->camera->startShake(6, 8);
        face();
        if (!crawling) {
            vy = -16;
            airborne = true;
        }
        walking = false;
        speed = 8;
        runSpeed = 3;
        attacking = false;
        attackReady = true;
        attachBalloon();
        stunned = true;
        if (root->effectManager) {
            const double dizzy =
                root->effectManager->createEffect(x, y, "DizzyEffect", "faceRight", true, 0, crawling ? -32 : -72);
            dizzyEffects.push_back(dizzy);
        }
        playSound(root, "player_hurt.wav");
    }
    if (play) play->playerHeld = true;
    if (root->hud) root->hud->updateHearts(health);
}

void CustomerChar::heal() {
    if (health < maxHealth) health += 1;
    if (root->hud) root->hud->updateHearts(health);
}

void CustomerChar::onFallOut(double bottomY) {
    if (dead) {
        // After the last life the iris holds the level, and a body still
        // below the room (a tick moves it more than once) loses nothing more.
        if (!root->playState || !root->playState->transitionLock) loseLife(-1);
        return;
    }
    y = bottomY + heightInTiles * feetOffset - 3;
    hurt(0, kFatalDamage, true);
    // A door out of the room's bottom edge is still taken.
    onRoomEdge(0, 1);
}

void CustomerChar::loseLife(double delta) {
    const bool livesLeft = root->userData && root->userData->addLives(delta);
    PlayState* play = root->playState.get();
    if (livesLeft) {
        if (play) {
            play->playerHeld = false;
            play->clearInput();
        }
        dead = false;
        placeAt(respawnCol, respawnRow, false, false);
        return;
    }
    // The last life: the iris closes on the player, and its end takes the
    // game out of the level.
    if (root->soundManager) root->soundManager->stopMusic();
    if (play) play->transitionLock = true;
    if (root->levelView) root->levelView->startDeathIris(-1, -1);
}

void CustomerChar::placeAt(double tileX, double tileY, bool withPortal, bool keepState) {
    const double tile = root->levelView ? root->levelView->tileSize : 32;
    x = tile * tileX + tile / 2;
    y = tile * tileY + tile / 2;
    col = tileX;
    row = tileY;
    if (!keepState) facing = heading = 1;

    respawnCol = tileX;
    respawnRow = tileY;
    walking = dead = Character::hurt = false;
    // Stars still circling (a fall out of the room while protected) would
    // otherwise follow the player untracked.
    removeDizzyEffects();
    leftAllowed = rightAllowed = true;

    if (!keepState) {
        attackDamage = 1;
        stunned = true;
        stunTimer = 0;
    }
    PlayState* play = root->playState.get();
    if (play) play->playerHeld = false;
    if (withPortal) {
        levelFinished = false;
        if (play) play->playerFrozen = false;
    }
    if (!keepState) {
        health = maxHealth;
        if (root->hud) root->hud->updateHearts(health);
    }

    if (withPortal && root->effectManager) root->effectManager->createEffect(x, y - 64, "EndPortalEffect", "startup", false, 0, 0);

    // At most one tip, the first skill's whose flag is not set yet.
    if (root->userData && root->dataManager) {
        for (const SkillTip& tip : kSkillTips) {
            if (skill != tip.skill || root->userData->isTrainingFlagSet(tip.tip)) continue;
            const std::string key = *tip.keyAction ? root->dataManager->getKeyName(tip.keyAction) : std::string();
            root->showTrainingTip(tip.tip, true, key, "", "", -1);
            break;
        }
    }

    checkFall();
    // No interpolation across the jump.
    prevX = x;
    prevY = y;

    const data::CustomerDataFile* customer = currentCustomer();
    if (customer && customer->name == "Foodini" && root->effectManager) {
        // A respawn in the same room would otherwise leave the old balloon following too.
        if (dynamic_cast<effects::FoodiniBalloonEffect*>(root->effectManager->getEffect(balloonId)))
            root->effectManager->removeEffect(balloonId, false);
        balloonId = root->effectManager->createEffect(x, y - 32, "FoodiniBalloonEffect", "", false, 0, 0);
        glideEffects.clear();
    }
}

void CustomerChar::finishLevel(const std::string& levelExit) {
    if (PlayState* play = root->playState.get()) play->playerFrozen = true;
    levelFinished = true;
    walking = false;
    exitName = levelExit;
    gliding = pounding = false;
    const bool fake = levelExit == "fake";
    if (!fake && root->soundManager) {
        root->soundManager->playMusic("", 0, 0, "none");
        playSound(root, "dumokesto2_fanfare.wav");
    }
    SDL_Log("-- FINISH LEVEL: %s", levelExit.c_str());
    if (!fake && root->challengeManager) {
        root->challengeManager->recordTime(root->playState ? root->playState->levelTime : 0);
        root->challengeManager->checkCustom("all");
    }
}

void CustomerChar::levelEndStep() {
    if (!levelFinished) return;
    const bool onGround = !airborne;
    if (onGround && !hanging && x != exitTargetX && !portalOpened) {
        walking = true;
        speed = maxSpeed;
        const double direction = exitTargetX > x ? 1 : -1;
        facing = heading = dirX = direction;
        move(direction, 0, 0, false, false, true, kNoSpeedOverride);
        x = direction > 0 ? std::min(x, exitTargetX) : std::max(x, exitTargetX);
        return;
    }
    if (x != exitTargetX && !portalOpened) return;
    walking = false;
    if (exitName == "fake") {
        // The end fight watches the counter while the player stands still.
        if (levelEndCounter < levelEndLimit) levelEndCounter += 1;
        return;
    }

    managers::EffectManager* manager = root->effectManager.get();
    Effect* customer = manager ? manager->getEffect(cageCustomerId) : nullptr;
    if (exitHops < exitHopCount) {
        if (onGround) {
            exitHops += 1;
            vy = jumpSpeed * 0.5;
            airborne = true;
        } else if (vy >= 0 && customer && !customer->airborne) {
            customer->airborne = true;
            customer->vy = jumpSpeed * 0.5;
        }
    } else if (onGround && !portalOpened && manager) {
        portalId = manager->createEffect(x + facing * 54, y - 54, "EndPortalEffect", "", false, 0, 0);
        portalOpened = true;
        playSound(root, "portalsound_spin.wav");
    }
    if (!portalOpened) return;

    Effect* portal = manager ? manager->getEffect(portalId) : nullptr;
    portalTick += 1;
    if (portalTick == portalFrames - 1 && portal && root->levelView) root->levelView->startDeathIris(portal->x, portal->y);
    if (portalTick == portalFrames) {
        if (auto* caged = dynamic_cast<effects::CageCustomerEffect*>(customer); caged && portal) {
            caged->targetX = portal->x;
            caged->targetY = portal->y;
        }
        gravity = baseGravity = jumpGravity = speed = maxSpeed = 0;
        walking = coasting = airborne = turning = false;
    }
    if (portalTick <= portalFrames || !portal) return;
    // Drawn into the portal, a third of the way each step.
    airborne = true;
    vy = 0;
    x += (portal->x - x) / 3;
    y += (portal->y - y) / 3;
    if (gone || std::abs(portal->x - x) > 4 || std::abs(portal->y - y) > 4) return;
    gone = true;
    if (auto* exitPortal = dynamic_cast<effects::EndPortalEffect*>(portal)) exitPortal->closing = true;
    if (root->levelView) root->levelView->whiteFlash = true;
    playSound(root, "portalsound_spinfallout.wav");
    if (customer) manager->removeEffect(cageCustomerId, false);
}

void CustomerChar::attachBalloon() {
    if (!root || !root->effectManager) return;
    if (auto* balloon = dynamic_cast<effects::FoodiniBalloonEffect*>(root->effectManager->getEffect(balloonId)))
        balloon->attachToPlayer();
}

void CustomerChar::removeDizzyEffects() {
    if (managers::EffectManager* manager = root->effectManager.get())
        for (const double id : dizzyEffects)
            if (Effect* effect = manager->getEffect(id); effect && effect->className == "DizzyEffect")
                effect->removeWhenDone();
    dizzyEffects.clear();
}

void CustomerChar::onRoomEdge(double dx, double dy) {
    if (!atDoor || dx != doorExitX || dy != doorExitY) return;
    if (root->levelView && (root->levelView->transitionIn || root->levelView->transitionOut)) return;
    if (!root->tileManager || !root->playState) return;
    const std::vector<double> link = root->tileManager->doorLinkAt(doorCol, doorRow);
    if (link.size() < 6) return;
    attacking = false;
    attackReady = true;
    attachBalloon();
    // An exit upward keeps the player rising into the next room.
    if (link[5] == -1) {
        vy = jumpSpeed;
        airborne = true;
    } else {
        airborne = false;
    }
    root->playState->enterDoor(link[0] - 1, link[1], link[2], link[3], link[4], link[5]);
}

void CustomerChar::startAmbientLoop() {
    if (!root->dataManager || root->dataManager->levelNumber != 11 || !root->soundManager) return;
    ambientSound = root->soundManager->playSound("river_loop", true, 0.5, 0);
}

void CustomerChar::stopAmbientLoop() {
    if (ambientSound) ambientSound->stop();
    ambientSound.reset();
}

void CustomerChar::getCheesed() {
    if (crawling) return;
    attacking = false;
    attackReady = true;
    attachBalloon();
    if (onLadder || sliding) airborne = true;
    vy = 0;
    gliding = wallSliding = pounding = wallJumping = wallJumpChain = doubleJumped = onLadder = sliding = false;
    stuckInCheese = true;
    if (effects::StuckCheeseEffect* cheese = liveCheese(root, cheeseEffectId))
        cheese->resetLayers();
    else if (root->effectManager)
        cheeseEffectId = root->effectManager->createEffect(x, y, "StuckCheeseEffect", "", true, 0, 0);
    playSound(root, "getcheesed.mp3");
}

void CustomerChar::breakStuckCheese() {
    if (effects::StuckCheeseEffect* cheese = liveCheese(root, cheeseEffectId)) {
        cheese->breakApart();
        return;
    }
    // The cheese went with the room it was made in: nothing is left to hold
    // the player, who would otherwise stay stuck for good.
    freeFromCheese();
}

void CustomerChar::freeFromCheese() {
    if (!stuckInCheese) return;
    if (airborne) vy = jumpSpeed + 2;
    stuckInCheese = false;
    if (liveCheese(root, cheeseEffectId)) root->effectManager->removeEffect(cheeseEffectId, false);
    cheeseEffectId = -1;
}

}  // namespace dumoGame::models::characters
