/*
 * Runs the bullets that are thrown in an arc and break, burst or explode where they come down.
 * Each type has a constant look table, applied by init; spawn sets up the base bullet and then
 * launches it, filling the shot that destroy later hands to splash. Every update goes through
 * arcUpdate, which makes the bullet fall, steps it sideways and passes on to endUpdate whether it
 * has landed. The destroy methods do the splash, effects and sounds first and call the base
 * destroy last, while position and owner are still those of the flight.
 */
#include "ArcingThrows.h"

#include <cmath>

#include <SDL3/SDL_log.h>

#include "ActorTiles.h"
#include "BulletManager.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "Numbers.h"
#include "SoundManager.h"

namespace dumoGame::models::bullets {

namespace {

using actortiles::kNoSpeedOverride;

// The dead zones of the can and the beaker, and of the pepper bomb.
constexpr Rect kCanZone1{.x = 0, .y = -180, .width = 100, .height = 200};
// The zones stand side by side and share their top edge at -180, but the first reaches down to 20
// and the second only to -30.
constexpr Rect kCanZone2{.x = 100, .y = -180, .width = 100, .height = 150};

// Y grows downwards, so a negative jumpSpeed throws upwards. The anchor is at 23 where the cell's
// centre is at 19, and the splash reaches 20 each way against 12 for the hit box.
constexpr BulletLook kBeakerLook{.className = "Beaker",
                                 .cellWidth = 30,
                                 .cellHeight = 38,
                                 .cellCenterX = 15,
                                 .cellCenterY = 19,
                                 .anchorX = 15,
                                 .anchorY = 23,
                                 .sheetColumns = 1,
                                 .sheetRows = 2,
                                 .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                                 .splashRect = {.x = -20, .y = -20, .width = 40, .height = 40},
                                 .speed = 10,
                                 .jumpSpeed = -10,
                                 .solidSlopes = true,
                                 .deadZones = true,
                                 .deadZone1 = kCanZone1,
                                 .deadZone2 = kCanZone2};

// Slow and steep next to the beaker it comes from: 4 sideways against 10, and 14 upwards against
// 10. It has no dead zones, so its update must pass false for them.
constexpr BulletLook kBeakerBlobLook{.className = "BeakerBlob",
                                     .cellWidth = 16,
                                     .cellHeight = 16,
                                     .cellCenterX = 8,
                                     .cellCenterY = 8,
                                     .anchorX = 8,
                                     .anchorY = 8,
                                     .sheetColumns = 6,
                                     .sheetRows = 1,
                                     .hitBox = {.x = -8, .y = -8, .width = 16, .height = 16},
                                     .splashRect = {.x = -10, .y = -10, .width = 20, .height = 20},
                                     .speed = 4,
                                     .jumpSpeed = -14,
                                     .bounces = true,
                                     .bounceFriction = 0.8,
                                     .bounceElasticity = 0.8};

// Speeds, boxes and dead zones equal the beaker's, so the two fly alike; the difference is in the
// pictures, here one row of 16 square cells with the anchor in the middle.
constexpr BulletLook kChiliCanLook{.className = "ChiliCan",
                                   .cellWidth = 50,
                                   .cellHeight = 50,
                                   .cellCenterX = 25,
                                   .cellCenterY = 25,
                                   .anchorX = 25,
                                   .anchorY = 25,
                                   .sheetColumns = 16,
                                   .sheetRows = 1,
                                   .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                                   .splashRect = {.x = -20, .y = -20, .width = 40, .height = 40},
                                   .speed = 10,
                                   .jumpSpeed = -10,
                                   .solidSlopes = true,
                                   .deadZones = true,
                                   .deadZone1 = kCanZone1,
                                   .deadZone2 = kCanZone2};

// The flattest of these looks, with 12 sideways and only 6 upwards. It has zones of its own, the
// first from -200 down to 0 and the second from -200 down to -50.
constexpr BulletLook kCookieLook{.className = "Cookie",
                                 .cellWidth = 28,
                                 .cellHeight = 28,
                                 .cellCenterX = 14,
                                 .cellCenterY = 14,
                                 .anchorX = 14,
                                 .anchorY = 14,
                                 .sheetColumns = 19,
                                 .sheetRows = 1,
                                 .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                                 .splashRect = {.x = -15, .y = -15, .width = 30, .height = 30},
                                 .speed = 12,
                                 .jumpSpeed = -6,
                                 .bounces = true,
                                 .bounceFriction = 0.8,
                                 .bounceElasticity = 0.8,
                                 .solidSlopes = true,
                                 .deadZones = true,
                                 .deadZone1 = {.x = 0, .y = -200, .width = 100, .height = 200},
                                 .deadZone2 = {.x = 100, .y = -200, .width = 100, .height = 150}};

// A small hit box of 16 with a splash of 100: it has to come close to touch something, but its
// burst reaches 50 each way.
constexpr BulletLook kPepperBombLook{.className = "PepperBomb",
                                     .cellWidth = 28,
                                     .cellHeight = 28,
                                     .cellCenterX = 14,
                                     .cellCenterY = 14,
                                     .anchorX = 14,
                                     .anchorY = 14,
                                     .sheetColumns = 1,
                                     .sheetRows = 2,
                                     .hitBox = {.x = -8, .y = -8, .width = 16, .height = 16},
                                     .splashRect = {.x = -50, .y = -50, .width = 100, .height = 100},
                                     .speed = 10,
                                     .jumpSpeed = -16,
                                     .solidSlopes = true,
                                     .deadZones = true,
                                     .deadZone1 = {.x = 0, .y = -150, .width = 100, .height = 200},
                                     .deadZone2 = {.x = 100, .y = -150, .width = 100, .height = 150}};

// The cell is 75 wide, so its centre of 37.5 is rounded up to 38.
constexpr BulletLook kGiantPepperLook{.className = "GiantPepper",
                                      .cellWidth = 75,
                                      .cellHeight = 75,
                                      .cellCenterX = 38,
                                      .cellCenterY = 38,
                                      .anchorX = 38,
                                      .anchorY = 38,
                                      .sheetColumns = 1,
                                      .sheetRows = 2,
                                      .hitBox = {.x = -20, .y = -20, .width = 40, .height = 40},
                                      .splashRect = {.x = -60, .y = -60, .width = 120, .height = 120},
                                      .speed = 10,
                                      .jumpSpeed = -16};

// The two speeds here are those of the ordinary throw; spawn replaces them when p2 is 1 or 2.
constexpr BulletLook kSargePepperLook{.className = "SargePepper",
                                      .cellWidth = 50,
                                      .cellHeight = 50,
                                      .cellCenterX = 25,
                                      .cellCenterY = 25,
                                      .anchorX = 25,
                                      .anchorY = 25,
                                      .sheetColumns = 1,
                                      .sheetRows = 2,
                                      .hitBox = {.x = -8, .y = -8, .width = 16, .height = 16},
                                      .splashRect = {.x = -25, .y = -25, .width = 50, .height = 50},
                                      .speed = 10,
                                      .jumpSpeed = -16};

// Gravity and a sideways step with tile collision; the throw has landed once
// it is on the ground, on a slope or stopped by a wall. With deadZones it
// falls through thru-blocks and follows only solid slopes while inside one.
void arcUpdate(Bullet& bullet, bool deadZones, bool testsEnemies = true) {
    // For throws with dead zones this replaces the look's solidSlopes on every update. It is
    // worked out before the fall and again after it, because the fall can carry the bullet across
    // the edge of a zone before the sideways step.
    if (deadZones) bullet.solidSlopes = bullet.isInDeadZone();
    bullet.applyGravity(true);
    if (deadZones) bullet.solidSlopes = bullet.isInDeadZone();
    bullet.move(bullet.dirX, 0, 0, false, false, true, kNoSpeedOverride);
    // Still flying takes all three: in the air, on no slope, and not stopped sideways. A bullet
    // with airborne true and slopeKind 0 but walking false has met a wall in mid-air and counts as
    // landed.
    const bool landed = !(bullet.airborne && bullet.slopeKind == 0 && bullet.walking);
    endUpdate(bullet, landed, testsEnemies);
}

// The peppers' end: an explosion, at the sound manager's own volume.
void explodePepper(Bullet& bullet, const Shot& shot) {
    splash(bullet, shot, false);
    scatterEffects(bullet, "ExplosionEffect", {{"", 0, 0}});
    // The -1 stands for the manager's own volume and the 0 leaves the sound in the middle, where
    // PepperBomb passes volume 1 and its soundPan().
    if (bullet.root && bullet.root->soundManager)
        bullet.root->soundManager->playSound("bombexplosion.wav", false, -1, 0);
    // Names the base version on purpose: a plain destroy() would go to the pepper's own override,
    // which calls this function again without end.
    bullet.Bullet::destroy();
}

}  // namespace

// ---- Beaker

Beaker::Beaker(GameRoot* gameRoot) : ThrownBullet(gameRoot, kBeakerLook) {}

// Uses the same table as the constructor; a changed look has to be given in both places.
void Beaker::init() { applyLook(*this, kBeakerLook); }

void Beaker::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
                   double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    // Comes after the base spawn, so that the launch works on a bullet already set up. The final
    // true matches the dead-zone flag in update: types with zones pass true in both places, the
    // others false.
    throwLaunch(*this, shot, atX, atY, p1, p2, true);
}

