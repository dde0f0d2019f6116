#include "MinimalGame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include <zlib.h>

#include "BossLevel.h"
#include "EffectSheets.h"
#include "Fixtures.h"
#include "FrontEndGame.h"
#include "FlyingBossLevel.h"
#include "GateRooms.h"
#include "GardenLevel.h"
#include "IndexedSwf.h"
#include "MeatAndCheeseLevel.h"
#include "ObjectLevel.h"
#include "ObjectWorksLevel.h"
#include "RouteLevel.h"
#include "SargeLevel.h"
#include "Sounds.h"
#include "SpriteParts.h"
#include "SwfTags.h"
#include "WalkerLevel.h"

namespace testsupport {

namespace {

// Every clip of the movie shows this box, 40 x 20 units.
constexpr uint32_t kBoxColour = 0x3080c0;

// Character ids of the movie.
enum : uint16_t {
    kBox = 1,
    kPanel = 2,
    kLogo = 10,
    kIris = 11,
    kSplash = 12,
    kHud = 13,
    kBubbleSkill = 14,
    kBubbleInside = 15,
    kBubble = 16,
    kSkill = 17,
    kIcons = 18,
    kKeyBadge = 20,
    kTraining = 21,
    kThumb = 22,
    kBadgePanel = 23,
    kBadge = 24,
    kDropdown = 25,
    kButton = 26,
    kHeadShape = 27,
    kHolder = 28,
    kSwingFigure = 29,
    kTaylorHead = 30,
    kDeadIris = 31,
    kStoryPanel = 53,
    kGameIntro = 54,
    kBoundsShape = 60,
    kBoundsBox = 61,
    kShoeShape = 62,
    kHandShape = 63,
    kMartyFoot = 64,
    kMartyHand = 65,
    kTrappedFigure = 66,
    kPrudenceHandShape = 67,
    kPrudenceHand = 68,
    kPrudenceFoot = 69,
    kWeaponShape = 70,
    kSpatula = 71,
    kRitaHand = 72,
    kDadireGlider = 73,
    kBarShape = 74,
    kBar = 75,
    kPausedShape = 76,
    kPausedSign = 77,
    kHeartShape = 78,
    kHeart = 79,
    kCoverShape = 80,
    kRitaHairShape = 81,
    kRitaDressShape = 82,
    kRitaBody = 83,
    kRitaHandShape = 84,
    kRitaHand1 = 85,
    kRitaFoot = 86,
    kTitleSkyShape = 87,
    kTitleHillShape = 88,
    kTitleSunShape = 89,
};

// A shape of one colour, `width` x `height` units from its top left, drawn
// from a picture of twice its size.
struct PlainShape {
    uint16_t id;
    float width;
    float height;
    std::array<uint8_t, 4> colour;
};

// The black of a closing iris: a square that the iris scales to its bands.
constexpr std::array<uint8_t, 4> kCoverColour{0, 0, 0, 0xff};
constexpr float kCoverSize = 20;

constexpr PlainShape kPlainShapes[] = {
    {kPausedShape, 60, 20, kPausedSignColour},
    {kHeartShape, 24, 20, kHeartColour},
    {kCoverShape, kCoverSize, kCoverSize, kCoverColour},
    {kRitaHairShape, 48, 28, kRitaHairColour},
    {kRitaDressShape, 76, 72, kRitaDressColour},
    {kRitaHandShape, 24, 16, kRitaHandColour},
    {kTitleSkyShape, 500, 150, kTitleSkyColour},
    {kTitleHillShape, 500, 60, kTitleHillColour},
    {kTitleSunShape, 50, 50, kTitleSunColour},
};

// The HUD's bottom bar, 700 x 12 units along the stage's bottom edge.
constexpr uint32_t kHudBarColour = 0x1c2a38;

// The one customer part of the movie, Taylor's head, in its own colour.
constexpr uint32_t kHeadColour = 0xd04020;

std::string symbolsFile() {
    const std::vector<uint8_t> bytes = symbolsOf(minimalGameMovie().build());
    return std::string(bytes.begin(), bytes.end());
}

void appendBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(uint8_t(v >> shift));
}

void appendPngChunk(std::string& png, const char (&type)[5], const std::string& data) {
    const std::string body = std::string(type, 4) + data;
    appendBigEndian(png, uint32_t(data.size()));
    png += body;
    appendBigEndian(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A PNG of `height` rows of `width` RGBA pixels, row y at rowAt(y). The test
// game's sheets are tens of millions of pixels of flat bands that every test
// program makes afresh: a row like the one above it goes out "up"-filtered,
// as zeros, and zlib's run-length mode packs those at once, where a filter
// tried per row in sanitized code took seconds.
template <typename RowAt>
std::string encodePng(int width, int height, RowAt rowAt) {
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> line(rowBytes + 1, 0);
    std::vector<uint8_t> same(rowBytes + 1, 0);
    same[0] = 2;  // the "up" filter
    std::vector<uint8_t> out(size_t(1) << 16);
    std::string compressed;
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    const auto pack = [&](const uint8_t* bytes, size_t size, int flush) {
        stream.next_in = const_cast<Bytef*>(bytes);
        stream.avail_in = uInt(size);
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    const uint8_t* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rowAt(y);
        if (previous && (previous == row || std::memcmp(previous, row, rowBytes) == 0)) {
            pack(same.data(), same.size(), Z_NO_FLUSH);
        } else {
            std::memcpy(line.data() + 1, row, rowBytes);
            pack(line.data(), line.size(), Z_NO_FLUSH);
        }
        previous = row;
    }
    pack(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);

    std::string header;
    appendBigEndian(header, uint32_t(width));
    appendBigEndian(header, uint32_t(height));
    header += std::string{8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", compressed);
    appendPngChunk(png, "IEND", {});
    return png;
}

// One row of pixels: vertical bands, each (width, 0xAARRGGBB).
std::vector<uint8_t> bandsRow(const std::vector<std::pair<int, uint32_t>>& bands) {
    std::vector<uint8_t> row;
    for (const auto& [bandWidth, argb] : bands)
        for (int x = 0; x < bandWidth; ++x)
            row.insert(row.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    return row;
}

}  // namespace

std::string rgbaPng(int width, int height, const std::vector<uint8_t>& pixels) {
    return encodePng(width, height, [&](int y) { return pixels.data() + size_t(y) * size_t(width) * 4; });
}

std::string plainPng(int width, int height, uint32_t rgb) {
    const std::vector<uint8_t> row = bandsRow({{width, 0xff000000u | rgb}});
    return encodePng(width, height, [&](int) { return row.data(); });
}

std::string pngDeclaring(uint32_t width, uint32_t height) {
    std::string png = plainPng(1, 1, 0x102030);
    for (int i = 0; i < 4; ++i) {
        png[size_t(16 + i)] = char(width >> (24 - 8 * i));
        png[size_t(20 + i)] = char(height >> (24 - 8 * i));
    }
    // The header's CRC, of its type and data.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
    for (int i = 0; i < 4; ++i) png[size_t(29 + i)] = char(crc >> (24 - 8 * i));
    return png;
}

uint32_t rgbOf(std::array<uint8_t, 4> colour) {
    return uint32_t(colour[0]) << 16 | uint32_t(colour[1]) << 8 | colour[2];
}

void addPlainSheet(std::map<std::string, std::string>& files, const std::string& name, int width, int height,
                   uint32_t rgb) {
    std::string& index = files["sheets/index.txt"];
    if (index.starts_with(name + " ") || index.find("\n" + name + " ") != std::string::npos) return;
    index += name + " 0 0 bitmap " + std::to_string(width) + " " + std::to_string(height) + "\n";
    files["sheets/1x/" + name + ".png"] = plainPng(width, height, rgb);
}

std::string walledTiles(int columns, int rows) {
    std::string grid;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) grid += "|";
        for (int col = 0; col < columns; ++col) {
            if (col > 0) grid += ",";
            const bool wall = row == 0 || row == rows - 1 || col == 0 || col == columns - 1;
            grid += wall ? "1" : "0";
        }
    }
    return grid;
}

void insertBefore(std::string& text, const std::string& mark, const std::string& addition) {
    text.insert(text.find(mark), addition);
}

std::string framedCellsPng(int columns, int rows, int cellWidth, int cellHeight, uint32_t rgb) {
    const int width = columns * cellWidth;
    const int height = rows * cellHeight;
    const int border = std::max(2, std::min(cellWidth, cellHeight) / 12);
    const uint8_t colour[4] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0xff};
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int across = x % cellWidth;
            const int down = y % cellHeight;
            if (std::min({across, down, cellWidth - 1 - across, cellHeight - 1 - down}) < border)
                std::copy(colour, colour + 4, pixels.begin() + std::ptrdiff_t((size_t(y) * size_t(width) + size_t(x)) * 4));
        }
    return rgbaPng(width, height, pixels);
}

