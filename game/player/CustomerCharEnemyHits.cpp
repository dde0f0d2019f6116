// The player's pass over the enemies: its attacks, slides and ground pounds
// hit every enemy they reach; a stomp, a hurt or a push-back is the one touch
// that an update allows.

#include <cmath>
#include <string>
#include <vector>

#include "Camera.h"
#include "CustomerChar.h"
#include "CustomerCharContext.h"
#include "CustomerDataFile.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameRoot.h"

namespace dumoGame::models::characters {

namespace {

// A powertool pushes the player back only from an enemy this close.
constexpr double kPowertoolReach = 30;
constexpr double kPowertoolRecoilSpeed = 4;
constexpr double kPoundBounceSpeed = -16;
constexpr double kStompBounceVolume = 0.7;

// Away from the enemy: -1 when it stands to the player's right, else 1.
double awayFrom(const Enemy& enemy, const CustomerChar& player) { return enemy.x > player.x ? -1 : 1; }

}  // namespace

void CustomerChar::hitEnemies() {
    if (!root || !root->enemyManager) return;
    const data::CustomerDataFile* customer = currentCustomer();
    const std::string weapon = customer ? customer->weaponClip : std::string("none");
    const std::string slideWeapon = displayName(*this) == "Dazurav" ? "slideskate" : "slide";
    const Rect body = getWorldRect();
    const Rect feet = getWorldRect(pounding ? &poundRect : &stompRect);
    const Rect area{.x = attackRect.x + x + torsoOffsetX(), .y = attackRect.y + y + torsoOffsetY(),
                    .width = attackRect.width, .height = attackRect.height};
    const bool attackHits =
        attackCanHit && attacking && attackFirstFrame <= listIndex && listIndex <= attackLastFrame;
    bool attackLanded = false;

    // A hit may bring enemies in or take them out: the length is read at every step.
    const std::vector<Enemy*>& enemies = root->enemyManager->liveList;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i];
        if (!enemy) continue;

        if (attackHits && enemy->hitTestRect(area)) {
            if (!enemy->hurt) enemy->hit(attackDamage, facing, false, weapon);
            if (!enemy->refusesLanding && enemy->hurt) attackLanded = true;
            if (enemy->dead) continue;
            if (!hasPowertool())
                recoil(awayFrom(*enemy, *this), 0);
            else if (std::fabs(enemy->x - x) <= kPowertoolReach)
                recoil(awayFrom(*enemy, *this), kPowertoolRecoilSpeed);
            continue;
        }
        if (sliding && !enemy->dead && enemy->hitTestRect(body)) {
            enemy->hit(attackDamage, facing, false, slideWeapon);
            continue;
        }
        if (pounding && !enemy->dead && enemy->stunnable && enemy->hitTestRect(feet)) {
            enemy->hit(attackDamage, facing, false, "groundpound");
            vy = kPoundBounceSpeed;
            airborne = true;
            gliding = doubleJumped = pounding = wallJumping = false;
            if (root->camera) root->camera->startShake(10, 10);
            playSound(root, "papow.wav");
            continue;
        }

        // Touches: only one per update, and none while the player is protected.
        if (Character::hurt || stunned || dead || levelFinished || hanging) continue;
        if (enemy->dead || !enemy->hitTestRect(body)) continue;
        const bool fallingOnto = (airborne && vy >= 0) || (!airborne && wasAirborne);
        if (stuckInCheese && airborne && vy >= 0) {
            enemy->die(1);
        } else if (enemy->stunnable && fallingOnto &&
                   (!enemy->useStompBox || enemy->hitTestRect(feet, &enemy->stompBox))) {
            enemy->stun();
            gravity = enemy->stompBounceGravity;
            vy = enemy->stompBounceVy;
            airborne = true;
            wallJumpNoCut = true;
            gliding = wallSliding = doubleJumped = pounding = wallJumping = false;
            if (!enemy->dead && !enemy->hurt) playSound(root, "stunbounce.wav", kStompBounceVolume);
        } else if (enemy->stunned || enemy->unstunning || !enemy->hurtsOnTouch) {
            // A stunned enemy, or one that only pushes, shoves the player back unless it is rising.
            if (!(airborne && vy < 0)) recoil(awayFrom(*enemy, *this), enemy->touchPushSpeed);
        } else {
            hurt(awayFrom(*enemy, *this), 1, false);
            enemy->onHurtPlayer();
        }
        break;
    }
    // A powertool keeps hitting through its frames.
    if (attackLanded && !hasPowertool()) attackCanHit = false;
}

}  // namespace dumoGame::models::characters
