// Sprite sheets: the index, loading by name, clipped regions and the
// composed tile sheet, on both renderers.
#include <cmath>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Offscreen.h"
#include "SheetStore.h"
#include "TileAtlas.h"

using namespace testsupport;
using engine::Sheet;
using engine::SheetStore;

namespace {

using Pixel = std::array<uint8_t, 4>;

// A picture whose every pixel tells where it is: red = x, green = y.
RgbaImage coordinates(int width, int height) {
    RgbaImage image(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set(x, y, {uint8_t(x), uint8_t(y), 128, 255});
    return image;
}

// A pixel of a drawn tile sheet and what it must be.
struct SheetProbe {
    const char* what;
    int x, y;
    Pixel expected;
};

class SheetStoreTest : public testing::TestWithParam<const char*> {
protected:
    OffscreenRenderer screen{GetParam(), 64, 64};
    GameFolder game;
    SheetStore sheets;

    void SetUp() override { ASSERT_TRUE(screen); }

    bool load(int scale = 2) {
        const LogCapture quiet;
        return sheets.loadIndex(screen.renderer(), game.path(), scale);
    }

    // Tile set "w" at scale 2, each of its five layers in a colour of its own.
    bool writeBandedTileSet();

    // The whole tile sheet read back at one unit to one pixel, sampled at
    // unit centres; `raw` copies its texture's pixels instead of blending them.
    RgbaImage drawnTileSheet(const Sheet& tiles, bool raw) {
        screen.target(1984, 1312);
        if (raw) SDL_SetTextureBlendMode(tiles.texture, SDL_BLENDMODE_NONE);
        sheets.drawRegion(tiles, 0, 0, 1984, 1312, 0, 0);
        return screen.read();
    }

    static void expectProbes(const RgbaImage& out, std::span<const SheetProbe> probes, int tolerance) {
        for (const SheetProbe& p : probes) {
            const Pixel pixel = out.at(p.x, p.y);
            EXPECT_TRUE(near(pixel, p.expected, tolerance)) << p.what << ": " << describe(pixel);
        }
    }
};

TEST_P(SheetStoreTest, MissingIndexIsReported) {
    const LogCapture log;
    EXPECT_FALSE(sheets.loadIndex(screen.renderer(), game.path(), 2));
    EXPECT_TRUE(sheets.index.empty());
    EXPECT_TRUE(log.contains("No sheets index: ")) << "warning with SDL's reason";
}

TEST_P(SheetStoreTest, IndexLines) {
    game.sheetIndex(
        "short 1 2\n"
        "nosize -3 4 vector\n"
        "picture 0 0 bitmap 0 0\r\n"
        "sprite -13 -2.5 vector 40 30\n"
        "twice 1 1 vector 5 5\n"
        "twice 2 2 bitmap 6 6\n"
        "\n" +
        std::string(300, 'n') + " 1 2 vector 3 4\n");
    const LogCapture log;
    ASSERT_TRUE(sheets.loadIndex(screen.renderer(), game.path(), 2));
    EXPECT_TRUE(log.contains("Sheets: 4 in index, vector scale 2x"));
    EXPECT_EQ(sheets.directory, game.path() + "/sheets/");
    EXPECT_EQ(sheets.index.count("short"), 0u) << "a name and two numbers are not a sheet";
    EXPECT_EQ(sheets.index.count(std::string(255, 'n')), 0u) << "an overlong name is cut and its line skipped";
    struct Expected {
        const char* name;
        float originX, originY, width, height;
        bool bitmap;
    };
    const Expected expected[] = {
        {"nosize", -3, 4, 0, 0, false},
        {"picture", 0, 0, 0, 0, true},
        {"sprite", -13, -2.5f, 40, 30, false},
        {"twice", 2, 2, 6, 6, true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = sheets.index.find(e.name);
        ASSERT_NE(found, sheets.index.end());
        EXPECT_EQ(found->second.originX, e.originX);
        EXPECT_EQ(found->second.originY, e.originY);
        EXPECT_EQ(found->second.width, e.width);
        EXPECT_EQ(found->second.height, e.height);
        EXPECT_EQ(found->second.bitmap, e.bitmap);
    }
}

TEST_P(SheetStoreTest, SheetsLoadFromTheirScalesFolder) {
    game.sheetIndex("vec 0 0 vector\npic 0 0 bitmap 0 0\nphoto 0 0 bitmap 0 0\nsized 5 6 vector 30 20\n");
    game.sheetFile("2x", "vec.png", RgbaImage(200, 100, {1, 2, 3, 255}));
    game.sheetFile("2x", "sized.png", RgbaImage(20, 20, {1, 2, 3, 255}));
    game.sheetFile("1x", "pic.png", RgbaImage(30, 10, {1, 2, 3, 255}));
    // Tried after the missing .png; the decoder reads the data whatever the file's name.
    game.sheetFile("1x", "photo.jpg", RgbaImage(8, 4, {1, 2, 3, 255}));
    ASSERT_TRUE(load());

    struct Expected {
        const char* name;
        float scale, width, height, originX, originY;
    };
    const Expected expected[] = {
        {"vec", 2, 100, 50, 0, 0},
        {"pic", 1, 30, 10, 0, 0},
        {"photo", 1, 8, 4, 0, 0},
        {"sized", 2, 30, 20, 5, 6},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const Sheet* sheet = sheets.get(e.name);
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(sheet->texture, nullptr);
        EXPECT_EQ(sheet->scale, e.scale);
        EXPECT_EQ(sheet->width, e.width);
        EXPECT_EQ(sheet->height, e.height);
        EXPECT_EQ(sheet->originX, e.originX);
        EXPECT_EQ(sheet->originY, e.originY);
        EXPECT_FALSE(sheet->composed);
        EXPECT_EQ(sheets.get(e.name), sheet) << "loaded once";
    }
}

TEST_P(SheetStoreTest, UnavailableSheetsAreLoggedOnce) {
    game.sheetIndex("nofile 0 0 vector\n");
    ASSERT_TRUE(load());
    for (const auto& [name, why] : {std::pair{"unknown", "it is not in the sheet index"},
                                    std::pair{"nofile", "No such file"}}) {
        SCOPED_TRACE(name);
        {
            const LogCapture log;
            EXPECT_EQ(sheets.get(name), nullptr);
            EXPECT_TRUE(log.contains(std::string("Sheet '") + name + "' not available: " + why));
        }
        const LogCapture log;
        EXPECT_EQ(sheets.get(name), nullptr);
        EXPECT_TRUE(log.lines().empty()) << "remembered";
    }
}

// A picture whose .png is there but cannot be read is told with that
// reason alone: its .jpg, looked for only where there is no .png, is not
// said to be missing.
TEST_P(SheetStoreTest, APictureThatCannotBeReadIsToldWithItsOwnReason) {
    game.sheetIndex("shut 0 0 bitmap 0 0\n");
    std::filesystem::create_directories(std::filesystem::path(game.path()) / "sheets" / "1x" / "shut.png");
    ASSERT_TRUE(load());
    const LogCapture log;
    EXPECT_EQ(sheets.get("shut"), nullptr);
    EXPECT_TRUE(log.contains("Sheet 'shut' not available: ")) << testing::PrintToString(log.lines());
    EXPECT_FALSE(log.contains("No such file")) << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("not a regular file")) << testing::PrintToString(log.lines());
}

TEST_P(SheetStoreTest, DrawRegionAtScaleTwoCopiesThePixels) {
    game.sheetIndex("vec 0 0 vector\n");
    game.sheetFile("2x", "vec.png", coordinates(200, 100));
    ASSERT_TRUE(load(2));
    const Sheet* sheet = sheets.get("vec");
    ASSERT_NE(sheet, nullptr);
    // 20 x 20 units at two pixels a unit: every target pixel is one sheet pixel.
    screen.target(40, 40);
    SDL_SetRenderScale(screen.renderer(), 2, 2);
    sheets.drawRegion(*sheet, 10, 10, 20, 20, 0, 0);
    const RgbaImage out = screen.read();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(out.at(x, y), (Pixel{uint8_t(20 + x), uint8_t(20 + y), 128, 255})) << x << ", " << y;
}

TEST_P(SheetStoreTest, DrawRegionClipsToTheSheet) {
    // A bitmap sheet of 100 x 50 units whose texture is only 60 pixels wide:
    // the index gives it a larger size than its picture.
    game.sheetIndex("pic 0 0 bitmap 0 0\nwide 0 0 vector 100 50\nmoved 10 0 vector 100 50\n");
    game.sheetFile("1x", "pic.png", coordinates(100, 50));
    game.sheetFile("1x", "wide.png", coordinates(60, 50));
    game.sheetFile("1x", "moved.png", coordinates(60, 50));
    ASSERT_TRUE(load(1));
    struct Case {
        const char* what;
        const char* sheet;
        float srcX, srcY, srcW, srcH, dstX, dstY;
        int firstX, lastX;        // target columns that show the sheet, -1 none
        int firstSheetX;          // the sheet column at firstX
        int firstY, firstSheetY;  // the first target row drawn and its sheet row
    };
    const Case cases[] = {
        {"inside", "pic", 10, 5, 20, 10, 2, 3, 2, 21, 10, 3, 5},
        {"cut on the left moves right", "pic", -5, 0, 20, 10, 0, 0, 5, 19, 0, 0, 0},
        {"cut at the top moves down", "pic", 0, -4, 10, 10, 0, 0, 0, 9, 0, 4, 0},
        {"cut on the right", "pic", 90, 0, 20, 10, 0, 0, 0, 9, 90, 0, 0},
        {"outside", "pic", 100, 0, 20, 10, 0, 0, -1, -1, 0, 0, 0},
        {"empty", "pic", 10, 0, 0, 10, 0, 0, -1, -1, 0, 0, 0},
        {"past the texture", "wide", 50, 0, 20, 10, 0, 0, 0, 9, 50, 0, 0},
        {"before the texture's origin", "moved", 5, 0, 10, 10, 0, 0, 5, 9, 0, 0, 0},
        // Placed nowhere: an actor whose position is NaN, or one out of any reach.
        {"at no column", "pic", 0, 0, 20, 10, std::nanf(""), 0, -1, -1, 0, 0, 0},
        {"at no row", "pic", 0, 0, 20, 10, 0, std::nanf(""), -1, -1, 0, 0, 0},
        {"infinitely far", "pic", 0, 0, 20, 10, -INFINITY, 0, -1, -1, 0, 0, 0},
        {"beyond whole pixels", "pic", 0, 0, 20, 10, 0, 3e9f, -1, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sheet* sheet = sheets.get(c.sheet);
        ASSERT_NE(sheet, nullptr);
        screen.target(40, 20);
        sheets.drawRegion(*sheet, c.srcX, c.srcY, c.srcW, c.srcH, c.dstX, c.dstY);
        const RgbaImage out = screen.read();
        for (int x = 0; x < 40; ++x) {
            const bool drawn = c.firstX >= 0 && x >= c.firstX && x <= c.lastX;
            const Pixel pixel = out.at(x, c.firstY);
            EXPECT_EQ(pixel[3], drawn ? 255 : 0) << "column " << x;
            if (drawn) {
                EXPECT_EQ(pixel[0], c.firstSheetX + x - c.firstX) << "column " << x;
            }
        }
        if (c.firstX >= 0) {
            EXPECT_EQ(out.at(c.firstX, c.firstY)[1], c.firstSheetY);
            if (c.firstY > 0) {
                EXPECT_EQ(out.at(c.firstX, c.firstY - 1)[3], 0) << "nothing above";
            }
        }
    }
}

// The five layers of tile set "w" in colours of their own; each layer's
// picture is taller than its band, which clips it.
const Pixel kSolid{200, 0, 0, 255}, kSoft{0, 200, 0, 255}, kBridge{0, 0, 200, 255}, kBlocks{200, 200, 0, 255},
    kDetails{0, 200, 200, 255};

bool SheetStoreTest::writeBandedTileSet() {
    game.sheetIndex("w_solid 0 0 vector\nw_soft 0 0 vector\nw_bridge 0 0 bitmap 0 0\nw_blocks 0 8 vector\n"
                    "w_details 0 0 vector\n");
    const int n = 2;
    game.sheetFile("2x", "w_solid.png", RgbaImage(1984 * n, 500 * n, kSolid));
    game.sheetFile("2x", "w_soft.png", RgbaImage(100 * n, 500 * n, kSoft));
    game.sheetFile("1x", "w_bridge.png", RgbaImage(300, 200, kBridge));
    game.sheetFile("2x", "w_blocks.png", RgbaImage(64 * n, 200 * n, kBlocks));
    game.sheetFile("2x", "w_details.png", RgbaImage(32 * n, 32 * n, kDetails));
    return load(n);
}

// Tiles with pixels in tile set "w": 62 x 12 solid, 4 x 12 soft, 10 x 4
// bridge, 2 x 3 blocks and one details tile.
constexpr int kBandedTiles = 744 + 48 + 40 + 6 + 1;
const SheetProbe kBandProbes[] = {
    {"solid", 1000, 10, kSolid},
    {"solid up to its band's end", 1000, 382, kSolid},
    {"soft clips solid", 50, 386, kSoft},
    {"soft is narrow", 500, 400, {0, 0, 0, 0}},
    {"soft up to its band's end", 50, 766, kSoft},
    {"bridge at one pixel a unit", 100, 800, kBridge},
    {"bridge ends", 320, 800, {0, 0, 0, 0}},
    {"blocks start at their origin", 40, 898, {0, 0, 0, 0}},
    {"blocks", 40, 910, kBlocks},
    {"blocks up to their band's end", 40, 990, kBlocks},
    {"details", 10, 1000, kDetails},
    {"details end", 40, 1000, {0, 0, 0, 0}},
    {"below the details' picture", 10, 1300, {0, 0, 0, 0}},
};

TEST_P(SheetStoreTest, ComposedTileSheetShowsItsBands) {
    ASSERT_TRUE(writeBandedTileSet());

    Sheet* tiles = sheets.tileSheetTarget("w");
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->composed);
    EXPECT_EQ(tiles->scale, 2);
    EXPECT_EQ(tiles->width, 1984);
    EXPECT_EQ(tiles->height, 1312);
    EXPECT_EQ(sheets.tileSheetTarget("w"), tiles) << "made once";
    ASSERT_NE(tiles->tiles, nullptr);
    EXPECT_EQ(tiles->tiles->packedTiles(), 0) << "no tile asked for yet";

    const RgbaImage out = drawnTileSheet(*tiles, false);
    // Only tiles with pixels take a place.
    EXPECT_EQ(tiles->tiles->packedTiles(), kBandedTiles);
    expectProbes(out, kBandProbes, 3);
    (void)savePng(out, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("tilesheet-") + GetParam() + ".png"));
}

TEST_P(SheetStoreTest, TilesAskedForFromEveryBandAtOnceAreComposedAsWhenDrawn) {
    // Every layer, the scaled bridge among them, is read at the same time.
    ASSERT_TRUE(writeBandedTileSet());
    std::vector<double> all;
    for (int tile = 0; tile < 62 * 41; ++tile) all.push_back(tile);
    Sheet* tiles = sheets.tileSheetTarget("w", all);
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->tiles, nullptr);
    EXPECT_EQ(tiles->tiles->packedTiles(), kBandedTiles) << "every tile with pixels packed before drawing";
    const RgbaImage out = drawnTileSheet(*tiles, false);
    EXPECT_EQ(tiles->tiles->packedTiles(), kBandedTiles);
    expectProbes(out, kBandProbes, 3);
}

