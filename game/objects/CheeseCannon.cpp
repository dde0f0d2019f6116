#include "CheeseCannon.h"

namespace dumoGame::models::objects {

void GameObject26::init() {
    applyLook(*this,
              {26, "Cheese Cannon", "object_cheesecannon", 56, 86, 7, 1, 28, 43, 28, 68, {-20, -27, 40, 50}, 15, 15, 15});
}

}  // namespace dumoGame::models::objects
