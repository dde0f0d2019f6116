/*
 * Draws a placeholder picture for each effect and bullet sheet in a table and enters it in the
 * game's files, held in memory. A table row gives the grid, the cell size, the colour and the
 * look. addEffectSheets walks the rows, passes over names the index already lists, and for the
 * others adds an index line and a PNG whose sizes come from the same products, so the two agree.
 */
#include "EffectSheets.h"

#include <cstdint>

#include "MinimalGame.h"

namespace testsupport {

namespace {

enum class Look { solid, frame, clear };

// Cell sizes are in pixels and a sheet is its grid times its cell: effect_dizzy, 16 by 2 cells of
// 80 x 40, comes to 1280 x 80.
struct EffectSheet {
    const char* name;
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
    uint32_t rgb;
    Look look;
};

// Cells as the game's classes cut them from their sheets.
constexpr EffectSheet kSheets[] = {
    {"effect_endportal", 14, 1, 106, 106, 0x60d0f0, Look::frame},
    {"blanksprite_sheet", 1, 1, 64, 128, 0, Look::clear},
    {"transition_in_effect", 1, 1, 2, 416, 0xf0f0f0, Look::solid},
    {"dust_effect_sheet", 7, 1, 20, 20, 0xc0b090, Look::solid},
    {"item_glow_effect", 10, 1, 150, 150, 0xfff0a0, Look::frame},
    {"effect_warpcoin", 17, 1, 44, 44, 0xf0c020, Look::frame},
    {"effect_playerstun", 6, 1, 16, 16, 0xfff060, Look::solid},
    {"effect_starburst", 19, 1, 80, 80, 0xfff8c0, Look::frame},
    {"effect_dizzy", 16, 2, 80, 40, 0xf8f040, Look::frame},
    {"bullet_Beaker", 1, 2, 30, 38, 0x40c080, Look::solid},
    {"bullet_BeakerBlob", 6, 1, 16, 16, 0x50e090, Look::solid},
    {"effect_beakerglass", 4, 1, 16, 16, 0xb0f0f0, Look::solid},
    {"bullet_SauceBullet", 3, 1, 22, 42, 0xa03018, Look::solid},
    {"effect_saucesplat", 6, 1, 78, 72, 0xb04020, Look::frame},
    {"effect_saucebit", 3, 1, 10, 10, 0xb84828, Look::solid},
    {"effect_chilisplat", 6, 1, 78, 72, 0xd02810, Look::frame},
    {"effect_chilibit", 3, 1, 10, 10, 0xe03018, Look::solid},
    {"effect_bbqbit", 3, 1, 10, 10, 0x703010, Look::solid},
    {"bullet_ShroomArrow", 2, 1, 32, 13, 0x806040, Look::solid},
    {"effect_explosion", 21, 1, 130, 95, 0xf08020, Look::frame},
    {"effect_smokering", 15, 1, 56, 130, 0xd0d0d0, Look::frame},
    {"effect_laugh", 25, 1, 36, 36, 0xf070c0, Look::frame},
    {"effect_bossfly", 3, 1, 104, 150, 0xc04890, Look::frame},
};

// The sheet's picture: every cell alike, filled, framed or clear.
std::string sheetPng(const EffectSheet& sheet) {
    const int width = sheet.columns * sheet.cellWidth;
    const int height = sheet.rows * sheet.cellHeight;
    switch (sheet.look) {
        case Look::solid: return plainPng(width, height, sheet.rgb);
        case Look::frame: return framedCellsPng(sheet.columns, sheet.rows, sheet.cellWidth, sheet.cellHeight, sheet.rgb);
        case Look::clear: break;
    }
    // Only the clear look gets here, as the other two return above; its rgb is not used.
    return bandsPng(height, {{width, 0}});
}

}  // namespace

void addEffectSheets(std::map<std::string, std::string>& files) {
    // The reference stays good while the loop adds pictures, because inserting into a std::map
    // moves no other entry.
    std::string& index = files["sheets/index.txt"];
    for (const EffectSheet& sheet : kSheets) {
        const std::string name = sheet.name;
        // A name must start a line and end at its space, so a listed bullet_BeakerBlob does not
        // pass for bullet_Beaker. The first line has no newline before it, hence the separate
        // test.
        if (index.starts_with(name + " ") || index.find("\n" + name + " ") != std::string::npos) continue;
        // The text goes straight after what the index holds, so an index that is not empty must
        // end in a newline.
        index += name + " 0 0 bitmap " + std::to_string(sheet.columns * sheet.cellWidth) + " " +
                 std::to_string(sheet.rows * sheet.cellHeight) + "\n";
        files["sheets/1x/" + name + ".png"] = sheetPng(sheet);
    }
}

}  // namespace testsupport
