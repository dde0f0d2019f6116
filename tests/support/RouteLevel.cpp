#include "RouteLevel.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "LevelsXml.h"
#include "MinimalGame.h"
#include "ObjectLevel.h"

namespace testsupport {

namespace {

// A room of `width` x 13 tiles: walls on every side, the floor at rows 11 and 12.
std::vector<std::string> walledRoom(int width) {
    std::vector<std::string> rows(13, "#" + std::string(size_t(width - 2), '.') + "#");
    rows[0] = rows[11] = rows[12] = std::string(size_t(width), '#');
    return rows;
}

void fill(std::vector<std::string>& rows, int fromCol, int toCol, int fromRow, int toRow, char tile) {
    for (int row = fromRow; row <= toRow; ++row)
        for (int col = fromCol; col <= toCol; ++col) rows[size_t(row)][size_t(col)] = tile;
}

std::vector<std::string> routePicture() {
    std::vector<std::string> rows = walledRoom(68);
    fill(rows, 16, 17, 11, 12, '.');  // the first pit
    fill(rows, 13, 13, 5, 6, '#');    // the lintel over the door
    fill(rows, 24, 27, 5, 5, '#');    // the ledge the ladder leads up to
    // The blimp's and the berry's pits are a tile deep: a player who runs
    // off the blimp or misses the berry walks on and climbs out.
    fill(rows, 29, 41, 11, 11, '.');
    fill(rows, 48, 54, 11, 11, '.');
    return rows;
}

std::string levelElement(const std::string& roomId, const std::vector<std::string>& picture,
                         const std::string& objects, const std::string& events, const std::string& start) {
    return "<level><roomID>" + roomId + "</roomID><tileArray>" + pictureTiles(picture) +
           "</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray>" + objects +
           "</objectArray><doorArray></doorArray><startPoint>" + start + "</startPoint><eventArray>" + events +
           "</eventArray></level>\n";
}

constexpr std::array<uint8_t, 4> kLargeBlimpColour{0xe8, 0xb0, 0x40, 0xff};
constexpr std::array<uint8_t, 4> kSmallBlimpColour{0xc8, 0x90, 0x20, 0xff};
constexpr std::array<uint8_t, 4> kOnBerryColour{0x50, 0x40, 0xd0, 0xff};
constexpr std::array<uint8_t, 4> kOffBerryColour{0xe0, 0x70, 0x20, 0xff};
constexpr std::array<uint8_t, 4> kGoneColour{0, 0, 0, 0};
constexpr std::array<uint8_t, 4> kLadderColour{0xa0, 0x70, 0x30, 0xff};

// The ladder's three cells (middle, bottom, top), each two rails and two
// rungs with open space between: the level view draws the ladder in front of
// its climber, who shows through as through a real ladder.
std::string ladderSheetPng() {
    constexpr int kCell = 32;
    constexpr int kCells = 3;
    std::vector<uint8_t> pixels(size_t(kCell * kCells * kCell) * 4, 0);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell * kCells; ++x) {
            const int across = x % kCell;
            const bool rail = (across >= 2 && across < 7) || (across >= 25 && across < 30);
            const bool rung = across >= 7 && across < 25 && (y % 16 >= 4 && y % 16 < 8);
            if (!rail && !rung) continue;
            const size_t at = (size_t(y) * kCell * kCells + size_t(x)) * 4;
            std::copy(kLadderColour.begin(), kLadderColour.end(), pixels.begin() + std::ptrdiff_t(at));
        }
    return rgbaPng(kCell * kCells, kCell, pixels);
}

// A cage's bars: `columns` cells of upright bars between two rails, with
// the gaps clear, in runs of cells of one colour (count, colour) as an
// object sheet's: what stands behind them shows through.
void addBarsSheet(std::map<std::string, std::string>& files, const std::string& name, int columns, int cellWidth,
                  int cellHeight, const std::vector<std::pair<int, std::array<uint8_t, 4>>>& runs) {
    constexpr int kBarPitch = 16, kBar = 6, kRail = 6;
    const int width = columns * cellWidth;
    std::vector<uint8_t> pixels(size_t(width) * size_t(cellHeight) * 4, 0);
    int cell = 0;
    for (size_t run = 0; run < runs.size(); ++run) {
        const int count = run + 1 == runs.size() ? columns - cell : runs[run].first;
        for (int x = cell * cellWidth; x < (cell + count) * cellWidth; ++x)
            for (int y = 0; y < cellHeight; ++y) {
                const bool rail = y < kRail || y >= cellHeight - kRail;
                if (!rail && x % cellWidth % kBarPitch >= kBar) continue;
                std::copy(runs[run].second.begin(), runs[run].second.end(),
                          pixels.begin() + std::ptrdiff_t((size_t(y) * size_t(width) + size_t(x)) * 4));
            }
        cell += count;
    }
    files["sheets/index.txt"] +=
        name + " 0 0 bitmap " + std::to_string(width) + " " + std::to_string(cellHeight) + "\n";
    files["sheets/1x/" + name + ".png"] = rgbaPng(width, cellHeight, pixels);
}

// The effects the objects make, with cycles that show their states.
constexpr const char* kObjectEffects =
    R"("CageBackBarsEffect": {"closedCycleFrames": ["closed",2,1,0,0,[0]], "openCycleFrames": ["open",2,1,0,0,[1]]},
"CageFrontBarsEffect": {"closedCycleFrames": ["closed",2,1,0,0,[0]], "openCycleFrames": ["open",2,1,0,0,[1]]},
"CageSpinnerEffect": {"closedCycleFrames": ["closed",2,1,0,0,[0]], "openCycleFrames": ["open",1,1,0,0,1,27]},
"DoorFrontEffect": {"frontCycleFrames": ["front",2,1,0,0,[0]]},
"EndPortalEffect": {"animCycleFrames": ["anim",1,1,0,0,0,13], "closeCycleFrames": ["close",1,1,0,-1,0,13], "startupCycleFrames": ["startup",1,1,0,-1,0,13]},
)";

