// The player's two-layer animation as the level view reads it.

#include <cmath>

#include "CustomerChar.h"

namespace dumoGame::models::characters {

// An attack shifts the torso against the feet, by the feet's cell.
double CustomerChar::torsoOffsetX() const {
    if (!attacking) return 0;
    if (!(footFrame >= 0) || footFrame >= static_cast<double>(torsoOffsetsX.size())) return std::nan("");
    return torsoOffsetsX[static_cast<std::size_t>(footFrame)];
}

double CustomerChar::torsoOffsetY() const {
    if (!attacking) return 0;
    if (!(footFrame >= 0) || footFrame >= static_cast<double>(torsoOffsetsY.size())) return std::nan("");
    return torsoOffsetsY[static_cast<std::size_t>(footFrame)];
}

}  // namespace dumoGame::models::characters
