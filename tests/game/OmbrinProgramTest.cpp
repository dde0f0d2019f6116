// Runs the game program headless as a user or a script does, with both of
// SDL's renderers that work without a display.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

#include <signal.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "BossLevel.h"
#include "Environment.h"
#include "Fixtures.h"
#include "FlyingBossLevel.h"
#include "FrameText.h"
#include "FrontEndGame.h"
#include "GardenLevel.h"
#include "LevelWalks.h"
#include "LevelsXml.h"
#include "MeatAndCheeseLevel.h"
#include "MinimalGame.h"
#include "ObjectLevel.h"
#include "RouteLevel.h"
#include "SargeLevel.h"
#include "Offscreen.h"
#include "ProgramRuns.h"
#include "RgbaImage.h"
#include "WalkerLevel.h"

namespace fs = std::filesystem;

namespace {

using Result = testsupport::ProgramResult;
using testsupport::expectInOrder;
using testsupport::opaque;
using testsupport::pixelsNear;
using testsupport::runProgram;
using testsupport::savedNumbers;
using testsupport::withCommas;

class OmbrinProgram : public ::testing::TestWithParam<const char*> {
protected:
    Result run(const std::vector<std::string>& args) { return runProgram(GetParam(), dir, args); }

    testsupport::TempDir dir;
};

// Runs whose outcome is the level's logic, which no renderer takes part in:
// one renderer is enough, and the steps follow one another without waiting
// for the clock. A run that captures no frame and names no window draws in a
// window of the stage's own size: the software renderer then fills a quarter
// of the pixels, and the run takes about half the CPU time.
class OmbrinLevelRun : public ::testing::Test {
protected:
    Result run(std::vector<std::string> args) {
        if (std::ranges::find(args, "--capture") == args.end() && std::ranges::find(args, "--window") == args.end())
            args.insert(args.end(), {"--window", "700x416"});
        args.push_back("--no-clock");
        return runProgram("software", dir, args);
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_P(OmbrinProgram, RunsItsFramesAndEndsWithoutData) {
    const std::string missing = (dir.path() / "none").string();
    const Result r = run({"--data", missing, "--frames", "5"});
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Data dir: " + missing + " (missing)"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(std::string("Renderer: ") + GetParam()), std::string::npos) << r.log;
}

// A copy of the program started while another one runs (a double-click
// twice) keeps a log of its own: the first copy's stays whole in its file,
// as its console shows it, from its first line to its last.
TEST(OmbrinCopies, ACopyStartedWhileAnotherRunsLeavesItsLogWhole) {
    const testsupport::TempDir dir;
    const fs::path folder = dir.path() / "Quenwick" / "Ombrin";
    const std::string none = (dir.path() / "none").string();
    // The first copy shows the picker until it is asked to end.
    const pid_t first = testsupport::startProgram("software", dir, {"--data", none, "--window", "700x416"}, "first");
    ASSERT_GT(first, 0);
    // Waited for by what the first copy writes, within a deadline.
    const auto waitFor = [&](const std::string& text) {
        for (int tries = 0; tries < 2400; ++tries) {
            if (fs::exists(folder / "ombrin.log") &&
                testsupport::readText(folder / "ombrin.log").find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    ASSERT_TRUE(waitFor("Data dir: ")) << testsupport::readText(dir.path() / "first");

    const Result second = runProgram("software", dir, {"--data", none, "--window", "700x416", "--frames", "5"});
    EXPECT_EQ(second.status, 0) << second.log;
    expectInOrder(second.log, {(folder / "ombrin.log").string() + " is in use by another program",
                               "Log kept in " + (folder / "ombrin.2.log").string() + "\n"});
    EXPECT_EQ(testsupport::readText(folder / "ombrin.2.log"), second.log);
    EXPECT_FALSE(fs::exists(folder / "ombrin.previous.log"));

    kill(first, SIGTERM);
    ASSERT_TRUE(waitFor("Memory budget: ")) << testsupport::readText(dir.path() / "first");
    const std::string firstLog = testsupport::readText(folder / "ombrin.log");
    EXPECT_EQ(firstLog.find("Log kept in " + (folder / "ombrin.log").string() + "\n"), 0u) << firstLog;
    EXPECT_EQ(firstLog, testsupport::readText(dir.path() / "first"));
}

// The window shows its first frame before the data folder is read, and the
// software renderer's frames reach it without OpenGL: no OpenGL library is
// loaded at all (the OpenGL run shows that the check sees one).
TEST_P(OmbrinProgram, ShowsAFrameFirstAndLoadsOpenGLOnlyForItsRenderer) {
    const Result r = runProgram(GetParam(), dir, {"--data", (dir.path() / "none").string(), "--frames", "2"},
                                "LD_DEBUG=libs ");
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t shown = r.log.find("First frame shown");
    ASSERT_NE(shown, std::string::npos) << r.log;
    EXPECT_LT(shown, r.log.find("Data dir: ")) << r.log;
    const bool opengl = std::string(GetParam()) == "opengl";
    for (const char* library : {"libGL.so", "libEGL.so", "swrast_dri.so"})
        if (opengl)
            EXPECT_NE(r.log.find(library), std::string::npos) << library;
        else
            EXPECT_EQ(r.log.find(library), std::string::npos) << library << " loaded:\n" << r.log;
}

TEST_P(OmbrinProgram, CapturesTheWindowAsPng) {
    const fs::path shot = dir.path() / "shot.png";
    const Result r = run({"--data", (dir.path() / "none").string(), "--capture-frame", "3", "--capture",
                          shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Capture " + shot.string() + ": saved"), std::string::npos) << r.log;
    const std::vector<uint8_t> bytes = testsupport::readFile(shot);
    int width = 0;
    int height = 0;
    int channels = 0;
    ASSERT_TRUE(stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels));
    EXPECT_EQ(width, 1400);
    EXPECT_EQ(height, 832);
}

TEST_P(OmbrinProgram, ACaptureThatCannotBeWrittenFails) {
    const fs::path shot = dir.path() / "missing" / "shot.png";
    const Result r = run({"--data", dir.str(), "--capture-frame", "1", "--capture", shot.string(), "--frames", "0"});
    EXPECT_NE(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Capture " + shot.string() + ": "), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(shot));
}

// The minimal game's splash screen shows one box, 40 x 20 units, at the
// stage's top left; the window is twice the stage's size.
TEST_P(OmbrinProgram, PlaysTheMakersLogoThenOpensTheSplashScreen) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "splash.png";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--frames", "120", "--capture-frame", "119",
                          "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t logo = r.log.find("Screen: LogoScreen");
    const size_t splash = r.log.find("API screen: SplashScreen");
    ASSERT_NE(logo, std::string::npos) << r.log;
    ASSERT_NE(splash, std::string::npos) << r.log;
    EXPECT_LT(logo, splash) << r.log;
    EXPECT_EQ(r.log.find("cannot be started"), std::string::npos) << r.log;

    const std::vector<uint8_t> bytes = testsupport::readFile(shot);
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << r.log;
    ASSERT_EQ(width, 1400);
    const auto rgb = [&](int x, int y) {
        const stbi_uc* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> box = rgb(40, 20), stage = rgb(200, 20);
    stbi_image_free(pixels);
    EXPECT_EQ(box, (std::vector<int>{0x30, 0x80, 0xc0})) << "the splash screen's box";
    EXPECT_EQ(stage, (std::vector<int>{200, 200, 210})) << "the stage beside it";
}

// A developer run straight into a room: the level set up from levels.xml,
// the room entered, and the room's doors and ladders in the trace.
TEST_P(OmbrinProgram, EntersTheRoomGivenOnTheCommandLine) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--level", "0", "--room", "1", "--trace", "--frames", "5"});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t setUp = r.log.find(">>>>> Setup Level Screens: 0");
    const size_t loading = r.log.find(">>>>> Normal Loading");
    const std::string doors = "DOOR 0 1 1 2 -1 0 \nDOOR 3 1 1 2 1 0 \n";
    const size_t door = r.log.find(doors);
    const size_t ladders = r.log.find("LADDERS 1,1 1,2 \n");
    ASSERT_NE(setUp, std::string::npos) << r.log;
    ASSERT_NE(loading, std::string::npos) << r.log;
    ASSERT_NE(door, std::string::npos) << r.log;
    ASSERT_NE(ladders, std::string::npos) << r.log;
    EXPECT_LT(setUp, loading);
    EXPECT_LT(loading, door);
    EXPECT_LT(door, ladders);
    // The layout is traced once, of the room entered only: its two doors.
    EXPECT_EQ(r.log.find("DOOR"), door) << r.log;
    EXPECT_EQ(r.log.find("DOOR", door + doors.size()), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("already initialized"), std::string::npos) << r.log;
}

namespace {

// The lines of a log that hold every one of the words.
std::vector<std::string> linesWith(const std::string& log, const std::vector<std::string>& words) {
    std::vector<std::string> found;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        bool all = true;
        for (const std::string& word : words) all = all && line.find(word) != std::string::npos;
        if (all) found.push_back(line);
        start = end + 1;
    }
    return found;
}

}  // namespace

// A level named on the command line is the only one set up: a developer
// start of level 0 before it would be a whole level's start spent for
// nothing, in every run and benchmark that names a level.
TEST_F(OmbrinLevelRun, SetsUpTheLevelGivenOnTheCommandLineAlone) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--level", "3", "--frames", "5"});
    ASSERT_EQ(r.status, 0) << r.log;
    const std::vector<std::string> setUp = linesWith(r.log, {">>>>> Setup Level Screens"});
    ASSERT_EQ(setUp.size(), 1u) << r.log;
    EXPECT_NE(setUp[0].find("Setup Level Screens: 3"), std::string::npos) << setUp[0];
    EXPECT_EQ(linesWith(r.log, {"Level 3: ", "rooms"}).size(), 1u) << r.log;
}

// A scripted walk to the right through the door at the first room's right
// edge: the room is left after the "out" wipe and entered with the "in" wipe.
TEST_F(OmbrinLevelRun, WalksThroughADoorIntoTheNextRoom) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--level", "2", "--input", "R0-75", "--trace", "--frames", "76"});
    ASSERT_EQ(r.status, 0) << r.log;
    const std::vector<std::string> atDoor = linesWith(r.log, {" room 0 ", " door"});
    const std::vector<std::string> out = linesWith(r.log, {" room 0 ", " out"});
    const std::vector<std::string> in = linesWith(r.log, {" room 1 ", " in"});
    const std::vector<std::string> after = linesWith(r.log, {" room 1 "});
    ASSERT_FALSE(atDoor.empty()) << r.log;
    ASSERT_FALSE(out.empty()) << r.log;
    ASSERT_FALSE(in.empty()) << r.log;
    EXPECT_LT(r.log.find(atDoor.front()), r.log.find(out.front()));
    EXPECT_LT(r.log.find(out.back()), r.log.find(in.front()));
    // The player comes out one tile in from the second room's door, and the wipe ends.
    EXPECT_NE(in.front().find(" tile 1,5 "), std::string::npos) << in.front();
    EXPECT_EQ(after.back().find(" in"), std::string::npos) << after.back();
}

// The last life lost, by a fall below the room or into a pit on a walk: the
// iris closes, and the next tick saves the play time and opens the main menu
// on its map with no level active.
TEST_F(OmbrinLevelRun, TheLastLifeLostEndsOnTheMainMenusMap) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } deaths[] = {
        {"below the room", {"--level", "0", "--at", "1,9", "--frames", "30"}},
        {"into the pit", {"--level", "2", "--room", "1", "--input", "R0-60", "--frames", "70"}},
        {"on the spike bed", {"--level", "7", "--room", "1", "--at", "2,9", "--input", "R0-60", "--frames", "90"}},
    };
    for (const auto& death : deaths) {
        SCOPED_TRACE(death.name);
        const testsupport::TempDir home;
        const fs::path data = home.path() / "data";
        auto files = testsupport::minimalGameFiles();
        std::string& userData = files["userdata.json"];
        const std::string lives = "\"startingLives\": 3";
        ASSERT_NE(userData.find(lives), std::string::npos);
        userData.replace(userData.find(lives), lives.size(), "\"startingLives\": 0");
        testsupport::writeGameFiles(data / "dk2", files);
        std::vector<std::string> args = {"--data", data.string()};
        args.insert(args.end(), death.args.begin(), death.args.end());
        const Result r = run(args);
        ASSERT_EQ(r.status, 0) << r.log;
        const size_t iris = r.log.find("Start Main Irising Out");
        const size_t dead = r.log.find("DEAD");
        const size_t saved = r.log.find("Saving (quitlevel)");
        const size_t menu = r.log.find("API screen: MainMenu");
        ASSERT_NE(iris, std::string::npos) << r.log;
        ASSERT_NE(dead, std::string::npos) << r.log;
        ASSERT_NE(saved, std::string::npos) << r.log;
        ASSERT_NE(menu, std::string::npos) << r.log;
        EXPECT_LT(iris, dead);
        EXPECT_LT(dead, saved);
        EXPECT_LT(saved, menu);
        EXPECT_EQ(r.log.find("DEAD", dead + 1), std::string::npos) << r.log;
        // One death, one life: the level's last life is lost once however often the body falls.
        EXPECT_EQ(r.log.find("Start Main Irising Out", iris + 1), std::string::npos) << r.log;

        // The developer run saves under its own slot name: the play time went into it.
        fs::path slot;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().filename() == "DumoKesto2_DevTest_1.json") slot = entry.path();
        ASSERT_FALSE(slot.empty());
        const std::string document = testsupport::readText(slot);
        EXPECT_NE(document.find("\"totalTime\":"), std::string::npos) << document;
        EXPECT_EQ(document.find("\"totalTime\":0,"), std::string::npos) << document;
        fs::remove(slot);
    }
}

namespace {

// One pixel of a PNG as red, green, blue; all -1 when it cannot be read.
std::array<int, 3> pixelOf(const fs::path& png, int x, int y) {
    const std::vector<uint8_t> bytes = testsupport::readFile(png);
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3);
    std::array<int, 3> rgb = {-1, -1, -1};
    if (pixels && x < width && y < height)
        for (size_t c = 0; c < 3; ++c) rgb[c] = pixels[(size_t(y) * size_t(width) + size_t(x)) * 3 + c];
    stbi_image_free(pixels);
    return rgb;
}

std::array<int, 3> rgbOf(uint32_t rgb) { return {int(rgb >> 16), int((rgb >> 8) & 0xff), int(rgb & 0xff)}; }

}  // namespace

