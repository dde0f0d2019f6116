/*
 * Moves and draws balloons tied to the player. While tied, a balloon's follow() works out x and
 * the resting height restY from the player's position, and bobAndClamp() then derives the drawn y,
 * the room limits and the tile from them. Once let go, floatUp() changes y directly and removes
 * the balloon when isOnScreen() turns false. Each update runs animate() first and then one of
 * these two paths. The string is drawn from getSheet(), before the balloon's own sheet is
 * returned.
 */
#include "FoodiniBalloons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CustomerChar.h"
#include "CustomerCharContext.h"
#include "DataManager.h"
#include "EffectLook.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Room.h"

namespace dumoGame::models::effects {

namespace {

constexpr EffectLook kHeldBalloon{.className = "FoodiniBalloonEffect", .sheetName = "effect_foodiniballoon",
                                  .cellWidth = 54, .cellHeight = 40, .cellCenterX = 27, .cellCenterY = 20,
                                  .anchorX = 27, .anchorY = 20, .sheetColumns = 19, .sheetRows = 1, .inFront = false};
constexpr EffectLook kGlideBalloon{.className = "FoodiniGlideEffect", .sheetName = "effect_foodiniglide",
                                   .cellWidth = 24, .cellHeight = 32, .cellCenterX = 12, .cellCenterY = 16,
                                   .anchorX = 12, .anchorY = 16, .sheetColumns = 19, .sheetRows = 1, .inFront = false};

// floatUp tests this before adding 1, so a balloon released at speed 0 gains its last pixel per
// step at 11 and stays at 12.
constexpr double kMaxRiseSpeed = 12;
// The glide balloons that fly back vanish this close to the player.
constexpr double kReturnReach = 24;
// The held balloon's cell when the player attacks: no string to draw.
constexpr double kLetGoFrame = 19;

characters::CustomerChar* playerOf(const GameRoot* root) { return root ? root->player.get() : nullptr; }

// The cell of a held balloon seen from the hand at that angle: straight above
// is 90 degrees and cell 9.
double heldFrame(double angle) {
    // The angle comes from atan2, so it lies between -180 and 180 degrees. 90 gives 1 + floor(85 /
    // 10) = 9; 5 gives 1 and 174 gives 17. The final return takes 175 and up, and also angles
    // below -90, where the balloon hangs below the hand and to its right.
    const double degrees = angle * 180 / std::numbers::pi;
    if (degrees >= -90 && degrees < 5) return 0;
    if (degrees >= 5 && degrees < 175) return 1 + std::floor((degrees - 5) / 10);
    return 18;
}

}  // namespace

// y grows downward, so a negative handHeight puts the hand end of the string above the player's
// position: 30 pixels for the held balloon, 60 for a glide balloon.
BalloonEffect::BalloonEffect(GameRoot* gameRoot, double handHeight)
    : Effect(gameRoot), animCycle("anim", 1, 0, 4, 4, 4), holdOffsetY(handHeight) {}

const AnimDef& BalloonEffect::currentCycle() { return animCycle; }

void BalloonEffect::showFrame(double cellFrame) {
    frame = cellFrame;
    // Start, end and loop target must change together, or the cycle would still hold a frame other
    // than the chosen one.
    animCycle.loopTo = animCycle.start = animCycle.end = cellFrame;
}

// Eases out to -a, back, out to +a and back over one period of 81 steps.
void BalloonEffect::bobAndClamp() {
    // With the defaults q is 20 and a is 4. At tick 10, s is 0.5 and y is restY + 4 * 0.5 * -1.5,
    // so 3 pixels above rest; at tick 50 the third quarter gives 3 pixels below.
    const double q = bobPeriod / 4;
    const double t = bobTick;
    const double a = bobAmplitude;
    if (t < q) {
        const double s = t / q;
        y = restY + a * s * (s - 2);
    } else if (t < 2 * q) {
        const double s = (t - q) / q;
        y = restY + a * s * s - a;
    } else if (t < 3 * q) {
        const double s = (t - 2 * q) / q;
        y = restY - a * s * (s - 2);
    } else if (t <= bobPeriod) {
        const double s = (t - 3 * q) / q;
        y = restY + a - a * s * s;
        // Set to -1 because the increment below brings it to 0 for the next step. The restart
        // needs exact equality, so bobTick and bobPeriod must stay whole numbers; past the period
        // no branch would set y.
        if (t == bobPeriod) bobTick = -1;
    }
    bobTick += 1;

    const LevelView* view = root ? root->levelView.get() : nullptr;
    const double tile = view ? view->tileSize : 32;
    double width = 0;
    double height = 0;
    if (root && root->dataManager && root->dataManager->currentRoom) {
        const auto& grid = root->dataManager->currentRoom->tileArray;
        if (!grid.empty()) {
            width = static_cast<double>(grid.front().size()) * tile;
            height = static_cast<double>(grid.size()) * tile;
        }
    }
    // Without a room or with an empty grid both limits are 0 and the balloon is pinned to the
    // origin. Only x and y are clamped; restY may lie outside the room, and the next bob starts
    // from it again.
    x = std::clamp(x, 0.0, width);
    y = std::clamp(y, 0.0, height);
    col = std::floor(x / tile);
    row = std::floor(y / tile);
}

void BalloonEffect::floatUp(double interval) {
    const double now = characters::levelFrame(root);
    // Interval 2 adds speed on even level frames, 3 on every third one. An interval of 0 means no
    // acceleration, and it is tested first to keep it out of fmod.
    if (interval != 0 && std::fmod(now, interval) == 0 && speed < kMaxRiseSpeed) speed += 1;
    y -= speed;
    const double tile = root && root->levelView ? root->levelView->tileSize : 32;
    row = std::floor(y / tile);
    // The row has to be updated before this test, because the subclasses' isOnScreen() judges by
    // col and row. The column needs no update, since x does not change here.
    if (!isOnScreen()) removeWhenDone();
}

bool BalloonEffect::inReleasedWindow() const {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // The comparisons are strict: with first column 10 and last column 30, columns 9 to 31 count
    // as inside. Without a view the answer is false, so a released balloon is removed.
    return view && col > view->firstCol - 2 && col < view->lastCol + 2 && row > view->firstRow - 2 &&
           row < view->lastRow;
}

void BalloonEffect::drawString(double knotOffsetX, double knotOffsetY, double handOffsetX) const {
    LevelView* view = root ? root->levelView.get() : nullptr;
    const characters::CustomerChar* player = playerOf(root);
    if (!view || !player) return;
    // Position minus anchor is the cell's left edge, the knot offset is counted from there, and
    // the scroll turns room pixels into view pixels. Both ends use interpolated positions, so the
    // string stays joined to what is drawn between steps.
    const double knotX = view->interpolatedX(this) - anchorX + knotOffsetX - view->scrollX;
    const double knotY = view->interpolatedY(this) - anchorY + knotOffsetY - view->scrollY;
    const double handX = view->interpolatedX(player) + handOffsetX - view->scrollX;
    const double handY = view->interpolatedY(player) + holdOffsetY - view->scrollY;
    view->drawRope(knotX, knotY, handX, handY, stringLength);
}

FoodiniBalloonEffect::FoodiniBalloonEffect(GameRoot* gameRoot) : BalloonEffect(gameRoot, -30) {}

void FoodiniBalloonEffect::init() { applyLook(*this, kHeldBalloon); }

void FoodiniBalloonEffect::update() {
    animate();
    if (attached) {
        follow();
        const characters::CustomerChar* player = playerOf(root);
        if (player && player->gone) {
            // The speed starts from 0 so that floatUp() accelerates from rest. That begins on the
            // next update, since this one returns below.
            speed = 0;
            attached = false;
        }
        return;
    }
    floatUp(2);
}

// The string never stretches: a balloon too far from the hand is dragged
// along the string's angle, and a slack one rises until the string is taut.
void FoodiniBalloonEffect::follow() {
    const characters::CustomerChar* player = playerOf(root);
    if (!player) return;
    const double handX = player->x + offsetX;
    const double handY = player->y + holdOffsetY + offsetY;
    // A hand at y 200 with a 60 pixel string lets the balloon climb while restY is greater than
    // 140. Gliding lifts it a further 20 whether or not the string is taut; the length test below
    // pulls back any excess.
    if (restY > handY - stringLength) restY -= player->walking ? 4 : 6;
    if (player->gliding) restY -= 20;
    const double angle = std::atan2(handY - restY, handX - x);
    // With the hand at (100, 200) and the balloon at (50, 140) the distance is about 78, over the
    // 60 allowed. The angle is about 50 degrees, so the balloon moves to x = 100 - 38 = 62 and
    // restY = 200 - 46 = 154.
    if (std::hypot(handY - restY, handX - x) > stringLength) {
        x = handX - std::floor(std::cos(angle) * stringLength);
        restY = handY - std::floor(std::sin(angle) * stringLength);
        y = restY;
    }
    showFrame(held ? heldFrame(angle) : kLetGoFrame);
    bobAndClamp();
}

bool FoodiniBalloonEffect::isOnScreen() { return attached || inReleasedWindow(); }

engine::Sheet* FoodiniBalloonEffect::getSheet() {
    // The frame is a double used as an index, so it must be whole and within both knot lists
    // before the cast.
    const bool knotKnown = frame >= 0 && frame == std::floor(frame) && frame < static_cast<double>(knotX.size()) &&
                           frame < static_cast<double>(knotY.size());
    if (attached && held && knotKnown) {
        const auto cell = static_cast<std::size_t>(frame);
        drawString(knotX[cell], knotY[cell], 0);
    }
    return Effect::getSheet();
}

void FoodiniBalloonEffect::attachToPlayer() {
    held = true;
    if (const characters::CustomerChar* player = playerOf(root)) {
        x = player->x;
        y = player->y + holdOffsetY;
    }
    // The balloon starts at the hand, and follow() raises it until the string is taut: 6 pixels a
    // step take 10 steps for 60 pixels when the player stands still. `attached` is not touched, so
    // a released balloon stays released.
    restY = y;
}

FoodiniGlideEffect::FoodiniGlideEffect(GameRoot* gameRoot) : BalloonEffect(gameRoot, -60) {}

void FoodiniGlideEffect::init() { applyLook(*this, kGlideBalloon); }

void FoodiniGlideEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                               bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // Each balloon draws its own easing, rise rate and cell, so that a group does not move in
    // step. A random value of 0.5 gives 2 + floor(1.5) = 3 for the first two and cell 2.
    easeDivisor = 2 + std::floor(3 * gameRandom());
    floatInterval = 2 + std::floor(3 * gameRandom());
    showFrame(std::floor(4 * gameRandom()));
    // Taken after Effect::spawn, so that the bob starts about the spawned height and not the
    // initial -1.
    restY = y;
}