TEST_P(SheetStoreTest, ComposedTileSheetConsumesItsLayersAndToleratesMissingOnes) {
    game.sheetIndex("v_solid 0 0 bitmap 0 0\n");
    game.sheetFile("1x", "v_solid.png", RgbaImage(64, 64, kSolid));
    ASSERT_TRUE(load(1));
    ASSERT_NE(sheets.get("v_solid"), nullptr);
    const LogCapture log;
    const Sheet* tiles = sheets.tileSheetTarget("v");
    ASSERT_NE(tiles, nullptr) << "four layers missing";
    // The sheet keeps its extent; its texture holds the one layer's two tiles a side.
    EXPECT_EQ(tiles->width, 1984);
    EXPECT_EQ(tiles->height, 1312);
    screen.target(1984, 1312);
    sheets.drawRegion(*tiles, 0, 0, 1984, 1312, 0, 0);
    const RgbaImage out = screen.read();
    EXPECT_TRUE(log.contains("Sheet 'v_details' not available"));
    ASSERT_NE(tiles->tiles, nullptr);
    EXPECT_EQ(tiles->tiles->packedTiles(), 4);
    EXPECT_TRUE(near(out.at(10, 10), kSolid));
    EXPECT_EQ(out.at(10, 1000)[3], 0) << "the missing details band is transparent";

    // The layer was unloaded: asking for it again reads the file again.
    game.sheetFile("1x", "v_solid.png", RgbaImage(64, 64, kSoft));
    const Sheet* again = sheets.get("v_solid");
    ASSERT_NE(again, nullptr);
    screen.target(4, 4);
    sheets.drawRegion(*again, 0, 0, 4, 4, 0, 0);
    EXPECT_TRUE(near(screen.read().at(1, 1), kSoft));
}

