/*
 * Moves the riding platforms and carries whoever stands on them. An init picks one of two looks
 * and a top speed; spawn then has the base read the level arguments before the start, pivot or
 * start row is taken from the placed tile. An update settles the blimp's own position first,
 * passes sideways travel on to the riders through carryRiders, then animates, and ends with
 * followDeck. The flag playerAboard, kept by the landing and leaving calls, sets waiting blimps
 * going and decides whether a dropping one sinks or rises.
 */
#include "Blimps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "EffectManager.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "ObjectSteps.h"
#include "PlayState.h"
#include "PropValueToNumber.h"

namespace dumoGame::models::objects {

namespace {

using managers::propNumberAt;

// Goes in as the last argument of move where the blimp travels by its own speed; carryRiders
// passes a real distance there.
constexpr double kNoSpeedOverride = 2147483647;
// A placed static blimp in this column that settles starts for its target at once.
constexpr double kImmediateSettleColumn = 18;

// The two sizes of blimp: picture, hit box and body.
ObjectLook largeBlimp(double type, const std::string& displayName, const std::string& sheet) {
    // The 14 sheet columns are frames 0 to 13 of the four cycles in Blimp, and deckOffsets holds
    // one depth for each, so a change to one must be made in all three.
    return {.type = type, .displayName = displayName, .sheetName = sheet, .cellWidth = 96, .cellHeight = 110,
            .sheetColumns = 14, .sheetRows = 1, .cellCenterX = 48, .cellCenterY = 55, .anchorX = 48, .anchorY = 32,
            .hitBox = {.x = -32, .y = -16, .width = 64, .height = 80}, .feetOffset = 15, .halfWidth = 20,
            .headHeight = 15};
}

ObjectLook smallBlimp(double type, const std::string& displayName, const std::string& sheet) {
    return {.type = type, .displayName = displayName, .sheetName = sheet, .cellWidth = 64, .cellHeight = 73,
            .sheetColumns = 14, .sheetRows = 1, .cellCenterX = 32, .cellCenterY = 36, .anchorX = 32, .anchorY = 32,
            .hitBox = {.x = -20, .y = -16, .width = 40, .height = 50}, .feetOffset = 15, .halfWidth = 15,
            .headHeight = 15};
}

void initBlimp(Blimp& blimp, const ObjectLook& look, double topSpeed) {
    applyLook(blimp, look);
    blimp.isPlatform = true;
    blimp.maxSpeed = topSpeed;
}

// The larger and the smaller of two numbers; NaN when either is, so that a
// missing end leaves the blimp without that bound.
double largerOf(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::max(a, b); }
// The NaN test is needed because std::min depends on the order of its arguments: min(5, NaN) gives
// 5, but min(NaN, 5) gives NaN.
double smallerOf(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::min(a, b); }

// Paces the speeding up. Without a play state it gives 0, which passes every "fmod == 0" test, so
// a blimp then gains speed on each step until its top speed.
double levelTime(const GameObject& object) {
    return object.root && object.root->playState ? object.root->playState->levelTime : 0;
}

// Each rider moves `distance` to the side (with tile collision), and its x is recorded.
void carryRiders(GameObject& object, double side, double distance) {
    // Runs from the back and tests the index again on each pass, so it stays in range even if
    // moving one rider shortens the list.
    for (size_t i = object.riders.size(); i-- > 0;) {
        if (i >= object.riders.size()) continue;
        Character* rider = object.riders[i];
        // A rider turning toward the way the blimp goes keeps a little behind.
        const double lag = rider->turning && rider->heading == side ? 4 : 0;
        // With a blimp step of 3, a rider turning that way gets 3 - 4 = -1, and the others get the
        // full 3.
        rider->move(side, 0, 0, false, false, true, distance - lag);
        if (i < object.riderLandX.size()) object.riderLandX[i] = rider->x;
    }
}

}  // namespace

// Riders and standing together choose the cycle. If the last rider leaves before "startstand"
// ends, standing is still false and "normal" shows at once; if one lands during "stopstand",
// standing is still true and "stand" shows at once.
const AnimDef& Blimp::currentCycle() {
    if (riders.empty()) return standing ? stopStandCycle : normalCycle;
    return standing ? standCycle : startStandCycle;
}

void Blimp::onCycleComplete() {
    if (cycleName == startStandCycle.name)
        standing = true;
    else if (cycleName == stopStandCycle.name)
        standing = false;
}

bool Blimp::isOnScreen() { return inColumnWindow(4); }

// Computes y afresh from spawnY, so the bob cannot drift, but whoever moves the blimp's resting
// place must move spawnY too. With period 16 and amplitude 6 a full swing takes about 100 steps
// and reaches 6 pixels each way.
void Blimp::bob(bool rounded) {
    bobCounter += 1;
    y = std::sin(bobCounter / bobPeriod) * bobAmplitude + spawnY;
    if (rounded) y = std::round(y);
    row = std::floor(y / tileSizeOf(*this));
}

// Must follow animate and the step's movement: the depth is looked up by the frame now shown, and
// the riders are placed against the blimp's new position.
void Blimp::followDeck() {
    topSurfaceOffset = offsetAtFrame(deckOffsets, frame, topSurfaceOffset);
    keepRidersOnTop(*this);
}

// The base landing goes first, since the test reads ridingObject afterwards; a player who ends up
// riding something else does not count as aboard.
void BoardedBlimp::onRiderLand(Character* character) {
    GameObject::onRiderLand(character);
    if (character->isPlayer() && character->ridingObject == this) playerAboard = true;
}

void BoardedBlimp::onRiderLeave(Character* character) {
    GameObject::onRiderLeave(character);
    if (character->isPlayer()) playerAboard = false;
}

// One argument sets just the puff, and the blimp goes on bobbing; it takes a second one to start
// the settling. A random draw of 0.5 gives a delay of 7.
void StaticBlimp::setParams(const data::PropRow& params) {
    if (params.empty()) return;
    removalPuff = argumentIsOne(params, 0);
    if (params.size() < 2) return;
    targetRow = propNumberAt(params, 1);
    settling = true;
    settleDelay = std::ceil(14 * gameRandom());
}

// The column is known only once the base spawn has placed the blimp, after
// its arguments were read.
void StaticBlimp::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                        const data::PropRow& params) {
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    if (settling && col == kImmediateSettleColumn) settleDelay = 0;
}

