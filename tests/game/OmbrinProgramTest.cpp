// Runs the game program headless as a user or a script does, with both of
// SDL's renderers that work without a display.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "Environment.h"
#include "Fixtures.h"
#include "LevelsXml.h"
#include "MinimalGame.h"
#include "Offscreen.h"
#include "RgbaImage.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string log;
};

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program with SDL's software renderer on a plain framebuffer, or
// with its OpenGL renderer on Mesa. Mesa's drivers keep allocations past their
// unloading, so leaks are looked for in the software runs only.
Result runProgram(const std::string& renderer, const testsupport::TempDir& dir, const std::vector<std::string>& args) {
    const bool opengl = renderer == "opengl";
    std::string command = "SDL_VIDEO_DRIVER=offscreen SDL_AUDIO_DRIVER=dummy SDL_RENDER_DRIVER=" + renderer +
                          " XDG_DATA_HOME=" + quote(dir.str());
    command += opengl ? " ASAN_OPTIONS=detect_leaks=0" : " SDL_FRAMEBUFFER_ACCELERATION=0";
    // A run that hangs ends after two minutes with status 124, and the test fails with its log.
    command += " timeout -k 5 120 " + quote(OMBRIN);
    for (const auto& a : args) command += " " + quote(a);
    const fs::path logFile = dir.path() / "log";
    command += " >" + quote(logFile.string()) + " 2>&1";
    const int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.log = testsupport::readText(logFile);
    return r;
}

class OmbrinProgram : public ::testing::TestWithParam<const char*> {
protected:
    Result run(const std::vector<std::string>& args) { return runProgram(GetParam(), dir, args); }

    testsupport::TempDir dir;
};

// Runs whose outcome is the level's logic, which no renderer takes part in:
// one renderer is enough.
class OmbrinLevelRun : public ::testing::Test {
protected:
    Result run(const std::vector<std::string>& args) { return runProgram("software", dir, args); }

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
    const size_t door = r.log.find("DOOR 0 1 1 1 0 0 \n");
    const size_t ladders = r.log.find("LADDERS 1,1 1,2 \n");
    ASSERT_NE(setUp, std::string::npos) << r.log;
    ASSERT_NE(loading, std::string::npos) << r.log;
    ASSERT_NE(door, std::string::npos) << r.log;
    ASSERT_NE(ladders, std::string::npos) << r.log;
    EXPECT_LT(setUp, loading);
    EXPECT_LT(loading, door);
    EXPECT_LT(door, ladders);
    // The layout is traced once, of the room entered only.
    EXPECT_EQ(r.log.find("DOOR", door + 1), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("DOOR 3 1 1 2 0 0"), std::string::npos) << r.log;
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

}  // namespace

TEST_P(OmbrinProgram, ATapOnACardOfThePickerSelectsAndEnlargesIt) {
    const fs::path shot = dir.path() / "picker.png";
    // Logical 290,120 is on the dk3 card of the 1400 x 832 window.
    const Result r = run({"--data", (dir.path() / "data").string(), "--tap", "290,120@2", "--capture-frame", "40",
                          "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("TAP 290,120 up (game picker)"), std::string::npos) << r.log;
    // The background is dk3's purple, not dk2's green.
    const std::array<int, 3> background = pixelOf(shot, 1300, 100);
    EXPECT_GT(background[0], background[1] + 10);
    // The dk3 card, grown to full size, now reaches down to 0.16 + 0.32 of the height.
    const std::array<int, 3> grown = pixelOf(shot, 500, 385);
    const std::array<int, 3> beside = pixelOf(shot, 1300, 385);
    EXPECT_GT(grown[0], beside[0] + 20) << grown[0] << " " << beside[0];
}

TEST_P(OmbrinProgram, ThePrimaryButtonOfAnImportedGameLoadsIt) {
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    // Logical 116,301 is the middle of the primary button.
    const Result r = run({"--data", data.string(), "--tap", "116,301@2", "--frames", "10"});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t tap = r.log.find("TAP 116,301 up (game picker)");
    const size_t logo = r.log.find("Screen: LogoScreen");
    ASSERT_NE(tap, std::string::npos) << r.log;
    ASSERT_NE(logo, std::string::npos) << r.log;
    EXPECT_LT(tap, logo) << r.log;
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

// Play on the title screen's bar, then the first slot: the main menu opens and
// its map panel rises into place at the stage's top left, where the slot tray was.
TEST_P(OmbrinProgram, ReachesTheMainMenuThroughTheSlotSelection) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "menu.png";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--frames", "110", "--tap", "350,356@30;30,110@70",
                          "--capture-frame", "109", "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t splash = r.log.find("API screen: SplashScreen");
    const size_t slots = r.log.find("API screen: SlotSelect");
    const size_t menu = r.log.find("API screen: MainMenu");
    ASSERT_NE(menu, std::string::npos) << r.log;
    EXPECT_LT(splash, slots) << r.log;
    EXPECT_LT(slots, menu) << r.log;
    EXPECT_EQ(pixelOf(shot, 40, 20), (std::array<int, 3>{0x30, 0x80, 0xc0})) << "the map panel";
    EXPECT_EQ(pixelOf(shot, 80, 220), (std::array<int, 3>{200, 200, 210})) << "the slot tray is gone";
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

// A level's first frames show the player baked from the minimal game's puppet:
// Marty's hand and shoes stand in the start room at the top left of the stage.
TEST_P(OmbrinProgram, ShowsThePlayerInALevel) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "level.png";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--level", "0", "--frames", "3",
                          "--capture-frame", "2", "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Start Creating Player Sprite"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Start Blitting Caged Sprites"), std::string::npos) << r.log;
    const testsupport::RgbaImage image = testsupport::loadPng(shot);
    ASSERT_TRUE(image.valid());
    // The start room is 4 x 4 tiles, 256 pixels square in the doubled window.
    size_t hand = 0, shoe = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            hand += testsupport::near(image.at(x, y), testsupport::kMartyHandColour, 4);
            shoe += testsupport::near(image.at(x, y), testsupport::kShoeColour, 4);
        }
    EXPECT_GT(hand, 100u) << "the hand, about 21 x 11 pixels";
    EXPECT_GT(shoe, 200u) << "two shoes of that size";
}

INSTANTIATE_TEST_SUITE_P(Renderers, OmbrinProgram, ::testing::Values("software", "opengl"));
