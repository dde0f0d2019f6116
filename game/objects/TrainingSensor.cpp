#include "TrainingSensor.h"

#include "ObjectLook.h"

namespace dumoGame::models::objects {

void GameObject33::init() {
    applyLook(*this, {33, "Training Sensor", "blanksprite_sheet", 64, 64, 1, 1, 32, 32, 16, 16, {-16, -16, 64, 64}});
}

}  // namespace dumoGame::models::objects