void StaticBlimp::update() {
    if (settling) {
        // The counter is already 1 at the first test, so delays of 0 and 1 both start on the first
        // update, while 14 leaves 13 steps of waiting.
        settleCounter += 1;
        const double tile = tileSizeOf(*this);
        const double targetY = tile * targetRow + tile / 2;
        // A target row that is not a number leaves the blimp where it is.
        if (!std::isfinite(targetY)) {
            settling = false;
        } else if (settleDelay <= settleCounter) {
            const double before = y;
            // Covers a sixth of the remaining way each step: from 60 pixels off it moves 10, then
            // 50 / 6, and so on. That alone would never arrive, so a step that began within 2
            // pixels snaps to the target. spawnY moves along, because bob swings around it from
            // the next step on.
            y += (targetY - y) / 6;
            row = std::floor(y / tile);
            if (std::fabs(targetY - before) <= 2) {
                y = spawnY = targetY;
                row = std::floor(y / tile);
                settling = false;
            }
        }
    } else {
        bob(true);
    }
    animate();
    followDeck();
}

void StaticBlimp::onRemove() {
    // Without the puff nothing is done here, the riders' release included. With it, the riders are
    // let go even when there is no effect manager to draw the dust.
    if (!removalPuff) return;
    releaseRiders(*this);
    managers::EffectManager* effects = root ? root->effectManager.get() : nullptr;
    if (!effects) return;
    effects->createEffect(x - 8, y + 32, "DustEffect", "anim", false, -1, -1);
    effects->createEffect(x, y + 16, "DustEffect", "anim", false, 0, -1);
    effects->createEffect(x + 8, y + 32, "DustEffect", "anim", false, 1, -1);
}

void TravellingBlimp::setParams(const data::PropRow& params) {
    if (params.empty()) return;
    waitsForPlayer = argumentIsOne(params, 0);
    // A missing end becomes NaN, which fails every comparison: spawn then heads the blimp toward
    // higher columns or rows, and keepWithinBounds never turns it. An entirely empty argument list
    // returns earlier and leaves the end at 0.
    endPosition = propNumberAt(params, 1);
}

void TravellingBlimp::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                            const data::PropRow& params) {
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    // The base spawn has to come first, as it places the blimp and reads its arguments; the
    // direction in turn needs the chosen start.
    chooseStart();
    dirX = startPosition > endPosition ? -1 : 1;
}

void TravellingBlimp::chooseStart() { startPosition = alongRows ? row : col; }

bool TravellingBlimp::approachStep() { return false; }

