#include "BossLevel.h"

#include "LevelsXml.h"
#include "MinimalGame.h"

namespace testsupport {

namespace {

const std::vector<std::string> kBossArena = {
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "#..====..............#",  //
    "#....................#",  //
    "#....................#",  //
    "######################",  //
    "######################",  //
};

// Start Fight: active, no camera lock, lock tile (0, 0), not saved. End
// Fight: active, camera left alone, not saved, no escape scene. The cage
// holds the level's first rescue.
constexpr const char* kBossObjectRows = "29,5,10,0,1,0,0,0,0|30,14,10,0,1,0,0,0|19,16,5,0,1";
constexpr const char* kBossEnemyRows = "36,11,10,0";
// The Start Fight signals the boss; the boss's despawn signals the End Fight and the cage.
constexpr const char* kBossEvents = "1-1,1-2,0|1-2,2-1)3-1,0";

// The boss runs, turns, throws, blocks, reels and gets up; the attack throws
// at its fourth entry; the stun loops from its third, where the stars appear.
constexpr const char* kBossCycles = R"(
"Enemy36": {"runCycleFrames": ["run",2,1,0,0,[0,1,2,3,4,5]], "turnCycleFrames": ["turn",2,1,0,-1,[6,7]],
  "attackCycleFrames": ["attack",2,1,0,-1,[8,9,10,11,12,13]], "blockCycleFrames": ["block",2,1,0,-1,[14,15,16,17]],
  "stunCycleFrames": ["stun",2,1,0,2,[18,19,20,21]], "unstunCycleFrames": ["unstun",2,1,0,-1,[22,23,24]],
  "jumpCycleFrames": ["jump",2,1,0,0,[25]], "dieCycleFrames": ["die",2,1,0,-1,[26,27]]},)";

// 145 x 165 cells, ten across and ten down.
constexpr int kBossSheetWidth = 1450;
constexpr int kBossSheetHeight = 1650;

}  // namespace

void addBossLevel(std::map<std::string, std::string>& files) {
    std::string& levels = files["levels.xml"];
    levels.insert(levels.find("</levels>"),
                  "<level><roomID>80</roomID><tileArray>" + pictureTiles(kBossArena) +
                      "</tileArray><itemArray></itemArray><enemyArray>" + kBossEnemyRows + "</enemyArray><objectArray>" +
                      kBossObjectRows + "</objectArray><doorArray></doorArray><startPoint>0,2,10</startPoint><eventArray>" +
                      kBossEvents + "</eventArray></level>\n");
    levels.insert(levels.find("</worlds>"),
                  "<world><worldID>9</worldID><tileset>8</tileset><worldTitle>Test Boss</worldTitle>"
                  "<startRoom>1</startRoom><roomArray>0,0,0,0,0,0,80</roomArray><doorArray></doorArray></world>\n");
    // Level 8 draws its tiles from the fourth tile set, a copy of the first.
    copyFirstTileSet(files, "tilesheet4");

    std::string& enemies = files["enemies.json"];
    enemies.insert(enemies.find('{') + 1, kBossCycles);
    const uint32_t rgb = uint32_t(kBossColour[0]) << 16 | uint32_t(kBossColour[1]) << 8 | kBossColour[2];
    files["sheets/index.txt"] += "enemysheet_easyboss 0 0 bitmap " + std::to_string(kBossSheetWidth) + " " +
                                 std::to_string(kBossSheetHeight) + "\n";
    files["sheets/1x/enemysheet_easyboss.png"] = plainPng(kBossSheetWidth, kBossSheetHeight, rgb);
}

}  // namespace testsupport
