/*
 * Turns the loaded minimal game into a hand-drawn tile room and puts the player in it as a chosen
 * customer. The room is entered first; choosing then stores the roster index before the player is
 * initialised again.
 */
#include "PlayerRoom.h"

#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "PlayState.h"
#include "TileRoom.h"
#include "UserData.h"

namespace testsupport {

double customerIndex(const dumoGame::GameRoot& root, const std::string& name) {
    // Tries indices 0 to 63, skips those without a customer and returns the first match.
    for (double i = 0; i < 64; ++i)
        if (const dumoGame::data::CustomerDataFile* customer = root.customers->getCustomer(i))
            if (customer->name == name) return i;
    return -1;
}

PlayerRoom::PlayerRoom(const std::vector<std::string>& picture, const std::string& customer) {
    enterTileRoom(*game.root, picture);
    choose(customer);
}

void PlayerRoom::choose(const std::string& customer) {
    game.root->userData->whichCharacter = customerIndex(*game.root, customer);
    player().init();
}

void PlayerRoom::stand(double col, double row) {
    auto& p = player();
    // Tile centre on x, floor top on y: (4, 5) gives x = 144 and feet at 192.
    p.x = p.prevX = 32 * col + 16;
    p.y = p.prevY = 32 * (row + 1) - p.feetOffset;
    p.col = col;
    p.row = row;
    p.airborne = false;
    p.vy = 0;
}

void PlayerRoom::step() {
    // The level itself is not updated, so its clock is advanced by hand.
    play().levelTime += 1;
    player().update();
}

}  // namespace testsupport
