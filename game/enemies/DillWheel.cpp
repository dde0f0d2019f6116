// The dill wheel rolls along the outline of solid tiles: floors (with their
// slopes), walls and ceilings (with their reversed slopes). An outer corner
// is passed in a straight glide, an inner corner turns it onto the next
// surface at once.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "ActorTiles.h"
#include "DillEnemies.h"
#include "EnemyBodies.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PropValueToNumber.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

constexpr double T = actortiles::kTile;
// Distance from the wheel's centre to the surface it rolls on: y = (row + 1) * T - 15 rests it on
// a floor and y = row * T + 15 hangs it under a ceiling. The hit box reaches only 9 from the
// centre, so it stays clear of the tiles.
constexpr double kRadius = 15;
// A glide carries the wheel this far past the corner.
constexpr double kPastCorner = 6;
// Below the room the wheel sinks no deeper than its cell and this.
constexpr double kFallDepthBelowRoom = 50;

double cosDegrees(double degrees) { return std::cos(degrees * std::numbers::pi / 180); }

bool isIn(double kind, std::initializer_list<double> kinds) {
    for (double k : kinds)
        if (kind == k) return true;
    return false;
}

}  // namespace

Enemy16::Enemy16(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy16::~Enemy16() = default;

void Enemy16::init() {
    initEnemy(*this, {.type = 16, .sheetName = "enemysheet_dillwheel", .kindName = "dill",
                      .hitBox = {.x = -9, .y = -9, .width = 18, .height = 18}, .cellWidth = 50, .cellHeight = 50,
                      .sheetColumns = 30, .sheetRows = 2, .sheetOffsetY = 0, .cellCenterX = 25, .cellCenterY = 25,
                      .anchorX = 25, .anchorY = 25, .speed = 4, .jumpSpeed = -16, .gravity = 1, .stunnable = true});
}

void Enemy16::update() {
    // Uses the slope kinds left by the previous move, so a change of slope alters the speed one
    // step later.
    speed = slopeSpeed(baseSpeed);
    if (dead) {
        onFloor = onWall = onCeiling = false;
        deadStep(*this);
        return;
    }
    // An off-screen wheel pauses only while no enemy of type 16 is on screen; one in view keeps
    // the others rolling too.
    const bool anyWheelOnScreen = root && root->enemyManager && root->enemyManager->isTypeOnScreen(16);
    if (!isOnScreen() && !anyWheelOnScreen) return;
    // A glide replaces the move, so no second corner can be started before the first is finished.
    if (gliding) {
        stepGlide();
    } else if (dirX != 0) {
        move(dirX, 0, 0, false, false, true, actortiles::kNoSpeedOverride);
    } else if (dirY != 0) {
        move(0, dirY, 0, false, false, true, actortiles::kNoSpeedOverride);
    }
    if (airborne) {
        // dirY takes the sign of vy as it stood before this step's gravity.
        dirY = vy > 0 ? 1 : vy < 0 ? -1 : 0;
        applyGravity(true);
        // Landing in rollVertically only clears airborne, so the floor is claimed here. Without a
        // surface flag rollHorizontally would go on treating the wheel as being in the air.
        if (!airborne && !onFloor && !onCeiling && !onWall && !gliding) onFloor = true;
    } else if (!onFloor && !onCeiling && !onWall && !gliding) {
        onFloor = true;
    }
    // On a wall dirX is 0, and so are facing and heading. The rolling picture is therefore chosen
    // from rollSign instead.
    facing = heading = dirX;
    animate();
    storeRestorePoint(false);
}

void Enemy16::die(double direction) { dieAndTagFor(*this, direction, "Prudence", "prupickle"); }

const AnimDef& Enemy16::currentCycle() {
    if (dead) return findCycle("dieCycleFrames");
    return findCycle(rollSign == 1 ? "rollRightCycleFrames" : "rollLeftCycleFrames");
}

void Enemy16::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                    double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    // Comes last because it reads the cell and direction, then overwrites the position, and on a
    // wall dirX as well.
    takeSurface();
}

