#pragma once

namespace dumoGame {

// The game's one random source: a number in [0, 1). Seeded once, from DK_SEED
// when it is set, so that a seeded run repeats itself.
double gameRandom();

// Seeds the generator again as its first use does, from DK_SEED or the random
// device. For tests, which need repeatable numbers within one process.
void reseedGameRandom();

}  // namespace dumoGame
