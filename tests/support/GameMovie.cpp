/*
 * Builds SWF movies in memory, tag by tag, as input for the import. syntheticGame writes into a
 * SwfBuilder and notes beside it, in a GameMovie, what it has put in, so the names, the shape
 * count and the level text must change in both places together. typicalShapesMovie repeats the
 * same five shape kinds at varied sizes. Both define the shared texture before the shapes, because
 * one kind is filled with it.
 */
#include "GameMovie.h"

#include <cmath>

#include "AbcBuilder.h"
#include "BitmapBuilder.h"
#include "LevelData.h"
#include "ShapeBuilder.h"
#include "SwfTags.h"
#include "TextBuilder.h"

namespace testsupport {
namespace {

constexpr uint16_t kTextureId = 900;

// A closed outline of `sides` curved edges round (cx, cy), in twips; the
// fill or line style 1 draws it.
ByteList blobRecords(int32_t cx, int32_t cy, int32_t radius, int sides, bool outline) {
    ShapeRecords r;
    ShapeRecords::Change start;
    int32_t x = cx + radius, y = cy;
    start.moveTo = std::pair{x, y};
    if (outline)
        start.line = 1;
    else
        start.fill1 = 1;
    r.change(start);
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2 * M_PI * i / sides, a1 = 2 * M_PI * (i + 1) / sides, am = (a0 + a1) / 2;
        // Dividing by cos(pi / sides) puts the control point where the tangents at the edge's two
        // ends meet, which gives nearly a circle; the factor pushes it further out, most on every
        // third edge. With 8 sides it lies at 1.1 / 0.924 = 1.19 radii, or at 1.46 on edges 0, 3
        // and 6.
        const double bulge = (i % 3 == 0 ? 1.35 : 1.1) / std::cos(M_PI / sides);
        const auto px = int32_t(cx + radius * std::cos(a1)), py = int32_t(cy + radius * std::sin(a1));
        const auto qx = int32_t(cx + radius * bulge * std::cos(am)), qy = int32_t(cy + radius * bulge * std::sin(am));
        // A curve record holds offsets: the control point from the pen, then the end from the
        // control point. Taking them between whole-twip points keeps rounding errors from adding
        // up, and round (0, 0) the last edge ends exactly where the first began.
        r.curve(qx - x, qy - y, px - qx, py - qy);
        x = px;
        y = py;
    }
    return r.end().take();
}

SwfTag blobShape(uint16_t id, int32_t radiusTwips, const ByteList& fill, int sides, bool outline = false) {
    // Control points may lie outside these bounds, but the outline does not: with 6 sides one
    // reaches 1.56 radii while its curve bends out to about 1.21.
    const int32_t extent = radiusTwips * 3 / 2;
    const ByteList styles = outline ? styleArrays({}, {lineStyle2({uint16_t(40 + radiusTwips / 50), 1, 0, 1, 0x0300,
                                                                   0x203040FF, {}})})
                                    : styleArrays({fill}, {});
    return {tagcode::DefineShape4, shapeBody(tagcode::DefineShape4, id, -extent, extent, -extent, extent, styles,
                                             blobRecords(0, 0, radiusTwips, sides, outline))};
}

// The shape of the given kind (0 to 4) and size, in the mix of typicalShapesMovie.
SwfTag typicalShape(uint16_t id, int kind, int32_t radiusTwips) {
    const double scale = radiusTwips / 819.2;  // the gradient square spans the blob
    switch (kind) {
    case 0:
        return blobShape(id, radiusTwips, solidFill(0xE08030FF), 8);
    case 1:
        return blobShape(id, radiusTwips,
                         gradientFill(0x10, Bytes().matrix(scale, 0.3 * scale, -0.3 * scale, scale),
                                      {{0, 0xFFEE88FF}, {128, 0xE05020FF}, {255, 0x602010FF}}),
                         10);
    case 2:
        return blobShape(id, radiusTwips,
                         gradientFill(0x13, Bytes().matrix(scale, 0, 0, scale, radiusTwips / 80.0),
                                      {{0, 0xFFFFFFFF}, {255, 0x3080F000}}, 0, true, 0x0060),
                         6);
    case 3:
        return blobShape(id, radiusTwips, {}, 12, true);
    default:
        // A bitmap pixel counts as one unit in the fill's space, so the matrix scales by 20 twips
        // to show it at stage size. Kinds beyond 3 all end up here.
        return blobShape(id, radiusTwips, bitmapFill(0x40, kTextureId, Bytes().matrix(20, 0, 0, 20)), 7);
    }
}

SwfTag texture() {
    std::vector<uint32_t> pixels(16 * 16);
    // Bit 2 of x ^ y changes every four pixels, which gives a check of 4 x 4 squares: (4, 0) is
    // dark, (4, 4) light again. It has a period of 8, so the 16-pixel tile repeats without a seam.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels[size_t(y * 16 + x)] = ((x ^ y) & 4) ? 0xFF6A4A2Au : 0xFF9A7A4Au;
    return {tagcode::DefineBitsLossless2, argbBitmapBody(kTextureId, 16, 16, pixels)};
}

Place placed(uint16_t depth, uint16_t character, float tx, float ty, float scale = 1) {
    Place p = placeAt(depth, character);
    p.matrix = swfimport::Matrix{scale, 0, 0, scale, tx, ty};
    return p;
}

// The game's data classes and a class with a frame script; the level
// tables come in a block of their own.
std::vector<uint8_t> dataClasses() {
    AbcBuilder abc;
    // WORLD_NAMES has no value in its slot; the static initializer fills it. findproperty must
    // come before the strings, since initproperty pops the array made of them first and then the
    // object beneath it.
    abc.addClass("DataManager", "dumoGame.data")
        .staticConst("START_LIVES", abc.intValue(3))
        .staticConst("TILE_SIZE", abc.intValue(32))
        .staticSlot("GRAVITY", abc.doubleValue(0.85))
        .staticSlot("WORLD_NAMES")
        .staticInit(abc.code().getlocal0().pushscope().findproperty("WORLD_NAMES").pushstring("Crust Hills")
                        .pushstring("Bun Bay").newarray(2).initproperty("WORLD_NAMES").returnvoid());
    abc.addClass("UserData", "dumoGame.data").staticSlot("MAX_SLOTS", abc.intValue(3));
    abc.addClass("Main").timeline({{0, abc.code().findpropstrict("stop").callpropvoid("stop", 0)}});
    return abc.build();
}

}  // namespace

