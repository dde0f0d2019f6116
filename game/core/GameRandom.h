#pragma once

namespace dumoGame {

// The game's one random source: a number in [0, 1). Seeded once, from DK_SEED
// when it is set, so that a seeded run repeats itself.
double gameRandom();

}  // namespace dumoGame