TEST_P(OmbrinProgram, ATapOnACardOfThePickerSelectsAndEnlargesIt) {
    const fs::path shot = dir.path() / "picker.png";
    // Logical 369,118 is on the dk3 card of the 1400 x 832 window.
    const Result r = run({"--data", (dir.path() / "data").string(), "--tap", "369,118@2", "--capture-frame", "40",
                          "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("TAP 369,118 up (game picker)"), std::string::npos) << r.log;
    // The background is dk3's purple, not dk2's green.
    const std::array<int, 3> background = pixelOf(shot, 1300, 100);
    EXPECT_GT(background[0], background[1] + 10);
    // The dk3 card, grown to full size, now reaches down to 0.16 + 0.32 of the height.
    const std::array<int, 3> grown = pixelOf(shot, 700, 385);
    const std::array<int, 3> beside = pixelOf(shot, 1300, 385);
    EXPECT_GT(grown[0], beside[0] + 20) << grown[0] << " " << beside[0];
}

TEST_P(OmbrinProgram, ThePrimaryButtonOfAnImportedGameLoadsIt) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    // Logical 198,301 is the middle of the primary button.
    const Result r = run({"--data", data.string(), "--tap", "198,301@2", "--frames", "10"});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t tap = r.log.find("TAP 198,301 up (game picker)");
    const size_t logo = r.log.find("Screen: LogoScreen");
    ASSERT_NE(tap, std::string::npos) << r.log;
    ASSERT_NE(logo, std::string::npos) << r.log;
    EXPECT_LT(tap, logo) << r.log;
}

// A game whose folder lacks a table the game needs, or holds one of another
// shape, chosen with PLAY on the picker or named with --game: the picker
// comes back, its card telling why and what to do, in the game's own font
// (block letters in the test game), and the log says why.
TEST_P(OmbrinProgram, AGameThatCannotLoadReturnsToThePickerWithTheReason) {
    const struct {
        const char* name;
        const char* file;
        const char* content;  // null: the file is missing
        const char* logged;
        const char* shown;
        // The picker finds it out without loading the game: from the files'
        // first bytes at once, from the game's check of them after its first screen.
        bool toldBeforePlay;
    } folders[] = {
        {"no datamanager.json", "datamanager.json", nullptr, ": No such file or directory (import the game again)",
         "IT COULD NOT START: DATAMANAGER.JSON IS MISSING.", true},
        {"a user table of another shape", "userdata.json", R"({"startingLives": "three"})",
         R"(: "startingLives" is text, not a number (import the game again))",
         "IT COULD NOT START: USERDATA.JSON CANNOT BE READ.", true},
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
    } starts[] = {
        // Logical 198,301 is the middle of the primary button: PLAY.
        {"PLAY", {"--tap", "198,301@2"}},
        {"--game", {"--game", "dk2"}},
    };
    // The error lines' salmon over the picker's dark backdrop.
    const std::array<uint8_t, 4> salmon{245, 148, 123, 255};
    for (const auto& folder : folders)
        for (const auto& start : starts) {
            SCOPED_TRACE(std::string(folder.name) + " from " + start.name);
            const fs::path data = dir.path() / "data";
            fs::remove_all(data);
            testsupport::writeMinimalGame(data / "dk2");
            const fs::path table = data / "dk2" / folder.file;
            fs::remove(table);
            if (folder.content) testsupport::writeText(table, folder.content);
            const fs::path shot = dir.path() / (std::string("refused-") + GetParam() + ".png");
            // A window of four times the stage, whose letters are large
            // enough to be read back dot by dot.
            std::vector<std::string> args = {"--data",          data.string(), "--window",   "2800x1664",
                                             "--capture-frame", "40",          "--capture", shot.string()};
            // A card that tells before PLAY offers the import in its place:
            // the picker is looked at as it first shows, untouched.
            const bool play = !(folder.toldBeforePlay && start.name == std::string("PLAY"));
            if (play) args.insert(args.end(), start.args.begin(), start.args.end());
            const Result r = runProgram(GetParam(), dir, args, "SDL_DISPLAY_USABLE_BOUNDS=0,0,2800,1664 ");
            ASSERT_EQ(r.status, 0) << r.log;
            if (play)
                expectInOrder(r.log, {"Cannot read " + table.string() + folder.logged,
                                      std::string("The game dk2 is not loaded: ") + folder.file + " cannot be read",
                                      "Capture " + shot.string() + ": saved"});
            else
                EXPECT_EQ(r.log.find("is not loaded"), std::string::npos) << r.log;
            EXPECT_EQ(r.log.find("Screen: LogoScreen"), std::string::npos) << r.log;
            const testsupport::RgbaImage picker = testsupport::loadPng(shot);
            ASSERT_TRUE(picker.valid());
            ASSERT_EQ(picker.height, 1664);
            // The two lines under the primary button, whose bottom lies at
            // 0.77 of the window's height.
            EXPECT_EQ(testsupport::readBlockText(picker, 300, 1315, 2800, 1362, salmon), folder.shown);
            EXPECT_EQ(testsupport::readBlockText(picker, 300, 1372, 2800, 1420, salmon),
                      "IMPORT THE GAME AGAIN TO PLAY IT.");
        }
}

// A game the program can play without what is damaged (a table with more
// after its value, a world naming a room that levels.xml lacks) is told on
// its card before PLAY, where a good game's card shows nothing, with what to
// do; PLAY stays, and a tap on it starts the game.
TEST_P(OmbrinProgram, ADamagedGameIsToldBeforePlayAndPlays) {
    const struct {
        const char* name;
        const char* file;
        std::string from, to;
        const char* logged;
    } damages[] = {
        {"a good game", "enemies.json", "", "", nullptr},
        {"enemies.json with more after its value", "enemies.json", "", " xyz",
         "Files of dk2: enemies.json: more than white space after its JSON value"},
        {"a world naming a room there is not", "levels.xml", "<roomArray>0,0,0,0,0,0,1|",
         "<roomArray>0,0,0,0,0,0,999|",
         "Files of dk2: levels.xml: level 0 cannot be set up: room 1: levels.xml holds no level with roomID 999"},
    };
    const std::array<uint8_t, 4> salmon{245, 148, 123, 255};
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        const fs::path data = dir.path() / "data";
        fs::remove_all(data);
        std::map<std::string, std::string> files = testsupport::minimalGameFiles();
        std::string& text = files[damage.file];
        if (damage.from.empty())
            text += damage.to;
        else
            text.replace(text.find(damage.from), damage.from.size(), damage.to);
        testsupport::writeGameFiles(data / "dk2", files);
        const fs::path shot = dir.path() / (std::string("damaged-") + GetParam() + ".png");
        const Result r = runProgram(GetParam(), dir,
                                    {"--data", data.string(), "--window", "2800x1664", "--capture-frame", "40",
                                     "--capture", shot.string()},
                                    "SDL_DISPLAY_USABLE_BOUNDS=0,0,2800,1664 ");
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_NE(r.log.find("Files of dk2 checked in "), std::string::npos) << r.log;
        EXPECT_NE(r.log.find(damage.logged ? damage.logged : "ms: 0 faults"), std::string::npos) << r.log;
        const testsupport::RgbaImage picker = testsupport::loadPng(shot);
        ASSERT_TRUE(picker.valid());
        // The two lines under the primary button: what is damaged, and what to do.
        if (!damage.logged) {
            EXPECT_EQ(testsupport::readBlockText(picker, 300, 1315, 2800, 1420, salmon), "");
            continue;
        }
        EXPECT_NE(testsupport::readBlockText(picker, 300, 1315, 2800, 1362, salmon), "");
        EXPECT_EQ(testsupport::readBlockText(picker, 300, 1372, 2800, 1420, salmon),
                  "IT PLAYS WITHOUT WHAT IS DAMAGED. IMPORT THE GAME AGAIN TO MEND IT.");

        // Logical 198,301 is the middle of the primary button: PLAY.
        const Result played = run({"--data", data.string(), "--tap", "198,301@2", "--frames", "10"});
        ASSERT_EQ(played.status, 0) << played.log;
        EXPECT_NE(played.log.find("Screen: LogoScreen"), std::string::npos) << played.log;
        EXPECT_EQ(played.log.find("Files of dk2 checked"), std::string::npos) << "checked once for its files";
    }
}

TEST_P(OmbrinProgram, TheOptionsPanelOpensFromTheCommandLine) {
    const fs::path plain = dir.path() / "plain.png";
    const fs::path panel = dir.path() / "panel.png";
    const std::string data = (dir.path() / "data").string();
    ASSERT_EQ(run({"--data", data, "--capture-frame", "5", "--capture", plain.string()}).status, 0);
    // Ticks stand still under the panel: the capture comes after three seconds.
    const Result r = run({"--data", data, "--options", "--capture", panel.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    // The dk2 card's green is darkened by the panel over it.
    const std::array<int, 3> card = pixelOf(plain, 227, 300);
    const std::array<int, 3> covered = pixelOf(panel, 227, 300);
    EXPECT_GT(card[1], 70);
    EXPECT_LT(covered[1], card[1] / 2);
}

// Play on the title screen's bar, then "LOAD" on the first slot, which holds
// a game: the main menu opens and its map panel rises into place.
TEST_P(OmbrinProgram, ReachesTheMainMenuThroughTheSlotSelection) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "menu.png";
    testsupport::writeMinimalGame(data / "dk2");
    testsupport::writeText(dir.path() / "Quenwick" / "Ombrin" / "saves" / "DumoKesto2_1.json",
                           R"({"playerName": "Kim", "areasUnlocked": [1, 0, 0]})");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--frames", "110", "--tap", "350,356@30;555,80@70",
                          "--capture-frame", "109", "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t splash = r.log.find("API screen: SplashScreen");
    const size_t slots = r.log.find("API screen: SlotSelect");
    const size_t menu = r.log.find("API screen: MainMenu");
    ASSERT_NE(menu, std::string::npos) << r.log;
    EXPECT_LT(splash, slots) << r.log;
    EXPECT_LT(slots, menu) << r.log;
    EXPECT_EQ(pixelOf(shot, 600, 500), rgbOf(testsupport::kMapBackground)) << "the map panel";
    EXPECT_NE(pixelOf(shot, 80, 220), rgbOf(testsupport::kSlotBackground)) << "the slot tray is gone";
}

// The current customer's three sheets saved as pictures: Marty of the minimal
// game, his hand up left in the first mirrored cell and his shoes in theirs.
TEST_P(OmbrinProgram, ExportsThePlayersSheets) {
    const fs::path data = dir.path() / "data";
    const fs::path stem = dir.path() / "marty";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--player-sheet", stem.string(), "--frames", "1"});
    ASSERT_EQ(r.status, 0) << r.log;
    const struct {
        const char* part;
        int x, y;
        std::array<uint8_t, 4> colour;
    } sheets[] = {{"torso", 38, 11, testsupport::kMartyHandColour},
                  {"front", 22, 38, testsupport::kShoeColour},
                  {"back", 43, 27, testsupport::kShoeColour}};
    for (const auto& sheet : sheets) {
        const std::string file = stem.string() + "_" + sheet.part + ".png";
        EXPECT_NE(r.log.find("Player sheet " + file + ": 27x27 cells, 102 per row"), std::string::npos) << r.log;
        const testsupport::RgbaImage image = testsupport::loadPng(file);
        ASSERT_EQ(image.width, 5508) << sheet.part;
        ASSERT_EQ(image.height, 108) << sheet.part;
        EXPECT_EQ(image.at(sheet.x, sheet.y), sheet.colour) << sheet.part;
    }
}

namespace {

struct TracedStep {
    double x = 0;
    double y = 0;
    bool airborne = false;
};

// The player's trace line of every step, in step order.
std::vector<std::string> traceLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("T ", 0) == 0) lines.push_back(line);
    return lines;
}

// The player's position and jump flag of every traced step, in step order.
std::vector<TracedStep> playerSteps(const std::string& log) {
    std::vector<TracedStep> steps;
    for (const std::string& line : traceLines(log)) {
        int step = 0;
        TracedStep traced;
        if (std::sscanf(line.c_str(), "T %d room %*f x %lf y %lf", &step, &traced.x, &traced.y) != 3) continue;
        // The flags follow the cycle names, which follow the specials count.
        std::istringstream words(line.substr(line.find(" sp ") + 4));
        std::string word;
        words >> word >> word;
        while (words >> word) traced.airborne = traced.airborne || word == "jump";
        steps.push_back(traced);
    }
    return steps;
}

}  // namespace

