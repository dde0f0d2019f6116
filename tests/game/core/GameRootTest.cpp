// The game root over the minimal imported game: what it builds, the loading
// of the tables, the HUD and the levels, the per-level objects, and the menu
// actions dispatched by name.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "BulletManager.h"
#include "CustomerChar.h"
#include "Camera.h"
#include "ChallengeManager.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "MinimalGame.h"
#include "GameHUD.h"
#include "GameObject.h"
#include "ItemManager.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "SplashScreen.h"
#include "TileManager.h"

using testsupport::LoadedGame;
using testsupport::LogCapture;

namespace {

// The per-level objects, null together between destroyLevelObjects and createLevelObjects.
std::vector<bool> levelObjectsPresent(const dumoGame::GameRoot& root) {
    return {bool(root.tileManager), bool(root.levelView),    bool(root.camera),        bool(root.playState),
            bool(root.enemyManager), bool(root.objectManager), bool(root.itemManager), bool(root.effectManager),
            bool(root.bulletManager), bool(root.roomEvents),   bool(root.hud)};
}

}  // namespace

TEST(GameRoot, BuildsItsObjectsAndLayersForALoadedGame) {
    const LoadedGame game(testsupport::minimalGameFiles(), false);
    const dumoGame::GameRoot& root = *game.root;
    EXPECT_EQ(root.pointer.x, -1);
    EXPECT_EQ(root.pointer.y, -1);
    EXPECT_FALSE(root.pointer.down || root.pointer.pressed || root.pointer.released);
    EXPECT_TRUE(root.waitIntroMusic);
    EXPECT_FALSE(root.quitRequested);
    EXPECT_EQ(root.requestedFrameRate, 0);
    for (const bool kept : {bool(root.soundManager), bool(root.userData), bool(root.customers),
                            bool(root.dataManager), bool(root.bitmapManager), bool(root.challengeManager)})
        EXPECT_TRUE(kept);
    EXPECT_EQ(levelObjectsPresent(root),
              (std::vector<bool>{true, true, true, true, true, true, true, true, true, true, false}))
        << "the HUD comes with the game data";
    EXPECT_EQ(root.levelView->camera, root.camera.get());
    EXPECT_TRUE(root.screenLayer->mouseEnabled);
    EXPECT_FALSE(root.popupLayer->mouseEnabled);
    EXPECT_TRUE(root.overlayLayer->mouseEnabled);
    EXPECT_TRUE(root.apiScreen.empty());
    EXPECT_FALSE(root.isBusy());
    // The challenge dropdown's starting state.
    EXPECT_EQ(root.challengeManager->dropdownX, 188);
    EXPECT_EQ(root.challengeManager->dropdownHeight, 81);
}

TEST(GameRoot, LoadsTheTablesTheHudAndTheLevels) {
    const LoadedGame game;
    ASSERT_TRUE(game.loaded);
    const dumoGame::GameRoot& root = *game.root;
    EXPECT_EQ(root.dataDir, game.gameDir().string());

    // The front end's three of level 0 and the 49 that the levels on the map's road complete.
    ASSERT_EQ(root.challengeManager->challenges.size(), 52u);
    EXPECT_EQ(root.challengeManager->challenges.back().title, "Collect the coins");
    EXPECT_EQ(root.challengeManager->badges.size(), 2u);

    const auto& enemies = root.enemyManager->configMap;
    EXPECT_EQ(enemies.count("Enemy"), 0u) << "the base entry holds the chase rectangles, not cycles";
    EXPECT_EQ(dumoGame::models::Enemy::sharedLookForPlayerRect.width, 400);
    EXPECT_EQ(dumoGame::models::Enemy::sharedKeepChasingPlayerRect.height, 300);
    ASSERT_EQ(enemies.count("Enemy4"), 1u);
    EXPECT_EQ(enemies.at("Enemy4").at("walkCycleFrames").end, 5) << "a class keeps its own cycles";
    EXPECT_EQ(enemies.at("Enemy4").count("dieCycleFrames"), 1u) << "and takes the ones it lacks from its parent";

    EXPECT_EQ(root.itemManager->itemIDsToNames, (std::vector<std::string>{"", "Coin", "Heart", "Daisy"}));
    EXPECT_EQ(dumoGame::models::GameObject::baseCycles.count("activatingCycleFrames"), 1u);
    EXPECT_EQ(root.effectManager->configMap.count("StarburstEffect"), 1u);
    EXPECT_EQ(root.bulletManager->configMap.count("Bullet"), 1u) << "every member becomes a table";

    ASSERT_TRUE(root.hud && root.hud->hudClip);
    EXPECT_FALSE(root.hud->hudClip->visible) << "hidden until play begins";
}