void Beaker::update() { arcUpdate(*this, true); }

// The blobs are made during the bullet manager's walk and first move in its next one.
void Beaker::destroy() {
    splash(*this, shot);
    // Six shards from four piece names: piece3 and piece4 appear twice, at different offsets.
    scatterEffects(*this, "BeakerGlassEffect",
                   {{"piece1", 0, 0},
                    {"piece2", -4, -3},
                    {"piece3", 2, -5},
                    {"piece4", 0, -8},
                    {"piece4", 6, 2},
                    {"piece3", 0, 0}});
    // Without a root or a bullet manager the beaker breaks with no blobs. The side becomes the
    // blob's p1: 0 is the middle one, -1 and 1 go to either side. They take over hostile, so they
    // stay on the thrower's side.
    if (managers::BulletManager* bullets = root ? root->bulletManager.get() : nullptr)
        for (const double side : {0.0, -1.0, 1.0})
            bullets->createBullet(x, y, side, 0, "BeakerBlob", "", true, 1, hostile, "none");
    playBulletSound(*this, "breakbeaker.wav");
    playBulletSound(*this, "beaker_fizz.wav");
    Bullet::destroy();
}

const AnimDef& Beaker::currentCycle() { return sideCycle(*this); }

// ---- BeakerBlob

BeakerBlob::BeakerBlob(GameRoot* gameRoot) : HittingBullet(gameRoot, kBeakerBlobLook) {}