// A scripted run to the right with one jump in a long flat room: the player
// runs at its run speed on every step, the jump makes one arc back down onto
// the floor, and a second run with the same seed traces exactly the same.
TEST_F(OmbrinLevelRun, RunsAndJumpsInAFlatRoomTheSameWayTwice) {
    const fs::path data = dir.path() / "data";
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    std::vector<std::string> picture(8, "#" + std::string(58, '.') + "#");
    picture.front() = picture.back() = std::string(60, '#');
    files["levels.xml"] = testsupport::oneRoomLevel(picture, 2, 6).text();
    testsupport::writeGameFiles(data / "dk2", files);

    const std::vector<std::string> args = {"--data",  data.string(), "--game",  "dk2",     "--level", "0",
                                           "--input", "R0-30,J10-12", "--trace", "--frames", "45"};
    const testsupport::ScopedEnv seed("DK_SEED", "7");
    const Result first = run(args);
    const Result second = run(args);
    ASSERT_EQ(first.status, 0) << first.log;
    const std::vector<TracedStep> steps = playerSteps(first.log);
    ASSERT_GE(steps.size(), 40u) << first.log;

    // Standing on the floor of row 6 before the jump and after the landing.
    const double floorY = 7 * 32 - 15;
    EXPECT_EQ(steps[0].y, floorY) << first.log;
    EXPECT_FALSE(steps[0].airborne);
    for (size_t i = 1; i < 30; ++i) EXPECT_EQ(steps[i].x - steps[i - 1].x, 8) << "step " << i + 1;

    // One arc: up while rising, down again, never airborne twice.
    size_t takeOff = 0;
    while (takeOff < steps.size() && !steps[takeOff].airborne) ++takeOff;
    size_t landing = takeOff;
    while (landing < steps.size() && steps[landing].airborne) ++landing;
    ASSERT_LT(landing, steps.size()) << "the player lands";
    EXPECT_EQ(takeOff, 9u) << "the jump starts on step 10";
    size_t top = takeOff;
    for (size_t i = takeOff; i < landing; ++i)
        if (steps[i].y < steps[top].y) top = i;
    EXPECT_LT(steps[top].y, floorY - 64);
    for (size_t i = takeOff + 1; i <= top; ++i) EXPECT_LE(steps[i].y, steps[i - 1].y) << "step " << i + 1;
    for (size_t i = top + 1; i < landing; ++i) EXPECT_GE(steps[i].y, steps[i - 1].y) << "step " << i + 1;
    EXPECT_EQ(steps[landing].y, floorY);
    for (size_t i = landing; i < steps.size(); ++i) {
        EXPECT_FALSE(steps[i].airborne) << "step " << i + 1;
        EXPECT_EQ(steps[i].y, floorY) << "step " << i + 1;
    }

    // A run's frames hold as many steps as the clock allows: the steps both
    // runs made are compared, line for line.
    ASSERT_EQ(second.status, 0) << second.log;
    const std::vector<std::string> firstTrace = traceLines(first.log);
    const std::vector<std::string> secondTrace = traceLines(second.log);
    ASSERT_GE(secondTrace.size(), 40u) << second.log;
    const size_t common = std::min(firstTrace.size(), secondTrace.size());
    EXPECT_EQ(std::vector<std::string>(firstTrace.begin(), firstTrace.begin() + std::ptrdiff_t(common)),
              std::vector<std::string>(secondTrace.begin(), secondTrace.begin() + std::ptrdiff_t(common)));
}

// A level's first frames show the player baked from the minimal game's
// puppet in the start room, at the top left of the stage: Marty's hand and
// shoes, and Rita in her first outfit, her dress under her hair as tall as
// a tile.
TEST_P(OmbrinProgram, ShowsThePlayerInALevel) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    struct Part {
        std::array<uint8_t, 4> colour;
        size_t least;  // pixels in the doubled window
        const char* what;
    };
    struct Case {
        const char* customer;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"0", {{testsupport::kMartyHandColour, 100, "the hand, about 21 x 11 pixels"},
               {testsupport::kShoeColour, 200, "two shoes of that size"}}},
        {"1", {{testsupport::kRitaDressColour, 1200, "the dress, about 41 x 39 pixels"},
               {testsupport::kRitaHairColour, 250, "the hair, about 26 x 15 pixels"},
               {testsupport::kShoeColour, 200, "two shoes"}}},
    };
    for (const Case& c : cases) {
        const fs::path shot = dir.path() / (std::string("level") + c.customer + ".png");
        const Result r = run({"--data", data.string(), "--game", "dk2", "--level", "0", "--customer", c.customer,
                              "--frames", "3", "--capture-frame", "2", "--capture", shot.string()});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_NE(r.log.find("Start Creating Player Sprite"), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("Start Blitting Caged Sprites"), std::string::npos) << r.log;
        const testsupport::RgbaImage image = testsupport::loadPng(shot);
        ASSERT_TRUE(image.valid());
        // The start room is 4 x 4 tiles, 256 pixels square in the doubled window.
        for (const Part& part : c.parts)
            EXPECT_GT(pixelsNear(image, part.colour, 0, 0, 256, 256), part.least)
                << "customer " << c.customer << ": " << part.what;
    }
}

// The HUD's paused sign, whose art shows it: hidden as the level starts;
// shown while the game is paused, which the pause menu covers until BACK TO
// GAME hides the menu's backdrop and slides the menu away; hidden again once
// play resumes.
TEST_P(OmbrinProgram, ShowsThePausedSignOnlyWhilePaused) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const auto signAt = [&](int step) -> size_t {
        const fs::path shot = dir.path() / ("paused" + std::to_string(step) + ".png");
        const Result r = run({"--data", data.string(), "--game", "dk2", "--level", "0", "--tap",
                              "key:p@60;350,365@90", "--capture-frame", std::to_string(step), "--capture",
                              shot.string()});
        EXPECT_EQ(r.status, 0) << r.log;
        const testsupport::RgbaImage image = testsupport::loadPng(shot);
        EXPECT_TRUE(image.valid());
        return image.valid() ? pixelsNear(image, testsupport::kPausedSignColour, 0, 0, image.width, image.height) : 0;
    };
    EXPECT_EQ(signAt(40), 0u) << "as the level starts";
    EXPECT_GT(signAt(95), 4000u) << "paused, the menu sliding away: the sign is 120 x 40 pixels";
    EXPECT_EQ(signAt(130), 0u) << "play resumed";
}

// The offscreen display is 1024 x 768: a far larger window is cut to it, on
// both renderers, and the program runs.
TEST_P(OmbrinProgram, AWindowLargerThanTheDisplayIsCutToIt) {
    const Result r = runProgram(GetParam(), dir,
                                {"--data", (dir.path() / "none").string(), "--window", "99999x99999", "--frames", "3"},
                                "SDL_DISPLAY_USABLE_BOUNDS=0,0,1024,768 ");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Window 99999x99999: opening 1024x768"), std::string::npos) << r.log;
}

// Without --window the window is twice the stage where the display holds
// that, else the stage's shape within the display, which says so.
TEST_P(OmbrinProgram, TheDefaultWindowFitsTheDisplay) {
    const Result r = runProgram(GetParam(), dir, {"--data", (dir.path() / "none").string(), "--frames", "3"},
                                "SDL_DISPLAY_USABLE_BOUNDS=0,0,1280,720 ");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Window 1400x832: opening 1211x720"), std::string::npos) << r.log;
}

namespace {

// Red, green and blue of every pixel of a PNG file; empty when it cannot be read.
std::vector<uint8_t> rgbOfPng(const fs::path& file, int& width, int& height) {
    const std::vector<uint8_t> bytes = testsupport::readFile(file);
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3);
    if (!pixels) return {};
    std::vector<uint8_t> rgb(pixels, pixels + size_t(width) * size_t(height) * 3);
    stbi_image_free(pixels);
    return rgb;
}

// The same of a BMP file, read by SDL.
std::vector<uint8_t> rgbOfBmp(const fs::path& file, int& width, int& height) {
    SDL_Surface* loaded = SDL_LoadBMP(file.string().c_str());
    SDL_Surface* rgb = loaded ? SDL_ConvertSurface(loaded, SDL_PIXELFORMAT_RGB24) : nullptr;
    SDL_DestroySurface(loaded);
    if (!rgb) return {};
    width = rgb->w;
    height = rgb->h;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgb->pixels) + size_t(y) * size_t(rgb->pitch);
        pixels.insert(pixels.end(), row, row + size_t(rgb->w) * 3);
    }
    SDL_DestroySurface(rgb);
    return pixels;
}

}  // namespace

// SDL's offscreen driver saves every frame presented to a software-rendered
// window as a BMP in the working directory: what the window showed. On a
// display of 1920 x 1080, at any window shape, the last frame shows the whole
// game picker and equals the program's own capture of it.
TEST(OmbrinWindow, ShowsTheWholeGamePickerAsItsCaptureDoes) {
    const struct {
        int width, height;
    } sizes[] = {{1400, 832}, {1280, 720}, {1500, 500}, {800, 900}, {700, 416}};
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        testsupport::TempDir dir;
        const fs::path frames = dir.path() / "frames";
        fs::create_directories(frames);
        const fs::path shot = dir.path() / "picker.png";
        const Result r = runProgram(
            "software", dir,
            {"--data", (dir.path() / "none").string(), "--window", name, "--capture-frame", "3", "--capture",
             shot.string()},
            "cd " + testsupport::shellQuote(frames.string()) + " && SDL_VIDEO_OFFSCREEN_SAVE_FRAMES=1 SDL_DISPLAY_USABLE_BOUNDS=0,0,1920,1080 ");
        ASSERT_EQ(r.status, 0) << name << "\n" << r.log;
        EXPECT_EQ(r.log.find("Window " + name + ": opening"), std::string::npos) << r.log;

        fs::path last;
        for (const auto& entry : fs::directory_iterator(frames))
            if (last.empty() || entry.path().filename() > last.filename()) last = entry.path();
        ASSERT_FALSE(last.empty()) << name;
        int width = 0, height = 0, shotWidth = 0, shotHeight = 0;
        const std::vector<uint8_t> window = rgbOfBmp(last, width, height);
        const std::vector<uint8_t> captured = rgbOfPng(shot, shotWidth, shotHeight);
        ASSERT_EQ(width, size.width) << name;
        ASSERT_EQ(height, size.height) << name;
        ASSERT_EQ(shotWidth, width) << name;
        ASSERT_EQ(shotHeight, height) << name;
        size_t differing = 0;
        for (size_t i = 0; i < window.size(); ++i) differing += window[i] != captured[i];
        EXPECT_EQ(differing, 0u) << name;

        // The selected card's white frame at its top left corner: the picker
        // is a block as wide as its cards and a unit high (the height, less
        // where the window is narrow, in steps of 52 pixels) in the middle of
        // the window; the card 16 % of the unit below its top. Outside the
        // stage at the widest and the tallest shapes.
        const float row = 2 * 0.035f + 0.32f * 1.3392857f * 2.56f;
        const float unit =
            52 * std::floor(std::min(float(height), float(width) / (row + 0.12f)) / 52);
        const size_t left = size_t(std::floor((float(width) - row * unit) / 2));
        const size_t top = size_t(std::floor((float(height) - unit) / 2) + 0.16f * unit);
        const size_t corner = (top + 1) * size_t(width) + left + 1;
        for (size_t c = 0; c < 3; ++c) EXPECT_GT(int(window[corner * 3 + c]), 200) << name;
    }
}

// The room of level objects: each object drawn from its sheet at its place,
// and the player, started above the blimp, falls onto its top and stays there.
TEST_P(OmbrinProgram, DrawsTheObjectsOfARoomAndStandsThePlayerOnAPlatform) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "docks.png";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", "4", "--trace", "--frames", "30",
                          "--capture-frame", "29", "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log.find("OBJECT DOESN'T EXIST"), std::string::npos) << r.log;

    // Object 1, the Static Blimp (type 4) centred on column 3, carries the
    // player: the blimp bobs under it, and the player's feet stay on its top.
    std::vector<double> blimpY;
    int carried = 0;
    for (const std::string& line : linesWith(r.log, {"O 1:4 112,"})) {
        double y = 0;
        char rider = 0;
        if (std::sscanf(line.c_str(), "O 1:4 112,%lf f%*d %c", &y, &rider) < 1) continue;
        blimpY.push_back(y);
        carried += rider == 'r';
    }
    EXPECT_GT(carried, 10) << r.log;
    const std::vector<TracedStep> steps = playerSteps(r.log);
    ASSERT_GE(steps.size(), 20u) << r.log;
    ASSERT_EQ(blimpY.size(), steps.size()) << r.log;
    const double aboveBlimp = steps.back().y - blimpY.back();
    for (size_t i = steps.size() - 10; i < steps.size(); ++i) {
        EXPECT_FALSE(steps[i].airborne) << "step " << i + 1;
        EXPECT_EQ(steps[i].y - blimpY[i], aboveBlimp) << "step " << i + 1;
    }
    EXPECT_LT(steps.back().y, blimpY.back()) << "standing on the blimp, far above the floor";
    EXPECT_EQ(steps.back().x, 112);

    // Each object's cell, at twice the room's scale, shows its sheet's colour.
    const testsupport::RgbaImage image = testsupport::loadPng(shot);
    ASSERT_TRUE(image.valid());
    const struct {
        const char* name;
        int x, y;  // a point inside the object's cell, in room pixels
        std::array<uint8_t, 4> colour;
    } cells[] = {
        {"blimp", 112, 230, testsupport::kBlimpColour},     {"switch", 320, 340, testsupport::kSwitchColour},
        {"door", 473, 300, testsupport::kDoorColour},       {"boulder", 592, 304, testsupport::kBoulderColour},
        {"berry", 240, 171, testsupport::kBerryColour},
    };
    for (const auto& cell : cells)
        EXPECT_TRUE(testsupport::near(image.at(2 * cell.x, 2 * cell.y), cell.colour, 4)) << cell.name;
}

namespace {

// The position of the first object line ("O ...") at or after `from` that
// holds `text`; npos when none.
size_t objectLineWith(const std::string& log, size_t from, const std::string& text) {
    for (size_t at = log.find("\nO ", from); at != std::string::npos; at = log.find("\nO ", at + 1)) {
        const size_t end = log.find('\n', at + 1);
        if (log.substr(at, end == std::string::npos ? std::string::npos : end - at).find(text) != std::string::npos)
            return at + 1;
    }
    return std::string::npos;
}

}  // namespace