void TravellingBlimp::update() {
    if (playerAboard || !waitsForPlayer) moving = true;
    // Kept so that the riders get the distance really covered, after walls and bounds have cut the
    // move short.
    const double beforeX = x;
    if (moving) {
        // Gains 1 on even level times, so a top speed of 3 is reached after three of them, about
        // six steps from rest or from a turn.
        if (speed < maxSpeed && std::fmod(levelTime(*this), 2) == 0) speed += 1;
        if (!approachStep()) {
            if (alongRows)
                move(0, dirX, 0, true, false, true, kNoSpeedOverride);
            else
                move(dirX, 0, 0, true, false, true, kNoSpeedOverride);
            keepWithinBounds();
            if ((alongRows ? row : col) == startPosition && !playerAboard && waitsForPlayer) moving = false;
        }
    }
    // The riders go where the deck went, also on the step it turns.
    if (!alongRows && x != beforeX) carryRiders(*this, x > beforeX ? 1 : -1, std::fabs(x - beforeX));
    // A bob sets y from spawnY and would pull a travelling vertical blimp back to its base, so it
    // is left to a resting one.
    if (!moving) bob(false);
    animate();
    followDeck();
}

void TravellingBlimp::keepWithinBounds() {
    const double tile = tileSizeOf(*this);
    // With tiles of 32, a start of 5 and an end of 12 turn the blimp at 176 and 400, whichever of
    // the two is the start. The speed drops to 0 there, so it builds up again on the way back.
    const double farCentre = tile * largerOf(startPosition, endPosition) + tile / 2;
    const double nearCentre = tile * smallerOf(startPosition, endPosition) + tile / 2;
    double& position = alongRows ? y : x;
    if (dirX == 1 && position > farCentre) {
        position = farCentre;
        speed = 0;
        dirX = -1;
    } else if (dirX == -1 && position < nearCentre) {
        position = nearCentre;
        speed = 0;
        dirX = 1;
    }
    col = std::floor(x / tile);
    row = std::floor(y / tile);
}

void GameObject6::setParams(const data::PropRow& params) {
    TravellingBlimp::setParams(params);
    if (params.size() > 2) keepStart = argumentIsOne(params, 2);
    if (params.size() > 3) {
        // Holds only together with keepStart: chooseStart runs later in spawn and otherwise puts
        // the placed column in its place.
        startPosition = propNumberAt(params, 3);
        approachingStart = true;
    }
}

void GameObject6::chooseStart() {
    if (!keepStart) TravellingBlimp::chooseStart();
}

bool GameObject6::approachStep() {
    if (!approachingStart) return false;
    // dirX points from start to end, so the blimp must be placed ahead of the start column on that
    // line to meet it. The arriving step still returns true; bounds and resting begin with the
    // next one.
    move(dirX, 0, 0, false, false, false, kNoSpeedOverride);
    if (col == startPosition) approachingStart = false;
    return true;
}

void CircularBlimp::setParams(const data::PropRow& params) {
    if (!params.empty()) waitsForPlayer = propNumberAt(params, 0) == 1;
    if (params.size() > 1) radius = propNumberAt(params, 1);
    if (params.size() > 2) turnFactor = propNumberAt(params, 2);
    if (params.size() > 3) startAngle = propNumberAt(params, 3) * std::numbers::pi / 180;
    if (params.size() > 4) drawsChain = propNumberAt(params, 4) == 1;
    // Turns the angle into steps, so radius must be read first and maxSpeed set by init. With
    // tiles of 32, radius 2 and top speed 3, 90 degrees is 1.571 x 64 / 3, about 33.5 steps.
    angleCounter = startAngle / (maxSpeed / (tileSizeOf(*this) * radius));
}

void CircularBlimp::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                          const data::PropRow& params) {
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    // The blimp still stands at its placed point here; the first update moves it out onto the
    // circle, after which the centre could not be read from x and y.
    pivotX = x;
    pivotY = y;
}

void CircularBlimp::update() {
    if (playerAboard || !waitsForPlayer) moving = true;
    if (moving) angleCounter += 1;
    const double tile = tileSizeOf(*this);
    const double r = tile * radius;
    // Dividing by the radius keeps the pace along the circle at turnFactor x maxSpeed pixels a
    // step, whatever its size. A radius of 0 gives no finite position, which the test below
    // catches.
    const double w = turnFactor * maxSpeed / r;
    const double beforeX = x;
    const double nextX = std::round(std::cos(w * angleCounter) * r + pivotX);
    const double nextY = std::round(std::sin(w * angleCounter) * r + pivotY);
    // A circle that level arguments leave without a size keeps the blimp where it is.
    if (std::isfinite(nextX) && std::isfinite(nextY)) {
        const LevelView* view = root ? root->levelView.get() : nullptr;
        // Without a view the limits equal the new position, and the clamp changes nothing.
        const double width = view ? view->roomCols * tile : nextX;
        const double height = view ? view->roomRows * tile : nextY;
        x = std::min(std::max(nextX, 0.0), width);
        y = std::min(std::max(nextY, 0.0), height);
        col = std::floor(x / tile);
        row = std::floor(y / tile);
    }
    if (x != beforeX) carryRiders(*this, x > beforeX ? 1 : -1, std::fabs(x - beforeX));
    animate();
    followDeck();
}