void Enemy16::setParams(const data::PropRow& params) {
    if (!params.empty()) dirX = rollSign = facing = heading = managers::propValueToNumber(params[0]);
    if (params.size() >= 2) staysDead = managers::propValueToNumber(params[1]) == 1;
}

void Enemy16::stun() { stompKills(*this); }

bool Enemy16::isOnScreen() {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    if (!view) return false;
    // The bounds are exclusive: with firstCol 10, column 9 still counts and column 8 does not.
    return col > view->firstCol - 2 && col < view->lastCol + 2 && row > view->firstRow - 2 && row < view->lastRow + 2;
}

// move clears slopeKind on walls and ceilings and ceilingSlopeKind everywhere else, so after a
// tile move at most one of them is set. A walk speed of 4 becomes about 2.83 on kinds 1 and 2,
// 3.71 on 3 to 6 and 1.56 on 7 to 10.
double Enemy16::slopeSpeed(double walkSpeed) {
    const auto either = [&](std::initializer_list<double> kinds) {
        return isIn(slopeKind, kinds) || isIn(ceilingSlopeKind, kinds);
    };
    if (either({1, 2})) return walkSpeed * cosDegrees(45);
    if (either({3, 4, 5, 6})) return walkSpeed * cosDegrees(22);
    if (either({7, 8, 9, 10})) return walkSpeed * cosDegrees(67);
    return walkSpeed;
}

// Surfaces are tried in a fixed order: floor, ceiling, then walls. A cell with both a floor and a
// wall beside it starts on the floor.
void Enemy16::takeSurface() {
    airborne = false;
    // Kept because the wall case sets dirX to 0 before it compares the direction with the wall's
    // side.
    const double direction = dirX;
    if (actortiles::isSolid(root, col, row + 1) || actortiles::isThruBlock(root, col, row + 1)) {
        onFloor = true;
        dirY = 0;
        y = (row + 1) * T - kRadius;
    } else if (!actortiles::isSolid(root, col, row - 1) && !actortiles::isThruBlock(root, col, row)) {
        const auto solid = [&](double c) { return actortiles::isSolid(root, c, row) || actortiles::isThruBlock(root, c, row); };
        if (solid(col + 1) || solid(col - 1)) {
            // On a wall it climbs when it was set to roll toward the wall, else it goes down.
            wallSide = solid(col + 1) ? 1 : -1;
            onWall = true;
            x = wallSide == 1 ? (col + 1) * T - kRadius : col * T + kRadius;
            dirX = 0;
            if (direction == wallSide) {
                dirY = -1;
            } else {
                dirY = 1;
                rollSign = -rollSign;
            }
        } else {
            checkFall();
        }
    } else {
        // A ceiling is a solid tile one row up or a thru block in the wheel's own row, and both
        // give the same y.
        onCeiling = true;
        dirY = 0;
        // Under a ceiling the contact point is on top, so rolling the same way turns the wheel in
        // the opposite sense.
        rollSign = -rollSign;
        y = row * T + kRadius;
    }
}

// The caller sets the flags and direction of the next surface at once, while x and y lag behind
// until the glide ends. Positions are interpolated from the stored start, so later changes to x or
// y in the same move do not bend the path.
void Enemy16::startGlide(double targetX, double targetY) {
    glideTargetX = targetX;
    glideTargetY = targetY;
    glideStartX = x;
    glideStartY = y;
    gliding = true;
    // Paced by baseSpeed, not the slope speed. At 4 a step, a glide of 30 gives 7.5, which rounds
    // to 8 steps.
    glideSteps = std::round(std::hypot(targetX - x, targetY - y) / baseSpeed);
}