// A boss fight in level 7 with an onion standing in for the boss: walking
// into the Start Fight locks the view and kills the onion, whose despawn ends
// the fight; the escape scene walks the player aside, the boss flies in and
// out, four blimps come as stairs, and the player is free again.
TEST_F(OmbrinLevelRun, AFightEndsWithTheEscapeSceneAndFreesThePlayer) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--level", "7", "--room", "2", "--at", "2,9", "--input", "R0-20",
                          "--trace", "--frames", "450"});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t fake = r.log.find("-- FINISH LEVEL: fake");
    const size_t in = r.log.find("(atplayer)");
    const size_t out = r.log.find("(out)");
    const size_t free = r.log.find("FINISH ANIMATION, GET GOING!");
    ASSERT_NE(fake, std::string::npos) << r.log;
    ASSERT_NE(in, std::string::npos) << r.log;
    ASSERT_NE(out, std::string::npos) << r.log;
    ASSERT_NE(free, std::string::npos) << r.log;
    EXPECT_LT(fake, in);
    EXPECT_LT(in, out);
    EXPECT_LT(out, free);
    EXPECT_NE(r.log.find(" x 592.0 ", fake), std::string::npos) << "the walk aside";
    EXPECT_NE(objectLineWith(r.log, free, " 3:5 592,"), std::string::npos) << r.log.substr(free);
    EXPECT_NE(objectLineWith(r.log, free, " 6:4 272,"), std::string::npos) << r.log.substr(free);
    EXPECT_EQ(r.log.find("BEAT LEVEL"), std::string::npos) << "the fake end is no level end";
}

// The works of level 7 in runs of the program: a ground pound bursts the
// cracker block under the player, who drops through where it stood; a boulder
// pushed off the ledge falls on the onion walking below and kills it.
TEST_F(OmbrinLevelRun, APoundBreaksABlockAndAPushedBoulderCrushesAWalker) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");

    // Kingsley (customer 10) pounds from above the block at (8, 11).
    Result r = run({"--data", data.string(), "--level", "7", "--customer", "10", "--at", "8,6", "--input", "D3-30",
                    "--trace", "--frames", "30"});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find(" tile 8,10 "), std::string::npos) << "on the block first";
    EXPECT_NE(r.log.find(" tile 8,11 "), std::string::npos) << "then where it stood";

    // James (customer 14) pushes the boulder off the ledge onto the first onion.
    r = run({"--data", data.string(), "--level", "7", "--customer", "14", "--at", "50,7", "--input", "R3-90", "--trace",
             "--frames", "90"});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t rolling = objectLineWith(r.log, 0, " 4:2 1760,");
    const size_t crushed = r.log.find(" die d h");
    ASSERT_NE(rolling, std::string::npos) << r.log;
    ASSERT_NE(crushed, std::string::npos) << r.log;
    EXPECT_LT(rolling, crushed);
    EXPECT_EQ(r.log.rfind("\nE 1:1 ", crushed), r.log.rfind("\nE ", crushed)) << "the first onion";
}

namespace {

// One enemy of a step's trace line ("E 1:1 455,337 stun s 2:2 ...").
struct TracedEnemy {
    int step = 0;
    double x = 0;
    double y = 0;
    std::string cycle;
    bool dead = false;
    bool stunned = false;
};

// The enemy of that id on every traced step, in step order.
std::vector<TracedEnemy> enemySteps(const std::string& log, int id) {
    std::vector<TracedEnemy> steps;
    std::istringstream in(log);
    std::string line;
    int step = 0;
    while (std::getline(in, line)) {
        if (line.rfind("T ", 0) == 0) std::sscanf(line.c_str(), "T %d", &step);
        if (line.rfind("E ", 0) != 0) continue;
        std::istringstream words(line.substr(2));
        std::string word;
        TracedEnemy* current = nullptr;
        while (words >> word) {
            int enemyId = 0, type = 0;
            if (std::sscanf(word.c_str(), "%d:%d", &enemyId, &type) == 2 && word.find(':') != std::string::npos) {
                current = nullptr;
                if (enemyId != id) continue;
                TracedEnemy& traced = steps.emplace_back();
                traced.step = step;
                words >> word;
                std::sscanf(word.c_str(), "%lf,%lf", &traced.x, &traced.y);
                words >> traced.cycle;
                current = &traced;
            } else if (current) {
                current->dead = current->dead || word == "d";
                current->stunned = current->stunned || word == "s";
            }
        }
    }
    return steps;
}

std::string walkerLevel() { return std::to_string(int(testsupport::kWalkerLevel)); }

// The player's trace line of a step; empty when there is none.
std::string playerLine(const std::vector<std::string>& lines, int step) {
    for (const std::string& line : lines) {
        int traced = 0;
        if (std::sscanf(line.c_str(), "T %d", &traced) == 1 && traced == step) return line;
    }
    return {};
}

}  // namespace

// The onion room, seeded and scripted: the onion walks left to the wall and
// turns back, walks off its ledge, is stomped into a stun and knocked out by
// a swing. Its points go to the level's score, and its kill into the save
// written when the player, out of lives, falls into the pit.
TEST_F(OmbrinLevelRun, AWalkerTurnsWalksOffALedgeIsStompedAndKnockedOut) {
    const fs::path data = dir.path() / "data";
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    std::string& userData = files["userdata.json"];
    const std::string lives = "\"startingLives\": 3";
    ASSERT_NE(userData.find(lives), std::string::npos);
    userData.replace(userData.find(lives), lives.size(), "\"startingLives\": 0");
    testsupport::writeGameFiles(data / "dk2", files);
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", walkerLevel(), "--input",
                          "J250-260,R271-272,L292-296,A302-304,R330-360", "--trace", "--frames", "420"});
    ASSERT_EQ(r.status, 0) << r.log;
    const std::vector<TracedEnemy> onion = enemySteps(r.log, 1);
    ASSERT_GT(onion.size(), 300u) << r.log;

    // Left along the ledge to the wall, where it turns.
    size_t turn = 1;
    while (turn < onion.size() && onion[turn].x <= onion[turn - 1].x) ++turn;
    ASSERT_LT(turn, onion.size());
    EXPECT_EQ(onion[turn - 1].x, 32 + 15) << "against the wall at column 0";
    EXPECT_EQ(onion[turn - 1].y, 6 * 32 - 15);
    EXPECT_EQ(onion[turn - 1].cycle, "turn");
    // Right again and off the ledge's end at column 8, down to the floor.
    size_t fall = turn;
    while (fall < onion.size() && onion[fall].y == 6 * 32 - 15) ++fall;
    ASSERT_LT(fall, onion.size());
    EXPECT_GT(onion[fall].x, 9 * 32 - 15);
    EXPECT_EQ(onion[fall].cycle, "fall");
    size_t landed = fall;
    while (landed < onion.size() && onion[landed].y != 11 * 32 - 15) ++landed;
    ASSERT_LT(landed, onion.size());
    EXPECT_GT(onion[landed].x, onion[fall].x);

    // The player's fall onto it stuns it, and a swing knocks it out.
    const std::vector<std::string> players = traceLines(r.log);
    size_t stun = landed;
    while (stun < onion.size() && !onion[stun].stunned) ++stun;
    ASSERT_LT(stun, onion.size()) << r.log;
    EXPECT_EQ(onion[stun].cycle, "stun");
    EXPECT_NE(playerLine(players, onion[stun].step).find(" jump"), std::string::npos);
    size_t knockout = stun;
    while (knockout < onion.size() && !onion[knockout].dead) ++knockout;
    ASSERT_LT(knockout, onion.size()) << r.log;
    EXPECT_EQ(onion[knockout].cycle, "die");
    EXPECT_LT(onion[knockout].step - onion[stun].step, 90) << "still stunned when struck";
    const std::string struck = playerLine(players, onion[knockout].step);
    EXPECT_NE(struck.find("attack"), std::string::npos) << struck;
    EXPECT_NE(struck.find(" pts 10 "), std::string::npos) << struck;
    EXPECT_NE(playerLine(players, onion[knockout].step - 1).find(" pts 0 "), std::string::npos);
    // Knocked out, it falls out of the view and leaves.
    EXPECT_TRUE(onion.back().dead);
    int lastStep = 0;
    ASSERT_EQ(std::sscanf(players.back().c_str(), "T %d", &lastStep), 1);
    EXPECT_LT(onion.back().step, onion[knockout].step + 60);
    EXPECT_LT(onion.back().step, lastStep);

    // The other two onions walk their shelf and their pen all along.
    EXPECT_GT(enemySteps(r.log, 2).size(), 300u);
    EXPECT_GT(enemySteps(r.log, 3).size(), 300u);

    // The save of the lost level holds the kill of an enemy of type 1, and the onion badge's tally.
    ASSERT_NE(r.log.find("Saving (quitlevel)"), std::string::npos) << r.log;
    fs::path slot;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.path().filename() == "DumoKesto2_DevTest_1.json") slot = entry.path();
    ASSERT_FALSE(slot.empty());
    const std::string document = testsupport::readText(slot);
    EXPECT_NE(document.find("\"enemyKills\":[0,1,0,0]"), std::string::npos) << document;
    EXPECT_NE(document.find("\"medalProgress\":[0,1]"), std::string::npos) << document;
}

// The garden room, seeded, with every enemy of the onions' neighbours at
// once: the player runs and jumps among them until the frames run out, and
// each enemy is traced from the first step on, by its id and type.
TEST_F(OmbrinLevelRun, TheGardensEnemiesAllRunTogether) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "garden.png";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "7");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level",
                          std::to_string(int(testsupport::kGardenLevel)), "--input",
                          "R20-80,J40-46,J90-96,L120-200,J150-156,A210-214,R230-330,J260-266", "--trace", "--frames",
                          "400", "--capture-frame", "60", "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    const int types[] = {3, 4, 6, 7, 8, 11, 10, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    for (size_t i = 0; i < std::size(types); ++i) {
        const std::string id = std::to_string(i + 1) + ":" + std::to_string(types[i]);
        EXPECT_NE(r.log.find(" " + id + " "), std::string::npos) << id;
        EXPECT_FALSE(enemySteps(r.log, int(i + 1)).empty()) << id;
    }
    const testsupport::RgbaImage image = testsupport::loadPng(shot);
    ASSERT_TRUE(image.valid());
    EXPECT_GT(pixelsNear(image, testsupport::kGardenColour, 0, 0, image.width, image.height), 20000u);
}

// The onion room with Vizud, customer 12 of the minimal game, whose gun fires
// blueberries: turned left to face the onion walking along the floor, the
// player fires as it comes; the first shot flies left along the floor and
// knocks the onion out, for its points.
TEST_F(OmbrinLevelRun, AGunCustomersShotKnocksOutAWalker) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", walkerLevel(), "--customer", "12",
                          "--input", "L1-2,A215-217", "--trace", "--frames", "300"});
    ASSERT_EQ(r.status, 0) << r.log;

    // The shot's trace: "B <id>:<class> <x>,<y> ...", flying left from the player.
    std::vector<std::pair<int, double>> shot;
    std::istringstream in(r.log);
    std::string line;
    int step = 0;
    while (std::getline(in, line)) {
        if (line.rfind("T ", 0) == 0) std::sscanf(line.c_str(), "T %d", &step);
        double x = 0, y = 0;
        if (line.rfind("B 1:BlueberryShot ", 0) == 0 && std::sscanf(line.c_str(), "B 1:BlueberryShot %lf,%lf", &x, &y) == 2)
            shot.emplace_back(step, x);
    }
    ASSERT_GE(shot.size(), 2u) << r.log;
    EXPECT_GE(shot.front().first, 215);
    for (size_t i = 1; i < shot.size(); ++i) EXPECT_LT(shot[i].second, shot[i - 1].second);

    const std::vector<TracedEnemy> onion = enemySteps(r.log, 1);
    size_t knockout = 0;
    while (knockout < onion.size() && !onion[knockout].dead) ++knockout;
    ASSERT_LT(knockout, onion.size()) << r.log;
    EXPECT_EQ(onion[knockout].cycle, "die");
    // Knocked out on the step after the shot's last traced position, where it had reached the onion.
    EXPECT_EQ(onion[knockout].step, shot.back().first + 1);
    EXPECT_LE(std::abs(shot.back().second - onion[knockout - 1].x), 40);
    const std::vector<std::string> players = traceLines(r.log);
    EXPECT_NE(playerLine(players, onion[knockout].step).find(" pts 10 "), std::string::npos);
    EXPECT_NE(playerLine(players, onion[knockout].step - 1).find(" pts 0 "), std::string::npos);
    EXPECT_EQ(r.log.find("B 2:"), std::string::npos) << "one press, one shot";
}

namespace {

std::string sargeLevel() { return std::to_string(int(testsupport::kSargeLevel)); }

// The step whose trace holds the log's text at `at`.
int stepAt(const std::string& log, size_t at) {
    const size_t line = log.rfind("\nT ", at);
    int step = 0;
    if (line != std::string::npos) std::sscanf(log.c_str() + line + 1, "T %d", &step);
    return step;
}

// The step during which the message at `at` was logged: messages come before their step's trace.
int messageStep(const std::string& log, size_t at) { return stepAt(log, at) + 1; }

// The steps at which the enemy's cycle changed, with the new cycle.
std::vector<std::pair<int, std::string>> cycleChanges(const std::vector<TracedEnemy>& steps) {
    std::vector<std::pair<int, std::string>> changes;
    for (const TracedEnemy& traced : steps)
        if (changes.empty() || changes.back().second != traced.cycle) changes.emplace_back(traced.step, traced.cycle);
    return changes;
}

// The first change to `cycle` at or after the step; -1 when there is none.
int firstChange(const std::vector<std::pair<int, std::string>>& changes, const std::string& cycle, int from) {
    for (const auto& [step, name] : changes)
        if (step >= from && name == cycle) return step;
    return -1;
}

}  // namespace