// A picture of vertical bands, each (width, 0xAARRGGBB), all `height` high.
std::string bandsPng(int height, const std::vector<std::pair<int, uint32_t>>& bands) {
    const std::vector<uint8_t> row = bandsRow(bands);
    return encodePng(int(row.size() / 4), height, [&](int) { return row.data(); });
}

std::string silentWav(size_t samples, uint32_t rate) {
    const std::vector<uint8_t> bytes = swfimport::makeWav(std::vector<int16_t>(samples, 0), rate, 1);
    return std::string(bytes.begin(), bytes.end());
}

// A short quiet sound: the game core only needs sounds to exist.
std::string quietWav() { return silentWav(441, 44100); }

namespace {

uint32_t opaque(std::array<uint8_t, 4> colour) { return 0xff000000u | uint32_t(colour[0]) << 16 | uint32_t(colour[1]) << 8 | colour[2]; }

// The middle background: a row of hills, 768 x 64, each 96 wide and clear
// above its slopes, down to the foot between two hills: no row is opaque
// across. Like the far background it is wider than the stage, as the game's
// own are, so that one picture spans the view and a widened view shows the
// same row on.
std::string hillsPng() {
    constexpr int kWidth = 768, kHeight = 64, kHill = 96;
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int fromPeak = std::abs(x % kHill - kHill / 2);
            if (y >= 8 + fromPeak * 7 / 6)
                std::copy(kMiddleBackgroundColour.begin(), kMiddleBackgroundColour.end(),
                          pixels.begin() + std::ptrdiff_t((size_t(y) * kWidth + size_t(x)) * 4));
        }
    return rgbaPng(kWidth, kHeight, pixels);
}

