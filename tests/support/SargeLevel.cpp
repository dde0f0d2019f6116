/*
 * Adds a boss arena to a map of game files by splicing text into the level and enemy files already
 * there, then adding plain sheets and quiet sounds. The markers it searches for must exist: a
 * failed find gives npos, and insert then throws.
 */
#include "SargeLevel.h"

#include <vector>

#include "LevelsXml.h"
#include "MinimalGame.h"

namespace testsupport {

namespace {

// Rows 1 to 11 keep open edges; the walls run from row 12 down. Row 20 is a shelf over columns 1
// to 4, with a lip hanging at column 4 in row 21.
std::vector<std::string> arena() {
    std::vector<std::string> rows(27, std::string(42, '.'));
    rows.front() = rows.back() = std::string(42, '#');
    for (size_t row = 12; row < rows.size(); ++row) rows[row].front() = rows[row].back() = '#';
    rows[20].replace(1, 4, "####");
    rows[21][4] = '#';
    rows[25].replace(1, 3, "###");
    return rows;
}

// The throws let go of the pepper at their seventh entry; the hurt and curl-up
// cycles last long enough to watch the roll begin.
constexpr const char* kSargeCycles = R"("Enemy35": {
  "standCycleFrames": ["stand",2,1,0,0,[0,1]], "walkCycleFrames": ["walk",1,1,0,0,2,7],
  "walkBackwardsCycleFrames": ["walkBackwards",1,1,0,0,8,11], "turnCycleFrames": ["turn",2,1,0,-1,[12,13]],
  "jumpCycleFrames": ["jump",2,1,0,0,[14]], "fallCycleFrames": ["fall",2,1,0,0,[15]],
  "landCycleFrames": ["land",2,1,0,-1,[16,17]],
  "throwSmallCycleFrames": ["throwSmall",2,1,0,-1,[18,19,20,21,22,23,24,25]],
  "throwLargeCycleFrames": ["throwLarge",2,1,0,-1,[26,27,28,29,30,31,32,33]],
  "hurtCycleFrames": ["hurt",2,1,0,-1,[34,34,35,35,36,36]], "minorhurtCycleFrames": ["minorhurt",2,1,0,-1,[37,38]],
  "startRollCycleFrames": ["startRoll",2,1,0,-1,[39,39,40,40]], "rollCycleFrames": ["roll",2,1,0,0,[41,42]],
  "stunCycleFrames": ["stun",2,1,0,-1,[43,43,43,43,43,43,43,43]], "dieCycleFrames": ["die",2,1,1,-1,[34,35]]},
)";

// Cells of 192 x 160, eleven across; the cells facing left lie 1280 further down.
constexpr int kSargeSheetWidth = 11 * 192;
// The cycles use cells 0 to 43, which fill four rows of eleven; the left-facing copies take
// another four rows from 1280, so the height is 1920.
constexpr int kSargeSheetHeight = 1280 + 4 * 160;

constexpr const char* kSounds[] = {"BossTrack", "OnionTrack", "MidBossTrack", "papow.wav", "bombexplosion.wav",
                                   "hit_switch.wav"};

}  // namespace

void addSargeLevel(std::map<std::string, std::string>& files) {
    std::string& levels = files["levels.xml"];
    levels.insert(levels.find("</levels>"),
                  "<level><roomID>50</roomID><tileArray>" + pictureTiles(arena()) +
                      "</tileArray><itemArray></itemArray><enemyArray>35,12,14</enemyArray>"
                      "<objectArray>29,2,21,0,1,0,0,0,0|30,1,21,0,1,0,0,1</objectArray><doorArray></doorArray>"
                      "<startPoint>0,1,24</startPoint><eventArray>1-1,1-2,0|1-2,2-1,0</eventArray></level>\n");
    // The world's tileset number equals kSargeLevel, and its room array names the room id 50 given
    // above.
    levels.insert(levels.find("</worlds>"),
                  "<world><worldID>12</worldID><tileset>11</tileset><worldTitle>Test Sarge</worldTitle>"
                  "<startRoom>1</startRoom><roomArray>0,0,0,0,0,0,50</roomArray><doorArray></doorArray></world>\n");

    std::string& enemies = files["enemies.json"];
    // The closing quote in the marker keeps it from matching a longer name such as "Enemy10". The
    // cycles end in a comma, so the entry they precede still follows correctly.
    enemies.insert(enemies.find("\"Enemy1\":"), kSargeCycles);
    addPlainSheet(files, "enemysheet_sarge", kSargeSheetWidth, kSargeSheetHeight, rgbOf(kSargeColour));
    addPlainSheet(files, "bullet_GiantPepper", 75, 150, rgbOf(kPepperColour));
    addPlainSheet(files, "bullet_SargePepper", 50, 100, rgbOf(kPepperColour));
    const std::string quiet = quietWav();
    for (const char* name : kSounds) {
        // The suffix is added even to names that have one: papow.wav is stored as
        // sounds/papow.wav.wav.
        files[std::string("sounds/") + name + ".wav"] = quiet;
    }
}

}  // namespace testsupport
