#pragma once
// Enemies in a room drawn in characters (see TileRoom.h), in the loaded
// minimal game, whose enemies.json gives the onions their cycles. The level
// view's tile window covers the whole room, so that every enemy in it is on
// screen, and a level is being played (its clock runs with step()).

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "LoadedGame.h"
#include "PropValue.h"

namespace dumoGame::managers {
class EnemyManager;
}

namespace dumoGame::models {
class Enemy;
}

namespace testsupport {

class EnemyRoom {
public:
    explicit EnemyRoom(const std::vector<std::string>& picture);
    // The same over the minimal game's files changed by the caller first.
    EnemyRoom(const std::vector<std::string>& picture, const std::map<std::string, std::string>& files);

    dumoGame::managers::EnemyManager& enemies() const;
    // A new enemy of that type on tile (col, row) of room 0, as a level row
    // with those arguments places it; null when the type names no class.
    dumoGame::models::Enemy* place(double type, double col, double row, const dumoGame::data::PropRow& args = {});
    // The same as an enemy of that class; a type that makes another class
    // throws, which fails the test.
    template <typename Class>
    Class& placeAs(double type, double col, double row, const dumoGame::data::PropRow& args = {}) {
        Class* enemy = dynamic_cast<Class*>(place(type, col, row, args));
        if (!enemy) throw std::logic_error("no enemy of the class of type " + std::to_string(type));
        return *enemy;
    }
    // Whether the enemy is still in the manager's live list.
    bool isLive(const dumoGame::models::Enemy* enemy) const;
    // The room's enemy rows, replaced.
    void setRows(const std::vector<dumoGame::data::PropRow>& rows);
    // The player put at (x, y), as if it had stood there since the last step:
    // its previous position and its tile go with it.
    void putPlayer(double x, double y);
    // One level step of the enemies: the clock, the previous positions, the updates.
    void step();
    void steps(int count);

    LoadedGame game;
    dumoGame::GameRoot& root;
};

// A level row of numbers.
dumoGame::data::PropRow numberRow(std::initializer_list<double> numbers);

// The minimal game's files with a first badge that counts a challenge tag.
std::map<std::string, std::string> tagCountingFiles(const std::string& tag);

// Whether a live effect of that class has that id.
bool isLiveEffect(const dumoGame::GameRoot& root, double id, const std::string& className);

}  // namespace testsupport
