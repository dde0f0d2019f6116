// The animation tables of the game tables, and what the actor managers do
// with their tables and their bulk removals.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "AnimDef.h"
#include "BulletManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "GameItem.h"
#include "ItemManager.h"
#include "Json.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "ObjectManager.h"
#include "Offscreen.h"
#include "SheetStore.h"

using dumoGame::models::AnimDef;
using dumoGame::models::CycleTable;

namespace {

// The table is seeded with a "stale" entry, so a caller can tell whether parseCycleTable empties
// it before filling it.
CycleTable cyclesOf(const std::string& json) {
    engine::JsonValue entry;
    EXPECT_TRUE(engine::parseJson(json, entry)) << json;
    CycleTable table;
    table["stale"] = AnimDef();
    dumoGame::models::parseCycleTable(entry, table);
    return table;
}

}  // namespace

TEST(AnimationCycles, ReadsTheCycleEntriesOfAClass) {
    // Of the nine entries five are kept. Dropped are the one with five elements, the two that are
    // not lists, and "walkFrames", whose key does not end in "CycleFrames". The bare key
    // "CycleFrames" is accepted.
    const CycleTable table = cyclesOf(R"({
        "walkCycleFrames": ["walk", 1, 1, 0, 4, 0, 11],
        "idleCycleFrames": ["idle", 2, 1, 1, 0, [12, 13, 12, 14]],
        "pokeCycleFrames": ["poke", 1, 2, 0, -1, 7],
        "oddCycleFrames": [5, true, "x", 0, 0, [1, "2", 3]],
        "shortCycleFrames": ["short", 1, 1, 0, 0],
        "textCycleFrames": "walk",
        "objectCycleFrames": {"a": 1},
        "walkFrames": ["other", 1, 1, 0, 0, 0, 3],
        "CycleFrames": ["bare", 2, 1, 0, 0, [9]]
    })");
    EXPECT_EQ(table.count("stale"), 0u) << "the table is emptied first";
    EXPECT_EQ(table.size(), 5u);

    const AnimDef& walk = table.at("walkCycleFrames");
    // The elements are name, kind, rate, stop and loopTo, then either a frame list or a start and
    // end. Here that gives kind 1, rate 1, stop 0, loopTo 4 and frames 0 to 11.
    EXPECT_EQ(walk.name, "walk");
    EXPECT_EQ(walk.kind, 1);
    EXPECT_EQ(walk.loopTo, 4);
    EXPECT_EQ(walk.start, 0);
    EXPECT_EQ(walk.end, 11);

    const AnimDef& idle = table.at("idleCycleFrames");
    EXPECT_EQ(idle.frames, (std::vector<double>{12, 13, 12, 14}));
    EXPECT_EQ(idle.stop, 1);
    // The position is truncated, so 3.9 reads index 3, which is 14. Positions outside the four
    // frames give NaN rather than the nearest frame.
    EXPECT_EQ(idle.frameAt(3.9), 14);
    EXPECT_TRUE(std::isnan(idle.frameAt(4)));
    EXPECT_TRUE(std::isnan(idle.frameAt(-1)));

    EXPECT_EQ(table.at("pokeCycleFrames").end, 7) << "six elements: a one-frame range";
    EXPECT_EQ(table.at("pokeCycleFrames").rate, 2);

    const AnimDef& odd = table.at("oddCycleFrames");
    // A name that is not text becomes empty, and the entry is still kept.
    EXPECT_EQ(odd.name, "");
    EXPECT_EQ(odd.kind, 0) << "a value that is not a number counts as 0";
    EXPECT_EQ(odd.rate, 0);
    // The conversion works element by element: the text "2" turns into 0 and its neighbours stay,
    // so the list keeps its length.
    EXPECT_EQ(odd.frames, (std::vector<double>{1, 0, 3}));
    EXPECT_EQ(table.at("CycleFrames").frames, std::vector<double>{9});
}

TEST(ActorManagers, ReadTheirTablesAsTheirFamiliesNeed) {
    testsupport::TempDir dir;
    const auto path = [&](const char* name) { return (dir.path() / name).string(); };
    // The item names are empty but the GameItem cycles are good, which shows that a load may
    // return false and still store part of its table.
    testsupport::writeText(dir.path() / "items.json", R"({"ItemManager": {"itemIDsToNames": []}, "GameItem": {
        "animCycleFrames": ["anim", 1, 1, 0, 0, 0, 3]}})");
    testsupport::writeText(dir.path() / "objects.json", R"({"Other": {}})");
    testsupport::writeText(dir.path() / "broken.json", R"({"Enemy1": )");

    dumoGame::managers::ItemManager items(nullptr);
    items.itemIDsToNames = {"old"};
    EXPECT_FALSE(items.loadConfig(path("items.json"))) << "no item names";
    EXPECT_TRUE(items.itemIDsToNames.empty());
    // baseCycles belongs to the class, not to this manager, so what is loaded here outlasts the
    // test.
    EXPECT_EQ(dumoGame::models::GameItem::baseCycles.at("animCycleFrames").end, 3);

    dumoGame::managers::ObjectManager objects(nullptr);
    EXPECT_FALSE(objects.loadConfig(path("objects.json"))) << "no \"GameObject\" entry";

    dumoGame::managers::EnemyManager enemies(nullptr);
    // An entry put in by hand shows whether a failed load touched the table. The file cut off in
    // mid-entry and the absent file must both leave it there.
    enemies.configMap["Enemy1"] = {};
    EXPECT_FALSE(enemies.loadConfig(path("broken.json")));
    EXPECT_FALSE(enemies.loadConfig(path("missing.json")));
    EXPECT_EQ(enemies.configMap.size(), 1u) << "a failed load keeps the tables";

    dumoGame::managers::EffectManager effects(nullptr);
    // The same file that the object manager refuses is good enough here, since the effect manager
    // requires no particular entry.
    EXPECT_TRUE(effects.loadConfig(path("objects.json")));
    EXPECT_EQ(effects.configMap.count("Other"), 1u);
}

