// The per-step animation of an actor: which cycle it shows, how a new cycle
// starts, and how a cycle advances, holds, loops or completes.

#include <vector>

#include "Character.h"

namespace dumoGame::models {

namespace {

constexpr double kRangeCycle = 1;
constexpr double kListCycle = 2;

// Shown by an actor whose table has neither the asked cycle nor a stand cycle.
const AnimDef& fallbackCycle() {
    static const AnimDef none("none", 1, 0, 0, std::vector<double>{0});
    return none;
}

}  // namespace

const AnimDef& Character::currentCycle() {
    static const AnimDef empty;
    return empty;
}

const AnimDef& Character::findCycle(const std::string& key) const {
    if (cycleTable) {
        if (const auto found = cycleTable->find(key); found != cycleTable->end()) return found->second;
        if (const auto stand = cycleTable->find("standCycleFrames"); stand != cycleTable->end()) return stand->second;
    }
    return fallbackCycle();
}

void Character::setCycle(const AnimDef& cycle, const std::string& currentName, double startFrame, const AnimDef&) {
    if (cycle.name == currentName) return;
    frame = startFrame;
    listIndex = 0;
    cycleName = cycle.name;
}

void Character::animate() {
    const AnimDef& cycle = currentCycle();
    const double startFrame = cycle.kind == kRangeCycle ? cycle.start : cycle.frameAt(0);
    if (cycle.name != cycleName) {
        // A new cycle shows its first frame for one whole step.
        setCycle(cycle, cycleName, startFrame, cycle);
        rate = cycle.rate;
        return;
    }
    setCycle(cycle, cycleName, startFrame, cycle);
    stepCycle(1, cycle, cycle.kind);
    rate = cycle.rate;
}

void Character::stepCycle(double step, const AnimDef& cycle, double kind) {
    // The notifications may change the actor; the cycle's numbers are read first.
    const double stop = cycle.stop;
    const double loopTo = cycle.loopTo;
    // Past its last position a cycle holds (stop wins), loops or completes.
    const auto applyEndRules = [&](double& position, double last) {
        if (!(position > last)) return;
        if (stop != 0) {
            position = last;
            onCycleStop();
        } else if (loopTo != -1) {
            position = loopTo;
        } else {
            position = last;
            onCycleComplete();
        }
    };
    if (kind == kRangeCycle) {
        const double end = cycle.end;
        frame += step;
        applyEndRules(frame, end);
        // Moving against the side it faces, an actor skips the lead-in of a looping cycle.
        if (loopTo > frame && facing != heading) frame = end;
    } else if (kind == kListCycle) {
        const double last = static_cast<double>(cycle.frames.size()) - 1;
        listIndex += step;
        if (listIndex < 0) listIndex = last;
        applyEndRules(listIndex, last);
        frame = cycle.frameAt(listIndex);
    }
}

}  // namespace dumoGame::models
