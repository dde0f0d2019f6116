/*
 * Exercises the reading of ActionScript bytecode blocks from the bottom up: single integers,
 * strings and operands, then whole blocks, then lookups on the parsed result, and last the blocks
 * inside real movies. Synthetic blocks are either written byte by byte with Bytes or assembled by
 * AbcBuilder, and go through parsed(), whose second argument false marks input that has to be
 * rejected. Since a block has no index of its own sections, many tests place something readable
 * after the part under test: it only comes out right if the part before it was consumed to the
 * exact byte. The fixture tests leave out movies that are not present.
 */
#include "Abc.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "Fixtures.h"
#include "SwfIndex.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using testsupport::AbcBuilder;
using testsupport::AbcTrait;
using testsupport::Bytes;
using testsupport::parsed;

namespace {

// An abcFile with empty pools and no classes, after the given pool bytes.
Bytes emptyTail(Bytes b) { return b.u30(0).u30(0).u30(0).u30(0).u30(0); }  // methods ... bodies

}  // namespace

TEST(AbcReader, VariableLengthIntegers) {
    // Each byte carries seven bits, lowest group first, and its top bit says that another follows.
    // E5 8E 26 is 0x65 + (0x0E << 7) + (0x26 << 14) = 101 + 1792 + 622592 = 624485. The fifth byte
    // ends the number even with its top bit set, so the sixth byte of the two long rows stays
    // unread.
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t value;
        uint64_t consumed;
        bool ok;
    } cases[] = {
        {{0x00}, 0, 1, true},
        {{0x7F}, 127, 1, true},
        {{0x80, 0x01}, 128, 2, true},
        {{0xE5, 0x8E, 0x26}, 624485, 3, true},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0xFFFFFFFFu, 5, true},  // fifth byte: low four bits only
        {{0x80, 0x80, 0x80, 0x80, 0x8F, 0x01}, 0xF0000000u, 5, true},
        {{0x85, 0x81}, 133, 2, false},  // cut inside: the bits gathered so far
        {{}, 0, 0, false},
    };
    for (const Case& c : cases) {
        AbcReader r{c.bytes.data(), c.bytes.size()};
        EXPECT_EQ(r.readU30(), c.value) << testing::PrintToString(c.bytes);
        EXPECT_EQ(r.pos, c.consumed) << testing::PrintToString(c.bytes);
        EXPECT_EQ(r.ok, c.ok) << testing::PrintToString(c.bytes);
    }
}

TEST(AbcReader, FixedWidthReadsAndStrings) {
    // Three-byte integers are little-endian and sign-extended from bit 23: 00 00 80 is 0x800000,
    // which reads as -8388608. The nine bytes are used up exactly, so ok still holds after the
    // third read and only the next one clears it.
    const uint8_t s24[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x01, 0x02, 0x03};
    AbcReader r{s24, sizeof s24};
    EXPECT_EQ(r.readS24(), -1);
    EXPECT_EQ(r.readS24(), -8388608);
    EXPECT_EQ(r.readS24(), 0x030201);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.readU8(), 0);
    EXPECT_FALSE(r.ok);

    // A two-byte read with one byte left returns that byte as the low half and clears ok, so
    // callers have to look at ok and not at the value.
    const uint8_t half[] = {0x34};
    AbcReader u16{half, 1};
    EXPECT_EQ(u16.readU16(), 0x34);
    EXPECT_FALSE(u16.ok);

    Bytes d;
    d.d64(-2.5).d64(1e300);
    // Thirteen of the sixteen bytes remain: the first double is whole, the second has five of its
    // eight bytes. Only the flag is checked for the second, as its value means nothing.
    AbcReader doubles{d.data.data(), d.data.size() - 3};
    EXPECT_EQ(doubles.readD64(), -2.5);
    EXPECT_TRUE(doubles.ok);
    doubles.readD64();
    EXPECT_FALSE(doubles.ok);

    // Unlike the integer reads, a string cut short gives no partial result: "cd" is dropped and
    // the position stays where the text would begin.
    const uint8_t text[] = {2, 'a', 'b', 3, 'c', 'd'};
    AbcReader strings{text, sizeof text};
    EXPECT_EQ(strings.readString(), "ab");
    EXPECT_EQ(strings.readString(), "");  // one byte short
    EXPECT_FALSE(strings.ok);
    EXPECT_EQ(strings.pos, 4u);  // just after the length
}

