// The PNG decoder against stb_image, the decoder it took over from, on
// pictures of every colour type, depth and filter; its refusal, from the
// chunks alone, of files whose chunks stand out of order; and what it makes of
// image data that runs short, runs on or ends with a wrong check value.
#include "PngDecoder.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "BitmapBuilder.h"
#include "SwfBuilder.h"

using namespace testsupport;

namespace {

using PngBytes = std::vector<uint8_t>;

// The picture stb_image makes of a file, as four bytes a pixel.
PngBytes stbPicture(const PngBytes& file) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 4);
    PngBytes out;
    if (pixels) out.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return out;
}

// The decoder's picture of a file, or its reason for refusing it.
struct Decoded {
    PngBytes rgba;
    std::string reason;
};
Decoded decodedPicture(const PngBytes& file) {
    swfimport::PngDecoder png;
    Decoded out;
    if (!png.open(file.data(), file.size(), out.reason)) return out;
    PngBytes rgba(size_t(png.width()) * png.height() * 4, 0xEE);
    if (png.decode(rgba.data(), size_t(png.width()) * 4, out.reason)) out.rgba = std::move(rgba);
    return out;
}

PngBytes joined(std::initializer_list<PngBytes> parts) {
    PngBytes out;
    for (const PngBytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

PngBytes bigEndianHalves(std::initializer_list<uint16_t> values) {
    PngBytes out;
    for (const uint16_t v : values) out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)});
    return out;
}

// Rows of a `width` x `height` picture of `bits` a pixel, pass by pass when
// interlaced, each with its filter byte. Even rows are unfiltered and their
// samples of `depth` bits each one of `samples`, so that a transparent key
// among them shows; odd rows are random bytes under filters 1 to 4 in turn.
PngBytes pictureRows(uint32_t width, uint32_t height, int bits, int depth, bool interlaced,
                     const std::vector<uint16_t>& samples, std::mt19937& random) {
    static constexpr uint32_t kX[7] = {0, 4, 0, 2, 0, 1, 0}, kY[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr uint32_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
    PngBytes rows;
    int rowNumber = 0;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const uint32_t w = interlaced ? (width + kStepX[pass] - 1 - kX[pass]) / kStepX[pass] : width;
        const uint32_t h = interlaced ? (height + kStepY[pass] - 1 - kY[pass]) / kStepY[pass] : height;
        if (w == 0 || h == 0) continue;
        const size_t size = (size_t(w) * size_t(bits) + 7) / 8;
        for (uint32_t y = 0; y < h; ++y, ++rowNumber) {
            if (rowNumber % 2 == 1) {
                rows.push_back(uint8_t(1 + rowNumber / 2 % 4));
                for (size_t i = 0; i < size; ++i) rows.push_back(uint8_t(random()));
                continue;
            }
            rows.push_back(0);
            PngBytes row(size, 0);
            for (size_t s = 0; s < size_t(w) * size_t(bits / depth); ++s) {
                const uint16_t v = samples[random() % samples.size()];
                if (depth == 16) {
                    row[2 * s] = uint8_t(v >> 8);
                    row[2 * s + 1] = uint8_t(v);
                } else if (depth == 8) {
                    row[s] = uint8_t(v);
                } else {
                    row[s * size_t(depth) / 8] |= uint8_t(v << (8 - depth - s * size_t(depth) % 8));
                }
            }
            rows.insert(rows.end(), row.begin(), row.end());
        }
    }
    return rows;
}

}  // namespace

