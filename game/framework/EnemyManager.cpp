/*
 * Turns the room's enemy rows into live enemies and is the place where they are looked up,
 * messaged and removed. spawnRoomEnemies feeds each row to createEnemy, which picks the class by
 * type number, spawns the enemy and registers it in idMap, the owner, and in liveList, the order
 * of the walks. Ids follow the row numbers, and level events and the striking of dead enemies'
 * rows depend on that. liveList may hold null entries, so each walk over it checks for them.
 * loadConfig has to run before enemies are created, as they take their cycles and chase rectangles
 * from it.
 */
#include "EnemyManager.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include <SDL3/SDL_log.h>

#include "ActorRegistry.h"
#include "DataManager.h"
#include "EnemyClasses.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "LevelView.h"
#include "Numbers.h"
#include "PropValueToNumber.h"
#include "Room.h"

namespace dumoGame::managers {

namespace {

using namespace models::enemies;
using EnemyMaker = std::unique_ptr<models::Enemy> (*)(GameRoot*);

// Gives a plain function pointer for each class, so a type number can index straight into the
// table. The order of that table is therefore the numbering: a class inserted in the middle would
// renumber those after it.
template <typename Class>
constexpr EnemyMaker constructEnemy = constructActor<models::Enemy, Class>;

// The enemy classes by type number, from 1.
constexpr EnemyMaker kEnemyClasses[] = {
    constructEnemy<Enemy1>,  constructEnemy<Enemy2>,  constructEnemy<Enemy3>,  constructEnemy<Enemy4>,
    constructEnemy<Enemy5>,  constructEnemy<Enemy6>,  constructEnemy<Enemy7>,  constructEnemy<Enemy8>,
    constructEnemy<Enemy9>,  constructEnemy<Enemy10>, constructEnemy<Enemy11>, constructEnemy<Enemy12>,
    constructEnemy<Enemy13>, constructEnemy<Enemy14>, constructEnemy<Enemy15>, constructEnemy<Enemy16>,
    constructEnemy<Enemy17>, constructEnemy<Enemy18>, constructEnemy<Enemy19>, constructEnemy<Enemy20>,
    constructEnemy<Enemy21>, constructEnemy<Enemy22>, constructEnemy<Enemy23>, constructEnemy<Enemy24>,
    constructEnemy<Enemy25>, constructEnemy<Enemy26>, constructEnemy<Enemy27>, constructEnemy<Enemy28>,
    constructEnemy<Enemy29>, constructEnemy<Enemy30>, constructEnemy<Enemy31>, constructEnemy<Enemy32>,
    constructEnemy<Enemy33>, constructEnemy<Enemy34>, constructEnemy<Enemy35>, constructEnemy<Enemy36>,
    constructEnemy<Enemy37>, constructEnemy<Enemy38>, constructEnemy<Enemy39>,
};

// Enemy classes that extend another one take the cycles they lack from it.
constexpr std::pair<const char*, const char*> kInheritedCycles[] = {
    {"Enemy4", "Enemy3"},
    {"Enemy10", "Enemy9"},
    {"Enemy11", "Enemy9"},
    {"Enemy39", "Enemy38"},
};

// The level view's own test, not the enemy's: both lookups ask it.
bool onScreen(const GameRoot* root, const models::Enemy* enemy) {
    // A null enemy counts as off screen, so anyOnScreen can pass on the result of getEnemy
    // unchecked.
    return enemy && root && root->levelView && root->levelView->isOnScreen(enemy);
}

// What the game takes from enemies.json besides the cycles.
constexpr data::KeyShape kChaseRects[] = {{"lookForPlayerRect", data::Held::List},
                                          {"keepChasingPlayerRect", data::Held::List}};
constexpr data::KeyShape kEnemyTableKeys[] = {{"Enemy", data::Held::Object, kChaseRects}};

}  // namespace

EnemyManager::EnemyManager(GameRoot* gameRoot) : root(gameRoot) {}

EnemyManager::~EnemyManager() = default;

std::unique_ptr<models::Enemy> EnemyManager::makeEnemy(GameRoot* gameRoot, double type) {
    // A type beyond a 32-bit integer, NaN included, names no class.
    const std::int32_t number = engine::toInteger<std::int32_t>(type, 0);
    // Type 1 is index 0 and type 39 is index 38; types 0 and 40 fall outside and give null.
    if (const auto index = engine::toIndexInRange(double(number) - 1, std::size(kEnemyClasses)))
        return kEnemyClasses[*index](gameRoot);
    return nullptr;
}

double EnemyManager::createEnemy(double col, double row, double type, double room, double placed, double number,
                                 const data::PropRow& params) {
    // Taken before the class is looked up, so a row with an unknown type still uses its id and the
    // rows after it stay in step. getEnemy gives null for such an id.
    const double id = ++idCounter;
    std::unique_ptr<models::Enemy> enemy = makeEnemy(root, type);
    if (!enemy) {
        SDL_Log("ENEMY DOESN'T EXIST: Enemy%s", engine::numberToString(type).c_str());
        return id;
    }
    // The table is in place before spawn runs. A type without an entry gets an empty one, and the
    // pointer lasts because std::map does not move its entries.
    enemy->cycleTable = &configMap["Enemy" + engine::numberToString(type)];
    enemy->spawn(col, row, id, room, placed, number, params);
    if (models::Enemy* live = registerActor(liveList, idMap, std::move(enemy)))
        live->sheetIndex = sheetIndexFor(sheetKeys, sheetList, type, root, live->sheetName);
    return id;
}

void EnemyManager::spawnRoomEnemies(double room) {
    if (!root || !root->dataManager || !root->dataManager->currentRoom) return;
    // The rows are walked from a copy: a death during a spawn rewrites rows.
    const std::vector<data::PropRow> rows = root->dataManager->currentRoom->enemyArray;
    // Columns in a row count from the left edge of its own room. With 23 visible columns, column 5
    // of room 2 becomes 5 + 46 = 51.
    const double visibleCols = root->levelView ? root->levelView->visibleCols : 23;
    const double offset = room * visibleCols;
    for (size_t i = 0; i < rows.size(); ++i) {
        const data::PropRow& enemyRow = rows[i];
        // Every row uses up one id, so that a placed enemy's id is its placement number.
        const double type = enemyRow.empty() ? 0 : propValueToNumber(enemyRow[0]);
        // Type 0 marks an empty or struck row. With the counter at 0, rows of types 4, 0 and 7
        // give enemies with ids 1 and 3, and none with id 2.
        if (type == 0) {
            ++idCounter;
            continue;
        }
        const double col = (enemyRow.size() >= 2 ? propValueToNumber(enemyRow[1]) : 0) + offset;
        const double row = enemyRow.size() >= 3 ? propValueToNumber(enemyRow[2]) : 0;
        const data::PropRow params =
            enemyRow.size() > 3 ? data::PropRow(enemyRow.begin() + 3, enemyRow.end()) : data::PropRow();
        // The first three cells are type, column and row; what follows goes to setParams. Cells
        // missing from a short row were read as 0.
        createEnemy(col, row, type, room, 1, double(i + 1), params);
    }
}

void EnemyManager::queueEnemySheet(double type, const std::string& sheetName) {
    // The first name queued for a type wins; later ones are dropped.
    if (std::find(preloadTypes.begin(), preloadTypes.end(), type) != preloadTypes.end()) return;
    preloadTypes.push_back(type);
    preloadNames.push_back(sheetName);
}

void EnemyManager::preloadSheets() {
    for (size_t i = 0; i < preloadTypes.size() && i < preloadNames.size(); ++i) {
        // sheetKeys and sheetList grow together, so a type's position in one is its sheet's
        // position in the other. A type that already has a sheet is skipped, or it would be listed
        // twice.
        if (std::find(sheetKeys.begin(), sheetKeys.end(), preloadTypes[i]) != sheetKeys.end()) continue;
        sheetList.push_back(fetchSheet(root, preloadNames[i]));
        sheetKeys.push_back(preloadTypes[i]);
    }
    preloadNames.clear();
    preloadTypes.clear();
}

void EnemyManager::updateEnemies() { updateLiveActors(liveList, graveyard); }

models::Enemy* EnemyManager::getEnemy(double id) const {
    // find is used because indexing the map would add an empty entry for each unknown id.
    const auto entry = idMap.find(id);
    return entry == idMap.end() ? nullptr : entry->second.get();
}

// Searches by placement number and room, not by id, and returns the first match in list order.
models::Enemy* EnemyManager::findEnemy(double number, double room) const {
    for (models::Enemy* enemy : liveList)
        if (enemy && enemy->number == number && enemy->room == room) return enemy;
    return nullptr;
}

std::vector<double> EnemyManager::getGroupIds(double, double group) const {
    std::vector<double> ids;
    // The test comes before the decrement, so the unsigned index never wraps inside the loop:
    // three entries are visited as 2, 1, 0, and an empty list not at all.
    for (size_t i = liveList.size(); i-- > 0;)
        if (const models::Enemy* enemy = liveList[i]; enemy && enemy->group == group) ids.push_back(enemy->id);
    return ids;
}

void EnemyManager::broadcastToGroup(double senderId, double group, const std::string& message) {
    // A member may remove enemies while it takes the message: the length is read at every step.
    for (size_t i = liveList.size(); i-- > 0;) {
        // If the list shrinks from five entries to two during the message at index 4, indices 3
        // and 2 are passed over and the walk goes on at 1. Going backwards also leaves out enemies
        // appended meanwhile.
        if (i >= liveList.size()) continue;
        models::Enemy* enemy = liveList[i];
        if (enemy && enemy->group == group && enemy->id != senderId) enemy->onGroupMessage(message, senderId);
    }
}

// Level events name an enemy by its id; the room is not needed.
void EnemyManager::signalEnemy(double, double id, bool flag, double amount, bool flag2) {
    // An id that is no longer registered is ignored, so an event may safely outlast its enemy; the
    // two setters below do the same.
    if (models::Enemy* enemy = getEnemy(id)) enemy->onSignal(amount, flag, flag2);
}

void EnemyManager::setEnemyTargets(double, double id, const data::NumberRows& targets, double a, double b) {
    if (models::Enemy* enemy = getEnemy(id)) enemy->setTargets(targets, a, b);
}

void EnemyManager::setEnemyTriggerCount(double, double id, double count, const data::NumberRows& sources) {
    if (models::Enemy* enemy = getEnemy(id)) enemy->setTriggerCount(count, sources);
}

bool EnemyManager::isTypeOnScreen(double type) const {
    return std::any_of(liveList.begin(), liveList.end(), [&](const models::Enemy* enemy) {
        return enemy && enemy->type == type && onScreen(root, enemy);
    });
}

bool EnemyManager::anyOnScreen(const std::vector<double>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [&](double id) { return onScreen(root, getEnemy(id)); });
}

