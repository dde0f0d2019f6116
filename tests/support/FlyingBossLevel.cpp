/*
 * Adds a flying boss fight to the game's files by splicing text into enemies.json and levels.xml
 * and by adding sheets and sounds. The files must already hold the minimal game, because the
 * splices look for its Enemy1 entry and its closing tags. Sheets already listed and sounds already
 * present are kept.
 */
#include "FlyingBossLevel.h"

#include "MinimalGame.h"

namespace testsupport {

namespace flyingboss {

constexpr int kColumns = 36;
constexpr int kRows = 100;

// The last number before a frame list is the entry the cycle loops from, or -1 to play once: stun,
// with 2, repeats its third and fourth entries, frames 25 and 26. No frame is shared between
// cycles. The text ends in a comma because another entry follows it.
constexpr const char* kCycles = R"(
"Enemy37": {"flyCycleFrames": ["fly",2,1,0,0,[0,1]], "turnflyCycleFrames": ["turnfly",2,1,0,-1,[2,3]],
  "grabRocketCycleFrames": ["grabRocket",2,1,0,-1,[4,5]], "loadBBQCycleFrames": ["loadBBQ",2,1,0,-1,[6,7]],
  "loadMustardCycleFrames": ["loadMustard",2,1,0,-1,[8,9]],
  "quickLoadBBQCycleFrames": ["quickLoadBBQ",2,1,0,-1,[10,11]], "shootCycleFrames": ["shoot",2,1,0,-1,[12,13]],
  "fallCycleFrames": ["fall",2,1,0,0,[14]], "landCycleFrames": ["land",2,1,0,-1,[15,16]],
  "runCycleFrames": ["run",2,1,0,0,[17,18,19,20]], "turnCycleFrames": ["turn",2,1,0,-1,[21,22]],
  "stunCycleFrames": ["stun",2,1,0,2,[23,24,25,26]], "unstunCycleFrames": ["unstun",2,1,0,-1,[27,28]],
  "hurtCycleFrames": ["hurt",2,1,0,-1,[29,30,31]], "readyJumpCycleFrames": ["readyJump",2,1,0,-1,[32,33,34]],
  "jumpCycleFrames": ["jump",2,1,0,0,[35]], "dieCycleFrames": ["die",2,1,0,0,[36]]},
)";

// The sheets of the fight that the other test levels do not bring.
constexpr struct {
    // The size is that of the whole sheet in pixels, 2720 x 3060 for the first.
    const char* name;
    int width;
    int height;
} kFightSheets[] = {
    {"enemysheet_flyingboss", 16 * 170, 18 * 170},
    {"effect_bossspinner", 100, 30},
};

constexpr const char* kSounds[] = {
    "fitzcopter.wav",   "shoot_bazooka.wav", "dillworm_notice.wav", "dumokesto2_fanfare.wav", "barrelrocket.wav",
    "hitenemy_alt.wav", "watersplash.wav",   "papow.wav",           "hit_switch.wav",
};

}  // namespace flyingboss

void addFlyingBossLevel(std::map<std::string, std::string>& files) {
    std::string& enemies = files["enemies.json"];
    // The quotes and colon keep Enemy10 and the like from matching. Without an Enemy1 entry,
    // insert would throw std::out_of_range.
    enemies.insert(enemies.find("\"Enemy1\":"), flyingboss::kCycles);
    // The Start Fight locks the view on the arena and freezes the player
    // until it is there; the End Fight unlocks it and runs the escape scene.
    const std::string objects = "29,5,98,0,1,1,7,87,0|30,34,98,0,1,1,0,1";
    std::string& levels = files["levels.xml"];
    // An event's pairs give a row and its kind, 1 for objects and 2 for enemies: 1-1,1-2 links
    // object 1 to enemy 1, and 1-2,2-1 links that enemy to object 2.
    insertBefore(levels, "</levels>",
                 "<level><roomID>70</roomID><tileArray>" + walledTiles(flyingboss::kColumns, flyingboss::kRows) +
                     "</tileArray><itemArray></itemArray><enemyArray>37,18,92</enemyArray><objectArray>" + objects +
                     "</objectArray><doorArray></doorArray><startPoint>0,3,98</startPoint>"
                     "<eventArray>1-1,1-2,0|1-2,2-1,0</eventArray></level>\n");
    // The 70 in the roomArray must match the roomID of the level above.
    levels.insert(levels.find("</worlds>"),
                  "<world><worldID>13</worldID><tileset>12</"
                  "tileset><worldTitle>Test Flying Boss</worldTitle>"
                  "<startRoom>1</startRoom><roomArray>0,0,0,0,0,0,70</"
                  "roomArray><doorArray></doorArray></world>\n");
    for (const auto& sheet : flyingboss::kFightSheets) {
        std::string& index = files["sheets/index.txt"];
        if (index.find(std::string(sheet.name) + " ") != std::string::npos) continue;
        index += std::string(sheet.name) + " 0 0 bitmap " + std::to_string(sheet.width) + " " +
                 std::to_string(sheet.height) + "\n";
        files[std::string("sheets/1x/") + sheet.name + ".png"] = plainPng(sheet.width, sheet.height, kFlyingBossColour);
    }
    // The listed names keep their own ending and get a second one, as in sounds/papow.wav.wav;
    // emplace leaves a sound that is already there as it is.
    for (const char* name : flyingboss::kSounds) files.emplace(std::string("sounds/") + name + ".wav", quietWav());
}

}  // namespace testsupport
