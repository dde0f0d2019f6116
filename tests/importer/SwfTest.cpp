/*
 * Checks the reading of SWF data from the bottom up: single bits, then the records made of them,
 * strings, the walk over tags, the loading of whole files and the inflating of their bodies. The
 * readers take a buffer, its size and a position which they move on, so several tests check the
 * final position as well as the values. Input that is too short is expected to give zeros, an
 * early stop or an error text. The last tests load real files, whole and cut at many lengths, and
 * walk their tags.
 */
#include "Swf.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "SwfBuilder.h"

using namespace swfimport;
using testsupport::Bytes;
using testsupport::SwfBuilder;

namespace {

// Collects the tags from an offset up to the end of the buffer. The tags point into that buffer
// rather than holding copies, so it must outlive the result. Offset 0 suits bare tag records; a
// loaded file has to be walked from its firstTagOffset.
std::vector<Tag> walk(const std::vector<uint8_t>& bytes, uint64_t from = 0) {
    std::vector<Tag> tags;
    forEachTag(bytes.data(), from, bytes.size(), [&](const Tag& t) { tags.push_back(t); });
    return tags;
}

// Expects the load to fail and hands back its error text for comparison.
std::string loadError(std::vector<uint8_t> file) {
    Swf swf;
    std::string error;
    EXPECT_FALSE(swf.load(std::move(file), error));
    return error;
}

}  // namespace

TEST(BitReader, ReadsMostSignificantBitFirstAndZerosPastTheEnd) {
    const uint8_t data[] = {0b10110000, 0xff};
    BitReader r{data, 2, 0, 0};
    EXPECT_EQ(r.ub(1), 1u);
    EXPECT_EQ(r.ub(3), 0b011u);
    // Four bits of the first byte are used by now; align drops the other four and returns the new
    // byte position, 1.
    EXPECT_EQ(r.align(), 1u);
    EXPECT_EQ(r.ub(8), 0xffu);
    EXPECT_EQ(r.ub(12), 0u);  // past the end: zeros, and the cursor still moves
    // The cursor stood at byte 2, bit 0. Twelve more bits make one byte and four bits, hence byte
    // 3, bit 4.
    EXPECT_EQ(r.pos, 3u);
    EXPECT_EQ(r.bit, 4);
    // A width of zero or less reads as 0 and needs no bits.
    EXPECT_EQ(r.ub(0), 0u);
    EXPECT_EQ(r.ub(-3), 0u);
}

// Each field is taken from the top of its byte, and its first bit is the sign: the two bits 11
// give -1 and 10 give -2, while 01 stays 1. A field of no bits is 0, even over 0xff.
TEST(BitReader, SignExtendsSignedFields) {
    struct Case {
        uint8_t byte;
        int bits;
        int32_t expected;
    } cases[] = {
        {0b10000000, 1, -1}, {0b01000000, 2, 1}, {0b11000000, 2, -1}, {0b10000000, 2, -2},
        {0b01111111, 8, 127}, {0b10000000, 8, -128}, {0xff, 0, 0},
    };
    for (const Case& c : cases) {
        BitReader r{&c.byte, 1, 0, 0};
        EXPECT_EQ(r.sb(c.bits), c.expected) << int(c.byte) << " " << c.bits;
    }
}

TEST(Records, RectMatrixAndColourTransformRoundTrip) {
    Bytes b;
    b.rect(-20, 14000, 40, 8320).matrix(2, 0.5, -0.25, 1.5, 12.5, -3.05);
    // One position runs through both records: each reader leaves it on the next whole byte, where
    // the matrix begins after the rectangle. At the end it must equal the size, so neither reads
    // too little or too much.
    uint64_t pos = 0;
    const Rect r = readRect(b.data.data(), b.data.size(), pos);
    EXPECT_EQ(r.xMin, -20);
    EXPECT_EQ(r.xMax, 14000);
    EXPECT_EQ(r.yMin, 40);
    EXPECT_EQ(r.yMax, 8320);
    const Matrix m = readMatrix(b.data.data(), b.data.size(), pos);
    EXPECT_FLOAT_EQ(m.a, 2);
    EXPECT_FLOAT_EQ(m.b, 0.5f);
    EXPECT_FLOAT_EQ(m.c, -0.25f);
    EXPECT_FLOAT_EQ(m.d, 1.5f);
    // Translations come back in pixels, though the file stores twentieths: 12.5 is stored as 250
    // and -3.05 as -61. The rectangle above keeps its stored integers.
    EXPECT_FLOAT_EQ(m.tx, 12.5f);
    EXPECT_FLOAT_EQ(m.ty, -3.05f);
    EXPECT_EQ(pos, b.data.size());
}