void BeakerBlob::init() { applyLook(*this, kBeakerBlobLook); }

void BeakerBlob::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                       double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    throwLaunch(*this, shot, atX, atY, p1, p2, false);
    // The middle blob rises higher and keeps the right-hand cycle.
    if (p1 == 0) {
        // The launch has already run, so changing jumpSpeed alone would not alter this flight; vy
        // has to be set as well. With the look's -14 the middle blob starts at -16.
        jumpSpeed -= 2;
        vy = jumpSpeed;
        aimX = 1;
    }
}

// No dead zones, but enemies are tested, as that is the default.
void BeakerBlob::update() { arcUpdate(*this, false); }

// One fixed cycle for both directions, where the other throws here choose theirs through
// sideCycle.
const AnimDef& BeakerBlob::currentCycle() { return findCycle("animCycleFrames"); }

// Makes no sound of its own; the beaker has already played the breaking and the fizz.
void BeakerBlob::destroy() {
    splash(*this, shot);
    scatterEffects(*this, "DustEffect", {{"", 0, 0}});
    Bullet::destroy();
}

// ---- ChiliCan

ChiliCan::ChiliCan(GameRoot* gameRoot) : ThrownBullet(gameRoot, kChiliCanLook) {}

void ChiliCan::init() { applyLook(*this, kChiliCanLook); }

void ChiliCan::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                     double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    throwLaunch(*this, shot, atX, atY, p1, p2, true);
}

void ChiliCan::update() { arcUpdate(*this, true); }

void ChiliCan::destroy() {
    splash(*this, shot);
    scatterEffects(*this, "ChiliBitEffect", {{"piece1", 0, 0}, {"piece2", -2, -2}, {"piece3", 2, -1}});
    scatterEffects(*this, "BBQBitEffect", {{"piece1", 0, 0}, {"piece2", 0, -6}});
    scatterEffects(*this, "ChiliSplatEffect", {{"", 0, 0}});
    // The mark left behind is separate from the flying bits above.
    placeSplatMark(*this, SplatCells::FirstRowFrom2);
    // The sound follows from the id and takes no random draw: id 4 gives chilican1.wav, id 7 gives
    // chilican2.wav. The id is a double, hence fmod.
    playBulletSound(*this, std::fmod(id, 2) == 0 ? "chilican1.wav" : "chilican2.wav");
    Bullet::destroy();
}

