#include "FramePacing.h"

#include <algorithm>

#include "Numbers.h"

namespace engine {

namespace {

constexpr uint64_t kMaxBacklogSteps = 5;
constexpr uint64_t kEarlyMarginNs = 500'000;
constexpr uint64_t kMaxSleepNs = 1'000'000;
constexpr double kMinRate = 1;
constexpr double kMaxRate = 1000;

}  // namespace

uint64_t stepLength(double fps) { return toInteger<uint64_t>(1e9 / fps); }

uint64_t addElapsed(uint64_t accumulator, uint64_t elapsed, uint64_t step) {
    return std::min(accumulator + elapsed, kMaxBacklogSteps * step);
}

FrameCapDecision checkFrameCap(uint64_t now, uint64_t nextFrameNs, int32_t fpsCap) {
    // The first frame is due at once: counted from the clock's start, the
    // cap held a quick start's first screen back by up to a whole interval.
    if (fpsCap < 1 || nextFrameNs == 0) return {true, 0, now};
    const uint64_t interval = toInteger<uint64_t>(1e9 / fpsCap);
    // Unsigned on purpose: a schedule that ran ahead of `now` counts as a long
    // delay and restarts.
    const uint64_t d = now - nextFrameNs;
    if (d + kEarlyMarginNs < interval) return {false, std::min(interval - d, kMaxSleepNs), nextFrameNs};
    return {true, 0, d < 2 * interval ? nextFrameNs + interval : now};
}

double adoptFrameRate(double requested, double current) {
    if (!(requested > 0)) return current;
    return std::clamp(requested, kMinRate, kMaxRate);
}

}  // namespace engine
