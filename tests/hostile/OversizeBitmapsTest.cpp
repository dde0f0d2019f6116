// Bitmaps that declare huge pictures in a few bytes each: the import's budget
// of bitmap pixels is charged from their headers, so that those past it are
// refused before anything of them is decoded, however many there are. PNG
// bitmaps whose chunks cannot make a picture, refused from them before their
// image data is inflated; the largest PNG bitmap decoded within the memory
// allowed. Bitmaps of a few pixels whose image data runs on far past
// them, read only as far as their pixels need, in a movie or in a game's
// folder; and a PNG of millions of empty chunks, read in its file's memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "BitmapBuilder.h"
#include "ChildProcess.h"
#include "Fixtures.h"
#include "ImageFile.h"
#include "Importer.h"
#include "LogCapture.h"
#include "PeakMemory.h"
#include "ReaderRuns.h"
#include "ShapeBuilder.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

using namespace testsupport;

namespace {

// A shape of 10 x 10 pixels filled with `bitmap`, so that the import decodes it.
void addBitmapShape(SwfBuilder& b, uint16_t shape, uint16_t bitmap) {
    ShapeRecords r;
    r.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(200, 0).line(0, 200).line(-200, 0).line(0, -200).end();
    const auto fill = bitmapFill(0x41, bitmap, Bytes().matrix(20, 0, 0, 20));
    b.tag(tagcode::DefineShape3, shapeBody(32, shape, 0, 200, 0, 200, styleArrays({fill}, {}), r.take()));
}

// A movie of `count` DefineBitsJPEG2 tags of the PNG file `png`, each filling
// a shape, compressed.
std::vector<uint8_t> pngBitmapsMovie(const std::vector<uint8_t>& png, uint16_t count) {
    SwfBuilder b;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t bitmap = uint16_t(1 + i);
        std::vector<uint8_t> body{uint8_t(bitmap), uint8_t(bitmap >> 8)};
        body.insert(body.end(), png.begin(), png.end());
        b.tag(tagcode::DefineBitsJPEG2, body);
        addBitmapShape(b, uint16_t(1 + count + i), bitmap);
    }
    return b.showFrame().build(true);
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The largest PNG bitmap: 5792 x 5792 pixels of 16-bit RGBA.
constexpr uint32_t kLargestSide = 5792;

// The bytes of its rows, filter bytes included, pass by pass when interlaced.
size_t largestPngRows(bool interlaced) {
    const auto rows = [](size_t width, size_t height) { return width && height ? height * (1 + 8 * width) : 0; };
    if (!interlaced) return rows(kLargestSide, kLargestSide);
    static constexpr size_t kX[7] = {0, 4, 0, 2, 0, 1, 0}, kY[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr size_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
    size_t total = 0;
    for (int pass = 0; pass < 7; ++pass)
        total += rows((kLargestSide + kStepX[pass] - 1 - kX[pass]) / kStepX[pass],
                      (kLargestSide + kStepY[pass] - 1 - kY[pass]) / kStepY[pass]);
    return total;
}

}  // namespace

// 40 PNG bitmaps in a movie of about 34 KB, each with a header of one pixel
// and then one of the largest picture, whose image data (some 260 KB) decodes
// to that picture's 268 MB of rows. Their budget was charged from the first
// header, their image data bounded by the second and inflated whole before
// the decoder refused them: 58 s and 1.24 GB. Each is refused from its
// chunks, with its line, before any of its image data is inflated.
TEST(OversizeBitmaps, PngsOfTwoHeadersAreRefusedBeforeTheirImageDataIsInflated) {
    constexpr uint16_t kBitmaps = 40;
    const std::vector<uint8_t> png = pngOfChunks(
        {pngHeader(1, 1, 8, 6, false), pngHeader(kLargestSide, kLargestSide, 16, 6, false),
         pngChunk("IDAT", zlibCompressPadded({}, largestPngRows(false))), pngChunk("IEND", {})});
    const TempDir files, folder;
    const std::filesystem::path swf = files.path() / "headers.swf";
    writeFile(swf, pngBitmapsMovie(png, kBitmaps));
    const ReaderOutcome outcome = runReader("import", swf, folder.path());
    expectWithinBounds(outcome, "two headers");
    EXPECT_EQ(occurrences(outcome.output, "could not be decoded (PNG picture header repeated)"), size_t(kBitmaps))
        << outcome.output.substr(0, 4000);
}

// The largest PNG bitmap, interlaced, and not interlaced with a byte of
// image data past its rows: decoded a row at a time into its picture, it
// takes that picture's memory (and the import's bitmap made of it), where
// decoding it whole took 793 to 940 MB (1.13 GB sanitized).
TEST(OversizeBitmaps, TheLargestPngOfSixteenBitSamplesIsDecodedWithinTheMemoryAllowed) {
    for (const bool interlaced : {true, false}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "a byte past its rows");
        const size_t rows = largestPngRows(interlaced) + (interlaced ? 0 : 1);
        const std::vector<uint8_t> png =
            pngFile(kLargestSide, kLargestSide, 16, 6, interlaced, zlibCompressPadded({}, rows));
        const TempDir files, folder;
        const std::filesystem::path swf = files.path() / "largest.swf";
        writeFile(swf, pngBitmapsMovie(png, 1));
        const ReaderOutcome outcome = runReader("import", swf, folder.path());
        expectWithinBounds(outcome, "the largest PNG");
        EXPECT_EQ(occurrences(outcome.output, "Import: bitmap"), 0u) << outcome.output.substr(0, 4000);
        std::printf("the largest PNG bitmap, %s: peak %ld MB\n", interlaced ? "interlaced" : "a byte past its rows",
                    outcome.peakKb / 1024);
    }
}