void Enemy16::stepGlide() {
    // A glide of no steps (a corner under two pixels away) ends at its target at once.
    if (glideStep >= glideSteps) {
        gliding = false;
        glideStep = 0;
        x = glideTargetX;
        y = glideTargetY;
    } else {
        // At step 4 of 8 the wheel is halfway between start and target. The test above also keeps
        // a glide of 0 steps from dividing by zero.
        x = glideStartX + (glideTargetX - glideStartX) * glideStep / glideSteps;
        y = glideStartY + (glideTargetY - glideStartY) * glideStep / glideSteps;
    }
    col = std::floor(x / T);
    row = std::floor(y / T);
    glideStep += 1;
}

// The two unnamed flags have no effect here: walls and ledges are corners to roll round. Returns
// true only when this call ended a fall or jump.
bool Enemy16::move(double dx, double dy, double speedFactor, bool, bool, bool collideWithTiles, double speedOverride) {
    double step = speedFactor != 0 ? speedFactor * vy : speed;
    // Only a value below the sentinel replaces the step; the sentinel itself leaves it as
    // computed.
    if (speedOverride < actortiles::kNoSpeedOverride) step = speedOverride;
    // Without tiles the wheel just shifts, and its surface flags and slope kinds stay as they
    // were.
    if (!collideWithTiles) {
        y += step * dy;
        x += step * dx;
        col = std::floor(x / T);
        row = std::floor(y / T);
        return false;
    }
    bool landed = false;
    if (dy != 0) {
        const bool wasAirborne = airborne;
        rollVertically(step, dy);
        landed = wasAirborne && !airborne;
    }
    if (dx != 0) rollHorizontally(step, dx);

    if (const auto size = actortiles::currentRoomSize(root)) {
        if (x < 0) {
            x = 0;
            dirX = 1;
        }
        if (x > size->width) {
            x = size->width;
            dirX = -1;
        }
        if (y < 0) y = 0;
        // With a cell height of 50 the wheel stops sinking 100 below the room's bottom edge.
        y = std::min(y, size->height + cellHeight + kFallDepthBelowRoom);
    }
    col = std::floor(x / T);
    row = std::floor(y / T);
    if (onCeiling)
        followCeilingSlope(dx);
    else
        ceilingSlopeKind = 0;
    // A floor slope left over from before the corner would otherwise go on slowing the wheel on
    // the wall or ceiling.
    if (onWall || onCeiling)
        slopeKind = 0;
    else
        followSlope(dx, dy);
    return landed;
}

