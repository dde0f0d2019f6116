#pragma once
// The scripted walks through the synthetic game in one place: the keys that
// win each level on the map's road with the level steps on which what they
// reach shows, and the scripted fights. The program tests' level runs, the
// whole-game script (WholeGameScript.h) and write_test_game's --run (which
// hands them to scripts/window-shots, scripts/check-determinism and the
// commands of docs/synthetic-game.md) all read them here, so that a change
// to a level's layout is retimed here alone.
//
// Keys are held over level steps. In a developer run (--level N) the first
// level step is the program's first step; in the whole game it is the step
// after the level starts.

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A key (an SDL key name) held from one level step to another, both included.
struct KeyHold {
    const char* key;
    int first;
    int last;
};

// A level on the map's road: its area's button on the map, the keys that win
// it, and the level steps after which, played with them, the level ends in
// its cage ("-- FINISH LEVEL"), its stage outro opens and, in the whole game,
// its tally opens.
struct RoadLevel {
    int level;
    float areaX;
    float areaY;
    std::vector<KeyHold> play;
    int finish;
    int outro;
    int tally;
};

// Levels 0 to 9, in the order the map opens them.
const std::vector<RoadLevel>& wholeGameRoad();
// The road's entry of a level; the first level's for a level off the road.
const RoadLevel& roadLevel(int level);

// The keys as a developer run's --input script: Right R, Left L, Down D,
// Space A and Up J (the game binds Up to both the jump and up, and a
// scripted jump also holds up).
std::string inputScript(const std::vector<KeyHold>& keys);

// Steps of the game's own screens after a level's tally opens (the tally's
// counting, its iris, the new customer screen and the map's slide): the
// tally has counted up to the total points (with a new high score); a
// player clicks its CONTINUE; the map stands after a CONTINUE.
inline constexpr int kTallyCountedSteps = 207;
inline constexpr int kTallyToContinueSteps = 25;
int continueToMapSteps();

// A fight longer than a test should play, whose hits the player would deal
// come from the command line (--hit): the flying boss's in level 12.
struct ScriptedFight {
    int level;
    std::vector<KeyHold> play;
    const char* hits;
    int frames;
};
const ScriptedFight& flyingBossFight();

// The game program's arguments, after --data and --game, of a scripted run:
// "route" walks level 6 to its cage and on until its tally opens;
// "route-map" on through the tally's CONTINUE, the new customer and the map;
// "boss" fights level 8 into its stage outro (run it with DK_SEED=1);
// "flying-boss" the fight of level 12, traced. Empty for another name.
std::vector<std::string> scriptedRun(std::string_view name);

}  // namespace testsupport
