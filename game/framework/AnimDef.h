#pragma once
// Animation cycles: one cycle of sheet frames, and a class's table of cycles
// keyed by the game table's member name ("walkCycleFrames").

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EngineTypes.h"

namespace dumoGame::models {

struct AnimDef {
    std::string name;            // a change of name is what restarts a cycle
    double kind = 2;             // 1 range (start .. end), 2 list (frames); others never advance
    double rate = 1;
    double stop = 0;             // non-zero: hold the last frame and report onCycleStop
    double loopTo = 0;           // frame (range) or list index to continue at; -1 = complete
    std::vector<double> frames;  // the frames of a list cycle
    double start = 0;            // first frame of a range cycle
    double end = 0;              // last frame of a range cycle

    AnimDef() = default;
    // A range cycle over the frames start .. end.
    AnimDef(std::string cycleName, double cycleRate, double cycleStop, double cycleLoopTo, double first,
            double last)
        : name(std::move(cycleName)), kind(1), rate(cycleRate), stop(cycleStop), loopTo(cycleLoopTo),
          start(first), end(last) {}
    // A list cycle over the given frames.
    AnimDef(std::string cycleName, double cycleRate, double cycleStop, double cycleLoopTo,
            std::vector<double> frameList)
        : name(std::move(cycleName)), kind(2), rate(cycleRate), stop(cycleStop), loopTo(cycleLoopTo),
          frames(std::move(frameList)) {}

    // The frame at a list index (truncated); NaN outside the list.
    double frameAt(double index) const;
};

using CycleTable = std::map<std::string, AnimDef>;

// Empties the table and fills it with every "...CycleFrames" member of a class
// entry of a game table.
void parseCycleTable(const engine::JsonValue& classEntry, CycleTable& table);

}  // namespace dumoGame::models