// The solid layer's tiles at `scale` pixels a unit, as the game numbers them:
// 0 clear, 1 and 2 of one colour each, 3 a thru-block's plank along its top,
// 4 a grab bar, 5 a ladder's rails and rungs.
std::string solidTilesPng(int scale) {
    constexpr int kTile = 32;
    constexpr int kTiles = 6;
    const int size = kTile * scale;
    std::vector<uint8_t> pixels(size_t(size * kTiles) * size_t(size) * 4, 0);
    const auto colourAt = [](int tile, int x, int y) -> const std::array<uint8_t, 4>* {
        switch (tile) {
            case 1: return &kTileOneColour;
            case 2: return &kTileTwoColour;
            case 3: return y < 8 ? &kThruTileColour : nullptr;
            case 4: return y >= 2 && y < 6 ? &kThruTileColour : nullptr;
            case 5: {
                const bool rail = (x >= 4 && x < 8) || (x >= 24 && x < 28);
                const bool rung = x >= 8 && x < 24 && y % 16 >= 6 && y % 16 < 10;
                return rail || rung ? &kLadderTileColour : nullptr;
            }
            default: return nullptr;
        }
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size * kTiles; ++x)
            if (const std::array<uint8_t, 4>* colour = colourAt(x / size, x % size / scale, y / scale))
                std::copy(colour->begin(), colour->end(),
                          pixels.begin() + std::ptrdiff_t((size_t(y) * size_t(size * kTiles) + size_t(x)) * 4));
    return rgbaPng(size * kTiles, size, pixels);
}

constexpr const char* kLevelsXml = R"(<?xml version="1.0"?>
<data>
<levels>
<level><roomID>1</roomID><tileArray>0,0,0,0|0,0,0,0|0,0,0,0|1,1,1,1</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray>3,1,1,2,1,0</doorArray><startPoint>0,1,2</startPoint><eventArray></eventArray></level>
<level><roomID>2</roomID><tileArray>0,0,0,0|0,5,0,0|0,5,0,0|1,1,1,1</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray>0,1,1,2,-1,0|3,1,1,2,1,0</doorArray><startPoint>0,1,1</startPoint><eventArray></eventArray></level>
<level><roomID>3</roomID><tileArray>1,1,1,1,1,1,1,1,1,1,1,1,1,1|1,0,0,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0|1,1,1,1,1,1,1,1,1,1,1,1,1,1</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray>13,4,1,2,1,0</doorArray><startPoint>0,2,5</startPoint><eventArray></eventArray></level>
<level><roomID>4</roomID><tileArray>1,1,1,1,1,1,1,1,1,1,1,1,1,1|0,0,0,0,0,0,0,0,0,0,0,0,0,1|0,0,0,0,0,0,0,0,0,0,0,0,0,1|0,0,0,0,0,0,0,0,0,0,0,0,0,0|0,0,0,0,0,0,0,0,0,0,0,0,0,0|0,0,0,0,0,0,0,0,0,0,0,0,0,0|1,1,1,1,1,1,1,1,0,0,1,1,1,1</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray>0,4,1,2,-1,0|13,4,1,2,1,0</doorArray><startPoint>0,2,5</startPoint><eventArray></eventArray></level>
</levels>
<worlds>
<world><worldID>1</worldID><tileset>0</tileset><worldTitle>Test Meadow</worldTitle><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,1|0,0,0,0,0,0,2|0,0,0,0,0,0,94</roomArray><doorArray>1,0,2,0|2,1,3,0</doorArray></world>
<world><worldID>3</worldID><tileset>2</tileset><worldTitle>Test Hills</worldTitle><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,3|0,0,0,0,0,0,4|0,0,0,0,0,0,97</roomArray><doorArray>1,0,2,0|2,1,3,0</doorArray></world>
</worlds>
</data>
)";

constexpr const char* kDataManagerJson = R"({
"COLLISION_TILE_NUMBER": 1,
"GRAB_TILE_NUMBER": 4,
"LADDER_TILE_NUMBER": 5,
"SLOPE_TILE_NUMBER": 6,
"THRUBLOCK_TILE_NUMBER": 3,
"coinsToUnlockWorld": [0,0,0,0,0,0,0,0,20,50],
"enemyKey": [{"id":1,"title":"Onion","clip":"onion"},{"id":3,"title":"Tomato","clip":"tomato"}],
"outfitPrices": [[0,500,1000],[0,600,1200]],
"solidTileList": [1,2],
"thruTileList": [3]
}
)";

// The torso offsets have a column for every foot cell the cycles show (the
// run's 10 to 17 among them): with a shorter table an attack on the run puts
// the torso, its hits and its shots at no position (NaN).
constexpr const char* kCustomerCharJson = R"({
"attack1_swing1CycleFrames": ["attack1_swing1",2,1,0,-1,[20,21,22,23,24,25]],
"attack2_swing1CycleFrames": ["attack2_swing1",2,1,0,-1,[20,21,22,23,24,25]],
"foot_runCycleFrames": ["foot_run",1,1,0,0,10,17],
"foot_standCycleFrames": ["foot_stand",2,1,0,0,[0]],
"melee_attackRect": [0,-40,40,30],
"melee_frameRange": [1,3,5],
"deadCycleFrames": ["dead",2,1,0,-1,[0,1,2,3,4,5,6,7,8,9]],
"foot_deadCycleFrames": ["foot_dead",2,1,0,-1,[0]],
"pound_collRect": [-20,-10,40,30],
"runCycleFrames": ["run",1,1,0,0,2,9],
"standCycleFrames": ["stand",2,1,0,0,[0,1]],
"stomp_collRect": [-10,0,20,10],
"swing_attackRect": [0,-50,50,50],
"swing_frameRange": [1,3,4],
"torsoOffsetsX": [0,1,2,0,0,0,0,0,0,0,2,3,2,1,2,3,2,1],
"torsoOffsetsY": [0,-1,-2,0,0,0,0,0,0,0,-1,-2,-1,0,-1,-2,-1,0]
}
)";