void CircularBlimp::drawExtras(bool, bool beforeSprite) {
    LevelView* view = root ? root->levelView.get() : nullptr;
    if (!beforeSprite || !drawsChain || !view) return;
    const double fromX = view->interpolatedX(this) - view->scrollX;
    const double fromY = view->interpolatedY(this) - view->scrollY + chainDrop;
    const double toX = pivotX - view->scrollX;
    const double toY = pivotY - view->scrollY + chainDrop;
    // The order matters: the narrower light line is drawn over the wider dark one, which stays
    // visible as its edge.
    view->drawQuad(fromX, fromY, toX, toY, 4, 0x222222);
    view->drawQuad(fromX, fromY, toX, toY, 2, 0x999999);
}

void DroppingBlimp::setParams(const data::PropRow& params) {
    if (!params.empty()) targetRow = propNumberAt(params, 0);
}

void DroppingBlimp::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                          const data::PropRow& params) {
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    startRow = row;
    dirY = 1;
}

void DroppingBlimp::update() {
    // Starts from the start row; once moving, it goes on until it is back at the upper end with
    // the player off.
    if (playerAboard && !moving && row == startRow) moving = true;
    if (moving) {
        const double direction = playerAboard ? 1 : -1;
        if (direction != dirX) speed = 0;
        // dirX holds the vertical direction here, 1 down and -1 up, and goes in as the second
        // argument of move. A change of direction starts again from speed 0.
        dirX = direction;
        if (speed < maxSpeed && std::fmod(levelTime(*this), 3) == 0) speed += 1;
        move(0, dirX, 0, false, false, true, kNoSpeedOverride);
        const double tile = tileSizeOf(*this);
        const double lowCentre = tile * largerOf(targetRow, startRow) + tile / 2;
        const double highCentre = tile * smallerOf(targetRow, startRow) + tile / 2;
        if (dirX == 1 && y > lowCentre) {
            y = lowCentre;
            speed = 0;
        } else if (dirX == -1 && y < highCentre) {
            y = highCentre;
            speed = 0;
            if (!playerAboard) moving = false;
        }
        row = std::floor(y / tile);
        // Back at the top it rests a step before it bobs again.
        if (moving) bobCounter = 0;
    } else {
        // Travel leaves bobCounter at 0, so the first bob step lies just 0.37 pixels from spawnY.
        bob(false);
    }
    animate();
    followDeck();
}

void GameObject4::init() { initBlimp(*this, largeBlimp(4, "Static Blimp", "object_blimp_static"), 0); }

void GameObject5::init() {
    initBlimp(*this, smallBlimp(5, "Static Blimp Small", "object_blimp_static_small"), 0);
    bobCounter = std::round(350 * gameRandom());
}

// The game's own names spell "Horizonal".
void GameObject6::init() { initBlimp(*this, largeBlimp(6, "Horizonal Blimp", "object_blimp_horizontal"), 3); }

void GameObject7::init() {
    initBlimp(*this, smallBlimp(7, "Horizonal Blimp Small", "object_blimp_horizontal_small"), 2);
}

void GameObject8::init() {
    initBlimp(*this, largeBlimp(8, "Vertical Blimp", "object_blimp_vertical"), 3);
    // Set in init because chooseStart reads it during spawn to pick row over col.
    alongRows = true;
}

void GameObject9::init() {
    initBlimp(*this, smallBlimp(9, "Vertical Blimp Small", "object_blimp_vertical_small"), 2);
    alongRows = true;
}

void GameObject10::init() {
    initBlimp(*this, largeBlimp(10, "Circular Blimp", "object_blimp_circular"), 3);
    speed = maxSpeed;
}

void GameObject11::init() {
    initBlimp(*this, smallBlimp(11, "Circular Blimp Small", "object_blimp_circular_small"), 2);
    speed = maxSpeed;
    chainDrop = 30;
}

void GameObject12::init() { initBlimp(*this, largeBlimp(12, "Dropping Blimp", "object_blimp_drop"), 3); }
void GameObject13::init() { initBlimp(*this, smallBlimp(13, "Dropping Blimp Small", "object_blimp_drop_small"), 3); }

}  // namespace dumoGame::models::objects
