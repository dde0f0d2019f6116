/*
 * Keeps the event links handed to an actor, each call replacing the earlier ones; a count of 2.7
 * becomes 2.
 */
#include "EventLinks.h"

#include <cmath>

namespace dumoGame::models {

void EventLinks::setTargets(const data::NumberRows& eventTargets, double a, double b) {
    targets = eventTargets;
    targetFlagA = a;
    targetFlagB = b;
}

void EventLinks::setTriggerCount(double count, const data::NumberRows& sources) {
    triggerCount = std::trunc(count);
    triggerSources = sources;
}

}  // namespace dumoGame::models
