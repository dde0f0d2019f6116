#include "Blimps.h"

#include <string>

namespace dumoGame::models::objects {

namespace {

// The two sizes of blimp: picture, hit box and body.
ObjectLook largeBlimp(double type, const std::string& displayName, const std::string& sheet) {
    return {type, displayName, sheet, 96, 110, 14, 1, 48, 55, 48, 32, {-32, -16, 64, 80}, 15, 20, 15};
}

ObjectLook smallBlimp(double type, const std::string& displayName, const std::string& sheet) {
    return {type, displayName, sheet, 64, 73, 14, 1, 32, 36, 32, 32, {-20, -16, 40, 50}, 15, 15, 15};
}

void initBlimp(Blimp& blimp, const ObjectLook& look) {
    applyLook(blimp, look);
    blimp.isPlatform = true;
}

}  // namespace

void GameObject4::init() { initBlimp(*this, largeBlimp(4, "Static Blimp", "object_blimp_static")); }
void GameObject5::init() { initBlimp(*this, smallBlimp(5, "Static Blimp Small", "object_blimp_static_small")); }
// The game's own names spell "Horizonal".
void GameObject6::init() { initBlimp(*this, largeBlimp(6, "Horizonal Blimp", "object_blimp_horizontal")); }
void GameObject7::init() {
    initBlimp(*this, smallBlimp(7, "Horizonal Blimp Small", "object_blimp_horizontal_small"));
}
void GameObject8::init() { initBlimp(*this, largeBlimp(8, "Vertical Blimp", "object_blimp_vertical")); }
void GameObject9::init() { initBlimp(*this, smallBlimp(9, "Vertical Blimp Small", "object_blimp_vertical_small")); }
void GameObject10::init() { initBlimp(*this, largeBlimp(10, "Circular Blimp", "object_blimp_circular")); }
void GameObject11::init() {
    initBlimp(*this, smallBlimp(11, "Circular Blimp Small", "object_blimp_circular_small"));
}
void GameObject12::init() { initBlimp(*this, largeBlimp(12, "Dropping Blimp", "object_blimp_drop")); }
void GameObject13::init() { initBlimp(*this, smallBlimp(13, "Dropping Blimp Small", "object_blimp_drop_small")); }

}  // namespace dumoGame::models::objects