const AnimDef& ChiliCan::currentCycle() { return sideCycle(*this); }

// ---- Cookie

Cookie::Cookie(GameRoot* gameRoot) : ThrownBullet(gameRoot, kCookieLook) {}

void Cookie::init() { applyLook(*this, kCookieLook); }

void Cookie::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName, double bulletId,
                   double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    throwLaunch(*this, shot, atX, atY, p1, p2, true);
}

void Cookie::update() { arcUpdate(*this, true); }

// The crunch comes first, so that its random draw precedes the bits'.
void Cookie::destroy() {
    splash(*this, shot);
    // The variant is picked inside the condition, so a cookie that breaks out of view makes no
    // draw for its sound.
    if (isInView()) playBulletSound(*this, soundVariant("cookie_crunch", 2));
    // Seven bits from six names: four at the corners, 8 away each way, and three near the middle,
    // two of them piece6.
    scatterEffects(*this, "CookieBitEffect",
                   {{"piece1", -8, -8},
                    {"piece2", 8, -8},
                    {"piece3", -8, 8},
                    {"piece4", 8, 8},
                    {"piece5", 0, 0},
                    {"piece6", -4, 5},
                    {"piece6", 3, -2}});
    Bullet::destroy();
}

const AnimDef& Cookie::currentCycle() { return sideCycle(*this); }

// ---- PepperBomb

PepperBomb::PepperBomb(GameRoot* gameRoot) : ThrownBullet(gameRoot, kPepperBombLook) {}

void PepperBomb::init() { applyLook(*this, kPepperBombLook); }

void PepperBomb::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                       double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    throwLaunch(*this, shot, atX, atY, p1, p2, true);
}

void PepperBomb::update() { arcUpdate(*this, true); }

void PepperBomb::destroy() {
    splash(*this, shot);
    // Logs the three values by which arcUpdate judges a landing, so the line tells whether ground,
    // slope or wall ended the flight.
    SDL_Log("EXPLODE!: Jump? :%s, isWalking: %s, onSlope:%s", airborne ? "true" : "false", walking ? "true" : "false",
            engine::numberToString(slopeKind).c_str());
    scatterEffects(*this, "ExplosionEffect", {{"", 0, 0}});
    // Panned by where the bomb is, unlike the explosion of the two larger peppers.
    if (root && root->soundManager) root->soundManager->playSound("bombexplosion.wav", false, 1, soundPan());
    Bullet::destroy();
}

const AnimDef& PepperBomb::currentCycle() { return sideCycle(*this); }

// ---- GiantPepper

GiantPepper::GiantPepper(GameRoot* gameRoot) : RuledBullet(gameRoot, kGiantPepperLook) {}

void GiantPepper::init() { applyLook(*this, kGiantPepperLook); }

void GiantPepper::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                        double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    throwLaunch(*this, shot, atX, atY, p1, p2, false);
}

// The second false turns off the enemy test in endUpdate; landing is still passed on as for the
// others.
void GiantPepper::update() { arcUpdate(*this, false, false); }
void GiantPepper::destroy() { explodePepper(*this, shot); }
const AnimDef& GiantPepper::currentCycle() { return sideCycle(*this); }

// ---- SargePepper

SargePepper::SargePepper(GameRoot* gameRoot) : RuledBullet(gameRoot, kSargePepperLook) {}

void SargePepper::init() { applyLook(*this, kSargePepperLook); }

void SargePepper::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                        double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    // p2 chooses the throw: 1 is low and fast (-4 and 12), 2 is high and slow (-20 and 8), and
    // other values keep the look's -16 and 10. This has to come before throwLaunch, so that the
    // launch uses the changed speeds; BeakerBlob changes its own afterwards and so must set vy by
    // hand.
    if (p2 == 1) {
        jumpSpeed = -4;
        launchSpeed = 12;
    } else if (p2 == 2) {
        jumpSpeed = -20;
        launchSpeed = 8;
    }
    throwLaunch(*this, shot, atX, atY, p1, p2, false);
}

// Same flags as GiantPepper: neither dead zones nor an enemy test.
void SargePepper::update() { arcUpdate(*this, false, false); }
void SargePepper::destroy() { explodePepper(*this, shot); }
const AnimDef& SargePepper::currentCycle() { return sideCycle(*this); }

}  // namespace dumoGame::models::bullets
