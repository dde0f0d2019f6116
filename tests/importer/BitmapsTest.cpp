#include "Bitmaps.h"
#include "RasterizerImpl.h"

#include <algorithm>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "RasterMovie.h"
#include "RgbaImage.h"
#include "SwfBuilder.h"
#include "SwfIndex.h"

using namespace swfimport;
using namespace testsupport;

namespace {

using ByteList = std::vector<uint8_t>;

ByteList withId(uint16_t id, const ByteList& data) {
    ByteList body{uint8_t(id), uint8_t(id >> 8)};
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

ByteList concat(std::initializer_list<ByteList> parts) {
    ByteList out;
    for (const ByteList& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const ByteList kSoi{0xFF, 0xD8}, kEoi{0xFF, 0xD9};

// A movie of the fixtures with the rasteriser over it.
RasterMovie realMovie(const std::string& path) { return RasterMovie(readFile(fixture(path))); }

// The JPEG stream of a real file's DefineBitsJPEG3 (an 8x8 image), and its
// alpha plane.
struct RealJpeg {
    ByteList jpeg, alpha;
};
RealJpeg realJpeg() {
    const RasterMovie movie = realMovie("ruffle/swf/tests/swfs/DefineBitsJpeg3.swf");
    const auto found = movie.index().tags.find(1);
    if (found == movie.index().tags.end()) return {};
    const Tag& tag = found->second;
    const uint32_t alphaOffset = readU32(tag.data + 2);
    return RealJpeg{ByteList(tag.data + 6, tag.data + 6 + alphaOffset),
                    ByteList(tag.data + 6 + alphaOffset, tag.data + tag.length)};
}

// Position of the frame header (SOF0 or SOF2): the tables come before it.
size_t frameStart(const ByteList& jpeg) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
    return 0;
}

ByteList jpeg3Body(uint16_t code, const ByteList& image, const ByteList& alpha) {
    Bytes b;
    b.u16(1).u32(uint32_t(image.size()));
    if (code == 90) b.u16(0);
    return b.raw(image).raw(alpha).data;
}

void expectSamePixels(const Bitmap* a, const Bitmap* b) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->width, b->width);
    EXPECT_EQ(a->height, b->height);
    EXPECT_EQ(a->pixels, b->pixels);
}

// A PNG file as premultiplied ARGB words.
std::vector<uint32_t> premultipliedPng(const ByteList& png, int& width, int& height) {
    int channels = 0;
    unsigned char* p = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 4);
    std::vector<uint32_t> out;
    for (int i = 0; p && i < width * height; ++i) {
        const uint32_t a = p[i * 4 + 3];
        out.push_back(packArgb(a, p[i * 4] * a / 255, p[i * 4 + 1] * a / 255, p[i * 4 + 2] * a / 255));
    }
    stbi_image_free(p);
    return out;
}

}  // namespace

