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
#include "GardenLevel.h"
#include "LevelWalks.h"
#include "MinimalGame.h"
#include "ProgramRuns.h"
#include "SargeLevel.h"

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
    return {road.level, {"--input", testsupport::inputScript(road.play), "--frames", std::to_string(road.tally)}, true};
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
    const testsupport::ScriptedFight& fight = testsupport::flyingBossFight();
    plays.push_back({fight.level,
                     {"--input", testsupport::inputScript(fight.play), "--hit", fight.hits, "--frames",
                      std::to_string(fight.frames)},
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
