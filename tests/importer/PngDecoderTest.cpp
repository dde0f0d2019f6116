// The PNG decoder against stb_image, the decoder it took over from, on
// pictures of every colour type, depth and filter; its refusal, from the
// chunks alone, of files whose chunks stand out of order; what it makes of
// image data that runs short, runs on or ends with a wrong check value; and,
// against libpng, of damaged chunks, of transparency libpng uses or passes
// over, of a stream that reaches past its declared window, and of image data
// in many chunks.
#include "PngDecoder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "BitmapBuilder.h"
#include "LibpngPicture.h"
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
struct PngOutcome {
    PngBytes rgba;
    std::string reason;
};
using Inflating = swfimport::PngDecoder::Inflating;
PngOutcome decodedPicture(const PngBytes& file, Inflating inflating = Inflating::WholeWhereItCan) {
    swfimport::PngDecoder png;
    PngOutcome out;
    if (!png.open(file.data(), file.size(), out.reason)) return out;
    PngBytes rgba(size_t(png.width()) * png.height() * 4, 0xEE);
    if (png.decode(rgba.data(), size_t(png.width()) * 4, out.reason, inflating)) out.rgba = std::move(rgba);
    return out;
}

PngBytes joined(std::initializer_list<PngBytes> parts) {
    PngBytes out;
    for (const PngBytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

PngBytes bigEndianHalves(std::initializer_list<uint16_t> values) {
    PngBytes out;
    for (const uint16_t v : values) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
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
                const PngOutcome decoded = decodedPicture(file);
                EXPECT_EQ(decoded.reason, "");
                EXPECT_EQ(decoded.rgba, expected);
                EXPECT_EQ(decodedPicture(file, Inflating::RowByRow).rgba, expected) << "inflated row by row";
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
         "PNG palette repeated"},
        {"two palettes", pngOfChunks({indexedHeader, palette, palette, indexedData, end}), "PNG palette repeated"},
        {"an empty palette of RGB", pngOfChunks({pngHeader(1, 1, 8, 2, false), pngChunk("PLTE", {}), data, end}),
         "PNG palette malformed"},
        {"a palette of 257 colours", pngOfChunks({indexedHeader, pngChunk("PLTE", PngBytes(3 * 257, 0)), indexedData, end}),
         "PNG palette malformed"},
        {"a palette of four bytes", pngOfChunks({indexedHeader, pngChunk("PLTE", {1, 2, 3, 4}), indexedData, end}),
         "PNG palette malformed"},
        {"image data in two runs", pngOfChunks({header, data, pngChunk("tEXt", {'a', 0, 'b'}), data, end}),
         "PNG image data not in one run"},
        {"a critical chunk of an unknown kind", pngOfChunks({header, pngChunk("CgBI", {0, 0, 0, 0}), data, end}),
         "unknown critical PNG chunk"},
        {"a chunk type with a digit", pngOfChunks({header, pngChunk("tEX5", {'a', 0, 'b'}), data, end}),
         "PNG chunk type invalid"},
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

// Chunks as real files may hold them, and image data as far as the rows and
// the stream's check value go: a stream that runs on far past them is not
// read to its end.
TEST(PngDecoder, ReadsImageDataOnlyAsFarAsTheRowsAndCheckValueGo) {
    const PngBytes rows = {0, 10, 20, 30, 255, 40, 50, 60, 128, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    const PngBytes expected = {10, 20, 30, 255, 40, 50, 60, 128, 11, 21, 31, 0, 41, 51, 61, 129};
    const PngBytes stream = zlibCompress(rows);
    PngBytes wrongCheck = stream;
    wrongCheck.back() ^= 0xFF;
    PngBytes paddedWrongCheck = zlibCompressPadded(rows, 1 << 20), shortPaddedWrongCheck = zlibCompressPadded(rows, 1 << 10);
    paddedWrongCheck.back() ^= 0xFF;
    shortPaddedWrongCheck.back() ^= 0xFF;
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
        {"a wrong check value", pngOfChunks({header, pngChunk("IDAT", wrongCheck), end}),
         "PNG image data corrupt (Adler-32 mismatch)"},
        {"a wrong check value split between two chunks",
         pngOfChunks({header, pngChunk("IDAT", PngBytes(wrongCheck.begin(), wrongCheck.end() - 2)),
                      pngChunk("IDAT", PngBytes(wrongCheck.end() - 2, wrongCheck.end())), end}),
         "PNG image data corrupt (Adler-32 mismatch)"},
        {"rows followed by 1 MB of zeros",
         pngOfChunks({header, pngChunk("IDAT", zlibCompressPadded(rows, 1 << 20)), end}), ""},
        {"rows followed by 1 MB of zeros and a wrong check value",
         pngOfChunks({header, pngChunk("IDAT", paddedWrongCheck), end}), ""},
        {"rows followed by 1 KB of zeros and a wrong check value",
         pngOfChunks({header, pngChunk("IDAT", shortPaddedWrongCheck), end}), "PNG image data corrupt (Adler-32 mismatch)"},
        {"no check value", pngOfChunks({header, pngChunk("IDAT", PngBytes(stream.begin(), stream.end() - 4)), end}),
         "PNG image data cut short"},
        {"a byte short", pngOfChunks({header, pngChunk("IDAT", zlibCompress(PngBytes(rows.begin(), rows.end() - 1))), end}),
         "PNG image data cut short"},
        {"no zlib header", pngOfChunks({header, pngChunk("IDAT", PngBytes(stream.begin() + 2, stream.end())), end}),
         "PNG image data broken (incorrect header check)"},
        {"a row filter of 5",
         pngOfChunks({header, pngChunk("IDAT", zlibCompress(joined({{0, 0, 0, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 0, 0, 0}}))),
                      end}),
         "PNG row filter unknown"},
    };
    // Inflated row by row, every stream as it comes: the same outcomes.
    for (const auto& c : cases) {
        for (const Inflating inflating : {Inflating::WholeWhereItCan, Inflating::RowByRow}) {
            SCOPED_TRACE(std::string(c.name) + (inflating == Inflating::RowByRow ? ", row by row" : ""));
            const PngOutcome decoded = decodedPicture(c.file, inflating);
            EXPECT_EQ(decoded.reason, c.reason);
            if (c.reason.empty()) {
                EXPECT_EQ(decoded.rgba, expected);
            }
        }
    }
}

namespace {

// How many pixels of a picture are transparent.
size_t transparentPixels(const PngBytes& rgba) {
    size_t count = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) count += rgba[i] == 0;
    return count;
}

}  // namespace

// A damaged critical chunk or check value refuses the picture, with its
// reason, where libpng refuses it too; a damaged ancillary chunk is passed
// over, as libpng passes over it, and the picture is what it is without it.
TEST(PngDecoder, RefusesDamagedFilesAsLibpngDoes) {
    // Six by four colour indices, two rows filtered, the image data in two
    // chunks, the first three colours given an alpha.
    PngBytes rows, colours;
    for (uint8_t y = 0; y < 4; ++y) {
        rows.push_back(uint8_t(y % 2 ? 2 : 0));
        for (uint8_t x = 0; x < 6; ++x) rows.push_back(uint8_t(y % 2 ? 1 : x * 3 + y));
    }
    for (uint8_t i = 0; i < 20; ++i) colours.insert(colours.end(), {uint8_t(i * 12), uint8_t(255 - i * 12), 99});
    const PngBytes stream = zlibCompress(rows);
    PngBytes wrongCheck = stream;
    wrongCheck.back() ^= 0x01;
    const PngBytes header = pngHeader(6, 4, 8, 3, false), palette = pngChunk("PLTE", colours),
                   first = pngChunk("IDAT", PngBytes(stream.begin(), stream.begin() + ptrdiff_t(stream.size() / 2))),
                   second = pngChunk("IDAT", PngBytes(stream.begin() + ptrdiff_t(stream.size() / 2), stream.end())),
                   end = pngChunk("IEND", {}), note = pngChunk("tEXt", {'k', 0, 'v'}),
                   alpha = pngChunk("tRNS", {0, 128, 255});
    PngBytes changedHeader = header;
    changedHeader[11] ^= 0x01;  // the width's low byte, under the old CRC
    const PngBytes whole = decodedPicture(pngOfChunks({header, palette, first, second, end})).rgba;
    ASSERT_EQ(whole.size(), 6u * 4 * 4);
    const struct {
        const char* name;
        std::vector<PngBytes> chunks;
        std::string reason;  // empty: decoded to `whole`
    } cases[] = {
        {"the header's CRC", {withCrcBroken(header), palette, first, second, end}, "PNG IHDR chunk corrupt (CRC mismatch)"},
        {"a byte of the header", {changedHeader, palette, first, second, end}, "PNG IHDR chunk corrupt (CRC mismatch)"},
        {"the palette's CRC", {header, withCrcBroken(palette), first, second, end},
         "PNG PLTE chunk corrupt (CRC mismatch)"},
        {"the first image data's CRC", {header, palette, withCrcBroken(first), second, end},
         "PNG IDAT chunk corrupt (CRC mismatch)"},
        {"the last image data's CRC", {header, palette, first, withCrcBroken(second), end},
         "PNG IDAT chunk corrupt (CRC mismatch)"},
        {"an empty image data chunk's CRC, past the stream's end",
         {header, palette, first, second, withCrcBroken(pngChunk("IDAT", {})), end},
         "PNG IDAT chunk corrupt (CRC mismatch)"},
        {"the end's CRC", {header, palette, first, second, withCrcBroken(end)}, "PNG IEND chunk corrupt (CRC mismatch)"},
        {"the stream's check value", {header, palette, pngChunk("IDAT", wrongCheck), end},
         "PNG image data corrupt (Adler-32 mismatch)"},
        {"a note's CRC", {header, palette, withCrcBroken(note), first, second, withCrcBroken(note), end}, ""},
        {"the transparency's CRC", {header, palette, withCrcBroken(alpha), first, second, end}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PngBytes file = pngOfChunks(c.chunks);
        const LibpngPicture reference = libpngPicture(file);
        const PngOutcome decoded = decodedPicture(file);
        EXPECT_EQ(decoded.reason, c.reason);
        if (c.reason.empty()) {
            EXPECT_EQ(reference.error, "");
            EXPECT_EQ(decoded.rgba, reference.rgba);
            EXPECT_EQ(decoded.rgba, whole);
        } else {
            EXPECT_NE(reference.error, "") << "libpng decodes it";
            EXPECT_TRUE(decoded.rgba.empty());
        }
    }
}

// A transparent colour is compared with the samples at their depth, as libpng
// compares it, and a transparency that libpng cannot use (a second one, one
// of the wrong length or longer than the palette, one of a picture that has
// alpha, one out of place or damaged) is passed over, not a refusal: each
// picture is libpng's, pixel for pixel.
TEST(PngDecoder, UsesTransparencyAsLibpngDoes) {
    // One unfiltered row of `samples`, each of `depth` bits.
    const auto rowOf = [](uint8_t depth, const std::vector<uint16_t>& samples) {
        PngBytes row{0};
        for (size_t i = 0; i < samples.size(); ++i) {
            if (depth == 16) {
                row.insert(row.end(), {uint8_t(samples[i] >> 8), uint8_t(samples[i])});
            } else if (depth == 8) {
                row.push_back(uint8_t(samples[i]));
            } else {
                const size_t bit = i * depth;
                if (bit % 8 == 0) row.push_back(0);
                row.back() |= uint8_t(samples[i] << (8 - depth - bit % 8));
            }
        }
        return row;
    };
    const PngBytes end = pngChunk("IEND", {});
    const PngBytes twoColours = pngChunk("PLTE", {10, 20, 30, 40, 50, 60}),
                   threeColours = pngChunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90});
    const struct {
        const char* name;
        PngBytes header;
        std::vector<PngBytes> before, after;  // chunks before and after the image data
        PngBytes row;
        bool transparent;  // whether any pixel is
    } cases[] = {
        {"1-bit gray, the key 0x0101", pngHeader(8, 1, 1, 0, false), {pngChunk("tRNS", {0x01, 0x01})}, {},
         rowOf(1, {0, 1, 1, 0, 1, 0, 0, 1}), true},
        {"2-bit gray, the key 0x0106", pngHeader(8, 1, 2, 0, false), {pngChunk("tRNS", {0x01, 0x06})}, {},
         rowOf(2, {0, 1, 2, 3, 2, 1, 0, 3}), true},
        {"4-bit gray, the key 0x00F5", pngHeader(16, 1, 4, 0, false), {pngChunk("tRNS", {0x00, 0xF5})}, {},
         rowOf(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), true},
        {"8-bit gray, the key 0x0180", pngHeader(5, 1, 8, 0, false), {pngChunk("tRNS", {0x01, 0x80})}, {},
         rowOf(8, {0x80, 0x81, 0x01, 0x80, 0xFF}), true},
        {"16-bit gray, the key 0x0180", pngHeader(4, 1, 16, 0, false), {pngChunk("tRNS", {0x01, 0x80})}, {},
         rowOf(16, {0x0180, 0x0080, 0x8001, 0x0181}), true},
        {"8-bit colour, a key past the depth", pngHeader(3, 1, 8, 2, false),
         {pngChunk("tRNS", {0x01, 0x10, 0x02, 0x20, 0x03, 0x30})}, {},
         rowOf(8, {0x10, 0x20, 0x30, 0x10, 0x20, 0x31, 0x10, 0x20, 0x30}), true},
        {"16-bit colour", pngHeader(2, 1, 16, 2, false), {pngChunk("tRNS", {0x01, 0x10, 0x02, 0x20, 0x03, 0x30})}, {},
         rowOf(16, {0x0110, 0x0220, 0x0330, 0x0110, 0x0220, 0x0331}), true},
        {"two keys: the first", pngHeader(3, 1, 8, 0, false),
         {pngChunk("tRNS", {0, 5}), pngChunk("tRNS", {0, 6})}, {}, rowOf(8, {5, 6, 7}), true},
        {"more transparent colours than the palette's", pngHeader(4, 1, 8, 3, false),
         {twoColours, pngChunk("tRNS", {0, 0, 0})}, {}, rowOf(8, {0, 1, 0, 1}), false},
        {"more transparent colours than 1-bit indices reach", pngHeader(4, 1, 1, 3, false),
         {threeColours, pngChunk("tRNS", {0, 0, 0})}, {}, rowOf(1, {0, 1, 0, 1}), false},
        {"as many transparent colours as 1-bit indices reach", pngHeader(4, 1, 1, 3, false),
         {threeColours, pngChunk("tRNS", {0, 255})}, {}, rowOf(1, {0, 1, 0, 1}), true},
        {"no transparent colour", pngHeader(4, 1, 8, 3, false), {twoColours, pngChunk("tRNS", {})}, {},
         rowOf(8, {0, 1, 0, 1}), false},
        {"a gray key of four bytes", pngHeader(3, 1, 8, 0, false), {pngChunk("tRNS", {0, 5, 0, 5})}, {},
         rowOf(8, {5, 6, 5}), false},
        {"a colour key of two bytes", pngHeader(2, 1, 8, 2, false), {pngChunk("tRNS", {0, 5})}, {},
         rowOf(8, {5, 5, 5, 6, 6, 6}), false},
        {"gray with alpha", pngHeader(2, 1, 8, 4, false), {pngChunk("tRNS", {0, 5})}, {}, rowOf(8, {5, 255, 6, 128}),
         false},
        {"colour with alpha", pngHeader(2, 1, 8, 6, false), {pngChunk("tRNS", {0, 5, 0, 5, 0, 5})}, {},
         rowOf(8, {5, 5, 5, 255, 6, 6, 6, 0}), true},
        {"transparent colours before the palette", pngHeader(4, 1, 8, 3, false),
         {pngChunk("tRNS", {0}), twoColours}, {}, rowOf(8, {0, 1, 0, 1}), false},
        {"a key after the image data", pngHeader(3, 1, 8, 0, false), {}, {pngChunk("tRNS", {0, 5})},
         rowOf(8, {5, 6, 5}), false},
        {"a damaged key, then a whole one", pngHeader(3, 1, 8, 0, false),
         {withCrcBroken(pngChunk("tRNS", {0, 6})), pngChunk("tRNS", {0, 5})}, {}, rowOf(8, {5, 6, 5}), true},
        {"a colour key, then a palette", pngHeader(2, 1, 8, 2, false),
         {pngChunk("tRNS", {0, 5, 0, 5, 0, 5}), twoColours}, {}, rowOf(8, {5, 5, 5, 6, 6, 6}), false},
        {"a gray key, then a palette", pngHeader(3, 1, 8, 0, false), {pngChunk("tRNS", {0, 5}), twoColours}, {},
         rowOf(8, {5, 6, 5}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PngBytes> chunks{c.header};
        chunks.insert(chunks.end(), c.before.begin(), c.before.end());
        chunks.push_back(pngChunk("IDAT", zlibCompress(c.row)));
        chunks.insert(chunks.end(), c.after.begin(), c.after.end());
        chunks.push_back(end);
        const PngBytes file = pngOfChunks(chunks);
        const LibpngPicture reference = libpngPicture(file);
        ASSERT_EQ(reference.error, "");
        EXPECT_EQ(transparentPixels(reference.rgba) > 0, c.transparent) << "the case shows what it is about";
        const PngOutcome decoded = decodedPicture(file);
        EXPECT_EQ(decoded.reason, "");
        EXPECT_EQ(decoded.rgba, reference.rgba);
    }
}

// A stream whose header declares a window smaller than the distances it
// reaches back is refused, as libpng refuses it, though its rows, its end and
// its check value are whole; with the window it should declare, it decodes.
TEST(PngDecoder, RefusesAStreamReachingPastItsDeclaredWindow) {
    // Two rows of 1000 random gray samples, the second the first again: the
    // compressed second row is one match a row back.
    std::mt19937 random(3);
    PngBytes row(1001, 0);
    for (size_t i = 1; i < row.size(); ++i) row[i] = uint8_t(random());
    const PngBytes rows = joined({row, row});
    PngBytes stream = zlibCompress(rows);
    ASSERT_EQ(stream[0] >> 4, 7) << "a window of 32 KiB declared";
    const PngBytes header = pngHeader(1000, 2, 8, 0, false), end = pngChunk("IEND", {});
    const PngBytes whole = decodedPicture(pngOfChunks({header, pngChunk("IDAT", stream), end})).rgba;
    ASSERT_EQ(whole.size(), 1000u * 2 * 4);
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 4000, whole.begin() + 4000));
    // The same stream under a header that declares a window of 256 bytes.
    stream[0] = 0x08;
    stream[1] = 0x1D;
    const PngBytes file = pngOfChunks({header, pngChunk("IDAT", stream), end});
    EXPECT_NE(libpngPicture(file).error, "") << "libpng decodes it";
    const PngOutcome decoded = decodedPicture(file);
    EXPECT_EQ(decoded.reason, "PNG image data broken (invalid distance too far back)");
}

