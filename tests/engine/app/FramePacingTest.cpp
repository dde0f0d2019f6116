/*
 * Checks the arithmetic that paces the main loop, with times passed in as plain nanoseconds so
 * that no test waits on a real clock. Elapsed time goes into an accumulator that is spent in whole
 * logic steps, with a limit on the backlog. Frame drawing has its own schedule: each decision
 * returns the time to hand to the next call.
 */
#include "FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(FramePacing, StepLengthIsTruncatedNanoseconds) {
    // Truncation shows at 60, where rounding would give 16'666'667.
    EXPECT_EQ(stepLength(30), 33'333'333u);
    EXPECT_EQ(stepLength(40), 25'000'000u);
    EXPECT_EQ(stepLength(60), 16'666'666u);
    EXPECT_EQ(stepLength(1000), 1'000'000u);
    EXPECT_EQ(stepLength(1), 1'000'000'000u);
}

TEST(FramePacing, AStallKeepsAtMostFiveStepsOfBacklog) {
    const uint64_t step = stepLength(30);
    // A stall of one second at 30 steps per second: exactly five steps run and
    // less than one step is kept.
    uint64_t accumulator = addElapsed(step / 2, 1'000'000'000, step);
    // Without the limit this loop would run 30 times, as one second holds 30 steps.
    int steps = 0;
    while (accumulator >= step) {
        accumulator -= step;
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_LT(accumulator, step);

    // Ordinary passes keep every nanosecond.
    EXPECT_EQ(addElapsed(1000, 16'000'000, step), 16'001'000u);
    EXPECT_EQ(addElapsed(0, 5 * step, step), 5 * step);
    // One nanosecond past five steps is dropped, while exactly five are kept.
    EXPECT_EQ(addElapsed(0, 5 * step + 1, step), 5 * step);
}

TEST(FramePacing, FrameCapSleepsInShortSlicesAndRestartsAfterALongDelay) {
    constexpr uint64_t ms = 1'000'000;
    const uint64_t interval = 16'666'666;  // cap 60
    const uint64_t start = 1000 * ms;
    const struct {
        const char* what;
        uint64_t now;
        // The slot of the last frame, not the moment the next is due: that is one interval later.
        // Zero means no frame has been drawn, so the first is due at once.
        uint64_t next;
        int32_t cap;
        bool due;
        uint64_t sleep;
        // A frame drawn 2 ms late still advances the slot by one interval, so lateness does not
        // add up. At 40 ms it is over an interval late, and the slot restarts at now. A wait
        // leaves it unchanged.
        uint64_t nextAfter;
    } cases[] = {
        {"no cap draws every pass", start, 0, 0, true, 0, start},
        {"a negative cap is no cap", start, start + 5 * ms, -3, true, 0, start},
        {"just drawn: wait at most 1 ms", start, start, 60, false, ms, start},
        {"1.5 ms before due: wait 1 ms", start + interval - 3 * ms / 2, start, 60, false, ms, start},
        {"0.8 ms before due: wait what is left", start + interval - 800'000, start, 60, false, 800'000, start},
        {"due within 0.5 ms: draw", start + interval - 400'000, start, 60, true, 0, start + interval},
        {"due: the schedule steps on", start + interval + 2 * ms, start, 60, true, 0, start + interval},
        {"40 ms late: restart at now", start + 40 * ms, start, 60, true, 0, start + 40 * ms},
        {"ahead of the clock counts as late", start, start + ms, 60, true, 0, start},
        {"the first frame, soon after the clock's start: draw", 3 * ms, 0, 60, true, 0, 3 * ms},
        {"the frame after it waits", 3 * ms + ms, 3 * ms, 60, false, ms, 3 * ms},
    };
    for (const auto& c : cases) {
        const FrameCapDecision decision = checkFrameCap(c.now, c.next, c.cap);
        EXPECT_EQ(decision.due, c.due) << c.what;
        // The sleep time counts only when no frame is due.
        if (!c.due) {
            EXPECT_EQ(decision.sleepNs, c.sleep) << c.what;
        }
        EXPECT_EQ(decision.nextFrameNs, c.nextAfter) << c.what;
    }
}

TEST(FramePacing, FramesFollowTheCapWhileLogicKeepsItsRate) {
    // 60 frames per second on a display refreshing at 144 Hz: passes come
    // every 1/144 s; frames are drawn about every 16.7 ms.
    const uint64_t refresh = 1'000'000'000 / 144;
    uint64_t next = 0;
    uint64_t lastFrame = 0;
    int frames = 0;
    for (uint64_t now = refresh; now <= 1'000'000'000; now += refresh) {
        const FrameCapDecision decision = checkFrameCap(now, next, 60);
        next = decision.nextFrameNs;
        if (!decision.due) continue;
        // Gaps are checked from the third frame on, once the schedule is running.
        if (frames > 1) {
            EXPECT_GE(now - lastFrame, 2 * refresh) << frames;
            EXPECT_LE(now - lastFrame, 3 * refresh) << frames;
        }
        lastFrame = now;
        ++frames;
    }
    // Gaps must mix two and three passes to average the cap. If the schedule restarted at each
    // draw, every gap would be three passes, giving 144 / 3 = 48 frames.
    EXPECT_GE(frames, 55);
    EXPECT_LE(frames, 61);
}

TEST(FramePacing, TheGamesRateIsAdoptedWithinOneToAThousand) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double requested;
        double current;
        double adopted;
    } cases[] = {
        {0, 30, 30},       {-5, 30, 30},  {40, 30, 40},    {30, 40, 30},        {0.25, 30, 1},
        {5000, 30, 1000},  {kInf, 30, 1000}, {std::nan(""), 30, 30},
    };
    for (const auto& c : cases) EXPECT_EQ(adoptFrameRate(c.requested, c.current), c.adopted) << c.requested;
}