// The onions' cycles: the stun loops from its third frame, where the stars
// appear; turn, unstun and die play once.
constexpr const char* kEnemiesJson = R"({
"Enemy": {"keepChasingPlayerRect": [-300,-150,600,300], "lookForPlayerRect": [-200,-100,400,200]},
"Enemy1": {"walkCycleFrames": ["walk",1,1,0,0,0,7], "standCycleFrames": ["stand",2,1,0,0,[8]],
  "turnCycleFrames": ["turn",2,1,0,-1,[9,10,11]], "dieCycleFrames": ["die",2,1,0,-1,[12,13]],
  "stunCycleFrames": ["stun",2,1,0,2,[14,15,16,17]], "unstunCycleFrames": ["unstun",2,1,0,-1,[18,19,20]],
  "jumpCycleFrames": ["jump",2,1,0,0,[21]], "fallCycleFrames": ["fall",2,1,0,0,[22]]},
"Enemy2": {"walkCycleFrames": ["walk",1,1,0,0,0,7], "standCycleFrames": ["stand",2,1,0,0,[8]],
  "turnCycleFrames": ["turn",2,1,0,-1,[9,10,11]], "dieCycleFrames": ["die",2,1,0,-1,[12,13]],
  "stunCycleFrames": ["stun",2,1,0,2,[14,15,16,17]], "unstunCycleFrames": ["unstun",2,1,0,-1,[18,19,20]],
  "jumpCycleFrames": ["jump",2,1,0,0,[21]], "fallCycleFrames": ["fall",2,1,0,0,[22]]},
"Enemy3": {"standCycleFrames": ["stand",2,1,0,0,[0]], "dieCycleFrames": ["die",1,1,1,-1,9,12]},
"Enemy4": {"walkCycleFrames": ["walk",1,1,0,0,0,5]},
"Enemy5": {"walkCycleFrames": ["walk",1,1,0,0,0,9], "turnCycleFrames": ["turn",2,1,0,-1,[10,11]],
  "dieCycleFrames": ["die",2,1,0,-1,[12,13]], "jumpCycleFrames": ["jump",2,1,0,0,[14]],
  "fallCycleFrames": ["fall",2,1,0,0,[15]]}
}
)";

constexpr const char* kObjectsJson = R"({
"GameObject": {"activeCycleFrames": ["active",2,1,0,0,[0]], "activatingCycleFrames": ["activating",1,1,0,-1,0,3], "deactivatingCycleFrames": ["deactivating",1,1,0,-1,3,6], "inactiveCycleFrames": ["inactive",2,1,0,0,[6]]}
}
)";

constexpr const char* kItemsJson = R"({
"GameItem": {"animCycleFrames": ["anim",1,1,0,0,0,7], "flickerCycleFrames": ["flicker",2,1,0,0,[0,-1]]},
"ItemManager": {"itemIDsToNames": ["","Coin","Heart","Daisy"]}
}
)";

// Dust ends with its seven frames, as a real puff does.
constexpr const char* kEffectsJson = R"({
"DizzyEffect": {"animCycleFrames": ["anim",1,1,0,0,0,5]},
"DustEffect": {"piece1CycleFrames": ["piece1",1,1,0,-1,0,6]},
"StarburstEffect": {"animCycleFrames": ["anim",1,1,0,-1,0,8]}
}
)";

constexpr const char* kBulletsJson = R"({
"Banana": {"animCycleFrames": ["anim",1,1,0,0,0,3]},
"Bullet": {}
}
)";

constexpr const char* kChallengesJson = R"({
"badges": [
{"args": [-1,1,"tagged",{"title":"Warp Traveller","description":"Use a warp coin.","tagName":"warpCoin","targetAmount":1,"rewardMoney":1500}], "new": "Challenge"},
{"args": [-1,2,"enemytally",{"title":"Onion Peeler","description":"Defeat 10 onions.","enemyCategory":"onion","targetAmount":10,"rewardMoney":2500,"showTally":true}], "new": "Challenge"}
],
"challenges": [
{"args": [0,4,"specialitems",{"title":"Find the specials","targetAmount":3,"skillNeeded":"pound"}], "new": "Challenge"},
{"args": [0,5,"zudododizers",{"title":"Zap the zudododizers","targetAmount":2,"skillNeeded":"none"}], "new": "Challenge"},
{"args": [0,6,"coins",{"title":"Collect the coins","targetAmount":50,"showTally":true}], "new": "Challenge"}
]
}
)";

constexpr const char* kUserDataJson = R"({
"customerOutfits": [[1,0,0],[1,0,0]],
"defaultKeyCodeAttack": 32,
"defaultKeyCodeDown": 40,
"defaultKeyCodeDrop": 68,
"defaultKeyCodeJump": 38,
"defaultKeyCodeLeft": 37,
"defaultKeyCodePause": 80,
"defaultKeyCodeRight": 39,
"defaultKeyCodeUp": 38,
"enemyKills": [0,0,0,0],
"saveSlotPrefix": "DumoKesto2_",
"saveSlotVersion": "1.0",
"scoreLostPerMinuteOver": 500,
"scorePerChallengeCompeleted": 1000,
"scoreTimeMaximum": 5000,
"startingLives": 3,
"trainingFlagNames": ["groundpound","glide","doublejump","challenges"]
}
)";

