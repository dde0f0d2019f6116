#pragma once
// The player in a small room drawn in characters (see TileRoom.h), in the
// loaded minimal game, playing a customer chosen by display name.

#include <string>
#include <vector>

#include "CustomerChar.h"
#include "LoadedGame.h"

namespace testsupport {

// A closed room of 8 x 5 open tiles; the player, three tiles tall, stands in
// rows 3 to 5 on the floor of row 6.
inline const std::vector<std::string> kBox = {
    "##########",  //
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "##########",  //
};

class PlayerRoom {
public:
    explicit PlayerRoom(const std::vector<std::string>& picture, const std::string& customer = "Marty");

    dumoGame::models::characters::CustomerChar& player() { return *game.root->player; }
    dumoGame::PlayState& play() { return *game.root->playState; }
    // Plays another customer, as the shell's --customer does.
    void choose(const std::string& customer);
    // Feet on the floor of tile (col, row), at rest.
    void stand(double col, double row);
    // One update of the player at the next level frame.
    void step();

    LoadedGame game;
};

// The roster index of the customer with that display name; -1 when none.
double customerIndex(const dumoGame::GameRoot& root, const std::string& name);

}  // namespace testsupport
