#include "MeatAndCheeseLevel.h"

#include <cstdint>
#include <vector>

#include "GateRooms.h"
#include "LevelsXml.h"
#include "MinimalGame.h"
#include "Sounds.h"

namespace testsupport {

namespace {

constexpr int kColumns = 24;
constexpr int kRows = 13;

// The cycles tell the states apart by their frames; turns, wobbles, crunches
// and deaths play once.
constexpr const char* kCycles = R"(
"Enemy22": {"walkCycleFrames": ["walk",1,1,0,0,0,7], "standCycleFrames": ["stand",2,1,0,0,[8]],
  "turnCycleFrames": ["turn",2,1,0,-1,[9,10,11]], "wobbleCycleFrames": ["wobble",2,1,0,-1,[12,13,14]],
  "crunchCycleFrames": ["crunch",2,1,0,-1,[15,16,17]], "walkcrunchCycleFrames": ["walkcrunch",1,1,0,63,63,70],
  "turncrunchCycleFrames": ["turncrunch",2,1,0,-1,[71,72]], "dieCycleFrames": ["die",2,1,0,-1,[73,74]]},
"Enemy23": {"walkCycleFrames": ["walk",1,1,0,0,0,7], "standCycleFrames": ["stand",2,1,0,0,[8]],
  "turnCycleFrames": ["turn",2,1,0,-1,[9,10,11]], "wobbleCycleFrames": ["wobble",2,1,0,-1,[12,13,14]],
  "dieCycleFrames": ["die",2,1,0,-1,[15,16]]},
"Enemy24": {"stand1CycleFrames": ["stand1",2,1,0,0,[0]], "stand2CycleFrames": ["stand2",2,1,0,0,[2]],
  "stand3CycleFrames": ["stand3",2,1,0,0,[4]], "die1CycleFrames": ["die1",2,1,0,0,[1]],
  "die2CycleFrames": ["die2",2,1,0,0,[3]], "die3CycleFrames": ["die3",2,1,0,0,[5]]},
"Enemy25": {"upCycleFrames": ["up",2,1,0,0,[0]], "dropCycleFrames": ["drop",1,1,0,-1,0,9],
  "downCycleFrames": ["down",2,1,0,0,[9]], "raiseCycleFrames": ["raise",1,1,0,-1,10,16]},
"Enemy26": {"dieCycleFrames": ["die",2,1,0,0,[33,34]]},
"Enemy27": {"standCycleFrames": ["stand",2,1,0,0,[0]], "noticeCycleFrames": ["notice",2,1,0,-1,[1,2,3]],
  "walkCycleFrames": ["walk",1,1,0,10,10,29], "skidCycleFrames": ["skid",2,1,0,0,[30]],
  "turnCycleFrames": ["turn",2,1,0,-1,[31,32]], "jumpCycleFrames": ["jump",2,1,0,0,[33]],
  "fallCycleFrames": ["fall",2,1,0,0,[34]], "stunCycleFrames": ["stun",2,1,0,2,[35,36,37,38]],
  "unstunCycleFrames": ["unstun",2,1,0,-1,[39,40]], "dieCycleFrames": ["die",2,1,0,0,[41]]},
"Enemy28": {"plantedCycleFrames": ["planted",2,1,0,0,[0]], "popoutCycleFrames": ["popout",1,1,0,-1,1,7],
  "walkCycleFrames": ["walk",1,1,0,20,20,27], "turnCycleFrames": ["turn",2,1,0,-1,[28,29]],
  "stunCycleFrames": ["stun",2,1,0,2,[30,31,32,33]], "unstunCycleFrames": ["unstun",2,1,0,-1,[34,35]],
  "jumpCycleFrames": ["jump",2,1,0,0,[36]], "fallCycleFrames": ["fall",2,1,0,0,[37]],
  "dieCycleFrames": ["die",2,1,0,0,[38]]},
"Enemy29": {"climbCycleFrames": ["climb",1,1,0,0,0,7], "stunCycleFrames": ["stun",2,1,0,2,[8,9,10,11]],
  "unstunCycleFrames": ["unstun",2,1,0,-1,[12,13]], "jumpCycleFrames": ["jump",2,1,0,0,[14]],
  "fallCycleFrames": ["fall",2,1,0,0,[15]], "dieCycleFrames": ["die",2,1,0,0,[16]]},
"Enemy30": {"flyCycleFrames": ["fly",1,1,0,0,0,3], "endFlyingCycleFrames": ["endFlying",2,1,0,-1,[4,5,6]],
  "standCycleFrames": ["stand",2,1,0,0,[7]], "landCycleFrames": ["land",2,1,0,-1,[8,9]],
  "jumpCycleFrames": ["jump",2,1,0,0,[10]], "fallCycleFrames": ["fall",2,1,0,0,[11]],
  "stunCycleFrames": ["stun",2,1,0,2,[12,13,14,15]], "unstunCycleFrames": ["unstun",2,1,0,-1,[16,17]],
  "dieCycleFrames": ["die",2,1,0,0,[18]]},
"Enemy32": {"walkCycleFrames": ["walk",1,1,0,0,0,7], "standCycleFrames": ["stand",2,1,0,0,[8]],
  "turnCycleFrames": ["turn",2,1,0,-1,[9,10]], "bounceCycleFrames": ["bounce",2,1,0,-1,[11,12,13,14]]},
"Enemy33": {"flyCycleFrames": ["fly",1,1,0,0,0,7], "stunCycleFrames": ["stun",2,1,0,-1,[8,9,10,11]],
  "dieLeftCycleFrames": ["dieLeft",2,1,0,0,[12]], "dieRightCycleFrames": ["dieRight",2,1,0,0,[13]]},
)";

// The zudododizer's cycles in its four sizes, seven frames a size from size 4
// down: stand, two of readying, jump, two of squash, hit.
std::string zudododizerCycles() {
    std::string entry = "\"Enemy34\": {\"dieCycleFrames\": [\"die\",2,1,0,-1,[28,29]]";
    for (int size = 1; size <= 4; ++size) {
        const int first = (4 - size) * 7;
        const auto frame = [&](int offset) { return std::to_string(first + offset); };
        const std::string n = std::to_string(size);
        entry += ",\n  \"stand" + n + "CycleFrames\": [\"stand" + n + "\",2,1,0,0,[" + frame(0) + "]]";
        entry += ", \"readyjump" + n + "CycleFrames\": [\"readyjump" + n + "\",2,1,0,-1,[" + frame(1) + "," +
                 frame(2) + "]]";
        entry += ", \"jump" + n + "CycleFrames\": [\"jump" + n + "\",2,1,0,0,[" + frame(3) + "]]";
        entry += ", \"squash" + n + "CycleFrames\": [\"squash" + n + "\",2,1,0,-1,[" + frame(4) + "," +
                 frame(5) + "]]";
        entry += ", \"hit" + n + "CycleFrames\": [\"hit" + n + "\",2,1,0,-1,[" + frame(6) + "," + frame(6) + "]]";
        entry += ", \"jumphit" + n + "CycleFrames\": [\"jumphit" + n + "\",2,1,0,0,[" + frame(6) + "]]";
    }
    return entry + "},\n";
}

// Type, column, row, then the class's arguments (the rockets' column and row
// are pixels).
constexpr const char* kEnemyRows =
    "22,3,11,1,1,0,6"          // the baco bar: facing right, stays dead, walks, patrols to column 6
    "|23,8,11,-1,1,8"          // the baco burn: its patrol ends where it stands
    "|24,10,11"                // a bacobite
    "|25,12,1,1,40,30"         // Swiss Zack, up: 40 steps up, 30 down
    "|26,16,4"                 // Cheddar Mack, hanging from the ceiling
    "|27,20,11,-1,1"           // the pepperjack, facing left
    "|31,14,11,1"              // the cheese wheel, rolling right
    "|32,17,11,1,19"           // the jellyback, patrolling to column 19
    "|33,6,4,1,1,2,45"         // the saucer, patrolling to column 2, a shot every 45 steps
    "|34,11,11,-1,0,13"        // the zudododizer, patrolling to column 13
    "|38,680,100,3.14159,-1,-1"  // a barrel rocket, launched left
    "|39,400,40,0,1,-1"        // a mustard rocket, launched right
    "|28,21,11,-1,1,1"         // a radish planted far from the player
    "|29,22,9,-1"              // a laddish climbing up the ladder
    "|30,19,2";                // a radishoot sinking from high up

// The laddish's ladder, from row 11 up six tiles.
constexpr const char* kObjectRows = "3,22,11,0,6";

}  // namespace