// With no actors left after a bulk removal, ids start at 1 again and the
// sheets are fetched again on the next creation.
TEST(ActorManagers, BulkRemovalsResetTheCountersAndSheets) {
    // The managers in this test have no game behind them; their fields are filled by hand, so the
    // removal runs with leftovers but without a live actor.
    dumoGame::managers::BulletManager bullets(nullptr);
    bullets.idCounter = 7;
    bullets.sheetKeys = {"Banana"};
    bullets.sheetList = {nullptr};
    bullets.preblitQueue = {"bullet_Banana"};
    bullets.removeAllBullets();
    // The counter goes to 0 and not 1 because a creation raises it before using it as the id.
    EXPECT_EQ(bullets.idCounter, 0);
    EXPECT_TRUE(bullets.sheetKeys.empty() && bullets.sheetList.empty() && bullets.preblitQueue.empty());

    dumoGame::managers::EffectManager effects(nullptr);
    effects.idCounter = 3;
    effects.sheetKeys = {"DizzyEffect"};
    effects.removeAllEffects();
    EXPECT_EQ(effects.idCounter, 0);
    EXPECT_TRUE(effects.sheetKeys.empty());

    dumoGame::managers::EnemyManager enemies(nullptr);
    enemies.idCounter = 4;
    enemies.preloadNames = {"enemysheet_onion"};
    enemies.preloadTypes = {1};
    enemies.removeEnemiesInRoom(0, true, true);
    EXPECT_EQ(enemies.idCounter, 0);
    // The two preload lists describe the same sheets by position, so they have to be emptied
    // together.
    EXPECT_TRUE(enemies.preloadNames.empty() && enemies.preloadTypes.empty());

    dumoGame::managers::ItemManager items(nullptr);
    items.idCounter = 9;
    items.sheetKeys = {"Coin"};
    items.removeItemsInRoom(1, true, true);
    EXPECT_EQ(items.idCounter, 0);
    EXPECT_TRUE(items.sheetKeys.empty());
}

// The sheets queued while a room is set up are fetched from the game's sheet
// store at its end: bullets in queue order, enemies once per type.
TEST(ActorManagers, QueuedSheetsAreFetchedFromTheStore) {
    const testsupport::OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    const testsupport::TempDir dir;
    testsupport::writeMinimalGame(dir.path());
    engine::SheetStore store;
    ASSERT_TRUE(store.loadIndex(screen.renderer(), dir.path().string(), 1));
    dumoGame::GameRoot root(screen.renderer(), &store, nullptr, nullptr, nullptr, nullptr);
    // This sheet exists in the minimal game. Its pointer, compared below, proves that the managers
    // hand out the store's own sheet.
    engine::Sheet* const sheet = store.get("tilesheet1_bg");
    ASSERT_NE(sheet, nullptr);

    dumoGame::managers::BulletManager& bullets = *root.bulletManager;
    // One position is already taken, as if by an earlier class, so the queued sheets have to be
    // appended after it.
    bullets.sheetList = {nullptr};
    // The second name is not in the store. It still gets an entry, a null one, because dropping it
    // would shift the sheets after it against their keys.
    bullets.preblitQueue = {"tilesheet1_bg", "bullet_Missing"};
    {
        const testsupport::LogCapture log;
        bullets.preblitSheets();
        EXPECT_TRUE(log.contains("Preblit 2 bullet sheets"));
    }
    EXPECT_EQ(bullets.sheetList, (std::vector<engine::Sheet*>{nullptr, sheet, nullptr}));
    EXPECT_TRUE(bullets.preblitQueue.empty());

    dumoGame::managers::EnemyManager& enemies = *root.enemyManager;
    // Type 3 already has its position, so its queued name is skipped and just 5 and 7 are added.
    // The sheet of 5 is found and that of 7 is not, which gives null, sheet, null.
    enemies.sheetKeys = {3};
    enemies.sheetList = {nullptr};
    enemies.preloadTypes = {3, 5, 7};
    enemies.preloadNames = {"enemysheet_known", "tilesheet1_bg", "enemysheet_missing"};
    {
        const testsupport::LogCapture quiet;
        enemies.preloadSheets();
    }
    EXPECT_EQ(enemies.sheetKeys, (std::vector<double>{3, 5, 7}));
    EXPECT_EQ(enemies.sheetList, (std::vector<engine::Sheet*>{nullptr, sheet, nullptr}));
    EXPECT_TRUE(enemies.preloadTypes.empty() && enemies.preloadNames.empty());
}