// The files that the game's load reads, and whether the game needs each.
const struct GameFile {
    const char* file;
    bool needed;
} kGameFiles[] = {
    {"datamanager.json", true}, {"customerchar.json", false}, {"enemies.json", false},
    {"objects.json", false},    {"items.json", false},        {"effects.json", false},
    {"bullets.json", false},    {"challenges.json", false},   {"userdata.json", true},
    {"levels.xml", true},
};

// A file the game needs, missing, unreadable (a folder in its place: the
// tests may run as root, whom no file mode stops) or damaged, stops its load
// with the reason in the log, once every file has been tried; any other table
// is logged with its reason and the game goes on without it.
TEST(GameRoot, AFileTheGameNeedsStopsItsLoadWhenItCannotBeRead) {
    enum class Fault { Missing, Folder, Damaged };
    for (const auto& c : kGameFiles) {
        for (const Fault fault : {Fault::Missing, Fault::Folder, Fault::Damaged}) {
            const std::string file = c.file;
            if (fault == Fault::Damaged && file == "levels.xml") continue;  // the XML reader's own case, below
            SCOPED_TRACE(file + (fault == Fault::Missing ? " missing" : fault == Fault::Folder ? " a folder" : " damaged"));
            auto files = testsupport::minimalGameFiles();
            if (fault == Fault::Damaged)
                files[file] = "{\"cut\":[1,";
            else
                files.erase(file);
            LoadedGame game(files, false);
            const std::string path = (game.gameDir() / file).string();
            if (fault == Fault::Folder) std::filesystem::create_directory(path);
            const LogCapture log;
            EXPECT_EQ(game.root->loadGameData(game.gameDir().string()), !c.needed);
            if (c.needed) {
                EXPECT_EQ(std::string(SDL_GetError()), file + " cannot be read");
            } else if (file == "challenges.json") {
                EXPECT_TRUE(game.root->challengeManager->challenges.empty());
                EXPECT_TRUE(game.root->challengeManager->badges.empty());
            }
            const std::string why = fault == Fault::Missing  ? ": No such file"
                                    : fault == Fault::Folder ? ": not a regular file"
                                                             : ": not valid JSON";
            EXPECT_TRUE(log.contains("Cannot read " + path + why));
            EXPECT_EQ(game.root->dataManager->levelNodes.empty(), file == "levels.xml") << "every file is tried";
        }
    }
    // Two files that cannot be read are named both.
    auto files = testsupport::minimalGameFiles();
    files.erase("userdata.json");
    files.erase("levels.xml");
    LoadedGame game(files, false);
    EXPECT_FALSE(game.root->loadGameData(game.gameDir().string()));
    EXPECT_EQ(std::string(SDL_GetError()), "userdata.json, levels.xml cannot be read");
}

// A table with anything but white space after its value is not the one the
// import wrote: each is refused with that reason, the game not loaded when it
// needs the table; white space alone after it is taken.
TEST(GameRoot, ATableWithMoreAfterItsValueIsRefused) {
    for (const auto& table : kGameFiles)
        for (const char* after : {" xyz", "}}]]", " {}", " \n\t\r\n"}) {
            if (std::string_view(table.file).ends_with(".xml")) continue;
            const bool refused = std::string_view(after).find_first_not_of(" \n\t\r") != std::string_view::npos;
            SCOPED_TRACE(std::string(table.file) + " followed by \"" + after + "\"");
            auto files = testsupport::minimalGameFiles();
            files[table.file] += after;
            LoadedGame game(files, false);
            const LogCapture log;
            EXPECT_EQ(game.root->loadGameData(game.gameDir().string()), !(refused && table.needed));
            EXPECT_EQ(log.contains("Cannot read " + (game.gameDir() / table.file).string() +
                                   ": more than white space after its JSON value (import the game again)"),
                      refused);
        }
}

