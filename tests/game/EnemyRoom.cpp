/*
 * Sets up a loaded game with a drawn room in which enemies are placed and stepped without the rest
 * of the level running. The constructor opens the tile window to the whole room, place creates an
 * enemy through the manager, and step does by hand what the updates rely on: the clock and the
 * previous positions. Free functions at the end build level rows and files and look for effects.
 */
#include "EnemyRoom.h"

#include <algorithm>
#include <cmath>

#include "CustomerChar.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "Room.h"
#include "TileRoom.h"

namespace testsupport {

EnemyRoom::EnemyRoom(const std::vector<std::string>& picture) : EnemyRoom(picture, minimalGameFiles()) {}

// The reference root points into game, so game has to stay declared before it in the class.
EnemyRoom::EnemyRoom(const std::vector<std::string>& picture, const std::map<std::string, std::string>& files)
    : game(files), root(*game.root) {
    enterTileRoom(root, picture);
    dumoGame::LevelView& view = *root.levelView;
    view.resetForRoom();
    // Set after resetForRoom, so that these values stand. The last column and row are inclusive:
    // 24 columns give 0 to 23.
    view.firstCol = view.firstRow = 0;
    view.lastCol = view.roomCols - 1;
    view.lastRow = view.roomRows - 1;
}

dumoGame::managers::EnemyManager& EnemyRoom::enemies() const { return *root.enemyManager; }

dumoGame::models::Enemy* EnemyRoom::place(double type, double col, double row, const dumoGame::data::PropRow& args) {
    // The manager takes the tile before the type, the other way round from this function. The new
    // id is one above the counter, and the enemy is then looked up by the id that comes back.
    const double id = enemies().createEnemy(col, row, type, 0, 1, enemies().idCounter + 1, args);
    return enemies().getEnemy(id);
}

bool EnemyRoom::isLive(const dumoGame::models::Enemy* enemy) const {
    const auto& live = enemies().liveList;
    return enemy && std::find(live.begin(), live.end(), enemy) != live.end();
}

void EnemyRoom::setRows(const std::vector<dumoGame::data::PropRow>& rows) {
    // Only the rows change; enemies that are already live are left alone.
    root.dataManager->currentRoom->enemyArray = rows;
}

void EnemyRoom::putPlayer(double x, double y) {
    dumoGame::models::characters::CustomerChar& player = *root.player;
    player.x = player.prevX = x;
    player.y = player.prevY = y;
    // Rounds down, so x = 100 lies in column 3 and x = -1 in column -1, where cutting off the
    // fraction would give 0.
    player.col = std::floor(x / 32);
    player.row = std::floor(y / 32);
}

void EnemyRoom::step() {
    root.playState->levelTime += 1;
    // Previous positions are stored for the whole list before any enemy is updated, so during the
    // updates they hold where each one stood at the end of the last step.
    for (dumoGame::models::Enemy* enemy : enemies().liveList)
        if (enemy) {
            enemy->prevX = enemy->x;
            enemy->prevY = enemy->y;
        }
    enemies().updateEnemies();
}

void EnemyRoom::steps(int count) {
    for (int i = 0; i < count; ++i) step();
}

dumoGame::data::PropRow numberRow(std::initializer_list<double> numbers) {
    dumoGame::data::PropRow row;
    for (double number : numbers) row.emplace_back(number);
    return row;
}

std::map<std::string, std::string> tagCountingFiles(const std::string& tag) {
    std::map<std::string, std::string> files = minimalGameFiles();
    std::string& challenges = files["challenges.json"];
    const std::string badges = "\"badges\": [";
    // The entry goes right behind the opening bracket, which must be spelled exactly as searched.
    // Its closing comma expects another badge to follow. The tag is inserted as it is, so it must
    // not hold quotes or backslashes.
    challenges.insert(challenges.find(badges) + badges.size(),
                      R"({"args": [-1,3,"tagged",{"title":"Tagged","tagName":")" + tag +
                          R"(","targetAmount":99}], "new": "Challenge"},)");
    return files;
}

bool isLiveEffect(const dumoGame::GameRoot& root, double id, const std::string& className) {
    // A missing manager, an unknown id and an effect of another class all give false.
    const dumoGame::models::Effect* effect = root.effectManager ? root.effectManager->getEffect(id) : nullptr;
    return effect && effect->className == className;
}

}  // namespace testsupport