TEST(Lossless, DecodesEveryFormat) {
    struct Case {
        const char* name;
        uint16_t code;
        uint8_t format;
        uint16_t width, height;
        ByteList pixels;
        uint8_t tableSizeMinusOne;
        std::vector<uint32_t> expected;
    } cases[] = {
        // Rows of three index bytes padded to four; index 5 is past the table.
        {"colour-mapped RGB", 20, 3, 3, 2,
         {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0, 1, 5, 9, 1, 0, 0, 9}, 1,
         {0xFF102030, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFF102030, 0xFF102030}},
        {"colour-mapped RGBA", 36, 3, 2, 1, {0x08, 0x00, 0x00, 0x80, 0, 0, 0, 0, 0, 1, 7, 7}, 1, {0x80080000, 0}},
        // One 15-bit pixel per row, padded to four bytes.
        {"15-bit", 20, 4, 1, 3, {0x7F, 0xFF, 0, 0, 0x7C, 0x00, 0, 0, 0x00, 0x01, 0, 0}, 0,
         {0xFFFFFFFF, 0xFFFF0000, 0xFF000008}},
        {"32-bit without alpha", 20, 5, 2, 1, {0x00, 1, 2, 3, 0x40, 4, 5, 6}, 0, {0xFF010203, 0xFF040506}},
        {"32-bit premultiplied", 36, 5, 2, 1, {0x00, 0, 0, 0, 0x40, 4, 5, 6}, 0, {0, 0x40040506}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteList body = losslessBody(1, c.format, c.width, c.height, c.pixels, c.tableSizeMinusOne);
        const auto bitmap = decodeLossless(tagOf(c.code, body));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        EXPECT_EQ(bitmap->pixels, c.expected);
    }
}

TEST(Lossless, RefusesShortAndUnknownData) {
    const ByteList fourPixels(16, 0xAB);
    struct Case {
        const char* name;
        uint16_t code;
        ByteList body;
    } cases[] = {
        {"zero width", 36, losslessBody(1, 5, 0, 2, fourPixels)},
        {"zero height", 36, losslessBody(1, 5, 2, 0, fourPixels)},
        {"unknown format", 36, losslessBody(1, 6, 2, 2, fourPixels)},
        {"too few pixels", 36, losslessBody(1, 5, 3, 2, fourPixels)},
        {"colour table larger than the data", 20, losslessBody(1, 3, 4, 1, ByteList(10, 0), 255)},
        {"header cut", 20, {1, 0, 5, 2, 0, 2}},
        {"colour-table size missing", 20, {1, 0, 3, 2, 0, 2, 0}},
        {"not zlib", 36, concat({{1, 0, 5, 1, 0, 1, 0}, ByteList(8, 0x55)})},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeLossless(tagOf(c.code, c.body)), nullptr) << c.name;
}

TEST(Lossless, MatchesTheSourceImages) {
    struct Case {
        const char* swf;
        const char* png;
    } cases[] = {
        {"ruffle/swf/tests/swfs/DefineBitsLossless.swf", "ruffle/swf/tests/swfs/dummy.png"},
        {"ruffle/swf/tests/swfs/DefineBitsLossless2.swf", "ruffle/swf/tests/swfs/dummy-alpha.png"},
    };
    for (const Case& c : cases) {
        if (fixtureMissing({fixture(c.swf), fixture(c.png)})) continue;
        const RasterMovie movie = realMovie(c.swf);
        const Bitmap* bitmap = movie.raster->bitmap(1);
        int w = 0, h = 0;
        const std::vector<uint32_t> expected = premultipliedPng(readFile(fixture(c.png)), w, h);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->pixels.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(int(bitmap->pixels[i] >> shift & 0xFF), int(expected[i] >> shift & 0xFF), 1) << c.swf;
    }
}

TEST(JpegStreams, JoinsPiecesBetweenSegments) {
    const ByteList app{0xFF, 0xE0, 0x00, 0x06, 0xFF, 0xD9, 0xFF, 0xD8};  // a seam inside a segment's payload
    const ByteList dqt{0xFF, 0xDB, 0x00, 0x04, 0x01, 0x02};
    const ByteList sos{0xFF, 0xDA, 0x00, 0x02};
    const ByteList scan{0x12, 0xFF, 0x00, 0xFF, 0xD9, 0xFF, 0xD8, 0x34};  // and one after the scan starts
    struct Case {
        const char* name;
        ByteList in, out;
    } cases[] = {
        {"tables and image glued", concat({kSoi, dqt, kEoi, kSoi, sos, scan}), concat({kSoi, dqt, sos, scan})},
        {"twice", concat({kSoi, kEoi, kSoi, dqt, kEoi, kSoi, sos}), concat({kSoi, dqt, sos})},
        {"a seam inside a segment stays", concat({kSoi, app, sos, scan}), concat({kSoi, app, sos, scan})},
        {"one stream", concat({kSoi, dqt, sos, scan, kEoi}), concat({kSoi, dqt, sos, scan, kEoi})},
        {"not a JPEG", {0x89, 'P', 'N', 'G', 0xFF, 0xD9, 0xFF, 0xD8}, {0x89, 'P', 'N', 'G', 0xFF, 0xD9, 0xFF, 0xD8}},
        {"segment longer than the data", concat({kSoi, {0xFF, 0xDB, 0x10, 0x00, 1}}),
         concat({kSoi, {0xFF, 0xDB, 0x10, 0x00, 1}})},
        {"cut in a marker", concat({kSoi, {0xFF}}), concat({kSoi, {0xFF}})},
    };
    for (const Case& c : cases) EXPECT_EQ(joinJpegStreams(c.in), c.out) << c.name;
}

TEST(JpegBits, DecodesEveryWayTheStreamIsStored) {
    SKIP_WITHOUT_FIXTURE(fixture("ruffle/swf/tests/swfs/DefineBitsJpeg3.swf"));
    const RealJpeg real = realJpeg();
    ASSERT_GT(real.jpeg.size(), 4u);
    const size_t split = frameStart(real.jpeg);
    ASSERT_GT(split, 2u);
    const ByteList tables = concat({ByteList(real.jpeg.begin(), real.jpeg.begin() + ptrdiff_t(split)), kEoi});
    const ByteList image = concat({kSoi, ByteList(real.jpeg.begin() + ptrdiff_t(split), real.jpeg.end())});
    const ByteList seam = concat({kEoi, kSoi});

    const auto plain = decodeJpegBits(1, tagOf(21, withId(1, real.jpeg)), {});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->width, 8);
    for (uint32_t p : plain->pixels) EXPECT_EQ(p >> 24, 255u);

    struct Case {
        const char* name;
        uint16_t code;
        ByteList body;
        ByteList jpegTables;
    } cases[] = {
        {"JPEG2 with a leading seam", 21, withId(1, concat({seam, real.jpeg})), {}},
        {"JPEG2 glued from tables and image", 21, withId(1, concat({tables, image})), {}},
        {"DefineBits with shared tables", 6, withId(1, image), tables},
        {"DefineBits with shared tables and a leading seam", 6, withId(1, concat({seam, image})), tables},
        {"DefineBits with tables short of the mark", 6, withId(1, real.jpeg), {0xFF, 0xD8, 0xFF, 0xD9}},
        {"JPEG3 without alpha data", 35, jpeg3Body(35, real.jpeg, {}), {}},
        {"JPEG3 whose alpha plane is the wrong size", 35, jpeg3Body(35, real.jpeg, zlibCompress(ByteList(63, 0))), {}},
        {"JPEG4 whose alpha plane is not zlib", 90, jpeg3Body(90, real.jpeg, {1, 2, 3}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeJpegBits(1, tagOf(c.code, c.body), c.jpegTables);
        expectSamePixels(decoded.get(), plain.get());
    }
}

TEST(JpegBits, AppliesAlphaPlanesToPremultipliedJpegOnly) {
    SKIP_WITHOUT_FIXTURE(fixture("ruffle/swf/tests/swfs/DefineBitsJpeg3.swf"), fixture("ruffle/swf/tests/swfs/dummy-alpha.png"));
    const RealJpeg real = realJpeg();
    const auto plain = decodeJpegBits(1, tagOf(21, withId(1, real.jpeg)), {});
    ASSERT_NE(plain, nullptr);

    // A plane of 0x60: every colour channel is capped at it.
    const ByteList plane(64, 0x60);
    for (uint16_t code : {uint16_t(35), uint16_t(90)}) {
        const auto withPlane = decodeJpegBits(1, tagOf(code, jpeg3Body(code, real.jpeg, zlibCompress(plane))), {});
        ASSERT_NE(withPlane, nullptr);
        for (size_t i = 0; i < 64; ++i) {
            const uint32_t p = withPlane->pixels[i], q = plain->pixels[i];
            EXPECT_EQ(p >> 24, 0x60u);
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_EQ(p >> shift & 0xFF, std::min<uint32_t>(q >> shift & 0xFF, 0x60)) << code << " at " << i;
        }
    }

    // The real file's own plane gives the source image with its alpha.
    const auto real3 = decodeJpegBits(1, tagOf(35, jpeg3Body(35, real.jpeg, real.alpha)), {});
    int w = 0, h = 0;
    const std::vector<uint32_t> expected = premultipliedPng(readFile(fixture("ruffle/swf/tests/swfs/dummy-alpha.png")), w, h);
    ASSERT_NE(real3, nullptr);
    ASSERT_EQ(real3->pixels.size(), expected.size());
    // The authoring tool rounded the source alpha 127 to 128.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(int(real3->pixels[i] >> 24), int(expected[i] >> 24), 1) << i;

    // PNG data keeps its own straight alpha, also in a JPEG3 with a plane.
    const ByteList png = readFile(fixture("ruffle/swf/tests/swfs/dummy-alpha.png"));
    for (uint16_t code : {uint16_t(21), uint16_t(35)}) {
        const ByteList body = code == 21 ? withId(1, png) : jpeg3Body(35, png, zlibCompress(plane));
        const auto decoded = decodeJpegBits(1, tagOf(code, body), {});
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->pixels, expected) << code;
    }
}

TEST(JpegBits, GluedStreamsOfRealFilesDecode) {
    struct Case {
        const char* swf;
        int width, height;
    } cases[] = {
        {"ruffle/swf/tests/swfs/DefineBitsJpeg2-MX.swf", 5, 5},
        {"ruffle/swf/tests/swfs/DefineBits-JpegTables-MX.swf", 6, 5},
        {"gnash/testsuite/samples/gradient-tests.swf", 0, 0},
    };
    for (const Case& c : cases) {
        if (fixtureMissing(fixture(c.swf))) continue;
        const RasterMovie movie = realMovie(c.swf);
        const Bitmap* decoded = movie.raster->bitmap(1);
        ASSERT_NE(decoded, nullptr) << c.swf;
        if (c.width) {
            EXPECT_EQ(decoded->width, c.width);
            EXPECT_EQ(decoded->height, c.height);
        }
    }
}

// Both movies show their JPEG (4:2:0, 512 x 512) at one pixel per stage
// pixel, unrotated and on whole pixels: the first in a panel, the second as
// a large shape, across its 16-pixel blocks' edges. Each of the reference's
// pixels is a decoded pixel as the player decoded it, and so is each of
// ours. Upsampled by libjpeg-turbo's smooth filter, which blends chroma across
// the blocks' edges, one pixel in twenty differs by 4 to 30 levels; with
// libjpeg's own colour conversion, red and blue come out half a level high
// on average, green a level low.
TEST(JpegBits, DecodeAsThePlayerDecodes) {
    const struct Case {
        const char* folder;
        int left, top, right, bottom;  // the stage pixels that show the bitmap
        int bitmapX, bitmapY;          // where its pixel (0, 0) stands on the stage
    } cases[] = {
        {"ruffle/tests/tests/swfs/from_shumway/acid/acid-bitmap-fill/", 24, 32, 182, 172, -153, -154},
        {"ruffle/tests/tests/swfs/from_shumway/acid/acid-bitmap-fill-2/", 100, 100, 550, 400, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = c.folder;
        if (fixtureMissing({fixture(folder + "test.swf"), fixture(folder + "output.expected.png")})) continue;
        const RasterMovie movie = realMovie(folder + "test.swf");
        const Bitmap* decoded = movie.raster->bitmap(1);
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(decoded->width, 512);
        ASSERT_EQ(decoded->height, 512);
        const RgbaImage expected = loadPng(fixture(folder + "output.expected.png"));
        ASSERT_TRUE(expected.valid());
        size_t differing = 0;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x) {
                const uint32_t p = decoded->pixels[size_t(y - c.bitmapY) * 512 + size_t(x - c.bitmapX)];
                const auto e = expected.at(x, y);
                bool same = true;
                for (int channel = 0; channel < 3; ++channel) same &= (p >> (16 - 8 * channel) & 0xFF) == e[size_t(channel)];
                differing += !same;
            }
        EXPECT_EQ(differing, 0u);
    }
}

// A progressive stream is decoded a scan at a time over the whole picture;
// one of hundreds of scans is a stream made to keep the decoder busy.
TEST(JpegBits, StreamsOfEndlessScansAreRefused) {
    const ByteList quantisation = concat({{0x00}, ByteList(64, 1)});
    const ByteList frame = {8, 0, 8, 0, 8, 1, 1, 0x11, 0};
    // DC table 0 and AC table 0: one symbol each, 0 (no difference; end of
    // block), coded "0".
    const ByteList huffman = concat({huffmanTable(0x00, {1}), huffmanTable(0x10, {1})});
    const ByteList dcScan = concat({jpegSegment(0xDA, {1, 1, 0x00, 0, 0, 0}), {0x7F}});
    const ByteList acScan = concat({jpegSegment(0xDA, {1, 1, 0x00, 1, 63, 0}), {0x7F}});
    const auto stream = [&](int acScans) {
        ByteList out = concat({kSoi, jpegSegment(0xDB, quantisation), jpegSegment(0xC2, frame),
                               jpegSegment(0xC4, huffman), dcScan});
        for (int i = 0; i < acScans; ++i) out = concat({out, acScan});
        return concat({out, kEoi});
    };
    const auto few = decodeJpegBits(1, tagOf(21, withId(1, stream(20))), {});
    ASSERT_NE(few, nullptr);
    EXPECT_EQ(few->width, 8);
    LogCapture log;
    EXPECT_EQ(decodeJpegBits(1, tagOf(21, withId(1, stream(600))), {}), nullptr);
    EXPECT_TRUE(log.contains("Import: bitmap 1 could not be decoded (more than 500 scans)"));
}

TEST(JpegBits, TakeTheFirstTablesThatHoldAnything) {
    SKIP_WITHOUT_FIXTURE(fixture("ruffle/swf/tests/swfs/DefineBitsJpeg3.swf"));
    const RealJpeg real = realJpeg();
    const size_t split = frameStart(real.jpeg);
    ASSERT_GT(split, 2u);
    const ByteList tables = concat({ByteList(real.jpeg.begin(), real.jpeg.begin() + ptrdiff_t(split)), kEoi});
    const ByteList image = concat({kSoi, ByteList(real.jpeg.begin() + ptrdiff_t(split), real.jpeg.end())});
    SwfBuilder b;
    b.tag(8, ByteList{}).tag(8, tables).tag(8, ByteList{1, 2, 3, 4, 5, 6}).tag(6, withId(3, image));
    b.tag(21, withId(4, real.jpeg));
    const RasterMovie movie(b.build());
    Rasterizer::Impl& raster = *movie.raster;
    EXPECT_EQ(raster.jpegTables, tables);
    expectSamePixels(raster.bitmap(3), raster.bitmap(4));
    EXPECT_EQ(raster.bitmap(3), raster.bitmap(3));  // decoded once, kept
    EXPECT_EQ(raster.bitmap(5), nullptr);
}

TEST(JpegBits, LogsWhatCannotBeDecodedAndSurvivesCuts) {
    LogCapture log;
    const ByteList junk = withId(7, {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 1, 2, 3});
    EXPECT_EQ(decodeJpegBits(7, tagOf(21, junk), {}), nullptr);
    EXPECT_EQ(log.count("Import: bitmap 7 could not be decoded ("), 1u);
    // A format stb_image knows but a SWF cannot hold.
    EXPECT_EQ(decodeJpegBits(7, tagOf(21, withId(7, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0})), {}), nullptr);
    for (uint16_t code : {uint16_t(35), uint16_t(90)})
        for (uint32_t length = 0; length < 9; ++length)
            EXPECT_EQ(decodeJpegBits(7, Tag{code, junk.data(), std::min<uint32_t>(length, uint32_t(junk.size()))}, {}),
                      nullptr);
    EXPECT_EQ(decodeJpegBits(7, Tag{20, junk.data(), uint32_t(junk.size())}, {}), nullptr);

    SKIP_WITHOUT_FIXTURE(fixture("ruffle/swf/tests/swfs/DefineBitsJpeg3.swf"));
    const RealJpeg real = realJpeg();
    const ByteList body = jpeg3Body(35, real.jpeg, real.alpha);
    for (size_t cut = 0; cut < body.size(); cut += 3) decodeJpegBits(1, Tag{35, body.data(), uint32_t(cut)}, {});
}