// The challenges that a level on the map's road completes when it is won
// without a life lost in three minutes: the rescue from its cage, no life
// lost, no life lost with at least no kills, no more than 99 kills, no water
// touched, and the time. Each completed challenge earns a warp coin: with
// the one a new game starts with, a game played through has the 20 coins
// that open level 8 and, once that is beaten, the 50 that open level 9, as
// the real game has; level 0 keeps its three challenges of the front end's
// tests beside three of these.
std::string roadChallenges() {
    const char* const kinds[] = {
        R"("rescue",{"title":"Free the customer","whichCustomer":1})",
        R"("custom",{"title":"Lose no life","tagName":"endNoDying","targetAmount":0})",
        R"("custom",{"title":"Lose no life at all","tagName":"allNoDying","targetAmount":0})",
        R"("custom",{"title":"Spare the baddies","tagName":"noKills","targetAmount":99})",
        R"("custom",{"title":"Stay dry","tagName":"endNoWater","targetAmount":0})",
        R"("timetrial",{"title":"Beat it in three minutes","targetAmount":5400})",
    };
    std::string entries;
    const auto add = [&](int level, int number, const char* kind) {
        entries += "{\"args\": [" + std::to_string(level) + "," + std::to_string(number) + "," + kind +
                   "], \"new\": \"Challenge\"},\n";
    };
    for (int number = 1; number <= 3; ++number) add(0, number, kinds[number == 3 ? 5 : number - 1]);
    for (int level = 1; level <= 7; ++level)
        for (int number = 1; number <= 6; ++number) add(level, number, kinds[number - 1]);
    for (int number = 1; number <= 4; ++number) add(8, number, kinds[number == 4 ? 5 : number - 1]);
    return entries;
}

// Customers in the game's roster.
constexpr size_t kRosterSize = 28;

// `count` copies of a JSON value, between commas.
std::string repeated(size_t count, const std::string& value) {
    std::string items;
    for (size_t i = 0; i < count; ++i) items += (i > 0 ? "," : "") + value;
    return items;
}

// The constants and templates above, with the per-level tables sized to the
// game's levels: only the first area open, no score or time yet, no
// challenge done; and the per-customer tables sized to the roster: Marty and
// Rita playable, the others to be freed from their cages.
std::string userDataJson() {
    const std::string zeros = "[" + repeated(kSavedLevels, "0") + "]";
    return "{\n\"areasUnlocked\": [1," + repeated(kSavedLevels - 1, "0") + "],\n\"bestTimes\": " + zeros +
           ",\n\"challengesCompleted\": [" + repeated(kSavedLevels, "[0,0,0,0,0,0]") + "],\n\"customersUnlocked\": [1,1," +
           repeated(kRosterSize - 2, "0") + "],\n\"customersUsed\": [" + repeated(kRosterSize, "0") +
           "],\n\"highScores\": " + zeros + ",\n\"timeBonusMinimums\": [1800,2700," + repeated(kSavedLevels - 2, "3600") +
           "]," + (kUserDataJson + 1);
}

