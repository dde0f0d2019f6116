// Start-up, the command line's effects, loading a game and the logic step of
// the application shell, driven headless with a recording game.
#include <algorithm>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "LogCapture.h"
#include "SwfTags.h"

using namespace engine;
using testsupport::AppHarness;
using testsupport::LogCapture;

namespace {

using Calls = std::vector<std::string>;

// The game's card, selected, tells what is wrong and offers the import
// again, instead of play.
void expectRefusedOnItsCard(App& app, const std::vector<std::string>& missing,
                            const std::vector<std::string>& unreadable) {
    EXPECT_EQ(AppProbe::session(app).game, nullptr);
    EXPECT_EQ(AppProbe::session(app).mode, AppMode::Launcher);
    ASSERT_NE(AppProbe::panels(app).launcher, nullptr);
    EXPECT_EQ(AppProbe::panels(app).launcher->selectedId(), "dk2");
    const engine::LauncherCard& card = AppProbe::panels(app).launcher->cards[0];
    ASSERT_TRUE(card.failure.has_value());
    EXPECT_EQ(card.failure->missing, missing);
    EXPECT_EQ(card.failure->unreadable, unreadable);
    EXPECT_EQ(AppProbe::panels(app).launcher->primaryLabel(), "launcher.import");
}

}  // namespace

using AppStart = AppHarness;

TEST_F(AppStart, WithoutArgumentsShowsTheGamePickerInAWindowOfTwiceTheStage) {
    const LogCapture log;
    App& started = start({});
    EXPECT_EQ(AppProbe::session(started).mode, AppMode::Launcher);
    EXPECT_TRUE(AppProbe::run(started).gameId.empty());
    EXPECT_TRUE(AppProbe::session(started).dataFound);
    EXPECT_FALSE(AppProbe::run(started).devMode);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(AppProbe::output(started).window, &width, &height);
    EXPECT_EQ(width, 1400);
    EXPECT_EQ(height, 832);
    EXPECT_EQ(AppProbe::clock(started).stepNs, 33'333'333u);
    EXPECT_TRUE(log.contains("Data dir: " + dataDir() + " (found)"));
    EXPECT_EQ(record.gamesMade, 0);
}

