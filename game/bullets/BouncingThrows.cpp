/*
 * Throws three toys that share one path and differ in their looks, sounds and bounce limits.
 * spawn() runs the base spawn and then tossLaunch, which sets the toy moving and shifts its dead
 * zones into the room. Each update takes one bounceStep, compares the state before and after to
 * find a bounce, and hands over to endUpdate. That animates, tests hits and calls destroy(), where
 * puffIntoDust deals the splash before the base class ends the bullet.
 */
#include "BouncingThrows.h"

#include <cmath>

#include <SDL3/SDL_log.h>

#include "ActorTiles.h"
#include "GameRandom.h"
#include "Numbers.h"

namespace dumoGame::models::bullets {

namespace {

using actortiles::kNoSpeedOverride;

// A negative jumpSpeed throws the ball upwards, as y grows downwards. The dead zones are written
// relative to the spawn point for a throw to the right: the first reaches from 150 above it to 50
// below, the second ends level with it.
constexpr BulletLook kBasketballLook{.className = "Basketball",
                                     .cellWidth = 26,
                                     .cellHeight = 26,
                                     .cellCenterX = 13,
                                     .cellCenterY = 13,
                                     .anchorX = 13,
                                     .anchorY = 13,
                                     .sheetColumns = 1,
                                     .sheetRows = 2,
                                     .hitBox = {.x = -11, .y = -11, .width = 22, .height = 22},
                                     .splashRect = {.x = -20, .y = -20, .width = 40, .height = 40},
                                     .speed = 10,
                                     .jumpSpeed = -16,
                                     .body = 9,
                                     .bounces = true,
                                     .bounceFriction = 0.8,
                                     .bounceElasticity = 0.8,
                                     .solidSlopes = true,
                                     .deadZones = true,
                                     .deadZone1 = {.x = 0, .y = -150, .width = 100, .height = 200},
                                     .deadZone2 = {.x = 100, .y = -150, .width = 100, .height = 150}};

// Here jumpSpeed is positive, so the toy starts out moving down. Its first dead zone ends level
// with the spawn point and the second ends 50 above it.
constexpr BulletLook kDogToyLook{.className = "DogToy",
                                 .cellWidth = 30,
                                 .cellHeight = 30,
                                 .cellCenterX = 15,
                                 .cellCenterY = 15,
                                 .anchorX = 15,
                                 .anchorY = 15,
                                 .sheetColumns = 9,
                                 .sheetRows = 1,
                                 .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                                 .splashRect = {.x = -15, .y = -15, .width = 30, .height = 30},
                                 .speed = 12,
                                 .jumpSpeed = 4,
                                 .body = 9,
                                 .bounces = true,
                                 .bounceFriction = 0.9,
                                 .bounceElasticity = 0.8,
                                 .solidSlopes = true,
                                 .deadZones = true,
                                 .deadZone1 = {.x = 0, .y = -200, .width = 100, .height = 200},
                                 .deadZone2 = {.x = 100, .y = -200, .width = 100, .height = 150}};

// sheetOffsetY equals cellHeight, so the offset moves down by exactly one of the two sheet rows.
// Change them together. The elasticity given here serves the first bounce; update() replaces it
// afterwards.
constexpr BulletLook kGummyOnionLook{.className = "GummyOnion",
                                     .cellWidth = 30,
                                     .cellHeight = 30,
                                     .cellCenterX = 15,
                                     .cellCenterY = 15,
                                     .anchorX = 15,
                                     .anchorY = 15,
                                     .sheetColumns = 24,
                                     .sheetRows = 2,
                                     .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                                     .splashRect = {.x = -15, .y = -15, .width = 30, .height = 30},
                                     .speed = 10,
                                     .jumpSpeed = 4,
                                     .body = 9,
                                     .bounces = true,
                                     .bounceFriction = 0.9,
                                     .bounceElasticity = 0.95,
                                     .solidSlopes = true,
                                     .deadZones = true,
                                     .deadZone1 = {.x = 0, .y = -200, .width = 100, .height = 200},
                                     .deadZone2 = {.x = 100, .y = -200, .width = 100, .height = 150},
                                     .sheetOffsetY = 30};

// The throw of the three toys, which reports where its dead zones landed.
void tossLaunch(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2) {
    // The final true shifts the dead zones by the spawn point. The shift adds to what the zones
    // hold, so they must be fresh from the look before each throw.
    throwLaunch(bullet, shot, atX, atY, p1, p2, true);
    using engine::numberToString;
    SDL_Log("Object at %s,%s. Dead Zones start at %s, %s / %s, %s", numberToString(bullet.x).c_str(),
            numberToString(bullet.y).c_str(), numberToString(bullet.deadZone1.x).c_str(),
            numberToString(bullet.deadZone1.y).c_str(), numberToString(bullet.deadZone2.x).c_str(),
            numberToString(bullet.deadZone2.y).c_str());
}

// Gravity, then a sideways step, with tile collision: floors and walls bounce
// the toy and count. Until its first bounce, inside a dead zone, the toy
// falls through thru-blocks and follows only solid slopes.
void bounceStep(Bullet& bullet) {
    // The flag also decides about thru-blocks, since thrownOnThruBlock reports none while
    // solidSlopes is set.
    bullet.solidSlopes = bullet.isInDeadZone() && bullet.bounces == 0;
    bullet.applyGravity(true);
    // Worked out again because the fall may have carried the toy out of its dead zone or counted
    // its first bounce; the sideways step must go by the new state.
    bullet.solidSlopes = bullet.isInDeadZone() && bullet.bounces == 0;
    bullet.move(bullet.dirX, 0, 0, false, false, true, kNoSpeedOverride);
}

// The update of the ball and the dog toy: a floor that turns the fall or a
// wall that turns the toy makes a sound while in view.
void bounceUpdate(Bullet& bullet, double breakingBounce, std::string (*bounceSound)()) {
    const double dirBefore = bullet.dirX;
    const double vyBefore = bullet.vy;
    bounceStep(bullet);
    const double count = bullet.bounces;
    // Gravity pulls vy upwards in value, so a smaller vy after the step means a floor threw the
    // toy back, for example from 10 to -8. The sound's name is asked for only when it will be
    // played, so no random number is drawn otherwise.
    if ((bullet.vy < vyBefore || bullet.dirX != dirBefore) && bullet.isInView())
        playBulletSound(bullet, bounceSound());
    // Compared with >= because floor and wall can both count in one step and carry the count past
    // the limit.
    endUpdate(bullet, count >= breakingBounce);
}

void puffIntoDust(Bullet& bullet, const Shot& shot) {
    splash(bullet, shot);
    scatterEffects(bullet, "DustEffect", {{"", 0, -7}, {"", -4, 0}, {"", 4, 0}});
    // The qualified name skips virtual dispatch. A plain destroy() would call the toy's override,
    // which calls this function again without end.
    bullet.Bullet::destroy();
}

}  // namespace

// ---- Basketball

Basketball::Basketball(GameRoot* gameRoot) : ThrownBullet(gameRoot, kBasketballLook) {}

void Basketball::init() { applyLook(*this, kBasketballLook); }

void Basketball::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                       double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    // Follows the base spawn so that the launch has the last word on position, direction and
    // speed.
    tossLaunch(*this, shot, atX, atY, p1, p2);
}

