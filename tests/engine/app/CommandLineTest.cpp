/*
 * Checks how command line arguments are read in two passes and how a window size is parsed. The
 * tables pair an argument vector, built by a small helper class, with the result expected from
 * readFirstPass, readWindowSize or readSecondPass. The first pass yields a struct of settings; the
 * second yields an ordered list of names and values, flattened to text so that one comparison
 * covers both order and content.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// An argument vector as main receives it, program name first.
class Args {
public:
    // Pointers are taken once strings_ has its final contents, since growing the vector afterwards
    // could move the strings. argc() leaves out the closing null: {"--game", "dk3"} gives argc 3
    // and four pointers.
    Args(std::initializer_list<const char*> args) : strings_{"Ombrin"} {
        strings_.insert(strings_.end(), args.begin(), args.end());
        for (std::string& s : strings_) pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    int argc() const { return int(strings_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    // A copied Args still points at the strings of its source, so the source must outlive the
    // copy, as the cases arrays do in the loops below.
    std::vector<char*> pointers_;
};

// Each pair ends with a space, the last one too. A flag has an empty value and reads "--trace= ".
std::string describe(const std::vector<LateOption>& options) {
    std::string text;
    for (const LateOption& option : options) text += option.name + "=" + option.value + " ";
    return text;
}

}  // namespace

// An explicit --game wins over the dk2 that --view implies. A value may start with a dash, so
// --room -1 turns the developer mode on.
TEST(CommandLine, FirstPassChoosesTheGameAndTheDeveloperMode) {
    const struct {
        Args args;
        std::string gameId;
        bool devMode;
    } cases[] = {
        {{}, "", false},
        {{"--game", "dk3"}, "dk3", false},
        {{"--view", "enemysheet_sarge"}, "dk2", false},
        {{"--game", "dk3", "--view", "X"}, "dk3", false},
        // --game is read after --view asked for dk2.
        {{"--view", "X", "--game", "dk3"}, "dk3", false},
        {{"--player-sheet", "out"}, "dk2", false},
        {{"--cam", "10,20"}, "dk2", false},
        {{"--view"}, "", false},  // a value option with no value is ignored
        {{"--trace"}, "", true},  // a flag counts wherever it stands
        {{"--walk-test"}, "", true},
        {{"--level", "3"}, "", true},
        {{"--level"}, "", false},
        {{"--room", "-1"}, "", true},
        {{"--at", "3,4"}, "", true},
        {{"--input", "R0-9"}, "", true},
        {{"--customer", "2"}, "", true},
        {{"--frames", "60", "--capture", "a.png"}, "", false},
        {{"--game"}, "", false},
    };
    // A copy is needed because argv() is not const while the cases are.
    for (auto c : cases) {
        const FirstPassOptions options = readFirstPass(c.args.argc(), c.args.argv());
        EXPECT_EQ(options.gameId, c.gameId) << c.args.argc();
        EXPECT_EQ(options.devMode, c.devMode) << c.args.argc();
    }
}

TEST(CommandLine, FirstPassReadsTheCustomerLanguageSwitchesAndTaps) {
    Args args{"--customer", "2", "--lang", "es", "--options", "--tap", "10,10;350,200@40", "--mute",
              "--tap",      "1,2@3"};
    const FirstPassOptions options = readFirstPass(args.argc(), args.argv());
    EXPECT_TRUE(options.customerGiven);
    EXPECT_EQ(options.customerIndex, 2);
    EXPECT_TRUE(options.languageGiven);
    EXPECT_EQ(options.language, "es");
    EXPECT_TRUE(options.openOptions);
    EXPECT_TRUE(options.mute);  // last but one, and a flag anyway
    // Repeated --tap options add up in order. The first value contains a semicolon yet makes one
    // entry, with the 40 after @ as its tick.
    ASSERT_EQ(options.taps.size(), 2u);
    EXPECT_EQ(options.taps[0].tick, 40u);
    EXPECT_EQ(options.taps[1].tick, 3u);

    Args unreadable{"--customer", "two"};
    const FirstPassOptions other = readFirstPass(unreadable.argc(), unreadable.argv());
    EXPECT_TRUE(other.customerGiven);
    EXPECT_EQ(other.customerIndex, 0);  // a number that does not read is 0
    EXPECT_FALSE(other.languageGiven);

    Args last{"--mute", "--no-clock", "--customer"};
    const FirstPassOptions lastOptions = readFirstPass(last.argc(), last.argv());
    EXPECT_TRUE(lastOptions.mute);
    EXPECT_TRUE(lastOptions.noClock);
    EXPECT_FALSE(options.noClock);
    // Without a value --customer counts as not given, unlike the unreadable "two" above.
    EXPECT_FALSE(lastOptions.customerGiven);
    EXPECT_FALSE(lastOptions.devMode);
}

// A size that cannot be read leaves both numbers as the caller set them: "800x" does not even
// store its 800. A bad --window after a good one keeps 640 by 480, and 99999999999 does not fit an
// int.
TEST(CommandLine, WindowSizeReadsWidthByHeight) {
    const struct {
        Args args;
        int width;
        int height;
    } cases[] = {
        {{}, 1400, 832},
        {{"--window", "800x600"}, 800, 600},
        {{"--window", "800x"}, 1400, 832},
        {{"--window", "800*600"}, 1400, 832},
        {{"--window"}, 1400, 832},
        {{"--window", "640x480", "--window", "bad"}, 640, 480},
        {{"--window", "99999999999x2"}, 1400, 832},
    };
    for (auto c : cases) {
        int width = 1400;
        int height = 832;
        readWindowSize(c.args.argc(), c.args.argv(), width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// In --input --trace x, --input takes --trace as its value, then --trace is visited itself because
// x follows it; x is last and is not visited.
TEST(CommandLine, SecondPassVisitsOnlyArgumentsFollowedByAnother) {
    const struct {
        Args args;
        std::string options;
    } cases[] = {
        {{}, ""},
        {{"--frames", "60"}, "--frames=60 "},
        {{"--frames"}, ""},
        // A flag in last position has no effect in this pass.
        {{"--trace"}, ""},
        {{"--trace", "--frames", "1"}, "--trace= --frames=1 "},
        {{"--frames", "1", "--trace"}, "--frames=1 "},
        {{"--walk-test", "x"}, "--walk-test= "},
        {{"--touch", "--capture", "out.png"}, "--touch= --capture=out.png "},
        // The value of an option is visited again as an option name.
        {{"--input", "--trace", "x"}, "--input=--trace --trace= "},
        {{"--capture", "--frames", "5"}, "--capture=--frames --frames=5 "},
        {{"--capture-frame", "10", "--capture", "a.png", "--level", "3"},
         "--capture-frame=10 --capture=a.png --level=3 "},
        {{"--parade", "90", "--reenter", "40", "--room", "-1", "--at", "3,4", "--cam", "5,6"},
         "--parade=90 --reenter=40 --room=-1 --at=3,4 --cam=5,6 "},
        {{"--view", "hero", "--player-sheet", "p"}, "--view=hero --player-sheet=p "},
        // First-pass options and unknown arguments are not the second pass's.
        {{"--game", "dk2", "--lang", "es", "--data", "d", "--unknown", "v"}, ""},
    };
    for (auto c : cases) EXPECT_EQ(describe(readSecondPass(c.args.argc(), c.args.argv())), c.options) << c.options;
}
