#include "BossLevel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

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

// The boss runs, turns, throws, blocks, reels and gets up; the stun loops
// from its third entry, where the stars appear. The attack throws at its
// fourth entry, the arm-up frame, and then holds it 40 entries (a second and
// a third) standing still: the time a player on the ledge has to see the arm
// and drop onto it, which a throw of six entries never gave.
constexpr const char* kBossCycles = R"(
"Enemy36": {"runCycleFrames": ["run",2,1,0,0,[0,1,2,3,4,5]], "turnCycleFrames": ["turn",2,1,0,-1,[6,7]],
  "attackCycleFrames": ["attack",2,1,0,-1,[8,9,10,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,
  11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,11,12,13]], "blockCycleFrames": ["block",2,1,0,-1,[14,15,16,17]],
  "stunCycleFrames": ["stun",2,1,0,2,[18,19,20,21]], "unstunCycleFrames": ["unstun",2,1,0,-1,[22,23,24]],
  "jumpCycleFrames": ["jump",2,1,0,0,[25]], "dieCycleFrames": ["die",2,1,0,-1,[26,27]]},)";

// 145 x 165 cells, ten across and ten down: five rows facing right, then the
// same five mirrored, facing left.
constexpr int kBossColumns = 10;
constexpr int kBossRows = 10;
constexpr int kBossCellWidth = 145;
constexpr int kBossCellHeight = 165;

// The boss's body in a cell facing right: its hit box round the point the
// game puts on the boss's place (70, 130), from the top of the box down to
// the floor 15 below that point, as (left, top, right, bottom).
constexpr std::array<int, 4> kBossBody{48, 75, 92, 145};

constexpr uint32_t kBossEyeColour = 0xffffff;
constexpr uint32_t kBossPupilColour = 0x000000;
constexpr uint32_t kBossArmColour = 0x702080;
constexpr uint32_t kBossShieldColour = 0xe0e0e0;

// What a cell of a cycle's frame shows besides the body, facing right.
enum class BossLook { kRun, kThrow, kBlock, kReel, kGetUp, kKnockedOut };

BossLook bossLookOf(int frame) {
    if (frame >= 8 && frame <= 13) return BossLook::kThrow;
    if (frame >= 14 && frame <= 17) return BossLook::kBlock;
    if (frame >= 18 && frame <= 21) return BossLook::kReel;
    if (frame >= 22 && frame <= 24) return BossLook::kGetUp;
    if (frame >= 26 && frame <= 27) return BossLook::kKnockedOut;
    return BossLook::kRun;
}

// The boss's sheet, drawn to the size of its hit box so that a player sees
// what a swing reaches: an eye on the side it faces, an arm raised as it
// throws, a shield as it blocks; squat and with its eye shut while it reels
// and gets up, upside down when knocked out.
std::string bossSheetPng() {
    const int width = kBossColumns * kBossCellWidth;
    const int height = kBossRows * kBossCellHeight;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    const uint32_t body = rgbOf(kBossColour);
    for (int row = 0; row < kBossRows; ++row)
        for (int column = 0; column < kBossColumns; ++column) {
            const bool mirrored = row >= kBossRows / 2;
            const BossLook look = bossLookOf((row % (kBossRows / 2)) * kBossColumns + column);
            const auto fill = [&](int left, int top, int right, int bottom, uint32_t rgb) {
                for (int y = std::max(top, 0); y < std::min(bottom, kBossCellHeight); ++y)
                    for (int x = std::max(left, 0); x < std::min(right, kBossCellWidth); ++x) {
                        const int across = mirrored ? kBossCellWidth - 1 - x : x;
                        uint8_t* at = pixels.data() + (size_t(row * kBossCellHeight + y) * size_t(width) +
                                                       size_t(column * kBossCellWidth + across)) * 4;
                        at[0] = uint8_t(rgb >> 16);
                        at[1] = uint8_t(rgb >> 8);
                        at[2] = uint8_t(rgb);
                        at[3] = 0xff;
                    }
            };
            const auto [left, top, right, bottom] = kBossBody;
            const bool squat = look == BossLook::kReel || look == BossLook::kGetUp;
            const int bodyTop = squat ? top + 25 : top;
            fill(left, bodyTop, right, bottom, body);
            if (look == BossLook::kKnockedOut) {
                fill(right - 16, bottom - 18, right - 4, bottom - 8, kBossEyeColour);
                continue;
            }
            fill(right - 16, bodyTop + 8, right - 4, bodyTop + 18, kBossEyeColour);
            if (squat)
                fill(right - 16, bodyTop + 12, right - 4, bodyTop + 14, kBossPupilColour);
            else
                fill(right - 8, bodyTop + 10, right - 4, bodyTop + 16, kBossPupilColour);
            if (look == BossLook::kThrow) fill(right - 4, top - 20, right + 10, top + 20, kBossArmColour);
            if (look == BossLook::kBlock) fill(right + 2, top - 5, right + 12, bottom - 5, kBossShieldColour);
        }
    return rgbaPng(width, height, pixels);
}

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
    files["sheets/index.txt"] += "enemysheet_easyboss 0 0 bitmap " + std::to_string(kBossColumns * kBossCellWidth) +
                                 " " + std::to_string(kBossRows * kBossCellHeight) + "\n";
    files["sheets/1x/enemysheet_easyboss.png"] = bossSheetPng();
}

}  // namespace testsupport
