#include "WholeGameScript.h"

namespace testsupport {

namespace {

// Places on the stage: the title's PLAY, the first slot's NEW and LOAD, Rita's
// card, the story's skip, the menu bar's large button (START LEVEL, CONTINUE),
// the map's QUIT and the exit choice's title screen.
constexpr const char* kPlay = "350,355";
constexpr const char* kNewSlot = "555,95";
constexpr const char* kLoadSlot = "555,80";
constexpr const char* kRita = "480,260";
constexpr const char* kSkipStory = "650,385";
constexpr const char* kLargeButton = "350,365";
constexpr const char* kMapQuit = "36,20";
constexpr const char* kTitleScreen = "250,205";

// The steps of the game's screens (see the header).
constexpr uint64_t kStoryToLevel = 47;
constexpr uint64_t kStartToLevel = 53;

std::string at(const char* place, uint64_t step) { return std::string(place) + "@" + std::to_string(step); }

}  // namespace

WholeGameScript wholeGameScript() {
    WholeGameScript script;
    std::vector<std::string> taps = {at(kPlay, 60),        at(kNewSlot, 100), at(kRita, 115),
                                     "text:Kim@128",       "key:Return@150",  at(kSkipStory, 160)};
    uint64_t start = 160 + kStoryToLevel;
    uint64_t resume = 0;
    for (const RoadLevel& level : wholeGameRoad()) {
        if (resume != 0) {
            // Back to the title, the slot loaded again, the next area.
            taps.insert(taps.end(), {at(kMapQuit, resume), at(kTitleScreen, resume + 30), at(kPlay, resume + 100),
                                     at(kLoadSlot, resume + 140)});
            const std::string area = std::to_string(int(level.areaX)) + "," + std::to_string(int(level.areaY));
            taps.push_back(at(area.c_str(), resume + 180));
            taps.push_back(at(kLargeButton, resume + 220));
            start = resume + 220 + kStartToLevel;
        }
        script.levelStarts.push_back(start);
        for (const KeyHold& hold : level.play)
            taps.push_back("key:" + std::string(hold.key) + "@" + std::to_string(start + uint64_t(hold.first)) + "-" +
                           std::to_string(start + uint64_t(hold.last)));
        const uint64_t proceed = start + uint64_t(level.tally + kTallyToContinueSteps);
        taps.push_back(at(kLargeButton, proceed));
        resume = proceed + uint64_t(continueToMapSteps());
    }
    script.lastStep = resume;
    for (const std::string& tap : taps) script.taps += (script.taps.empty() ? "" : ";") + tap;
    return script;
}

}  // namespace testsupport
