#include "SwitchAndDoor.h"

#include "ObjectLook.h"

namespace dumoGame::models::objects {

void GameObject17::init() {
    applyLook(*this, {17, "Switch", "object_switch", 64, 32, 10, 1, 32, 16, 16, 16, {-16, -16, 64, 32}, 15, 15, 15});
    isPlatform = true;
    isMovingPlatform = true;
    riderSpeed = 8;
}

void GameObject18::init() {
    applyLook(*this, {18, "Door", "object_door", 50, 136, 11, 1, 25, 68, 16, 16, {-26, -26, 52, 52}});
}

}  // namespace dumoGame::models::objects
