#include "Ladder.h"

#include "ObjectLook.h"

namespace dumoGame::models::objects {

void GameObject3::init() { applyLook(*this, {3, "Ladder", "ladder_sheet", 32, 32, 3, 1, 16, 16, 16, 16, {-16, -16, 32, 32}}); }

}  // namespace dumoGame::models::objects
