#pragma once
// The arithmetic of the main loop: logic advances in whole fixed steps taken
// from an accumulator of elapsed time, and drawing is paced by an optional
// frame-rate cap.

#include <cstdint>

namespace engine {

// Nanoseconds of one logic step at `fps` steps per second, truncated.
uint64_t stepLength(double fps);

// The accumulator with `elapsed` added, keeping at most five steps of backlog:
// after a stall the game slows down rather than running many steps at once.
uint64_t addElapsed(uint64_t accumulator, uint64_t elapsed, uint64_t step);

struct FrameCapDecision {
    bool due = true;          // draw this pass
    uint64_t sleepNs = 0;     // when not due: how long to wait before the next pass
    uint64_t nextFrameNs = 0;  // when the frame after this one is due
};

// The cap of `fpsCap` frames per second (0 = none) at time `now`, with the
// frame due at `nextFrameNs` (0 before the first frame, which is due at
// once). Sleeps in slices of at most 1 ms and lets a frame through when it is
// due within 0.5 ms; after a long delay the schedule restarts at `now` instead
// of drawing several frames in a row.
FrameCapDecision checkFrameCap(uint64_t now, uint64_t nextFrameNs, int32_t fpsCap);

// The step rate to run when the game asks for `requested` steps per second
// while `current` runs: the request within 1 to 1000, or `current` when the
// request is not above 0.
double adoptFrameRate(double requested, double current);

}  // namespace engine
