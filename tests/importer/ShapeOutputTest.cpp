// Shape images drawn on several threads, and sprite and bitmap sheets.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>
#include <set>
#include <sstream>
#include <tuple>

#include <gtest/gtest.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "RgbaImage.h"
#include "RasterMovie.h"
#include "ShapeBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// A shape whose stored bounds are `bounds` and whose fill is the rectangle
// `fill`, both in twips, painted with `style`.
SwfTag shapeWithin(uint16_t id, const Rect& bounds, const Rect& fill,
                   const ByteList& style = solidFill(0xFF0000FF)) {
    ShapeRecords r;
    r.change({std::pair{fill.xMin, fill.yMin}, {}, uint32_t(1), {}})
        .line(fill.xMax - fill.xMin, 0)
        .line(0, fill.yMax - fill.yMin)
        .line(fill.xMin - fill.xMax, 0)
        .line(0, fill.yMin - fill.yMax)
        .end();
    return {tagcode::DefineShape3, shapeBody(32, id, bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax,
                                             styleArrays({style}, {}), r.take())};
}

std::vector<uint8_t> movieOf(const std::vector<SwfTag>& tags) {
    SwfBuilder b;
    for (const SwfTag& t : tags) b.tag(t);
    return b.showFrame().build();
}

// A movie of `count` shapes with ids 1 to count, and a sprite, a morph shape
// and a bitmap, which are no shapes.
std::vector<uint8_t> manyShapes(uint16_t count) {
    std::vector<SwfTag> tags;
    std::vector<uint32_t> pixels(8 * 8, 0xFF336699);
    tags.push_back({tagcode::DefineBitsLossless2, argbBitmapBody(1000, 8, 8, pixels)});
    for (uint16_t id = 1; id <= count; ++id) {
        const int32_t size = 20 * (1 + id % 17);
        if (id % 5 == 0) {
            // Bitmap fills share the rasteriser's bitmap cache across threads.
            tags.push_back(shapeWithin(id, Rect{0, size, 0, size}, Rect{0, size, 0, size},
                                       bitmapFill(0x40, 1000, Bytes().matrix(20, 0, 0, 20))));
        } else {
            tags.push_back(defineShape(id, Rect{-size, size, 0, size}, 0x2080C0FF));
        }
    }
    tags.push_back(defineSprite(count + 1, {{placeObject(placeAt(1, 1))}}));
    return movieOf(tags);
}

struct Calls {
    std::mutex mutex;
    std::vector<size_t> done;
    std::set<size_t> totals;
};

}  // namespace

TEST(ShapeImages, CoverTheirBoundsAtTwiceTheScale) {
    struct Case {
        const char* name;
        Rect bounds;  // twips
        int width, height;  // 0: skipped as too large
    } cases[] = {
        // Pictures span whole stage pixels.
        {"offset bounds", {-100, 1900, 0, 401}, 200, 42},
        {"empty bounds", {0, 0, 0, 0}, 2, 2},
        {"inverted bounds", {500, 100, 0, 20}, 2, 2},
        {"exactly 4096 stage pixels", {0, 81920, 0, 10}, 8192, 2},
        {"a twentieth more", {0, 81921, 0, 10}, 0, 0},
        {"taller than the limit", {0, 10, -40000, 41921}, 0, 0},
        {"as wide as a file can say", {-(1 << 30) + 1, (1 << 30) - 1, 0, 10}, 0, 0},
    };
    std::vector<SwfTag> tags;
    for (size_t i = 0; i < std::size(cases); ++i)
        tags.push_back(shapeWithin(uint16_t(i + 1), cases[i].bounds, Rect{0, 1900, 0, 400}));
    IndexedSwf movie = indexedSwf(movieOf(tags));
    Rasterizer raster(movie.swf, movie.index);
    TempDir dir;
    LogCapture log;
    ASSERT_TRUE(raster.writeShapes(dir.str(), 2, nullptr));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path() / "shapes" / "2x" / (std::to_string(i + 1) + ".png");
        if (c.width == 0) {
            EXPECT_FALSE(fs::exists(file));
            EXPECT_TRUE(log.contains("Import: shape " + std::to_string(i + 1) + " too large ("));
            continue;
        }
        const RgbaImage image = loadPng(file);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
    EXPECT_TRUE(log.contains("Import: shape 5 too large (8194x2), skipped"));

    // Pixel (0, 0) starts at stage point (-5, 0): the fill begins ten pixels in.
    const RgbaImage offset = loadPng(dir.path() / "shapes" / "2x" / "1.png");
    ASSERT_TRUE(offset.valid());
    EXPECT_EQ(offset.alpha(9, 5), 0);
    EXPECT_EQ(offset.alpha(10, 5), 255);
    EXPECT_EQ(offset.alpha(199, 39), 255);
    EXPECT_EQ(offset.alpha(100, 40), 0) << "the fill ends at 20 stage pixels; the bounds go one twip further";
    EXPECT_EQ(offset.at(100, 5)[0], 255);
}