// Memory lent for the rows of a picture inflated whole: asked for once, at
// the rows' size, and given back; without a block to give, the picture is
// inflated as it comes instead.
namespace lent {
PngBytes block;
std::vector<size_t> asked;
std::vector<void*> given;
bool empty = false;
void* allocate(size_t size) {
    asked.push_back(size);
    if (empty) return nullptr;
    block.assign(size, 0xEE);
    return block.data();
}
void release(void* rows) { given.push_back(rows); }
}  // namespace lent

TEST(PngDecoder, KeepsItsRowsInMemoryLent) {
    std::mt19937 random(9);
    const PngBytes rows = pictureRows(21, 17, 32, 8, false, {10, 200, 0, 255}, random);
    const PngBytes file =
        pngOfChunks({pngHeader(21, 17, 8, 6, false), pngChunk("IDAT", zlibCompress(rows)), pngChunk("IEND", {})});
    const PngBytes expected = stbPicture(file);
    const swfimport::PngDecoder::RowsMemory memory{lent::allocate, lent::release};
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "no block to give" : "a block lent");
        lent::empty = empty;
        lent::asked.clear();
        lent::given.clear();
        swfimport::PngDecoder png;
        std::string reason;
        ASSERT_TRUE(png.open(file.data(), file.size(), reason)) << reason;
        PngBytes rgba(expected.size(), 0);
        EXPECT_TRUE(png.decode(rgba.data(), 21 * 4, reason, Inflating::WholeWhereItCan, &memory)) << reason;
        EXPECT_EQ(rgba, expected);
        EXPECT_EQ(lent::asked, std::vector<size_t>{rows.size()});
        EXPECT_EQ(lent::given, empty ? std::vector<void*>{} : std::vector<void*>{lent::block.data()});
    }
}