void Basketball::update() {
    // The 2 is the bounce count that breaks the ball. The lambda captures nothing, as it must to
    // convert to the plain function pointer bounceUpdate takes.
    bounceUpdate(*this, 2, [] {
        return std::string(gameRandom() > 0.5 ? "basketball_bounce1.wav" : "basketball_bounce2.wav");
    });
}

const AnimDef& Basketball::currentCycle() { return sideCycle(*this); }
void Basketball::destroy() { puffIntoDust(*this, shot); }

// ---- DogToy

DogToy::DogToy(GameRoot* gameRoot) : ThrownBullet(gameRoot, kDogToyLook) {}

void DogToy::init() { applyLook(*this, kDogToyLook); }

void DogToy::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
                   double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    tossLaunch(*this, shot, atX, atY, p1, p2);
}

void DogToy::update() {
    bounceUpdate(*this, 3, [] { return soundVariant("dogtoy_squeak", 3); });
}

const AnimDef& DogToy::currentCycle() {
    // endUpdate animates before it destroys, so the count can already be 3 when a cycle is wanted.
    // The breaking update therefore keeps the cycle of the second bounce.
    if (bounces > 2) return findCycle("bounce2CycleFrames");
    return findCycle("bounce" + engine::numberToString(bounces) + "CycleFrames");
}

void DogToy::destroy() { puffIntoDust(*this, shot); }

// ---- GummyOnion

GummyOnion::GummyOnion(GameRoot* gameRoot) : ThrownBullet(gameRoot, kGummyOnionLook) {}

void GummyOnion::init() { applyLook(*this, kGummyOnionLook); }

void GummyOnion::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                       double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    tossLaunch(*this, shot, atX, atY, p1, p2);
}

// The values a bounce sets act on the next bounce: the second rebounds
// higher than the first.
void GummyOnion::update() {
    const double bouncesBefore = bounces;
    bounceStep(*this);
    // The values are chosen by the count reached, not by the number of steps: if floor and wall
    // both count in one step, 0 goes straight to 2 and the settings of the first bounce are passed
    // over. Speed falls from 10 to 8, 7 and 6 along the way.
    if (bounces != bouncesBefore) {
        if (bounces == 1) {
            bounceElasticity = 1.3;
            speed = 8;
        } else if (bounces == 2) {
            bounceElasticity = 0.8;
            speed = 7;
        } else {
            bounceElasticity = 0.9;
            speed = 6;
        }
        if (isInView()) playBulletSound(*this, soundVariant("gummy_bounce", 3));
    }
    endUpdate(*this, bounces >= 4);
}

const AnimDef& GummyOnion::currentCycle() {
    // After the start cycle, two cycles take turns by the remainder: bounces 1 and 3 use
    // bounce1CycleFrames, bounces 2 and 4 use bounce0CycleFrames.
    if (bounces == 0) return findCycle("start0CycleFrames");
    return findCycle("bounce" + engine::numberToString(std::fmod(bounces, 2)) + "CycleFrames");
}

// Goes by aimX, the side of the throw, and not by dirX, so a rebound off a wall does not switch
// the sheet row in mid-flight.
double GummyOnion::directionFrameOffset() { return aimX == 1 ? sheetOffsetY : 0; }

void GummyOnion::destroy() { puffIntoDust(*this, shot); }

}  // namespace dumoGame::models::bullets
