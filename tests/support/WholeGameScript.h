#pragma once
// The minimal game played through from a new slot as a player plays it, in
// one run of the game program: the taps and keys of a tap script
// ("x,y@step", "text:...@step", "key:NAME@first-last"), step by step.
//
// The title's PLAY, "NEW" on the first slot, Rita, the name "Kim" typed and
// Return, the story skipped: level 0 starts. Then for each level on the map's
// road, in the order the map opens them: its play (keys held over level
// steps), the walk out and the iris, the stage outro, the tally's CONTINUE,
// the new customer and the map. Between two levels the player leaves for the
// title (the map's QUIT, then the title screen), loads the slot again (which
// reads the save back and logs its totals) and picks the next area on the
// map, whose START LEVEL leads through the stage intro into the level. Level
// 8 opens with the boss intro, and its outro leads through the parade and the
// ending to the tally; its win opens the tenth area, level 9, the last.
//
// The steps between the screens are the game's own: 47 from the story's skip
// to the first level, 53 from START LEVEL to its level (the menu's iris and
// the stage intro, whose last frame waits for the jingle). A level's keys are
// held over its level steps, the first level step being the step after its
// start; the tally's CONTINUE comes some twenty steps after the tally opens
// (LevelWalks.h has the keys and the steps).

#include <cstdint>
#include <string>
#include <vector>

#include "LevelWalks.h"

namespace testsupport {

struct WholeGameScript {
    std::string taps;                   // the --tap script
    std::vector<uint64_t> levelStarts;  // the step each level of the road starts on
    uint64_t lastStep = 0;              // the map after the last level's new customer
};

WholeGameScript wholeGameScript();

}  // namespace testsupport
