#pragma once
// The pointer (mouse or finger) as one logic step sees it.

namespace engine {

struct PointerState {
    float x = -1, y = -1;   // logical stage units; x below 0: no pointer
    bool down = false;      // a button or finger is down now
    bool pressed = false;   // it went down during this step
    bool released = false;  // it went up during this step
};

}  // namespace engine
