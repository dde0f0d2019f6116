#include "CrackerBlocks.h"

#include <string>

#include "ObjectLook.h"

namespace dumoGame::models::objects {

namespace {

// The sizes differ in picture and hit box; the anchor is shared.
ObjectLook blockLook(double type, double cellWidth, double cellHeight, const Rect& hitBox) {
    const std::string n = std::to_string(int(type) - 20);
    return {type, "Cracker Block " + n, "object_crackerblock" + n, cellWidth, cellHeight, 1, 1,
            cellWidth / 2, cellHeight / 2, 16, 20, hitBox};
}

}  // namespace

void GameObject21::init() { applyLook(*this, blockLook(21, 32, 32, {-20, -20, 40, 40})); }

void GameObject22::init() {
    GameObject21::init();
    applyLook(*this, blockLook(22, 32, 64, {-20, -20, 40, 72}));
}

void GameObject23::init() {
    GameObject21::init();
    applyLook(*this, blockLook(23, 64, 32, {-20, -20, 72, 40}));
}

void GameObject24::init() {
    GameObject21::init();
    applyLook(*this, blockLook(24, 64, 64, {-20, -20, 72, 72}));
}

void GameObject25::init() {
    GameObject21::init();
    applyLook(*this, blockLook(25, 64, 96, {-20, -20, 72, 104}));
}

}  // namespace dumoGame::models::objects