// 2000 DefineBitsJPEG2 tags of about 600 bytes, each declaring 5792 x 5792
// pixels, and as many shapes filled with them. The budget (2^26 pixels) holds
// two such bitmaps. Their streams lack the quantisation tables, so that every
// decode that starts shows as a failure in the log; with them, each would be
// a picture that takes a second or more to decode.
TEST(OversizeBitmaps, PastTheBudgetTheyAreRefusedBeforeDecoding) {
    constexpr uint16_t kBitmaps = 2000, kSide = 5792;
    const std::vector<uint8_t> jpeg = withoutQuantisationTables(withDeclaredSize(jpegImage(8, 8), kSide, kSide));
    SwfBuilder b;
    for (uint16_t i = 0; i < kBitmaps; ++i) {
        const uint16_t bitmap = uint16_t(1 + i), shape = uint16_t(1 + kBitmaps + i);
        std::vector<uint8_t> body{uint8_t(bitmap), uint8_t(bitmap >> 8)};
        body.insert(body.end(), jpeg.begin(), jpeg.end());
        b.tag(tagcode::DefineBitsJPEG2, body);
        addBitmapShape(b, shape, bitmap);
    }
    const TempDir files, data;
    const std::filesystem::path swf = files.path() / "bitmaps.swf";
    writeFile(swf, b.showFrame().build(true));
    const LogCapture log;
    swfimport::Importer importer;
    ASSERT_TRUE(importer.run(swf.string(), data.str(), {}, "dk2")) << importer.error;
    EXPECT_EQ(log.count("could not be decoded"), 2u);
    EXPECT_EQ(log.count("left out: the bitmaps reached 67108864 pixels"), size_t(kBitmaps - 2));
}

// 30 bitmaps of 2 x 2 pixels, each of whose image data (a zlib stream of
// about 250 KB) decodes to 256 MB of zeros: lossless ones of the three pixel
// formats, JPEGs' alpha planes and PNG data. Reading each stream to its end
// took minutes and held over 300 MB more; read only as far as the pixels
// need, the import holds little more than the movie. It runs in a process
// of its own, whose growth of memory is checked and whose time is printed.
TEST(OversizeBitmaps, TheirImageDataIsReadOnlyAsFarAsTheirPixelsNeed) {
    constexpr uint16_t kBitmaps = 30;
    constexpr long kGrowthAllowedKb = 128 * 1024;
    const std::vector<uint8_t> zeros = zlibCompressPadded({}, size_t(256) << 20);
    const std::vector<uint8_t> jpeg = jpegImage(2, 2);
    SwfBuilder b;
    for (uint16_t i = 0; i < kBitmaps; ++i) {
        const uint16_t bitmap = uint16_t(1 + i);
        Bytes body;
        body.u16(bitmap);
        uint16_t code = tagcode::DefineBitsLossless;
        switch (i % 5) {
        case 0: body.u8(3).u16(2).u16(2).u8(0).raw(zeros); break;
        case 1: body.u8(4).u16(2).u16(2).raw(zeros); break;
        case 2:
            code = tagcode::DefineBitsLossless2;
            body.u8(5).u16(2).u16(2).raw(zeros);
            break;
        case 3:
            code = tagcode::DefineBitsJPEG3;
            body.u32(uint32_t(jpeg.size())).raw(jpeg).raw(zeros);
            break;
        default:
            code = tagcode::DefineBitsJPEG2;
            body.raw(pngFile(2, 2, 8, 6, false, zeros));
        }
        b.tag(code, body);
        addBitmapShape(b, uint16_t(1 + kBitmaps + i), bitmap);
    }
    const TempDir files, data;
    const std::filesystem::path swf = files.path() / "bitmaps.swf";
    writeFile(swf, b.showFrame().build());

    const ChildOutcome child = runInChild([&](std::string& report) {
        const long startKb = residentMemoryKb();
        const LogCapture log;
        swfimport::Importer importer;
        const bool imported = importer.run(swf.string(), data.str(), {}, "dk2");
        report = std::to_string(peakMemoryKb() - startKb);
        return int(!imported) + int(log.count("could not be decoded"));
    });
    ASSERT_TRUE(child.ran);
    ASSERT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << "the import failed, or bitmaps were not decoded";
    const long growthKb = std::strtol(child.report.c_str(), nullptr, 10);
    std::printf("%u bitmaps over %zu bytes of stream each: %ld MB more held, %.1f s to import\n", unsigned(kBitmaps),
                zeros.size(), growthKb / 1024, child.seconds);
    RecordProperty("growth_kb", std::to_string(growthKb));
    EXPECT_LT(growthKb, kGrowthAllowedKb);
}

