/*
 * Checks the conversion of premultiplied ARGB pixels to straight RGBA, and the PNG files saved
 * from them. The conversion tests feed small literal rows to straightRgba and compare exact bytes,
 * including the colour that spreads into fully transparent pixels. The file tests build a Cairo
 * surface from a pixel vector, save it, load it back and expect the bytes straightRgba gives for
 * that same vector, so they depend on the conversion tests for the pixel values themselves. Random
 * pictures come from fixed seeds, so a failure repeats on the next run.
 */
#include "PngWriter.h"

#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Image.h"
#include "RgbaImage.h"

using namespace swfimport;
using namespace testsupport;

namespace {

// A Cairo image holding premultiplied ARGB pixels, rows packed.
SurfacePtr imageOf(int width, int height, const std::vector<uint32_t>& argb) {
    // argb must hold at least width * height pixels, since nothing here checks its size.
    SurfacePtr image = createImage(width, height);
    // Cairo requires a flush before its pixel memory is touched directly, and the mark_dirty call
    // below tells it that the memory has changed.
    cairo_surface_flush(image.get());
    uint8_t* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    // The surface is stepped by Cairo's stride, which counts bytes, while argb is indexed by width
    // in pixels. The two must not be mixed should a stride ever be wider than its row.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = argb[size_t(y) * size_t(width) + size_t(x)];
    cairo_surface_mark_dirty(image.get());
    return image;
}

// Returns a vector rather than four loose bytes, so that one EXPECT_EQ compares a whole pixel and
// prints all its channels. The position is not checked against the buffer.
std::vector<uint8_t> rgbaOf(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

using Rgba = std::vector<uint8_t>;

}  // namespace

TEST(StraightRgba, UnpremultipliesWithRounding) {
    struct Case {
        uint32_t argb;
        Rgba expected;
    } cases[] = {
        {0x80400080, {128, 0, 255, 128}},  // 64 -> (64 + 16320) / 128, 128 -> (64 + 32640) / 128
        {0xFF123456, {0x12, 0x34, 0x56, 255}},
        {0x01010101, {255, 255, 255, 1}},
        {0x02010000, {128, 0, 0, 2}},  // (1 + 255) / 2
        {0x40FF0000, {255, 0, 0, 64}},  // brighter than its alpha allows: capped
        {0x00000000, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The pixel is a native-endian 32-bit word with alpha in its top byte, so it is written as
        // a number and only then viewed as bytes.
        const uint32_t pixel = c.argb;
        EXPECT_EQ(straightRgba(reinterpret_cast<const uint8_t*>(&pixel), 1, 1, 4), c.expected) << std::hex << c.argb;
    }
    // The same pixels, and opaque ones between them, in one long row (as
    // pictures have): each comes out as it does alone.
    std::vector<uint32_t> row;
    // Gives a row of 50 pixels: five rounds of five cases, each followed by an opaque pixel of
    // changing colour. The all-zero case is left out because beside coloured neighbours it would
    // take on their colour, and so differ from its result alone.
    for (int i = 0; i < 5; ++i)
        for (const Case& c : cases)
            if (c.argb != 0) row.insert(row.end(), {c.argb, 0xFF000000u | uint32_t(i * 0x102030)});
    const Rgba out = straightRgba(reinterpret_cast<const uint8_t*>(row.data()), int(row.size()), 1,
                                  int(row.size()) * 4);
    for (size_t x = 0; x < row.size(); ++x)
        EXPECT_EQ(rgbaOf(out, int(row.size()), int(x), 0),
                  straightRgba(reinterpret_cast<const uint8_t*>(&row[x]), 1, 1, 4))
            << std::hex << row[x];
}

TEST(StraightRgba, BleedsColourTwoPixelsOut) {
    // A row: opaque red, transparent, opaque blue, then five transparent pixels.
    std::vector<uint32_t> row = {0xFFFF0000, 0, 0xFF0000FF, 0, 0, 0, 0, 0};
    const Rgba out = straightRgba(reinterpret_cast<const uint8_t*>(row.data()), 8, 1, 8 * 4);
    // The mean is truncated: (255 + 0) / 2 gives 127 for both red and blue.
    EXPECT_EQ(rgbaOf(out, 8, 1, 0), (Rgba{127, 0, 127, 0})) << "the mean of both neighbours, alpha kept";
    EXPECT_EQ(rgbaOf(out, 8, 3, 0), (Rgba{0, 0, 255, 0})) << "first pass";
    EXPECT_EQ(rgbaOf(out, 8, 4, 0), (Rgba{0, 0, 255, 0})) << "second pass";
    EXPECT_EQ(rgbaOf(out, 8, 5, 0), (Rgba{0, 0, 0, 0})) << "three pixels away";

    // The second pass takes only what the first one coloured, including
    // diagonals: a green pixel in the corner of a 4 x 4 image.
    std::vector<uint32_t> square(16, 0);
    square[0] = 0x80008000;  // half-transparent green
    // The corner pixel has green 128 at alpha 128, which becomes 255. The first pass reaches
    // (1,1). In the second, (1,1) is the only coloured neighbour of (2,2), and (3,3) stays out of
    // reach.
    const Rgba s = straightRgba(reinterpret_cast<const uint8_t*>(square.data()), 4, 4, 16);
    EXPECT_EQ(rgbaOf(s, 4, 1, 1), (Rgba{0, 255, 0, 0}));
    EXPECT_EQ(rgbaOf(s, 4, 2, 2), (Rgba{0, 255, 0, 0}));
    EXPECT_EQ(rgbaOf(s, 4, 3, 3), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(rgbaOf(s, 4, 0, 0), (Rgba{0, 255, 0, 128}));
}

TEST(StraightRgba, ReadsRowsThroughTheirStride) {
    // Two rows of two pixels, each row padded to 16 bytes with garbage.
    std::vector<uint32_t> padded = {0xFFFFFFFF, 0xFF000000, 0xDEADBEEF, 0xDEADBEEF,
                                    0xFF00FF00, 0xFFFF0000, 0xDEADBEEF, 0xDEADBEEF};
    // With width 2 and stride 16, the last 8 bytes of each row must be skipped. Reading the rows
    // as packed would put 0xDEADBEEF into the second one.
    const Rgba out = straightRgba(reinterpret_cast<const uint8_t*>(padded.data()), 2, 2, 16);
    EXPECT_EQ(out, (Rgba{255, 255, 255, 255, 0, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255}));
}

TEST(SavePng, WritesWhatDecodesBackToTheStraightPixels) {
    std::mt19937 random(7);
    struct Case {
        const char* name;
        int width, height;
        bool noise;
    } cases[] = {
        {"one pixel", 1, 1, true},
        {"odd sizes", 37, 5, true},
        {"a tall column", 1, 300, false},
        {"a large soft picture", 700, 300, false},
        {"a large noisy picture", 512, 512, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> argb(size_t(c.width) * size_t(c.height));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Without noise, alpha climbs by 7 per column and 3 per row and wraps at 256: in
                // the first row x = 36 gives 252 and x = 37 gives 3.
                const uint32_t a = c.noise ? random() & 0xFF : uint32_t(x * 7 + y * 3) & 0xFF;
                // Every colour stays at or below alpha, as premultiplied pixels require. With a =
                // 5, red and blue lie in 0 to 5 and green is 2; with a = 0 all three are 0.
                const uint32_t r = a ? random() % (a + 1) : 0, g = a / 2, b = (x + y) % (a + 1);
                argb[size_t(y) * size_t(c.width) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        const SurfacePtr image = imageOf(c.width, c.height, argb);
        const Rgba expected = straightRgba(reinterpret_cast<const uint8_t*>(argb.data()), c.width, c.height,
                                           c.width * 4);
        const auto path = dir.path() / "out.png";
        // All cases write to the same path, so a failed save must end the test here, or the
        // previous picture would be read back.
        ASSERT_TRUE(savePng(image.get(), path.string()));
        const RgbaImage back = loadPng(path);
        ASSERT_EQ(back.width, c.width);
        ASSERT_EQ(back.height, c.height);
        EXPECT_EQ(back.rgba, expected);
        // libpng, behind Cairo's reader, checks every chunk's CRC and the zlib stream.
        SurfacePtr strict(cairo_image_surface_create_from_png(path.string().c_str()));
        EXPECT_EQ(cairo_surface_status(strict.get()), CAIRO_STATUS_SUCCESS);
    }
}

TEST(SavePng, RefusesWhatCannotBeWritten) {
    TempDir dir;
    const SurfacePtr image = imageOf(2, 2, {0xFF000000, 0, 0, 0xFF000000});
    EXPECT_FALSE(savePng(image.get(), (dir.path() / "missing" / "folder" / "a.png").string()));
    EXPECT_FALSE(savePng(nullptr, (dir.path() / "b.png").string()));
    // For a negative width Cairo returns a surface in an error state, not null, so this differs
    // from the nullptr case above.
    SurfacePtr broken(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, 5));
    EXPECT_FALSE(savePng(broken.get(), (dir.path() / "c.png").string()));
    SurfacePtr wrongFormat(cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4));
    EXPECT_FALSE(savePng(wrongFormat.get(), (dir.path() / "d.png").string()));
    // A refused save must leave neither a partial file nor a newly made "missing" folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(StraightRgba, BleedsLikeTheNeighbourRuleOnScatteredPixels) {
    // The rule spelled out pixel by pixel, against which the writer's faster
    // walk over rows is checked.
    auto reference = [](Rgba rgba, int width, int height) {
        // Marks pixels whose colour may be passed on. Alpha alone cannot tell this after the first
        // pass, because coloured pixels keep alpha 0.
        std::vector<uint8_t> known(size_t(width) * size_t(height));
        for (size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] != 0;
        for (int pass = 0; pass < 2; ++pass) {
            // Pixels coloured in this pass are noted in next only. Marking them in known at once
            // would let colour run along the scan direction within a single pass.
            std::vector<uint8_t> next = known;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const size_t at = size_t(y * width + x);
                    if (known[at]) continue;
                    unsigned sum[3] = {0, 0, 0}, count = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= width || ny >= height || !known[size_t(ny * width + nx)])
                                continue;
                            for (int c = 0; c < 3; ++c) sum[c] += rgba[size_t(ny * width + nx) * 4 + size_t(c)];
                            ++count;
                        }
                    }
                    if (count == 0) continue;
                    for (int c = 0; c < 3; ++c) rgba[at * 4 + size_t(c)] = uint8_t(sum[c] / count);
                    next[at] = 1;
                }
            }
            known = next;
        }
        return rgba;
    };
    std::mt19937 random(11);
    // The last two: rows of several runs of eight pixels and a part, with
    // art so sparse that most runs have nothing to colour.
    const std::tuple<int, int, int> sizes[] = {{1, 1, 2},     {9, 1, 4},   {1, 9, 4},   {17, 13, 30},
                                               {40, 31, 200}, {70, 23, 6}, {67, 9, 2}};
    for (const auto& [width, height, density] : sizes) {
        std::vector<uint32_t> argb(size_t(width) * size_t(height), 0);
        // Density counts in units of half a percent: 30 colours about 15% of the pixels, and 200
        // makes every one opaque, leaving nothing to bleed into.
        for (uint32_t& p : argb)
            if (int(random() % 1000) < density * 5) p = 0xFF000000u | (random() & 0xFFFFFF);
        const Rgba out = straightRgba(reinterpret_cast<const uint8_t*>(argb.data()), width, height, width * 4);
        Rgba plain(argb.size() * 4);
        // Pixels here are either opaque or zero, so premultiplied and straight values agree and
        // only the byte order changes: shifts of 16, 8, 0 and 24 pick red, green, blue and alpha.
        for (size_t i = 0; i < argb.size(); ++i)
            for (int c = 0; c < 4; ++c) plain[i * 4 + size_t(c)] = uint8_t(argb[i] >> (c == 3 ? 24 : 16 - 8 * c));
        EXPECT_EQ(out, reference(plain, width, height)) << width << "x" << height;
    }
}

TEST(PngWriterReuse, KeepsNothingOfOneImageInTheNext) {
    // One writer, as a drawing thread keeps it, over images of changing sizes.
    std::mt19937 random(5);
    PngWriter writer;
    TempDir dir;
    // Sizes shrink, grow and return, and 30x90 and 90x30 share a pixel count but not a row length.
    // The first element names std::pair to fix the list's type for the bare braces after it.
    for (const auto& [width, height] : {std::pair{64, 48}, {7, 3}, {64, 48}, {1, 1}, {30, 90}, {90, 30}}) {
        std::vector<uint32_t> argb(size_t(width) * size_t(height), 0);
        for (uint32_t& p : argb)
            if (random() % 4 == 0) p = 0xFF000000u | (random() & 0xFFFFFF);
        const SurfacePtr image = imageOf(width, height, argb);
        const auto path = dir.path() / (std::to_string(width) + "x" + std::to_string(height) + ".png");
        ASSERT_TRUE(writer.save(image.get(), path.string()));
        const Rgba fresh = straightRgba(reinterpret_cast<const uint8_t*>(argb.data()), width, height, width * 4);
        EXPECT_EQ(loadPng(path).rgba, fresh) << width << "x" << height;
    }
}
