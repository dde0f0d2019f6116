/*
 * Flies a shot in two phases. Until its first contact, fly() moves it along a slowly turning
 * angle, with the signs of speed and vStep giving the heading. After that, update() steers by dirX
 * with an unsigned speed and lets gravity act, and the flag bounced picks the phase. Both phases
 * finish in endUpdate, which animates, tests hits and calls destroy() once two bounces are
 * counted.
 */
#include "BananaShot.h"

#include <cmath>

#include <SDL3/SDL_log.h>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRoot.h"

namespace dumoGame::models::bullets {

namespace {

using actortiles::kNoSpeedOverride;

constexpr BulletLook kBananaLook{.className = "Banana",
                                 .cellWidth = 60,
                                 .cellHeight = 46,
                                 .cellCenterX = 30,
                                 .cellCenterY = 23,
                                 .anchorX = 30,
                                 .anchorY = 23,
                                 .sheetColumns = 11,
                                 .sheetRows = 1,
                                 .hitBox = {.x = -15, .y = -15, .width = 30, .height = 30},
                                 .splashRect = {.x = -10, .y = -10, .width = 20, .height = 20},
                                 .speed = 20,
                                 .bounces = true,
                                 .bounceFriction = 0.8,
                                 .bounceElasticity = 0.8,
                                 .flying = true};

constexpr double kTurn = 0.05;          // radians per curving update
constexpr double kSmokeRingAhead = 20;  // the smoke ring's distance ahead of the player
constexpr double kWallKick = -0.8;      // speed kept, reversed, off a wall
constexpr double kWallHop = -4;
constexpr double kFloorHop = -14;

}  // namespace

Banana::Banana(GameRoot* gameRoot) : HittingBullet(gameRoot, kBananaLook) {}

void Banana::init() { applyLook(*this, kBananaLook); }

void Banana::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
                   double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    aimedLaunch(*this, shot, atX, atY, p1, p2);
    const characters::CustomerChar* player = root ? root->player.get() : nullptr;
    // The last two arguments are the ring's offset from the player: a shot at x 130, a player at
    // 100 and p1 1 give 30 + 20 = 50. Without a player or an effect manager the shot leaves
    // without a ring.
    if (player && root->effectManager)
        root->effectManager->createEffect(x, y, "SmokeRingEffect", "", true, x - player->x + kSmokeRingAhead * p1,
                                          y - player->y);
    walking = true;
}

void Banana::update() {
    const double bouncesBefore = bounces;
    if (bounced) {
        // Walls and floors now bounce it and count.
        move(dirX, 0, 0, false, false, true, kNoSpeedOverride);
        applyGravity(true);
    } else {
        fly();
    }
    if (bounces != bouncesBefore && isInView()) playBulletSound(*this, soundVariant("gummy_bounce", 3));
    endUpdate(*this, bounces > 1);
}

// Walls reverse the flight without counting a bounce; flying makes every
// ceiling, floor and top or bottom edge turn dirY, by which contacts show.
void Banana::fly() {
    // Comes first because it may rewrite speed and vStep, which the two moves below use.
    curveFlight(*this, shot, flightTime, curveDelay, kTurn);

    // move takes the direction and the size of the step apart, so the sign of speed goes into
    // dirX. A speed of 0 counts as rightward.
    dirX = speed < 0 ? -1 : 1;
    const double headingX = dirX;
    move(dirX, 0, 0, true, false, true, std::fabs(speed));
    // A dirX turned by move means a wall. A flight at speed 20 becomes 20 * -0.8 = -16, which
    // takeDirectionFromSpeed splits into dirX -1 and speed 16.
    if (dirX != headingX) {
        SDL_Log("Bounced off a wall!");
        speed *= kWallKick;
        vy = kWallHop;
        bounced = true;
        takeDirectionFromSpeed();
    }

    dirY = vStep < 0 ? -1 : 1;
    const double headingY = dirY;
    move(0, dirY, 0, true, false, true, std::fabs(vStep));
    if (dirY != headingY) {
        SDL_Log("Bounced off a ceiling/floor!");
        vStep *= -0.8;
        bounced = true;
        vy = kFloorHop;
        takeDirectionFromSpeed();
    }
}

void Banana::takeDirectionFromSpeed() {
    dirX = speed < 0 ? -1 : 1;
    speed = std::fabs(speed);
}

const AnimDef& Banana::currentCycle() { return sideCycle(*this); }

void Banana::destroy() {
    // The splash has to find its targets and the bits need the position, so both come before the
    // base class ends the bullet.
    splash(*this, shot);
    scatterEffects(*this, "CheeseBitEffect",
                   {{"piece1", 0, 0}, {"piece2", -2, -2}, {"piece3", 2, -1}, {"piece3", 0, 0}});
    Bullet::destroy();
}

}  // namespace dumoGame::models::bullets