TEST(AbcReader, OperandLayoutsStepOverWholeInstructions) {
    struct Case {
        std::vector<uint8_t> code;  // one instruction, then a marker byte 0xAB
        OperandLayout layout;
    } cases[] = {
        {{0x47, 0xAB}, OperandLayout::None},
        {{0x26, 0xAB}, OperandLayout::None},
        {{0x24, 0xFF, 0xAB}, OperandLayout::U8},
        {{0x2C, 0x80, 0x01, 0xAB}, OperandLayout::U30},
        {{0x65, 0x03, 0xAB}, OperandLayout::U30},
        {{0xF1, 0x05, 0xAB}, OperandLayout::U30},
        {{0x4F, 0x81, 0x01, 0x02, 0xAB}, OperandLayout::TwoU30},
        {{0x4A, 0x05, 0x00, 0xAB}, OperandLayout::TwoU30},
        {{0x0C, 1, 2, 3, 0xAB}, OperandLayout::Branch},
        {{0x1A, 1, 2, 3, 0xAB}, OperandLayout::Branch},
        {{0x1B, 0, 0, 0, 0x01, 1, 0, 0, 2, 0, 0, 0xAB}, OperandLayout::LookupSwitch},
        {{0xEF, 0x01, 0x80, 0x01, 0x02, 0x03, 0xAB}, OperandLayout::Debug},
    };
    // The marker is reached only if the operands were skipped to the exact byte. In the lookup
    // switch row, the three-byte default offset is followed by a count of 1 and then by two
    // offsets, because the table holds one more entry than its count says.
    for (const Case& c : cases) {
        EXPECT_EQ(opcodeOperands(c.code[0]), c.layout) << int(c.code[0]);
        AbcReader r{c.code.data(), c.code.size()};
        r.skipOperands(r.readU8());
        EXPECT_TRUE(r.ok) << int(c.code[0]);
        EXPECT_EQ(r.readU8(), 0xAB) << int(c.code[0]);
    }

    // A case count far beyond the code ends at its end.
    const uint8_t huge[] = {0x1B, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0};
    // The count reads as 0xFFFFFFFF, so adding one in 32 bits would wrap to 0 and the skip would
    // end happily at byte 9. The checks for a cleared ok and a position of 12 rule that out.
    AbcReader r{huge, sizeof huge};
    r.skipOperands(r.readU8());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pos, sizeof huge);
}

TEST(AbcParse, PoolsHoldTheirEntriesAfterThePlaceholder) {
    Bytes b;
    // Every pool count is one more than the number of entries written, since index 0 is reserved:
    // a count of 3 is followed by two integers. Counts of 0 and 1 both leave just the placeholder.
    b.u16(16).u16(46);
    // As an unsigned 32-bit value, -5 takes the full five bytes and has to come back with its
    // sign.
    b.u30(3).u30(uint32_t(-5)).u30(70000);  // ints
    b.u30(0);                                // uints: none, not even a count of 1
    b.u30(2).d64(0.25);                      // doubles
    b.u30(3).u30(3).raw({'a', 'b', 'c'}).u30(0);  // strings "abc", ""
    b.u30(2).u8(0x16).u30(1);                // namespaces
    // Although the set is not kept, its members have to be stepped over, or the multiname count
    // would be read from the middle of it.
    b.u30(2).u30(2).u30(1).u30(1);           // one namespace set, dropped
    b.u30(1);                                // multinames: placeholder only
    // The tail is five zero counts: methods, metadata, classes, scripts and bodies. Instances and
    // classes share one count, so they do not need a sixth.
    const Abc abc = parsed(emptyTail(b).data);
    EXPECT_EQ(abc.ints, (std::vector<int32_t>{0, -5, 70000}));
    EXPECT_EQ(abc.uints, (std::vector<uint32_t>{0}));
    EXPECT_EQ(abc.doubles, (std::vector<double>{0.0, 0.25}));
    ASSERT_EQ(abc.strings.size(), 3u);
    EXPECT_EQ(abc.strings[0], "");
    EXPECT_EQ(abc.strings[1], "abc");
    EXPECT_EQ(abc.strings[2], "");
    ASSERT_EQ(abc.namespaces.size(), 2u);
    EXPECT_EQ(abc.namespaces[1].kind, 0x16);
    EXPECT_EQ(abc.namespaces[1].name, 1u);
    ASSERT_EQ(abc.multinames.size(), 1u);
    EXPECT_EQ(abc.multinames[0].kind, 0);
    EXPECT_TRUE(abc.instances.empty());
    EXPECT_TRUE(abc.bodies.empty());
}

