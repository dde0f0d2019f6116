#include "SaucePools.h"

#include <string>

#include "ObjectLook.h"

namespace dumoGame::models::objects {

namespace {

// The Rainbow Sauce's sheet has a third row of cells for the pool's bottom.
ObjectLook poolLook(double type, const std::string& displayName, const std::string& sheet, double sheetRows) {
    return {type, displayName, sheet, 64, 64, 29, sheetRows, 32, 32, 16, 16};
}

}  // namespace

void GameObject27::init() { applyLook(*this, poolLook(27, "BBQ Quicksauce", "object_bbqsauce", 2)); }

void GameObject32::init() {
    GameObject27::init();
    applyLook(*this, poolLook(32, "Rainbow Sauce", "object_rainbowsauce", 3));
}

}  // namespace dumoGame::models::objects
