#include "Berries.h"

namespace dumoGame::models::objects {

namespace {

ObjectLook berryLook(double type, const std::string& displayName, const std::string& sheet) {
    return {type, displayName, sheet, 55, 55, 23, 1, 27, 27, 27, 27, {-20, -27, 40, 50}, 15, 15, 15};
}

}  // namespace

void GameObject14::init() {
    applyLook(*this, berryLook(14, "Drop Berry", "object_dropberry"));
    isPlatform = true;
}

void GameObject15::init() {
    applyLook(*this, berryLook(15, "On Berry", "object_onberry"));
    isPlatform = true;
    isMovingPlatform = true;
}

void GameObject16::init() {
    GameObject15::init();
    applyLook(*this, berryLook(16, "Off Berry", "object_offberry"));
}

}  // namespace dumoGame::models::objects
