#include "CagePulley.h"

#include "ObjectLook.h"

namespace dumoGame::models::objects {

void GameObject1::init() {
    applyLook(*this, {1, "Cage Pulley", "object_cagepulley", 104, 184, 30, 1, 52, 92, 16, 22, {-16, -16, 104, 60}});
}

void GameObject1::saveState() { writeRow({}, true); }

}  // namespace dumoGame::models::objects
