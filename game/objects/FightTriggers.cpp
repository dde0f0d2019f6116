#include "FightTriggers.h"

#include <string>

#include "ObjectLook.h"

namespace dumoGame::models::objects {

namespace {

// Both are an empty picture over a zone one tile wide and four high.
ObjectLook triggerLook(double type, const std::string& displayName) {
    return {type, displayName, "blanksprite_sheet", 32, 128, 1, 1, 16, 64, 16, 16, {-16, -16, 32, 128}};
}

}  // namespace

void GameObject29::init() { applyLook(*this, triggerLook(29, "Start Fight")); }

void GameObject30::init() { applyLook(*this, triggerLook(30, "End Fight")); }

}  // namespace dumoGame::models::objects