TEST(ShapeImages, EveryShapeOnceOnAnyNumberOfThreads) {
    constexpr uint16_t kShapes = 120;
    const std::vector<uint8_t> file = manyShapes(kShapes);
    for (unsigned workers : {1u, 3u, 8u}) {
        SCOPED_TRACE(workers);
        RasterMovie movie(file);
        TempDir dir;
        Calls calls;
        const bool ok = movie.raster->writeShapes(dir.str(), 2, [&](size_t done, size_t total) {
            std::lock_guard lock(calls.mutex);
            calls.done.push_back(done);
            calls.totals.insert(total);
            return true;
        }, workers);
        ASSERT_TRUE(ok);
        std::sort(calls.done.begin(), calls.done.end());
        std::vector<size_t> expected(kShapes);
        for (size_t i = 0; i < kShapes; ++i) expected[i] = i + 1;
        EXPECT_EQ(calls.done, expected);
        EXPECT_EQ(calls.totals, std::set<size_t>{kShapes});
        const fs::path folder = dir.path() / "shapes" / "2x";
        EXPECT_EQ(filesIn(folder, ".png"), kShapes) << "one picture per shape, none for the sprite or the bitmap";
        // The shapes filled with the bitmap land on whole stage pixels.
        std::string snapped;
        for (uint16_t id = 5; id <= kShapes; id += 5) snapped += std::to_string(id) + "\n";
        EXPECT_EQ(testsupport::readText(folder / "snapped.txt"), snapped);
        const RgbaImage tiled = loadPng(folder / "5.png");
        ASSERT_EQ(tiled.width, 12);
        const std::array<uint8_t, 4> texel = tiled.at(3, 3);
        EXPECT_EQ(texel, (std::array<uint8_t, 4>{0x33, 0x66, 0x99, 255}));
    }
}

TEST(ShapeImages, StopWhenTheCallbackAsks) {
    const std::vector<uint8_t> file = manyShapes(60);
    struct Case {
        size_t stopAt;
        bool ok;
    } cases[] = {{10, false}, {60, true}};
    for (const Case& c : cases) {
        RasterMovie movie(file);
        TempDir dir;
        std::vector<size_t> seen;
        const bool ok = movie.raster->writeShapes(dir.str(), 2, [&](size_t done, size_t) {
            seen.push_back(done);  // calls never overlap
            return done != c.stopAt;
        }, 4);
        EXPECT_EQ(ok, c.ok) << c.stopAt;
        // The other threads finish the shapes they hold, and take no more.
        EXPECT_GE(seen.size(), c.stopAt);
        if (!c.ok) {
            EXPECT_LT(seen.size(), 60u);
        }
        EXPECT_EQ(filesIn(dir.path() / "shapes" / "2x", ".png"), seen.size());
    }
}

TEST(ShapeImages, AFailedSaveStopsEveryThread) {
    RasterMovie movie(manyShapes(100));
    TempDir dir;
    testsupport::writeText(dir.path() / "shapes" / "2x", "a file where the folder belongs");
    LogCapture log;
    size_t calls = 0;
    EXPECT_FALSE(movie.raster->writeShapes(dir.str(), 2, [&](size_t, size_t) { return ++calls > 0; }, 4));
    const size_t failures = log.count("Import: cannot write shape ");
    EXPECT_GE(failures, 1u);
    EXPECT_LE(calls, 4u) << "no thread takes another shape after a failure";
    EXPECT_EQ(calls, failures);
}

TEST(ShapeImages, UnreadableShapesAreWrittenFromWhatWasRead) {
    SwfTag styles = defineShape(2, Rect{0, 400, 0, 60});
    styles.body.resize(12);  // the bounds, then part of the fill style
    IndexedSwf movie = indexedSwf(movieOf({defineShape(1, Rect{0, 20, 0, 20}), styles}));
    Rasterizer raster(movie.swf, movie.index);
    TempDir dir;
    LogCapture log;
    ASSERT_TRUE(raster.writeShapes(dir.str(), 2, nullptr));
    EXPECT_FALSE(log.contains("Import: shape 1 could not be read"));
    EXPECT_TRUE(log.contains("Import: shape 2 could not be read"));
    const RgbaImage bare = loadPng(dir.path() / "shapes" / "2x" / "2.png");
    EXPECT_EQ(bare.width, 40);
    EXPECT_EQ(bare.height, 6);
    EXPECT_EQ(bare.visiblePixels(), 0u);
}

