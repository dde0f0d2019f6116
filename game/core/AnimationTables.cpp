/*
 * Splits loading into a half that reads and parses the six JSON files and a half that passes the
 * parsed values on, so one AnimationTables set can serve root after root without reading again. A
 * table that failed to load is an empty optional, and that emptiness alone tells the second half
 * to leave its owner as it is.
 */
#include "AnimationTables.h"

#include "BulletManager.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "ItemManager.h"
#include "ObjectManager.h"

namespace dumoGame::data {

namespace {

std::optional<engine::JsonValue> readTable(const std::string& path, const TableShape& shape) {
    engine::JsonValue table;
    // The shape is the owner's own kTableShape; on a false return whatever is in the table is
    // dropped.
    if (!loadGameTable(path, table, shape)) return std::nullopt;
    return table;
}

template <typename Owner>
void handTo(const std::optional<engine::JsonValue>& table, const std::unique_ptr<Owner>& owner) {
    if (table && owner) owner->loadConfig(*table);
}

}  // namespace

AnimationTables readAnimationTables(const std::string& directory) {
    const std::string prefix = directory + "/";
    AnimationTables tables;
    tables.customerChar = readTable(prefix + "customerchar.json", models::characters::CustomerChar::kTableShape);
    tables.enemies = readTable(prefix + "enemies.json", managers::EnemyManager::kTableShape);
    tables.objects = readTable(prefix + "objects.json", managers::ObjectManager::kTableShape);
    tables.items = readTable(prefix + "items.json", managers::ItemManager::kTableShape);
    tables.effects = readTable(prefix + "effects.json", managers::EffectManager::kTableShape);
    tables.bullets = readTable(prefix + "bullets.json", managers::BulletManager::kTableShape);
    return tables;
}

void applyAnimationTables(const AnimationTables& tables, GameRoot& root) {
    // Tables are lent by const reference, so the set stays whole for the next level start.
    handTo(tables.customerChar, root.player);
    handTo(tables.enemies, root.enemyManager);
    handTo(tables.objects, root.objectManager);
    handTo(tables.items, root.itemManager);
    handTo(tables.effects, root.effectManager);
    handTo(tables.bullets, root.bulletManager);
}

}  // namespace dumoGame::data