void EnemyManager::removeEnemy(double id, bool keepSlot) {
    const auto entry = idMap.find(id);
    // A second removal of the same id ends here, so the kill is not recorded twice.
    if (entry == idMap.end() || !entry->second) return;
    models::Enemy* enemy = entry->second.get();
    // The enemy leaves the list before onRemove runs, so a walk started from there no longer meets
    // it, while getEnemy still finds it until buryActor. With keepSlot the null entry stays and
    // later positions do not shift.
    if (const auto live = std::find(liveList.begin(), liveList.end(), enemy); live != liveList.end()) {
        *live = nullptr;
        if (!keepSlot) liveList.erase(live);
    }
    enemy->onRemove();
    buryActor(idMap, graveyard, enemy);
}

void EnemyManager::removeEnemiesInRoom(double room, bool all, bool recount) {
    buryRoom(liveList, idMap, graveyard, room, all, [](models::Enemy* enemy) { enemy->onRemove(); });
    // recount is tested first, so it decides even when all is set: numbering then goes on from the
    // length of the list. With neither flag the counter keeps its value.
    if (recount) {
        idCounter = double(liveList.size());
    } else if (all) {
        idCounter = 0;
        liveList.clear();
    }
    sheetList.clear();
    sheetKeys.clear();
    // Names still waiting are dropped as well, so sheets for the next room must be queued after
    // this call.
    preloadNames.clear();
    preloadTypes.clear();
}

void EnemyManager::removeAllEnemies() { removeEnemiesInRoom(1, true, true); }

const data::TableShape EnemyManager::kTableShape{kEnemyTableKeys, true};

bool EnemyManager::loadConfig(const std::string& path) {
    engine::JsonValue table;
    // The second call is reached only if the file loads, so a failed read leaves the current
    // tables and rectangles untouched.
    return data::loadGameTable(path, table, kTableShape) && loadConfig(table);
}

bool EnemyManager::loadConfig(const engine::JsonValue& table) {
    // Without an "Enemy" entry the chase rectangles stay as they were.
    if (const engine::JsonValue* enemy = table.find("Enemy")) models::Enemy::loadChaseRects(*enemy);
    fillConfigMap(table, configMap, "Enemy");
    // Runs after the map is filled, since it copies what the parents hold by then. The pairs are
    // handled in order, so a parent that itself inherits would have to be listed as a child first.
    for (const auto& [child, parent] : kInheritedCycles) {
        const models::CycleTable& inherited = configMap[parent];
        models::CycleTable& own = configMap[child];
        // std::map::insert keeps an entry the child already has.
        own.insert(inherited.begin(), inherited.end());
    }
    return true;
}

}  // namespace dumoGame::managers
