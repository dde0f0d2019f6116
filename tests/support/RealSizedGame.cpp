#include "RealSizedGame.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "LevelsXml.h"
#include "MinimalGame.h"
#include "WalkerLevel.h"

namespace testsupport {

namespace {

// The composed tile sheet's bands, in sheet units, and its 2x pictures.
struct Layer {
    const char* name;
    int height;
    bool solid;  // ground
};
constexpr Layer kLayers[] = {
    {"solid", 384, true}, {"soft", 384, true}, {"bridge", 128, false}, {"blocks", 96, true}, {"details", 320, false}};
constexpr int kSheetWidth = 1984, kScale = 2, kTilePixels = 32 * kScale;

// Tiles of a colour each, shaded along their rows, so that the picture
// compresses and decodes like drawn art. As in a game's tile sets, the first
// tile is empty (the cells of a room that show nothing hold it); ground
// tiles (`solid` bands) are opaque, every fifth one an edge with a ragged,
// soft top above which it is clear; the other bands' tiles have a
// transparent rim.
std::string tileLayerPng(int height, uint32_t seed, bool solid) {
    const int w = kSheetWidth * kScale, h = height * kScale;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int index = y / kTilePixels * 62 + x / kTilePixels;
            const uint32_t tile = uint32_t(y / kTilePixels * 64 + x / kTilePixels) * 2654435761u + seed;
            const int inX = x % kTilePixels, inY = y % kTilePixels;
            const bool rim = inX < 2 || inY < 2 || inX >= kTilePixels - 2 || inY >= kTilePixels - 2;
            const int edge = kTilePixels / 4 + (inX * 7 % 11);  // the top of an edge tile
            uint8_t alpha = 255;
            if (index == 0)
                alpha = 0;
            else if (!solid)
                alpha = rim ? 0 : 255;
            else if (index % 5 == 4)
                alpha = inY < edge ? 0 : inY == edge ? 128 : 255;
            uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t((tile >> 8) + inY);
            p[1] = uint8_t((tile >> 16) + inX);
            p[2] = uint8_t(tile >> 24);
            p[3] = alpha;
        }
    return rgbaPng(w, h, pixels);
}

// A background picture of a stage's size, shaded so that it compresses like
// drawn art: opaque sky for the far one; for the middle one, hills whose
// ragged, soft top leaves the upper part clear.
std::string backgroundPng(int width, int height, bool hills) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int ridge = height * 2 / 5 + int(24 * std::sin(x / 37.0)) + (x * 13 % 7);
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(hills ? 40 + y / 4 : 90 + y / 5);
            p[1] = uint8_t(hills ? 120 + (x + y) % 40 : 150 + y / 6);
            p[2] = uint8_t(hills ? 50 : 220 - (x / 8) % 16);
            p[3] = !hills || y > ridge ? 255 : y == ridge ? 128 : 0;
        }
    return rgbaPng(width, height, pixels);
}

}  // namespace

std::map<std::string, std::string> realSizedGameFiles() {
    std::map<std::string, std::string> files = minimalGameFiles();
    // The onions' sheets; the minimal game has the switch's.
    addWalkerLevel(files);
    files["levels.xml"] = realSizedLevels().text();

    std::string& index = files["sheets/index.txt"];
    // Takes a sheet of the minimal game out, for one of this game's own.
    const auto drop = [&](const std::string& name) {
        const size_t after = index.find("\n" + name + " ");
        const size_t at = index.starts_with(name + " ") ? 0 : after == std::string::npos ? after : after + 1;
        if (at != std::string::npos) index.erase(at, index.find('\n', at) + 1 - at);
        files.erase("sheets/1x/" + name + ".png");
        files.erase("sheets/2x/" + name + ".png");
    };
    drop("tilesheet1_solid");
    uint32_t seed = 1;
    for (const Layer& layer : kLayers) {
        const std::string name = std::string("tilesheet1_") + layer.name;
        index += name + " 0 0 vector " + std::to_string(kSheetWidth) + " " + std::to_string(layer.height) + "\n";
        files["sheets/2x/" + name + ".png"] = tileLayerPng(layer.height, seed++, layer.solid);
    }
    // Backgrounds of a real game's size in place of the small ones.
    const std::pair<const char*, std::string> backgrounds[] = {
        {"tilesheet1_bg", "tilesheet1_bg 0 0 bitmap 760 416\n"}, {"tilesheet1_mg", "tilesheet1_mg 0 0 bitmap 1200 416\n"}};
    for (const auto& [name, line] : backgrounds) {
        drop(name);
        index += line;
    }
    files["sheets/1x/tilesheet1_bg.png"] = backgroundPng(760, 416, false);
    files["sheets/1x/tilesheet1_mg.png"] = backgroundPng(1200, 416, true);
    // The sheets of a busy room's shots and effects, drawn at the vector
    // scale as the game's own are: the cheese cannons' shots (three cells of
    // 42 x 22 in two rows), dust (seven of 20 x 20), the cheese splat (six
    // of 78 x 72) and its bits (three of 10 x 10).
    const struct {
        const char* name;
        int width, height;
        uint32_t rgb;
    } shotSheets[] = {{"bullet_CheeseBullet", 126, 44, 0xf0d020},
                      {"dust_effect_sheet", 140, 20, 0xc0b090},
                      {"effect_cheesesplat", 468, 72, 0xe8c830},
                      {"effect_cheesebit", 30, 10, 0xf8e040}};
    for (const auto& sheet : shotSheets) {
        drop(sheet.name);
        index += std::string(sheet.name) + " 0 0 vector " + std::to_string(sheet.width) + " " +
                 std::to_string(sheet.height) + "\n";
        files["sheets/2x/" + std::string(sheet.name) + ".png"] =
            plainPng(sheet.width * kScale, sheet.height * kScale, sheet.rgb);
    }
    // 17 cells of 50 x 87 for the checkpoint.
    addPlainSheet(files, "object_checkpoint", 850, 87, 0x30a050);
    return files;
}

}  // namespace testsupport
