/*
 * Gives the effect tests a game with short, known cycles, a fixed view and no player, along with a
 * way to know random numbers in advance. effectGameFiles puts the effect table into the minimal
 * game's files, and the constructor loads them. A test can call upcomingRandoms before it creates
 * an effect and then compare the effect with values worked out from the returned numbers.
 */
#include "EffectGame.h"

#include "Camera.h"
#include "CustomerChar.h"
#include "GameRandom.h"
#include "LevelView.h"
#include "MinimalGame.h"

namespace testsupport {

// A cycle comes in two shapes: with 2 after the name it ends in a list of frames, with 1 it ends
// in two plain numbers. The key and the name inside the array are separate texts and may differ,
// as star1CycleFrames holds a cycle named "star". Tests count steps against these numbers, so a
// change here shifts their expectations.
const char* const kTestEffectsJson = R"({
"StarburstEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 3]},
"ExplosionEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 3]},
"RomanTrailEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 3]},
"BlueberrySplatEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 3]},
"CheeseSplatEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 3]},
"ChiliSplatEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 3]},
"SauceSplatEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 3]},
"SmokeRingEffect": {"animCycleFrames": ["anim", 1, 1, 0, -1, 0, 14]},
"DustEffect": {"piece1CycleFrames": ["piece1", 1, 1, 0, -1, 0, 6]},
"LaughEffect": {"BCycleFrames": ["B", 1, 1, 0, -1, 0, 59]},
"BBQBitEffect": {"piece1CycleFrames": ["piece1", 2, 1, 0, -1, [0]], "piece2CycleFrames": ["piece2", 2, 1, 0, -1, [2, 1]],
                 "piece3CycleFrames": ["piece3", 1, 1, 0, -1, 0, 2]},
"CheeseBitEffect": {"piece1CycleFrames": ["piece1", 2, 1, 0, 0, [0, 1, 2]]},
"SauceBitEffect": {"piece1CycleFrames": ["piece1", 2, 1, 0, 0, [0, 1, 2]]},
"FeatherEffect": {"piece1CycleFrames": ["piece1", 2, 1, 0, 0, [3, 4]]},
"CrackerBreakEffect": {"piece3CycleFrames": ["piece3", 2, 1, 0, -1, [4, 5]]},
"RomanSparkEffect": {"left2CycleFrames": ["left2", 2, 1, 0, 0, [1]], "right1CycleFrames": ["right1", 2, 1, 0, 0, [5]]},
"StarEffect": {"staticCycleFrames": ["static", 2, 1, 0, -1, [0, 1, 2]], "piece1CycleFrames": ["piece1", 2, 1, 0, 0, [3]]},
"ItemCoinEffect": {"animCycleFrames": ["anim", 1, 1, 0, 0, 0, 23]},
"ItemHeartEffect": {"animCycleFrames": ["anim", 1, 1, 0, 0, 0, 23]},
"CageBackBarsEffect": {"closedCycleFrames": ["closed", 1, 1, 0, 0, 0, 9], "openCycleFrames": ["open", 1, 1, 0, -1, 10, 21]},
"CageSpinnerEffect": {"closedCycleFrames": ["closed", 1, 1, 0, 0, 0, 9], "openCycleFrames": ["open", 1, 1, 0, -1, 10, 21]},
"DoorFrontEffect": {"frontCycleFrames": ["front", 2, 1, 0, 0, [0]]},
"EndPortalEffect": {"startupCycleFrames": ["startup", 1, 1, 0, -1, 0, 2], "animCycleFrames": ["anim", 1, 1, 0, 3, 3, 5],
                    "closeCycleFrames": ["close", 1, 1, 0, -1, 6, 7]},
"BossEscapeEffect": {"animCycleFrames": ["anim", 1, 1, 0, 0, 0, 2]},
"BossPropellerEffect": {"spinCycleFrames": ["spin", 1, 1, 0, 0, 0, 17]},
"DizzyEffect": {"faceLeftCycleFrames": ["faceLeft", 2, 1, 0, 0, [0, 1, 2, 3]], "faceRightCycleFrames": ["faceRight", 2, 1, 0, 0, [16, 17, 18, 19]]},
"PlayerCheckpointEffect": {"star1CycleFrames": ["star", 1, 1, 0, 0, 0, 4]},
"StuckCheeseEffect": {"cheese3CycleFrames": ["cheese3", 1, 1, 0, 0, 0, 1], "jumpCheese3CycleFrames": ["jumpCheese3", 1, 1, 0, -1, 2, 3],
                      "cheese2CycleFrames": ["cheese2", 1, 1, 0, 0, 4, 4], "jumpCheese2CycleFrames": ["jumpCheese2", 1, 1, 0, -1, 5, 6],
                      "cheese1CycleFrames": ["cheese1", 1, 1, 0, 0, 7, 7], "jumpCheese1CycleFrames": ["jumpCheese1", 1, 1, 0, -1, 8, 8]}
})";

// Returns a map of its own, which a caller may extend before loading, as the bullet tests do. The
// table takes the place of any effects.json in the minimal files.
std::map<std::string, std::string> effectGameFiles() {
    std::map<std::string, std::string> files = minimalGameFiles();
    files["effects.json"] = kTestEffectsJson;
    return files;
}

// Works in two passes over the same sequence. With skip 2 and count 3, the first pass throws away
// two numbers and records the third to fifth; the second throws away two again, so the next draw
// gives the third, r[0]. This holds only if both seedings start the same sequence.
std::vector<double> upcomingRandoms(int skip, int count) {
    std::vector<double> r;
    dumoGame::reseedGameRandom();
    for (int i = 0; i < skip; ++i) dumoGame::gameRandom();
    for (int i = 0; i < count; ++i) r.push_back(dumoGame::gameRandom());
    // Without this second seeding the next draw would be the number after the recorded ones.
    dumoGame::reseedGameRandom();
    for (int i = 0; i < skip; ++i) dumoGame::gameRandom();
    return r;
}

// A camera centred at (352, 192) sees columns 0 to 23 and rows 0 to 13.
EffectGame::EffectGame() : game(effectGameFiles()) {
    // No player: an effect that follows it stays where it was made.
    game.root->player.reset();
    // The camera is placed before the visible tiles are computed, since the window follows from
    // its position. The step function only updates the effects, so the window is prepared here
    // once.
    game.root->camera->x = 352;
    game.root->camera->y = 192;
    game.root->levelView->computeVisibleTiles();
}

}  // namespace testsupport