constexpr const char* kObjectSounds[] = {
    "checkpoint.wav",     "step_switch.wav",    "papow.wav",          "dropberry_step1.wav",
    "dropberry_step2.wav", "dropberry_step3.wav", "dropberry_drop1.wav", "dropberry_drop2.wav",
    "watersplash.wav",    "blue_berry.wav",     "orange_berry.wav",   "dumokesto2_fanfare.wav",
    "portalsound_spin.wav", "portalsound_spinfallout.wav",
};

}  // namespace

void addRouteLevel(std::map<std::string, std::string>& files) {
    // The route: the checkpoint saves its row; the switch, right before the
    // door, opens it: a player stopped by the shut door hops onto it; the
    // pulley opens the cage.
    const std::string route = levelElement(
        "7", routePicture(), "28,5,10,0,1,1,1|17,11,10,0,1|18,13,7,0,0|3,23,10,0,7|6,29,5,0,1,40|14,51,10,0|1,57,3,0|19,61,5,0,1",
        "2-1,3-1,0|7-1,8-1,0", "0,2,10");
    // The gallery: the other blimps, the timed berries and the flipped cage.
    const std::string gallery = levelElement(
        "8", walledRoom(32),
        "4,3,3,0|5,7,3,0|7,10,3,0,0,13|8,17,2,0,0,4|9,20,2,0,0,4|15,23,2,0,1,60,30|16,25,2,0,0,60,30|"
        "11,4,8,0,0,1,1,0,1|10,9,7,0,0,1,-1,90,1|12,14,8,0,10|13,17,8,0,10|20,24,5,0,1",
        "", "0,2,10");
    const std::string world = "<world><worldID>7</worldID><tileset>" + std::to_string(int(kRouteLevel)) +
                              "</tileset><worldTitle>Test Route</worldTitle><startRoom>1</startRoom>"
                              "<roomArray>" + roomArrayText({7, 8}) + "</roomArray><doorArray></doorArray></world>\n";
    std::string& xml = files["levels.xml"];
    xml.insert(xml.find("</levels>"), route + gallery);
    xml.insert(xml.find("</worlds>"), world);

    // Level 6 draws its tiles from the fourth tile set, here a copy of the first.
    copyFirstTileSet(files, "tilesheet4");

    addObjectSheet(files, "object_checkpoint", 17, 50, 87, {{7, kCheckpointUpColour}, {10, kCheckpointDownColour}});
    // The switch's, door's, static blimp's and drop berry's sheets are those of level 4.
    // The door's front, drawn over a player in the doorway, is its frame.
    files["sheets/index.txt"] += "object_doorfront 0 0 bitmap 46 136\n";
    files["sheets/1x/object_doorfront.png"] = framedCellsPng(1, 1, 46, 136, rgbOf(kDoorColour));
    files["sheets/index.txt"] += "ladder_sheet 0 0 bitmap 96 32\n";
    files["sheets/1x/ladder_sheet.png"] = ladderSheetPng();
    addObjectSheet(files, "object_cagepulley", 30, 104, 184, {{30, kPulleyColour}});
    addObjectSheet(files, "object_cage", 1, 164, 192, {{1, kCageColour}});
    addObjectSheet(files, "object_cageflipped", 1, 164, 192, {{1, kCageColour}});
    addBarsSheet(files, "effect_cagebackbars", 22, 128, 128, {{1, kBarsClosedColour}, {21, kBarsOpenColour}});
    addBarsSheet(files, "effect_cagefrontbars", 22, 128, 192, {{1, kBarsClosedColour}, {21, kBarsOpenColour}});
    addObjectSheet(files, "effect_cagespinner", 28, 41, 41, {{1, kBarsClosedColour}, {27, kBarsOpenColour}});
    for (const char* large : {"object_blimp_horizontal", "object_blimp_vertical", "object_blimp_circular",
                              "object_blimp_drop"})
        addObjectSheet(files, large, 14, 96, 110, {{14, kLargeBlimpColour}});
    for (const char* small : {"object_blimp_static_small", "object_blimp_horizontal_small",
                              "object_blimp_vertical_small", "object_blimp_circular_small", "object_blimp_drop_small"})
        addObjectSheet(files, small, 14, 64, 73, {{14, kSmallBlimpColour}});
    // The timed berries are gone on frame 0 and growing on 1 and 2.
    addObjectSheet(files, "object_onberry", 23, 55, 55, {{1, kGoneColour}, {22, kOnBerryColour}});
    addObjectSheet(files, "object_offberry", 23, 55, 55, {{1, kGoneColour}, {22, kOffBerryColour}});

    std::string& effects = files["effects.json"];
    effects.insert(effects.find('{') + 1, std::string("\n") + kObjectEffects);
    for (const char* sound : kObjectSounds) files[std::string("sounds/") + sound + ".wav"] = quietWav();
}

}  // namespace testsupport
