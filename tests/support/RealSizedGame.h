#pragma once
// The minimal game grown to a real game's size where starting a level pays
// for it: the levels of realSizedLevels (twelve rooms of 80 x 24 tiles a
// world), the five tile layers of the first tile set drawn whole at 2x with
// tiles of their own, and sheets for the enemies and objects of the rooms.

#include <map>
#include <string>

namespace testsupport {

// Every file of the game folder, as minimalGameFiles gives them.
std::map<std::string, std::string> realSizedGameFiles();

}  // namespace testsupport
