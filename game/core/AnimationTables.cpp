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

std::optional<engine::JsonValue> readTable(const std::string& path) {
    engine::JsonValue table;
    if (!loadGameTable(path, table)) return std::nullopt;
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
    tables.customerChar = readTable(prefix + "customerchar.json");
    tables.enemies = readTable(prefix + "enemies.json");
    tables.objects = readTable(prefix + "objects.json");
    tables.items = readTable(prefix + "items.json");
    tables.effects = readTable(prefix + "effects.json");
    tables.bullets = readTable(prefix + "bullets.json");
    return tables;
}

void applyAnimationTables(const AnimationTables& tables, GameRoot& root) {
    handTo(tables.customerChar, root.player);
    handTo(tables.enemies, root.enemyManager);
    handTo(tables.objects, root.objectManager);
    handTo(tables.items, root.itemManager);
    handTo(tables.effects, root.effectManager);
    handTo(tables.bullets, root.bulletManager);
}

}  // namespace dumoGame::data