// Tables as a text editor saves them: a byte order mark before each (a
// player's edit in Notepad) is passed over, and the game loads as it does
// from the import's own; a table saved as UTF-16 is refused with that
// reason, the game not loaded when it needs the table.
TEST(GameRoot, TablesWithAByteOrderMarkLoadAndTablesInUtf16AreRefused) {
    auto files = testsupport::minimalGameFiles();
    for (const auto& table : kGameFiles)
        if (!std::string_view(table.file).ends_with(".xml")) files[table.file] = "\xEF\xBB\xBF" + files[table.file];
    {
        LoadedGame game(files, false);
        const LogCapture log;
        ASSERT_TRUE(game.root->loadGameData(game.gameDir().string()));
        EXPECT_FALSE(log.contains("Cannot read")) << testing::PrintToString(log.lines());
        const LoadedGame plain;
        EXPECT_EQ(game.root->challengeManager->challenges.size(), plain.root->challengeManager->challenges.size());
        EXPECT_EQ(game.root->itemManager->itemIDsToNames, plain.root->itemManager->itemIDsToNames);
        EXPECT_EQ(game.root->enemyManager->configMap.size(), plain.root->enemyManager->configMap.size());
        EXPECT_EQ(game.root->dataManager->levelNodes.size(), plain.root->dataManager->levelNodes.size());
    }
    for (const auto& table : kGameFiles) {
        if (std::string_view(table.file).ends_with(".xml")) continue;
        SCOPED_TRACE(table.file);
        auto unicode = testsupport::minimalGameFiles();
        std::string wide = "\xFF\xFE";
        for (const char c : unicode[table.file]) wide += std::string{c, '\0'};
        unicode[table.file] = wide;
        LoadedGame game(unicode, false);
        const LogCapture log;
        EXPECT_EQ(game.root->loadGameData(game.gameDir().string()), !table.needed);
        EXPECT_TRUE(log.contains("Cannot read " + (game.gameDir() / table.file).string() +
                                 ": UTF-16 text, not UTF-8 (import the game again)"))
            << testing::PrintToString(log.lines());
    }
}