TEST(ShapeImages, NoShapesWritesOnlyTheFolder) {
    IndexedSwf movie = indexedSwf(SwfBuilder().showFrame().build());
    Rasterizer raster(movie.swf, movie.index);
    TempDir dir;
    bool called = false;
    EXPECT_TRUE(raster.writeShapes(dir.str(), 2, [&](size_t, size_t) { return called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(fs::is_directory(dir.path() / "shapes" / "2x"));
    EXPECT_EQ(filesIn(dir.path() / "shapes" / "2x"), 0u);
}

TEST(ShapeImages, PictureBoxesSpanWholeStagePixelsOfTheirGrid) {
    struct Case {
        const char* name;
        Rect bounds;  // twips
        int scale;
        swfimport::StageOffset offset;
        double sx, sy;                    // stage pixels per shape unit
        double left, top, width, height;  // pixels of the scale
    } cases[] = {
        {"whole pixels", {0, 400, 20, 60}, 2, {}, 1, 1, 0, 2, 40, 4},
        // 0.25 to 2.25 stage pixels: from stage pixel 0 to 3, pixel 0 to 6 at
        // scale 2.
        {"bounds between pixels", {5, 45, -5, 35}, 2, {}, 1, 1, 0, -2, 6, 6},
        // Placed at (0.25, 0.75), the grid of whole stage pixels runs through
        // -0.25 and -0.75: -0.5 and -1.5 at scale 2.
        {"placed off the grid", {0, 400, 0, 400}, 2, {0.25, 0.75}, 1, 1, -0.5, -1.5, 42, 42},
        {"placed on the grid", {0, 400, 0, 400}, 2, {3, -2}, 1, 1, 0, 0, 40, 40},
        {"placed half a pixel in", {0, 400, 0, 400}, 2, {3, -2.5}, 1, 1, 0, -1, 40, 42},
        {"placed a third in at scale 1", {0, 200, 10, 30}, 1, {1.0 / 3, 0}, 1, 1, -1.0 / 3, 0, 11, 2},
        {"empty", {0, 0, 0, 0}, 2, {0.25, 0}, 1, 1, -0.5, 0, 2, 2},
        // Shown four times as wide at x 0.5: 0.5 to 40.5 stage pixels, from
        // pixel -1 of the scale (-0.5 stage pixels) on.
        {"four times as wide", {0, 200, 0, 200}, 2, {0.5, 0}, 4, 1, -1, 0, 82, 20},
        {"ten times the size", {-20, 200, 0, 200}, 2, {}, 10, 10, -20, 0, 220, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const swfimport::PictureBox box = swfimport::pictureBox(c.bounds, c.scale, c.offset, c.sx, c.sy);
        EXPECT_NEAR(box.left, c.left, 1e-9);
        EXPECT_NEAR(box.top, c.top, 1e-9);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
    }
}

TEST(ShapeImages, PicturesLieOnThePixelGridOfWhereTheFirstFrameShowsThem) {
    // Shape 1 sits in sprite 10, placed at (0.25, 0.25); shape 2 straight on
    // the stage at whole pixels; shape 3 scaled; shape 4 nowhere.
    Place inSprite = placeAt(1, 10);
    inSprite.matrix = swfimport::Matrix{1, 0, 0, 1, 0.25f, 0.25f};
    Place whole = placeAt(2, 2);
    whole.matrix = swfimport::Matrix{1, 0, 0, 1, 3, 4};
    Place scaled = placeAt(3, 3);
    scaled.matrix = swfimport::Matrix{2, 0, 0, 2, 0.25f, 0};
    const Rect square{0, 200, 0, 200};
    const std::vector<uint8_t> file =
        movieOf({shapeWithin(1, square, square), shapeWithin(2, square, square), shapeWithin(3, square, square),
                 shapeWithin(4, square, square), defineSprite(10, {{placeObject(placeAt(1, 1))}}),
                 placeObject(inSprite), placeObject(whole), placeObject(scaled)});
    RasterMovie movie(file);
    TempDir dir;
    testsupport::writeText(dir.path() / "shapes" / "2x" / "origins.txt", "4 0.5 0.5\n");  // an earlier import's
    ASSERT_TRUE(movie.raster->writeShapes(dir.str(), 2, nullptr, 2));
    EXPECT_EQ(testsupport::readText(dir.path() / "shapes" / "2x" / "origins.txt"), "1 -0.25 -0.25\n");

    // Its pixel 0 covers -0.25 to 0.25: the fill, from 0, covers half of it.
    const RgbaImage shifted = loadPng(dir.path() / "shapes" / "2x" / "1.png");
    EXPECT_EQ(shifted.width, 22);
    EXPECT_NEAR(shifted.alpha(0, 10), 128, 2);
    EXPECT_EQ(shifted.alpha(1, 10), 255);
    EXPECT_NEAR(shifted.alpha(20, 10), 128, 2);
    for (const char* plain : {"2.png", "3.png", "4.png"}) {
        const RgbaImage image = loadPng(dir.path() / "shapes" / "2x" / plain);
        EXPECT_EQ(image.width, 20) << plain;
        EXPECT_EQ(image.alpha(0, 10), 255) << plain;
    }

    // Without pictures off their grid, no list, and none left from before.
    RasterMovie unplaced(movieOf({shapeWithin(1, square, square)}));
    ASSERT_TRUE(unplaced.raster->writeShapes(dir.str(), 2, nullptr, 1));
    EXPECT_FALSE(fs::exists(dir.path() / "shapes" / "2x" / "origins.txt"));
}

// Shape 1 is shown at its own size on the stage, and inside sprite 10,
// which the stage shows four times as large at (0.5, 0): at frame 0 of the
// sprite four times, at frame 1 ten times as large; and sprite 10 placed by
// code at its own size would show it two and a half times. Shape 2 is shown at half
// its size only; shape 3 by sprite 11, which only code could place; shape 4
// two hundred times as large, far past the pixels a picture may take.
TEST(ShapeImages, ShapesShownLargerGetPicturesAtThatScale) {
    const Rect square{0, 200, 0, 200};
    const auto scaledBy = [](uint16_t depth, uint16_t character, float s, float tx = 0) {
        Place p = placeAt(depth, character);
        p.matrix = swfimport::Matrix{s, 0, 0, s, tx, 0};
        return p;
    };
    Place grown;
    grown.depth = 1;
    grown.move = true;
    grown.matrix = swfimport::Matrix{2.5f, 0, 0, 2.5f, 0, 0};
    const std::vector<uint8_t> file = movieOf(
        {shapeWithin(1, square, square), shapeWithin(2, square, square), shapeWithin(3, square, square),
         shapeWithin(4, square, square),
         defineSprite(10, {{placeObject(placeAt(1, 1))}, {placeObject(grown)}}),
         defineSprite(11, {{placeObject(scaledBy(1, 3, 3))}}), placeObject(placeAt(1, 1)),
         placeObject(scaledBy(2, 10, 4, 0.5f)), placeObject(scaledBy(3, 2, 0.5f)), placeObject(scaledBy(4, 4, 200))});
    RasterMovie movie(file);
    TempDir dir;
    ASSERT_TRUE(movie.raster->writeShapes(dir.str(), 2, nullptr, 2));
    const fs::path folder = dir.path() / "shapes" / "2x";
    // The largest first. Shape 4 is brought down to 2048 pixels a side:
    // 1024 stage pixels, a scale of 102.390625 (its 64ths rounded down).
    EXPECT_EQ(readText(folder / "scaled.txt"),
              "1 1 10 10 -0.05 0\n"
              "1 2 4 4 -0.125 0\n"
              "1 3 2.5 2.5 0 0\n"
              "3 1 3 3 0 0\n"
              "4 1 102.390625 102.390625 0 0\n");
    EXPECT_EQ(filesIn(folder, ".png"), 9u);

    // 0.5 to 100.5 stage pixels: the fill starts one pixel in.
    const RgbaImage tenfold = loadPng(folder / "1.1.png");
    EXPECT_EQ(tenfold.width, 202);
    EXPECT_EQ(tenfold.height, 200);
    EXPECT_EQ(tenfold.alpha(0, 100), 0);
    EXPECT_EQ(tenfold.alpha(1, 100), 255);
    EXPECT_EQ(tenfold.alpha(200, 199), 255);
    EXPECT_EQ(tenfold.alpha(201, 100), 0);
    EXPECT_EQ(loadPng(folder / "1.2.png").width, 82);
    EXPECT_EQ(loadPng(folder / "4.1.png").width, 2048);
    EXPECT_EQ(loadPng(folder / "1.png").width, 20);
}

namespace {

// A shape `width` x `height` stage pixels large, filled whole.
SwfTag shapeOfSize(uint16_t id, int32_t width, int32_t height) {
    const Rect box{0, width * 20, 0, height * 20};
    return shapeWithin(id, box, box);
}

// A placement of `character` scaled by `sx` along x and `sy` along y.
Place stretchedBy(uint16_t depth, uint16_t character, float sx, float sy) {
    Place p = placeAt(depth, character);
    p.matrix = swfimport::Matrix{sx, 0, 0, sy, 0, 0};
    return p;
}

// The pictures at scale that the rasteriser would draw for a movie.
std::unordered_map<uint16_t, std::vector<ScaledPicture>> scaledPicturesOf(RasterMovie& movie) {
    const Swf& swf = movie.movie.swf;
    const TimelineData main = parseTimeline(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), swf.frameCount);
    return movie.raster->scaledPictures(main, 2, movie.raster->maskShapes(main));
}

}  // namespace

// Each axis of a picture at scale is brought down to the bounds of one
// picture on its own, and never below the shape's own size: a shape that
// would have to be drawn smaller than that along one axis gets no picture.
// Fitted scales that come out alike give one picture.
TEST(ShapeImages, PicturesAtScaleAreFittedAxisByAxis) {
    const struct {
        const char* name;
        int32_t width, height;                         // stage pixels
        std::vector<std::pair<float, float>> placements;  // scales along x and y
        std::vector<std::pair<double, double>> pictures;
    } cases[] = {
        // 200 x 200 pixels at scale 2: 8188 / 200 along y, x as it is.
        {"stretched far along one axis", 100, 100, {{1, 10000}}, {{1, 40.9375}}},
        // Both alike to 2^22 pixels: 10.24 each, 10.234375 in 64ths.
        {"larger than a picture may be", 100, 100, {{500, 500}}, {{10.234375, 10.234375}}},
        // 4000 x 20 pixels: x goes to 8188 / 4000, y to 8188 / 20; alike to
        // 2^22 pixels they would take x below 1, which stays at 1 while y
        // takes the rest: 2^22 / 80000 = 52.4288.
        {"long and thin", 2000, 10, {{3, 500}}, {{1, 52.421875}}},
        // 8190 pixels wide at scale 2, already more than a picture at scale
        // may take along x.
        {"as wide as a picture may be at its own size", 4095, 10, {{1, 5}}, {}},
        // 4000 x 4000 pixels: 2^22 pixels would need both below 1.
        {"too large at its own size", 2000, 2000, {{2, 2}}, {}},
        {"scales fitted to one", 100, 100, {{11, 11}, {12, 12}, {13, 13}, {14, 14}, {3, 3}},
         {{10.234375, 10.234375}, {3, 3}}},
        {"at most four scales", 10, 10, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, {{6, 6}, {5, 5}, {4, 4}, {3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SwfTag> tags{shapeOfSize(1, c.width, c.height)};
        uint16_t depth = 1;
        for (const auto& [sx, sy] : c.placements) tags.push_back(placeObject(stretchedBy(depth++, 1, sx, sy)));
        RasterMovie movie(movieOf(tags));
        const auto pictures = scaledPicturesOf(movie);
        std::vector<std::pair<double, double>> scales;
        if (const auto found = pictures.find(1); found != pictures.end())
            for (const ScaledPicture& p : found->second) scales.emplace_back(p.sx, p.sy);
        EXPECT_EQ(scales, c.pictures);
    }
}

// The outlines that masks are drawn with at scale take their pixels from the
// same budget as the pictures: masks get half as many pictures.
TEST(ShapeImages, PicturesAtScaleAndTheirMasksShareOneBudget) {
    constexpr uint16_t kShapes = 40;
    size_t kept[2] = {};
    for (const bool masks : {false, true}) {
        SCOPED_TRACE(masks);
        std::vector<SwfTag> tags;
        for (uint16_t id = 1; id <= kShapes; ++id) {
            tags.push_back(shapeOfSize(id, 100, 100));
            Place p = stretchedBy(id, id, 11, 11);
            if (masks) p.clipDepth = id;
            tags.push_back(placeObject(p));
        }
        RasterMovie movie(movieOf(tags));
        LogCapture log;
        const auto pictures = scaledPicturesOf(movie);
        uint64_t total = 0, largest = 0;
        for (const auto& [id, list] : pictures)
            for (const ScaledPicture& p : list) {
                const PictureBox box = pictureBox(movie.raster->shape(id).bounds, 2, p.offset, p.sx, p.sy);
                const uint64_t pixels = (masks ? 2 : 1) * uint64_t(box.width) * uint64_t(box.height);
                total += pixels;
                largest = std::max(largest, pixels);
                kept[masks] += 1;
            }
        EXPECT_LE(total, kMaxScaledPixels);
        EXPECT_GT(total + largest, kMaxScaledPixels) << "the budget is spent";
        EXPECT_TRUE(log.contains("Import: pictures at scale past 134217728 pixels left out"));
    }
    EXPECT_LT(kept[1], kShapes);
    EXPECT_LE(kept[1], (kept[0] + 1) / 2);
}

// What the pictures at scale of extreme placements write: scales of at
// least 1, finite numbers, one picture per scale. Shape 1 stretched
// 16000 times along y was once fitted to a scale of 0 along x; shape 2
// stretched 3000 to 3200 times along y fits three times to 2047.
TEST(ShapeImages, ScaledListHoldsFiniteScalesOfAtLeastOneEach) {
    RasterMovie movie(movieOf({shapeOfSize(1, 20, 20), shapeOfSize(2, 2, 2), placeObject(stretchedBy(1, 1, 1, 16000)),
                               placeObject(stretchedBy(2, 2, 1, 3000)), placeObject(stretchedBy(3, 2, 1, 3100)),
                               placeObject(stretchedBy(4, 2, 1, 3200))}));
    TempDir dir;
    ASSERT_TRUE(movie.raster->writeShapes(dir.str(), 2, nullptr, 2));
    const fs::path folder = dir.path() / "shapes" / "2x";
    const std::string list = readText(folder / "scaled.txt");
    std::set<std::tuple<unsigned, double, double>> scales;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        unsigned id = 0, n = 0;
        double sx = 0, sy = 0, x = 0, y = 0;
        ASSERT_TRUE(fields >> id >> n >> sx >> sy >> x >> y) << line;
        EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy) && std::isfinite(x) && std::isfinite(y)) << line;
        EXPECT_GE(sx, 1) << line;
        EXPECT_GE(sy, 1) << line;
        EXPECT_TRUE(scales.emplace(id, sx, sy).second) << "a second picture at the scale of " << line;
        EXPECT_TRUE(fs::exists(folder / (std::to_string(id) + "." + std::to_string(n) + ".png"))) << line;
    }
    EXPECT_EQ(list, "1 1 1 204.6875 0 0\n2 1 1 2047 0 0\n");
}

// Twenty sprites, each placing the next at eight scales (sprite 120 places
// shape 1): through all of them the shape is shown at 8^20 scales. The walk
// keeps a bounded number of them, and the shape gets its few pictures.
TEST(ShapeImages, SpritesThatMultiplyScalesAreWalkedWithinBounds) {
    const Rect square{0, 200, 0, 200};
    std::vector<SwfTag> tags{shapeWithin(1, square, square)};
    for (uint16_t id = 120; id >= 101; --id) {
        SwfBuilder contents;
        for (uint16_t depth = 1; depth <= 8; ++depth) {
            Place p = placeAt(depth, id == 120 ? 1 : uint16_t(id + 1));
            const float s = 1 + 0.01f * float(depth);
            p.matrix = swfimport::Matrix{s, 0, 0, s, 0, 0};
            contents.tag(placeObject(p));
        }
        tags.push_back(defineSprite(id, 1, contents.showFrame()));
    }
    tags.push_back(placeObject(placeAt(1, 101)));
    RasterMovie movie(movieOf(tags));
    TempDir dir;
    LogCapture log;
    ASSERT_TRUE(movie.raster->writeShapes(dir.str(), 2, nullptr, 2));
    EXPECT_TRUE(log.contains("Import: a timeline shows shapes at more than 4096 scales"));
    const std::string list = readText(dir.path() / "shapes" / "2x" / "scaled.txt");
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4) << list;
}

TEST(ShapeImages, ShapesThatMasksShowGetAPictureOfTheirOutline) {
    // Shape 1: a faint square with a thick stroke, masking at depth 1.
    // Shape 2: what it masks. Shape 3: inside sprite 11, which sits in
    // sprite 12, placed as a mask in sprite 13. Shape 4: unused.
    ShapeRecords r;
    r.change({std::pair{100, 100}, {}, uint32_t(1), uint32_t(1)}).line(200, 0).line(0, 200).line(-200, 0).line(0, -200).end();
    const SwfTag faint{tagcode::DefineShape3,
                       shapeBody(32, 1, 0, 400, 0, 400,
                                 styleArrays({solidFill(0xFF000020)}, {lineStyle(80, 0x0000FFFF)}), r.take())};
    Place mask = placeAt(1, 1);
    mask.clipDepth = 2;
    Place innerMask = placeAt(1, 12);
    innerMask.clipDepth = 5;
    const Rect square{0, 200, 0, 200};
    const std::vector<uint8_t> file = movieOf(
        {faint, shapeWithin(2, square, square), shapeWithin(3, square, square), shapeWithin(4, square, square),
         defineSprite(11, {{placeObject(placeAt(1, 3))}}), defineSprite(12, {{placeObject(placeAt(1, 11))}}),
         defineSprite(13, {{placeObject(innerMask), placeObject(placeAt(2, 4))}}), placeObject(mask),
         placeObject(placeAt(2, 2))});
    RasterMovie movie(file);
    TempDir dir;
    ASSERT_TRUE(movie.raster->writeShapes(dir.str(), 2, nullptr, 2));
    const fs::path folder = dir.path() / "shapes" / "2x";
    for (const char* id : {"1", "3"}) EXPECT_TRUE(fs::exists(folder / (std::string(id) + ".mask.png"))) << id;
    for (const char* id : {"2", "4"}) EXPECT_FALSE(fs::exists(folder / (std::string(id) + ".mask.png"))) << id;

    // The outline's coverage in opaque white: the fill's colour, alpha and
    // stroke are left out.
    const RgbaImage picture = loadPng(folder / "1.png"), outline = loadPng(folder / "1.mask.png");
    ASSERT_EQ(outline.width, picture.width);
    ASSERT_EQ(outline.height, picture.height);
    EXPECT_EQ(outline.at(20, 20), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(picture.alpha(20, 20), 0x20);
    EXPECT_EQ(picture.alpha(7, 20), 255) << "the stroke";
    EXPECT_EQ(outline.alpha(7, 20), 0);
}

// A mask drawn at a scale whose picture has no outline beside it would clip
// with the picture itself: a picture at scale of a shape that masks show is
// written with its outline or not at all, and the mask then falls back to
// the shape's own outline. The budget here has room for the shape's own
// picture and outline, and for its picture at scale without that outline.
TEST(ShapeImages, PicturesAtScaleOfMasksComeWithTheirOutlineOrNotAtAll) {
    Place mask = stretchedBy(1, 1, 4, 4);
    mask.clipDepth = 2;
    const std::vector<uint8_t> file = movieOf({shapeOfSize(1, 10, 10), placeObject(mask)});
    const auto writeWithin = [&](uint64_t total, const fs::path& folder) {
        RasterMovie movie(file);
        movie.raster = std::make_unique<Rasterizer::Impl>(movie.movie.swf, movie.movie.index,
                                                          PixelLimits{total, total, total});
        return movie.raster->writeShapes(folder.string(), 1, {}, 1);
    };
    const TempDir roomy, tight;
    ASSERT_TRUE(writeWithin(UINT64_MAX, roomy.path()));
    const fs::path roomyShapes = roomy.path() / "shapes" / "1x";
    for (const char* name : {"1.png", "1.mask.png", "1.1.png", "1.1.mask.png"})
        ASSERT_TRUE(fs::exists(roomyShapes / name)) << name;
    const auto pixels = [&](const char* name) {
        const RgbaImage image = loadPng(roomyShapes / name);
        return uint64_t(image.width) * uint64_t(image.height);
    };
    const uint64_t own = pixels("1.png"), large = pixels("1.1.png");
    ASSERT_GT(large, own);

    LogCapture log;
    ASSERT_TRUE(writeWithin(2 * own + large, tight.path()));
    const fs::path shapes = tight.path() / "shapes" / "1x";
    for (const char* name : {"1.png", "1.mask.png"}) EXPECT_TRUE(fs::exists(shapes / name)) << name;
    for (const char* name : {"1.1.png", "1.1.mask.png", "scaled.txt"}) EXPECT_FALSE(fs::exists(shapes / name)) << name;
    EXPECT_TRUE(log.contains("Import: picture 1 of shape 1 left out: the images reached "));
}

TEST(ShapeImages, WithoutAntialiasingEveryPixelIsInOrOut) {
    // A disc of four curves, whose edge crosses pixels everywhere.
    ShapeRecords r;
    r.change({std::pair{200, 0}, {}, uint32_t(1), {}})
        .curve(200, 0, 0, 200)
        .curve(0, 200, -200, 0)
        .curve(-200, 0, 0, -200)
        .curve(0, -200, 200, 0)
        .end();
    const SwfTag disc{tagcode::DefineShape3,
                      shapeBody(32, 1, 0, 400, 0, 400, styleArrays({solidFill(0xFF0000FF)}, {}), r.take())};
    for (const bool antialias : {true, false}) {
        SCOPED_TRACE(antialias);
        RasterMovie movie(movieOf({disc}));
        movie.raster->antialias = antialias;
        TempDir dir;
        ASSERT_TRUE(movie.raster->writeShapes(dir.str(), 2, nullptr, 1));
        const RgbaImage image = loadPng(dir.path() / "shapes" / "2x" / "1.png");
        size_t partial = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) partial += image.alpha(x, y) != 0 && image.alpha(x, y) != 255;
        EXPECT_EQ(partial > 0, antialias) << partial;
        EXPECT_EQ(image.alpha(20, 20), 255);
    }
}

TEST(ShapeWorkers, FollowTheHardwareUpToEight) {
    const std::pair<unsigned, unsigned> cases[] = {{0, 1}, {1, 1}, {2, 2}, {8, 8}, {16, 8}, {256, 8}};
    for (const auto& [hardware, workers] : cases) EXPECT_EQ(shapeWorkerCount(hardware), workers) << hardware;
}

TEST(Sheets, PlaceSpritesAndBitmapsAndIndexThem) {
    std::vector<uint32_t> pixels = {0xFFFF0000, 0xFF00FF00, 0x80000080, 0x00000000, 0xFFFFFFFF, 0xFF000000};
    const std::vector<SwfTag> tags = {
        shapeWithin(1, Rect{-246, 800, 0, 200}, Rect{-246, 800, 0, 200}),  // -12.3 to 40 by 0 to 10 pixels
        shapeWithin(2, Rect{0, 604, 0, 140}, Rect{0, 604, 0, 140}, solidFill(0x00FF00FF)),
        defineSprite(10, {{placeObject(placeAt(1, 1))}}),
        {tagcode::DefineBitsLossless2, argbBitmapBody(11, 3, 2, pixels)},
        defineSprite(12, {{placeObject(placeAt(1, 1))}, {}, {removeObject2(1), placeObject(placeAt(2, 2))}}),
        defineSprite(13, {{placeObject(placeAt(1, 1))}, {removeObject2(1)}}),
        defineSprite(14, {{}, {placeObject(placeAt(1, 1))}}),
        symbolClass({{10, "one_frame"}, {11, "a_bitmap"}, {12, "three_frames"}, {13, "empty_at_the_end"},
                     {14, "empty_at_first"}, {1, "a_shape"}}),
    };
    IndexedSwf movie = indexedSwf(movieOf(tags));
    Rasterizer raster(movie.swf, movie.index);
    TempDir dir;
    LogCapture log;
    std::vector<std::pair<size_t, size_t>> calls;
    const std::vector<std::string> names = {"one_frame",       "missing",        "a_bitmap", "three_frames",
                                            "empty_at_the_end", "empty_at_first", "a_shape"};
    ASSERT_TRUE(raster.writeSheets(dir.str(), names, 2, [&](size_t done, size_t total) {
        calls.emplace_back(done, total);
        return true;
    }));
    EXPECT_EQ(calls, (std::vector<std::pair<size_t, size_t>>{{1, 7}, {3, 7}, {4, 7}, {5, 7}, {7, 7}}));
    EXPECT_TRUE(log.contains("Import: sheet class missing not found"));
    EXPECT_EQ(readText(dir.path() / "sheets" / "index.txt"),
              "one_frame -13 0 vector 53 10\n"
              "a_bitmap 0 0 bitmap 0 0\n"
              "three_frames -13 0 vector 31 7\n"
              "empty_at_the_end -13 0 vector 0 0\n");

    const RgbaImage sheet = loadPng(dir.path() / "sheets" / "2x" / "one_frame.png");
    ASSERT_EQ(sheet.width, 106);  // ceil((40 + 13) * 2)
    ASSERT_EQ(sheet.height, 20);
    EXPECT_EQ(sheet.alpha(0, 10), 0) << "stage -13 to -12.5";
    EXPECT_NEAR(sheet.alpha(1, 10), 153, 8) << "stage -12.5 to -12, 0.3 of it inside the fill";
    EXPECT_EQ(sheet.alpha(2, 10), 255);
    EXPECT_EQ(filesIn(dir.path() / "sheets" / "2x"), 3u);

    const RgbaImage bitmap = loadPng(dir.path() / "sheets" / "1x" / "a_bitmap.png");
    ASSERT_EQ(bitmap.width, 3);
    ASSERT_EQ(bitmap.height, 2);
    const std::vector<uint8_t> top(bitmap.rgba.begin(), bitmap.rgba.begin() + 12);
    EXPECT_EQ(top, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128}));
}