// The Sarge's arena with Vizud (customer 12) in the walled nook at its left,
// whose slit lets his blueberries out: walking into the Start Fight brings the
// boss track and the Sarge down; he lands with a shake, leaps right and throws
// small peppers; three shots only scratch him, the fourth hurts him; he curls
// up and rolls for more than 200 steps, off the walls, until the middle
// column, where he leaps up and calls three blimps; then he leaps onto the
// middle one and throws large and small peppers by turns. The nook keeps the
// player unhurt.
TEST_F(OmbrinLevelRun, TheSargeDropsInThrowsRollsAndCallsHisBlimps) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "blimps.png";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    std::string input = "R0-3";
    for (int at = 20; at <= 212; at += 24) input += ",A" + std::to_string(at) + "-" + std::to_string(at + 1);
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", sargeLevel(), "--customer", "12",
                          "--input", input, "--trace", "--capture-frame", "598", "--capture",
                          shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;

    const std::vector<TracedEnemy> sarge = enemySteps(r.log, 1);
    const auto changes = cycleChanges(sarge);
    const size_t bossTrack = r.log.find("\nS BossTrack");
    ASSERT_NE(bossTrack, std::string::npos) << r.log;
    const int signal = stepAt(r.log, bossTrack);
    for (const TracedEnemy& traced : sarge) {
        if (traced.step >= signal) break;
        EXPECT_EQ(traced.y, sarge.front().y) << "waiting, step " << traced.step;
    }

    // The entrance: he falls, lands with a shake and at once leaps to the right.
    const int landed = firstChange(changes, "jump", signal);
    ASSERT_GT(landed, signal) << r.log;
    EXPECT_EQ(firstChange(changes, "fall", signal), signal + 1);
    EXPECT_EQ(stepAt(r.log, r.log.find("\nS papow.wav", bossTrack)), landed);
    const auto at = [&](int step) {
        return *std::find_if(sarge.begin(), sarge.end(), [&](const TracedEnemy& e) { return e.step == step; });
    };
    EXPECT_GT(at(landed + 5).x, at(landed).x);

    // Phase one: small throws only, peppers flying, three scratches, then the hurt.
    const int hurt = firstChange(changes, "hurt", landed);
    ASSERT_GT(hurt, 0) << r.log;
    EXPECT_NE(firstChange(changes, "throwSmall", landed), -1);
    EXPECT_NE(r.log.find(":SargePepper "), std::string::npos);
    EXPECT_LT(r.log.find(":SargePepper "), r.log.find("\nS bombexplosion.wav"));
    int scratches = 0;
    for (const auto& [step, name] : changes) {
        if (step >= hurt) break;
        scratches += name == "minorhurt";
        EXPECT_NE(name, "throwLarge") << "step " << step;
    }
    EXPECT_EQ(scratches, 3);

    // The roll: curled up, rolling at least 200 steps, turned by a wall, ended
    // in the middle column with a leap and three blimps.
    const int curl = firstChange(changes, "startRoll", hurt);
    const int roll = firstChange(changes, "roll", hurt);
    ASSERT_GT(curl, hurt);
    ASSERT_GT(roll, curl);
    const size_t stopAt = r.log.find("Stop Rolling!");
    ASSERT_NE(stopAt, std::string::npos) << r.log;
    const int stop = messageStep(r.log, stopAt);
    EXPECT_GT(stop - roll, 200);
    bool turned = false;
    const double firstWay = at(roll + 1).x - at(roll).x;
    for (int step = roll + 1; step < stop; ++step) turned = turned || (at(step).x - at(step - 1).x) * firstWay < 0;
    EXPECT_TRUE(turned) << "a wall turned him";
    EXPECT_NE(r.log.find("\nS papow.wav", r.log.find("\nT " + std::to_string(roll + 1) + " ")), std::string::npos);
    EXPECT_EQ(at(stop).x, 20 * 32 + 16);
    EXPECT_NE(objectLineWith(r.log, stopAt, " 3:4 464,"), std::string::npos);
    EXPECT_NE(objectLineWith(r.log, stopAt, " 4:4 656,"), std::string::npos);
    EXPECT_NE(objectLineWith(r.log, stopAt, " 5:4 880,"), std::string::npos);

    // Phase two: onto the middle blimp, then a large pepper after that landing
    // and a small one after the next.
    const size_t found = r.log.find("Found a blimp!", stopAt);
    ASSERT_NE(found, std::string::npos) << r.log.substr(stopAt);
    const int large = firstChange(changes, "throwLarge", messageStep(r.log, found));
    ASSERT_GT(large, 0);
    const int small = firstChange(changes, "throwSmall", large);
    ASSERT_GT(small, large);
    const int landing = firstChange(changes, "land", large);
    EXPECT_GT(landing, large);
    EXPECT_EQ(std::next(std::find(changes.begin(), changes.end(), std::pair{landing, std::string("land")}))->second,
              "throwSmall");

    for (const std::string& line : traceLines(r.log)) ASSERT_NE(line.find(" hp 3 "), std::string::npos) << line;

    // The frame shows him and the blimps he called.
    const testsupport::RgbaImage image = testsupport::loadPng(shot);
    ASSERT_TRUE(image.valid());
    EXPECT_GT(pixelsNear(image, testsupport::kSargeColour, 0, 0, image.width, image.height), 40000u);
    EXPECT_GT(pixelsNear(image, testsupport::kBlimpColour, 0, 0, image.width, image.height), 20000u);
}

// The Sarge's arena with a spike bed where he lands: he dies on it, the music
// goes back to the world's track, and when he has fallen out of the view the
// End Fight runs the escape scene; the player walks aside, the boss flies in
// and out, and the player is free to walk on.
TEST_F(OmbrinLevelRun, TheSargesDefeatEndsTheFightWithTheEscapeScene) {
    const fs::path data = dir.path() / "data";
    auto files = testsupport::minimalGameFiles();
    std::string& levels = files["levels.xml"];
    const std::string sargeRow = "<enemyArray>35,12,14<", endFight = "30,1,21,0,1,0,0,1<";
    ASSERT_NE(levels.find(sargeRow), std::string::npos);
    ASSERT_NE(levels.find(endFight), std::string::npos);
    levels.replace(levels.find(sargeRow), sargeRow.size(), "<enemyArray>35,30,14<");
    levels.replace(levels.find(endFight), endFight.size(), "30,1,21,0,1,0,0,1|31,29,25,0,4<");
    testsupport::writeGameFiles(data / "dk2", files);
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", sargeLevel(), "--customer", "12",
                          "--input", "R0-3,R425-450", "--trace", "--frames", "460"});
    ASSERT_EQ(r.status, 0) << r.log;

    const std::vector<TracedEnemy> sarge = enemySteps(r.log, 1);
    const auto dead = std::find_if(sarge.begin(), sarge.end(), [](const TracedEnemy& e) { return e.dead; });
    ASSERT_NE(dead, sarge.end()) << r.log;
    ASSERT_NE(dead + 1, sarge.end());
    EXPECT_EQ((dead + 1)->cycle, "die");
    const size_t worldTrack = r.log.find("OnionTrack", r.log.find("\nS BossTrack"));
    ASSERT_NE(worldTrack, std::string::npos) << r.log;
    EXPECT_EQ(stepAt(r.log, worldTrack), dead->step);
    EXPECT_LT(sarge.back().step, 60) << "gone once out of the view";

    const size_t fake = r.log.find("-- FINISH LEVEL: fake");
    const size_t in = r.log.find("(atplayer)");
    const size_t out = r.log.find("(out)");
    const size_t free = r.log.find("FINISH ANIMATION, GET GOING!");
    ASSERT_NE(free, std::string::npos) << r.log;
    EXPECT_GT(messageStep(r.log, fake), sarge.back().step);
    EXPECT_LT(fake, in);
    EXPECT_LT(in, out);
    EXPECT_LT(out, free);
    EXPECT_EQ(r.log.find("BEAT LEVEL"), std::string::npos) << "the fake end is no level end";

    const std::vector<std::string> players = traceLines(r.log);
    const int freed = messageStep(r.log, free);
    EXPECT_NE(playerLine(players, freed).find(" x 592.0 "), std::string::npos) << "walked aside";
    double lastX = 0;
    std::sscanf(players.back().c_str(), "T %*d room %*f x %lf", &lastX);
    EXPECT_GT(lastX, 700) << "free to walk on: " << players.back();
}

// The Sarge beaten by hits, seeded. The hits the player would deal come from
// the command line, four scratches for each hit point: the last of each four
// hurts him. He drops in, lands and throws small peppers; hurt, he curls up,
// rolls and calls three blimps; at two hit points he throws from a blimp,
// large and small by turns; hurt again, his roll becomes a chain of leaps,
// six blimps come down and kaiser onions march in, a pair every 60 steps.
// The last four hits kill him and his onions; his fall ends the fight into
// the escape scene, after which the player walks on.
TEST_F(OmbrinLevelRun, TheSargeIsBeatenByHitsThroughHisThreePhases) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const std::string hits = "35@47,35@57,35@67,35@77,35@437,35@447,35@457,35@467,35@910,35@915,35@920,35@925";
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", sargeLevel(), "--customer", "12",
                          "--input", "R0-3,R1366-1385", "--hit", hits, "--trace", "--frames", "1385"});
    ASSERT_EQ(r.status, 0) << r.log.substr(0, 4000);
    EXPECT_EQ(r.log.find("runtime error"), std::string::npos);

    const std::vector<TracedEnemy> sarge = enemySteps(r.log, 1);
    const auto changes = cycleChanges(sarge);
    const auto at = [&](int step) {
        return *std::find_if(sarge.begin(), sarge.end(), [&](const TracedEnemy& e) { return e.step == step; });
    };
    const std::vector<std::string> players = traceLines(r.log);
    const size_t firstStopAt = r.log.find("Stop Rolling!");
    const std::vector<size_t> stops = {firstStopAt, r.log.find("Stop Rolling!", firstStopAt + 1)};
    ASSERT_NE(stops[1], std::string::npos) << "two rolls";
    const int firstStop = messageStep(r.log, stops[0]);
    const int secondStop = messageStep(r.log, stops[1]);

    // Drop-in and landing, then small throws: the first phase.
    const int signal = stepAt(r.log, r.log.find("\nS BossTrack"));
    const int landed = firstChange(changes, "land", signal);
    ASSERT_GT(landed, signal) << r.log.substr(0, 4000);
    EXPECT_EQ(firstChange(changes, "fall", signal), signal + 1);
    const int firstThrow = firstChange(changes, "throwSmall", landed);
    ASSERT_GT(firstThrow, 0);
    EXPECT_NE(r.log.find(":SargePepper "), std::string::npos);

    // Each phase: three scratches, then the hurt, the curl-up and the roll;
    // the hits of a phase come while he is neither hurt nor rolling.
    const auto expectPhaseEnd = [&](int from, int stop) {
        int scratches = 0;
        for (const auto& [step, name] : changes) {
            if (step < from) continue;
            if (name == "hurt") break;
            scratches += name == "minorhurt";
        }
        EXPECT_EQ(scratches, 3) << "from step " << from;
        const int hurt = firstChange(changes, "hurt", from);
        const int curl = firstChange(changes, "startRoll", hurt);
        const int roll = firstChange(changes, "roll", curl);
        ASSERT_GT(hurt, from);
        ASSERT_GT(curl, hurt);
        ASSERT_GT(roll, curl);
        EXPECT_GT(stop - roll, 200) << "a roll lasts its 200 steps";
        EXPECT_EQ(at(stop).x, 20 * 32 + 16) << "it ends in the middle column";
    };
    expectPhaseEnd(firstThrow, firstStop);

    // The second phase: three blimps, large and small throws by turns from a blimp.
    EXPECT_NE(objectLineWith(r.log, stops[0], " 3:4 464,"), std::string::npos);
    EXPECT_NE(objectLineWith(r.log, stops[0], " 4:4 656,"), std::string::npos);
    EXPECT_NE(objectLineWith(r.log, stops[0], " 5:4 880,"), std::string::npos);
    const int blimpLanding = firstChange(changes, "land", firstStop);
    EXPECT_LT(at(blimpLanding).y, 800) << "on a blimp above the floor";
    const int large = firstChange(changes, "throwLarge", firstStop);
    ASSERT_GT(large, 0);
    const int smallAfter = firstChange(changes, "throwSmall", large);
    ASSERT_GT(smallAfter, large);
    EXPECT_LT(at(smallAfter).y, 800) << "thrown from a blimp";
    for (const auto& [step, name] : changes) {
        if (step >= firstStop) break;
        EXPECT_NE(name, "throwLarge") << "no large pepper in the first phase, step " << step;
    }
    EXPECT_NE(r.log.find(":GiantPepper "), std::string::npos);
    expectPhaseEnd(smallAfter, secondStop);

    // The last roll: a wall stops him and he goes on in leaps off the floor.
    const int lastRoll = firstChange(changes, "roll", smallAfter);
    int leaps = 0;
    for (int step = lastRoll + 1; step < secondStop; ++step)
        leaps += at(step).y < at(step - 1).y && at(step - 1).y >= at(step - 2).y && at(step - 1).y > 800;
    EXPECT_GE(leaps, 3) << "a bouncing roll";

    // Six blimps after it, and the onions, a pair every 60 steps, three pairs.
    for (const char* blimp : {":4 464,", ":4 656,", ":4 880,", ":5 1040,", ":4 784,", ":5 528,"})
        EXPECT_NE(objectLineWith(r.log, stops[1], blimp), std::string::npos) << blimp;
    std::vector<std::pair<int, int>> onionCounts;
    {
        std::istringstream in(r.log);
        std::string line;
        int step = 0;
        while (std::getline(in, line)) {
            if (line.rfind("T ", 0) == 0) std::sscanf(line.c_str(), "T %d", &step);
            if (line.rfind("E ", 0) != 0) continue;
            int onions = 0;
            for (size_t place = line.find(":5 "); place != std::string::npos; place = line.find(":5 ", place + 1))
                ++onions;
            if (onionCounts.empty() ? onions > 0 : onions != onionCounts.back().second)
                onionCounts.emplace_back(step, onions);
        }
    }
    ASSERT_GE(onionCounts.size(), 3u) << "three pairs";
    EXPECT_EQ(onionCounts[0].second, 2);
    EXPECT_EQ(onionCounts[1].second, 4);
    EXPECT_EQ(onionCounts[2].second, 6);
    EXPECT_GT(onionCounts[0].first, secondStop);
    EXPECT_EQ(onionCounts[1].first - onionCounts[0].first, 60);
    EXPECT_EQ(onionCounts[2].first - onionCounts[1].first, 60);

    // The last four hits kill him after the third pair: the world's track comes
    // back, his onions die with him.
    const auto dead = std::find_if(sarge.begin(), sarge.end(), [](const TracedEnemy& e) { return e.dead; });
    ASSERT_NE(dead, sarge.end());
    EXPECT_GT(dead->step, onionCounts[2].first);
    EXPECT_EQ((dead + 1)->cycle, "die");
    EXPECT_EQ(stepAt(r.log, r.log.find("OnionTrack", r.log.find("\nS BossTrack"))), dead->step);
    for (int onion = 2; onion <= 7; ++onion) {
        const std::vector<TracedEnemy> traced = enemySteps(r.log, onion);
        const auto atDeath = std::find_if(traced.begin(), traced.end(),
                                          [&](const TracedEnemy& e) { return e.step == dead->step; });
        ASSERT_NE(atDeath, traced.end()) << "onion " << onion;
        EXPECT_TRUE(atDeath->dead) << "onion " << onion;
    }

    // His fall out of the view ends the fight into the escape scene, which frees the player.
    const size_t fake = r.log.find("-- FINISH LEVEL: fake");
    ASSERT_NE(fake, std::string::npos);
    EXPECT_GT(messageStep(r.log, fake), sarge.back().step);
    expectInOrder(r.log.substr(fake), {"-- FINISH LEVEL: fake", "(atplayer)", "(out)", "FINISH ANIMATION, GET GOING!"});
    EXPECT_EQ(r.log.find("BEAT LEVEL"), std::string::npos);
    const int freed = messageStep(r.log, r.log.find("FINISH ANIMATION, GET GOING!"));
    EXPECT_LT(freed, 1366);
    double atFree = 0, last = 0;
    ASSERT_EQ(std::sscanf(playerLine(players, 1366).c_str(), "T %*d room %*f x %lf", &atFree), 1);
    ASSERT_EQ(std::sscanf(players.back().c_str(), "T %*d room %*f x %lf", &last), 1);
    EXPECT_GT(last, atFree + 100) << "free to walk on: " << players.back();
    for (const std::string& line : players) ASSERT_NE(line.find(" hp 3 "), std::string::npos) << line;
}

