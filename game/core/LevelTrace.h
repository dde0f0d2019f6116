#pragma once
// The developer trace of a level step: what the player, the camera and the
// actors are doing, one line per subject, for scripted runs to compare.

#include <cstdint>
#include <string>
#include <vector>

namespace dumoGame {

class GameRoot;

// The lines of level step `step`; the room's doors and ladders come first at step 1.
std::vector<std::string> levelTrace(const GameRoot& root, int32_t step);

}  // namespace dumoGame
