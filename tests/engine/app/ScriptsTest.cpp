#include "Scripts.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A pointer tap: no key and no text.
Tap tapAt(float x, float y, uint64_t tick) { return {x, y, tick, "", ""}; }

}  // namespace

TEST(TapScript, ReadsEveryCompleteItemAndSkipsTheOthers) {
    const struct {
        const char* script;
        std::vector<Tap> taps;
    } cases[] = {
        {"350,200@40;100,50@90", {tapAt(350, 200, 40), tapAt(100, 50, 90)}},
        // An item without a tick is skipped; the items after it are still read.
        {"10,10;350.5,200@40", {tapAt(350.5f, 200, 40)}},
        {" 1, 2@ 3", {tapAt(1, 2, 3)}},
        {"1 ,2@3", {}},  // the separators must follow the numbers at once
        {"1,2@-3;4,5@6", {tapAt(4, 5, 6)}},
        {"1,2@18446744073709551616", {}},
        {"1,2@18446744073709551615x", {tapAt(1, 2, UINT64_MAX)}},
        {"", {}},
        {";;", {}},
        {"x,y@1", {}},
        // The steps are counted from 1: a tap at step 0 is one at the first.
        {"5,6@0", {tapAt(5, 6, 1)}},
    };
    for (const auto& c : cases) {
        const std::vector<Tap> taps = parseTapScript(c.script);
        ASSERT_EQ(taps.size(), c.taps.size()) << c.script;
        for (size_t i = 0; i < taps.size(); ++i) {
            EXPECT_EQ(taps[i].x, c.taps[i].x) << c.script;
            EXPECT_EQ(taps[i].y, c.taps[i].y) << c.script;
            EXPECT_EQ(taps[i].tick, c.taps[i].tick) << c.script;
        }
    }
}

TEST(TapScript, ReadsKeysAndTextsWithTheirTicks) {
    const struct {
        const char* script;
        std::vector<Tap> taps;
    } cases[] = {
        {"text:Kim@40;key:Return@41;350,200@5",
         {{0, 0, 40, "", "Kim", 40}, {0, 0, 41, "Return", "", 41}, tapAt(350, 200, 5)}},
        {"text:a@b@7", {{0, 0, 7, "", "a@b", 7}}},  // the tick follows the last '@'
        {"text:Kim Dotcom!@2", {{0, 0, 2, "", "Kim Dotcom!", 2}}},
        {"key:@3;text:@4", {}},  // nothing to press or type
        {"key:Return;key:Return@-1;key:Return@x", {}},
        {"Key:Return@3;keys:A@3", {}},
        // A key held over a range of steps; a range that ends before it begins, or ends in nothing, is skipped.
        {"key:Right@100-140;key:Left@7-7", {{0, 0, 100, "Right", "", 140}, {0, 0, 7, "Left", "", 7}}},
        {"key:Right@9-8;key:Right@9-;key:Right@9-x", {}},
        {"key:Keypad -@3-4", {{0, 0, 3, "Keypad -", "", 4}}},
        {"key:Escape@0;text:K@0;key:A@0-0;key:B@0-2",
         {{0, 0, 1, "Escape", "", 1}, {0, 0, 1, "", "K", 1}, {0, 0, 1, "A", "", 1}, {0, 0, 1, "B", "", 2}}},
    };
    for (const auto& c : cases) {
        const std::vector<Tap> taps = parseTapScript(c.script);
        ASSERT_EQ(taps.size(), c.taps.size()) << c.script;
        for (size_t i = 0; i < taps.size(); ++i) {
            EXPECT_EQ(taps[i].tick, c.taps[i].tick) << c.script;
            EXPECT_EQ(taps[i].lastTick, c.taps[i].lastTick) << c.script;
            EXPECT_EQ(taps[i].key, c.taps[i].key) << c.script;
            EXPECT_EQ(taps[i].text, c.taps[i].text) << c.script;
            EXPECT_EQ(taps[i].x, c.taps[i].x) << c.script;
        }
    }
}

TEST(InputScript, GivesOneStepPerActionLetterOfEachItemWithARange) {
    const struct {
        const char* script;
        std::vector<InputStep> steps;
    } cases[] = {
        {"R0-199,J31-44,A82-84", {{kInputRight, 0, 199}, {kInputJump, 31, 44}, {kInputAttack, 82, 84}}},
        // X is not an action letter, so the second item has no actions.
        {"RJ0-9,X5-6", {{kInputRight, 0, 9}, {kInputJump, 0, 9}}},
        {"LJ5-9", {{kInputLeft, 5, 9}, {kInputJump, 5, 9}}},
        {"LxD1-2", {{kInputLeft, 1, 2}, {kInputDown, 1, 2}}},  // other letters are skipped
        {"U3", {}},                                           // no range
        {"D3-", {}},
        {"A-2--1", {{kInputAttack, -2, -1}}},
        {"U 1-2", {{kInputUp, 1, 2}}},  // the letters end at the blank; %d skips it
        {"R1 -2", {}},
        {"R0-2147483648", {}},
        {"r1-2", {}},  // action letters are capitals
        {"", {}},
    };
    for (const auto& c : cases) {
        const std::vector<InputStep> steps = parseInputScript(c.script);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.script;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].action, c.steps[i].action) << c.script;
            EXPECT_EQ(steps[i].firstTick, c.steps[i].firstTick) << c.script;
            EXPECT_EQ(steps[i].lastTick, c.steps[i].lastTick) << c.script;
        }
    }
}

TEST(InputScript, HoldsEachActionOverItsRangeAndJumpAlsoHoldsUp) {
    const std::vector<InputStep> steps = parseInputScript("J5-5,R3-6,A7-7");
    const struct {
        int tick;
        InputFlags flags;  // left, right, up, down, jump, attack
    } cases[] = {
        {2, {false, false, false, false, false, false}},
        {3, {false, true, false, false, false, false}},
        {5, {false, true, true, false, true, false}},
        {6, {false, true, false, false, false, false}},
        {7, {false, false, false, false, false, true}},
        {8, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        InputFlags flags{};
        applyInputScript(steps, c.tick, flags);
        EXPECT_EQ(flags, c.flags) << "tick " << c.tick;
    }

    // Flags already set by the controls stay set.
    InputFlags flags{};
    flags[kInputLeft] = true;
    applyInputScript(steps, 100, flags);
    EXPECT_TRUE(flags[kInputLeft]);
}

TEST(HitScript, ReadsTypeWeaponAndStepOfEachItemAndSkipsTheOthers) {
    const struct {
        const char* script;
        std::vector<ScriptedHit> hits;
    } cases[] = {
        {"37:RocketMustard@168,37:stomp@185,37@186",
         {{37, "RocketMustard", 168}, {37, "stomp", 185}, {37, "none", 186}}},
        {"1@0,x@3,2:@4,3:a@,4:b@-1,5:c@7", {{1, "none", 0}, {5, "c", 7}}},
        {"6x@2,7:@b@9", {{7, "@b", 9}}},  // the step follows the last '@'
        {"8:a@2x,9@2147483648", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const std::vector<ScriptedHit> hits = parseHitScript(c.script);
        ASSERT_EQ(hits.size(), c.hits.size()) << c.script;
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].enemyType, c.hits[i].enemyType) << c.script;
            EXPECT_EQ(hits[i].weapon, c.hits[i].weapon) << c.script;
            EXPECT_EQ(hits[i].tick, c.hits[i].tick) << c.script;
        }
    }
}