// The puppets the customers are baked from, and the parts that dress them.
// Boxes, shoes and hands lie at these places (puppet units) on every frame
// but the hand's, which moves from frame 6 on (see MinimalGame.h).
void addCustomerPuppets(SwfBuilder& movie) {
    movie.tag(defineShape(kBoundsShape, swfimport::Rect{0, 100 * 20, 0, 100 * 20}, 0));
    movie.tag(holderSprite(kBoundsBox, {{"", kBoundsShape}}));
    movie.tag(defineShape(kShoeShape, swfimport::Rect{0, 40 * 20, 0, 20 * 20}, opaque(kShoeColour) << 8 | 0xff));
    movie.tag(defineShape(kHandShape, swfimport::Rect{0, 40 * 20, 0, 20 * 20}, opaque(kMartyHandColour) << 8 | 0xff));
    movie.tag(defineShape(kPrudenceHandShape, swfimport::Rect{0, 40 * 20, 0, 20 * 20},
                          opaque(kPrudenceHandColour) << 8 | 0xff));
    movie.tag(holderSprite(kMartyFoot, {{"", kShoeShape}}));
    movie.tag(holderSprite(kMartyHand, {{"", kHandShape}}));
    movie.tag(holderSprite(kPrudenceFoot, {{"", kShoeShape}}));
    movie.tag(holderSprite(kPrudenceHand, {{"", kPrudenceHandShape}}));
    movie.tag(holderSprite(kRitaHand, {{"", kPrudenceHandShape}}));
    // Rita's hair above her dress, inside the torso box of the puppets.
    movie.tag(holderSprite(kRitaBody, {{"", kRitaDressShape, -88, -172}, {"", kRitaHairShape, -74, -200}}));
    movie.tag(holderSprite(kRitaHand1, {{"", kRitaHandShape}}));
    movie.tag(holderSprite(kRitaFoot, {{"", kShoeShape}}));
    movie.tag(defineShape(kWeaponShape, swfimport::Rect{0, 40 * 20, 0, 20 * 20}, opaque(kWeaponColour) << 8 | 0xff));
    movie.tag(holderSprite(kSpatula, {{"", kWeaponShape}}));
    movie.tag(holderSprite(kDadireGlider, {{"", kWeaponShape}}));

    // The swing figure: the head atlas's holders first, then the baking boxes
    // and the parts that the head atlas leaves empty.
    const std::vector<Part> figure{{"body", kHolder},
                                   {"head", kHolder, 60, 40},
                                   {"eyes", kHolder},
                                   {"mouth", kHolder},
                                   {"neck", kHolder},
                                   {"hair", kHolder},
                                   {"back_hair", kHolder},
                                   {"front_upperarm", kHolder},
                                   {"back_upperarm", kHolder},
                                   {"torso_bounds", kBoundsBox, kPuppetTorsoBox[0], kPuppetTorsoBox[1]},
                                   {"foot_bounds", kBoundsBox, kPuppetFootBox[0], kPuppetFootBox[1]},
                                   {"center_point", kHolder, kPuppetCenterX, 0},
                                   {"back_shoe", kHolder, kPuppetBackShoe[0], kPuppetBackShoe[1]},
                                   {"front_shoe", kHolder, kPuppetFrontShoe[0], kPuppetFrontShoe[1]},
                                   {"fronthand", kHolder, kPuppetHand[0], kPuppetHand[1]},
                                   {"weapon", kHolder, kPuppetWeapon[0], kPuppetWeapon[1]},
                                   {"glider", kHolder, kPuppetGlider[0], kPuppetGlider[1]}};
    SwfBuilder contents;
    uint16_t depth = 1;
    uint16_t handDepth = 0;
    for (const Part& part : figure) {
        if (part.name == "fronthand") handDepth = depth;
        contents.tag(placeObject(named(depth++, part)));
    }
    for (uint16_t frame = 0; frame < kPuppetFrames; ++frame) {
        if (frame == 1) contents.tag(frameLabel("stand"));
        if (frame == 5) {
            Place moved;
            moved.depth = handDepth;
            moved.move = true;
            moved.matrix = swfimport::Matrix{1, 0, 0, 1, kPuppetMovedHand[0], kPuppetMovedHand[1]};
            contents.tag(placeObject(moved));
        }
        contents.showFrame();
    }
    movie.tag(defineSprite(kSwingFigure, kPuppetFrames, contents));

    movie.tag(holderSprite(kTrappedFigure, {{"body", kHolder},
                                            {"torso_bounds", kBoundsBox, kPuppetTorsoBox[0], kPuppetTorsoBox[1]},
                                            {"foot_bounds", kBoundsBox, kPuppetFootBox[0], kPuppetFootBox[1]},
                                            {"fronthand", kHolder, kPuppetHand[0], kPuppetHand[1]},
                                            {"front_shoe", kHolder, kPuppetHand[0] + 50, kPuppetHand[1] + 50},
                                            {"weapon", kHolder, kPuppetWeapon[0], kPuppetWeapon[1]}}));
}

// The closing iris of a level, drawn round the player: four black bands
// about a window that shrinks each frame, closed on the last.
SwfTag deadIris() {
    // Half the window's width and height on each frame; the bands reach past
    // the stage's far edges wherever the player stands.
    constexpr std::pair<float, float> kWindow[] = {{360, 220}, {240, 150}, {150, 95}, {80, 50}, {25, 20}, {0, 0}};
    constexpr float kReach = 760;
    SwfBuilder contents;
    for (size_t frame = 0; frame < std::size(kWindow); ++frame) {
        const auto [w, h] = kWindow[frame];
        // Top, bottom, left and right: (left, top, width, height).
        const std::array<std::array<float, 4>, 4> bands{{{-kReach, -kReach, 2 * kReach, kReach - h},
                                                         {-kReach, h, 2 * kReach, kReach - h},
                                                         {-kReach, -h, kReach - w, 2 * h},
                                                         {w, -h, kReach - w, 2 * h}}};
        for (size_t band = 0; band < bands.size(); ++band) {
            Place p = frame == 0 ? placeAt(uint16_t(band + 1), kCoverShape) : Place{};
            p.depth = uint16_t(band + 1);
            p.move = frame > 0;
            const auto& [left, top, width, height] = bands[band];
            p.matrix = swfimport::Matrix{width / kCoverSize, 0, 0, height / kCoverSize, left, top};
            contents.tag(placeObject(p));
        }
        contents.showFrame();
    }
    return defineSprite(kDeadIris, uint16_t(std::size(kWindow)), contents);
}

}  // namespace