TEST(AbcParse, MultinameKinds) {
    // The fields are the integers that follow the kind byte, and ns and name are what the parser
    // should keep of them. Kinds whose namespace comes from a set or from run time give ns 0. In
    // the last row 2 is the count of the two 1s after it, and name holds the row's first field,
    // the index of another multiname.
    struct Case {
        uint8_t kind;
        std::vector<uint32_t> fields;
        uint32_t ns, name;
    } cases[] = {
        {0x07, {1, 2}, 1, 2},        {0x0D, {1, 2}, 1, 2},     {0x0F, {2}, 0, 2},       {0x10, {2}, 0, 2},
        {0x11, {}, 0, 0},            {0x12, {}, 0, 0},         {0x09, {2, 1}, 0, 2},    {0x0E, {2, 1}, 0, 2},
        {0x1B, {1}, 0, 0},           {0x1C, {1}, 0, 0},        {0x1D, {1, 2, 1, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        AbcBuilder abc;
        // This has to come first: the rows refer to multiname 1 and namespace set 1 by number, so
        // both must exist before the multiname under test is added.
        abc.qname("Vector", "__AS3__.vec");  // multiname 1
        abc.nsSet({abc.ns("")});
        const uint32_t index = abc.multiname(c.kind, c.fields);
        abc.addClass("After");  // something to read after the multiname pool
        const Abc a = parsed(abc.build());
        ASSERT_LT(index, a.multinames.size());
        EXPECT_EQ(a.multinames[index].kind, c.kind);
        EXPECT_EQ(a.multinames[index].ns, c.ns) << int(c.kind);
        EXPECT_EQ(a.multinames[index].name, c.name) << int(c.kind);
        // Reading one field too few or too many for a kind would shift everything behind the pool,
        // and the class would be lost or misnamed.
        ASSERT_EQ(a.instances.size(), 1u) << int(c.kind);
        EXPECT_EQ(a.multinameName(a.instances[0].name), "After");
    }

    // The number of fields depends on the kind, so an unknown kind leaves no way to find the next
    // entry, and the whole block is rejected instead of the one name.
    AbcBuilder bad;
    bad.multiname(0x08, {1, 1});
    bad.addClass("After");
    parsed(bad.build(), false);
}

TEST(AbcParse, ClassesTraitsAndBodies) {
    AbcBuilder abc;
    const uint32_t meta = abc.metadata("Embed", {{"source", "a.png"}});
    // Nothing below reads the metadata or the optional values back. They are here as
    // variable-length data that the parser has to pass before it reaches the class.
    const uint32_t optional = abc.method(nullptr, {2, 0x88, {abc.intValue(3), {0x0C, 0x0C}}});
    auto& cls = abc.addClass("Hero", "game.models");
    cls.slot("speed")                                      // no declared value: no kind byte follows
        .instanceTrait(AbcTrait{abc.qname("odd"), 0x47, 0, 0, {meta, meta}})  // kind 7 with metadata
        .constant("maxSpeed", abc.doubleValue(7.5))
        .method("run", abc.code().returnvoid())
        .staticConst("NAME", abc.stringValue("hero"))
        .classTrait(AbcTrait{abc.qname("skin"), 0x40, 0, 0, {meta}})
        .classTrait(AbcTrait{abc.qname("helper"), 0x05, optional, 0, {}});
    // The exception entry and the body's own trait follow the code bytes. They must be consumed
    // for the next body to be found, yet must not end up in the stored code.
    cls.constructor(abc.code().getlocal0().pushscope().returnvoid().exception(0, 1, 2).bodySlot("local"));
    abc.body(cls.cinit(), abc.code().nop().returnvoid());  // a second body for the same method

    const Abc a = parsed(abc.build());
    ASSERT_EQ(a.instances.size(), 1u);
    ASSERT_EQ(a.classes.size(), 1u);
    EXPECT_EQ(a.qualifiedName(a.instances[0].name), "game.models.Hero");
    EXPECT_EQ(a.multinameNamespace(a.instances[0].name), "game.models");

    const auto& traits = a.instances[0].traits;
    // Traits keep the order in which they were declared. The metadata indices on "odd" lie between
    // it and "maxSpeed", so the checks on the third trait also show that they were skipped.
    ASSERT_EQ(traits.size(), 4u);
    EXPECT_EQ(a.multinameName(traits[0].name), "speed");
    EXPECT_EQ(traits[0].index, 0u);
    EXPECT_EQ(traits[0].vkind, 0);
    EXPECT_EQ(a.multinameName(traits[1].name), "odd");
    // The kind byte is kept whole, with the flag bits above the trait's type; type() gives the
    // type alone.
    EXPECT_EQ(traits[1].kind, 0x47);
    EXPECT_EQ(traits[1].index, 0u);
    EXPECT_EQ(a.multinameName(traits[2].name), "maxSpeed");
    EXPECT_EQ(traits[2].type(), Abc::Const);
    EXPECT_EQ(traits[2].vkind, 0x06);
    // For a trait with a value, index points into the pool that vkind selects; for a method or
    // function trait it is the method number, which is also the key into bodies.
    EXPECT_EQ(a.doubles.at(traits[2].index), 7.5);
    EXPECT_EQ(traits[3].type(), Abc::Method);
    EXPECT_TRUE(a.bodies.count(traits[3].index));

    const auto& statics = a.classes[0].traits;
    ASSERT_EQ(statics.size(), 3u);
    EXPECT_EQ(a.multinameName(statics[0].name), "NAME");
    EXPECT_EQ(statics[1].kind, 0x40);
    EXPECT_EQ(statics[2].type(), Abc::Function);
    EXPECT_EQ(statics[2].index, optional);

    // The three bytes are getlocal0, pushscope and returnvoid, with nothing of the exception or
    // the slot after them.
    EXPECT_EQ(a.bodies.at(cls.iinit()), (std::vector<uint8_t>{0xD0, 0x30, 0x47}));
    EXPECT_EQ(a.bodies.at(cls.cinit()), (std::vector<uint8_t>{0x02, 0x47}));  // the later body wins
}

TEST(AbcParse, CutOrOverstatedBlocksDoNotParse) {
    AbcBuilder abc;
    abc.addClass("Hero").staticConst("LIVES", abc.intValue(3));
    const std::vector<uint8_t> whole = abc.build();
    // The uncut block has to parse first, otherwise the failures below could have a cause other
    // than the cut.
    parsed(whole);
    parsed({}, false);
    for (size_t cut : {size_t(1), size_t(4), whole.size() / 2, whole.size() - 1})
        parsed(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)), false);

    // Counts no block of this size could hold, at every count that sizes something.
    Bytes head;
    head.u16(16).u16(46);
    // Builds a block whose seven pool counts are zero but for one of about a billion. The parser
    // has to weigh a count against the bytes that remain before it sizes anything by it.
    const auto withCount = [&](int pool) {
        Bytes b = head;
        for (int i = 0; i < 7; ++i) b.u30(i == pool ? 0x3FFFFFFF : 0);
        return emptyTail(b).data;
    };
    for (int pool : {0, 1, 2, 3, 4, 5, 6}) parsed(withCount(pool), false);
    Bytes classes = head;
    for (int i = 0; i < 7; ++i) classes.u30(0);
    // After zero methods and zero metadata, the third count is that of the classes, and the block
    // ends right behind it.
    classes.u30(0).u30(0).u30(0x3FFFFFFF);
    parsed(classes.data, false);
}