TEST(Records, ShortRecordsReadAsZeros) {
    const uint8_t zero = 0;
    uint64_t pos = 0;
    const Rect r = readRect(&zero, 1, pos);  // bit size 0: four zeros in one byte
    EXPECT_EQ(pos, 1u);
    // The OR is 0 only if all four edges are 0.
    EXPECT_EQ(r.xMin | r.xMax | r.yMin | r.yMax, 0);

    pos = 0;
    const Matrix m = readMatrix(&zero, 1, pos);  // bits 0 0 00000: the identity
    EXPECT_EQ(pos, 1u);
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.d, 1);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.tx, 0);

    const uint8_t big = 0xf8;  // RECT of 31-bit fields, cut after its first byte
    pos = 0;
    const Rect cut = readRect(&big, 1, pos);
    // The position moves as if the record were whole: 5 bits of size and four fields of 31 make
    // 129 bits, which round up to 17 bytes. It may therefore lie beyond the buffer, and callers
    // must compare it with the size before using it.
    EXPECT_EQ(pos, 17u);
    EXPECT_EQ(cut.xMin, 0);
}

TEST(Records, ColourTransformWithAndWithoutAlpha) {
    testsupport::BitWriter w;
    w.ub(1, 1);  // add terms
    w.ub(1, 1);  // mult terms
    // Eleven bits are the least that hold 512 as a signed number, since ten end at 511.
    w.ub(11, 4);
    // The multipliers come first, although the flag for the offsets is written before theirs. They
    // are stored in 256ths, so 128 reads as 0.5 and 512 as 2. The offsets that follow are divided
    // by 255, so 51 reads as 0.2.
    for (int v : {128, 256, 512, 64}) w.sb(v, 11);
    for (int v : {-255, 0, 51, 255}) w.sb(v, 11);
    const std::vector<uint8_t> bits = w.take();
    uint64_t pos = 0;
    const Cxform c = readCxformWithAlpha(bits.data(), bits.size(), pos, true);
    EXPECT_FLOAT_EQ(c.rMul, 0.5f);
    EXPECT_FLOAT_EQ(c.bMul, 2.0f);
    EXPECT_FLOAT_EQ(c.aMul, 0.25f);
    EXPECT_FLOAT_EQ(c.rAdd, -1.0f);
    EXPECT_FLOAT_EQ(c.bAdd, 0.2f);
    EXPECT_FLOAT_EQ(c.aAdd, 1.0f);
    EXPECT_EQ(pos, bits.size());

    pos = 0;
    // The same bits read without alpha hold three multipliers and three offsets, so every field
    // after the third multiplier shifts by one. Alpha keeps its neutral values, 1 and 0.
    const Cxform plain = readCxformWithAlpha(bits.data(), bits.size(), pos, false);
    EXPECT_FLOAT_EQ(plain.aMul, 1.0f);
    EXPECT_FLOAT_EQ(plain.aAdd, 0.0f);
    EXPECT_FLOAT_EQ(plain.rAdd, 64 / 255.0f);  // the fourth multiplier's bits, read as the first offset
}

// The position lands after the terminator, which is not part of the string: "ab" ends at 3.
// Without a terminator the string takes the rest and stops at the size, and a read from there
// gives an empty string and stays put.
TEST(Strings, StopAtZeroOrAtTheEnd) {
    const uint8_t data[] = {'a', 'b', 0, 'c', 'd'};
    uint64_t pos = 0;
    EXPECT_EQ(readCString(data, 5, pos), "ab");
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(readCString(data, 5, pos), "cd");
    EXPECT_EQ(pos, 5u);
    EXPECT_EQ(readCString(data, 5, pos), "");
    EXPECT_EQ(pos, 5u);
}