TEST_P(SheetStoreTest, ComposedTileSheetBleedsTileEdges) {
    // At one pixel a unit a tile is 32 pixels. The picture covers four tiles
    // and leaves its outer rows and columns transparent: each is the edge of
    // a tile whose neighbour inside the tile is opaque.
    game.sheetIndex("e_solid 0 0 bitmap 0 0\n");
    const Pixel brown{90, 60, 30, 255}, none{0, 0, 0, 0};
    RgbaImage layer(64, 64, brown);
    for (int i = 0; i < 64; ++i) {
        layer.set(0, i, none);
        layer.set(63, i, none);
        layer.set(i, 0, none);
        layer.set(i, 63, none);
    }
    game.sheetFile("1x", "e_solid.png", layer);
    ASSERT_TRUE(load(1));
    const Sheet* tiles = sheets.tileSheetTarget("e");
    ASSERT_NE(tiles, nullptr);
    screen.target(1984, 1312);
    SDL_SetTextureBlendMode(tiles->texture, SDL_BLENDMODE_NONE);
    sheets.drawRegion(*tiles, 0, 0, 1984, 1312, 0, 0);
    const RgbaImage out = screen.read();
    struct Probe {
        int x, y;
        Pixel expected;
    };
    const Probe probes[] = {
        {0, 10, brown}, {63, 10, brown}, {10, 0, brown}, {10, 63, brown},
        {0, 0, brown},  // rows first, then columns: the corner takes the bled pixel below it
        {31, 10, brown}, {32, 10, brown}, {64, 10, none}, {10, 64, none},
    };
    for (const Probe& p : probes) {
        const Pixel pixel = out.at(p.x, p.y);
        EXPECT_TRUE(near(pixel, p.expected)) << p.x << ", " << p.y << ": " << describe(pixel);
    }
}