TEST(AbcLookups, ConstantsNamesAndStaticDefaults) {
    AbcBuilder abc;
    abc.integer(-7);
    // Too large for a signed 32-bit integer, where it would come out as -294967296, so it shows
    // that unsigned constants keep their own pool and type.
    abc.uinteger(4000000000u);
    abc.number(0.5);
    abc.string("text");
    // Both Config classes share a simple name in different packages, and staticDefault() is given
    // only that name. The valueless LIVES here must not end the search, and the 9 of Other must
    // not be taken for it.
    abc.addClass("Config", "a").staticSlot("LIVES");  // no declared value
    abc.addClass("Config", "b").staticConst("LIVES", abc.intValue(3)).staticConst("TITLE", abc.stringValue("DK"));
    abc.addClass("Other").staticConst("LIVES", abc.intValue(9));
    const Abc a = parsed(abc.build());

    struct Case {
        uint32_t index;
        uint8_t kind;
        int valueKind;
        double number;
        std::string text;
    } cases[] = {
        {1, 0x03, AbcValue::Number, -7, ""},
        {1, 0x04, AbcValue::Number, 4000000000.0, ""},
        {1, 0x06, AbcValue::Number, 0.5, ""},
        {0, 0x01, AbcValue::String, 0, ""},
        {uint32_t(a.strings.size() - 1), 0x01, AbcValue::String, 0, std::string(a.strings.back())},
        {0, 0x03, AbcValue::Number, 0, ""},
        {5, 0x0B, AbcValue::Null, 0, ""},  // true: no booleans
        {99, 0x03, AbcValue::Null, 0, ""},
        {99, 0x01, AbcValue::Null, 0, ""},
        {1, 0x0C, AbcValue::Null, 0, ""},
    };
    for (const Case& c : cases) {
        // Index 0 gives the default of its kind, zero or an empty string, while an index past the
        // pool or a kind without a number or string gives Null.
        const AbcValue v = a.constantValue(c.index, c.kind);
        EXPECT_EQ(v.kind, c.valueKind) << c.index << " " << int(c.kind);
        EXPECT_EQ(v.number, c.number) << c.index << " " << int(c.kind);
        EXPECT_EQ(v.text, c.text) << c.index << " " << int(c.kind);
    }

    const AbcValue lives = a.staticDefault("Config", "LIVES");  // the first Config declares no value
    EXPECT_EQ(lives.kind, AbcValue::Number);
    EXPECT_EQ(lives.number, 3);
    EXPECT_EQ(a.staticDefault("Config", "TITLE").text, "DK");
    EXPECT_EQ(a.staticDefault("Config", "MISSING").kind, AbcValue::Null);
    EXPECT_EQ(a.staticDefault("Nobody", "LIVES").kind, AbcValue::Null);

    // Index 0 is the placeholder, which has no name, and an index beyond the pool is answered the
    // same way.
    EXPECT_EQ(a.multinameName(0), "");
    EXPECT_EQ(a.multinameName(100000), "");
    EXPECT_EQ(a.multinameNamespace(100000), "");
}

