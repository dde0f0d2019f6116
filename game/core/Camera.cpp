/*
 * Moves the view centre by one step per call of follow or panTo. Both clamp the target, jump or
 * ease toward it, add a running shake, clamp the result and refresh the visible tiles.
 * resetForRoom has to run when the room changes, since it computes the bounds they clamp to.
 * lockTo and unlock only set state, which the next follow acts on.
 */
#include "Camera.h"

#include <algorithm>
#include <cmath>

#include "CustomerChar.h"
#include "DataManager.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PlayState.h"
#include "Room.h"

namespace dumoGame {

namespace {

// The level view's grid: tiles of 32, 23 x 13 of them visible, the view
// centre at (350, 208).
constexpr double kTile = 32;
constexpr double kVisibleCols = 23;
constexpr double kVisibleRows = 13;
constexpr double kHalfViewWidth = 350;
constexpr double kHalfViewHeight = 208;

}  // namespace

Camera::Camera(GameRoot* gameRoot) : root(gameRoot) {
    if (root && root->levelView) root->levelView->setCamera(this);
}

void Camera::clampToBounds(double& pointX, double& pointY) const {
    // The minimum is applied last, so that it wins in a room smaller than the
    // view; a point that is no number (from an actor's row of a level file)
    // takes it too.
    pointX = std::isnan(pointX) ? minX : std::max(std::min(pointX, maxX), minX);
    pointY = std::isnan(pointY) ? minY : std::max(std::min(pointY, maxY), minY);
}

void Camera::resetForRoom() {
    double cols = 0;
    double rows = 0;
    if (root && root->dataManager && root->dataManager->currentRoom) {
        const auto& grid = root->dataManager->currentRoom->tileArray;
        rows = static_cast<double>(grid.size());
        cols = grid.empty() ? 0 : static_cast<double>(grid.front().size());
    }
    // The minimum is (12 - 1) * 32 = 352 across and (7 - 1) * 32 = 192 down. A room of 40 columns
    // and 30 rows gets maxX 1280 - 350 = 930 and maxY 960 - 208 - 16 = 736. Without a room the
    // maxima are negative and the minimum wins.
    minX = (std::ceil(kVisibleCols / 2) - 1) * kTile;
    minY = (std::ceil(kVisibleRows / 2) - 1) * kTile;
    maxX = cols * kTile - kHalfViewWidth;
    maxY = rows * kTile - kHalfViewHeight - kTile / 2;
    x = targetX = previousX = 240;
    y = targetY = previousY = 672;
    returning = false;
    showInView();
}

void Camera::showInView() {
    if (root && root->levelView) root->levelView->computeVisibleTiles();
}

void Camera::follow(double towardX, double towardY, bool lookAhead, bool snap) {
    targetX = locked ? lockX : towardX;
    // A followed point is aimed at from one tile higher; a lock position is already a view centre
    // and takes no offset.
    targetY = locked ? lockY : towardY - kTile;
    clampToBounds(targetX, targetY);
    if (snap) {
        x = targetX;
        y = targetY;
    } else {
        // floor rounds down on both sides: with divisor 2 a distance of 1 gives step 0, but -1
        // gives -1. So the view may rest a pixel short on one side and still arrive exactly from
        // the other.
        double stepX = std::floor((targetX - x) / followDivisor);
        double stepY = std::floor((targetY - y) / (lookAhead ? 4 : followDivisor));
        // Tested before the divisor is chosen, so the step that comes within 5 pixels on both axes
        // already uses the normal speed.
        if (returning && std::fabs(targetX - x) < 5 && std::fabs(targetY - y) < 5) returning = false;
        if (locked || returning) {
            stepX = std::floor((targetX - x) / lockDivisor);
            stepY = std::floor((targetY - y) / lockDivisor);
        }
        x += stepX;
        y += stepY;
        // The player gets its control back once the view has nearly arrived.
        if (locked && freezePlayer && std::fabs(stepX) < 3 && std::fabs(stepY) < 3) {
            // With lockDivisor 8, steps of at most 2 either way mean a distance from -16 to just
            // under 24 pixels on each axis.
            freezePlayer = false;
            if (root && root->playState) root->playState->playerFrozen = false;
        }
    }
    if (shaking) shakeStep();
    // Clamped again after the shake, which could otherwise push the view past the room's edge.
    clampToBounds(x, y);
    showInView();
}

void Camera::panTo(double towardX, double towardY, const std::string& targetName, bool snap) {
    targetX = towardX;
    targetY = towardY;
    clampToBounds(targetX, targetY);
    if (snap) {
        x = targetX;
        y = targetY;
    } else {
        const double stepX = std::floor((targetX - x) / panDivisor);
        const double stepY = std::floor((targetY - y) / panDivisor);
        panDelayCounter += 1;
        // With panDelay 15 the first 14 calls leave the view where it is. Neither pan counter is
        // reset in this class, so a later pan counts on from the old values unless they are zeroed
        // from outside.
        if (panDelayCounter >= panDelay) {
            x += stepX;
            y += stepY;
        }
        // A step is 0 for distances from 0 to just under 8 at panDivisor 8, so a pan may end up to
        // 7 pixels short. Testing for equality with panHold reports an object's pan once, not on
        // each further still step.
        if (stepX == 0 && stepY == 0) {
            panHoldCounter += 1;
            // Back at the player the pan ends at once; on an object the view rests first.
            if ((targetName == "player" || panHoldCounter == panHold) && root && root->playState)
                root->playState->stopPan();
        }
    }
    if (shaking) shakeStep();
    clampToBounds(x, y);
    showInView();
}

void Camera::shakeStep() {
    shakeCounter += 1;
    if (shakeCounter > shakeFrames) shaking = false;
    // The swing shrinks by one per tick but not below 1: an amount of 6 moves y by -5, +4, -3, +2,
    // -1, +1 when shakeSign starts at 1.
    const double offset = std::max(shakeAmount - shakeCounter, 1.0);
    if (shakeSign < 0) {
        y += offset;
        shakeSign = 1;
    } else {
        y -= offset;
        shakeSign = -1;
    }
    // For a gameRandom from 0 up to but not including 1 this is -1, 0 or 1. The tick that ends the
    // shake leaves it out.
    if (shaking) x += std::floor(gameRandom() * 3) - 1;
}

void Camera::startShake(double amount, double frames) {
    shakeAmount = amount;
    shakeFrames = frames;
    shaking = true;
    shakeCounter = 0;
}

void Camera::lockTo(double tileX, double tileY, bool freeze) {
    // Tile (0, 0) gives (352, 192), the same point as minX and minY; tile (10, 5) gives (672,
    // 352).
    lockX = (std::floor(kVisibleCols / 2) + tileX) * kTile;
    lockY = (std::floor(kVisibleRows / 2) + tileY) * kTile;
    locked = true;
    if (!freeze) return;
    freezePlayer = true;
    if (root && root->playState) root->playState->playerFrozen = true;
    if (root && root->player) root->player->walking = false;
}

void Camera::unlock() {
    locked = false;
    // Keeps follow on the slower lockDivisor until the view is near its target, so the release
    // does not jerk.
    returning = true;
}

}  // namespace dumoGame