const EnemySheet kMeatAndCheeseSheets[15] = {
    {"enemysheet_bacobar", 1600, 560, 0xc04040},
    {"enemysheet_bacoburn", 1850, 280, 0xe06020},
    {"enemysheet_bacobite", 216, 36, 0xa03030},
    {"enemysheet_zudododizer", 2294, 212, 0x60a030},
    {"enemysheet_swisszack", 1088, 216, 0xf0e060},
    {"enemysheet_cheddarmack", 1620, 120, 0xf0a020},
    {"enemysheet_pepperjack", 1764, 336, 0xe0d0a0},
    {"enemysheet_cheesewheel", 1800, 60, 0xf8d040},
    {"enemysheet_jellyback", 1820, 240, 0x40c0c0},
    {"enemysheet_awesomesaucer", 2356, 64, 0x8080e0},
    {"enemysheet_RocketBBQ", 1440, 160, 0x804020},
    {"enemysheet_RocketMustard", 1440, 160, 0xe0c020},
    {"enemysheet_radish", 1536, 296, 0xc02060},
    {"enemysheet_laddish", 1344, 148, 0xe04080},
    {"enemysheet_radishoot", 1600, 230, 0xa01050},
};

namespace {

std::string quietSound() {
    const std::vector<uint8_t> bytes = swfimport::makeWav(std::vector<int16_t>(64, 0), 44100, 1);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

const char* const kMeatAndCheeseSounds[] = {
    "bacon_wiggle.wav", "bacobar_crunch.wav", "bacoburn_crunch.wav", "jump_bacobite.wav", "hitenemy_alt.wav",
    "barrelrocket.wav", "watersplash.wav", "zudododizer_land.wav", "zudododizer_jump.wav",
    "swisszack_thump.wav", "mackswing.wav", "battle_bow1.wav", "radish_popout.wav",
    nullptr,
};

void addMeatAndCheeseLevel(std::map<std::string, std::string>& files) {
    insertBefore(files["enemies.json"], "\"Enemy1\":", kCycles + zudododizerCycles());
    std::string& levels = files["levels.xml"];
    insertBefore(levels, "</levels>",
                 "<level><roomID>40</roomID><tileArray>" + withDoorway(walledTiles(kColumns, kRows), 0, 10) +
                     "</tileArray><itemArray></itemArray>"
                     "<enemyArray>" + kEnemyRows + "</enemyArray><objectArray>" + kObjectRows + "</objectArray><doorArray>" +
                     edgeDoor(0, 10, -1) + "</doorArray><startPoint>0,2,11</startPoint><eventArray></eventArray></level>\n" +
                     gateRoom(kMeatAndCheeseGate, false));
    insertBefore(levels, "</worlds>",
                 "<world><worldID>10</worldID><tileset>9</tileset><worldTitle>Test Meat and Cheese</worldTitle>"
                 "<startRoom>1</startRoom><roomArray>" + roomArrayText({40, kMeatAndCheeseGate}) +
                     "</roomArray><doorArray>1,0,2,0</doorArray></world>\n");
    // Level 9 draws its tiles from the fifth tile set, a copy of the first.
    copyFirstTileSet(files, "tilesheet5");
    for (const EnemySheet& sheet : kMeatAndCheeseSheets) {
        files["sheets/index.txt"] += std::string(sheet.name) + " 0 0 bitmap " + std::to_string(sheet.width) + " " +
                                     std::to_string(sheet.height) + "\n";
        files[std::string("sheets/1x/") + sheet.name + ".png"] = plainPng(sheet.width, sheet.height, sheet.rgb);
    }
    const std::string quiet = quietSound();
    for (const char* const* name = kMeatAndCheeseSounds; *name; ++name)
        files[std::string("sounds/") + *name + ".wav"] = quiet;
}

}  // namespace testsupport