// rollSign is left alone at corners, since the sense of turning does not change: a wheel rolling
// right on the floor climbs a wall on its right, goes left along the ceiling and comes down a wall
// on its left.
void Enemy16::rollVertically(double step, double dy) {
    const auto thru = [&](double c, double r) { return actortiles::isThruBlock(root, c, r); };
    // On a wall the sample is moved one unit into it, so the flags on that side report the wall
    // being hugged. Losing them is what reveals an outer corner.
    sampleTiles(x + (onWall ? wallSide : 0), y + step * dy);
    if (dy < 0) {
        if (!onWall) {
            if (solidHeadLeft || solidHeadRight) {
                // Bumping its head ends the rise; the wheel stays airborne and gravity pulls it
                // down again.
                vy = 0;
                y = (topRow + 1) * T + kRadius;
            } else {
                y += step * dy;
            }
            return;
        }
        // Tested before the tiles above are looked up: at the room's top edge the wheel turns back
        // down the same wall.
        if (topRow < 0) {
            y = kRadius;
            dirY = 1;
            return;
        }
        // A thru block holds the wheel within the block's own row, one tile higher than a solid
        // tile would. That position is reached by a glide, while under a solid tile y is set at
        // once.
        const bool thruLeft = thru(leftCol, topRow), thruRight = thru(rightCol, topRow);
        const double ceilingSlope = actortiles::tileAt(root, col, row, data::TileKind::ceilingSlope);
        if (((solidHeadLeft || thruLeft) && (solidHeadRight || thruRight)) || ceilingSlope != 0) {
            // Inner corner: onto the ceiling, rolling away from the wall.
            dirX = wallSide == 1 ? -1 : 1;
            onCeiling = true;
            onWall = false;
            dirY = 0;
            if (thruLeft || thruRight)
                startGlide(x, topRow * T + kRadius);
            else
                y = (topRow + 1) * T + kRadius;
        } else if (wallSide == -1 ? solidHeadLeft : solidHeadRight) {
            y += step * dy;
        } else {
            // Outer corner: over the top of the wall onto its floor.
            startGlide(x + wallSide * kPastCorner, row * T - kRadius);
            // The wheel goes on toward the side the wall was on, across its top.
            dirX = wallSide;
            onFloor = true;
            onWall = onCeiling = false;
            dirY = 0;
        }
        return;
    }
    if (!onWall) {
        if (!solidFeetLeft && !solidFeetRight && !isOnThruBlock() && !checkStandingObject(dy)) {
            y += step * dy;
        } else {
            // onFloor is not set here; update does that once gravity has run.
            airborne = false;
            y = (row + 1) * T - kRadius;
        }
        return;
    }
    const auto size = actortiles::currentRoomSize(root);
    // Below the room's bottom edge it turns back up.
    if (size && bottomRow >= size->height / T) {
        dirY = -1;
        y = size->height - kRadius;
    } else if ((solidFeetLeft && solidFeetRight) || (thru(col, bottomRow) && !thru(col, topRow)) ||
               actortiles::tileAt(root, col, row, data::TileKind::slope) != 0) {
        // Inner corner: onto the floor, rolling away from the wall.
        y = bottomRow * T - kRadius;
        dirX = wallSide == 1 ? -1 : 1;
        onFloor = true;
        onWall = false;
        dirY = 0;
    } else if (wallSide == -1 ? solidFeetLeft : solidFeetRight) {
        y += step;
    } else {
        // Outer corner: round the bottom of the wall onto the underside.
        startGlide(x + wallSide * kPastCorner, bottomRow * T + kRadius);
        // Still toward the wall's side, now along its underside.
        dirX = wallSide;
        dirY = 0;
        onFloor = onWall = false;
        onCeiling = true;
    }
}