TEST(Sheets, StopOrAFailedIndexLeaveNoIndex) {
    IndexedSwf movie = indexedSwf(movieOf({defineShape(1, Rect{0, 200, 0, 200}),
                                           defineSprite(2, {{placeObject(placeAt(1, 1))}}),
                                           symbolClass({{2, "a"}, {2, "b"}})}));
    Rasterizer raster(movie.swf, movie.index);
    {
        TempDir dir;
        size_t calls = 0;
        EXPECT_FALSE(raster.writeSheets(dir.str(), {"a", "b"}, 2, [&](size_t, size_t) { return ++calls > 1; }));
        EXPECT_EQ(calls, 1u);
        EXPECT_FALSE(fs::exists(dir.path() / "sheets" / "index.txt"));
    }
    {
        TempDir dir;
        fs::create_directories(dir.path() / "sheets" / "index.txt");
        EXPECT_FALSE(raster.writeSheets(dir.str(), {"a"}, 2, nullptr));
    }
    {
        TempDir dir;
        EXPECT_TRUE(raster.writeSheets(dir.str(), {}, 2, nullptr));
        EXPECT_EQ(readText(dir.path() / "sheets" / "index.txt"), "");
    }
}

TEST(Sheets, TooLargeSpritesAreSkipped) {
    Place stretched = placeAt(1, 1);
    stretched.matrix = Matrix{16000, 0, 0, 1, 0, 0};
    const std::vector<SwfTag> tags = {
        defineShape(1, Rect{0, (1 << 30) - 1, 0, 20}),
        defineShape(2, Rect{0, 163840, 0, 20}),  // 8192 stage pixels: 16384 image pixels
        defineShape(3, Rect{0, 163841, 0, 20}),
        defineSprite(10, {{placeObject(stretched)}}),
        defineSprite(11, {{placeObject(placeAt(1, 2))}}),
        defineSprite(12, {{placeObject(placeAt(1, 3))}}),
        symbolClass({{10, "huge"}, {11, "widest"}, {12, "too_wide"}}),
    };
    IndexedSwf movie = indexedSwf(movieOf(tags));
    Rasterizer raster(movie.swf, movie.index);
    TempDir dir;
    LogCapture log;
    std::vector<size_t> calls;
    ASSERT_TRUE(raster.writeSheets(dir.str(), {"huge", "widest", "too_wide"}, 2, [&](size_t done, size_t) {
        calls.push_back(done);
        return true;
    }));
    EXPECT_EQ(calls, std::vector<size_t>{2});
    EXPECT_TRUE(log.contains("Import: sheet huge too large ("));
    EXPECT_TRUE(log.contains("Import: sheet too_wide too large (16385x2), skipped"));
    EXPECT_EQ(readText(dir.path() / "sheets" / "index.txt"), "widest 0 0 vector 8192 1\n");
    EXPECT_EQ(loadPng(dir.path() / "sheets" / "2x" / "widest.png").width, 16384);
}