SwfBuilder minimalGameMovie() {
    SwfBuilder movie;
    movie.tag(defineShape(kBox, swfimport::Rect{0, 40 * 20, 0, 20 * 20}, kBoxColour << 8 | 0xff));
    for (const PlainShape& shape : kPlainShapes)
        movie.tag(defineShape(shape.id, swfimport::Rect{0, int32_t(shape.width * 20), 0, int32_t(shape.height * 20)},
                              rgbOf(shape.colour) << 8 | 0xff));
    movie.tag(labelledSprite(kPanel, kBox, {}, 1));

    std::vector<std::string> logoLabels(10);
    logoLabels[8] = "stopframe";
    movie.tag(labelledSprite(kLogo, kBox, logoLabels, 10));

    std::vector<std::string> irisLabels(25);
    irisLabels[1] = "irisout";
    movie.tag(labelledSprite(kIris, kBox, irisLabels, 25));
    // The title picture lies in the band of the stage that a game's cover
    // is cut from, from y 72 to 296, and in the part of it that its card
    // shows, from x 200 to 500.
    movie.tag(holderSprite(kSplash, {{"", kTitleSkyShape, 100, 80},
                                     {"", kTitleHillShape, 100, 200},
                                     {"", kTitleSunShape, 390, 100},
                                     {"iris", kIris},
                                     {"credits", kPanel, 0, 416},
                                     {"promo_holder", kPanel},
                                     {"promo2_holder", kPanel},
                                     {"promo3_holder", kPanel}}));

    movie.tag(labelledSprite(kBubbleSkill, kBox, {"none", "pound", "glide", "doublejump", "walljump", "crawl", "push"}, 7));
    movie.tag(holderSprite(kBubbleInside, {{"skill", kBubbleSkill}}));
    movie.tag(holderSprite(kBubble, {{"inside", kBubbleInside}}, 3, {"", "show", "hide"}));
    movie.tag(labelledSprite(kSkill, kBox, {"none", "pound", "glide", "doublejump", "walljump", "crawl", "push"}, 7));
    movie.tag(labelledSprite(kIcons, kBox, {}, 10));
    movie.tag(defineShape(kBarShape, swfimport::Rect{0, 700 * 20, 0, 12 * 20}, kHudBarColour << 8 | 0xff));
    movie.tag(holderSprite(kBar, {{"", kBarShape}}));
    movie.tag(holderSprite(kHeart, {{"", kHeartShape}}));
    movie.tag(holderSprite(kPausedSign, {{"", kPausedShape}}));
    // Nothing but the bottom bar crosses the seam of a widened stage (x 222),
    // and the paused sign stands in the top band with the buttons: the middle
    // of the stage, where the camera keeps the player, stays clear.
    movie.tag(holderSprite(kHud, {{"bottombar", kBar, 0, 404},
                                  {"menu_btn", kPanel, 650, 10},
                                  {"mute_btn", kPanel, 600, 10},
                                  {"unmute_btn", kPanel, 600, 10},
                                  {"heart1", kHeart, 10, 380},
                                  {"heart2", kHeart, 40, 380},
                                  {"heart3", kHeart, 70, 380},
                                  {"skill", kSkill, 120, 370},
                                  {"portraitholder", kPanel, 160, 370},
                                  {"burgericon", kIcons, 232, 380},
                                  {"specialicon", kIcons, 340, 380},
                                  {"bubble_special", kBubble, 400, 370},
                                  {"bubble_burgers", kBubble, 450, 370},
                                  {"bubble_coins", kBubble, 500, 370},
                                  {"pausedMC", kPausedSign, 320, 10}}));

    movie.tag(labelledSprite(kKeyBadge, kBox, {"left", "right", "up", "down", "other", "wide"}, 6));
    movie.tag(holderSprite(kTraining, {{"key1", kKeyBadge, 200, 30}, {"key2", kKeyBadge, 250, 30}, {"key3", kKeyBadge, 300, 30}},
                           3, {"groundpound", "glide", "doublejump"}));

    movie.tag(labelledSprite(kThumb, kBox, {}, 5));
    movie.tag(holderSprite(kBadgePanel, {{"thumb", kThumb}}));
    movie.tag(holderSprite(kBadge, {{"panel", kBadgePanel}}));
    movie.tag(holderSprite(kDropdown, {{"challenge", kPanel}, {"badge", kBadge}}));

    movie.tag(labelledSprite(kButton, kBox, {}, 1));
    movie.tag(deadIris());


    movie.tag(labelledSprite(kStoryPanel, kBox, {}, 8));
    movie.tag(holderSprite(kGameIntro, {{"panel1", kStoryPanel}, {"panel2", kStoryPanel, 240, 0}, {"panel3", kStoryPanel, 480, 0},
                                        {"skip_btn", kButton, 640, 380}},
                           3));


    movie.tag(defineShape(kHeadShape, swfimport::Rect{0, 40 * 20, 0, 20 * 20}, kHeadColour << 8 | 0xff));
    movie.tag(holderSprite(kHolder, {}));
    movie.tag(holderSprite(kTaylorHead, {{"", kHeadShape, -20, 0}}));
    addCustomerPuppets(movie);

    std::vector<std::pair<uint16_t, std::string>> exports = addFrontEndSymbols(movie);
    exports.insert(exports.end(), {{kLogo, "corvaneLogoMC"},
                           {kSplash, "splashScreenMC"},
                           {kHud, "hudMC"},
                           {kTraining, "trainingMC"},
                           {kDropdown, "badgeDropdownMC"},
                           {kButton, "testButtonMC"},
                           {kSwingFigure, "customerOneSwingMC"},
                           {kTaylorHead, "customer_Taylor_head"},
                           {kMartyFoot, "customer_Marty_foot"},
                           {kMartyHand, "customer_Marty_hand"},
                           {kTrappedFigure, "customerTrappedMC"},
                           {kTrappedFigure, "customerLobbyMC"},
                           {kTrappedFigure, "customerPoseMC"},
                           {kPrudenceHand, "customer_Prudence_hand"},
                           {kPrudenceFoot, "customer_Prudence_foot"},
                           {kRitaHand, "customer_Rita2_hand"},
                           {kRitaBody, "customer_Rita_body"},
                           {kRitaHand1, "customer_Rita_hand"},
                           {kRitaFoot, "customer_Rita_foot"},
                           {kSpatula, "weapon_spatula"},
                           {kDadireGlider, "glider_Dadire2"},
                           {kGameIntro, "gameIntroMC"},
                           {kDeadIris, "deadIrisOut"}});
    movie.tag(symbolClass(exports));
    movie.showFrame();
    return movie;
}

