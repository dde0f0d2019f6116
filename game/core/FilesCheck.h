#pragma once
// The game's check of an imported game's folder, which the game picker makes
// before PLAY: the tables and the levels read as a game load reads them, and
// the rooms of every world made as a level's start makes them, with no game
// loaded.

#include <string>
#include <vector>

#include "StartCheck.h"

namespace dumoGame {

// What is wrong with the game's files in `directory`, in the order a load
// reads them: each table there that cannot be read (a start fails for those
// the game cannot do without), levels.xml when it cannot be read, and each
// world whose level cannot be set up (its area is refused). A file that is
// not there is not told: the importer may leave a table out, and the game
// does without it.
std::vector<engine::GameFileFault> checkGameFiles(const std::string& directory);

}  // namespace dumoGame
