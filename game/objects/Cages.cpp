#include "Cages.h"

#include "ObjectLook.h"

namespace dumoGame::models::objects {

namespace {

ObjectLook cageLook(double type, const std::string& displayName, const std::string& sheet) {
    return {type, displayName, sheet, 164, 192, 1, 1, 82, 96, 18, 16, {-16, -16, 16, 16}};
}

}  // namespace

void GameObject19::init() {
    applyLook(*this, cageLook(19, "Cage", "object_cage"));
    facing = -1;
}

void GameObject20::init() {
    GameObject19::init();
    applyLook(*this, cageLook(20, "Cage Flipped", "object_cageflipped"));
    facing = 1;
    barsOffsetX = 40;
}

}  // namespace dumoGame::models::objects
