#pragma once
// What the bullet classes share: their constants, the three members each
// class adds, the hit tests most classes use instead of the base's, the
// splash on destroy, the rule by which a bullet leaves the view, the launches,
// sounds with numbered variants, break-up effects and splat marks. Every class
// derives from one of the bases of RuledBullet.h and calls these from its own
// slots.

#include <initializer_list>
#include <span>
#include <string>

#include "AnimDef.h"
#include "Bullet.h"
#include "Rect.h"

namespace dumoGame::models::bullets {

// The members every bullet class adds after those of Bullet.
struct Shot {
    double launchAngle = 0;  // radians; the curving shots turn it while they fly
    Rect splashRect;         // the hit box destroy tests with, relative to the position
    double lastHitId = -1;   // the enemy hit last; the hit tests skip it
};

// The constants a class's init sets.
struct BulletLook {
    const char* className;
    double cellWidth;
    double cellHeight;
    double cellCenterX;
    double cellCenterY;
    double anchorX;
    double anchorY;
    double sheetColumns;
    double sheetRows;
    Rect hitBox;
    Rect splashRect;  // taken by the constructor into Shot::splashRect
    double speed;     // speed and launchSpeed
    double jumpSpeed = 0;
    double body = 6;  // feetOffset, halfWidth and headHeight
    bool bounces = false;  // off walls and floors
    double bounceFriction = 1;
    double bounceElasticity = 1;
    bool flying = false;
    bool solidSlopes = false;
    bool deadZones = false;  // deadZone1 and deadZone2 are set and on
    Rect deadZone1{};        // relative to the spawn point, before mirroring
    Rect deadZone2{};
    double sheetOffsetY = 0;
};

// The members of Shot at their initial values for the class.
inline Shot newShot(const BulletLook& look) { return {0, look.splashRect, -1}; }

// The constants of init: sheet, names, geometry, body, speeds, bounces and dead zones.
void applyLook(Bullet& bullet, const BulletLook& look);

// Hits every overlapping enemy not passed over (all of them while splashing,
// else the first); true when one was hit. Never destroys the bullet.
bool hitEnemiesShared(Bullet& bullet, Shot& shot);
// The objects that take the bullet, or with solidStops block it; true when one counted.
bool hitObjectsShared(Bullet& bullet, bool solidStops);
// Hurts the player when it overlaps and can be hurt; neither onHit nor destroy.
bool hitPlayerShared(Bullet& bullet);
// The end of every update: the hit tests of the bullet's side (the player for
// a hostile one, else enemies and objects); true when something was hit. With
// testsEnemies false a bullet that is not hostile tests nothing.
bool testHits(Bullet& bullet, bool testsEnemies = true);
// The end of every update after the bullet's own move: animate, then the hit
// tests; a hit, leaving the view or `ended` destroys the bullet.
void endUpdate(Bullet& bullet, bool ended, bool testsEnemies = true);
// The start of every destroy: the splash rect becomes the hit box and the hit
// tests run over everything inside it, as testHits chooses them.
void splash(Bullet& bullet, const Shot& shot, bool testsEnemies = true);

// Past the view's left or right edge (80 pixels of margin), below the room,
// or at no position at all.
bool hasLeftView(const Bullet& bullet);

// The thru-block test of thrown bullets: a solidSlopes bullet falls through.
bool thrownOnThruBlock(Bullet& bullet);

// "rightCycleFrames" when aimX is 1, else "leftCycleFrames".
const AnimDef& sideCycle(const Bullet& bullet);

// The start of every launch: aim p1 (level), angle p2, the position, dirX p1 and the tile.
void launchFrom(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2);
// The launch of the aimed shots: direction p1 and angle p2 give the step.
void aimedLaunch(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2);
// speed and vStep from the launch angle and launchSpeed, halves away from zero.
void stepFromAngle(Bullet& bullet, const Shot& shot);
// The curve of the aimed shots: after curveDelay updates, every second one
// turns the launch angle by turn x aimX.
void curveFlight(Bullet& bullet, Shot& shot, double& flightTime, double curveDelay, double turn);
// The launch of the throws: up and forward under gravity; with movesDeadZones
// the dead zones go to the spawn point, mirrored for a throw to the left.
void throwLaunch(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2, bool movesDeadZones);

// A step of a straight shot without tile physics; true when it touched
// something or a room edge (where it is held). readsSlope: a slope under the
// tile it left also stops it.
bool stepStraight(Bullet& bullet, bool readsSlope);

// A one-shot sound of the bullet at its own volume and pan.
void playBulletSound(const Bullet& bullet, const std::string& name);
// prefix, a random number from 1 to variants, ".wav".
std::string soundVariant(const std::string& prefix, double variants);

// Effects of a break-up, not following the player.
struct Piece {
    const char* label;
    double dx;
    double dy;
};
void scatterEffects(const Bullet& bullet, const char* className, std::span<const Piece> pieces);
inline void scatterEffects(const Bullet& bullet, const char* className, std::initializer_list<Piece> pieces) {
    scatterEffects(bullet, className, std::span<const Piece>(pieces.begin(), pieces.size()));
}

// How a splat mark takes its cell from the bullet's sheet.
enum class SplatCells {
    Grid,          // frame f at column f mod 30, row floor(f / 30); steps out of a wall first
    FirstRowFrom2  // column f + 2 of the first row
};
// Queues a mark on the wall, floor or slope where the bullet broke.
void placeSplatMark(Bullet& bullet, SplatCells cells);

}  // namespace dumoGame::models::bullets