static std::map<std::string, std::string> buildMinimalGameFiles() {
    std::map<std::string, std::string> files{
        {"symbols.bin", symbolsFile()},
        {"levels.xml", kLevelsXml},
        {"datamanager.json", kDataManagerJson},
        {"customerchar.json", kCustomerCharJson},
        {"enemies.json", kEnemiesJson},
        {"objects.json", kObjectsJson},
        {"items.json", kItemsJson},
        {"effects.json", kEffectsJson},
        {"bullets.json", kBulletsJson},
        {"challenges.json", kChallengesJson},
        {"userdata.json", userDataJson()},
        {"sheets/index.txt",
         "tilesheet1_bg 0 0 bitmap 704 32\ntilesheet1_mg 0 0 bitmap 768 64\ntilesheet1_solid 0 0 vector 192 32\n"
         "transition_out_effect 0 0 bitmap 100 416\n"},
        {"sheets/1x/tilesheet1_bg.png", plainPng(704, 32, opaque(kFarBackgroundColour) & 0xffffff)},
        {"sheets/1x/tilesheet1_mg.png", hillsPng()},
        {"sheets/1x/transition_out_effect.png", plainPng(100, 416, opaque(kWipeColour) & 0xffffff)},
        {"sheets/1x/tilesheet1_solid.png", solidTilesPng(1)},
        {"sheets/2x/tilesheet1_solid.png", solidTilesPng(2)},
        {"shapes/2x/1.png", plainPng(80, 40, kBoxColour)},
        {"shapes/2x/27.png", plainPng(80, 40, kHeadColour)},
        {"shapes/2x/60.png", bandsPng(200, {{200, 0}})},
        {"shapes/2x/62.png", plainPng(80, 40, opaque(kShoeColour) & 0xffffff)},
        {"shapes/2x/63.png", plainPng(80, 40, opaque(kMartyHandColour) & 0xffffff)},
        {"shapes/2x/67.png", plainPng(80, 40, opaque(kPrudenceHandColour) & 0xffffff)},
        {"shapes/2x/70.png", plainPng(80, 40, opaque(kWeaponColour) & 0xffffff)},
        {"shapes/2x/74.png", plainPng(1400, 24, kHudBarColour)},
        {"sounds/TitleTrack.wav", quietWav()},
        {"sounds/LettuceTrack.wav", quietWav()},
        {"sounds/getstar.wav.wav", quietWav()},
        // The stage intro's jingle, a second and a half: the intro's last
        // frame waits for its end.
        {"sounds/startofday.wav.wav", silentWav(12000, 8000)},
    };
    for (const PlainShape& shape : kPlainShapes)
        files["shapes/2x/" + std::to_string(shape.id) + ".png"] =
            plainPng(int(2 * shape.width), int(2 * shape.height), rgbOf(shape.colour));
    insertBefore(files["challenges.json"], "{\"args\": [0,4,", roadChallenges());
    std::string& levels = files["levels.xml"];
    insertBefore(levels, "</levels>", gateRoom(kMeadowGate, true) + gateRoom(kHillsGate, true));
    addRoadLevels(files);
    // Levels 2 and 3 draw their tiles from the second tile set, a copy of the first.
    copyFirstTileSet(files, "tilesheet2");
    addObjectLevel(files);
    addRouteLevel(files);
    addWalkerLevel(files);
    addObjectWorksLevel(files);
    addMeatAndCheeseLevel(files);
    addGardenLevel(files);
    addBossLevel(files);
    addSargeLevel(files);
    addFlyingBossLevel(files);
    addEffectSheets(files);
    files.insert(frontEndFiles().begin(), frontEndFiles().end());
    return files;
}

void copyFirstTileSet(std::map<std::string, std::string>& files, const std::string& tileSet) {
    std::string& index = files["sheets/index.txt"];
    if (index.find(tileSet + "_") != std::string::npos) return;
    std::map<std::string, std::string> copies;
    for (const auto& [path, content] : files)
        if (const size_t at = path.find("/tilesheet1_"); at != std::string::npos)
            copies[path.substr(0, at + 1) + tileSet + path.substr(at + 11)] = content;
    files.merge(copies);
    const std::string lines = index;
    for (size_t line = 0; (line = lines.find("tilesheet1_", line)) != std::string::npos;) {
        const size_t end = lines.find('\n', line) + 1;
        index += tileSet + lines.substr(line + 10, end - line - 10);
        line = end;
    }
}

// Built once per program: most of the game's tests load the game, and its
// files never change.
std::map<std::string, std::string> minimalGameFiles() {
    static const std::map<std::string, std::string> files = buildMinimalGameFiles();
    return files;
}

std::map<std::string, std::string> stillStandingGameFiles() {
    std::map<std::string, std::string> files = minimalGameFiles();
    std::string& cycles = files["customerchar.json"];
    const std::string twoCells = R"("standCycleFrames": ["stand",2,1,0,0,[0,1]])";
    cycles.replace(cycles.find(twoCells), twoCells.size(), R"("standCycleFrames": ["stand",2,1,0,0,[0]])");
    return files;
}

void writeGameFiles(const std::filesystem::path& gameDir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files) writeText(gameDir / name, content);
}

void writeMinimalGame(const std::filesystem::path& gameDir) { writeGameFiles(gameDir, minimalGameFiles()); }

}  // namespace testsupport
