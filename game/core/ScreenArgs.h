#pragma once

#include <string>

namespace dumoGame {

// The arguments passed with a screen name to GameRoot::setScreen.
struct ScreenArgs {
    std::string panel;  // first main-menu panel; empty means "map"
    double area = -1;   // level chosen on the map; -1 none
    bool chooseCharacter = false;
};

}  // namespace dumoGame