TEST(TagWalk, DeliversTagsUntilTheEndTagOrARecordThatDoesNotFit) {
    std::vector<uint8_t> bytes = testsupport::tagRecord(9, {1, 2, 3});
    // The long form of the header, here used for a body of one byte that the short form could hold
    // as well.
    const auto longTag = testsupport::tagRecord(12, {7}, true);
    bytes.insert(bytes.end(), longTag.begin(), longTag.end());
    std::vector<Tag> tags = walk(bytes);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].code, 9);
    EXPECT_EQ(tags[0].length, 3u);
    EXPECT_EQ(tags[0].data[2], 3);
    EXPECT_EQ(tags[1].code, 12);
    // The pointer is the last byte of the buffer itself, which shows that the long header was
    // skipped in full and the body not copied.
    EXPECT_EQ(tags[1].data, bytes.data() + bytes.size() - 1);

    // A long length that runs past the end stops the walk before that tag.
    std::vector<uint8_t> cut = testsupport::tagRecord(9, {1});
    testsupport::Bytes huge;
    // The code sits above the low six bits, and 63 in those bits says that a 32-bit length
    // follows. That length is close to the largest possible, so adding it to an offset in 32 bits
    // would wrap round and seem to fit.
    huge.u16(uint16_t((20 << 6) | 63)).u32(0xfffffff0u).u8(1);
    cut.insert(cut.end(), huge.data.begin(), huge.data.end());
    EXPECT_EQ(walk(cut).size(), 1u);

    // The end tag stops the walk even with bytes after it.
    std::vector<uint8_t> ended = testsupport::tagRecord(9, {});
    // Two zero bytes are a header with code 0 and length 0, the end tag.
    ended.insert(ended.end(), {0, 0});
    const auto after = testsupport::tagRecord(9, {});
    ended.insert(ended.end(), after.begin(), after.end());
    EXPECT_EQ(walk(ended).size(), 1u);

    // Headers cut short deliver nothing and read nothing past the end.
    for (size_t n = 0; n < 6; ++n) EXPECT_TRUE(walk(std::vector<uint8_t>(huge.data.begin(), huge.data.begin() + n)).empty());
}

TEST(Load, HeaderFailures) {
    // Seven bytes, one fewer than the fixed header, fail before the signature counts.
    EXPECT_EQ(loadError({'F', 'W', 'S', 1, 0, 0, 0}), "not a SWF file");
    EXPECT_EQ(loadError({'F', 'X', 'S', 1, 0, 0, 0, 0}), "not a SWF file");
    EXPECT_EQ(loadError({'A', 'W', 'S', 1, 0, 0, 0, 0}), "not a SWF file");
    // The signature is recognised, so the text names the compression instead of denying that this
    // is a SWF.
    EXPECT_EQ(loadError({'Z', 'W', 'S', 13, 0, 0, 0, 0, 1, 2, 3}), "LZMA-compressed SWF files are not supported yet");
    EXPECT_EQ(loadError({'C', 'W', 'S', 10, 100, 0, 0, 0, 1, 2, 3, 4}), "could not decompress the SWF");
    EXPECT_EQ(loadError({'C', 'W', 'S', 10, 100, 0, 0, 0}), "could not decompress the SWF");
    // Ends right after the RECT and one byte.
    std::vector<uint8_t> shortFile = {'F', 'W', 'S', 10, 0, 0, 0, 0};
    Bytes rect;
    rect.rect(0, 20, 0, 20);
    shortFile.insert(shortFile.end(), rect.data.begin(), rect.data.end());
    shortFile.push_back(0);
    EXPECT_EQ(loadError(shortFile), "truncated SWF header");
}

TEST(Load, HeaderFields) {
    struct Case {
        uint16_t rate;
        double expected;
    } cases[] = {{0x1800, 24.0}, {0x1880, 24.5}, {0x0018, 0.09375}};
    for (const Case& c : cases) {
        Swf swf;
        std::string error;
        ASSERT_TRUE(swf.load(SwfBuilder().frameRate(c.rate).frameCount(7).version(9).build(), error)) << error;
        EXPECT_DOUBLE_EQ(swf.frameRate, c.expected);
        EXPECT_EQ(swf.frameCount, 7);
        EXPECT_EQ(swf.version, 9);
        EXPECT_EQ(swf.frameRect.xMax, 14000);
        EXPECT_EQ(swf.frameRect.yMax, 8320);
    }
}

