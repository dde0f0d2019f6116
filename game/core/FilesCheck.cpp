/*
 * Gathers the faults of a game folder into one list without building a GameRoot. Each table is
 * parsed against the shape its owning class publishes, and only the reason for a failure is kept.
 * The levels then go into a local DataManager, whose world nodes are checked one by one. Reading
 * must succeed before that last step, since the worlds come from it.
 */
#include "FilesCheck.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "BulletManager.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "ItemManager.h"
#include "Json.h"
#include "LevelText.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "UserData.h"
#include "Xml.h"

namespace dumoGame {

namespace {

struct CheckedTable {
    const char* name;
    const data::TableShape& shape;
};

// A failed query counts as absent, whatever made it fail.
bool fileIsThere(const std::string& path) {
    SDL_PathInfo info;
    return SDL_GetPathInfo(path.c_str(), &info);
}

// Searches the list that GameRoot::loadGameData takes its required names from, so the two agree on
// what stops a start. The string_view makes the comparison go by text, not by pointer.
bool startNeeds(std::string_view name) {
    return std::find(std::begin(GameRoot::kFilesNeeded), std::end(GameRoot::kFilesNeeded), name) !=
           std::end(GameRoot::kFilesNeeded);
}

}  // namespace

std::vector<engine::GameFileFault> checkGameFiles(const std::string& directory) {
    // In the order GameRoot::loadGameData reads them.
    const CheckedTable tables[] = {
        {"datamanager.json", data::DataManager::kTableShape},
        {"customerchar.json", models::characters::CustomerChar::kTableShape},
        {"enemies.json", managers::EnemyManager::kTableShape},
        {"objects.json", managers::ObjectManager::kTableShape},
        {"items.json", managers::ItemManager::kTableShape},
        {"effects.json", managers::EffectManager::kTableShape},
        {"bullets.json", managers::BulletManager::kTableShape},
        {"challenges.json", managers::ChallengeManager::kTableShape},
        {"userdata.json", data::UserData::kTableShape},
    };
    std::vector<engine::GameFileFault> faults;
    for (const CheckedTable& table : tables) {
        const std::string path = directory + "/" + table.name;
        if (!fileIsThere(path)) continue;
        engine::JsonValue read;
        if (std::string why = data::readGameTable(path, read, table.shape); !why.empty())
            faults.push_back({table.name, std::move(why), startNeeds(table.name)});
    }

    const std::string levelsPath = directory + "/levels.xml";
    if (!fileIsThere(levelsPath)) return faults;
    // There is no game root here, so call only methods that do not reach through it.
    data::DataManager levels(nullptr);
    if (std::string why = levels.readLevels(levelsPath); !why.empty()) {
        faults.push_back({"levels.xml", std::move(why), startNeeds("levels.xml")});
        return faults;
    }
    // The world each level sets up: the first of its number, written as
    // the levels' numbers are.
    for (const engine::XmlNode* world : levels.worldNodes) {
        const double level = data::parseNumber(world->childText("tileset"));
        // Of two worlds with tileset 3, findWorldNode gives the first, so the second is skipped
        // and level 3 is reported at most once.
        if (!std::isfinite(level) || levels.findWorldNode(level) != world) continue;
        if (std::string why = levels.worldFault(*world); !why.empty())
            faults.push_back({"levels.xml", "level " + engine::numberToString(level) + " cannot be set up: " + why,
                              false});
    }
    return faults;
}

}  // namespace dumoGame