// Looks one step ahead, then handles floor, ceiling and air separately. On a surface a free way
// rolls on or rounds an outer corner, and a full wall turns the wheel onto it.
void Enemy16::rollHorizontally(double step, double dx) {
    const auto solid = [&](double c, double r) { return actortiles::isSolid(root, c, r) || actortiles::isThruBlock(root, c, r); };
    const auto thru = [&](double c, double r) { return actortiles::isThruBlock(root, c, r); };
    const auto ceilingSlope = [&](double c, double r) {
        return actortiles::tileAt(root, c, r, data::TileKind::ceilingSlopeReverse);
    };
    sampleTiles(x + step * dx, y);
    const bool left = dx < 0;
    const double side = left ? -1 : 1;
    const double sideCol = left ? leftCol : rightCol;
    const bool blocked = left ? (solidHeadLeft || solidFeetLeft || solidUpperMidLeft || solidLowerMidLeft)
                              : (solidHeadRight || solidFeetRight || solidUpperMidRight || solidLowerMidRight);
    // Head and feet must both be blocked before the wheel takes the wall; a partial obstacle only
    // stops it beside the tile.
    const bool fullWall = left ? solidHeadLeft && solidFeetLeft : solidHeadRight && solidFeetRight;
    const double besideWall = left ? col * T + kRadius : (col + 1) * T - kRadius;
    const auto size = actortiles::currentRoomSize(root);
    // On the right this can be true only when the room size is known, which turnAtEdge relies on
    // when it reads size->width.
    const bool pastEdge = left ? sideCol < 0 : size && sideCol >= size->width / T;
    const auto turnAtEdge = [&] {
        dirX = -side;
        x = left ? kRadius : size->width - kRadius;
    };

    if (onFloor) {
        // On a slope the sampled solid flags do not stop the wheel; only wallLeft or wallRight
        // does.
        if (!blocked || (slopeKind != 0 && !(left ? wallLeft : wallRight))) {
            x += step * dx;
            if (pastEdge) {
                turnAtEdge();
            } else if (!solid(sideCol, bottomRow + 1) && slopeKind == 0 &&
                       actortiles::tileAt(root, sideCol, bottomRow + 1, data::TileKind::slope) == 0 &&
                       actortiles::tileAt(root, sideCol, row, data::TileKind::slope) == 0) {
                // Outer corner: over the edge and down its side.
                startGlide(left ? (sideCol + 1) * T - kRadius : sideCol * T + kRadius, y + kPastCorner);
                onWall = true;
                onFloor = false;
                // The block just left now lies behind the wheel: rolling left off an edge gives
                // wallSide 1, a wall on its right.
                wallSide = -side;
                dirY = 1;
                dirX = 0;
            }
        } else if (fullWall) {
            // Inner corner: up the wall ahead.
            onWall = true;
            onFloor = false;
            wallSide = side;
            dirY = -1;
            x = besideWall;
            dirX = 0;
        } else {
            x = besideWall;
        }
    } else if (onCeiling) {
        // The same exception as on floor slopes, using the flags followCeilingSlope stored during
        // an earlier move.
        if (!blocked || (ceilingSlopeKind != 0 && !(left ? leftCeilingBlocked : rightCeilingBlocked))) {
            x += step * dx;
            if (pastEdge) {
                turnAtEdge();
            } else if (ceilingSlopeKind == 0 && !actortiles::isSolid(root, sideCol, topRow - 1) &&
                       !thru(sideCol, topRow) && ceilingSlope(sideCol, topRow - 1) == 0 &&
                       ceilingSlope(sideCol, row) == 0 && !thru(sideCol, row)) {
                // Outer corner: round the end of the underside and up its side.
                startGlide(left ? col * T - kRadius : sideCol * T + kRadius, y - kPastCorner);
                onWall = true;
                wallSide = -side;
                dirY = -1;
                onCeiling = false;
                dirX = 0;
            }
        } else if (fullWall) {
            // Inner corner: down the wall ahead.
            onCeiling = false;
            onWall = true;
            wallSide = side;
            dirY = 1;
            x = besideWall;
            dirX = 0;
        } else {
            x = besideWall;
        }
    } else if (!blocked) {
        x += step * dx;
        walking = true;
    } else {
        // In the air a wall ends the sideways motion instead of being climbed.
        walking = false;
        dirX = 0;
        x = besideWall;
    }
}