TEST(Load, CompressedAndPlainBodiesAgreeAndAWrongLengthIsTolerated) {
    SwfBuilder builder;
    builder.tag(9, Bytes().u8(1).u8(2).u8(3)).showFrame();
    std::vector<uint8_t> compressed = builder.build(true);
    Swf plain, zipped, wrong;
    std::string error;
    ASSERT_TRUE(plain.load(builder.build(false), error));
    ASSERT_TRUE(zipped.load(compressed, error)) << error;
    // The first eight bytes are left out because the signatures differ. From there on the
    // compressed file must be held inflated, byte for byte like the plain one, so offsets such as
    // firstTagOffset mean the same in both.
    EXPECT_EQ(std::vector<uint8_t>(plain.bytes.begin() + 8, plain.bytes.end()),
              std::vector<uint8_t>(zipped.bytes.begin() + 8, zipped.bytes.end()));
    EXPECT_EQ(zipped.firstTagOffset, plain.firstTagOffset);

    // Bytes 4 to 7 hold the length, lowest byte first, so this states at least 65535 bytes.
    compressed[4] = 0xff;  // states a body far longer than the stream holds
    compressed[5] = 0xff;
    ASSERT_TRUE(wrong.load(compressed, error)) << error;
    // The size follows what the stream really gave, not what the header states.
    EXPECT_EQ(wrong.bytes.size(), plain.bytes.size());
}

TEST(Inflate, NeverProducesMoreThanExpectedOrTheDeflateBound) {
    // Also checks on each call that success and a non-empty output go together, so a failed call
    // leaves nothing half-filled behind.
    const auto inflated = [](const uint8_t* data, size_t length, size_t expected) {
        std::vector<uint8_t> out;
        const bool whole = inflateInto(out, data, length, expected);
        EXPECT_EQ(whole, !out.empty());
        return out;
    };
    // Zeros compress almost as far as deflate can go, about 1032 to 1, which brings the output
    // close to the bound tested at the end.
    const std::vector<uint8_t> zeros(1 << 20, 0);
    const std::vector<uint8_t> stream = testsupport::zlibCompress(zeros);
    // An expected size of 0 means that the size is not known. A size too large is accepted as
    // well, but one byte too few refuses the whole stream instead of cutting the output.
    EXPECT_EQ(inflated(stream.data(), stream.size(), 0), zeros);
    EXPECT_EQ(inflated(stream.data(), stream.size(), zeros.size()), zeros);
    EXPECT_EQ(inflated(stream.data(), stream.size(), zeros.size() * 2), zeros);
    EXPECT_TRUE(inflated(stream.data(), stream.size(), zeros.size() - 1).empty());
    EXPECT_TRUE(inflated(stream.data(), 0, 0).empty());
    EXPECT_TRUE(inflated(nullptr, 10, 0).empty());
    // Every cut of the stream is refused or short, never a fault.
    for (size_t n = 0; n < stream.size(); n += 7) EXPECT_LE(inflated(stream.data(), n, 0).size(), n * 1033 + 64);
}

// A reader that needs the first bytes of a stream gets them, whatever the
// stream holds past them: more data, or data broken off half-way, which is
// never read.
TEST(Inflate, APrefixIsReadNoFurtherThanItReaches) {
    std::vector<uint8_t> data(5000);
    // The second term shifts the pattern every 251 bytes, so it does not simply repeat every 256
    // and a block copied from the wrong place would show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + i / 251);
    const std::vector<uint8_t> padded = testsupport::zlibCompressPadded(data, 8 << 20);
    // Half of the stream has no proper end, yet the part that holds the 5000 bytes is still whole.
    const std::vector<uint8_t> cut(padded.begin(), padded.begin() + std::ptrdiff_t(padded.size() / 2));
    const std::vector<uint8_t> whole = testsupport::zlibCompress(data);
    const auto prefix = [&](size_t n) { return std::vector<uint8_t>(data.begin(), data.begin() + std::ptrdiff_t(n)); };
    const struct {
        const char* name;
        // A reference, so the streams above must stay alive as long as the table.
        const std::vector<uint8_t>& stream;
        size_t needed;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"the first bytes of a longer stream", padded, 5000, data},
        {"fewer of them", padded, 17, prefix(17)},
        {"the first bytes of a stream broken off far past them", cut, 5000, data},
        {"a stream that holds fewer gives all it holds", whole, 6000, data},
        {"nothing needed", whole, 0, {}},
        {"a stream broken off before the bytes needed", cut, 16 << 20, {}},
        {"no zlib header", data, 10, {}},
    };
    // Two cases ask for more than there is. A stream that ends properly gives its 5000 bytes when
    // 6000 are asked for, but one that breaks off before the bytes needed gives nothing, not the
    // part that could be read.
    for (const auto& c : cases)
        EXPECT_EQ(inflatePrefix(c.stream.data(), c.stream.size(), c.needed), c.expected) << c.name;
    EXPECT_TRUE(inflatePrefix(nullptr, 10, 10).empty());
}

