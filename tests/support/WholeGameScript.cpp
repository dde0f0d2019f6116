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
constexpr uint64_t kStartToLevel = 52;

std::string at(const char* place, uint64_t step) { return std::string(place) + "@" + std::to_string(step); }

}  // namespace

const std::vector<RoadLevel>& wholeGameRoad() {
    // Up is also the jump key. Each gate's switch takes a hop onto it.
    static const std::vector<RoadLevel> road = {
        // Test Meadow: two rooms to the right, the gate.
        {0, 120, 200, {{"Right", 0, 60}, {"Up", 50, 50}}, 175},
        // Test Lane: over the pit, the gate.
        {1, 200, 160, {{"Right", 0, 100}, {"Up", 22, 28}, {"Up", 87, 87}}, 220},
        // Test Hills: the walk, over the second room's pit, the gate.
        {2, 280, 220, {{"Right", 0, 200}, {"Up", 78, 84}, {"Up", 125, 125}}, 255},
        // Test Steps: up the ladder, along the ledge, the gate.
        {3, 360, 170, {{"Right", 0, 27}, {"Up", 28, 75}, {"Right", 70, 140}, {"Up", 119, 119}}, 250},
        // Test Docks: off the blimp, onto the switch that opens the door, over the boulder, the gate.
        {4, 440, 230, {{"Right", 0, 200}, {"Up", 20, 20}, {"Up", 54, 62}, {"Up", 102, 102}}, 235},
        // Test Onions: over the pit before the onions come, the gate.
        {5, 520, 180, {{"Right", 0, 100}, {"Up", 13, 19}, {"Up", 55, 55}}, 185},
        // Test Route: the switch before the door, the pits, the ladder, the blimp, the berry and the pulley that
        // opens the cage.
        {6,
         600,
         240,
         {{"Right", 0, 109},
          {"Up", 42, 42},
          {"Up", 76, 82},
          {"Up", 110, 150},
          {"Right", 148, 173},
          {"Right", 232, 278},
          {"Up", 232, 238},
          {"Up", 264, 266},
          {"Right", 279, 304},
          {"Up", 279, 291},
          {"Up", 308, 320}},
         463},
        // Test Works: back out through the left wall, the gate.
        {7, 150, 280, {{"Left", 0, 60}, {"Up", 30, 30}}, 160},
        // Test Boss: after the intro, into the Start Fight; a blocked swing; up on the ledge until the
        // beaker is thrown; down onto the boss for the stun, and a swing at it. Its fall opens the cage.
        {8,
         300,
         280,
         {{"Right", 135, 146}, {"Space", 165, 167}, {"Up", 171, 179}, {"Right", 312, 318}, {"Left", 330, 330},
          {"Space", 337, 339}},
         1070},
        // Test Meat and Cheese: out through the left wall at once, the gate.
        {9, 450, 280, {{"Left", 0, 60}, {"Up", 26, 26}}, 155},
    };
    return road;
}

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
        const uint64_t tally = start + uint64_t(level.steps);
        taps.push_back(at(kLargeButton, tally));
        resume = tally + 30;
    }
    script.lastStep = resume;
    for (const std::string& tap : taps) script.taps += (script.taps.empty() ? "" : ";") + tap;
    return script;
}

}  // namespace testsupport