TEST(PngDecoder, MakesThePictureStbImageMakesOfEveryKindOfPng) {
    const struct {
        uint8_t colour, depth;
    } kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                 {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    std::mt19937 random(65);
    for (const auto& kind : kinds) {
        for (const bool interlaced : {false, true}) {
            for (const bool keyed : {false, true}) {
                if (keyed && (kind.colour == 4 || kind.colour == 6)) continue;  // alpha of their own
                SCOPED_TRACE("colour " + std::to_string(kind.colour) + ", depth " + std::to_string(kind.depth) +
                             (interlaced ? ", interlaced" : "") + (keyed ? ", transparency" : ""));
                const uint16_t most = uint16_t((1u << kind.depth) - 1);
                // A key, often, a sample that differs from it in its low byte
                // only, and one that differs in its high byte.
                const uint16_t key = uint16_t(most / 3);
                const std::vector<uint16_t> samples =
                    kind.depth == 16 ? std::vector<uint16_t>{key, key, uint16_t(key ^ 1), uint16_t(key ^ 0x100)}
                                     : std::vector<uint16_t>{key, key, 0, most};
                std::vector<PngBytes> chunks{pngHeader(13, 11, kind.depth, kind.colour, interlaced)};
                if (kind.colour == 3) {
                    PngBytes palette;
                    for (uint32_t i = 0; i <= most; ++i) palette.insert(palette.end(), {uint8_t(i * 7), 99, uint8_t(~i)});
                    chunks.push_back(pngChunk("PLTE", palette));
                    if (keyed) chunks.push_back(pngChunk("tRNS", most == 1 ? PngBytes{0, 128} : PngBytes{0, 128, 255}));
                } else if (keyed) {
                    chunks.push_back(pngChunk("tRNS", kind.colour == 0 ? bigEndianHalves({key})
                                                                       : bigEndianHalves({key, key, key})));
                }
                const int bits = kChannels[kind.colour] * kind.depth;
                const PngBytes rows = pictureRows(13, 11, bits, kind.depth, interlaced, samples, random);
                chunks.push_back(pngChunk("IDAT", zlibCompress(rows)));
                chunks.push_back(pngChunk("IEND", {}));
                const PngBytes file = pngOfChunks(chunks);

                const PngBytes expected = stbPicture(file);
                ASSERT_EQ(expected.size(), 13u * 11 * 4);
                const Decoded decoded = decodedPicture(file);
                EXPECT_EQ(decoded.reason, "");
                EXPECT_EQ(decoded.rgba, expected);
                size_t transparent = 0;
                for (size_t i = 3; i < decoded.rgba.size(); i += 4) transparent += decoded.rgba[i] == 0;
                if (kind.colour != 4 && kind.colour != 6) {
                    EXPECT_EQ(transparent > 0, keyed);
                }
            }
        }
    }
}

// Every refusal comes from the chunks alone, before any image data is
// inflated: the image data of each file here would decode to a picture of
// 1 x 1 pixel if it were read.
TEST(PngDecoder, RefusesChunksThatCannotMakeAPictureFromThemAlone) {
    const PngBytes pixel = zlibCompress({0, 10, 20, 30, 255});
    const PngBytes header = pngHeader(1, 1, 8, 6, false), data = pngChunk("IDAT", pixel),
                   end = pngChunk("IEND", {});
    const PngBytes indexedHeader = pngHeader(1, 1, 8, 3, false), palette = pngChunk("PLTE", {1, 2, 3});
    const PngBytes indexedData = pngChunk("IDAT", zlibCompress({0, 0}));
    const auto headerWith = [&](size_t at, uint8_t value) {
        PngBytes body(header.begin() + 8, header.end() - 4);
        body[at] = value;
        return pngChunk("IHDR", body);
    };
    const PngBytes whole = pngOfChunks({header, data, end});
    const struct {
        const char* name;
        PngBytes file;
        std::string reason;
    } cases[] = {
        {"two headers, the second of a large picture",
         pngOfChunks({pngHeader(1, 1, 8, 6, false), pngHeader(5792, 5792, 16, 6, true), data, end}),
         "PNG picture header repeated"},
        {"a header after the image data", pngOfChunks({header, data, header, end}), "PNG picture header repeated"},
        {"a palette first", pngOfChunks({palette, indexedHeader, indexedData, end}), "no PNG picture header"},
        {"a header of 14 bytes", pngOfChunks({pngChunk("IHDR", PngBytes(14, 1)), data, end}),
         "PNG picture header malformed"},
        {"no width", pngOfChunks({pngHeader(0, 1, 8, 6, false), data, end}), "PNG picture header malformed"},
        {"a width of 2^31", pngOfChunks({pngHeader(0x80000000u, 1, 8, 6, false), data, end}),
         "PNG picture header malformed"},
        {"16-bit colour indices", pngOfChunks({pngHeader(1, 1, 16, 3, false), palette, data, end}),
         "PNG picture header malformed"},
        {"colour type 5", pngOfChunks({headerWith(9, 5), data, end}), "PNG picture header malformed"},
        {"compression method 1", pngOfChunks({headerWith(10, 1), data, end}), "PNG picture header malformed"},
        {"interlace method 2", pngOfChunks({headerWith(12, 2), data, end}), "PNG picture header malformed"},
        {"colour indices without a palette", pngOfChunks({indexedHeader, indexedData, end}), "PNG palette missing"},
        {"a palette after the image data", pngOfChunks({indexedHeader, palette, indexedData, palette, end}),
         "PNG palette out of order"},
        {"two palettes", pngOfChunks({indexedHeader, palette, palette, indexedData, end}), "PNG palette out of order"},
        {"a palette of 257 colours", pngOfChunks({indexedHeader, pngChunk("PLTE", PngBytes(3 * 257, 0)), indexedData, end}),
         "PNG palette malformed"},
        {"a palette of four bytes", pngOfChunks({indexedHeader, pngChunk("PLTE", {1, 2, 3, 4}), indexedData, end}),
         "PNG palette malformed"},
        {"transparency before the palette",
         pngOfChunks({indexedHeader, pngChunk("tRNS", {0}), palette, indexedData, end}),
         "PNG transparency out of order"},
        {"transparency after the image data", pngOfChunks({indexedHeader, palette, indexedData, pngChunk("tRNS", {0}), end}),
         "PNG transparency out of order"},
        {"more transparent colours than the palette holds",
         pngOfChunks({indexedHeader, palette, pngChunk("tRNS", {0, 0}), indexedData, end}),
         "PNG transparency malformed"},
        {"transparency of a picture with alpha", pngOfChunks({header, pngChunk("tRNS", {0, 0}), data, end}),
         "PNG transparency malformed"},
        {"a gray key of four bytes",
         pngOfChunks({pngHeader(1, 1, 8, 0, false), pngChunk("tRNS", {0, 0, 0, 0}), data, end}),
         "PNG transparency malformed"},
        {"image data in two runs", pngOfChunks({header, data, pngChunk("tEXt", {'a', 0, 'b'}), data, end}),
         "PNG image data not in one run"},
        {"a critical chunk of an unknown kind", pngOfChunks({header, pngChunk("CgBI", {0, 0, 0, 0}), data, end}),
         "unknown critical PNG chunk"},
        {"no image data", pngOfChunks({header, end}), "no PNG image data"},
        {"no end", pngOfChunks({header, data}), "PNG chunks cut short"},
        {"a chunk longer than the file", PngBytes(whole.begin(), whole.end() - 1), "PNG chunks cut short"},
        {"not a PNG", PngBytes(whole.begin() + 1, whole.end()), "not a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swfimport::PngDecoder png;
        std::string reason;
        EXPECT_FALSE(png.open(c.file.data(), c.file.size(), reason));
        EXPECT_EQ(reason, c.reason);
    }
}

// Chunks as real files may hold them, and image data as far as the rows go:
// what follows them, or a wrong check value at the stream's end, is not read.
TEST(PngDecoder, ReadsImageDataOnlyAsFarAsTheRowsGo) {
    const PngBytes rows = {0, 10, 20, 30, 255, 40, 50, 60, 128, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    const PngBytes expected = {10, 20, 30, 255, 40, 50, 60, 128, 11, 21, 31, 0, 41, 51, 61, 129};
    const PngBytes stream = zlibCompress(rows);
    PngBytes wrongCheck = stream;
    wrongCheck.back() ^= 0xFF;
    const PngBytes header = pngHeader(2, 2, 8, 6, false), end = pngChunk("IEND", {});
    const PngBytes note = pngChunk("tEXt", {'k', 0, 'v'});
    const struct {
        const char* name;
        PngBytes file;
        std::string reason;  // empty: decoded to `expected`
    } cases[] = {
        {"image data in three chunks, one empty",
         pngOfChunks({header, pngChunk("IDAT", PngBytes(stream.begin(), stream.begin() + 5)), pngChunk("IDAT", {}),
                      pngChunk("IDAT", PngBytes(stream.begin() + 5, stream.end())), end}),
         ""},
        {"chunks of unknown ancillary kinds about the image data",
         pngOfChunks({header, note, pngChunk("IDAT", stream), note, end}), ""},
        {"bytes after the end", joined({pngOfChunks({header, pngChunk("IDAT", stream), end}), {1, 2, 3}}), ""},
        {"a wrong check value", pngOfChunks({header, pngChunk("IDAT", wrongCheck), end}), ""},
        {"rows followed by 1 MB of zeros",
         pngOfChunks({header, pngChunk("IDAT", zlibCompressPadded(rows, 1 << 20)), end}), ""},
        {"a byte short", pngOfChunks({header, pngChunk("IDAT", zlibCompress(PngBytes(rows.begin(), rows.end() - 1))), end}),
         "PNG image data short or broken"},
        {"no zlib header", pngOfChunks({header, pngChunk("IDAT", PngBytes(stream.begin() + 2, stream.end())), end}),
         "PNG image data short or broken"},
        {"a row filter of 5",
         pngOfChunks({header, pngChunk("IDAT", zlibCompress(joined({{0, 0, 0, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 0, 0, 0}}))),
                      end}),
         "PNG row filter unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decodedPicture(c.file);
        EXPECT_EQ(decoded.reason, c.reason);
        if (c.reason.empty()) {
            EXPECT_EQ(decoded.rgba, expected);
        }
    }
}