TEST_P(SheetStoreTest, ComposedTileSheetPremultipliesPartlyCoveredAndScaledLayers) {
    // At two pixels a unit: a vector layer reaching past the sheet's left
    // edge is taken pixel for pixel, a bitmap layer is scaled up; both half
    // transparent, so that each pixel's colour must come out premultiplied.
    game.sheetIndex("t_solid -4 3 vector\nt_bridge 0 0 bitmap 0 0\n");
    const Pixel half{200, 100, 50, 128}, premultiplied{100, 50, 25, 128}, none{0, 0, 0, 0};
    game.sheetFile("2x", "t_solid.png", RgbaImage(80, 40, half));
    game.sheetFile("1x", "t_bridge.png", RgbaImage(30, 20, half));
    ASSERT_TRUE(load(2));
    const Sheet* tiles = sheets.tileSheetTarget("t");
    ASSERT_NE(tiles, nullptr);
    const RgbaImage out = drawnTileSheet(*tiles, true);
    const SheetProbe probes[] = {
        {"solid at the sheet's left edge", 0, 10, premultiplied},
        {"solid", 20, 10, premultiplied},
        {"solid ends 4 units early", 40, 10, none},
        {"above the solid's origin", 20, 1, none},
        {"solid ends below", 20, 30, none},
        {"bridge, scaled", 10, 778, premultiplied},
        {"bridge ends", 40, 778, none},
    };
    expectProbes(out, probes, 2);
}

