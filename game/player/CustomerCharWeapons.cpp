// Starting and stopping the player's attacks, and what its weapon type allows.

#include <algorithm>
#include <cmath>
#include <vector>

#include "BulletManager.h"
#include "Camera.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerCharContext.h"
#include "CustomerDataFile.h"
#include "EffectManager.h"
#include "FoodiniBalloons.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "Numbers.h"
#include "PlayState.h"
#include "SoundManager.h"

namespace dumoGame::models::characters {

// Begins an attack by resetting the shot counters that updateWeapon() advances, choosing a
// variant, loading the hit area through selectAttack() and then playing the sound. Hanging is the
// one state that refuses it. attackReady is cleared here but not tested, so whether a new attack
// may start is for the caller to check.
void CustomerChar::attack() {
    if (hanging) return;
    attackReady = false;
    attackCanHit = true;
    attacking = true;
    shotTick = shotsFired = cooldownTick = 0;
    if (weaponType == "whip" || weaponType == "toss") {
        attackVariant = 1;
    } else if (weaponType == "melee" && airborne) {
        attackVariant = 4;
    } else if (weaponType == "melee") {
        // A random punch other than the current one.
        std::vector<double> candidates;
        for (double variant : {1.0, 2.0, 3.0, 4.0})
            if (variant != attackVariant) candidates.push_back(variant);
        // With variant 2 current, the candidates are 1, 3 and 4; a draw of 0.5 gives floor(1.5) =
        // 1 and so variant 3. If the current variant is none of the four, all four stay in the
        // list. The std::min keeps the index inside the list should the draw ever reach 1.
        const double pick = std::floor(static_cast<double>(candidates.size()) * gameRandom());
        attackVariant = candidates[std::min(static_cast<std::size_t>(pick), candidates.size() - 1)];
    } else {
        // The other weapons alternate: 1 leads to 2, and whatever else was set leads back to 1.
        attackVariant = attackVariant == 1 ? 2 : 1;
    }
    selectAttack();
    turning = false;
    heading = facing;
    // heading has just been set to facing, so a negative airborne speed is turned positive, -3
    // becoming 3, to carry the player along the new heading.
    if (airborne && speed < 0) speed = -speed;
    // An attack in the air gives the double jump back.
    doubleJumped = false;
    gliding = false;
    // Foodini lets go of the balloon's string while attacking.
    if (root && root->effectManager)
        if (auto* balloon = dynamic_cast<effects::FoodiniBalloonEffect*>(root->effectManager->getEffect(balloonId)))
            balloon->held = false;

    // All state is set by now, so a missing sound manager costs the sound and nothing else.
    if (!root || !root->soundManager) return;
    // There are two sounds per set, so variants 3 and 4 share the second. The punch is chosen by
    // the weapon type in the customer's data entry, the swing by the character's own weaponType.
    const std::string variant = engine::numberToString(std::min(attackVariant, 2.0));
    const data::CustomerDataFile* customer = currentCustomer();
    const std::string customerWeapon = customer ? customer->weaponType : std::string();
    if (customerWeapon == "melee" || customerWeapon == "toss") {
        root->soundManager->playSound("attack_punch_" + variant + ".wav", false, -1, 0);
    } else if (weaponType == "swing1" || weaponType == "swing2" || weaponType == "kahuna" ||
               weaponType == "dazurav") {
        root->soundManager->playSound("attack_swing_" + variant + ".wav", false, -1, 0);
        if (customer && customer->name == "Dadire") root->soundManager->playSound("dadire_sparkle.wav", false, -1, 0);
    }
}

// Copies the hit rectangle and the three frame marks that belong to weaponType into the current
// attack. Types without a set of their own use the "other" one; of these, the shooting types named
// here also get a cooldown of 5.
void CustomerChar::selectAttack() {
    const Rect* area = &otherAttackRect;
    const std::vector<double>* range = &otherFrameRange;
    if (weaponType == "swing1" || weaponType == "swing2" || weaponType == "dazurav" || weaponType == "kahuna") {
        area = &swingAttackRect;
        range = &swingFrameRange;
    } else if (weaponType == "melee") {
        area = &meleeAttackRect;
        range = &meleeFrameRange;
    } else if (weaponType == "whip") {
        area = &whipAttackRect;
        range = &whipFrameRange;
    } else if (weaponType == "longgun" || weaponType == "pistol" || weaponType == "bazooka" || weaponType == "toss") {
        cooldownFrames = 5;
    }
    attackRect = *area;
    // A range with fewer than three entries is not applied, and the marks of the previous attack
    // stay in force.
    if (range->size() >= 3) {
        attackFirstFrame = (*range)[0];
        attackLastFrame = (*range)[1];
        attackRearmFrame = (*range)[2];
    }
    // The stored rectangles are for facing 1. Facing -1 mirrors the copy about the player's
    // origin: x 10 with width 40 becomes x -50, covering -50 to -10. The stored rectangle itself
    // stays as it was.
    if (facing == -1) attackRect.x = -(attackRect.x + attackRect.width);
}

// Makes the next attack available at once, without waiting for the cooldown or the rearm frame
// that updateWeapon() checks.
void CustomerChar::stopAttack() {
    attacking = false;
    attackReady = true;
    attachBalloon();
}

bool CustomerChar::hasGun() const {
    return weaponType == "longgun" || weaponType == "pistol" || weaponType == "gatling" || weaponType == "bazooka";
}

bool CustomerChar::hasPowertool() const { return weaponType == "powertool"; }

// Advances the attack by one tick. Shooting customers are paced by counted ticks and return early;
// the others are paced by the animation's listIndex. The customer's data entry decides which half
// runs, so without an entry it is the second. Dadire counts as a shooter whatever its weapon type.
void CustomerChar::updateWeapon() {
    const data::CustomerDataFile* customer = currentCustomer();
    const std::string customerWeapon = customer ? customer->weaponType : std::string();
    const bool gun = customerWeapon == "bazooka" || customerWeapon == "longgun" || customerWeapon == "pistol" ||
                     customerWeapon == "toss" || (customer && customer->name == "Dadire");
    const bool attackHeld = root && root->playState && root->playState->inputAttack;
    if (gun) {
        if (attacking) {
            // shotTick is tested before it is raised, so with a fireInterval of 4 and two shots
            // allowed, they fall on the fifth and ninth calls. An interval of 0 makes fmod return
            // NaN and no shot is fired. gun is true only with a customer entry, which is why
            // customer is used here without a test.
            if (shotTick > 0 && std::fmod(shotTick, fireInterval) == 0 && shotsFired < maxShots)
                shoot(customer->bulletClass);
            shotTick += 1;
            if (shotsFired > 0) cooldownTick += 1;
        } else if (!attackReady) {
            cooldownTick += 1;
        }
        // The cooldown starts counting in the call that fires the first shot, so 5 frames are
        // reached four calls later. A button still held delays readiness further, until it is
        // released.
        if (cooldownTick >= cooldownFrames && !attackHeld) attackReady = true;
        if (!recoiling) leftAllowed = rightAllowed = true;
        return;
    }
    if (!attacking) {
        attackReady = attackCanHit = true;
    } else if (!attackReady && listIndex >= attackRearmFrame) {
        // The next attack may begin before this one's cycle ends.
        attackReady = true;
    }
    // Lifts the side block set by recoil(). In the air it goes at once; on the ground it lasts
    // until sideBlockTimer reaches sideBlockFrames, and the timer advances only while attackCanHit
    // is set.
    if (!recoiling && (!leftAllowed || !rightAllowed)) {
        if (airborne) {
            leftAllowed = rightAllowed = true;
        } else if (attackCanHit) {
            sideBlockTimer += 1;
            if (sideBlockTimer >= sideBlockFrames) leftAllowed = rightAllowed = true;
        }
    }
    // The whip's sound waits for the animation to reach attackFirstFrame instead of playing when
    // attack() is called.
    if (attacking && weaponType == "whip" && listIndex == attackFirstFrame && root && root->soundManager)
        root->soundManager->playSound("attack_whip.wav", false, -1, 0);
}

// Works out the muzzle point from the weapon's offsets, the torso and the customer's own offset,
// then launches the bullet with its sound and, for a bazooka, a camera shake.
void CustomerChar::shoot(const std::string& bulletClass) {
    const data::CustomerDataFile* customer = currentCustomer();
    if (!customer) return;
    const std::string& weapon = customer->weaponType;
    const bool dadire = customer->name == "Dadire";
    const std::vector<double>* offsetsX = nullptr;
    const std::vector<double>* offsetsY = nullptr;
    if (weapon == "toss") {
        offsetsX = &shoot_toss_offsetsX;
        offsetsY = &shoot_toss_offsetsY;
    } else if (weapon == "bazooka") {
        offsetsX = &shoot_bazooka_offsetsX;
        offsetsY = &shoot_bazooka_offsetsY;
    } else if (weapon == "longgun" || dadire) {
        offsetsX = &shoot_longgun_offsetsX;
        offsetsY = &shoot_longgun_offsetsY;
    } else if (weapon == "pistol") {
        offsetsX = &shoot_pistol_offsetsX;
        offsetsY = &shoot_pistol_offsetsY;
    }
    // Only the first offset of a list is used; a weapon without a list, or with an empty one, gets
    // 0.
    const auto first = [](const std::vector<double>* list) { return list && !list->empty() ? list->front() : 0.0; };
    // Only the horizontal offsets follow facing: 12 and 3 give 15 when facing is 1 and -15 when it
    // is -1.
    const double muzzleX = first(offsetsX) * facing + facing * customer->muzzleOffsetX;
    const double muzzleY = first(offsetsY) + customer->muzzleOffsetY;
    double bulletX = std::round(torsoOffsetX() + x + muzzleX);
    const double bulletY = std::round(torsoOffsetY() + y + muzzleY);
    if (walking) bulletX += baseRunSpeed * facing;
    // The aim point lies 50 ahead of the muzzle, and the angle is taken from aim back to muzzle.
    // Facing 1 therefore gives pi and facing -1 gives 0.
    const double aim = bulletX + facing * 50;
    const double angle = std::atan2(0.0, bulletX - aim);
    const double direction = x > aim ? -1 : 1;

    managers::BulletManager* bullets = root ? root->bulletManager.get() : nullptr;
    const auto fire = [&](const std::string& className, double launchAngle) {
        if (bullets)
            bullets->createBullet(bulletX, bulletY, direction, launchAngle, className, "", true, attackDamage, false,
                                  customer->weaponClip);
    };
    if (dadire) {
        // A volley of three stars, no more often than every ninth level frame.
        const double frame = levelFrame(root);
        // After a volley at frame 10, frame 18 is still refused and frame 19 fires.
        if (frame - lastStarFrame > 8) {
            for (const double spread : {0.2, 0.0, -0.2}) fire("DadireStar", angle + spread);
            lastStarFrame = frame;
        }
    } else {
        fire(bulletClass, angle);
    }

    if (weapon == "pistol") playSound(root, "shoot_romancandle.wav");
    if (weapon == "longgun") playSound(root, "shoot_squirtgun.wav");
    if (weapon == "bazooka") playSound(root, "shoot_bazooka.wav");
    // Counts calls, not bullets: a volley of three stars adds one, and so does a call in which the
    // volley was held back.
    shotsFired += 1;
    if (weapon == "bazooka" && root && root->camera) root->camera->startShake(5, 5);
}

// Starts a push in the given direction and blocks the way back: direction 1 closes the left side,
// -1 the right. Direction 0 leaves heading, facing and both sides alone. updateWeapon() opens the
// sides again, but not while recoiling is set.
void CustomerChar::recoil(double direction, double recoilSpeed) {
    recoiling = true;
    turning = false;
    recoilTimer = 0;
    dirX = direction;
    if (direction != 0) {
        // Pushed back, the player keeps facing the enemy.
        heading = direction;
        facing = -direction;
    }
    if (direction == 1) leftAllowed = false;
    if (direction == -1) rightAllowed = false;
    // In the air the requested recoil speed is ignored and 1 is used.
    speed = airborne ? 1 : recoilSpeed;
}

// Each addition restarts the combo timer. A total of 1 is not reported as a combo; recording
// starts above that.
void CustomerChar::addHitCombo(double hits) {
    hitCombo += hits;
    comboTimer = 0;
    if (hitCombo > 1 && root && root->challengeManager) root->challengeManager->recordCombo(hitCombo);
}

}  // namespace dumoGame::models::characters
