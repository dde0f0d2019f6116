#pragma once
// The level-event links that level objects and enemies share: the targets an
// actor signals and the number of sources that signal it, both handed over
// when the room's events are linked.

#include "PropValue.h"

namespace dumoGame::models {

struct EventLinks {
    // A target's entries are [target number, kind]: kind 1 a level object, 2 an enemy.
    // When a is not 0, the target at the 1-based position b receives its signals with a pan.
    void setTargets(const data::NumberRows& eventTargets, double a, double b);
    // The count is truncated toward zero; the sources are kept, not read.
    void setTriggerCount(double count, const data::NumberRows& sources);

    data::NumberRows targets;
    double targetFlagA = 0;
    double targetFlagB = 0;
    double triggerCount = 1;
    data::NumberRows triggerSources;
};

}  // namespace dumoGame::models
