// The player's passes over the level objects: its attacks and ground pounds
// hit the objects that take them, and a boulder it walks into is pushed.

#include "CustomerChar.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "ObjectManager.h"

namespace dumoGame::models::characters {

Rect CustomerChar::attackArea() const {
    return {.x = x + torsoOffsetX() + attackRect.x, .y = y + torsoOffsetY() + attackRect.y, .width = attackRect.width,
            .height = attackRect.height};
}

void CustomerChar::attackObjects() {
    managers::ObjectManager* objects = root ? root->objectManager.get() : nullptr;
    if (!objects) return;
    bool hit = false;
    bool pushedFound = false;
    // A hit object may remove itself or others: the length is read again each step.
    for (size_t i = 0; i < objects->liveList.size(); ++i) {
        GameObject* object = objects->liveList[i];
        if (!object) continue;
        const bool inHitFrames =
            attackCanHit && attacking && attackFirstFrame <= listIndex && listIndex <= attackLastFrame;
        if (inHitFrames && object->hitTestRect(attackArea()) && object->acceptsTrigger("weapon", "punch")) {
            object->takeHit(1);
            hit = true;
        }
        if (object->pushable && object->beingPushed) pushedFound = true;
    }
    // A powertool keeps hitting through its frames.
    if (hit && !hasPowertool()) attackCanHit = false;
    if (pushedFound && !airborne && !attacking && !Character::hurt && !ducking) {
        pushing = wasPushing = true;
        finishingPush = false;
    } else {
        pushing = false;
        if (wasPushing) {
            finishingPush = true;
            wasPushing = false;
        }
    }
}

void CustomerChar::poundObjects() {
    managers::ObjectManager* objects = root ? root->objectManager.get() : nullptr;
    if (!pounding || !objects) return;
    const Rect feet = getWorldRect(&poundRect);
    for (size_t i = objects->liveList.size(); i-- > 0;) {
        if (i >= objects->liveList.size()) continue;
        GameObject* object = objects->liveList[i];
        if (object && object->hitTestRect(feet) && object->acceptsTrigger("weapon", "Pound")) object->takeHit(1);
    }
}

}  // namespace dumoGame::models::characters
