#pragma once
// A room drawn in characters, made the current room of a game root, for tests
// of what actors do in a tile grid. Each string is one row of tiles, top row
// first; the room is as wide as its first row:
//   '.'  empty                 '#'  solid ("collision")
//   '='  thru-block            'H'  ladder
//   '1' to '9', '0'            floor slope of kind 1 to 9, and 10
//   'a' to 'j'                 ceiling slope of kind 1 to 10

#include <string>
#include <vector>

namespace dumoGame {
class GameRoot;
}

namespace testsupport {

// Sets the data manager's tile numbers and lists for the characters above and
// makes the drawn room the level's only room, and current.
void enterTileRoom(dumoGame::GameRoot& root, const std::vector<std::string>& rows);

}  // namespace testsupport