TEST_P(SheetStoreTest, TileSheetPacksTheTilesAskedForAndAddsOthersWhenDrawn) {
    // At one pixel a unit a tile is 32 pixels, and each pixel of the solid
    // layer tells where it is on the sheet, so a tile drawn from the wrong
    // place shows. The details layer is missing: only drawing from its band
    // reads it.
    game.sheetIndex("g_solid 0 0 bitmap 0 0\n");
    game.sheetFile("1x", "g_solid.png", coordinates(1984, 384));
    ASSERT_TRUE(load(1));
    const LogCapture log;
    const double first[] = {0, 1, 2, 2, 3.5, -1, std::nan(""), 99999};
    Sheet* tiles = sheets.tileSheetTarget("g", first);
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->tiles, nullptr);
    EXPECT_EQ(tiles->tiles->packedTiles(), 3) << "whole tiles of the sheet, each once";
    float w = 0, h = 0;
    SDL_GetTextureSize(tiles->texture, &w, &h);
    EXPECT_EQ(h, 32) << "one row of places";

    // A later level of the tile set asks for more than a row: the texture
    // grows, and the sheet's record follows it.
    std::vector<double> more;
    for (int tile = 0; tile < 70; ++tile) more.push_back(tile);
    EXPECT_EQ(sheets.tileSheetTarget("g", more), tiles) << "made once";
    EXPECT_EQ(tiles->tiles->packedTiles(), 70);
    EXPECT_EQ(tiles->texture, tiles->tiles->texture());
    SDL_GetTextureSize(tiles->texture, &w, &h);
    EXPECT_GE(h, 64);
    EXPECT_FALSE(log.contains("g_details")) << "no tile of the details band asked for";

    // Tiles 1, 65 and 69 were packed; 300 is packed when drawn; 750 lies in
    // the soft band, whose layer is missing: it draws nothing.
    struct Case {
        int tile, atX, atY;
        bool drawn;
    };
    const Case cases[] = {
        {1, 0, 0, true}, {65, 40, 0, true}, {69, 0, 40, true}, {300, 40, 40, true}, {750, 80, 0, false},
    };
    screen.target(120, 80);
    SDL_SetTextureBlendMode(tiles->texture, SDL_BLENDMODE_NONE);
    for (const Case& c : cases)
        sheets.drawRegion(*tiles, float(c.tile % 62 * 32), float(c.tile / 62 * 32), 32, 32, float(c.atX),
                          float(c.atY));
    const RgbaImage out = screen.read();
    for (const Case& c : cases)
        for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{30, 5}, std::pair{17, 29}}) {
            const int sheetX = c.tile % 62 * 32 + dx, sheetY = c.tile / 62 * 32 + dy;
            const Pixel expected = c.drawn ? Pixel{uint8_t(sheetX), uint8_t(sheetY), 128, 255} : Pixel{0, 0, 0, 0};
            const Pixel pixel = out.at(c.atX + dx, c.atY + dy);
            EXPECT_EQ(pixel, expected) << "tile " << c.tile << " at " << dx << ", " << dy << ": " << describe(pixel);
        }
    EXPECT_EQ(tiles->tiles->packedTiles(), 71) << "a transparent tile takes no place";
    EXPECT_TRUE(log.contains("Sheet 'g_soft' not available"));
    EXPECT_FALSE(log.contains("g_details"));
}

