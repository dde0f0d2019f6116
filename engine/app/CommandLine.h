#pragma once
// The game program's command line. Options are whole arguments; an option
// that takes a value reads the next argument and is ignored when there is
// none. Start-up reads it in three passes: the first before the window
// exists, the window size, and the second once the game is loaded.

#include <string>
#include <vector>

#include "Scripts.h"

namespace engine {

// What the first pass finds. It visits every argument, values included.
struct FirstPassOptions {
    std::string gameId;        // --game; --view, --player-sheet and --cam ask for the playable game when none is named yet
    bool customerGiven = false;
    int32_t customerIndex = 0;  // --customer, 0 when the value does not read
    bool devMode = false;       // a developer option, or --customer, is given
    bool levelGiven = false;    // --level, which the second pass starts
    bool languageGiven = false;
    std::string language;       // --lang
    bool openOptions = false;   // --options
    bool mute = false;          // --mute
    bool noClock = false;       // --no-clock
    std::vector<Tap> taps;      // every --tap script, in order
};

FirstPassOptions readFirstPass(int argc, char** argv);

// --window "WxH" over the given size; a value that does not read leaves it.
// True when a size was read.
bool readWindowSize(int argc, char** argv, int& width, int& height);

// An option of the second pass with its value (empty for a flag).
struct LateOption {
    std::string name;
    std::string value;
};

// The options of the second pass in the order given. This pass visits only
// arguments followed by another, so a flag in last position has no effect
// here, and a value is visited again as a possible option name.
std::vector<LateOption> readSecondPass(int argc, char** argv);

}  // namespace engine