// A picture of a game's folder of 2 x 2 pixels whose image data (about
// 250 KB) decodes to 256 MB of zeros: the game program decodes it, in a
// process of its own, no further than its pixels need.
TEST(OversizeBitmaps, APictureOfAGameFolderIsDecodedOnlyAsFarAsItsPixelsNeed) {
    constexpr long kGrowthAllowedKb = 64 * 1024;
    const TempDir dir;
    const std::filesystem::path picture = dir.path() / "1.png";
    writeFile(picture, pngFile(2, 2, 8, 6, false, zlibCompressPadded({}, size_t(256) << 20)));
    const ChildOutcome child = runInChild([&](std::string& report) {
        const long startKb = residentMemoryKb();
        SDL_Surface* surface = engine::loadImageSurface(picture.string());
        report = std::to_string(peakMemoryKb() - startKb);
        const bool decoded = surface && surface->w == 2 && surface->h == 2;
        SDL_DestroySurface(surface);
        return int(!decoded);
    });
    ASSERT_TRUE(child.ran);
    ASSERT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << "the picture was not decoded";
    EXPECT_LT(std::strtol(child.report.c_str(), nullptr, 10), kGrowthAllowedKb);
}

// A picture of 64 x 64 pixels whose image data is followed by 12.2 million
// empty image data chunks, 146 MB in all. A list of its chunks took 420 MB
// and 1.3 s a picture where it was the maker's logo's ten shapes; each chunk
// is now checked and passed over where it lies, so that reading it holds the
// file and hardly more. In a game's folder, read ten times over as those ten
// shapes would be, and in a movie, it decodes to its pixels; the times are
// printed.
TEST(OversizeBitmaps, APngOfMillionsOfEmptyChunksHoldsItsFileAndLittleMore) {
    constexpr size_t kEmptyChunks = 12'200'000;
    constexpr long kMoreAllowedKb = 100 * 1024;
    std::vector<uint8_t> rows;
    for (int y = 0; y < 64; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 64; ++x) rows.insert(rows.end(), {uint8_t(x * 4), uint8_t(y * 4), 99, 255});
    }
    const TempDir files, folder;
    const std::filesystem::path picture = files.path() / "1.png";
    size_t fileKb = 0;
    {
        std::vector<uint8_t> png = pngOfChunks({pngHeader(64, 64, 8, 6, false), pngChunk("IDAT", zlibCompress(rows))});
        const std::vector<uint8_t> empty = pngChunk("IDAT", {}), end = pngChunk("IEND", {});
        png.reserve(png.size() + kEmptyChunks * empty.size() + end.size());
        for (size_t i = 0; i < kEmptyChunks; ++i) png.insert(png.end(), empty.begin(), empty.end());
        png.insert(png.end(), end.begin(), end.end());
        ASSERT_LT(png.size(), engine::kMaxImageFileSize);
        fileKb = png.size() / 1024;
        writeFile(picture, png);
        writeFile(files.path() / "chunks.swf", pngBitmapsMovie(png, 1));
    }

    const ChildOutcome child = runInChild([&](std::string& report) {
        const long startKb = residentMemoryKb();
        int wrong = 0;
        for (int shape = 0; shape < 10; ++shape) {
            SDL_Surface* surface = engine::loadImageSurface(picture.string());
            const auto* pixels = surface ? static_cast<const uint8_t*>(surface->pixels) : nullptr;
            // The pixel at (63, 63).
            wrong += !(pixels && surface->w == 64 && surface->h == 64 &&
                       std::equal(pixels + 63 * surface->pitch + 63 * 4, pixels + 63 * surface->pitch + 64 * 4,
                                  std::vector<uint8_t>{252, 252, 99, 255}.begin()));
            SDL_DestroySurface(surface);
            if (shape == 0) report = std::to_string(peakMemoryKb() - startKb);
        }
        return wrong;
    });
    ASSERT_TRUE(child.ran);
    ASSERT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << "pictures not decoded to their pixels";
    const long growthKb = std::strtol(child.report.c_str(), nullptr, 10);
    std::printf("a picture of %zu empty chunks: %ld MB more held for a file of %zu MB, %.1f s for ten\n",
                kEmptyChunks, growthKb / 1024, fileKb / 1024, child.seconds);
    EXPECT_LT(growthKb, long(fileKb) + kMoreAllowedKb);

    const ReaderOutcome outcome = runReader("import", files.path() / "chunks.swf", folder.path());
    expectWithinBounds(outcome, "empty chunks");
    EXPECT_EQ(occurrences(outcome.output, "Import: bitmap"), 0u) << outcome.output.substr(0, 4000);
    std::printf("its import: peak %ld MB\n", outcome.peakKb / 1024);
}
