#include "LevelWalks.h"

#include <algorithm>

#include "BossLevel.h"
#include "FlyingBossLevel.h"
#include "FrontEndGame.h"
#include "RouteLevel.h"

namespace testsupport {

namespace {

// The tally's iris closes in five steps; the map panel rises in ten; and a
// margin of five.
constexpr int kTallyIrisOutSteps = 5;
constexpr int kMapSlideSteps = 10;
constexpr int kMapMarginSteps = 5;

}  // namespace

const std::vector<RoadLevel>& wholeGameRoad() {
    // Up is also the jump key. Each gate's switch takes a hop onto it.
    static const std::vector<RoadLevel> road = {
        // Test Meadow: two rooms to the right, the gate.
        {0, 120, 200, {{"Right", 0, 60}, {"Up", 50, 50}}, 64, 133, 152},
        // Test Lane: over the pit, the gate.
        {1, 200, 160, {{"Right", 0, 100}, {"Up", 22, 28}, {"Up", 87, 87}}, 101, 172, 191},
        // Test Hills: the walk, over the second room's pit, the gate.
        {2, 280, 220, {{"Right", 0, 200}, {"Up", 78, 84}, {"Up", 125, 125}}, 139, 211, 230},
        // Test Steps: up the ladder, along the ledge, the gate.
        {3, 360, 170, {{"Right", 0, 27}, {"Up", 28, 75}, {"Right", 70, 140}, {"Up", 119, 119}}, 133, 205, 224},
        // Test Docks: off the blimp, onto the switch that opens the door, over the boulder, the gate.
        {4, 440, 230, {{"Right", 0, 200}, {"Up", 20, 20}, {"Up", 54, 62}, {"Up", 102, 102}}, 116, 188, 207},
        // Test Onions: over the pit before the onions come, the gate.
        {5, 520, 180, {{"Right", 0, 100}, {"Up", 13, 19}, {"Up", 55, 55}}, 69, 141, 160},
        // Test Route: up to the shut door, a hop onto the switch before it,
        // through the door once it is open, over the first pit, up the ladder,
        // a ride on the blimp over the second pit and back from its turn, a
        // jump to the far side, a hop onto the berry and from it into the
        // pulley's handle, whose run opens the cage.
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
         319,
         422,
         441},
        // Test Works: back out through the left wall, the gate.
        {7, 150, 280, {{"Left", 0, 60}, {"Up", 30, 30}}, 44, 115, 134},
        // Test Boss: after the intro, into the Start Fight; a blocked swing; up
        // on the ledge past the first beaker, thrown far to the right; off the
        // ledge as the second is thrown, close to it: the boss stands with its
        // arm up while the player lands on it for the stun, steers back left of
        // it, turns to face it and swings. Its fall opens the cage; the parade
        // and the ending come before the tally, the parade of every customer
        // freed on the way in the whole game (1132 in a developer run, with
        // two).
        {8,
         300,
         280,
         {{"Right", 135, 146},
          {"Space", 165, 167},
          {"Up", 171, 179},
          {"Right", 452, 467},
          {"Left", 469, 480},
          {"Right", 500, 500},
          {"Space", 505, 507}},
         545,
         635,
         1211},
        // Test Meat and Cheese: out through the left wall at once, the gate.
        {9, 450, 280, {{"Left", 0, 60}, {"Up", 26, 26}}, 40, 111, 130},
    };
    return road;
}

const RoadLevel& roadLevel(int level) {
    const std::vector<RoadLevel>& road = wholeGameRoad();
    const auto found = std::find_if(road.begin(), road.end(), [level](const RoadLevel& r) { return r.level == level; });
    return found != road.end() ? *found : road.front();
}

std::string inputScript(const std::vector<KeyHold>& keys) {
    std::string input;
    for (const KeyHold& hold : keys) {
        const std::string_view key = hold.key;
        const char action = key == "Right"   ? 'R'
                            : key == "Left"  ? 'L'
                            : key == "Down"  ? 'D'
                            : key == "Space" ? 'A'
                                             : 'J';
        input += (input.empty() ? "" : ",") + std::string(1, action) + std::to_string(hold.first) + "-" +
                 std::to_string(hold.last);
    }
    return input;
}

int continueToMapSteps() { return kTallyIrisOutSteps + kNewCustomerFrames + kMapSlideSteps + kMapMarginSteps; }

const ScriptedFight& flyingBossFight() {
    // The boss's own mustard rocket knocks it out of the air, a stomp and a
    // hit on the ground follow, three times; the player walks left once the
    // escape scene frees it.
    static const ScriptedFight fight{int(kFlyingBossLevel),
                                     {{"Right", 0, 45}, {"Left", 588, 600}},
                                     "37:RocketMustard@168,37:stomp@185,37@186,37:RocketMustard@196,37:stomp@205,"
                                     "37@206,37:RocketMustard@268,37:stomp@283,37@284",
                                     600};
    return fight;
}

std::vector<std::string> scriptedRun(std::string_view name) {
    const auto walk = [](int level) {
        return std::vector<std::string>{"--level", std::to_string(level), "--input",
                                        inputScript(roadLevel(level).play)};
    };
    if (name == "route" || name == "route-map") {
        const RoadLevel& route = roadLevel(int(kRouteLevel));
        std::vector<std::string> args = walk(route.level);
        const int counted = route.tally + kTallyCountedSteps;
        if (name == "route")
            args.insert(args.end(), {"--frames", std::to_string(route.tally + 5)});
        else
            args.insert(args.end(), {"--tap", "350,365@" + std::to_string(counted), "--frames",
                                     std::to_string(counted + continueToMapSteps())});
        return args;
    }
    if (name == "boss") {
        const RoadLevel& boss = roadLevel(int(kBossLevel));
        std::vector<std::string> args = walk(boss.level);
        args.insert(args.end(), {"--trace", "--frames", std::to_string(boss.outro + 50)});
        return args;
    }
    if (name == "flying-boss") {
        const ScriptedFight& fight = flyingBossFight();
        return {"--level", std::to_string(fight.level), "--input", inputScript(fight.play), "--hit", fight.hits,
                "--trace", "--frames", std::to_string(fight.frames)};
    }
    return {};
}

}  // namespace testsupport
