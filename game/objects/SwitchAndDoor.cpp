/*
 * A floor switch and a door, both built on the shared active and inactive states. For the switch,
 * active means up and inactive pressed; for the door, active means open and inactive closed. A
 * landing rider starts the switch's press, and its animation frame then sets how deep the riders
 * stand. The door blocks its column while closed and keeps a separate front effect, whose drawing
 * order it decides on each step. Both write their state back in the order that setParams reads it.
 */
#include "SwitchAndDoor.h"

#include "CustomerChar.h"
#include "Effect.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "ObjectLook.h"
#include "ObjectSteps.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"

namespace dumoGame::models::objects {

namespace {

using managers::propValueToNumber;

void playSound(const GameObject& object, const char* name) {
    if (object.root && object.root->soundManager) object.root->soundManager->playSound(name, false, -1, 0);
}

// Starts active (1) or inactive (anything else).
void startIn(GameObject& object, bool startsActive) {
    // The two flags are set as opposites, so an object never starts as both or neither.
    object.active = startsActive;
    object.inactive = !startsActive;
}

}  // namespace

void GameObject17::init() {
    applyLook(*this, {.type = 17, .displayName = "Switch", .sheetName = "object_switch", .cellWidth = 64,
                      .cellHeight = 32, .sheetColumns = 10, .sheetRows = 1, .cellCenterX = 32, .cellCenterY = 16,
                      .anchorX = 16, .anchorY = 16, .hitBox = {.x = -16, .y = -16, .width = 64, .height = 32},
                      .feetOffset = 15, .halfWidth = 15, .headHeight = 15});
    maxHealth = health = 3;
    inFront = false;
    isPlatform = true;
    isMovingPlatform = true;
    riderSpeed = 8;
    acceptsBullets = acceptsWeapons = acceptsObjects = false;
    // Frame 0 is the button fully up and 9 fully down. The moving cycles cover 1 to 8 between
    // them, in opposite orders, and the frame also indexes pressOffsets.
    activeCycle = listCycle("active", 0, {0});
    inactiveCycle = listCycle("inactive", 0, {9});
    activatingCycle = listCycle("activating", -1, {8, 7, 6, 5, 4, 3, 2, 1});
    deactivatingCycle = listCycle("deactivating", -1, {1, 2, 3, 4, 5, 6, 7, 8});
}

void GameObject17::setParams(const data::PropRow& params) {
    // An argument that is absent leaves its field as it was.
    if (!params.empty()) startIn(*this, argumentIsOne(params, 0));
    if (params.size() > 1) keptNumber = propValueToNumber(params[1]);
}

void GameObject17::onRiderLand(Character* character) {
    // The rider is taken before the press begins. The other way round, the deactivating test could
    // turn away the very character who pressed the button.
    if (!inactive && !deactivating) GameObject::onRiderLand(character);
    // An unarmed switch still carries its rider but stays up.
    if (active && armed) startDeactivating();
}

void GameObject17::startDeactivating() {
    GameObject::startDeactivating();
    playSound(*this, "step_switch.wav");
}

void GameObject17::update() {
    // Runs even while the switch is hurt, as it comes before the early return.
    storeRestorePoint(false);
    if (hurt) return;
    animate();
    // The order matters: the new frame gives the depth, and the depth places the riders. Frame 4
    // puts the top 12 pixels down, frame 9 puts it 32 down. Moving the riders earlier would leave
    // them a step behind the button.
    topSurfaceOffset = offsetAtFrame(pressOffsets, frame, topSurfaceOffset);
    keepRidersOnTop(*this);
}

void GameObject17::saveState() {
    writeRow({data::PropValue(active ? 1.0 : 0.0), data::PropValue(keptNumber)}, false);
}

void GameObject17::onRemove() { saveState(); }

bool GameObject17::isOnScreen() { return inColumnWindow(4); }

void GameObject18::init() {
    applyLook(*this, {.type = 18, .displayName = "Door", .sheetName = "object_door", .cellWidth = 50, .cellHeight = 136,
                      .sheetColumns = 11, .sheetRows = 1, .cellCenterX = 25, .cellCenterY = 68, .anchorX = 16,
                      .anchorY = 16, .hitBox = {.x = -26, .y = -26, .width = 52, .height = 52}});
    maxHealth = health = 3;
    inFront = false;
    // The closed door stamps a strip one tile wide and four high into the collision, and the open
    // one does not, so the way is clear.
    stampKind = "collision";
    stampOffsetX = stampOffsetY = 0;
    stampWidth = 1;
    stampHeight = 4;
    stampWhenActive = false;
    stampWhenInactive = true;
    // Open unless the level's first argument says otherwise.
    active = true;
    signalsOnActivate = true;
    activateSignal = 1;
    signalsOnDeactivate = false;
    signalMode = 1;
    shakeOnChange = true;
    shakeAmount = 6;
    shakeFrames = 8;
    // Frame 10 is fully open and 0 fully closed; opening plays 1 to 9 and closing plays them
    // backwards.
    activeCycle = AnimDef("active", 1, 0, 10, 10, 10);
    inactiveCycle = AnimDef("inactive", 1, 0, 0, 0, 0);
    activatingCycle = listCycle("activating", -1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    deactivatingCycle = listCycle("deactivating", -1, {9, 8, 7, 6, 5, 4, 3, 2, 1});
}

void GameObject18::setParams(const data::PropRow& params) {
    // Each argument is checked by itself, so a short row keeps the defaults from init for the
    // rest.
    if (!params.empty()) startIn(*this, argumentIsOne(params, 0));
    if (params.size() > 1) savesOnChange = argumentIsOne(params, 1);
    if (params.size() > 2) signalMode = propValueToNumber(params[2]);
    if (params.size() > 3) signalTotal = propValueToNumber(params[3]);
}

void GameObject18::spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                         const data::PropRow& params) {
    // The base places the door first, because the front is created at the x and y it sets.
    GameObject::spawn(atCol, atRow, objectId, objectRoom, placementNumber, params);
    if (root && root->effectManager)
        frontEffectId = root->effectManager->createEffect(x, y, "DoorFrontEffect", "", false, 0, 0);
}

void GameObject18::activate() {
    GameObject::activate();
    playSound(*this, "papow.wav");
}

void GameObject18::deactivate() {
    GameObject::deactivate();
    playSound(*this, "papow.wav");
}

void GameObject18::update() {
    if (hurt) return;
    animate();
    // Looked up by id on each step, since the effect may no longer exist. Without it or a player,
    // the drawing order stays as it was.
    Effect* front = root && root->effectManager ? root->effectManager->getEffect(frontEffectId) : nullptr;
    const characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (!front || !player) return;
    // A closed door covers a player on its left, whom its front would not.
    const bool coversPlayer = inactive && player->x < x;
    inFront = coversPlayer;
    // Closed with the player on the left, the door and its front are both drawn over the player.
    // Closed with the player on the right or level with it, neither is. When not closed, the front
    // alone is, so the player passes between the two.
    front->inFront = coversPlayer || !inactive;
}

void GameObject18::onRemove() {
    // The door made this effect and has to take it along. An id of -1 means none was created.
    if (frontEffectId != -1 && root && root->effectManager) root->effectManager->removeEffect(frontEffectId, false);
}

void GameObject18::saveState() {
    writeRow({data::PropValue(active ? 1.0 : 0.0), data::PropValue(savesOnChange ? 1.0 : 0.0),
              data::PropValue(signalMode), data::PropValue(signalTotal)},
             false);
}

bool GameObject18::isOnScreen() { return inColumnWindow(4); }

}  // namespace dumoGame::models::objects