TEST(AbcLookups, BrokenIndicesGiveEmptyNames) {
    // Filled in by hand, so that the indices can point outside their pools. Multiname 1 names
    // namespace 1, whose string 7 does not exist; multiname 2 names namespace 9 of two; multiname
    // 3 names string 5 of two.
    Abc a;
    a.strings = {"", "name"};
    a.namespaces = {{0, 0}, {0x16, 7}};                   // its name is no string
    a.multinames = {{}, {0x07, 1, 1}, {0x07, 9, 1}, {0x07, 0, 5}};  // fine, no namespace, no string
    EXPECT_EQ(a.multinameName(1), "name");
    EXPECT_EQ(a.multinameNamespace(1), "");
    EXPECT_EQ(a.multinameNamespace(2), "");
    EXPECT_EQ(a.multinameName(3), "");
    // Without a usable namespace the qualified name is the bare name, with no leading dot.
    EXPECT_EQ(a.qualifiedName(2), "name");
}

TEST(AbcBlock, WhereTheBlockStartsInEachTag) {
    // Tag 72 holds nothing but the block, while tag 82 puts four bytes of flags and a
    // zero-terminated name before it. If the flags are cut or the name never ends, the result is
    // empty, as it is for a tag of another type even when its bytes would make a block.
    const std::vector<uint8_t> block = {0x10, 0x00, 0x2E, 0x00};
    const std::vector<uint8_t> named = testsupport::doAbc2(block).body;
    const std::vector<uint8_t> unterminated = {1, 0, 0, 0, 'a', 'b'};
    const std::vector<uint8_t> shortBody = {1, 0, 0};
    struct Case {
        uint16_t code;
        const std::vector<uint8_t>* body;
        std::vector<uint8_t> expected;
    } cases[] = {
        {72, &block, block},
        {82, &named, block},
        {82, &unterminated, {}},
        {82, &shortBody, {}},
        {76, &block, {}},
    };
    for (const Case& c : cases) {
        const Tag tag{c.code, c.body->data(), uint32_t(c.body->size())};
        const std::span<const uint8_t> found = abcBlock(tag);
        EXPECT_EQ(std::vector<uint8_t>(found.begin(), found.end()), c.expected) << c.code;
    }
}