GameMovie syntheticGame() {
    GameMovie game;
    SwfBuilder b;
    b.stage(700, 416).frameRate(30 << 8);
    b.tag(texture());

    // Shapes of every kind; 40 of them, so that one shape report comes at the end.
    for (uint16_t id = 1; id <= 40; ++id) b.tag(typicalShape(id, id % 5, 300 + 37 * id));
    game.shapes = 40;

    // Sprites under sheet class names: one frame, several frames with an
    // empty last one, a nested sprite with a mask.
    Place mask = placed(1, 10, 0, 0, 1.5f);
    // The mask at depth 1 clips the depths up to 3, so both the nested sprite and shape 4 are cut
    // by it.
    mask.clipDepth = 3;
    b.tag(defineSprite(100, {{placeObject(placed(1, 1, 10, 5))}}));
    b.tag(defineSprite(101, {{placeObject(placed(1, 2, 0, 0))},
                         {placeObject(placed(2, 5, 30, 0))},
                         {removeObject2(1), removeObject2(2)}}));
    b.tag(defineSprite(102, {{placeObject(mask), placeObject(placed(2, 100, -20, -20)),
                              placeObject(placed(3, 4, 5, 5))}}));
    std::vector<uint32_t> tiles(32 * 16);
    // Each 32-pixel row holds four stripes of 8, so they run straight down. 0x80104020 is the
    // other stripe's green at half alpha with its colour already multiplied: 0x20, 0x80, 0x40
    // halved.
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = (i / 8) % 2 ? 0xFF208040u : 0x80104020u;
    b.tag(tagcode::DefineBitsLossless2, argbBitmapBody(103, 32, 16, tiles));
    game.spriteSheets = {"blanksprite_sheet", "bullet_Banana", "transition_in_effect"};
    game.bitmapSheets = {"tilesheet1_solid"};

    // Sounds.
    std::vector<uint8_t> pcm;
    for (int i = 0; i < 2000; ++i) pcm.push_back(uint8_t(128 + 60 * std::sin(i * 0.2)));
    b.tag(defineSound(110, soundFormat(3, 1, false, false), uint32_t(pcm.size()), pcm));
    b.tag(defineSound(111, soundFormat(0, 2, false, false), 500, std::vector<uint8_t>(pcm.begin(), pcm.begin() + 500)));
    game.sounds = {"sfx_coin", "sfx_jump"};

    // A font and its texts.
    FontFields font;
    font.tagCode = tagcode::DefineFont3;
    font.id = 120;
    font.name = "Dumo Sans";
    font.ascent = 18000;
    font.descent = 4000;
    // The order here sets the indices in the text records: 0 is the space, 1 is A and 2 is B, so
    // the title below reads "AB A".
    font.glyphs = {GlyphFields{' ', 6000, ShapeRecords(1, 0).end().take()},
                   GlyphFields{'A', 13000, glyphPolygon({{0, 0}, {6000, -18000}, {12000, 0}, {9000, 0}, {6000, -9000},
                                                       {3000, 0}})},
                   GlyphFields{'B', 12000, glyphPolygon({{0, 0}, {0, -18000}, {11000, -14000}, {4000, -9000},
                                                       {11000, -4000}})}};
    b.tag(font.tagCode, fontBody(font));
    StaticTextFields title;
    title.id = 121;
    title.bounds = swfimport::Rect{0, 4000, -400, 100};
    TextRecordFields line;
    line.font = 120;
    line.heightTwips = 480;
    line.rgba = 0xFFCC00FF;
    line.glyphs = {{1, 300}, {2, 280}, {0, 140}, {1, 300}};
    title.records = {line};
    b.tag(tagcode::DefineText2, staticTextBody(title));
    EditTextFields score;
    score.id = 122;
    score.bounds = swfimport::Rect{0, 2000, 0, 500};
    score.font = 120;
    score.variable = "score";
    score.text = "0";
    b.tag(tagcode::DefineEditText, editTextBody(score));

    // The level bitmap: three pixels, one piece of text each.
    const std::vector<std::string> pieces = {"<levels>", "<level id=\"1\"/>", "</levels>"};
    // After a zero byte each pixel holds red, green and blue: 0xFF0000, 0x00FF00, 0x0000FF. The
    // number array given to levelDataBlock below lists the same colours in the order of the
    // pieces, so pixels, numbers and pieces must stay in step.
    b.tag(tagcode::DefineBitsLossless, losslessBody(130, 5, 3, 1, {0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF}));
    game.levelText = pieces[0] + pieces[1] + pieces[2];

    b.tag(symbolClass({{100, "blanksprite_sheet"}, {101, "bullet_Banana"}, {102, "transition_in_effect"},
                       {103, "tilesheet1_solid"}, {110, "sfx_coin"}, {111, "sfx_jump"}, {130, "LevelBitmap"},
                       {0, "Main"}}));
    b.tag(doAbc2(levelDataBlock(numberArray({0xFF0000, 0x00FF00, 0x0000FF}), stringArray(pieces)), "levels"));
    b.tag(doAbc2(dataClasses(), "frame1"));
    b.tag(placeObject(placed(1, 102, 350, 208)));
    b.tag(placeObject(placed(2, 121, 20, 30)));
    b.tag(placeObject(placed(3, 122, 600, 20)));
    b.showFrame();
    game.file = b.build(true);
    return game;
}

// `count` may go up to 65534, because character ids have 16 bits and one of them is skipped.
std::vector<uint8_t> typicalShapesMovie(int count) {
    SwfBuilder b;
    b.tag(texture());
    // For i = 3 the radius is 300 + 757 * 1300 / 1000 = 1284 twips, about 64 pixels. The wide
    // range comes every third shape and the kinds repeat every fifth, so each kind gets it once in
    // 15.
    for (int i = 0; i < count; ++i) {
        // Two radii in three are 15 to 30 stage pixels, the others up to 80.
        const int32_t radius = 300 + int32_t((i * 7919) % 1000) * ((i * 31) % 3 == 0 ? 1300 : 300) / 1000;
        // Ids pass over the texture's, which a shape would otherwise replace,
        // leaving the bitmap fills without their bitmap.
        const int id = i + 1 < kTextureId ? i + 1 : i + 2;
        b.tag(typicalShape(uint16_t(id), i % 5, radius));
    }
    // The shapes are only defined, never placed, so the one frame is empty.
    return b.showFrame().build();
}

}  // namespace testsupport