TEST(Images, BitmapsGetASurfaceOfTheirOwnForEachUse) {
    Bitmap bitmap;
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.pixels = {0xFFFF0000, 0x80008000, 0, 0xFF0000FF, 0xFFFFFFFF, 0x40404040};
    const std::vector<uint32_t> before = bitmap.pixels;
    std::vector<uint32_t> copies[4];
    std::vector<std::thread> threads;
    for (auto& copy : copies) {
        threads.emplace_back([&bitmap, &copy] {
            const SurfacePtr source = surfaceOf(bitmap);
            const SurfacePtr target = createImage(3, 2);
            if (!source || !target) return;
            const CanvasPtr canvas = createCanvas(target.get());
            cairo_set_source_surface(canvas.get(), source.get(), 0, 0);
            cairo_paint(canvas.get());
            cairo_surface_flush(target.get());
            const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target.get()));
            copy.assign(data, data + 6);
        });
    }
    for (std::thread& t : threads) t.join();
    for (const auto& copy : copies) EXPECT_EQ(copy, before);
    EXPECT_EQ(bitmap.pixels, before);

    Bitmap broken = bitmap;
    broken.pixels.pop_back();
    EXPECT_EQ(surfaceOf(broken), nullptr);
    EXPECT_EQ(surfaceOf(Bitmap{}), nullptr);
    EXPECT_EQ(createImage(0, 5), nullptr);
    EXPECT_EQ(createImage(40000, 1), nullptr);
}