// A table of another shape than its reader takes is refused as one that
// cannot be read, with the reason: the game is not loaded when the game
// needs it, and goes on without it otherwise.
TEST(GameRoot, ATableOfTheWrongShapeIsRefusedWithItsReason) {
    const char* const kNotAnObject = R"([1,"two",null,{"x":[[]]}])";
    const struct {
        const char* file;
        const char* content;
        const char* why;
        bool needed;
    } cases[] = {
        {"datamanager.json", kNotAnObject, "it is a list, not an object", true},
        {"datamanager.json", R"({"COLLISION_TILE_NUMBER": "1"})", R"("COLLISION_TILE_NUMBER" is text, not a number)",
         true},
        {"datamanager.json", R"({"outfitPrices": 5})", R"("outfitPrices" is a number, not a list of lists)", true},
        {"datamanager.json", R"({"solidTileList": {"1": 1}})", R"("solidTileList" is an object, not a list)", true},
        {"datamanager.json", R"({"enemyKey": {"id": 1}})", R"("enemyKey" is an object, not a list of objects)",
         true},
        {"userdata.json", kNotAnObject, "it is a list, not an object", true},
        {"userdata.json", R"({"startingLives": "3"})", R"("startingLives" is text, not a number)", true},
        {"userdata.json", R"({"startingLives": {"new": "int", "args": []}})",
         R"("startingLives" is an object, not a number)", true},
        {"userdata.json", R"({"areasUnlocked": {"0": 1}})", R"("areasUnlocked" is an object, not a list)", true},
        {"userdata.json", R"({"saveSlotPrefix": 2})", R"("saveSlotPrefix" is a number, not text)", true},
        {"levels.xml", "<notlevels/>", "it holds no levels and worlds elements", true},
        {"levels.xml", "<data><levels><level/></levels><worlds/></data>", "its worlds element holds no world", true},
        {"levels.xml", "<data><levels/><worlds><world/></worlds></data>", "its levels element holds no level", true},
        {"customerchar.json", R"({"standCycleFrames": 5})", R"("standCycleFrames" is a number, not a list)", false},
        {"customerchar.json", R"({"torsoOffsetsX": "0,1"})", R"("torsoOffsetsX" is text, not a list)", false},
        {"enemies.json", R"({"Enemy1": [1]})", R"(the class "Enemy1" is a list, not an object)", false},
        {"enemies.json", R"({"Enemy2": {"walkCycleFrames": {}}})",
         R"("Enemy2": "walkCycleFrames" is an object, not a list)", false},
        {"enemies.json", R"({"Enemy": {"lookForPlayerRect": 3}})",
         R"("Enemy": "lookForPlayerRect" is a number, not a list)", false},
        {"objects.json", R"({"GameObject": 3})", R"(the class "GameObject" is a number, not an object)", false},
        {"items.json", R"({"ItemManager": {"itemIDsToNames": "Coin"}})",
         R"("ItemManager": "itemIDsToNames" is text, not a list)", false},
        {"effects.json", kNotAnObject, "it is a list, not an object", false},
        {"bullets.json", R"({"Banana": true})", R"(the class "Banana" is true or false, not an object)", false},
        {"challenges.json", R"({"challenges": {"0": 1}})", R"("challenges" is an object, not a list of objects)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.content);
        auto files = testsupport::minimalGameFiles();
        files[c.file] = c.content;
        LoadedGame game(files, false);
        const std::string path = (game.gameDir() / c.file).string();
        const LogCapture log;
        std::vector<std::string> unread;
        EXPECT_EQ(game.root->loadGameData(game.gameDir().string(), &unread), !c.needed);
        EXPECT_EQ(unread, c.needed ? std::vector<std::string>{c.file} : std::vector<std::string>{});
        EXPECT_TRUE(log.contains("Cannot read " + path + ": " + c.why + " (import the game again)"));
    }
    // Left out whole: nothing is taken from a table of the wrong shape, not
    // even its parts of the right one.
    auto files = testsupport::minimalGameFiles();
    files["items.json"] = R"({"ItemManager": {"itemIDsToNames": ["", "Coin"]}, "GameItem": 3})";
    files["challenges.json"] =
        R"({"challenges": [{"args": [0, 4, "coins", {"targetAmount": 3}], "new": "Challenge"}], "badges": 5})";
    LoadedGame game(files, false);
    ASSERT_TRUE(game.root->loadGameData(game.gameDir().string()));
    EXPECT_TRUE(game.root->itemManager->itemIDsToNames.empty());
    EXPECT_TRUE(game.root->challengeManager->challenges.empty());
}

TEST(GameRoot, MissingOrBrokenLevelsFailTheLoad) {
    auto missing = testsupport::minimalGameFiles();
    missing.erase("levels.xml");
    const LogCapture log;
    EXPECT_FALSE(LoadedGame(missing).loaded);
    EXPECT_TRUE(log.contains("levels.xml"));

    auto broken = testsupport::minimalGameFiles();
    broken["levels.xml"] = "<data><levels><level>";
    EXPECT_FALSE(LoadedGame(broken).loaded);
}

TEST(GameRoot, DestroyingTheLevelObjectsTwiceIsHarmless) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.destroyLevelObjects();
    EXPECT_EQ(levelObjectsPresent(root), std::vector<bool>(11, false));
    EXPECT_EQ(root.dataManager->currentRoom, nullptr);
    root.destroyLevelObjects();
    EXPECT_EQ(levelObjectsPresent(root), std::vector<bool>(11, false));
    // What lives as long as the root is still there.
    EXPECT_TRUE(root.dataManager && root.userData && root.challengeManager && root.soundManager);
    EXPECT_EQ(root.challengeManager->challenges.size(), 52u);
}

TEST(GameRoot, CreatingTheLevelObjectsHandsOnTheTablesReadAtLoad) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.destroyLevelObjects();
    // Every table is read once per game: a level start reads no file.
    for (const char* table : {"customerchar.json", "enemies.json", "objects.json", "items.json", "effects.json",
                              "bullets.json", "challenges.json"})
        std::filesystem::remove(game.gameDir() / table);
    const LogCapture log;
    root.createLevelObjects();
    EXPECT_EQ(levelObjectsPresent(root), std::vector<bool>(11, true));
    EXPECT_EQ(root.levelView->camera, root.camera.get());
    EXPECT_TRUE(root.player->cycles.contains("standCycleFrames"));
    EXPECT_EQ(root.player->cycleTable, &root.player->cycles);
    EXPECT_EQ(root.enemyManager->configMap.count("Enemy1"), 1u);
    EXPECT_EQ(root.enemyManager->configMap.at("Enemy4").count("dieCycleFrames"), 1u) << "inherited again";
    EXPECT_EQ(root.effectManager->configMap.count("DizzyEffect"), 1u);
    EXPECT_EQ(root.bulletManager->configMap.count("Banana"), 1u);
    EXPECT_EQ(root.itemManager->itemIDsToNames.size(), 4u);
    EXPECT_FALSE(log.contains("Cannot read"));
    EXPECT_EQ(root.challengeManager->challenges.size(), 52u);
    EXPECT_FALSE(root.hud->hudClip->visible);
    EXPECT_FALSE(root.playState->paused);
}