TEST_F(AppStart, LogsAMissingDataDirectoryAndShowsTheGamePicker) {
    const LogCapture log;
    App& started = startWithoutData({"--data", dataDir() + "/none", "--game", "dk2", "--window", "800x600"});
    EXPECT_EQ(AppProbe::session(started).mode, AppMode::Launcher);
    EXPECT_FALSE(AppProbe::session(started).dataFound);
    EXPECT_TRUE(log.contains("Data dir: " + dataDir() + "/none (missing)"));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(AppProbe::output(started).window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// The log tells of the data folder what the game picker tells: missing (an
// import makes it), found, or refused with the picker's reason: a file in
// its place, a folder the program cannot list.
TEST_F(AppStart, LogsTheDataFolderAsThePickerTellsIt) {
    const std::filesystem::path locked = std::filesystem::path(dataDir()) / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    testsupport::writeText(std::filesystem::path(dataDir()) / "file", "not a folder");
    const struct {
        std::string path;
        std::string account;  // empty: the picker's reason
        bool refused;
    } cases[] = {
        {dataDir() + "/none", "missing", false},
        {dataDir(), "found", false},
        {dataDir() + "/file", "refused: it is not a folder", true},
        {locked.string(), "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The superuser lists any folder.
        if (c.path == locked.string() && geteuid() == 0) continue;
        const LogCapture log;
        App& started = startWithoutData({"--data", c.path});
        const Launcher& launcher = *AppProbe::panels(started).launcher;
        const std::string account = c.account.empty() ? "refused: " + launcher.dataFolderError : c.account;
        EXPECT_TRUE(log.contains("Data dir: " + c.path + " (" + account + ")")) << testing::PrintToString(log.lines());
        const std::vector<std::string> told = launcher.dataFolderLines();
        EXPECT_EQ(told.empty(), !c.refused);
        if (c.refused) {
            EXPECT_NE(told[0].find(account.substr(9)), std::string::npos) << told[0];
        }
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// The display's usable area is the one the harness gives.
TEST_F(AppStart, AWindowSizeIsKeptBetweenTheStageAndTheDisplay) {
    SDL_Rect usable{};
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO));
    ASSERT_TRUE(SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &usable));
    const struct {
        const char* asked;
        int width, height;
        bool logged;
    } cases[] = {
        {"99999x99999", usable.w, usable.h, true},
        {"300x200", 700, 416, true},
        {"-5x500", 700, 500, true},
        {"0x0", 700, 416, true},
        {"800x600", 800, 600, false},
        {"700x416", 700, 416, false},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        App& started = start({"--window", c.asked});
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(AppProbe::output(started).window, &width, &height);
        EXPECT_EQ(width, c.width) << c.asked;
        EXPECT_EQ(height, c.height) << c.asked;
        const std::string line = "Window " + std::string(c.asked) + ": opening " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height);
        EXPECT_EQ(log.contains(line), c.logged) << c.asked;
        // Nor can the user make it smaller than the stage.
        int minWidth = 0;
        int minHeight = 0;
        SDL_GetWindowMinimumSize(AppProbe::output(started).window, &minWidth, &minHeight);
        EXPECT_EQ(minWidth, 700);
        EXPECT_EQ(minHeight, 416);
        app.reset();
    }
}

TEST_F(AppStart, ANamedGameWithoutSymbolsShowsTheGamePicker) {
    importGame("dk3");
    App& started = start({"--game", "dk2"});
    EXPECT_EQ(AppProbe::session(started).mode, AppMode::Launcher);
    EXPECT_EQ(record.gamesMade, 0);
}

// A text.json with one font named `name`.
void writeFonts(const std::string& gameDir, const std::string& name) {
    testsupport::writeText(gameDir + "/text.json",
                           R"({"fonts": {"1": {"name": ")" + name + R"(", "glyphs": [[97, 40, 0, 0, 8, 8, 0, 8]]}}})");
}

TEST_F(AppStart, AnImportedGameIsLoadedAndShowsItsLogo) {
    importGame();
    writeFonts(dataDir() + "/dk2", "Arial Black");
    App& started = start({"--game", "dk2"});
    EXPECT_EQ(AppProbe::session(started).mode, AppMode::Game);
    ASSERT_NE(AppProbe::session(started).game, nullptr);
    EXPECT_EQ(record.calls, (Calls{"loadData " + dataDir() + "/dk2", "showLogoScreen"}));
    EXPECT_EQ(record.stores.renderer, AppProbe::output(started).renderer);
    EXPECT_EQ(record.stores.lang, &AppProbe::stores(started).lang);
    EXPECT_EQ(record.stores.symbols, &AppProbe::stores(started).symbols);
    EXPECT_EQ(record.stores.shapes, &AppProbe::stores(started).shapes);
    EXPECT_EQ(record.stores.sheets, &AppProbe::stores(started).sheets);
    EXPECT_EQ(record.stores.masks, &AppProbe::stores(started).masks);
    EXPECT_EQ(record.stores.text, &AppProbe::stores(started).text);
    EXPECT_EQ(AppProbe::stores(started).text.directory, dataDir() + "/dk2");
    EXPECT_EQ(AppProbe::stores(started).text.renderer, AppProbe::output(started).renderer);
    EXPECT_NE(AppProbe::lent(started).text->fontByName("Arial Black"), nullptr) << "the game's fonts are loaded";
    // No pictures were imported: the shapes fall back to scale 1, the sheets find no index.
    EXPECT_EQ(AppProbe::stores(started).shapes.directory, dataDir() + "/dk2/shapes/1x/");
    EXPECT_EQ(AppProbe::stores(started).sheets.directory, dataDir() + "/dk2/sheets/");
    EXPECT_EQ(AppProbe::stores(started).sheets.scale, AppProbe::stores(started).shapes.scale);
}

TEST_F(AppStart, TheGamePickerDrawsWithTheFontsOfTheFirstImportedGame) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> games;  // id, text.json ("" none)
        const char* chosen;                                      // "" none
    };
    const Case cases[] = {
        {"dk2 first", {{"dk1", "{}"}, {"dk3", "{}"}, {"dk2", "{}"}}, "dk2"},
        {"then dk3, then dk1", {{"dk1", "{}"}, {"dk3", "{}"}}, "dk3"},
        {"a text.json that does not read is passed over", {{"dk2", "{\"fonts\""}, {"dk1", "{}"}}, "dk1"},
        {"a game without one", {{"dk2", ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* id : {"dk1", "dk2", "dk3"}) std::filesystem::remove_all(dataDir() + "/" + id);
        for (const auto& [id, text] : c.games) {
            importGame(id);
            if (*text) testsupport::writeText(dataDir() + "/" + id + "/text.json", text);
        }
        const LogCapture quiet;
        App& started = start({});
        EXPECT_EQ(AppProbe::session(started).mode, AppMode::Launcher);
        EXPECT_EQ(AppProbe::stores(started).text.directory, *c.chosen ? dataDir() + "/" + c.chosen : "");
        app.reset();
    }
}

TEST_F(AppStart, GameDataThatDoesNotLoadReturnsToThePickerWithTheReasonOnItsCard) {
    importGame();
    record.loadSucceeds = false;
    const LogCapture log;
    App& started = start({"--game", "dk2", "--level", "3"});
    expectRefusedOnItsCard(started, {"levels.xml"}, {});
    EXPECT_TRUE(log.contains("The game dk2 is not loaded: levels.xml cannot be read"));
    // --level acts on a loaded game only.
    EXPECT_EQ(record.calls, (Calls{"loadData " + dataDir() + "/dk2"}));
}

TEST_F(AppStart, UnreadableSymbolsMakeNoGameAndReturnToThePickerWithTheReason) {
    testsupport::writeText(data.path() / "dk2" / "symbols.bin", "not a symbols file");
    const LogCapture log;
    App& started = start({"--game", "dk2"});
    EXPECT_EQ(record.gamesMade, 0);
    expectRefusedOnItsCard(started, {}, {"symbols.bin"});
    EXPECT_TRUE(log.contains("The game dk2 is not loaded: its symbols cannot be read"));
}

// The developer views stay where they are asked for: --view shows the
// symbols of a game whose data does not load.
TEST_F(AppStart, TheSymbolViewerIsShownWhenAskedForAGameThatDoesNotLoad) {
    testsupport::SwfBuilder hero;
    hero.tag(testsupport::placeObject(testsupport::placeAt(1, 1))).showFrame();
    testsupport::SwfBuilder movie;
    movie.tag(testsupport::defineShape(1, swfimport::Rect{0, 100 * 20, 0, 50 * 20}))
        .tag(testsupport::defineSprite(2, 1, hero))
        .tag(testsupport::symbolClass({{2, "hero"}}));
    importGame("dk2", movie);
    record.loadSucceeds = false;
    App& started = start({"--view", "hero", "--frames", "1"});
    EXPECT_EQ(AppProbe::session(started).mode, AppMode::SymbolViewer);
    EXPECT_EQ(AppProbe::session(started).game, nullptr);
    ASSERT_TRUE(AppProbe::panels(started).launcher->cards[0].failure.has_value());
}

TEST_F(AppStart, DeveloperOptionsStartLevelZeroAtOnce) {
    importGame();
    record.roomCount = 5;
    record.levelActive = true;
    const LogCapture log;
    App& started = start({"--customer", "2"});
    EXPECT_TRUE(AppProbe::run(started).devMode);
    EXPECT_EQ(AppProbe::run(started).gameId, "dk2");
    EXPECT_EQ(record.calls, (Calls{"chooseCustomer 2", "loadData " + dataDir() + "/dk2", "startLevel 0"}));
    EXPECT_TRUE(log.contains("Level 0: World 0, 5 rooms"));
}

TEST_F(AppStart, ACustomerOutsideTheRosterIsRefusedWithALogLine) {
    importGame();
    const struct {
        const char* index;
        Calls customerCalls;
    } cases[] = {
        {"28", {"chooseCustomer 28"}},
        {"-3", {}},
    };
    for (const auto& c : cases) {
        record.clearCalls();
        const LogCapture log;
        start({"--customer", c.index});
        EXPECT_EQ(record.callsStartingWith("chooseCustomer"), c.customerCalls) << c.index;
        EXPECT_TRUE(log.contains(std::string("Customer ") + c.index + " is not in the roster")) << c.index;
        EXPECT_EQ(record.callsStartingWith("startLevel"), Calls{"startLevel 0"}) << c.index;
        app.reset();
        SDL_Quit();
    }
}

// A developer start whose level is not played (it does not exist) shows the
// game's start, not an empty stage.
TEST_F(AppStart, ADeveloperStartOfALevelNotPlayedShowsTheGamesStart) {
    importGame();
    const LogCapture log;
    start({"--customer", "2"});
    EXPECT_EQ(record.calls, (Calls{"chooseCustomer 2", "loadData " + dataDir() + "/dk2", "startLevel 0",
                                   "showLogoScreen"}));
    EXPECT_TRUE(log.contains("Level 0 is not played: the game's start is shown instead"));
}

TEST_F(AppStart, SecondPassOptionsActOnTheLoadedGameInOrder) {
    importGame();
    record.roomCount = 5;
    record.levelActive = true;
    record.camera = {0, 0, 100, 500, 50, 300};
    // A level the command line names is the only one started: no developer
    // start of level 0 comes before it.
    const struct {
        std::vector<std::string> args;
        Calls calls;  // after the game's data is loaded
    } cases[] = {
        {{"--level", "3"}, {"useTestSaveSlots", "startLevel 3"}},
        {{"--level", "x"}, {"useTestSaveSlots", "startLevel 0"}},
        {{"--level", "2", "--level", "5"}, {"useTestSaveSlots", "startLevel 2", "useTestSaveSlots", "startLevel 5"}},
        {{"--room", "7"}, {"changeRoom 2"}},
        {{"--room", "-1"}, {"changeRoom 4"}},
        {{"--at", "3,4"}, {"placePlayer 3,4"}},
        {{"--at", "3;4"}, {}},
        {{"--cam", "1000,-50"}, {"moveCamera 500,50 with previous"}},
        {{"--cam", "250.5,120"}, {"moveCamera 250.5,120 with previous"}},
        {{"--player-sheet", "out/p"}, {"exportPlayerSheets out/p"}},
        {{"--level", "2", "--room", "1"}, {"useTestSaveSlots", "startLevel 2", "changeRoom 1"}},
    };
    for (const auto& c : cases) {
        record.clearCalls();
        std::vector<std::string> args = {"--trace", "--frames", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        App& started = start(args);
        Calls expected = {"loadData " + dataDir() + "/dk2"};
        if (std::find(c.args.begin(), c.args.end(), "--level") == c.args.end()) expected.push_back("startLevel 0");
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(record.calls, expected) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(AppProbe::views(started).cameraLocked, c.args[0] == "--cam" && !c.calls.empty());
        app.reset();
        SDL_Quit();
    }
}

TEST_F(AppStart, AFlagInLastPositionOnlySetsTheDeveloperMode) {
    App& started = start({"--trace"});
    EXPECT_TRUE(AppProbe::run(started).devMode);
    EXPECT_FALSE(AppProbe::run(started).trace);
    EXPECT_EQ(AppProbe::run(started).scriptTick, -1);
    app.reset();
    SDL_Quit();

    App& again = start({"--trace", "--frames", "5"});
    EXPECT_TRUE(AppProbe::run(again).trace);
    EXPECT_EQ(AppProbe::run(again).scriptTick, 0);
    EXPECT_EQ(AppProbe::run(again).framesLeft, 5);
}

TEST_F(AppStart, TheScriptsAndTicksOfTheCommandLineAreKept) {
    App& started = start({"--tap", "350,200@40;10,10;100,50@90", "--input", "RJ0-9,X5-6", "--parade", "90",
                          "--reenter", "40", "--capture-frame", "12", "--capture", "shot.png", "--frames", "-3"});
    ASSERT_EQ(AppProbe::run(started).tapScript.size(), 2u);
    EXPECT_EQ(AppProbe::run(started).tapScript[1].tick, 90u);
    ASSERT_EQ(AppProbe::run(started).inputScript.size(), 2u);
    EXPECT_EQ(AppProbe::run(started).scriptTick, 0);
    EXPECT_EQ(AppProbe::run(started).paradeTick, 90u);
    EXPECT_EQ(AppProbe::run(started).reenterTick, 40u);
    EXPECT_EQ(AppProbe::run(started).captureFrame, 12u);
    EXPECT_EQ(AppProbe::run(started).capturePath, "shot.png");
    EXPECT_EQ(AppProbe::run(started).framesLeft, -3);
}

TEST(ShapeScale, TheLargestFittingImportedScaleElseTheNearest) {
    const struct {
        float need;
        std::vector<int> imported;
        int scale;
    } cases[] = {
        {2.0f, {2}, 2},        // a window 832 pixels high
        {2.0f, {1}, 1},
        {2.0f, {}, 1},
        {4.0f, {2, 3, 4}, 4},  // 1664 pixels high
        {4.0f, {2, 3}, 3},
        {4.0f, {2}, 2},
        {1.0f, {2}, 2},         // the importer writes 2x only: never fail every shape
        {1.0f, {1, 2}, 1},
        {1.25f, {2, 3}, 2},     // 1.25 is not above 2 - 0.75
        {1.26f, {1, 2}, 2},
        {3.0f, {1, 4}, 1},      // smaller imported scales come first
        {3.0f, {4}, 4},
    };
    for (const auto& c : cases) {
        const auto imported = [&](int t) { return std::find(c.imported.begin(), c.imported.end(), t) != c.imported.end(); };
        EXPECT_EQ(chooseShapeScale(c.need, imported), c.scale) << c.need;
    }
}

TEST(WindowSize, EachSideIsRaisedToItsMinimumThenLoweredToItsMaximum) {
    const struct {
        int width, height;
        int minWidth, minHeight, maxWidth, maxHeight;
        int fittedWidth, fittedHeight;
        bool changed;
    } cases[] = {
        {1400, 832, 700, 416, 1920, 1080, 1400, 832, false},
        {99999, 99999, 700, 416, 1920, 1080, 1920, 1080, true},
        {99999, 500, 700, 416, 1920, 1080, 1920, 500, true},
        {300, 200, 700, 416, 1920, 1080, 700, 416, true},
        {-1, 900, 700, 416, 1920, 1080, 700, 900, true},
        {700, 416, 700, 416, 700, 416, 700, 416, false},
        // A display smaller than the stage: the window still fits it.
        {800, 600, 640, 416, 640, 400, 640, 400, true},
    };
    for (const auto& c : cases) {
        int width = c.width;
        int height = c.height;
        EXPECT_EQ(fitWindowSize(width, height, c.minWidth, c.minHeight, c.maxWidth, c.maxHeight), c.changed)
            << c.width << "x" << c.height;
        EXPECT_EQ(width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.fittedHeight) << c.width << "x" << c.height;
    }
}

TEST(WindowSize, TheDefaultIsTwiceTheStageWhereItFitsElseTheStagesShapeWithinTheUsableArea) {
    const struct {
        int usableWidth, usableHeight;
        int width, height;
    } cases[] = {
        {800, 600, 800, 475},
        {1280, 720, 1211, 720},
        {1366, 768, 1292, 768},
        {1920, 1080, 1400, 832},
        {3840, 2160, 1400, 832},
        // Exactly twice the stage, and a display that cannot hold the stage.
        {1400, 832, 1400, 832},
        {640, 400, 640, 380},
    };
    for (const auto& c : cases) {
        const SDL_Point size = defaultWindowSize(700, 416, c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.x, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(size.y, c.height) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_LE(size.x, c.usableWidth);
        EXPECT_LE(size.y, c.usableHeight);
    }
}

// The whole window, its frame included, lies in the usable area, in the
// middle of it: the inside is fitted to the area less the frame (openbox's
// 1, 1, 20, 5; Windows' 8, 8, 31, 8 with its invisible borders), and goes
// where the frame's top and left leave it. Without a frame the inside fills
// the area as before.
TEST(WindowSize, TheWholeWindowWithItsFrameLiesInTheMiddleOfTheUsableArea) {
    const WindowFrame openbox{20, 1, 5, 1};
    const WindowFrame windows{31, 8, 8, 8};
    const struct {
        SDL_Rect usable;
        WindowFrame frame;
        std::optional<SDL_Point> asked;
        SDL_Rect inside;
        SDL_Point minimum;
    } cases[] = {
        // A 30-pixel panel at the top of 1366 x 768, and at the bottom of 1280 x 720.
        {{0, 30, 1366, 738}, openbox, std::nullopt, {83, 50, 1199, 713}, {700, 416}},
        {{0, 0, 1280, 690}, openbox, std::nullopt, {81, 20, 1118, 665}, {700, 416}},
        {{0, 30, 1366, 738}, {}, std::nullopt, {62, 30, 1241, 738}, {700, 416}},
        // Windows' taskbar at the bottom of 1366 x 768; a display to the left of the primary one.
        {{0, 0, 1366, 728}, windows, std::nullopt, {103, 31, 1159, 689}, {700, 416}},
        {{-1920, 0, 1920, 1040}, windows, std::nullopt, {-1660, 115, 1400, 832}, {700, 416}},
        // Room for twice the stage: it keeps that size, the frame in the middle.
        {{0, 0, 1920, 1080}, openbox, std::nullopt, {260, 131, 1400, 832}, {700, 416}},
        // Asked sizes: kept where they fit with the frame, else lowered to
        // what does, never below the stage unless the area is smaller.
        {{0, 30, 1366, 738}, openbox, SDL_Point{800, 600}, {283, 106, 800, 600}, {700, 416}},
        {{0, 30, 1366, 738}, openbox, SDL_Point{5000, 5000}, {1, 50, 1364, 713}, {700, 416}},
        {{0, 0, 640, 400}, openbox, SDL_Point{300, 200}, {1, 20, 638, 375}, {638, 375}},
        // There the stage's shape is narrower than the room: the smallest
        // size is the one it opens at.
        {{0, 0, 640, 400}, openbox, std::nullopt, {4, 20, 631, 375}, {631, 375}},
    };
    for (const auto& c : cases) {
        const WindowPlace place = placeWindow(700, 416, c.asked, c.usable, c.frame);
        const std::string name = std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h) + " frame top " +
                                 std::to_string(c.frame.top) + (c.asked ? " asked" : "");
        EXPECT_EQ(place.inside.x, c.inside.x) << name;
        EXPECT_EQ(place.inside.y, c.inside.y) << name;
        EXPECT_EQ(place.inside.w, c.inside.w) << name;
        EXPECT_EQ(place.inside.h, c.inside.h) << name;
        EXPECT_EQ(place.minimum.x, c.minimum.x) << name;
        EXPECT_EQ(place.minimum.y, c.minimum.y) << name;
        // The frame within the area.
        EXPECT_GE(place.inside.x - c.frame.left, c.usable.x) << name;
        EXPECT_GE(place.inside.y - c.frame.top, c.usable.y) << name;
        EXPECT_LE(place.inside.x + place.inside.w + c.frame.right, c.usable.x + c.usable.w) << name;
        EXPECT_LE(place.inside.y + place.inside.h + c.frame.bottom, c.usable.y + c.usable.h) << name;
    }
}

// The window opened without --window on displays of common sizes, with the
// log line that a fitted size gives.
TEST_F(AppStart, TheDefaultWindowFitsTheDisplaysUsableArea) {
    const struct {
        const char* usable;
        int width, height;
        bool logged;
    } cases[] = {
        {"0,0,800,600", 800, 475, true},     {"0,0,1280,720", 1211, 720, true}, {"0,0,1366,768", 1292, 768, true},
        {"0,0,1920,1080", 1400, 832, false}, {"0,0,3840,2160", 1400, 832, false},
    };
    for (const auto& c : cases) {
        SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, c.usable);
        const LogCapture log;
        App& started = start({});
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(AppProbe::output(started).window, &width, &height);
        EXPECT_EQ(width, c.width) << c.usable;
        EXPECT_EQ(height, c.height) << c.usable;
        const std::string line =
            "Window 1400x832: opening " + std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(log.contains(line), c.logged) << c.usable;
    }
}

using AppTick = AppHarness;

TEST_F(AppTick, ALevelStepRunsInItsFixedOrder) {
    App& running = startLevel(5, {"--trace", "--frames", "0"});
    record.traceLines = {"T 1 room 0"};
    const LogCapture log;
    running.tick();
    EXPECT_EQ(record.calls, (Calls{"processOutcome", "beginLevelStep", "playLevelStep", "traceLines 1",
                                   "updateScreens waiting for music", "updateMusic 33.3333333333333"}));
    EXPECT_TRUE(log.contains("T 1 room 0"));
    EXPECT_EQ(AppProbe::clock(running).tickCount, 1u);

    // Outside a level the level step is left out.
    record.levelActive = false;
    record.clearCalls();
    AppProbe::settings(running).wait_intro_music = false;
    running.tick();
    EXPECT_EQ(record.calls, (Calls{"processOutcome", "updateScreens", "updateMusic 33.3333333333333"}));
}

TEST_F(AppTick, TheInputScriptCountsLevelSteps) {
    App& running = startLevel(5, {"--input", "J5-5,R3-6"});
    for (int i = 0; i < 7; ++i) running.tick();
    ASSERT_EQ(record.inputs.size(), 7u);
    for (size_t step = 1; step <= 7; ++step) {
        const InputFlags& flags = record.inputs[step - 1];
        EXPECT_EQ(flags[kInputJump], step == 5) << step;
        EXPECT_EQ(flags[kInputUp], step == 5) << step;
        EXPECT_EQ(flags[kInputRight], step >= 3 && step <= 6) << step;
        EXPECT_FALSE(flags[kInputLeft] || flags[kInputDown] || flags[kInputAttack]) << step;
    }
}

TEST_F(AppTick, ATapPressesHoldsAndReleasesOverThreeSteps) {
    App& running = startLevel(5, {"--tap", "350,200@3", "--frames", "0"});
    const LogCapture log;
    for (int i = 0; i < 6; ++i) running.tick();
    ASSERT_EQ(record.pointers.size(), 6u);
    const struct {
        float x;
        bool down, pressed, released;
    } expected[] = {
        {-1, false, false, false}, {-1, false, false, false}, {350, true, true, false},
        {350, true, false, false}, {350, false, false, true}, {350, false, false, false},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(record.pointers[i].x, expected[i].x) << "tick " << i + 1;
        EXPECT_EQ(record.pointers[i].down, expected[i].down) << "tick " << i + 1;
        EXPECT_EQ(record.pointers[i].pressed, expected[i].pressed) << "tick " << i + 1;
        EXPECT_EQ(record.pointers[i].released, expected[i].released) << "tick " << i + 1;
    }
    EXPECT_TRUE(log.contains("TAP 350,200 down"));
    EXPECT_TRUE(log.contains("TAP 350,200 up"));
    // The edges last one step.
    EXPECT_FALSE(AppProbe::input(running).pointer.pressed || AppProbe::input(running).pointer.released);
}

// Keys and texts of the tap script go through the event routing at their
// ticks, as the keyboard's would: to name entry while the game reads text.
TEST_F(AppTick, TheTapScriptTypesAndPressesKeysAtTheirTicks) {
    App& running =
        startLevel(5, {"--tap", "text:Kim@2;key:Return@3;key:Backspace@3;key:Nokey@4;key:Escape@5", "--frames", "0"});
    record.wantsTextInput = true;
    const LogCapture log;
    const auto typed = [&] {
        std::vector<std::string> calls;
        for (const std::string& call : record.calls)
            if (call.starts_with("text")) calls.push_back(call);
        return calls;
    };
    running.tick();
    EXPECT_TRUE(typed().empty());
    running.tick();
    EXPECT_EQ(typed(), (Calls{"textInput Kim"}));
    running.tick();
    EXPECT_EQ(typed(), (Calls{"textInput Kim", "textKey 13", "textKey 8"}));
    running.tick();
    EXPECT_TRUE(log.contains("KEY Nokey: no such key"));
    EXPECT_FALSE(AppProbe::run(running).quitRequested);
    running.tick();
    EXPECT_TRUE(AppProbe::run(running).quitRequested) << "Escape quits, as the keyboard's does";
    EXPECT_EQ(typed().size(), 3u);
    EXPECT_TRUE(log.contains("TEXT Kim"));
    EXPECT_TRUE(log.contains("KEY Return"));
}

// A script's step 0 is its first step: a key pressed there is delivered by
// the first tick, not waited for ever.
TEST_F(AppTick, ATapAtStepZeroIsDeliveredAtTheFirstStep) {
    App& running = startLevel(5, {"--tap", "key:Escape@0", "--frames", "0"});
    const LogCapture log;
    EXPECT_FALSE(AppProbe::run(running).quitRequested);
    running.tick();
    EXPECT_TRUE(log.contains("KEY Escape"));
    EXPECT_TRUE(AppProbe::run(running).quitRequested) << "Escape quits, as the keyboard's does";
}

// A key that the tap script holds is held in the level steps of its range,
// both ends included, as the keyboard's would be; a key pressed at one step
// is held in that step only. Each goes to the event routing down at its first
// step and up at its last: a game waiting for a key to bind gets it once.
TEST_F(AppTick, TheTapScriptHoldsKeysOverTheirSteps) {
    App& running = startLevel(5, {"--tap", "key:Right@2-4;key:Space@3;key:Up@6-6", "--frames", "0"});
    record.waitingForKey = true;
    const LogCapture log;
    for (int i = 0; i < 7; ++i) running.tick();
    ASSERT_EQ(record.inputs.size(), 7u);
    for (size_t tick = 1; tick <= 7; ++tick) {
        const InputFlags& flags = record.inputs[tick - 1];
        EXPECT_EQ(flags[kInputRight], tick >= 2 && tick <= 4) << tick;
        EXPECT_EQ(flags[kInputAttack], tick == 3) << tick;
        EXPECT_EQ(flags[kInputJump], tick == 6) << tick;
        EXPECT_FALSE(flags[kInputLeft] || flags[kInputDown]) << tick;
    }
    EXPECT_EQ(record.callsStartingWith("onKeyDown"), (Calls{"onKeyDown 39", "onKeyDown 32", "onKeyDown 38"}));
    EXPECT_EQ(log.count("KEY Right"), 1u);
}

TEST_F(AppTick, TheGamesFrameRateHoldsUntilItQuits) {
    App& running = startLevel();
    record.requestedFrameRate = 40;
    running.tick();
    EXPECT_EQ(AppProbe::clock(running).fps, 40);
    EXPECT_EQ(AppProbe::clock(running).stepNs, 25'000'000u);
    EXPECT_EQ(record.callsStartingWith("updateMusic"), Calls{"updateMusic 25"});

    record.requestedFrameRate = 1e9;
    running.tick();
    EXPECT_EQ(AppProbe::clock(running).fps, 1000);

    record.quitRequested = true;
    running.tick();
    EXPECT_EQ(AppProbe::session(running).game, nullptr);
    EXPECT_EQ(AppProbe::clock(running).fps, 30);
    EXPECT_EQ(AppProbe::clock(running).stepNs, 33'333'333u);
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
}

TEST_F(AppTick, ALongerStepAskedForDuringAPassLeavesNoFalseBacklog) {
    App& running = startLevel();
    AppProbe::settings(running).fps_cap = 0;
    // One step of 30 per second is due; during it the game asks for 1 step per second.
    const uint64_t now = SDL_GetTicksNS();
    AppProbe::setLastPass(running, now, AppProbe::clock(running).stepNs);
    record.requestedFrameRate = 1;
    EXPECT_EQ(running.iterate(now), SDL_APP_CONTINUE);
    EXPECT_EQ(AppProbe::clock(running).tickCount, 1u);
    EXPECT_EQ(AppProbe::clock(running).stepNs, 1'000'000'000u);
    EXPECT_LT(AppProbe::clock(running).accumulatorNs, AppProbe::clock(running).stepNs);
    EXPECT_EQ(running.iterate(now + AppProbe::clock(running).stepNs / 2), SDL_APP_CONTINUE);
    EXPECT_EQ(AppProbe::clock(running).tickCount, 1u);
}

// A pass draws a frame only when it could differ from the one shown: after
// an event or a change of view, when a step changed the game's frame, or when
// alpha moved something drawn between two steps. The game's digest of its
// frame tells whether a step changed it; a game that gives none is drawn
// after every step.
TEST_F(AppTick, AFrameThatWouldNotChangeIsNotDrawnAgain) {
    App& running = startLevel(5, {"--frames", "0"});
    AppProbe::settings(running).fps_cap = 0;
    const std::optional<uint64_t> none;
    const struct {
        const char* name;
        bool interpolation, moving, step, event, optionsOpen;
        std::optional<uint64_t> digestBefore, digestAfter;
        bool drawn;
    } cases[] = {
        {"nothing moves", true, false, false, false, false, none, none, false},
        {"something lies between steps", true, true, false, false, false, none, none, true},
        {"the same without interpolation", false, true, false, false, false, none, none, false},
        {"a step ran", true, false, true, false, false, none, none, true},
        {"a step ran, no interpolation", false, false, true, false, false, none, none, true},
        {"a step ran, the game's frame the same", true, false, true, false, false, 7, 7, false},
        {"a step ran, the game's frame changed", true, false, true, false, false, 7, 8, true},
        {"something between steps, the game's frame the same", true, true, false, false, false, 7, 7, false},
        {"the game tells a digest only now", true, false, true, false, false, none, 7, true},
        {"the window was exposed", true, false, false, true, false, 7, 7, true},
        {"the options panel stands open", true, false, false, false, true, none, none, false},
        {"the window is exposed under the open options panel", true, false, false, true, true, none, none, true},
    };
    for (const auto& c : cases) {
        AppProbe::settings(running).interpolation = c.interpolation;
        record.drewBetweenSteps = c.moving;
        record.frameDigest = c.digestBefore;
        AppProbe::setOptionsOpen(running, c.optionsOpen);
        // A first pass draws the frame that the case's pass compares with.
        AppProbe::redraw(running);
        AppProbe::setLastPass(running, SDL_GetTicksNS(), 0);
        running.iterate(AppProbe::clock(running).lastTicks);
        record.clearCalls();
        record.frameDigest = c.digestAfter;
        const uint64_t now = SDL_GetTicksNS();
        const uint64_t stepNs = AppProbe::clock(running).stepNs;
        AppProbe::setLastPass(running, now, c.step ? stepNs : stepNs / 2);
        if (c.event) {
            SDL_Event exposed{};
            exposed.type = SDL_EVENT_WINDOW_EXPOSED;
            exposed.window.windowID = SDL_GetWindowID(AppProbe::output(running).window);
            running.onEvent(exposed);
        }
        const uint64_t ticks = AppProbe::clock(running).tickCount;
        const uint64_t frames = AppProbe::output(running).frames.framesPresented();
        EXPECT_EQ(running.iterate(now), SDL_APP_CONTINUE) << c.name;
        EXPECT_EQ(AppProbe::clock(running).tickCount, ticks + (c.step && !c.optionsOpen ? 1 : 0)) << c.name;
        const bool drawn =
            std::find(record.calls.begin(), record.calls.end(), "renderScreens" + std::string(
                c.interpolation ? " interpolated" : "")) != record.calls.end();
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(AppProbe::output(running).frames.framesPresented(), frames + (c.drawn ? 1 : 0)) << c.name;
    }
    AppProbe::setOptionsOpen(running, false);
}

// A frame that differs from the one on screen in a small part of the stage
// is drawn only there, over it: SDL's software renderer keeps the window's
// pixels. A part that lies off the stage draws nothing; a thing that may
// land anywhere, a large part or an event draw the whole frame.
TEST_F(AppTick, AFrameThatChangesInAPartIsDrawnOnlyThere) {
    App& running = startLevel(5, {"--frames", "0"});
    AppProbe::settings(running).fps_cap = 0;
    const float far = engine::DigestBounds::kFar;
    const engine::DigestItem level{1, {-far, -far, far, far}};
    const auto box = [](uint64_t hash, float x, float y, float size) {
        return engine::DigestItem{hash, {x, y, x + size, y + size}};
    };
    const engine::DigestItem button = box(2, 100, 50, 20);
    const struct {
        const char* name;
        std::vector<engine::DigestItem> now;
        bool event;
        bool drawn;
        std::optional<SDL_Rect> clip;
    } cases[] = {
        {"the button moved", {level, box(3, 104, 52, 20)}, false, true, SDL_Rect{99, 49, 26, 24}},
        {"the button moved off the stage", {level, box(3, -60, -60, 20)}, false, true, SDL_Rect{0, 0, 121, 71}},
        {"a thing added below the stage", {level, button, box(4, 300, 500, 30)}, false, false, std::nullopt},
        {"the level changed", {{5, level.bounds}, button}, false, true, std::nullopt},
        {"half the stage changed", {level, box(3, 0, 0, 400)}, false, true, std::nullopt},
        {"an event came", {level, box(3, 104, 52, 20)}, true, true, std::nullopt},
    };
    // The level's first frame, drawn whole whatever the game tells.
    running.iterate(SDL_GetTicksNS());
    uint64_t digest = 1;
    for (const auto& c : cases) {
        record.frameDigest = ++digest;
        record.frameItems = {level, button};
        AppProbe::redraw(running);
        AppProbe::setLastPass(running, SDL_GetTicksNS(), 0);
        running.iterate(AppProbe::clock(running).lastTicks);
        record.clearCalls();

        record.frameDigest = ++digest;
        record.frameItems = c.now;
        if (c.event) running.onEvent(keyDown(SDLK_A));
        const uint64_t now = SDL_GetTicksNS();
        AppProbe::setLastPass(running, now, AppProbe::clock(running).stepNs);
        const uint64_t frames = AppProbe::output(running).frames.framesPresented();
        EXPECT_EQ(running.iterate(now), SDL_APP_CONTINUE) << c.name;
        EXPECT_EQ(AppProbe::output(running).frames.framesPresented(), frames + (c.drawn ? 1 : 0)) << c.name;
        ASSERT_EQ(record.screenClips.size(), c.drawn ? 1u : 0u) << c.name;
        if (!c.drawn) continue;
        const std::optional<SDL_Rect> clip = record.screenClips[0];
        EXPECT_EQ(clip.has_value(), c.clip.has_value()) << c.name;
        if (clip && c.clip) {
            EXPECT_TRUE(clip->x == c.clip->x && clip->y == c.clip->y && clip->w == c.clip->w && clip->h == c.clip->h)
                << c.name << ": " << clip->x << "," << clip->y << " " << clip->w << "x" << clip->h;
        }
        EXPECT_FALSE(SDL_RenderClipEnabled(AppProbe::output(running).renderer))
            << c.name << ": no clip left for the next frame";
    }
}

// Without the clock every pass of the main loop runs one step, whatever time
// has passed since the last: none, part of a step, or a stall longer than the
// backlog the clock would keep. A frame is drawn every 30 steps, the frame-rate
// cap notwithstanding, and from a capture's step on. The option starts no
// level of its own.
TEST_F(AppTick, WithoutTheClockEveryPassRunsOneStep) {
    App& running = startLevel(5, {"--no-clock", "--frames", "0", "--capture-frame", "75"});
    EXPECT_TRUE(AppProbe::clock(running).noClock);
    EXPECT_FALSE(AppProbe::run(running).devMode);
    AppProbe::settings(running).fps_cap = 60;
    // No file: the capture's step is still drawn.
    AppProbe::captureAt(running, "", AppProbe::run(running).captureFrame);
    const uint64_t elapsed[] = {0, AppProbe::clock(running).stepNs / 2, 1'000'000'000};
    std::vector<uint64_t> drawn;
    for (uint64_t pass = 1; pass <= 76; ++pass) {
        const uint64_t now = SDL_GetTicksNS();
        AppProbe::setLastPass(running, now - elapsed[pass % 3]);
        AppProbe::setNextFrame(running, now + 1'000'000'000);
        record.clearCalls();
        EXPECT_EQ(running.iterate(now), SDL_APP_CONTINUE) << pass;
        EXPECT_EQ(AppProbe::clock(running).tickCount, pass);
        EXPECT_EQ(AppProbe::clock(running).accumulatorNs, 0u) << pass;
        EXPECT_EQ(record.callsStartingWith("playLevelStep").size(), 1u) << pass;
        if (!record.callsStartingWith("renderScreens").empty()) drawn.push_back(pass);
    }
    EXPECT_EQ(drawn, (std::vector<uint64_t>{30, 60, 75, 76}));
}

// A pass with a backlog of steps (a loaded machine's) runs none past the last
// one of --frames, nor past a capture's step, which its frame then shows.
TEST_F(AppTick, ABacklogRunsNoStepPastTheEndOrTheCapture) {
    const struct {
        std::vector<std::string> args;
        uint64_t lastTick;
        bool captured;
    } cases[] = {
        {{"--frames", "3"}, 3, false},
        {{"--frames", "0", "--capture-frame", "2", "--capture", "shot.png"}, 2, true},
        {{"--frames", "0"}, 5, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        if (c.captured) args.back() = (data.path() / "shot.png").string();
        App& running = startLevel(5, args);
        AppProbe::settings(running).fps_cap = 0;
        const uint64_t now = SDL_GetTicksNS();
        AppProbe::setLastPass(running, now - 10 * AppProbe::clock(running).stepNs);  // the backlog's cap, five steps
        running.iterate(now);
        EXPECT_EQ(AppProbe::clock(running).tickCount, c.lastTick) << c.args.size();
        EXPECT_EQ(record.inputs.size(), c.lastTick) << c.args.size();
        EXPECT_EQ(std::filesystem::remove(data.path() / "shot.png"), c.captured) << c.args.size();
        app.reset();
        SDL_Quit();
    }
}

// The game picker draws while its cards move or fade and after events, and
// not at all while it stands still.
TEST_F(AppTick, TheGamePickerStandingStillDrawsNothing) {
    // A window of the stage's size: each frame of the picker fills a quarter
    // of the pixels of the usual one.
    App& running = start({"--window", "700x416"});
    ASSERT_EQ(AppProbe::session(running).mode, engine::AppMode::Launcher);
    AppProbe::settings(running).fps_cap = 0;
    // Each pass sees 50 ms of frame time go by.
    const auto framesIn = [&](int passes) {
        const uint64_t before = AppProbe::output(running).frames.framesPresented();
        for (int i = 0; i < passes; ++i) {
            const uint64_t now = SDL_GetTicksNS();
            AppProbe::setLastPass(running, now - 50'000'000);
            AppProbe::setLastFrame(running, now - 50'000'000);
            EXPECT_EQ(running.iterate(now), SDL_APP_CONTINUE);
        }
        return AppProbe::output(running).frames.framesPresented() - before;
    };
    EXPECT_GE(framesIn(1), 1u) << "the first frame";
    EXPECT_EQ(framesIn(5), 0u) << "standing still";

    running.onEvent(testsupport::keyDown(SDLK_RIGHT));
    ASSERT_TRUE(AppProbe::panels(running).launcher->animating()) << "the next card grows and its background fades in";
    const uint64_t moving = framesIn(20);
    EXPECT_FALSE(AppProbe::panels(running).launcher->animating()) << "a second is more than the fade";
    EXPECT_GE(moving, 4u) << "a frame every pass while the fade and the cards move";
    EXPECT_LT(moving, 20u) << "none once they stand";
    EXPECT_EQ(framesIn(5), 0u) << "standing still again";

    SDL_Event motion = mouseMotion(10, 10, 1, 1, 0);
    running.onEvent(motion);
    EXPECT_EQ(framesIn(3), 1u) << "one frame for an event";
}

// What the process keeps of the memory it freed is looked at once a second
// of the clock on every screen, whether frames are drawn and steps run or
// not (the picker standing still, a level under the options panel), and
// once the frame after a level's set-up or end is drawn.
TEST_F(AppTick, FreedMemoryIsLookedAtEverySecondOnEveryScreen) {
    // Passes of one step of time each; the looks they took.
    const auto looksIn = [](App& running, int steps) {
        const uint64_t before = AppProbe::stores(running).freedMemory.looks();
        const uint64_t stepNs = AppProbe::clock(running).stepNs;
        uint64_t now = SDL_GetTicksNS();
        AppProbe::setLastPass(running, now, 0);
        for (int i = 0; i < steps; ++i) EXPECT_EQ(running.iterate(now += stepNs), SDL_APP_CONTINUE);
        return AppProbe::stores(running).freedMemory.looks() - before;
    };
    App& picker = start({"--window", "700x416"});
    ASSERT_EQ(AppProbe::session(picker).mode, engine::AppMode::Launcher);
    AppProbe::settings(picker).fps_cap = 0;
    EXPECT_EQ(looksIn(picker, 20), 0u);
    const uint64_t drawn = AppProbe::output(picker).frames.framesPresented();
    EXPECT_EQ(looksIn(picker, 70), 3u) << "the picker standing still";
    EXPECT_EQ(AppProbe::output(picker).frames.framesPresented(), drawn) << "no frame drawn meanwhile";
    app.reset();
    SDL_Quit();

    App& level = startLevel(5, {"--frames", "0"});
    AppProbe::settings(level).fps_cap = 0;
    AppProbe::setOptionsOpen(level, true);
    const uint64_t ticks = AppProbe::clock(level).tickCount;
    EXPECT_EQ(looksIn(level, 60), 2u) << "a level under the options panel";
    EXPECT_EQ(AppProbe::clock(level).tickCount, ticks) << "no step ran";
    AppProbe::setOptionsOpen(level, false);
    for (const engine::LevelChange change : {engine::LevelChange::setUp, engine::LevelChange::left}) {
        record.levelChange = change;
        AppProbe::redraw(level);
        EXPECT_EQ(looksIn(level, 1), 1u) << "the frame after a level's set-up or end";
        EXPECT_EQ(looksIn(level, 29), 0u) << "a second from that look";
        EXPECT_EQ(looksIn(level, 1), 1u);
    }
}

// The picker's fade and its cards move by the time since the last frame drew,
// the passes that the frame-rate cap turned away in between included.
TEST_F(AppTick, ThePickerMovesByTheTimeSinceItsLastFrame) {
    App& running = start({"--window", "700x416"});
    ASSERT_EQ(AppProbe::session(running).mode, engine::AppMode::Launcher);
    AppProbe::settings(running).fps_cap = 120;
    running.onEvent(testsupport::keyDown(SDLK_RIGHT));
    const engine::Launcher& launcher = *AppProbe::panels(running).launcher;
    ASSERT_EQ(launcher.fade, 0.0f);
    const uint64_t start = SDL_GetTicksNS();
    AppProbe::setLastPass(running, start);
    AppProbe::setLastFrame(running, start);
    // 30 ms on, a frame was drawn just now by the cap's schedule: none is due.
    AppProbe::setNextFrame(running, start + 30'000'000);
    const uint64_t presented = AppProbe::output(running).frames.framesPresented();
    running.iterate(start + 30'000'000);
    EXPECT_EQ(AppProbe::output(running).frames.framesPresented(), presented);
    EXPECT_EQ(launcher.fade, 0.0f);
    // 60 ms on, one is: the fade moves by all 60.
    running.iterate(start + 60'000'000);
    EXPECT_EQ(AppProbe::output(running).frames.framesPresented(), presented + 1);
    EXPECT_NEAR(launcher.fade, 0.060f / 0.35f, 1e-4f);
}

TEST_F(AppTick, FramesEndTheProgramAfterTheirCountAndZeroNever) {
    const struct {
        const char* frames;
        int ticks;
        bool quits;
    } cases[] = {{"1", 1, true}, {"3", 2, false}, {"3", 3, true}, {"0", 50, false}, {"-1", 50, false}};
    for (const auto& c : cases) {
        App& running = start({"--frames", c.frames});
        for (int i = 0; i < c.ticks; ++i) running.tick();
        EXPECT_EQ(AppProbe::run(running).quitRequested, c.quits) << c.frames << " after " << c.ticks;
        app.reset();
        SDL_Quit();
    }
}

TEST_F(AppTick, ParadeAndReenterHappenAtTheirTicks) {
    App& running = startLevel(5, {"--parade", "2", "--reenter", "3"});
    record.levelNumber = 4;
    const LogCapture log;
    for (int i = 0; i < 3; ++i) running.tick();
    EXPECT_EQ(record.callsStartingWith("showParadeScreen"), Calls{"showParadeScreen fast"});
    EXPECT_EQ(record.callsStartingWith("startLevel"), Calls{"startLevel 4"});
    EXPECT_TRUE(log.contains("DEV: enter level 4 again"));
}

TEST_F(AppTick, TheDeveloperCameraFollowsADragWithinTheRoom) {
    App& running = startLevel();
    record.camera = {200, 150, 100, 300, 100, 200};
    AppProbe::dragCamera(running, 30, -80);  // the world dragged right moves the view left
    running.tick();
    EXPECT_EQ(record.callsStartingWith("moveCamera"), Calls{"moveCamera 170,200"});
    EXPECT_EQ(AppProbe::views(running).devCameraDrag[0], 0);

    // --cam holds the camera until the player moves.
    record.clearCalls();
    AppProbe::lockCamera(running);
    running.tick();
    EXPECT_EQ(record.callsStartingWith("moveCamera"), Calls{"moveCamera 170,200"});
    running.parseInputScript("R0-100");
    running.tick();
    EXPECT_FALSE(AppProbe::views(running).cameraLocked);
    EXPECT_EQ(record.callsStartingWith("moveCamera").size(), 1u);
}

TEST_F(AppTick, TheSheetViewersFigureWalksBackAndForth) {
    App& running = start({});
    AppProbe::placeSheetViewerFigure(running, 598);
    running.tick();
    EXPECT_EQ(AppProbe::views(running).sheetViewerPrevX, 598);
    EXPECT_EQ(AppProbe::views(running).sheetViewerX, 601);
    EXPECT_EQ(AppProbe::views(running).sheetViewerDir, -1);
    running.tick();
    EXPECT_EQ(AppProbe::views(running).sheetViewerX, 598);
    for (int i = 0; i < 14; ++i) running.tick();
    EXPECT_EQ(AppProbe::views(running).sheetViewerFrame, 0);
}