TEST(AbcNumbers, TruncationToInt32) {
    // The fraction is dropped towards zero and the rest taken modulo 2^32, then read as signed:
    // 4294967297 is 2^32 + 1 and gives 1, and 2^31 becomes INT32_MIN. A plain cast of such values
    // is undefined in C++. NaN and the infinities give 0.
    struct Case {
        double value;
        int32_t expected;
    } cases[] = {{2.9, 2},       {-2.9, -2},         {4294967297.0, 1}, {2147483648.0, INT32_MIN},
                 {-1e20, -1661992960}, {NAN, 0}, {INFINITY, 0}, {-INFINITY, 0}};
    for (const Case& c : cases) EXPECT_EQ(truncateToInt32(c.value), c.expected) << c.value;
}

// Every DoABC block of the real movies parses.
TEST(AbcFixtures, EveryBlockParses) {
    const auto files = testsupport::allFixtureSwfs();
    if (files.empty()) return;
    size_t blocks = 0;
    for (const auto& path : files) {
        Swf swf;
        if (!testsupport::loadSwf(path, swf)) continue;
        for (const Tag& tag : indexSwf(swf).abcTags) {
            const std::span<const uint8_t> block = abcBlock(tag);
            Abc abc;
            EXPECT_TRUE(abc.parse(block.data(), block.size())) << path;
            EXPECT_EQ(abc.instances.size(), abc.classes.size());
            EXPECT_FALSE(abc.bodies.empty()) << path;
            for (const auto& [method, code] : abc.bodies) EXPECT_FALSE(code.empty()) << path << " " << method;
            ++blocks;
        }
    }
    // Keeps the loop from passing because it found next to nothing. It applies as soon as one
    // fixture is present, so a set of movies with fewer blocks than this fails.
    EXPECT_GE(blocks, 17u);
}

// The classes a movie's bytecode defines are the ones its tags and scripts name.
TEST(AbcFixtures, ClassNamesMatchTheMovies) {
    struct Case {
        const char* path;
        std::set<std::string> classes;
    } cases[] = {
        {"ruffle/tests/tests/swfs/avm2/bitmapdata_embedded/test.swf", {"Test", "TestBitmapData", "test_fla.MainTimeline"}},
        {"ruffle/tests/tests/swfs/avm2/class_object_properties/test.swf",
         {"Test", "Test.as$38.MyClass", "test_fla.MainTimeline"}},
        {"ruffle/tests/tests/swfs/avm2/class_singleton/test.swf", {"Test", "Test.as$38.ES4Class", "test_fla.MainTimeline"}},
        {"ruffle/tests/tests/swfs/avm2/sound_play/test.swf",
         {"Test", "LofiSilence", "Noise", "Silence", "test_fla.MainTimeline"}},
        {"ruffle/tests/tests/swfs/avm2/static_var_with_this_in_ctor/test.swf", {"Test", "Main"}},
        {"ruffle/swf/tests/swfs/Avm2DefaultValue.swf", {"Avm2DefaultValue"}},
    };
    for (const Case& c : cases) {
        const auto path = testsupport::fixture(c.path);
        if (testsupport::fixtureMissing(path)) continue;
        Swf swf;
        ASSERT_TRUE(testsupport::loadSwf(path, swf)) << path;
        const SwfIndex index = indexSwf(swf);
        // A movie may spread its classes over several blocks, so the names are gathered from all
        // of them before they are compared.
        std::set<std::string> found;
        for (const Tag& tag : index.abcTags) {
            const std::span<const uint8_t> block = abcBlock(tag);
            Abc abc;
            ASSERT_TRUE(abc.parse(block.data(), block.size())) << path;
            for (const Abc::Instance& i : abc.instances) found.insert(abc.qualifiedName(i.name));
        }
        // The sets must be equal, so a class too many fails just as a missing one does.
        EXPECT_EQ(found, c.classes) << c.path;
        ASSERT_FALSE(index.classes.empty()) << c.path;
        // This holds in one direction only: a name the movie exports must be a class its bytecode
        // defines, but a defined class need not be exported. The check before it keeps the loop
        // from passing on an empty list.
        for (const auto& [name, id] : index.classes) EXPECT_TRUE(found.count(name)) << c.path << " exports " << name;
    }
}