// stb_image's decoder, which reads the game program's .jpg sheets, trusts the
// segments that size its tables: a stream whose segments lie about their
// contents never reaches it. The importer's decoder refuses such streams
// itself.
TEST(JpegSegments, OnlyStreamsWhoseSegmentsHoldWhatTheySayAreDecoded) {
    const ByteList jpeg = jpegImage(24, 16);
    ASSERT_TRUE(jpegSegmentsSound(jpeg.data(), jpeg.size()));
    ByteList cutShort = huffmanTable(0x00, {3});
    cutShort.pop_back();
    const ByteList full = huffmanTable(0x10, {0, 0, 0, 0, 0, 0, 0, 0, 255, 1});
    const ByteList overfull = huffmanTable(0x10, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2});
    // A copy of the stream with one byte of the body of its first `marker` segment changed.
    const auto patched = [&jpeg](uint8_t marker, size_t at, uint8_t value) {
        ByteList out = jpeg;
        size_t p = 2;
        while (p + 3 < out.size() && out[p] == 0xFF && out[p + 1] != marker) p += 2 + (size_t(out[p + 2]) << 8 | out[p + 3]);
        EXPECT_LT(p + 4 + at, out.size()) << "no segment " << int(marker);
        if (p + 4 + at < out.size()) out[p + 4 + at] = value;
        return out;
    };
    const struct {
        const char* name;
        ByteList stream;
        bool sound;
    } cases[] = {
        {"a table of 256 symbols", withJpegSegment(jpeg, jpegSegment(0xC4, full)), true},
        {"a table of 257 symbols", withJpegSegment(jpeg, jpegSegment(0xC4, overfull)), false},
        {"tables shorter than their segment",
         withJpegSegment(jpeg, jpegSegment(0xC4, concat({huffmanTable(0x00, {1}), ByteList{0}}))), false},
        {"a table past its segment", withJpegSegment(jpeg, jpegSegment(0xC4, cutShort)), false},
        {"a Huffman slot past the fourth", withJpegSegment(jpeg, jpegSegment(0xC4, huffmanTable(0x04, {1}))), false},
        {"a quantisation table of 16-bit values",
         withJpegSegment(jpeg, jpegSegment(0xDB, concat({{0x11}, ByteList(128, 1)}))), true},
        {"a quantisation precision of 2", withJpegSegment(jpeg, jpegSegment(0xDB, concat({{0x20}, ByteList(64, 1)}))), false},
        {"a frame header longer than its components",
         withJpegSegment(jpeg, jpegSegment(0xC0, {8, 0, 16, 0, 24, 1, 1, 0x11, 0, 0})), false},
        {"a scan header shorter than its components", withJpegSegment(jpeg, jpegSegment(0xDA, {2, 1, 0, 0, 63, 0})), false},
        {"a restart interval of three bytes", withJpegSegment(jpeg, jpegSegment(0xDD, {0, 4, 0})), false},
        {"a segment running past the end", concat({kSoi, ByteList{0xFF, 0xE0, 0x10, 0x00, 1, 2}}), false},
        {"a comment of any bytes", withJpegSegment(jpeg, jpegSegment(0xFE, {0xFF, 0xC4, 0xFF, 0xDA})), true},
        // Fill bytes before the start-of-image marker: the decoder takes the stream as JPEG all the same.
        {"fill bytes first", concat({{0xFF, 0xFF}, jpeg}), true},
        {"fill bytes before a table of 257 symbols",
         concat({{0xFF, 0xFF}, withJpegSegment(jpeg, jpegSegment(0xC4, overfull))}), false},
        // The decoder never clears its tables: one that no segment defined holds whatever lay in memory.
        {"a scan naming a Huffman table never defined", patched(0xDA, 2, 0x22), false},
        {"a frame naming a quantisation table never defined", patched(0xC0, 8, 3), false},
        {"not a JPEG", ByteList{0x89, 'P', 'N', 'G'}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jpegSegmentsSound(c.stream.data(), c.stream.size()), c.sound) << c.name;
        LogCapture log;
        const auto decoded = decodeJpegBits(1, tagOf(21, withId(1, c.stream)), {});
        if (!c.sound) {
            EXPECT_EQ(decoded, nullptr) << c.name;
            EXPECT_TRUE(log.contains("Import: bitmap 1 could not be decoded (")) << c.name;
        }
    }
    // The sound stream decodes to its size; the largest picture decoded is bounded.
    const auto decoded = decodeJpegBits(1, tagOf(21, withId(1, jpeg)), {});
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width, 24);
    EXPECT_EQ(decoded->height, 16);
}

