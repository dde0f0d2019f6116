#include "SpikeBed.h"

#include "ObjectLook.h"

namespace dumoGame::models::objects {

void GameObject31::init() {
    applyLook(*this, {31, "Spike Bed", "object_spikebed", 640, 90, 1, 1, 320, 45, 16, 16, {-16, 0, 64, 48}});
}

}  // namespace dumoGame::models::objects