// What drawing may leave out: a tile's cover (nothing, only opaque pixels,
// or anything else), and of a picture whether it is opaque, how many rows at
// its top are clear and from which row down it is opaque.
TEST_P(SheetStoreTest, TilesAndPicturesTellWhatTheyCover) {
    game.sheetIndex("c_solid 0 0 vector\nsky 0 0 bitmap 0 0\nhills 0 0 bitmap 0 0\nshot 0 0 vector\n");
    // Tile 0 clear, tile 1 opaque, tile 2 opaque but for one half-transparent pixel.
    RgbaImage solid(3 * 64, 64, {0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 192; ++x) solid.set(x, y, {90, 60, 30, 255});
    solid.set(150, 40, {90, 60, 30, 128});
    game.sheetFile("2x", "c_solid.png", solid);
    game.sheetFile("1x", "sky.png", RgbaImage(20, 10, {40, 80, 200, 255}));
    // Clear down to row 5, opaque below but for a half-transparent pixel in row 7.
    RgbaImage hills(20, 10, {0, 0, 0, 0});
    for (int y = 6; y < 10; ++y)
        for (int x = 0; x < 20; ++x) hills.set(x, y, {20, 120, 40, 255});
    hills.set(3, 7, {20, 120, 40, 128});
    game.sheetFile("1x", "hills.png", hills);
    game.sheetFile("2x", "shot.png", RgbaImage(8, 8, {250, 200, 0, 255}));
    ASSERT_TRUE(load(2));

    Sheet* tiles = sheets.tileSheetTarget("c");
    ASSERT_TRUE(tiles && tiles->tiles);
    using Cover = engine::TileAtlas::Cover;
    EXPECT_EQ(tiles->tiles->cover(0, 0, 32, 32), Cover::nothing);
    EXPECT_EQ(tiles->tiles->cover(32, 0, 32, 32), Cover::opaque);
    EXPECT_EQ(tiles->tiles->cover(64, 0, 32, 32), Cover::partly) << "one pixel half transparent";
    EXPECT_EQ(tiles->tiles->cover(0, 0, 64, 32), Cover::partly) << "a clear and an opaque tile";
    EXPECT_EQ(tiles->tiles->cover(32, 0, 16, 16), Cover::opaque) << "part of an opaque tile";
    EXPECT_EQ(tiles->tiles->cover(-32, 0, 32, 32), Cover::partly) << "outside the sheet";

    const Sheet* sky = sheets.get("sky");
    const Sheet* hillsSheet = sheets.get("hills");
    const Sheet* shot = sheets.get("shot");
    ASSERT_TRUE(sky && hillsSheet && shot);
    EXPECT_TRUE(sky->opaque);
    EXPECT_EQ(sky->clearTop, 0);
    EXPECT_FALSE(hillsSheet->opaque);
    EXPECT_EQ(hillsSheet->clearTop, 5) << "six clear rows, one kept for the filtering";
    EXPECT_EQ(sky->opaqueFrom, 0);
    EXPECT_EQ(hillsSheet->opaqueFrom, 9) << "two opaque rows at the bottom, one kept for the filtering";
    EXPECT_FALSE(shot->opaque) << "sprite sheets are not measured";
}

INSTANTIATE_TEST_SUITE_P(Renderers, SheetStoreTest, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
