// Characters standing on a level object: landing on its top, the rider
// lists, and the test each step of whether the object still carries them.
// A character rides at most one object, and is listed as a rider by exactly
// the object it rides: the lists hold raw pointers, so every way off an
// object goes through the lists (a rider removed or deleted gets off first,
// an object deleted lets go of its riders).

#include <algorithm>

#include "GameObject.h"

namespace dumoGame::models {

GameObject::~GameObject() {
    for (Character* rider : riders) {
        if (rider->ridingObject != this) continue;
        rider->riding = false;
        rider->ridingObject = nullptr;
    }
}

void GameObject::checkLanding(Character* rider, bool wasRiding) {
    const double left = x + hitBox.x;
    const double right = left + hitBox.width;
    if (!(rider->x + rider->halfWidth > left && right > rider->x - rider->halfWidth)) return;
    const double surface = y - anchorY + topSurfaceOffset;
    if (!(rider->y + rider->feetOffset >= surface - 3 && rider->y < surface + 10)) return;
    // A falling rider lands; one on the ground only when the object it stood
    // on has just let it go.
    if (rider->airborne ? rider->vy >= 0 : !rider->riding && wasRiding) onRiderLand(rider);
}

void GameObject::onRiderLand(Character* character) {
    if (inactive) return;
    addRider(character);
}

void GameObject::addRider(Character* character) {
    if (character->ridingObject && character->ridingObject != this) character->ridingObject->onRiderLeave(character);
    if (std::find(riders.begin(), riders.end(), character) == riders.end()) {
        riders.push_back(character);
        riderLandX.push_back(character->x);
    }
    character->airborne = false;
    character->riding = true;
    character->ridingObject = this;
}

void GameObject::onRiderLeave(Character* character) {
    // A character that rides another object stays on that one.
    if (character->ridingObject == this || !character->ridingObject) {
        character->riding = false;
        character->ridingObject = nullptr;
    }
    dropRider(character);
}

void GameObject::dropRider(const Character* character) {
    const auto at = std::find(riders.begin(), riders.end(), character);
    if (at == riders.end()) return;
    const auto index = at - riders.begin();
    riders.erase(at);
    if (index < std::ssize(riderLandX)) riderLandX.erase(riderLandX.begin() + index);
}

bool GameObject::carriesRider(Character* character) {
    const double left = x + hitBox.x;
    const double right = left + hitBox.width;
    // Touching edges still carry.
    const bool over = !(left > character->x + character->halfWidth) && !(character->x - character->halfWidth > right);
    const bool rising = character->airborne && character->vy < 0;
    if (over && !rising && !noRide && character->slopeKind == 0) return true;
    onRiderLeave(character);
    return false;
}

}  // namespace dumoGame::models
