#include "Checkpoint.h"

#include "ObjectLook.h"

namespace dumoGame::models::objects {

void GameObject28::init() {
    applyLook(*this,
              {28, "Checkpoint", "object_checkpoint", 50, 87, 17, 1, 25, 43, 25, 70, {-20, -27, 40, 40}, 15, 15, 15});
}

}  // namespace dumoGame::models::objects
