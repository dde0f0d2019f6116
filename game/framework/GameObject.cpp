// The level object's life outside its riders: spawning on its tile, the
// activation state machine, level-event signals and camera pans, trigger
// names, tile stamping and the row written back into the room.

#include "GameObject.h"

#include <algorithm>
#include <cmath>

#include "Camera.h"
#include "DataManager.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "Room.h"
#include "TileManager.h"

namespace dumoGame::models {

namespace {

constexpr double kLevelObject = 1;
constexpr double kEnemy = 2;

double tileSizeOf(const GameRoot* root) { return root && root->levelView ? root->levelView->tileSize : 32; }

// The offsets from `first` (a cell coordinate) along one side of a stamped
// block of `size` cells that land inside a grid side of `cells` cells: the
// tile manager would ignore the others, and a block size taken from a level
// row may be huge.
struct OffsetRange {
    double from = 0;
    double to = 0;  // exclusive
};
OffsetRange cellsInside(double first, double size, double cells) {
    if (!std::isfinite(first) || !(size > 0)) return {};
    return {std::max(0.0, std::ceil(-first)), std::min(size, cells - first)};
}

}  // namespace

CycleTable GameObject::baseCycles;

GameObject::GameObject(GameRoot* gameRoot)
    : Character(gameRoot), activeCycle(baseCycles["activeCycleFrames"]),
      inactiveCycle(baseCycles["inactiveCycleFrames"]), activatingCycle(baseCycles["activatingCycleFrames"]),
      deactivatingCycle(baseCycles["deactivatingCycleFrames"]) {}

void GameObject::loadBaseCycles(const engine::JsonValue& entry) { parseCycleTable(entry, baseCycles); }

void GameObject::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                       const data::PropRow& params) {
    init();
    id = objectId;
    room = objectRoom;
    number = placementNumber;
    // Arguments may measure from the tile (an area reaching to the room's edge).
    col = atCol;
    row = atRow;
    setParams(params);
    col = atCol;
    row = atRow;
    const double tile = tileSizeOf(root);
    x = tile * col + tile / 2;
    y = tile * row + tile / 2;
    spawnY = y;
    if ((active && stampWhenActive) || (!active && stampWhenInactive)) stampTiles();
    prevX = x;
    prevY = y;
}

void GameObject::setParams(const data::PropRow&) {}
void GameObject::saveState() {}
void GameObject::onLinkedEnemyGone() {}
void GameObject::drawExtras(bool, bool) {}
void GameObject::onResume() {}
void GameObject::takeHit(double) {}

void GameObject::grab(Character*) { grabbed = true; }
void GameObject::release() { grabbed = false; }
double GameObject::grabFactor() { return 1.0; }

bool GameObject::isOnScreen() { return root && root->levelView && root->levelView->isOnScreen(this); }

void GameObject::update() {
    // Off screen the object does not animate.
    if (root && root->levelView && root->levelView->isOnScreen(this)) animate();
}

const AnimDef& GameObject::currentCycle() {
    if (activating) return activatingCycle;
    if (deactivating) return deactivatingCycle;
    return active ? activeCycle : inactiveCycle;
}

// The state cycles are named so that the activating one's name contains
// "activating" and the deactivating one's "deactivating".
void GameObject::onCycleComplete() {
    if (cycleName.find("deactivating") != std::string::npos)
        deactivate();
    else if (cycleName.find("activating") != std::string::npos)
        activate();
}

void GameObject::startActivating() {
    if (activating) return;
    activating = true;
    deactivating = false;
    inactive = false;
}

void GameObject::startDeactivating() {
    if (deactivating) return;
    deactivating = true;
    activating = false;
    active = false;
}

void GameObject::activate() { settle(true); }

void GameObject::deactivate() { settle(false); }

void GameObject::settle(bool nowActive) {
    active = nowActive;
    inactive = !nowActive;
    activating = deactivating = false;
    // A block stamped in both states, or in neither, stays as it is.
    const bool stampedNow = nowActive ? stampWhenActive : stampWhenInactive;
    const bool stampedBefore = nowActive ? stampWhenInactive : stampWhenActive;
    if (stampedNow && !stampedBefore) stampTiles();
    if (stampedBefore && !stampedNow) unstampTiles();
    // A pan brought the camera here: it goes back to the player from where it stands.
    if (panBackPending) {
        if (root && root->playState && root->camera)
            root->playState->startPan(root->camera->x, root->camera->y, "player", number);
        panBackPending = false;
    }
    if (shakeOnChange && root && root->camera) root->camera->startShake(shakeAmount, shakeFrames);
    if (nowActive ? signalsOnActivate : signalsOnDeactivate)
        signalTargets(nowActive ? activateSignal : deactivateSignal, false);
    if (savesOnChange) saveState();
}