// Image data in chunks of every size, from none to more than the decoder
// gathers at once, its check value spread over four: libpng's picture.
TEST(PngDecoder, ReadsImageDataInChunksOfEverySize) {
    std::mt19937 random(75);
    PngBytes rows;
    for (int y = 0; y < 128; ++y) {
        rows.push_back(uint8_t(y % 5));
        for (int i = 0; i < 128 * 4; ++i) rows.push_back(uint8_t(y % 4 ? random() : i / 8));
    }
    const PngBytes stream = zlibCompress(rows);
    ASSERT_GT(stream.size(), 40000u);
    static constexpr size_t kSizes[] = {0, 1, 0, 0, 2, 3, 17000, 5, 0, 16384, 16383, 1, 700, 0};
    std::vector<PngBytes> chunks{pngHeader(128, 128, 8, 6, false)};
    size_t at = 0;
    for (size_t i = 0; at + 4 < stream.size(); ++i) {
        const size_t size = std::min(kSizes[i % std::size(kSizes)], stream.size() - 4 - at);
        chunks.push_back(pngChunk("IDAT", PngBytes(stream.begin() + ptrdiff_t(at), stream.begin() + ptrdiff_t(at + size))));
        at += size;
    }
    for (; at < stream.size(); ++at) chunks.push_back(pngChunk("IDAT", {stream[at]}));
    for (int i = 0; i < 1000; ++i) chunks.push_back(pngChunk("IDAT", {}));
    chunks.push_back(pngChunk("IEND", {}));
    const PngBytes file = pngOfChunks(chunks);
    const LibpngPicture reference = libpngPicture(file);
    ASSERT_EQ(reference.error, "");
    const PngOutcome decoded = decodedPicture(file);
    EXPECT_EQ(decoded.reason, "");
    EXPECT_EQ(decoded.rgba, reference.rgba);
}