// The images of an import share a budget of pixels: an image over the bound
// of one is skipped, and once the total is spent the rest are left out, each
// with a log line; the others are written as ever.
TEST(ShapeImages, StayWithinTheBudgetOfPixels) {
    std::vector<SwfTag> tags;
    const int sides[] = {20, 30, 100, 40, 50, 10};  // pixels at scale 1
    for (uint16_t id = 1; id <= std::size(sides); ++id) {
        const int32_t twips = 20 * sides[id - 1];
        tags.push_back(defineShape(id, Rect{0, twips, 0, twips}));
    }
    RasterMovie movie(movieOf(tags));
    movie.raster = std::make_unique<Rasterizer::Impl>(movie.movie.swf, movie.movie.index, PixelLimits{3000, 5000, 5000});
    TempDir dir;
    LogCapture log;
    // One thread: the shapes take their pixels in the order of their ids.
    ASSERT_TRUE(movie.raster->writeShapes(dir.str(), 1, {}, 1));
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir.path() / "shapes" / "1x"))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"1.png", "2.png", "4.png", "6.png"}));
    EXPECT_TRUE(log.contains("Import: shape 3 too large (100x100), skipped"));
    EXPECT_TRUE(log.contains("Import: shape 5 left out: the images reached 3000 pixels"));
    EXPECT_EQ(movie.raster->images.taken(), 400u + 900 + 1600 + 100);
}

