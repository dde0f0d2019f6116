// One step of an actor against the room's tile grid: ceilings, floors,
// thru-blocks, carrying objects, walls, crawl gaps and the room's edges; and
// gravity, the start of a fall and the turn at a ledge.

#include <algorithm>
#include <cmath>

#include "ActorTiles.h"
#include "Camera.h"
#include "Character.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PlayState.h"

namespace dumoGame::models {

using namespace actortiles;

namespace {

// The player stays this far inside the view while the camera is locked.
constexpr double kLockedViewInset = 16;
// How far below the room an actor may sink beyond its cell height.
constexpr double kFallDepthBelowRoom = 50;

}  // namespace

bool Character::move(double dx, double dy, double speedFactor, bool reverseAtWalls, bool turnAtLedges,
                     bool collideWithTiles, double speedOverride) {
    const bool overridden = speedOverride < kNoSpeedOverride;
    double c = speedFactor != 0 ? speedFactor * vy : speed;
    if (overridden) c = speedOverride;
    if (!collideWithTiles) {
        if (dy != 0) y += dy * c;
        if (dx != 0) x += dx * c;
        col = std::floor(x / kTile);
        row = std::floor(y / kTile);
        return false;
    }
    // The player's control step stores its own restore point for the whole step;
    // any other actor, and a player whose control has not stepped yet, returns
    // to where this move began.
    if (!isPlayer() || !restoreForStep) storeRestorePoint(false);

    // The vertical part. dy is a direction, or for aimed bullets a factor: its sign says which way.
    double slopeDy = dy;
    bool landed = false;
    sampleTiles(x, y + dy * c);
    if (dy < 0) {
        if (!solidHeadLeft && !solidHeadRight) {
            y += dy * c;
        } else {
            // The head stops under the ceiling.
            y = (topRow + 1) * kTile + headHeight;
            vy = 0;
            slopeDy = 1;
            if (flying) dirY = 1;
        }
    } else if (dy > 0) {
        // A foot over a solid cell may still go down where a slope continues from it.
        const bool leftFree = !solidFeetLeft || (slopeUnderRight != 0 && slopeAboveLeft != 0);
        const bool rightFree = !solidFeetRight || (slopeUnderLeft != 0 && slopeAboveRight != 0);
        if (leftFree && rightFree && !isOnThruBlock() && !checkStandingObject(dy)) {
            y += dy * c;
        } else {
            landed = true;
            const bool wasAirborne = airborne;
            const double fallSpeed = vy;
            if (bouncesOffFloors) {
                // Rounded toward zero: rounding down would keep a small bounce at its height forever.
                vy = -std::floor(std::fabs(vy * bounceElasticity));
                if (vy >= -2) airborne = false;
                speed = std::floor(bounceFriction * speed);
                bounces += 1;
            } else {
                airborne = false;
                wallJumpNoCut = false;
                wallJumpPush = false;
            }
            if (flying) dirY = -1;
            if (!riding) {
                // Feet on the bottom of the current row, unless the body does not fit there.
                sampleTiles(x, standingY(row, feetOffset));
                if (!solidHeadLeft && !solidHeadRight && !solidUpperMidLeft && !solidUpperMidRight) {
                    y = standingY(row, feetOffset);
                    row = std::floor(y / kTile);
                    onLadder = false;
                } else {
                    y += dy * c;
                    if (wasAirborne) {
                        airborne = true;
                        vy = fallSpeed;
                    }
                }
            }
        }
    }

    // The horizontal part.
    const double step = dx * c;
    sampleTiles(x + step, y);
    if (step < 0 || step > 0) {
        const bool left = step < 0;
        const double side = left ? -1 : 1;
        const bool wallBeside = left ? wallLeft : wallRight;
        const bool bodyHits = left ? (solidFeetLeft || solidHeadLeft || solidUpperMidLeft || solidLowerMidLeft)
                                   : (solidFeetRight || solidHeadRight || solidUpperMidRight || solidLowerMidRight);
        // On a slope only a wall beside the body stops it; the slope's own cells do not.
        const bool blocked = bodyHits && !(slopeKind != 0 && !wallBeside);
        if (!blocked) {
            x += step;
            if (!(riding && overridden)) walking = true;
        } else if (tryEnterGap(side)) {
            if (!crawling) playCrawlSound(root);
            x += step;
            walking = true;
            crawling = true;
        } else {
            x = left ? col * kTile + halfWidth
                     : ((widthInTiles - 1) * 0.5 + col + 1) * kTile - widthInTiles * halfWidth;
            sliding = false;
            if (reverseAtWalls) {
                dirX = -side;
            } else {
                walking = false;
                if (bouncesOffWalls) {
                    speed = std::floor(bounceFriction * speed);
                    dirX = -side;
                    bounces += 1;
                    walking = true;
                } else {
                    dirX = 0;
                }
            }
        }
    }

    // The room's edges.
    if (const auto room = currentRoomSize(root)) {
        const bool player = isPlayer();
        if (x < 0) {
            x = 0;
            dirX = 1;
            if (player) onRoomEdge(-1, 0);
        }
        const LevelView* view = root->levelView.get();
        if (player && view && root->camera && root->camera->locked)
            x = std::min(std::max(x, view->scrollX + kLockedViewInset), view->scrollX + view->viewWidth - kLockedViewInset);
        if (x > room->width) {
            x = room->width;
            dirX = -1;
            if (player) onRoomEdge(1, 0);
        }
        if (y < 0) {
            y = 0;
            if (flying) dirY = 1;
            if (player) onRoomEdge(0, -1);
        }
        if (y > room->height) {
            if (player && y > room->height + heightInTiles * feetOffset) onFallOut(room->height);
            y = std::min(y, room->height + cellHeight + kFallDepthBelowRoom);
            if (flying) dirY = -1;
        }
    }

    col = std::floor(x / kTile);
    row = std::floor(y / kTile);
    if (checksCeilingSlopes) snapToCeilingSlope(-1);
    followSlope(dx, slopeDy);
    if (turnAtLedges) turnAtLedge(c, dx);
    return landed;
}

void Character::applyGravity(bool collideWithTiles) {
    const double levelTime = root && root->playState ? root->playState->levelTime : 0;
    if (wallSliding) {
        if (std::fmod(levelTime, 10) == 0) vy += gravity;
    } else if (gliding) {
        if (std::fmod(levelTime, 4) == 0) vy += gravity;
    } else {
        vy += gravity;
    }
    const double limit = gliding ? 2 : std::min(kTile - feetOffset, maxFallSpeed);
    if (vy > limit) vy = limit;
    if (vy < 0) {
        move(0, -1, -1, false, false, collideWithTiles, kNoSpeedOverride);
    } else if (vy > 0) {
        if (!gliding) gravity = baseGravity;
        move(0, 1, 1, false, false, collideWithTiles, kNoSpeedOverride);
    }
}

void Character::checkFall() {
    if (airborne || flying) return;
    sampleTiles(x, y + 1);
    if (solidFeetLeft || solidFeetRight || isOnThruBlock() || checkStandingObject(0)) return;
    if (slopeKind == 0 && !inSauce) {
        fallStartX = x;
        fallStartY = y;
        vy = 0;
        airborne = true;
    }
}

void Character::turnAtLedge(double, double dir) {
    sampleTiles(x, y + 1);
    if (!walking || airborne) return;
    // The leading foot still stands.
    if ((solidFeetLeft && dir != 1) || (solidFeetRight && dir != -1)) return;
    if (row != bottomRow && ((dir == -1 && isThruBlock(root, leftCol, bottomRow)) ||
                             (dir == 1 && isThruBlock(root, rightCol, bottomRow))))
        return;
    // A slope going on below or beside the next cell is no ledge.
    if (checkStandingObject(dir) || slopeKind != 0 || tileAt(root, col + dir, row + 1, data::TileKind::slope) != 0)
        return;
    if (tileAt(root, col + dir, row, data::TileKind::slope) == 0) dirX = -dir;
}

}  // namespace dumoGame::models