// The onion room's first frames show the three onions from their sheets.
TEST_P(OmbrinProgram, ShowsTheOnionsOfTheirRoom) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "onions.png";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", walkerLevel(), "--frames", "3",
                          "--capture-frame", "2", "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    const testsupport::RgbaImage image = testsupport::loadPng(shot);
    ASSERT_TRUE(image.valid());
    for (const auto& [name, colour] : {std::pair{"onion", testsupport::kOnionColour},
                                       std::pair{"brown onion", testsupport::kBrownOnionColour},
                                       std::pair{"kaiser onion", testsupport::kKaiserOnionColour}}) {
        size_t shown = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) shown += testsupport::near(image.at(x, y), colour, 4);
        // A cell of 56 x 66 (76) units, twice as many pixels each way, less what the tiles cover.
        EXPECT_GT(shown, 56u * 66u * 2u) << name;
    }
}

// The meat and cheese room, seeded: every enemy type of its rows acts in it
// for ten seconds under the sanitizers; the barrel rocket homes on the player,
// blows up on touching it and takes a heart.
TEST_F(OmbrinLevelRun, ARoomOfMeatAndCheeseEnemiesRunsAndARocketBlowsUpOnThePlayer) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level",
                          std::to_string(int(testsupport::kMeatAndCheeseLevel)), "--input", "A299-299", "--trace",
                          "--frames", "300"});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log.find("runtime error"), std::string::npos) << r.log;
    const int types[] = {22, 23, 24, 25, 26, 27, 31, 32, 33, 34, 38, 39, 28, 29, 30};
    for (int id = 1; id <= 15; ++id) {
        const std::vector<TracedEnemy> steps = enemySteps(r.log, id);
        ASSERT_FALSE(steps.empty()) << "enemy " << id;
        EXPECT_EQ(steps.front().step, 1) << "enemy " << id;
        EXPECT_NE(r.log.find(" " + std::to_string(id) + ":" + std::to_string(types[id - 1]) + " "), std::string::npos);
    }
    // The walkers, the crusher, the swinging Mack, the planted radish and the
    // laddish on its ladder live on to the end.
    const std::vector<std::string> players = traceLines(r.log);
    int lastStep = 0;
    ASSERT_EQ(std::sscanf(players.back().c_str(), "T %d", &lastStep), 1);
    for (int id : {1, 2, 4, 5, 9, 13, 14}) EXPECT_EQ(enemySteps(r.log, id).back().step, lastStep) << "enemy " << id;

    const std::vector<TracedEnemy> rocket = enemySteps(r.log, 11);
    ASSERT_LT(rocket.back().step, lastStep);
    EXPECT_NE(playerLine(players, rocket.back().step).find(" hp 3 "), std::string::npos);
    EXPECT_NE(playerLine(players, rocket.back().step + 1).find(" hp 2 "), std::string::npos)
        << playerLine(players, rocket.back().step + 1);
}

// The same room, seeded, with a player who only stands: the enemies knock it
// about until its last heart goes and it lands out of health. It lies there
// in its "dead" cycle, whose end takes a life and puts it back on its start
// tile, (2, 11), with its hearts again.
TEST_F(OmbrinLevelRun, APlayerKnockedOutOnTheFloorComesBackOnItsStartTile) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level",
                          std::to_string(int(testsupport::kMeatAndCheeseLevel)), "--input", "L1-1", "--trace",
                          "--frames", "320"});
    ASSERT_EQ(r.status, 0) << r.log;
    const std::vector<std::string> players = traceLines(r.log);
    const std::vector<std::string> lying = linesWith(r.log, {"T ", " dead/foot_dead"});
    ASSERT_GE(lying.size(), 10u) << r.log;
    int first = 0;
    ASSERT_EQ(std::sscanf(lying.front().c_str(), "T %d", &first), 1);
    EXPECT_NE(playerLine(players, first - 1).find(" jump"), std::string::npos) << "knocked into the air";
    int step = first;
    for (; playerLine(players, step).find(" hp 0 ") != std::string::npos; ++step) {
        const std::string line = playerLine(players, step);
        EXPECT_NE(line.find(" dead/foot_dead"), std::string::npos) << line;
        EXPECT_EQ(line.find(" jump"), std::string::npos) << "on the floor: " << line;
    }
    EXPECT_EQ(step - first, 10) << "the dead cycle's ten frames";
    const std::string back = playerLine(players, step);
    EXPECT_NE(back.find(" tile 2,11 "), std::string::npos) << back;
    EXPECT_NE(back.find(" hp 3 "), std::string::npos) << back;
    EXPECT_EQ(r.log.find("DEAD"), std::string::npos) << "lives were left";
}

// From the title to play, driven as a user drives it, in the minimal game's
// front end (FrontEndGame.h): Play; "NEW" on the first slot; Rita; the name
// typed with a character the name refuses, and Return; the story skipped; the
// stage intro; and play with Rita. A second run shows the game saved in that
// slot; a third loads it, chooses the first area on the map, picks Marty on
// its character panel and starts the level, which he plays.
TEST_F(OmbrinLevelRun, GoesFromTheTitleToPlayThroughTheMenus) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const auto runTo = [&](const std::string& taps, int captureTick, const fs::path& shot) {
        return run({"--data", data.string(), "--game", "dk2", "--tap", taps, "--capture-frame",
                    std::to_string(captureTick), "--capture", shot.string()});
    };
    const std::string title = "350,355@60";

    const fs::path newGameShot = dir.path() / "newgame.png";
    const Result newGame = runTo(title + ";555,95@100;480,260@115;text:Kim Dotcom!@128;key:Return@150;650,385@160",
                                 210, newGameShot);
    ASSERT_EQ(newGame.status, 0) << newGame.log;
    expectInOrder(newGame.log, {"Screen: LogoScreen", "API screen: SplashScreen", "API screen: SlotSelect",
                                "TEXT Kim Dotcom!", "KEY Return", "Screen: GameIntroScreen", "Screen: StageIntroScreen",
                                "SPRITE READY", "CAGED SPRITES READY", "Stage intro: level 0 starts with Rita in outfit 1",
                                ">>>>> Setup Level Screens: 0"});
    fs::path slot;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.path().filename() == "DumoKesto2_1.json") slot = entry.path();
    ASSERT_FALSE(slot.empty()) << newGame.log;
    const std::string document = testsupport::readText(slot);
    EXPECT_NE(document.find("\"playerName\":\"Kim Dotcom\""), std::string::npos) << document;
    EXPECT_NE(document.find("\"char\":1"), std::string::npos) << document;
    // Rita plays: her spatula, baked into her sheet, stands in the start room.
    const testsupport::RgbaImage playing = testsupport::loadPng(newGameShot);
    ASSERT_TRUE(playing.valid());
    EXPECT_GT(pixelsNear(playing, testsupport::kWeaponColour, 0, 0, 256, 256), 50u);
    EXPECT_EQ(pixelsNear(playing, testsupport::kMartyHandColour, 0, 0, 256, 256), 0u);

    // The slot selection again: the first row holds that game, with its
    // player's name, Rita's spatula and the load button; the second is empty.
    const fs::path slotsShot = dir.path() / "slots.png";
    const Result slots = runTo(title, 95, slotsShot);
    ASSERT_EQ(slots.status, 0) << slots.log;
    EXPECT_NE(slots.log.find("Slot 1: Areas: 0/" + std::to_string(testsupport::kSavedLevels) + "."), std::string::npos)
        << slots.log;
    const testsupport::RgbaImage rows = testsupport::loadPng(slotsShot);
    ASSERT_TRUE(rows.valid());
    // Rows of 500 x 70 units at (100, 60) and (100, 140), in window pixels.
    EXPECT_GT(pixelsNear(rows, opaque(testsupport::kSelectButtonColour), 1040, 140, 1180, 184), 1000u);
    EXPECT_EQ(pixelsNear(rows, opaque(testsupport::kNewButtonColour), 1040, 140, 1180, 240), 0u);
    EXPECT_GT(pixelsNear(rows, opaque(testsupport::kNewButtonColour), 1040, 300, 1180, 400), 1000u);
    EXPECT_GT(pixelsNear(rows, testsupport::kWeaponColour, 200, 120, 1200, 260), 50u) << "Rita's figure";
    const auto nameArea = [&](int top) {
        std::vector<std::array<uint8_t, 4>> area;
        for (int y = top + 16; y < top + 60; ++y)
            for (int x = 220; x < 620; ++x) area.push_back(rows.at(x, y));
        return area;
    };
    EXPECT_NE(nameArea(120), nameArea(280)) << "the player's name, not \"Empty Slot\"";

    const fs::path levelShot = dir.path() / "level.png";
    const Result level = runTo(title + ";555,80@100;120,200@130;190,110@170;350,365@200", 270, levelShot);
    ASSERT_EQ(level.status, 0) << level.log;
    expectInOrder(level.log, {"API screen: SlotSelect", "Load from Existing Slot 1", "API screen: MainMenu",
                              "API screen: MapSelectMenu", "Setup Challenges for level: 0",
                              ">>>>>>>>>>>>>>>>>>>>>>>>>> SETUP GAME", "Screen: StageIntroScreen",
                              "Stage intro: level 0 starts with Marty in outfit 1", ">>>>> Setup Level Screens: 0"});
    EXPECT_EQ(level.log.find("Screen: GameIntroScreen"), std::string::npos) << "a loaded game tells no story";
    const testsupport::RgbaImage marty = testsupport::loadPng(levelShot);
    ASSERT_TRUE(marty.valid());
    EXPECT_GT(pixelsNear(marty, testsupport::kMartyHandColour, 0, 0, 256, 256), 50u);
}

// The map's QUIT asks where to: the game picker button leaves the game for
// the picker, the map gone, the game's card showing its cover: the splash
// screen's title picture.
TEST_F(OmbrinLevelRun, TheExitChoiceLeadsBackToTheGamePicker) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "picker.png";
    testsupport::writeMinimalGame(data / "dk2");
    testsupport::writeText(dir.path() / "Quenwick" / "Ombrin" / "saves" / "DumoKesto2_1.json",
                           R"({"playerName": "Kim", "areasUnlocked": [1, 0, 0]})");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--tap", "350,355@30;555,80@70;36,20@120;450,205@160",
                          "--capture-frame", "200", "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    expectInOrder(r.log, {"API screen: MainMenu", "TAP 36,20 up", "TAP 450,205 up", "Cover dk2", "Covers shown"});
    const testsupport::RgbaImage picker = testsupport::loadPng(shot);
    ASSERT_TRUE(picker.valid());
    EXPECT_EQ(pixelsNear(picker, opaque(testsupport::kMapBackground), 0, 0, 1400, 832), 0u) << "the map is gone";
    // The selected card, at the picker's top left.
    EXPECT_GT(pixelsNear(picker, testsupport::kTitleSkyColour, 200, 120, 600, 420), 40000u);
    EXPECT_GT(pixelsNear(picker, testsupport::kTitleSunColour, 200, 120, 600, 420), 2000u);
}

