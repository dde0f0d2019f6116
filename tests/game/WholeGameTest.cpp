// The synthetic game played through as a new player plays it, in one run of
// the game program with no developer option, from an empty data home: the
// title, a new slot, every level on the map's road in turn, the ending, and
// the last area it opens (WholeGameScript.h). The run steps without the
// clock, so that it costs its work and not thirty steps a second.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Environment.h"
#include "Fixtures.h"
#include "FrameText.h"
#include "FrontEndGame.h"
#include "MinimalGame.h"
#include "Offscreen.h"
#include "ProgramRuns.h"
#include "RgbaImage.h"
#include "WholeGameScript.h"

namespace fs = std::filesystem;

using testsupport::expectInOrder;
using testsupport::opaque;
using testsupport::ProgramResult;
using testsupport::savedNumbers;

namespace {

// The roster's index of the customer that each level's cage holds (its
// first rescue), levels 0 to 9.
constexpr size_t kRescued[] = {2, 8, 23, 18, 15, 14, 11, 13, 26, 27};
// Challenges that a win completes, levels 0 to 9: the road's challenges of
// the minimal game (level 9, the last area, earns no warp coin and has none).
constexpr int kChallengesWon[] = {3, 6, 6, 6, 6, 6, 6, 6, 4, 0};
constexpr int kRoadLevels = 10;

// A line of small block letters read word by word: along a long line their
// places drift from the grid of the first, each letter landing on whole
// pixels. White ink within [left, right) x [top, bottom).
std::string readWords(const testsupport::RgbaImage& image, int left, int top, int right, int bottom) {
    const auto ink = [&](int x, int y) { return testsupport::near(image.at(x, y), opaque(0xffffff), 40); };
    int inkTop = bottom, inkBottom = top - 1;
    std::vector<bool> column(size_t(right - left), false);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (ink(x, y)) {
                column[size_t(x - left)] = true;
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    // Letters stand a dot apart, words a cell and a dot: a gap of three dots parts words.
    const int wordGap = 3 * (inkBottom - inkTop + 1) / 7;
    std::string text;
    for (int x = 0; x < right - left;) {
        if (!column[size_t(x)]) {
            ++x;
            continue;
        }
        int end = x;
        for (int gap = 0; end + gap < right - left && gap <= wordGap;) {
            if (column[size_t(end + gap)]) {
                end += gap + 1;
                gap = 0;
            } else {
                ++gap;
            }
        }
        text += (text.empty() ? "" : " ") +
                testsupport::readBlockText(image, left + x - 1, top, left + end + 1, bottom, opaque(0xffffff));
        x = end;
    }
    return text;
}

size_t countOf(const std::string& log, const std::string& text) {
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// What the slot selection logs of the first slot: the areas with a high
// score, and the challenges done (shown up to 49).
std::string slotLine(int areas, int challenges) {
    return "Slot 1: Areas: " + std::to_string(areas) + "/13. Challenges: " + std::to_string(challenges) + "/49.";
}

class WholeGame : public ::testing::Test {
protected:
    ProgramResult run(const std::vector<std::string>& more, const std::string& prefix = "") {
        std::vector<std::string> args = {"--data", (dir.path() / "data").string(), "--game", "dk2", "--no-clock"};
        args.insert(args.end(), more.begin(), more.end());
        return testsupport::runProgram("software", dir, args, prefix);
    }

    fs::path saveFile() const { return dir.path() / "Quenwick" / "Ombrin" / "saves" / "DumoKesto2_1.json"; }

    // The number on an area's button of the map (44 units square round its place), in a window of twice the stage.
    static std::string areaNumber(const testsupport::RgbaImage& map, float x, float y) {
        const int cx = int(2 * x);
        const int cy = int(2 * y);
        return testsupport::readBlockText(map, cx - 44, cy - 44, cx + 44, cy + 44, opaque(0x000000));
    }

    // The whole game played where no save can be written: the player is
    // shown why, over the game to its end, and the program ends with a
    // failure status. Returns the capture at the end.
    testsupport::RgbaImage playWithoutSaving(const std::string& reason, const std::string& prefix = "") {
        testsupport::writeMinimalGame(dir.path() / "data" / "dk2");
        const testsupport::WholeGameScript script = testsupport::wholeGameScript();
        const fs::path end = dir.path() / "end.png";
        const ProgramResult r = run({"--tap", script.taps, "--capture-frame", std::to_string(script.lastStep),
                                     "--capture", end.string()},
                                    prefix);
        EXPECT_EQ(r.status, 1) << r.log;
        const std::string shown = "Save message shown: Your progress could not be saved: " + reason +
                                  " | Saves are kept in this folder: | " + savesFolder().string() +
                                  " | Make it a folder you can write to, on a disk with free room."
                                  " | Progress since the last save is kept only once a save works."
                                  " | Click, tap, or press any key or button to close this message";
        expectInOrder(r.log, {"Error saving to Save Slot", shown, "BEAT LEVEL", "Capture " + end.string() + ": saved",
                              "Saves failed "});
        EXPECT_EQ(countOf(r.log, "Save message shown"), 1u) << r.log;
        EXPECT_EQ(r.log.find("runtime error"), std::string::npos) << r.log;
        return testsupport::loadPng(end);
    }

    // The message's lines, in the capture of a window of twice the stage.
    static std::string messageLine(const testsupport::RgbaImage& image, int line) {
        return readWords(image, 125, 25 + 42 * line, 1275, 67 + 42 * line);
    }

    fs::path savesFolder() const { return dir.path() / "Quenwick" / "Ombrin" / "saves"; }

    testsupport::TempDir dir;
    testsupport::ScopedEnv seed{"DK_SEED", "1"};
};

}  // namespace

// Each level ends in its cage and takes the player through its outro, tally
// and new customer to the map; the player then leaves for the title and loads
// the slot again, which reads back what the tally saved: one more area with a
// high score, and the challenges that the win completed, each worth a warp
// coin. The twentieth coin opens level 8, the boss, after level 3; the boss's
// fall leads through the parade and the ending to the tally, and the fiftieth
// coin opens the tenth area, level 9, which is won last. No life is lost on
// the way. The save holds every level's score and time, the ten areas and
// the ten customers freed; the map at the end shows the ten areas, 1 to X.
TEST_F(WholeGame, IsPlayedFromANewSlotThroughTheEndingToTheLastArea) {
    testsupport::writeMinimalGame(dir.path() / "data" / "dk2");
    const testsupport::WholeGameScript script = testsupport::wholeGameScript();
    const fs::path end = dir.path() / "end.png";
    const ProgramResult r = run({"--tap", script.taps, "--capture-frame", std::to_string(script.lastStep), "--capture",
                                 end.string()});
    ASSERT_EQ(r.status, 0) << r.log;

    std::vector<std::string> flow = {"Screen: LogoScreen", "API screen: SplashScreen", "API screen: SlotSelect",
                                     "TEXT Kim",           "KEY Return",               "Screen: GameIntroScreen"};
    int challenges = 0;
    for (const testsupport::RoadLevel& level : testsupport::wholeGameRoad()) {
        const std::string number = std::to_string(level.level);
        flow.insert(flow.end(), {"Screen: StageIntroScreen", "Stage intro: level " + number + " starts with Rita in outfit 1",
                                 ">>>>> Setup Level Screens: " + number});
        if (level.level == 8) flow.push_back("Screen: BossIntroScreen");
        flow.insert(flow.end(), {"-- FINISH LEVEL: cage", "BEAT LEVEL", "Screen: StageOutroScreen"});
        if (level.level == 8) flow.insert(flow.end(), {"Screen: ParadeScreen", "Screen: GameEndingScreen"});
        flow.push_back("API screen: EndOfDay");
        // The twentieth warp coin opens the boss's area, the fiftieth the last.
        if (level.level == 3) flow.push_back(">>>> UNLOCK WORLD 9");
        if (level.level == 8) flow.push_back(">>>> UNLOCK WORLD 10");
        flow.insert(flow.end(), {"Saving (all)", "Screen: NewCustomerScreen", "API screen: MainMenu"});
        challenges += kChallengesWon[level.level];
        if (level.level == kRoadLevels - 1) break;
        // Back at the title, the slot loaded again shows what was saved.
        flow.insert(flow.end(), {"API screen: SplashScreen", "API screen: SlotSelect",
                                 slotLine(level.level + 1, challenges), "Load from Existing Slot 1",
                                 "API screen: MainMenu", "API screen: MapSelectMenu"});
    }
    expectInOrder(r.log, flow);
    EXPECT_EQ(countOf(r.log, "BEAT LEVEL"), size_t(kRoadLevels));
    EXPECT_EQ(countOf(r.log, "COMPLETE CHALLENGE"), size_t(challenges));
    EXPECT_EQ(countOf(r.log, "EARN A WARP COIN!"), size_t(challenges));
    EXPECT_EQ(r.log.find("DEAD"), std::string::npos) << "no last life lost";
    EXPECT_EQ(r.log.find("runtime error"), std::string::npos) << r.log;

    const std::string save = testsupport::readText(saveFile());
    EXPECT_NE(save.find("\"playerName\":\"Kim\""), std::string::npos) << save;
    EXPECT_NE(save.find("\"char\":1,"), std::string::npos) << save;
    EXPECT_NE(save.find("\"warpCoins\":50,"), std::string::npos) << save;
    const std::vector<double> scores = savedNumbers(save, "highScores");
    const std::vector<double> times = savedNumbers(save, "bestTimes");
    const std::vector<double> areas = savedNumbers(save, "areasUnlocked");
    ASSERT_EQ(scores.size(), testsupport::kSavedLevels) << save;
    ASSERT_EQ(times.size(), testsupport::kSavedLevels) << save;
    ASSERT_EQ(areas.size(), testsupport::kSavedLevels) << save;
    for (size_t level = 0; level < testsupport::kSavedLevels; ++level) {
        const bool onRoad = level < size_t(kRoadLevels);
        EXPECT_EQ(scores[level] > 0, onRoad) << "high score of level " << level;
        EXPECT_EQ(times[level] > 0, onRoad) << "best time of level " << level;
        EXPECT_EQ(areas[level], onRoad ? 1 : 0) << "area of level " << level;
    }
    const std::vector<double> customers = savedNumbers(save, "customersUnlocked");
    ASSERT_GE(customers.size(), 28u) << save;
    for (size_t customer = 0; customer < customers.size(); ++customer) {
        const bool freed = std::find(std::begin(kRescued), std::end(kRescued), customer) != std::end(kRescued);
        EXPECT_EQ(customers[customer], customer < 2 || freed ? 1 : 0) << "customer " << customer;
    }

    // The map after the last level: its ten areas, 1 to X.
    const testsupport::RgbaImage map = testsupport::loadPng(end);
    ASSERT_TRUE(map.valid());
    EXPECT_GT(testsupport::pixelsNear(map, opaque(testsupport::kMapBackground), 0, 0, 1400, 832), 500000u);
    for (const testsupport::RoadLevel& level : testsupport::wholeGameRoad())
        EXPECT_EQ(areaNumber(map, level.areaX, level.areaY), level.level == 9 ? "X" : std::to_string(level.level + 1));

    // Another run: the slot shows the game played through, and loading it
    // shows the map of ten beaten areas (no ring round any) and the score.
    const fs::path slots = dir.path() / "slots.png";
    const ProgramResult shown = run({"--tap", "350,355@60", "--capture-frame", "95", "--capture", slots.string()});
    ASSERT_EQ(shown.status, 0) << shown.log;
    EXPECT_NE(shown.log.find(slotLine(kRoadLevels, 49) + " Badges: 1/2."), std::string::npos) << shown.log;
    const testsupport::RgbaImage row = testsupport::loadPng(slots);
    ASSERT_TRUE(row.valid());
    // The first slot's row, in a window of twice the stage: the name, the warp coins and the customers.
    const auto shownText = [&row](int left, int top, int right, int bottom) {
        return testsupport::readBlockText(row, left, top, right, bottom, opaque(0xffffff));
    };
    EXPECT_EQ(shownText(215, 135, 440, 170), "KIM");
    EXPECT_EQ(shownText(890, 126, 1030, 160), "50/50");
    EXPECT_EQ(shownText(890, 162, 1030, 196), "12/28");

    const fs::path loaded = dir.path() / "loaded.png";
    const ProgramResult load =
        run({"--tap", "350,355@60;555,80@100", "--capture-frame", "140", "--capture", loaded.string()});
    ASSERT_EQ(load.status, 0) << load.log;
    expectInOrder(load.log, {"Load from Existing Slot 1", "API screen: MainMenu"});
    const testsupport::RgbaImage again = testsupport::loadPng(loaded);
    ASSERT_TRUE(again.valid());
    const size_t total = save.find("\"totalScore\":");
    ASSERT_NE(total, std::string::npos) << save;
    EXPECT_EQ(testsupport::readBlockText(again, 40, 100, 440, 144, opaque(0xffffff)),
              testsupport::withCommas(std::stod(save.substr(total + 13))) + " PTS");
    for (const testsupport::RoadLevel& level : testsupport::wholeGameRoad()) {
        EXPECT_EQ(areaNumber(again, level.areaX, level.areaY), level.level == 9 ? "X" : std::to_string(level.level + 1));
        // A ring, 56 units square, would stand 6 units out round the button.
        const int x = int(2 * level.areaX);
        const int y = int(2 * level.areaY);
        EXPECT_EQ(testsupport::pixelsNear(again, opaque(0xffffff), x - 56, y - 56, x + 56, y + 56), 0u) << level.level;
    }
}

// The saves' folder is a file: no save can be made, and the whole game shows
// it, naming what is not a folder.
TEST_F(WholeGame, ShowsThatNoSaveCanBeMadeWhereTheSavesFolderIsAFile) {
    fs::create_directories(savesFolder().parent_path());
    testsupport::writeText(savesFolder(), "not a folder");
    const testsupport::RgbaImage end = playWithoutSaving("saves is not a folder");
    ASSERT_TRUE(end.valid());
    EXPECT_EQ(messageLine(end, 0), "YOUR PROGRESS COULD NOT BE SAVED: SAVES IS NOT A FOLDER");
    EXPECT_EQ(messageLine(end, 1), "SAVES ARE KEPT IN THIS FOLDER:");
    EXPECT_TRUE(messageLine(end, 3).starts_with("MAKE IT A FOLDER YOU CAN WRITE TO")) << messageLine(end, 3);
    EXPECT_TRUE(messageLine(end, 4).starts_with("PROGRESS SINCE THE LAST SAVE IS KEPT ONLY ONCE A SAVE WORKS"))
        << messageLine(end, 4);
    EXPECT_EQ(testsupport::readText(savesFolder()), "not a folder");
}

// The saves' folder cannot be written. The superuser writes anywhere: it
// plays without the capabilities that let it.
TEST_F(WholeGame, ShowsThatNoSaveCanBeMadeWhereTheSavesFolderIsReadOnly) {
    fs::create_directories(savesFolder());
    fs::permissions(savesFolder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string prefix;
    if (geteuid() == 0) {
        if (std::system("setpriv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "running as root without setpriv";
        prefix = "setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search env ";
    }
    const testsupport::RgbaImage end = playWithoutSaving("Permission denied", prefix);
    ASSERT_TRUE(end.valid());
    EXPECT_EQ(messageLine(end, 0), "YOUR PROGRESS COULD NOT BE SAVED: PERMISSION DENIED");
    EXPECT_EQ(messageLine(end, 1), "SAVES ARE KEPT IN THIS FOLDER:");
    EXPECT_TRUE(messageLine(end, 3).starts_with("MAKE IT A FOLDER YOU CAN WRITE TO")) << messageLine(end, 3);
    EXPECT_TRUE(messageLine(end, 4).starts_with("PROGRESS SINCE THE LAST SAVE IS KEPT ONLY ONCE A SAVE WORKS"))
        << messageLine(end, 4);
    EXPECT_TRUE(fs::is_empty(savesFolder()));
    fs::permissions(savesFolder(), fs::perms::owner_all);
}
