/*
 * Supplies do-nothing defaults for many of the virtual operations, together with queries that
 * place an actor against rectangles, the player and the visible part of the level. The sound and
 * view queries reach the player or the level view through root on each call, and answer 0 or false
 * when either is null. Riding is a link the actor does not own, so it signs off at the object
 * before dropping the pointer.
 */
#include "Character.h"

#include <algorithm>
#include <cmath>

#include "CustomerChar.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "Json.h"
#include "LevelView.h"

namespace dumoGame::models {

namespace {

// Sounds are placed against the player: pan over one stage width, volume
// fading out over 500 pixels down to a floor that keeps distant sounds audible.
constexpr double kPanWidth = 700;
constexpr double kHearingDistance = 500;
// The floor takes over at 425 pixels, as (500 - 425) / 500 = 0.15.
constexpr double kQuietestVolume = 0.15;

}  // namespace

Character::Character(GameRoot* gameRoot) : root(gameRoot) {}

Character::~Character() { leaveRidingObject(); }

void Character::init() {}
void Character::update() {}
void Character::onRemove() {}
void Character::die(double) {}
void Character::onCycleStop() {}
void Character::onCycleComplete() {}
bool Character::tryEnterGap(double) { return false; }
bool Character::isCeilingBlocked() { return false; }
void Character::onRoomEdge(double, double) {}
bool Character::isPlayer() const { return false; }
bool Character::isRoomLocked() const { return false; }
void Character::onFallOut(double) {}

void Character::leaveRidingObject() {
    // The object must still be alive here. A second call finds a null pointer and skips this.
    if (ridingObject) ridingObject->onRiderLeave(this);
    riding = false;
    ridingObject = nullptr;
}

void Character::storeRestorePoint(bool forWholeStep) {
    restoreX = x;
    restoreY = y;
    restoreSlopeKind = slopeKind;
    // Raised but not lowered here: a later call with false moves the point and leaves the flag as
    // it was.
    if (forWholeStep) restoreForStep = true;
}

bool Character::hitTestRect(const Rect& rect, const Rect* box) const {
    const Rect& own = box ? *box : hitBox;
    if (std::isnan(x) || std::isnan(y)) return false;
    // Written as !(> 0) so that a NaN size counts as empty too.
    if (!(rect.width > 0) || !(rect.height > 0) || !(own.width > 0) || !(own.height > 0)) return false;
    return rect.x + rect.width > x + own.x && rect.x < x + own.x + own.width && rect.y + rect.height > y + own.y &&
           rect.y < y + own.y + own.height;
}

Rect Character::getWorldRect(const Rect* box) const {
    const Rect& own = box ? *box : hitBox;
    return {.x = own.x + x, .y = own.y + y, .width = own.width, .height = own.height};
}

double Character::soundPan() const {
    const Character* player = root ? root->player.get() : nullptr;
    if (!player) return 0;
    // An actor 350 pixels to the right of the player gets 0.5.
    return std::clamp((x - player->x) / kPanWidth, -1.0, 1.0);
}

double Character::soundVolume() const {
    const Character* player = root ? root->player.get() : nullptr;
    if (!player) return 0;
    const double distance = std::hypot(x - player->x, y - player->y);
    return std::clamp((kHearingDistance - distance) / kHearingDistance, kQuietestVolume, 1.0);
}

bool Character::isInView() const {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    if (!view) return false;
    return col >= view->firstCol && col <= view->lastCol && row >= view->firstRow && row <= view->lastRow;
}

bool Character::inColumnWindow(double margin) const {
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // The bounds are strict: for whole columns a margin of 1 admits the same ones as isInView, and
    // 0 drops the outermost two.
    return view && col > view->firstCol - margin && col < view->lastCol + margin;
}

Rect Character::readConfigRect(const engine::JsonValue& classEntry, const char* key) {
    const engine::JsonValue* member = classEntry.find(key);
    // Anything but an array of exactly four items yields a default Rect, not an error.
    if (!member || member->type != engine::JsonType::Array || member->items.size() != 4) return {};
    const auto& v = member->items;
    return {.x = engine::jsonToNumber(&v[0]), .y = engine::jsonToNumber(&v[1]), .width = engine::jsonToNumber(&v[2]),
            .height = engine::jsonToNumber(&v[3])};
}

}  // namespace dumoGame::models