// Finds the slope's row, sets y from the position within the tile, and handles the step on which
// the wheel leaves the slope. It needs the row that move has just derived from y.
void Enemy16::followCeilingSlope(double dx) {
    const auto k = [&](double c, double r) {
        return actortiles::tileAt(root, c, r, data::TileKind::ceilingSlopeReverse);
    };
    const auto solid = [&](double c, double r) { return actortiles::isSolid(root, c, r) || actortiles::isThruBlock(root, c, r); };
    const auto underRow = [&](double r) {
        row = r;
        y = row * T + kRadius;
    };
    const bool steep = ceilingSlopeKind == 8 || ceilingSlopeKind == 9;

    // Stepping between slope rows.
    const double above = k(col, row - 1);
    // On a slope y can lie a row below its tile: kind 1 at h = T - 5 gives row * T + T + 10. This
    // returns to the slope's row. Kinds 7 and 10 are the upper halves of steep slopes and are
    // skipped, as the lower half gives the same y.
    if (above != 0) {
        if (above != 7 && above != 10) underRow(row - 1);
    } else {
        bool stepped = false;
        if (k(col, row) == 0 && steep) {
            // A steep slope changes height by two tiles per column, so the next slope, or the flat
            // ceiling checked below, may be two rows up.
            if (k(col, row - 2) > 0) {
                underRow(row - 2);
                stepped = true;
            } else if (!solid(col, row - 1) && solid(col, row - 2)) {
                underRow(row - 1);
                stepped = true;
            }
        }
        if (!stepped) {
            const double below = k(col, row + 1);
            if (below != 0 && below != 8 && below != 9) underRow(row + 1);
        }
    }

    const double g = k(col, row);
    if (g != 0) {
        ceilingSlopeKind = g;
        const double h = std::floor(x - col * T);
        const double top = row * T + kRadius;
        // y grows downward and h is the distance into the tile. Across a column kinds 1 and 2
        // change y by one tile, 3 to 6 by half a tile and 7 to 10 by two. Kind 4 at h = 10 gives
        // top + T / 2 + 5. Steep halves agree: 7 in row r and 8 in row r + 1 both give r * T + 15
        // + 2h.
        double surface = top;
        if (g == 1) surface = top + h;
        else if (g == 2) surface = top + (T - h);
        else if (g == 3) surface = top + std::floor(h / 2);
        else if (g == 4) surface = top + T / 2 + std::floor(h / 2);
        else if (g == 5) surface = top + T / 2 + std::floor((T - h) / 2);
        else if (g == 6) surface = top + std::floor((T - h) / 2);
        else if (g == 7) surface = h <= T / 2 ? top + std::floor(2 * h) : top + T + (2 * h - T);
        else if (g == 8) surface = h <= T / 2 ? top - T + std::floor(2 * h) : top + (2 * h - T);
        else if (g == 9) surface = h < T / 2 ? top + (T - 2 * h) : top - T + std::floor(2 * (T - h));
        else if (g == 10) surface = h < T / 2 ? top + T + (T - 2 * h) : top + std::floor(2 * (T - h));
        sampleTiles(x, surface);
        y = surface;
        // Steep surfaces can lie in another row than their tile, and the side checks below need
        // the row the wheel is really in.
        if (g >= 7) row = std::floor(y / T);
        rightCeilingBlocked = (actortiles::isSolid(root, col + 1, row + 1) && g != 7 && g != 8) ||
                              actortiles::isSolid(root, col + 1, row + 2);
        leftCeilingBlocked = (actortiles::isSolid(root, col - 1, row + 1) && g != 9 && g != 10) ||
                             actortiles::isSolid(root, col - 1, row + 2);
        return;
    }
    if (ceilingSlopeKind == 0) return;
    // The slope ended in this column, so the last kind and the direction tell which end was left.
    const double was = ceilingSlopeKind;
    ceilingSlopeKind = 0;
    // High and low refer to y, so high is the end further down the screen. dx must be exactly 1 or
    // -1; any other value matches neither end.
    const bool towardHigh = (isIn(was, {1, 4, 7, 8}) && dx == 1) || (isIn(was, {2, 5, 9, 10}) && dx == -1);
    const bool towardLow = (isIn(was, {1, 3, 7, 8}) && dx == -1) || (isIn(was, {2, 6, 9, 10}) && dx == 1);
    if (towardHigh) {
        // The flat ceiling after the slope is in this very row, so the wheel belongs one row
        // beneath it.
        if (actortiles::isSolid(root, col, row)) row += 1;
        y = row * T + kRadius;
    } else if (towardLow) {
        y = row * T + kRadius;
        if (!actortiles::isSolid(root, col, row - 1) && !actortiles::isThruBlock(root, col, row)) {
            // Off the slope's low end with nothing above: up the side it leaves.
            startGlide(dx == 1 ? col * T + kRadius : (col + 1) * T - kRadius, y - kPastCorner);
            wallSide = dx == 1 ? -1 : 1;
            dirY = -1;
            dirX = 0;
            onCeiling = false;
            onWall = true;
        }
    }
}

}  // namespace dumoGame::models::enemies