// A table missing at game load is reported once; the owners of every level
// then keep their empty data, as the first ones did.
TEST(GameRoot, ATableMissingAtLoadStaysMissingAtLevelStartsWithoutAnotherReport) {
    auto files = testsupport::minimalGameFiles();
    files.erase("enemies.json");
    files.erase("bullets.json");
    const LogCapture log;
    LoadedGame game(files);
    ASSERT_TRUE(game.loaded);
    dumoGame::GameRoot& root = *game.root;
    for (int level = 0; level < 2; ++level) {
        root.destroyLevelObjects();
        root.createLevelObjects();
        EXPECT_TRUE(root.enemyManager->configMap.empty());
        EXPECT_TRUE(root.bulletManager->configMap.empty());
        EXPECT_EQ(root.effectManager->configMap.count("DizzyEffect"), 1u);
    }
    EXPECT_EQ(log.count("enemies.json"), 1u);
    EXPECT_EQ(log.count("bullets.json"), 1u);
}

TEST(GameRoot, ActionHandlersAreKeptByName) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    std::vector<std::string> calls;
    root.addActionHandler("clickGo", [&] { calls.push_back("first"); });
    root.addActionHandler("clickGo", [&] { calls.push_back("second"); });
    EXPECT_EQ(root.actionHandlers.size(), 1u);
    root.dispatchAction("clickGo");
    root.dispatchAction("clickNowhere");
    root.removeActionHandler("clickNowhere");
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    root.removeActionHandler("clickGo");
    EXPECT_TRUE(root.actionHandlers.empty());
    root.dispatchAction("clickGo");
    EXPECT_EQ(calls.size(), 1u);
}

// A handler may take its own entry away while it runs; what it captured must
// stay alive until it returns (the sanitizers catch a handler run from its entry).
TEST(GameRoot, AHandlerThatUnregistersItselfFinishesItsCall) {
    struct Case {
        const char* name;
        std::function<void(dumoGame::GameRoot&)> takeAway;
    };
    const Case cases[] = {
        {"removed", [](dumoGame::GameRoot& root) { root.removeActionHandler("clickSelf"); }},
        {"replaced", [](dumoGame::GameRoot& root) { root.addActionHandler("clickSelf", [] {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedGame game;
        dumoGame::GameRoot& root = *game.root;
        std::string seen;
        const std::string captured(200, 'x');  // on the heap, freed with the handler's entry
        root.addActionHandler("clickSelf", [&root, &seen, &c, captured] {
            c.takeAway(root);
            seen = captured;
        });
        root.dispatchAction("clickSelf");
        EXPECT_EQ(seen, captured);
    }
}

// The splash screen's own action closes it from inside the call: the screen
// is parked, alive, and freed at the next screen update.
TEST(GameRoot, AHandlerThatClosesItsOwnScreenFinishesItsCall) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.setScreen("SplashScreen", {});
    dumoGame::screens::SplashScreen* first = root.splashScreen.get();
    ASSERT_NE(first, nullptr);
    bool stillThere = false;
    const std::string captured(200, 'y');
    root.addActionHandler("clickCredits", [&root, &stillThere, first, captured] {
        root.setScreen("SplashScreen", {});  // removes this handler with the screen's others
        stillThere = root.retiredScreens.splashScreen.get() == first && first->clip == nullptr;
        EXPECT_EQ(captured.size(), 200u);
    });
    root.dispatchAction("clickCredits");
    EXPECT_TRUE(stillThere);
    ASSERT_NE(root.splashScreen.get(), nullptr);
    EXPECT_NE(root.splashScreen.get(), first);
    // The new screen registered its own handlers under the same names.
    root.dispatchAction("clickCredits");
    EXPECT_TRUE(root.splashScreen->creditsOpen);
    game.tick();
    EXPECT_EQ(root.retiredScreens.splashScreen, nullptr);
}

TEST(GameRoot, NoKeyIsAwaitedWithoutAMainMenu) {
    const LoadedGame game;
    EXPECT_FALSE(game.root->isWaitingForKey());
}
