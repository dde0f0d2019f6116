// The synthetic game as a person plays it by hand: every level played as the
// tests play it asks for no sheet that the game does not have, so that its
// tiles, ledges, effects and shots are all drawn. Only sounds are missing:
// the game has a few of them, and the log names the others as information,
// not as warnings.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Environment.h"
#include "Fixtures.h"
#include "FlyingBossLevel.h"
#include "GardenLevel.h"
#include "MinimalGame.h"
#include "ProgramRuns.h"
#include "SargeLevel.h"
#include "WholeGameScript.h"

namespace fs = std::filesystem;

namespace {

struct LevelPlay {
    int level;
    std::vector<std::string> args;  // after --level
    bool won;                       // the level ends in its cage
};

// A level of the map's road, started at once and played with the keys that
// win it in the whole game's run: each key held over the same level steps.
LevelPlay roadPlay(const testsupport::RoadLevel& road) {
    std::string input;
    const auto hold = [&input](char action, const testsupport::KeyHold& key) {
        input += (input.empty() ? "" : ",") + std::string(1, action) + std::to_string(key.first) + "-" +
                 std::to_string(key.last);
    };
    for (const testsupport::KeyHold& key : road.play) {
        const std::string name = key.key;
        if (name == "Up") {
            hold('U', key);
            hold('J', key);
        } else {
            hold(name == "Right" ? 'R' : name == "Left" ? 'L' : name == "Space" ? 'A' : 'D', key);
        }
    }
    return {road.level, {"--input", input, "--frames", std::to_string(road.steps)}, true};
}

std::vector<LevelPlay> levelPlays() {
    std::vector<LevelPlay> plays;
    for (const testsupport::RoadLevel& road : testsupport::wholeGameRoad()) plays.push_back(roadPlay(road));
    // The levels past the map's: the garden run through among its enemies,
    // the Sarge's fight, and the flying boss beaten.
    plays.push_back({int(testsupport::kGardenLevel),
                     {"--input", "R20-80,J40-46,J90-96,L120-200,J150-156,A210-214,R230-330,J260-266", "--frames", "400"},
                     false});
    std::string shots = "R0-3";
    for (int at = 20; at <= 212; at += 24) shots += ",A" + std::to_string(at) + "-" + std::to_string(at + 1);
    plays.push_back({int(testsupport::kSargeLevel), {"--input", shots, "--frames", "600"}, false});
    plays.push_back({int(testsupport::kFlyingBossLevel),
                     {"--input", "R0-45,L588-600", "--hit",
                      "37:RocketMustard@168,37:stomp@185,37@186,37:RocketMustard@196,37:stomp@205,37@206,"
                      "37:RocketMustard@268,37:stomp@283,37@284",
                      "--frames", "600"},
                     false});
    return plays;
}

class SyntheticGame : public ::testing::TestWithParam<LevelPlay> {
protected:
    testsupport::TempDir dir;
};

// The log's warnings and errors.
std::vector<std::string> complaints(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("WARNING: ") || line.starts_with("ERROR: ")) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_P(SyntheticGame, APlayedLevelMissesNothingButSounds) {
    const LevelPlay& play = GetParam();
    const fs::path data = dir.path() / "data";
    testsupport::writeMinimalGame(data / "dk2");
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    std::vector<std::string> args = {"--data", data.string(), "--game", "dk2", "--window", "700x416", "--no-clock",
                                     "--level", std::to_string(play.level)};
    args.insert(args.end(), play.args.begin(), play.args.end());
    const testsupport::ProgramResult r = testsupport::runProgram("software", dir, args);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_NE(r.log.find(">>>>> Setup Level Screens: " + std::to_string(play.level)), std::string::npos) << r.log;
    if (play.won) {
        EXPECT_NE(r.log.find("-- FINISH LEVEL: cage"), std::string::npos) << r.log;
    }
    for (const std::string& line : complaints(r.log)) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Levels, SyntheticGame, testing::ValuesIn(levelPlays()),
                         [](const testing::TestParamInfo<LevelPlay>& info) {
                             return "level" + std::to_string(info.param.level);
                         });