// In a level, the HUD's menu button pauses into the pause menu, whose QUIT
// LEVEL asks first; yes leaves the level, saving it as quit, for the map,
// and the map's QUIT offers the way out to the game picker.
TEST_F(OmbrinLevelRun, QuittingALevelAsksFirstThenTheMapsExitLeadsToTheGamePicker) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const std::string ask = "665,20@40;36,20@100";
    const auto runTo = [&](const std::string& taps, int captureTick, const fs::path& shot) {
        return run({"--data", data.string(), "--game", "dk2", "--level", "0", "--tap", taps, "--capture-frame",
                    std::to_string(captureTick), "--capture", shot.string()});
    };

    const fs::path questionShot = dir.path() / "question.png";
    const Result asked = runTo(ask, 110, questionShot);
    ASSERT_EQ(asked.status, 0) << asked.log;
    expectInOrder(asked.log, {">>>>> Setup Level Screens: 0", "API screen: PauseMenu", "TAP 36,20 up"});
    EXPECT_EQ(asked.log.find("Saving (quitlevel)"), std::string::npos) << "nothing happens before the answer";
    const testsupport::RgbaImage question = testsupport::loadPng(questionShot);
    ASSERT_TRUE(question.valid());
    // The question's box, 300 units wide from (200, 140), and its yes and no buttons.
    EXPECT_EQ(testsupport::readBlockText(question, 400, 310, 1000, 366, opaque(0xffffff)), "QUIT THIS LEVEL?");
    const std::array<uint8_t, 4> label{110, 59, 10, 255};  // the menu buttons' brown
    EXPECT_EQ(testsupport::readBlockText(question, 468, 440, 628, 492, label), "YES");
    EXPECT_EQ(testsupport::readBlockText(question, 770, 440, 930, 492, label), "NO");

    const fs::path pickerShot = dir.path() / "picker.png";
    const Result left = runTo(ask + ";274,232@120;36,20@200;450,205@240", 280, pickerShot);
    ASSERT_EQ(left.status, 0) << left.log;
    expectInOrder(left.log, {"API screen: PauseMenu", "TAP 274,232 up", "Saving (quitlevel)", "API screen: MainMenu",
                             "TAP 450,205 up", "Cover dk2"});
    EXPECT_TRUE(fs::exists(dir.path() / "Quenwick" / "Ombrin" / "saves" / "DumoKesto2_DevTest_1.json"));
    const testsupport::RgbaImage picker = testsupport::loadPng(pickerShot);
    ASSERT_TRUE(picker.valid());
    EXPECT_EQ(pixelsNear(picker, opaque(testsupport::kMapBackground), 0, 0, 1400, 832), 0u) << "the map is gone";
    EXPECT_EQ(pixelsNear(picker, opaque(testsupport::kInfoBackground), 0, 0, 1400, 832), 0u) << "the level's menu too";
}

// After the last level: the parade of the unlocked customers (opened here
// by the developer option, once the splash screen with its title picture
// has followed the maker's logo), the ending picture, and the tally that
// counts the level up.
TEST_F(OmbrinLevelRun, TheParadeLeadsThroughTheEndingToTheTally) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const auto runTo = [&](int captureTick, const fs::path& shot) {
        return run({"--data", data.string(), "--game", "dk2", "--parade", "120", "--capture-frame",
                    std::to_string(captureTick), "--capture", shot.string()});
    };
    const fs::path paradeShot = dir.path() / "parade.png";
    const Result parade = runTo(215, paradeShot);
    ASSERT_EQ(parade.status, 0) << parade.log;
    const testsupport::RgbaImage runners = testsupport::loadPng(paradeShot);
    ASSERT_TRUE(runners.valid());
    EXPECT_GT(pixelsNear(runners, opaque(testsupport::kParadeBackground), 0, 200, 1400, 400), 100000u);
    EXPECT_GT(pixelsNear(runners, testsupport::kMartyHandColour, 0, 400, 1400, 600), 10u) << "a runner";

    const fs::path tallyShot = dir.path() / "tally.png";
    const Result tally = runTo(815, tallyShot);
    ASSERT_EQ(tally.status, 0) << tally.log;
    expectInOrder(tally.log, {"Screen: ParadeScreen", "Screen: GameEndingScreen", "API screen: EndOfDay"});
    const testsupport::RgbaImage counted = testsupport::loadPng(tallyShot);
    ASSERT_TRUE(counted.valid());
    EXPECT_GT(pixelsNear(counted, opaque(testsupport::kTallyBackground), 0, 100, 1400, 600), 100000u);
}

namespace {

// The route level walked from its start to the cage (LevelWalks.h).
const testsupport::RoadLevel& routeWalk() { return testsupport::roadLevel(int(testsupport::kRouteLevel)); }

// The game program's arguments of a scripted run on the minimal game in `data`, and then `more`.
std::vector<std::string> scripted(const fs::path& data, std::string_view name, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--data", data.string(), "--game", "dk2"};
    const std::vector<std::string> run = testsupport::scriptedRun(name);
    args.insert(args.end(), run.begin(), run.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The position of the first line holding every one of the words; npos when none.
size_t findLine(const std::string& log, const std::vector<std::string>& words) {
    const std::vector<std::string> lines = linesWith(log, words);
    return lines.empty() ? std::string::npos : log.find(lines.front());
}

// The position of the first object line in which the object (" id:type ")
// carries a rider; npos when none.
size_t riderLine(const std::string& log, const std::string& object) {
    for (const std::string& line : linesWith(log, {"O ", object})) {
        const size_t at = line.find(object) + object.size();
        const size_t next = line.find(':', at);
        const std::string own = line.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (own.find(" r ") != std::string::npos) return log.find(line);
    }
    return std::string::npos;
}

}  // namespace

// A seeded run of the route: the checkpoint stores the level, the switch
// opens the door, the player climbs the ladder, rides the blimp across its
// turn, hangs on the pulley, and the cage it opens ends the level with the
// walk out and the beaten level's outcome.
TEST_F(OmbrinLevelRun, WalksTheRouteToTheCageAndEndsTheLevel) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    ASSERT_EQ(setenv("DK_SEED", "7", 1), 0);
    const Result r = run(scripted(data, "route", {"--trace"}));
    unsetenv("DK_SEED");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log.find("OBJECT DOESN'T EXIST"), std::string::npos) << r.log;

    const size_t stored = r.log.find("New Checkpoint Data created (World 7, Checkpoint Room 0 (at 5,9)");
    const size_t pressed = r.log.find("S step_switch.wav");
    const size_t opened = r.log.find("papow.wav", pressed);
    const size_t climbing = findLine(r.log, {"tile 23,", " ladder"});
    const size_t riding = riderLine(r.log, " 5:6 ");
    const size_t hanging = findLine(r.log, {"T ", " hang"});
    const size_t finished = r.log.find("-- FINISH LEVEL: cage");
    const size_t cageOpening = findLine(r.log, {" 8:19 1968,176 f0 d"});
    const size_t cageOpen = findLine(r.log, {" 8:19 1968,176 f0 i"});
    const size_t iris = r.log.find("Start Main Irising Out");
    const size_t beaten = r.log.find("BEAT LEVEL");
    const size_t dropped = r.log.find("Clearing Checkpoint");
    const size_t timed = r.log.find("(Updated Time Played)");
    const std::vector<size_t> order = {stored, pressed, opened, climbing, riding, hanging,
                                       cageOpening, cageOpen, iris, beaten, dropped, timed};
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_NE(order[i], std::string::npos) << "event " << i << "\n" << r.log;
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << "event " << i;
        }
    }
    EXPECT_NE(finished, std::string::npos);
    EXPECT_LT(hanging, finished);

    // The blimp carries the player out over the pit and back without a step in the air.
    const std::vector<TracedStep> steps = playerSteps(r.log);
    ASSERT_GE(steps.size(), 400u);
    size_t turn = 176;
    for (size_t i = 176; i < 231; ++i)
        if (steps[i].x > steps[turn].x) turn = i;
    EXPECT_GT(steps[turn].x, 1280) << "out near column 40";
    for (size_t i = turn - 20; i <= turn + 5; ++i) {
        EXPECT_FALSE(steps[i].airborne) << "step " << i + 1;
        EXPECT_EQ(steps[i].y, steps[turn].y) << "step " << i + 1;
    }
    EXPECT_LT(steps[turn + 5].x, steps[turn].x) << "back the other way with the blimp";

    // The level-end walk takes the player left of the cage, into its exit.
    const std::vector<std::string> walking = linesWith(r.log, {"T ", " finished"});
    ASSERT_GE(walking.size(), 20u);
    double firstX = 0, lastX = 0;
    ASSERT_EQ(std::sscanf(walking.front().c_str(), "T %*d room %*f x %lf", &firstX), 1);
    ASSERT_EQ(std::sscanf(walking.back().c_str(), "T %*d room %*f x %lf", &lastX), 1);
    EXPECT_GT(lastX, firstX);
    EXPECT_GE(lastX, 1968 - 50);
}

namespace {

// Frames (30 a second) as the tally's clock shows them: minutes, seconds and hundredths.
std::string clockOf(double frames) {
    const auto two = [](double n) { return (n < 10 ? "0" : "") + std::to_string(int(n)); };
    const double minutes = std::floor(frames / 1800);
    const double seconds = std::floor((frames - minutes * 1800) / 30);
    return two(minutes) + ":" + two(seconds) + ":" + two(std::round((frames - minutes * 1800 - seconds * 30) / 30 * 100));
}

}  // namespace

// The road a user takes through a level: the route walked to the cage, whose
// opening ends the level; the stage outro follows, then the score tally,
// which commits the level and writes the slot before it counts up to the
// level's points, the new high score. Its CONTINUE leads past the freed
// customer to the map, where the area after the route now shows, not yet
// beaten, and the total is the route's score.
TEST_F(OmbrinLevelRun, TheCageEndsTheLevelIntoTheOutroAndTheTally) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "tally.png";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const std::vector<std::string> walk{"--data",  data.string(),
                                        "--game",  "dk2",
                                        "--level", std::to_string(routeWalk().level),
                                        "--input", testsupport::inputScript(routeWalk().play)};
    const auto withArguments = [&](std::vector<std::string> more) {
        more.insert(more.begin(), walk.begin(), walk.end());
        return more;
    };
    const std::string counted = std::to_string(routeWalk().tally + testsupport::kTallyCountedSteps);
    const Result r = run(withArguments({"--capture-frame", counted, "--capture", shot.string()}));
    ASSERT_EQ(r.status, 0) << r.log;
    expectInOrder(r.log, {"-- FINISH LEVEL: cage", "BEAT LEVEL", "Screen: StageOutroScreen", "API screen: EndOfDay",
                          ">>>> UNLOCK WORLD 8", "Saving (all)"});
    const testsupport::RgbaImage tally = testsupport::loadPng(shot);
    ASSERT_TRUE(tally.valid());
    EXPECT_GT(pixelsNear(tally, opaque(testsupport::kTallyBackground), 0, 100, 1400, 600), 100000u);

    // The slot holds the route's score and time, and no other level's.
    const std::string save =
        testsupport::readText(dir.path() / "Quenwick" / "Ombrin" / "saves" / "DumoKesto2_DevTest_1.json");
    const std::vector<double> scores = savedNumbers(save, "highScores");
    const std::vector<double> times = savedNumbers(save, "bestTimes");
    ASSERT_EQ(scores.size(), testsupport::kSavedLevels) << save;
    ASSERT_EQ(times.size(), testsupport::kSavedLevels) << save;
    const size_t route = size_t(testsupport::kRouteLevel);
    EXPECT_GT(scores[route], 0) << save;
    EXPECT_GT(times[route], 0) << save;
    for (size_t level = 0; level < testsupport::kSavedLevels; ++level)
        if (level != route) {
            EXPECT_EQ(scores[level], 0) << level;
            EXPECT_EQ(times[level], 0) << level;
        }

    // The tally has counted up to the recorded score, and the total to the
    // slot's, which also counts the reward of the badge that the first warp
    // coin earned; the rows of its values are 20 units apart from (480, 82),
    // 150 wide, twice the size in the window.
    const size_t total = save.find("\"totalScore\":");
    ASSERT_NE(total, std::string::npos) << save;
    const double totalScore = std::stod(save.substr(total + 13));
    EXPECT_GT(totalScore, scores[route]);
    const auto tallied = [&](int row) {
        return testsupport::readBlockText(tally, 960, 164 + 40 * row, 1260, 164 + 40 * row + 36, opaque(0xffffff));
    };
    EXPECT_EQ(tallied(0), clockOf(times[route])) << "time";
    EXPECT_EQ(tallied(4), withCommas(scores[route])) << "level points";
    EXPECT_EQ(tallied(5), withCommas(scores[route])) << "high score";
    EXPECT_EQ(tallied(6), withCommas(totalScore)) << "total points";

    const fs::path mapShot = dir.path() / "map.png";
    const Result back = run(withArguments(
        {"--tap", "350,365@" + counted, "--capture-frame",
         std::to_string(routeWalk().tally + testsupport::kTallyCountedSteps + testsupport::continueToMapSteps()),
         "--capture", mapShot.string()}));
    ASSERT_EQ(back.status, 0) << back.log;
    expectInOrder(back.log, {"API screen: EndOfDay", "Saving (all)", "TAP 350,365 up", "Screen: NewCustomerScreen",
                             "API screen: MainMenu"});
    const testsupport::RgbaImage map = testsupport::loadPng(mapShot);
    ASSERT_TRUE(map.valid());
    EXPECT_GT(pixelsNear(map, opaque(testsupport::kMapBackground), 0, 0, 1400, 832), 500000u);
    EXPECT_EQ(testsupport::readBlockText(map, 40, 100, 440, 144, opaque(0xffffff)), withCommas(totalScore) + " PTS");
    // Area buttons, 44 units square round their places, show their numbers:
    // the first area and the one after the route; the route's own area waits
    // for the one before it.
    const auto areaNumber = [&](int x, int y) {
        return testsupport::readBlockText(map, 2 * x - 44, 2 * y - 44, 2 * x + 44, 2 * y + 44, opaque(0x000000));
    };
    EXPECT_EQ(areaNumber(120, 200), "1");
    EXPECT_EQ(areaNumber(150, 280), "8");
    EXPECT_EQ(areaNumber(600, 240), "");
}

