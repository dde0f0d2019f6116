// Bitmaps that declare huge pictures in a few bytes each: the import's budget
// of bitmap pixels is charged from their headers, so that those past it are
// left out before anything of them is decoded, however many there are.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapBuilder.h"
#include "Fixtures.h"
#include "Importer.h"
#include "LogCapture.h"
#include "ShapeBuilder.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

using namespace testsupport;

// 2000 DefineBitsJPEG2 tags of about 600 bytes, each declaring 5792 x 5792
// pixels, and as many shapes filled with them. The budget (2^26 pixels) holds
// two such bitmaps. Their streams lack the quantisation tables, so that every
// decode that starts shows as a failure in the log; with them, each would be
// a picture that takes a second or more to decode.
TEST(OversizeBitmaps, PastTheBudgetTheyAreLeftOutBeforeDecoding) {
    constexpr uint16_t kBitmaps = 2000, kSide = 5792;
    const std::vector<uint8_t> jpeg = withoutQuantisationTables(withDeclaredSize(jpegImage(8, 8), kSide, kSide));
    SwfBuilder b;
    for (uint16_t i = 0; i < kBitmaps; ++i) {
        const uint16_t bitmap = uint16_t(1 + i), shape = uint16_t(1 + kBitmaps + i);
        std::vector<uint8_t> body{uint8_t(bitmap), uint8_t(bitmap >> 8)};
        body.insert(body.end(), jpeg.begin(), jpeg.end());
        b.tag(tagcode::DefineBitsJPEG2, body);
        ShapeRecords r;
        r.change({std::pair{0, 0}, {}, uint32_t(1), {}}).line(200, 0).line(0, 200).line(-200, 0).line(0, -200).end();
        const auto fill = bitmapFill(0x41, bitmap, Bytes().matrix(20, 0, 0, 20));
        b.tag(tagcode::DefineShape3, shapeBody(32, shape, 0, 200, 0, 200, styleArrays({fill}, {}), r.take()));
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