TEST(JpegSegments, TheHostileHuffmanTableIsRefused) {
    for (const char* name : {"readers_jpeg_dht_overflow.min.bin", "jpeg_dht_overflow.swf"}) {
        const auto path = hostileDir() / name;
        SKIP_WITHOUT_FIXTURE(path);
        const ByteList bytes = readFile(path);
        size_t start = 0;
        while (start + 1 < bytes.size() && !(bytes[start] == 0xFF && bytes[start + 1] == 0xD8)) ++start;
        ASSERT_LT(start + 1, bytes.size()) << name;
        EXPECT_FALSE(jpegSegmentsSound(bytes.data() + start, bytes.size() - start)) << name;
    }
}

// Pictures larger than the bound are refused from their header, before any
// pixel is decoded.
TEST(Bitmaps, PicturesBeyondTheirBoundAreNotDecoded) {
    // 8192 x 8192 pixels (2^26), declared in the headers of one row's data.
    const ByteList lossless = losslessBody(1, 5, 8192, 8192, ByteList(4 * 8192, 0));
    EXPECT_EQ(decodeLossless(tagOf(20, lossless)), nullptr);
    LogCapture log;
    EXPECT_EQ(decodeJpegBits(1, tagOf(21, withId(1, withDeclaredSize(jpegImage(8, 8), 8192, 8192))), {}), nullptr);
    EXPECT_TRUE(log.contains("Import: bitmap 1 could not be decoded (too large)"));
}