// The frame after the pulley's run shows the cage's bars open and none closed.
// The game has no sounds: the log names each one the first time it is asked
// for, and at the end how often those asked for again were asked for.
TEST_P(OmbrinProgram, ShowsTheCageOpenedByThePulley) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "cage.png";
    testsupport::writeMinimalGame(data / "dk2");
    fs::remove_all(data / "dk2" / "sounds");
    // The cage is open seven steps after the pulley's run ends the level.
    const std::string opened = std::to_string(routeWalk().finish + 7);
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", std::to_string(routeWalk().level),
                          "--input", testsupport::inputScript(routeWalk().play), "--frames", opened, "--capture-frame",
                          opened, "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_NE(r.log.find("-- FINISH LEVEL: cage"), std::string::npos) << r.log;
    std::map<std::string, int> named;
    size_t counted = 0;
    for (const std::string& line : linesWith(r.log, {"Error Playing Sound: "})) {
        const std::string said = line.substr(line.find("Error Playing Sound: ") + 21);
        if (said.find(", asked for ") != std::string::npos)
            ++counted;
        else
            ++named[said];
    }
    EXPECT_GT(named.size(), 3u) << r.log;
    for (const auto& [name, times] : named) EXPECT_EQ(times, 1) << name;
    EXPECT_GT(counted, 0u) << "the jumps, the landings and the ladder's steps come back";
    const testsupport::RgbaImage image = testsupport::loadPng(shot);
    ASSERT_TRUE(image.valid());
    size_t open = 0, closed = 0, pulley = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            open += testsupport::near(image.at(x, y), testsupport::kBarsOpenColour, 4);
            closed += testsupport::near(image.at(x, y), testsupport::kBarsClosedColour, 4);
            pulley += testsupport::near(image.at(x, y), testsupport::kPulleyColour, 4);
        }
    EXPECT_GT(open, 128u * 192u) << "the front bars, 128 x 192 at twice the scale, most of them in view";
    EXPECT_EQ(closed, 0u);
    EXPECT_GT(pulley, 104u * 184u) << "the pulley, run down";
}

namespace {

// The first step at or after `from` at which an enemy of that type is traced; 0 when none is.
int firstStepOfType(const std::string& log, int type, int from) {
    std::istringstream in(log);
    std::string line;
    int step = 0;
    const std::string tag = ":" + std::to_string(type) + " ";
    while (std::getline(in, line)) {
        if (line.rfind("T ", 0) == 0) std::sscanf(line.c_str(), "T %d", &step);
        if (step >= from && line.rfind("E ", 0) == 0 && line.find(tag) != std::string::npos) return step;
    }
    return 0;
}

}  // namespace

// The flying boss beaten in level 12, seeded. The fight is longer than a test
// should play, so the hits the player would deal come from the command line:
// the boss's own mustard rocket knocking it out of the air (its blast's hit),
// a stomp and a hit on the ground, three times (the first as it shoots, the
// second as it lifts off). Between them it flies, fires a barrel rocket, calls a radishoot and, at its last hit point, a
// zudododizer; each time it falls, lands, runs, is stunned and hurt, readies
// itself and lifts off. Its death kills its minions and plays the fanfare,
// its despawn ends the fight into the escape scene, and the player walks
// free at the end of it.
TEST_F(OmbrinLevelRun, TheFlyingBossIsBeatenAndTheEscapeSceneFreesThePlayer) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const Result r = run(scripted(data, "flying-boss", {}));
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log.find("runtime error"), std::string::npos) << r.log;

    // Before the Start Fight it hangs still; then the phases, in order.
    const std::vector<std::pair<int, std::string>> changes = cycleChanges(enemySteps(r.log, 1));
    std::vector<std::string> cycles;
    for (const auto& change : changes) cycles.push_back(change.second);
    const std::vector<std::string> fight = {
        "",     "fly",       "grabRocket", "loadBBQ", "shoot", "fall", "land", "run",
        "stun", "hurt",      "readyJump",  "jump",    "fall",  "land", "stun", "hurt",
        "readyJump", "jump", "fly",        "fall",    "land",  "stun", "die"};
    ASSERT_EQ(cycles, fight);
    const auto stepOf = [&](size_t change) { return changes[change].first; };

    // A radishoot before the first rocket, the rocket at the shot, and the
    // zudododizer only at the last hit point, before the last fall.
    const int radishoot = firstStepOfType(r.log, 30, 0);
    EXPECT_GT(radishoot, stepOf(1));
    EXPECT_LT(radishoot, stepOf(2));
    const int rocket = firstStepOfType(r.log, 38, 0);
    EXPECT_GE(rocket, stepOf(3));
    EXPECT_LE(rocket, stepOf(4));
    EXPECT_EQ(firstStepOfType(r.log, 39, 0), 0) << "no mustard rocket of its own before the third";
    const int zudododizer = firstStepOfType(r.log, 34, 0);
    EXPECT_GT(zudododizer, stepOf(18));
    EXPECT_LT(zudododizer, stepOf(19));

    // Its death takes its minions with it and ends the fight.
    const int death = stepOf(22);
    for (int minion : {2, 4}) {
        const std::vector<TracedEnemy> traced = enemySteps(r.log, minion);
        ASSERT_FALSE(traced.empty()) << "enemy " << minion;
        const auto atDeath = std::find_if(traced.begin(), traced.end(),
                                          [&](const TracedEnemy& step) { return step.step == death; });
        ASSERT_NE(atDeath, traced.end()) << "enemy " << minion;
        EXPECT_TRUE(atDeath->dead) << "enemy " << minion;
        EXPECT_FALSE(std::prev(atDeath)->dead) << "enemy " << minion;
    }
    expectInOrder(r.log, {"HIT 1:37 RocketMustard", "S dumokesto2_fanfare.wav", "-- FINISH LEVEL: fake",
                          "(atplayer)", "(out)", "FINISH ANIMATION, GET GOING!"});

    // Free again, the player walks left as the script says.
    const std::vector<std::string> players = traceLines(r.log);
    const testsupport::ScriptedFight& scriptedFight = testsupport::flyingBossFight();
    double freed = 0, last = 0;
    ASSERT_EQ(std::sscanf(playerLine(players, scriptedFight.play.back().first).c_str(), "T %*d room %*f x %lf", &freed),
              1);
    ASSERT_EQ(std::sscanf(playerLine(players, scriptedFight.frames).c_str(), "T %*d room %*f x %lf", &last), 1);
    EXPECT_LT(last, freed - 50);
}

// A level that cannot be played, asked for on the command line, ends with its
// reason in the log and a picture of something, never an empty stage: a
// level 0 whose world names a room that levels.xml lacks gives the game's
// start instead; a level past the last, or no number, leaves level 0 (the
// developer start) playing with its tiles and hearts. A level inside the
// range without a world of its own is played with level 1's world, and the
// tiles of that world.
TEST_F(OmbrinLevelRun, ALevelThatCannotBePlayedEndsWithItsReason) {
    const fs::path data = dir.path() / "data";
    const struct {
        const char* name;
        const char* level;
        bool missingRoom;
        std::vector<std::string> logged;
        bool levelShown;
    } cases[] = {
        {"a room the levels lack",
         "0",
         true,
         {"Level 0 refused: room 2: levels.xml holds no level with roomID 77",
          "Level 0 is not played: the game's start is shown instead", "Screen: LogoScreen"},
         false},
        {"past the last level", "999", false, {"Level 999 not started: it does not exist: the last level is 12"}, true},
        {"no number", "nan", false, {"Level NaN not started: it does not exist: the last level is 12"}, true},
        {"no world inside the range", "2.5", false, {"WORLD DOESN'T EXIST YET! Fixer -- Default to World 2."}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        std::map<std::string, std::string> files = testsupport::minimalGameFiles();
        if (c.missingRoom) {
            testsupport::LevelsXml levels = testsupport::oneRoomLevel({"....", "....", "....", "####"}, 1, 2);
            levels.worlds[0].set("roomArray", testsupport::roomArrayText({1, 77}));
            files["levels.xml"] = levels.text();
        }
        testsupport::writeGameFiles(data / "dk2", files);
        const fs::path shot = dir.path() / (std::string("refused-level-") + c.level + ".png");
        const Result r = run({"--data", data.string(), "--game", "dk2", "--level", c.level, "--frames", "12",
                              "--capture-frame", "10", "--capture", shot.string()});
        ASSERT_EQ(r.status, 0) << r.log;
        std::vector<std::string> order = c.logged;
        order.push_back("Capture " + shot.string() + ": saved");
        expectInOrder(r.log, order);
        const testsupport::RgbaImage image = testsupport::loadPng(shot);
        ASSERT_TRUE(image.valid());
        // Level 0's start room, 4 x 4 tiles, 256 pixels square in the doubled
        // window, stands on a floor of tile 1, a row of 256 x 64 pixels; the
        // HUD's hearts are at the bottom.
        const size_t floor = pixelsNear(image, testsupport::kTileOneColour, 0, 0, image.width, image.height);
        const size_t hearts = pixelsNear(image, testsupport::kHeartColour, 0, 700, 400, 832);
        if (c.levelShown) {
            EXPECT_GT(floor, 256u * 60);
            EXPECT_GT(hearts, 100u);
        } else {
            EXPECT_EQ(floor, 0u);
            EXPECT_EQ(hearts, 0u);
            EXPECT_EQ(r.log.find("Level 0: "), std::string::npos) << r.log;
        }
    }
}

// The boss level's first play: the intro shows Dumo Kesto, the boss and the
// level's tile art under "BOSS!", before any of the level is seen.
TEST_P(OmbrinProgram, ShowsTheBossIntroBeforeTheBossLevel) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "intro.png";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level",
                          std::to_string(int(testsupport::kBossLevel)), "--capture-frame", "60", "--capture",
                          shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Screen: BossIntroScreen"), std::string::npos) << r.log;
    const testsupport::RgbaImage image = testsupport::loadPng(shot);
    ASSERT_TRUE(image.valid());
    // The window is twice the stage: the far layer above, the middle layer on
    // the lower half, the boss (60 x 80 above its place at (332, 160)).
    EXPECT_GT(pixelsNear(image, opaque(testsupport::kBossIntroBack), 0, 300, 1400, 400), 100000u);
    EXPECT_GT(pixelsNear(image, opaque(testsupport::kBossIntroMiddle), 0, 420, 1400, 832), 500000u);
    EXPECT_GT(pixelsNear(image, opaque(testsupport::kBossIntroBoss), 604, 160, 724, 320), 18000u);
    EXPECT_EQ(pixelsNear(image, testsupport::kBossColour, 0, 0, 1400, 832), 0u) << "no boss of the level yet";
}

// A seeded run of the boss level: the intro holds the level; walking into
// the Start Fight wakes the boss, whose run a hit only blocks; from the ledge
// the player waits out one beaker, drops onto it while it stands throwing the
// next for the stun and hits it while it reels. Its death plays the fanfare, its fall opens the cage, and
// the level ends into the stage outro.
TEST_F(OmbrinLevelRun, TheBossIntroLeadsIntoTheFightThatBeatsTheEasyBoss) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    const Result r = run(scripted(data, "boss", {}));
    ASSERT_EQ(r.status, 0) << r.log;
    const std::string boss = "\nE 1:36 ";
    const std::vector<std::string> order = {"Screen: BossIntroScreen", "S portalsound_spinfallout.wav",
                                            boss,          " run",        " block",
                                            "B 1:Beaker",  " stun s",     "dumokesto2_fanfare.wav",
                                            " die d",      "-- FINISH LEVEL: cage", "BEAT LEVEL",
                                            "Screen: StageOutroScreen"};
    size_t at = r.log.find("Setup Level Screens: 8");
    for (const std::string& text : order) {
        const size_t found = r.log.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " after " << r.log.substr(at, 400);
        at = found;
    }
    EXPECT_EQ(r.log.find("player_hurt"), std::string::npos) << "the boss never touched the player";

    // Under the intro the level stands still; then the player moves at once.
    const std::vector<TracedStep> steps = playerSteps(r.log.substr(r.log.find("Setup Level Screens: 8")));
    ASSERT_GE(steps.size(), 600u);
    for (size_t i = 1; i < 125; ++i) EXPECT_EQ(steps[i].x, steps[0].x) << "step " << i + 1;
    EXPECT_GT(steps[140].x, steps[0].x + 30);
    // And after the boss: the level-end walk carries the player to the cage.
    EXPECT_GT(steps[586].x, steps[511].x);
}

INSTANTIATE_TEST_SUITE_P(Renderers, OmbrinProgram, ::testing::Values("software", "opengl"));
