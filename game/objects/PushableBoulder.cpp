#include "PushableBoulder.h"

namespace dumoGame::models::objects {

void GameObject2::init() {
    applyLook(*this, {2, "Pushable Boulder", "object_pushboulder", 96, 96, 30, 1, 48, 48, 48, 80, {-40, -56, 80, 72}});
    isPlatform = true;
    riderSpeed = 8;
    pushable = true;
    saveAtCheckpoint = true;
}

void GameObject2::saveState() { writeRow({}, true); }

}  // namespace dumoGame::models::objects
