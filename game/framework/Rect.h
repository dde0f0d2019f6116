#pragma once

namespace dumoGame::models {

// A rectangle in room pixels. Hit boxes and test rectangles are relative to
// an actor's position until Character::getWorldRect moves them.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace dumoGame::models