// An import's bitmaps share one budget of pixels, charged with what each
// header declares before any of the bitmap's data is decoded: past it, a
// bitmap is left out undecoded. Each bitmap here holds data that cannot be
// decoded, so that every attempt to decode one shows.
TEST(Bitmaps, TheirBudgetIsChargedFromTheHeaderBeforeDecoding) {
    using Body = std::function<ByteList(uint16_t side)>;
    const auto jpeg = [](uint16_t side) {
        return withoutQuantisationTables(withDeclaredSize(jpegImage(8, 8), side, side));
    };
    // Image data that is no zlib stream.
    const auto png = [](uint16_t side) {
        return pngOfChunks({pngHeader(side, side, 8, 6, false), pngChunk("IDAT", {0xFF, 0xFF}), pngChunk("IEND", {})});
    };
    const auto gif = [](uint16_t side) {
        const uint8_t high = uint8_t(side >> 8), low = uint8_t(side);
        return ByteList{'G', 'I', 'F', '8', '9', 'a', low, high, low, high, 0, 0, 0};
    };
    const struct {
        const char* name;
        uint16_t code;
        Body body;
        bool logsItsFailure;
    } cases[] = {
        {"DefineBits", 6, [&](uint16_t side) { return withId(1, jpeg(side)); }, true},
        {"DefineBitsJPEG2", 21, [&](uint16_t side) { return withId(1, jpeg(side)); }, true},
        {"DefineBitsJPEG3", 35, [&](uint16_t side) { return jpeg3Body(35, jpeg(side), zlibCompress({255})); }, true},
        {"DefineBitsJPEG4", 90, [&](uint16_t side) { return jpeg3Body(90, jpeg(side), {}); }, true},
        {"PNG", 21, [&](uint16_t side) { return withId(1, png(side)); }, true},
        {"GIF", 21, [&](uint16_t side) { return withId(1, gif(side)); }, true},
        {"DefineBitsLossless", 20, [](uint16_t side) { return losslessBody(1, 5, side, side, ByteList(16, 0)); }, false},
        {"DefineBitsLossless2", 36, [](uint16_t side) { return losslessBody(1, 3, side, side, ByteList(16, 0)); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decode = [&](uint16_t side, PixelBudget& budget) {
            const ByteList body = c.body(side);
            const Tag tag = tagOf(c.code, body);
            return c.code == 20 || c.code == 36 ? decodeLossless(tag, &budget) : decodeJpegBits(1, tag, {}, &budget);
        };
        // All but 64 x 64 pixels of the budget spent.
        PixelBudget budget(bitmapLimits());
        const uint64_t total = budget.limits().total;
        ASSERT_EQ(budget.take(total / 2), PixelBudget::Grant::Granted);
        ASSERT_EQ(budget.take(total / 2 - 64 * 64), PixelBudget::Grant::Granted);
        LogCapture log;
        EXPECT_EQ(decode(64, budget), nullptr);
        EXPECT_EQ(budget.taken(), total) << "a bitmap keeps its charge when its data fails";
        EXPECT_EQ(log.count("Import: bitmap 1 could not be decoded"), c.logsItsFailure ? 1u : 0u);
        EXPECT_EQ(decode(5792, budget), nullptr);
        EXPECT_EQ(log.count("Import: bitmap 1 could not be decoded"), c.logsItsFailure ? 1u : 0u) << "not decoded";
        EXPECT_EQ(log.count("Import: bitmap 1 left out: the bitmaps reached 67108864 pixels"), 1u);
    }
    // A PNG whose chunks cannot make a picture is refused before it is
    // charged, whatever its headers declare.
    PixelBudget budget(bitmapLimits());
    LogCapture log;
    const ByteList twoHeaders = pngOfChunks({pngHeader(1, 1, 8, 6, false), pngHeader(5792, 5792, 16, 6, false),
                                             pngChunk("IDAT", zlibCompress({0, 0, 0, 0, 0})), pngChunk("IEND", {})});
    EXPECT_EQ(decodeJpegBits(1, tagOf(21, withId(1, twoHeaders)), {}, &budget), nullptr);
    EXPECT_TRUE(log.contains("Import: bitmap 1 could not be decoded (PNG picture header repeated)"));
    EXPECT_EQ(budget.taken(), 0u);
    // Within the budget, a picture is charged its own pixels.
    ASSERT_NE(decodeJpegBits(1, tagOf(21, withId(1, jpegImage(8, 6))), {}, &budget), nullptr);
    ASSERT_NE(decodeLossless(tagOf(20, argbBitmapBody(1, 3, 2, std::vector<uint32_t>(6, 0xFF000000))), &budget),
              nullptr);
    EXPECT_EQ(budget.taken(), 8u * 6 + 3 * 2);
}

// The image data of a bitmap, a zlib stream, is read only as far as its
// pixels need (PNG data a little further, to its check value where that is
// near): a stream that holds more, as real files may, or that breaks off far
// past them, gives the same picture. Each picture here is of one colour, so
// that its rows, filter bytes included, are zeros; the sizes of the PNG rows
// are counted by hand, pass by pass for an interlaced one.
TEST(Bitmaps, ImageDataIsReadOnlyAsFarAsThePixelsNeed) {
    const ByteList jpeg = jpegImage(8, 8);
    using Decode = std::function<std::unique_ptr<Bitmap>(const ByteList& stream)>;
    const auto lossless = [](uint16_t code, uint8_t format, uint16_t width, uint16_t height) -> Decode {
        return [=](const ByteList& stream) {
            Bytes b;
            b.u16(1).u8(format).u16(width).u16(height);
            if (format == 3) b.u8(0);
            const ByteList body = b.raw(stream).data;
            return decodeLossless(tagOf(code, body));
        };
    };
    const auto png = [](uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, bool interlaced,
                        const ByteList& palette = {}) -> Decode {
        return [=](const ByteList& stream) {
            const ByteList body = withId(1, pngFile(width, height, depth, colour, interlaced, stream, palette));
            return decodeJpegBits(1, tagOf(21, body), {});
        };
    };
    const struct {
        const char* name;
        Decode decode;
        size_t rowBytes;
        std::vector<uint32_t> pixels;
    } cases[] = {
        // Rows padded to four bytes, after the colour table.
        {"colour-mapped", lossless(20, 3, 3, 2), 3 + 2 * 4, std::vector<uint32_t>(6, 0xFF000000)},
        {"15-bit", lossless(20, 4, 3, 2), 2 * 8, std::vector<uint32_t>(6, 0xFF000000)},
        {"32-bit", lossless(36, 5, 3, 2), 2 * 12, std::vector<uint32_t>(6, 0)},
        {"a JPEG's alpha plane",
         [&](const ByteList& stream) { return decodeJpegBits(1, tagOf(35, jpeg3Body(35, jpeg, stream)), {}); }, 64,
         std::vector<uint32_t>(64, 0)},
        {"PNG of 8-bit RGBA", png(2, 2, 8, 6, false), 2 * (1 + 8), std::vector<uint32_t>(4, 0)},
        {"PNG of 8-bit RGB", png(3, 3, 8, 2, false), 3 * (1 + 9), std::vector<uint32_t>(9, 0xFF000000)},
        // Passes 1, 4, 5, 6 and 7 hold 1, 1, 2, 1 and 3 pixels a row.
        {"interlaced PNG of 8-bit RGB", png(3, 3, 8, 2, true), 4 + 4 + 7 + 8 + 10,
         std::vector<uint32_t>(9, 0xFF000000)},
        {"PNG of 2-bit colour indices", png(5, 2, 2, 3, false, {0x11, 0x22, 0x33}), 2 * (1 + 2),
         std::vector<uint32_t>(10, 0xFF112233)},
        // Passes of 2 x 2, 1 x 2, 3 x 1, 2 x 3, 5 x 2, 4 x 5 and 9 x 4
        // pixels of four bytes.
        {"interlaced PNG of 16-bit gray and alpha", png(9, 9, 16, 4, true), 18 + 10 + 13 + 27 + 42 + 85 + 148,
         std::vector<uint32_t>(81, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteList rows(c.rowBytes, 0);
        const ByteList longer = zlibCompressPadded(rows, 1 << 20);
        const ByteList streams[] = {zlibCompress(rows), longer, ByteList(longer.begin(), longer.begin() + 200)};
        for (const ByteList& stream : streams) {
            const auto bitmap = c.decode(stream);
            ASSERT_NE(bitmap, nullptr) << stream.size() << " bytes of stream";
            EXPECT_EQ(bitmap->pixels, c.pixels);
        }
        // A plane that is short is not used; short rows make no picture.
        const LogCapture log;
        const auto cut = c.decode(zlibCompress(ByteList(c.rowBytes - 1, 0)));
        EXPECT_TRUE(!cut || cut->pixels != c.pixels) << "a byte short";
    }
}

// A scan whose every block raises the DC coefficient by the most one
// difference can carry: over thousands of blocks the decoder's running sum,
// times the quantisation step, passes what an int holds. The picture is
// nonsense, but it is a picture and nothing else happens.
TEST(JpegSegments, DcSumsPastAnIntGiveAPicture) {
    constexpr int kSide = 520;  // 65 x 65 blocks
    const ByteList quantisation = concat({{0x00}, ByteList(64, 255)});
    const ByteList frame = {8, kSide >> 8, kSide & 0xFF, kSide >> 8, kSide & 0xFF, 1, 1, 0x11, 0};
    // DC table 0: difference size 11 only, coded "0"; AC table 0: end of block only, coded "0".
    ByteList dc = huffmanTable(0x00, {1});
    dc.back() = 11;
    const ByteList huffman = concat({dc, huffmanTable(0x10, {1})});
    const ByteList scan = {1, 1, 0x00, 0, 63, 0};
    ByteList entropy;
    uint32_t bits = 0;
    int count = 0;
    const auto put = [&](uint32_t value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            bits = bits << 1 | ((value >> i) & 1);
            if (++count % 8 == 0) {
                entropy.push_back(uint8_t(bits));
                if (uint8_t(bits) == 0xFF) entropy.push_back(0x00);
            }
        }
    };
    for (int block = 0; block < (kSide / 8) * (kSide / 8); ++block) {
        put(0, 1);       // difference of size 11
        put(0x7FF, 11);  // +2047
        put(0, 1);       // end of block
    }
    put(0xFF, (8 - count % 8) % 8);  // padding with ones
    const ByteList stream = concat({kSoi, jpegSegment(0xDB, quantisation), jpegSegment(0xC0, frame),
                                    jpegSegment(0xC4, huffman), jpegSegment(0xDA, scan), entropy, kEoi});
    ASSERT_TRUE(jpegSegmentsSound(stream.data(), stream.size()));
    const auto decoded = decodeJpegBits(1, tagOf(21, withId(1, stream)), {});
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width, kSide);
    EXPECT_EQ(decoded->height, kSide);
}

// A PNG bitmap that libpng would refuse (a damaged critical chunk, a wrong
// check value) is left out with a line that names it and says why; the
// import goes on, and the bitmaps beside it are drawn.
TEST(Bitmaps, CorruptPngBitmapsAreLeftOutWithTheirReason) {
    const ByteList whole = pngFile(2, 1, 8, 6, false, zlibCompress({0, 10, 20, 30, 255, 40, 50, 60, 128}));
    for (const DamagedPng& damaged : damagedPngs()) {
        SCOPED_TRACE(damaged.name);
        SwfBuilder b;
        b.tag(21, withId(4, damaged.bytes)).tag(21, withId(5, whole));
        const RasterMovie movie(b.showFrame().build());
        const LogCapture log;
        EXPECT_EQ(movie.raster->bitmap(4), nullptr);
        EXPECT_TRUE(log.contains(std::string("Import: bitmap 4 could not be decoded (") + damaged.reason + ")"));
        const Bitmap* beside = movie.raster->bitmap(5);
        ASSERT_NE(beside, nullptr);
        EXPECT_EQ(beside->pixels, (std::vector<uint32_t>{packArgb(255, 10, 20, 30), packArgb(128, 20, 25, 30)}));
    }
}