void FoodiniGlideEffect::update() {
    animate();
    if (following) {
        follow();
        return;
    }
    floatUp(floatInterval);
}

// Eases toward its place over the player; flying back, toward a point just
// above the player, where it vanishes.
void FoodiniGlideEffect::follow() {
    const characters::CustomerChar* player = playerOf(root);
    if (!player) return;
    double targetX = player->x + offsetX;
    double targetY = player->y + holdOffsetY + offsetY;
    if (returning) {
        // The balloon's own offsets are dropped here, so returning balloons meet at one point.
        targetX = player->x;
        targetY = player->y - 32;
        easeDivisor = 2;
    }
    const double dx = targetX - x;
    const double dy = targetY - restY;
    // With divisor 3 a balloon 90 pixels away moves 30 and has 60 left, so it slows as it closes
    // in.
    x += dx / easeDivisor;
    restY += dy / easeDivisor;
    bobAndClamp();
    // dx and dy are the distances before this step's move. A returning balloon 48 pixels away
    // moves 24, and the next step finds 24 and removes it.
    if (returning && std::abs(dx) <= kReturnReach && std::abs(dy) <= kReturnReach) removeWhenDone();
}

bool FoodiniGlideEffect::isOnScreen() { return following || inReleasedWindow(); }

engine::Sheet* FoodiniGlideEffect::getSheet() {
    if (following && !returning) {
        const characters::CustomerChar* player = playerOf(root);
        drawString(knotX, knotY, player ? -player->facing * 10 : 0);
    }
    return Effect::getSheet();
}

void FoodiniGlideEffect::endGlide() {
    const characters::CustomerChar* player = playerOf(root);
    // If glideEndFrame already held the current frame, the gap would be 0 and the balloon would
    // turn back, so it must still hold the earlier glide's end here.
    const double sinceLastEnd = characters::levelFrame(root) - (player ? player->glideEndFrame : 0);
    // A gap over 40 frames releases the balloon, and 10 or less sends it back. In between the id
    // decides: at a gap of 20, ids 3 and 6 float away while 4 and 5 return.
    if (sinceLastEnd > 40 || (sinceLastEnd > 10 && std::fmod(id, 3) == 0)) {
        speed = 0;
        following = false;
    } else {
        // `following` stays true, so update() keeps calling follow(), which handles the flight
        // back.
        returning = true;
    }
}

}  // namespace dumoGame::models::effects
