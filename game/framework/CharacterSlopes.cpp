// Slopes: keeping a walker's feet on the slope tiles after a move (ten kinds
// of floor slope at 45, 22.5 and 67.5 degrees), the walls beside a body on a
// slope, and the head kept below a ceiling slope.

#include <algorithm>
#include <cmath>

#include "ActorTiles.h"
#include "Character.h"
#include "Numbers.h"

namespace dumoGame::models {

using namespace actortiles;

namespace {

constexpr double kHalfTile = kTile / 2;

// The y that puts the feet on a floor slope of that kind at foot position h
// inside the cell; base puts them on the cell's bottom edge. The lower cells
// of the steep slopes let a rising actor keep its height.
double floorSurface(int kind, double h, double base, bool rising, double y) {
    switch (kind) {
        case 1: return base - h;
        case 2: return base - (kTile - h);
        case 3: return base - std::floor(h / 2);
        case 4: return base - (std::floor(h / 2) + kHalfTile);
        case 5: return base - (std::floor((kTile - h) / 2) + kHalfTile);
        case 6: return base - std::floor((kTile - h) / 2);
        case 7: return h <= kHalfTile ? base - 2 * h : base - kTile - 2 * (h - kHalfTile);
        case 8:
            if (h <= kHalfTile) return rising ? std::min(base, y) : base + kTile - 2 * h;
            return base - 2 * (h - kHalfTile);
        case 9:
            if (h >= kHalfTile) return rising ? std::min(base, y) : base + kTile - 2 * (kTile - h);
            return base - 2 * ((kTile - h) - kHalfTile);
        case 10: return h >= kHalfTile ? base - 2 * (kTile - h) : base - kTile - 2 * ((kTile - h) - kHalfTile);
        default: return base;
    }
}

// The underside of a ceiling slope cell whose row starts at top, at offset f
// inside the cell; nothing for an unknown kind.
std::optional<double> ceilingSurface(int kind, double f, double top) {
    switch (kind) {
        case 1: return top + f;
        case 2: return top + (kTile - f);
        case 3: return top + std::floor(f / 2);
        case 4: return top + std::floor(f / 2) + kHalfTile;
        case 5: return top + std::floor((kTile - f) / 2) + kHalfTile;
        case 6: return top + std::floor((kTile - f) / 2);
        case 7:
        case 8: return f <= kHalfTile ? top + 2 * f : top + 2 * (f - kHalfTile);
        case 9:
        case 10: return f < kHalfTile ? top + 2 * ((kTile - f) - kHalfTile) : top + std::floor(2 * (kTile - f));
        default: return std::nullopt;
    }
}

}  // namespace

void Character::followSlope(double dx, double dy) {
    const data::TileKind slopeTiles = solidSlopes ? data::TileKind::solidSlope : data::TileKind::slope;
    const auto slopeAt = [&](double c, double r) { return tileAt(root, c, r, slopeTiles); };
    const auto floorAt = [&](double c, double r) { return isSolid(root, c, r) || isThruBlock(root, c, r); };
    const auto standInRow = [&](double r) {
        row = r;
        y = standingY(row, feetOffset);
    };
    const double savedY = y;
    const bool steepLower = slopeKind == 8 || slopeKind == 9;

    // Stepping between slope rows.
    const double here = slopeAt(col, row);
    const double below = slopeAt(col, row + 1);
    if (below == 0 || airborne || flying || onWall || onCeiling) {
        bool stepped = false;
        if (here == 0 && !airborne && steepLower) {
            if (slopeAt(col, row + 2) > 0) {
                standInRow(row + 2);
                stepped = true;
            } else if (!floorAt(col, row + 1) && floorAt(col, row + 2)) {
                standInRow(row + 1);
                stepped = true;
            }
        }
        const double above = slopeAt(col, row - 1);
        if (!stepped && above != 0 && above != 8 && above != 9 && !airborne && !flying && !onWall && !onCeiling)
            standInRow(row - 1);
    } else if (below != 7 && below != 10) {
        standInRow(row + 1);
    }

    const double kind = slopeAt(col, row);
    if (kind == 0 || dy < 0) {
        // Leaving the slopes.
        if (slopeKind != 0) {
            const double k = slopeKind;
            const bool towardRise = ((k == 1 || k == 4 || k == 7 || k == 8) && dx == 1) ||
                                    ((k == 2 || k == 5 || k == 9 || k == 10) && dx == -1);
            const bool towardFall = ((k == 1 || k == 3 || k == 7 || k == 8) && dx == -1) ||
                                    ((k == 2 || k == 6 || k == 9 || k == 10) && dx == 1);
            if (towardRise) {
                if (isSolid(root, col, row)) row -= 1;
                y = standingY(row, feetOffset);
                // A slide runs off the top of its slope into the air.
                if (sliding) {
                    airborne = true;
                    vy = -12;
                }
            } else if (towardFall) {
                y = standingY(row, feetOffset);
            }
        }
        slopeKind = 0;
        slopeStepDir = 0;
    } else {
        if (flying) dirY = -1;
        const double h = std::floor(x - col * kTile);
        slopeKind = kind;
        const double rising = risingSide(kind);
        if (rising != 0) snapToSlope(kind, h, rising, dx);
        wallRight = (isSolid(root, col + 1, row - 1) && slopeKind != 7 && slopeKind != 8) ||
                    (isSolid(root, col + 1, row - 2) && !ducking);
        wallLeft = (isSolid(root, col - 1, row - 1) && slopeKind != 9 && slopeKind != 10) ||
                   (isSolid(root, col - 1, row - 2) && !ducking);
    }

    if (flying) {
        // A flier keeps its height and turns away from a slope rising ahead of it.
        y = savedY;
        const double rising = risingSide(slopeKind);
        if (dirX == 1 && rising == 1)
            dirX = -1;
        else if (dirX == -1 && rising == -1)
            dirX = 1;
    }
}

void Character::snapToSlope(double kind, double h, double rising, double dx) {
    const bool risingUp = airborne && vy < 0;
    const double target =
        floorSurface(engine::toInt(kind), h, standingY(row, feetOffset), risingUp, y);
    if (target == -1) return;
    const auto headBlocked = [&] { return solidHeadLeft || solidHeadRight || solidUpperMidLeft || solidUpperMidRight; };
    // Pushes the head below the row that blocks it in the last sample.
    const auto headBelowBlock = [&] {
        const double limit = (solidUpperMidLeft || solidUpperMidRight ? upperMidRow + 1 : topRow + 1) * kTile +
                             headHeight + 1;
        if (y < limit) y = limit;
    };

    if (risingUp && dx != rising) {
        slopeStepDir = 0;
        sampleTiles(x, target);
        if (headBlocked()) {
            headBelowBlock();
            row = std::floor(y / kTile);
        }
        return;
    }
    if (airborne && vy > 0 && y < target) {
        // Still falling toward the surface.
        slopeStepDir = 0;
        return;
    }
    const double yNew = risingUp ? std::min(target, y) : target;
    sampleTiles(x, yNew);
    const bool blocked = (slopeStepDir == 0 && headBlocked()) ||
                         (slopeStepDir == 1 && (solidHeadRight || solidUpperMidRight)) ||
                         (slopeStepDir == -1 && (solidHeadLeft || solidUpperMidLeft));
    if (!blocked) {
        y = yNew;
        if (kind >= 7 && kind <= 10) row = std::floor(yNew / kTile);
        slopeStepDir = 0;
    } else {
        if (!airborne || restoreSlopeKind != 0 || gliding) {
            // The step would put the head into a wall: back to where the step began.
            x = restoreX;
            col = std::floor(x / kTile);
            y = restoreY;
            airborne = false;
            gliding = false;
            slopeKind = restoreSlopeKind;
        } else {
            const bool falling = vy > 0;
            if (vy < 0) vy = 0;
            if (falling && std::hypot(x - fallStartX, y - fallStartY) <= kTile) {
                x = fallStartX;
                y = fallStartY;
                airborne = false;
                col = std::floor(x / kTile);
            }
            slopeKind = 0;
            if (!falling) headBelowBlock();
        }
        row = std::floor(y / kTile);
        if (tryEnterGap(dx) && canCrawl && !crawling) {
            playCrawlSound(root);
            crawling = true;
            ducking = true;
        } else {
            slopeStepDir = rising;
            walking = false;
        }
    }

    if (slopeKind != 0 && airborne && vy >= 0) {
        // Landing on the slope.
        if (bouncesOffFloors) {
            dirY = -1;
            vy = std::min(-std::fabs(vy * bounceElasticity), -10.0);
            speed = std::max(std::floor(bounceFriction * speed), 6.0);
            bounces += 1;
            dirX = -rising;
        } else {
            wallSliding = false;
            wallJumpPush = false;
            airborne = false;
            wallJumpNoCut = false;
        }
    }
}

void Character::snapToCeilingSlope(double dy) {
    if (!airborne && !(dy > -1)) return;
    const double testY = dy > -1 ? dy : y;
    const double yTop = testY - headHeight;
    const double rowTop = std::floor(yTop / kTile);
    const double cellCol = std::floor(x / kTile);
    const double kind = tileAt(root, cellCol, rowTop, data::TileKind::ceilingSlope);
    if (!(kind > 0)) return;
    const auto surface = ceilingSurface(engine::toInt(kind), x - cellCol * kTile, rowTop * kTile);
    if (!surface || !(yTop < *surface)) return;
    // The head two pixels below the surface.
    y = std::ceil(y - yTop + *surface + 2);
    row = std::floor(y / kTile);
    if (vy < 0) vy = 0;
}

}  // namespace dumoGame::models