TEST(Fixtures, PlainAndZlibCopiesHaveIdenticalBodies) {
    const auto plainPath = testsupport::fixture("ruffle/swf/tests/swfs/uncompressed.swf");
    const auto zlibPath = testsupport::fixture("ruffle/swf/tests/swfs/zlib.swf");
    SKIP_WITHOUT_FIXTURE(plainPath, zlibPath);
    Swf plain, zipped;
    std::string error;
    ASSERT_TRUE(plain.load(testsupport::readFile(plainPath), error)) << error;
    ASSERT_TRUE(zipped.load(testsupport::readFile(zlibPath), error)) << error;
    // As with the built movies, the comparison starts after the eight header bytes, where the
    // signatures differ.
    EXPECT_EQ(std::vector<uint8_t>(plain.bytes.begin() + 8, plain.bytes.end()),
              std::vector<uint8_t>(zipped.bytes.begin() + 8, zipped.bytes.end()));
    EXPECT_EQ(plain.frameRect.xMax - plain.frameRect.xMin, 8000);
    EXPECT_DOUBLE_EQ(plain.frameRate, 60.0);
    // The walk has to start at the first tag, since the rectangle, rate and count before it are
    // not tag records.
    EXPECT_FALSE(walk(plain.bytes, plain.firstTagOffset).empty());
}

// A length field that is too long, too short or zero does not stop a load; of these files only the
// LZMA ones are refused.
TEST(Fixtures, BrokenHeadersFailCleanly) {
    struct Case {
        const char* path;
        bool loads;
    } cases[] = {
        {"ruffle/swf/tests/swfs/lzma.swf", false},
        {"ruffle/swf/tests/swfs/lzma-length-too-large.swf", false},
        {"ruffle/swf/tests/swfs/lzma-malformed-length.swf", false},
        {"ruffle/tests/tests/swfs/swf/swf_length_too_long/test.swf", true},
        {"ruffle/tests/tests/swfs/swf/swf_length_too_short_no_end/test.swf", true},
        {"ruffle/tests/tests/swfs/swf/swf_length_zero/test.swf", true},
    };
    for (const Case& c : cases) {
        if (testsupport::fixtureMissing(testsupport::fixture(c.path))) continue;
        Swf swf;
        std::string error;
        EXPECT_EQ(swf.load(testsupport::readFile(testsupport::fixture(c.path)), error), c.loads) << c.path << ": " << error;
    }
}

// Every prefix of every real file loads or fails with one of the four texts,
// and its tags are walked without reading outside the body.
TEST(Fixtures, TruncationsOfRealFilesLoadOrFailCleanly) {
    const auto files = testsupport::allFixtureSwfs();
    if (files.empty()) return;
    size_t tried = 0;
    for (const auto& path : files) {
        const std::vector<uint8_t> bytes = testsupport::readFile(path);
        // The first 64 bytes are cut one at a time, since the header lies there, and the rest in
        // about 40 steps. A file of 4000 bytes has a step of 100: cuts at 0 to 63, then at 64, 164
        // and so on to 3964.
        const size_t step = std::max<size_t>(1, bytes.size() / 40);
        for (size_t n = 0; n <= bytes.size(); n += (n < 64 ? 1 : step)) {
            Swf swf;
            std::string error;
            if (swf.load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), error)) {
                size_t seen = 0;
                forEachTag(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), [&](const Tag& t) {
                    // A body may end exactly at the end of the buffer, but not after it.
                    EXPECT_LE(t.data + t.length, swf.bytes.data() + swf.bytes.size());
                    ++seen;
                });
                (void)seen;
            } else {
                // Only the start of the text about a truncated file is compared, because details
                // follow the bracket.
                EXPECT_TRUE(error == "not a SWF file" || error == "truncated SWF header" ||
                            error == "could not decompress the SWF" || error.starts_with("truncated SWF file (") ||
                            error == "LZMA-compressed SWF files are not supported yet")
                    << path << " cut at " << n << ": " << error;
            }
            ++tried;
        }
    }
    // Guards against a loop that hardly ran: there must be more cuts than files.
    EXPECT_GT(tried, files.size());
}