void GameObject::signalTargets(double delta, bool instant) {
    if (!root) return;
    // A signal may change the targets (an object linked again), so each entry is copied first.
    for (size_t i = 0; i < targets.size(); ++i) {
        const std::vector<double> target = targets[i];
        if (target.size() < 2) continue;
        const bool withPan = targetFlagA != 0 && targetFlagB == double(i + 1);
        if (target[1] == kLevelObject && root->objectManager)
            root->objectManager->signalObject(room, target[0], withPan, delta, instant);
        else if (target[1] == kEnemy && root->enemyManager)
            root->enemyManager->signalEnemy(room, target[0], withPan, delta, instant);
    }
}

void GameObject::receiveSignal(double delta, bool withPan, bool instant) {
    signalTotal += delta;
    if (signalTotal < 0) signalTotal = 0;
    // A disarmed object still counts, so that it reacts to the right total once armed again.
    if (!armed) return;
    const bool canActivate = !activating && !active;
    const bool canDeactivate = !deactivating && !inactive;
    // Mode 1 activates at the count and deactivates below it, mode 2 the
    // reverse, and mode 3 toggles; above the count only mode 3 acts.
    const auto activateElseDeactivate = [&] {
        if (canActivate)
            requestActivate(withPan, instant);
        else if (canDeactivate)
            requestDeactivate(withPan, instant);
    };
    const auto deactivateElseActivate = [&] {
        if (canDeactivate)
            requestDeactivate(withPan, instant);
        else if (canActivate)
            requestActivate(withPan, instant);
    };
    if (signalTotal == triggerCount) {
        if (signalMode == 1 && canActivate) requestActivate(withPan, instant);
        if (signalMode == 2 && canDeactivate) requestDeactivate(withPan, instant);
        if (signalMode == 3) activateElseDeactivate();
    } else if (signalTotal < triggerCount) {
        if (signalMode == 1 && canDeactivate) requestDeactivate(withPan, instant);
        if (signalMode == 2 && canActivate) requestActivate(withPan, instant);
        if (signalMode == 3) deactivateElseActivate();
    } else if (signalTotal > triggerCount) {
        if (signalMode == 3) deactivateElseActivate();
    }
}

void GameObject::requestActivate(bool withPan, bool instant) {
    if (instant)
        activate();
    else if (!withPan)
        startActivating();
    else
        waitForPan("activate");
}

void GameObject::requestDeactivate(bool withPan, bool instant) {
    if (instant)
        deactivate();
    else if (!withPan)
        startDeactivating();
    else
        waitForPan("deactivate");
}

// The camera pans to the object first; the play state reports its arrival
// (runPendingCommand).
void GameObject::waitForPan(const char* command) {
    pendingCommand = command;
    waitingForPan = true;
    if (root && root->playState) root->playState->startPan(x, y, "1", number);
}

// The camera has reached the object: the command that waited for it starts
// the object's cycle, at whose end the object pans the camera back.
void GameObject::runPendingCommand() {
    if (!waitingForPan) return;
    if (pendingCommand == "activate")
        startActivating();
    else if (pendingCommand == "deactivate")
        startDeactivating();
    panBackPending = true;
    waitingForPan = false;
}

bool GameObject::containsName(const std::vector<std::string>& list, const std::string& triggerName) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& entry) { return entry == "all" || entry == triggerName; });
}

bool GameObject::acceptsTrigger(const std::string& kind, const std::string& triggerName) const {
    if (kind == "bullet") return acceptsBullets && containsName(bulletTriggers, triggerName);
    if (kind == "object") return acceptsObjects && containsName(objectTriggers, triggerName);
    if (kind == "weapon") return acceptsWeapons && containsName(weaponTriggers, triggerName);
    return false;
}

void GameObject::stampTiles() { markStampedCells(&TileManager::addTileKind); }

void GameObject::unstampTiles() { markStampedCells(&TileManager::removeTileKind); }

void GameObject::markStampedCells(void (TileManager::*mark)(double, double, std::string_view)) {
    // Level teardown deletes the room and the tile manager before the objects.
    TileManager* tiles = root ? root->tileManager.get() : nullptr;
    const data::Room* current = root && root->dataManager ? root->dataManager->currentRoom : nullptr;
    if (!tiles || !current || current->tileArray.empty()) return;
    const double firstCol = col + stampOffsetX;
    const double firstRow = row + stampOffsetY;
    const OffsetRange rows = cellsInside(firstRow, stampHeight, double(current->tileArray.size()));
    const OffsetRange cols = cellsInside(firstCol, stampWidth, double(current->tileArray.front().size()));
    for (double r = rows.from; r < rows.to; ++r)
        for (double c = cols.from; c < cols.to; ++c) (tiles->*mark)(firstCol + c, firstRow + r, stampKind);
}

void GameObject::writeRow(const data::PropRow& arguments, bool grow) const {
    data::Room* current = root && root->dataManager ? root->dataManager->currentRoom : nullptr;
    if (!current) return;
    data::PropRow saved{data::PropValue(type), data::PropValue(col), data::PropValue(row),
                        data::PropValue(signalTotal)};
    saved.insert(saved.end(), arguments.begin(), arguments.end());
    current->setObjectArgs(id - 1, saved, grow);
}

}  // namespace dumoGame::models