// However many threads draw, the pixels they hold at once stay within the
// bound, but for an image that alone is larger, which is drawn by itself.
TEST(PixelBudgets, HoldNoMoreAtOnceThanTheirBound) {
    PixelBudget budget(PixelLimits{UINT64_MAX, 1000, 1000});
    std::mutex mutex;
    uint64_t held = 0, mostHeld = 0;
    int holders = 0;
    bool overWithOthers = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const uint64_t pixels = (i + t) % 50 == 0 ? 1500 : uint64_t(100 + (i * 37 + t * 11) % 400);
                const PixelBudget::Hold hold(budget, pixels);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    held += pixels;
                    ++holders;
                    mostHeld = std::max(mostHeld, held);
                    if (held > 1000 && holders > 1) overWithOthers = true;
                }
                std::this_thread::yield();  // the image being drawn
                std::lock_guard<std::mutex> lock(mutex);
                held -= pixels;
                --holders;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_FALSE(overWithOthers);
    EXPECT_LE(mostHeld, 1500u);
}

TEST(PixelBudgets, GrantUntilTheTotalIsSpent) {
    PixelBudget budget(PixelLimits{1000, 600, 600});
    const struct {
        uint64_t pixels, images;
        PixelBudget::Grant grant;
    } steps[] = {
        {600, 1, PixelBudget::Grant::Granted}, {601, 1, PixelBudget::Grant::TooLarge},
        {500, 1, PixelBudget::Grant::Spent},   {150, 3, PixelBudget::Grant::Spent},
        {100, 3, PixelBudget::Grant::Granted}, {50, 2, PixelBudget::Grant::Granted},
        {1, 1, PixelBudget::Grant::Spent},     {0, 1, PixelBudget::Grant::Granted},
    };
    for (const auto& s : steps) EXPECT_EQ(budget.take(s.pixels, s.images), s.grant) << s.pixels << " x " << s.images;
    EXPECT_EQ(budget.taken(), 1000u);
}
