/*
 * Builds small movies in memory, indexes them through indexedSwf and checks the four results: the
 * kind and the defining tag of each character id, the class names with their ids, and the list of
 * bytecode tags. The synthetic movies pin down the odd inputs, such as redefined ids, bodies too
 * short for an id and class lists that are cut off. A last test runs the same index over real
 * files, where those are present.
 */
#include "SwfIndex.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "IndexedSwf.h"
#include "SwfBuilder.h"
#include "SwfTags.h"
#include "Timeline.h"

using namespace swfimport;
using namespace testsupport;

TEST(IndexSwf, EveryDefiningTagGivesItsKind) {
    const std::pair<uint16_t, CharacterKind> table[] = {
        {2, CharacterKind::Shape},       {22, CharacterKind::Shape},      {32, CharacterKind::Shape},
        {83, CharacterKind::Shape},      {39, CharacterKind::Sprite},     {46, CharacterKind::MorphShape},
        {84, CharacterKind::MorphShape}, {11, CharacterKind::StaticText}, {33, CharacterKind::StaticText},
        {37, CharacterKind::EditText},   {7, CharacterKind::Button},      {34, CharacterKind::Button},
        {6, CharacterKind::Bitmap},      {20, CharacterKind::Bitmap},     {21, CharacterKind::Bitmap},
        {35, CharacterKind::Bitmap},     {36, CharacterKind::Bitmap},     {90, CharacterKind::Bitmap},
        {14, CharacterKind::Sound},      {10, CharacterKind::Font},       {48, CharacterKind::Font},
        {75, CharacterKind::Font},       {91, CharacterKind::Font},
    };
    SwfBuilder b;
    uint16_t id = 100;
    // Ids run upwards from 100 in table order, so the second loop can find each entry again by
    // counting the same way. Each body is three bytes, the id and one filler byte, which is the
    // length checked below.
    for (const auto& [code, kind] : table) b.tag(code, Bytes().u16(id++).u8(0xEE).data);
    b.tag(26, Bytes().u16(500).data);  // PlaceObject2 defines nothing
    const IndexedSwf l = indexedSwf(b.build());
    // Equal sizes also show that id 500 was left out, since every table row has an id of its own.
    ASSERT_EQ(l.index.kinds.size(), std::size(table));
    id = 100;
    for (const auto& [code, kind] : table) {
        EXPECT_EQ(l.index.kinds.at(id), uint8_t(kind)) << "tag " << code;
        EXPECT_EQ(l.index.tags.at(id).code, code);
        EXPECT_EQ(l.index.tags.at(id).length, 3u);
        // The stored data starts at the body's first byte, so the id can still be read from it.
        EXPECT_EQ(readU16(l.index.tags.at(id).data), id);
        ++id;
    }
    // Zero is the answer for a tag that defines no character.
    EXPECT_EQ(characterKindOfTag(26), 0);
}

TEST(IndexSwf, LaterDefinitionsWinAndShortBodiesArePassedOver) {
    SwfBuilder b;
    b.tag(2, Bytes().u16(5).u8(1).data)
        .tag(39, Bytes().u16(5).u16(0).data)  // redefines 5 as a sprite
        .tag(14, std::vector<uint8_t>{9})     // one byte: no id
        .tag(46, std::vector<uint8_t>{});
    const IndexedSwf l = indexedSwf(b.build());
    // Both definitions of id 5 fall on one entry, and the bodies of one and zero bytes add none.
    ASSERT_EQ(l.index.kinds.size(), 1u);
    EXPECT_EQ(l.index.kinds.at(5), uint8_t(CharacterKind::Sprite));
    EXPECT_EQ(l.index.tags.at(5).code, 39);
}

TEST(IndexSwf, ExportedClassesAndBytecodeTags) {
    Bytes truncated;
    // The count promises three entries. The second name has no terminator, so it runs to the end
    // of the body and takes in the lone byte, giving "Ten\x01"; nothing is left for the third.
    truncated.u16(3).u16(9).str("Nine").u16(10).raw({'T', 'e', 'n'}).u8(1);  // last: no terminator, then a lone byte
    SwfBuilder b;
    b.tag(doAbc({1, 2}))
        .tag(symbolClass({{1, "Alpha"}, {2, "Beta"}, {0, "Main"}}))
        .tag(symbolClass({{7, "Alpha"}}))                                       // the later entry wins
        .tag(SwfTag{tagcode::SymbolClass, Bytes().u16(1).u16(4).str("Four").u16(5).str("Five").data})  // count 1
        .tag(SwfTag{tagcode::SymbolClass, truncated.data})
        .tag(SwfTag{tagcode::SymbolClass, {1}})
        .tag(doAbc2({3}, "second"));
    const IndexedSwf l = indexedSwf(b.build());
    // The lists of all the tags merge into one map. Alpha ends as 7 because a later tag names it
    // again, Five is absent because its tag counts one entry only, and the one-byte tag is too
    // short even for a count.
    const std::map<std::string, uint16_t> expected = {{"Alpha", 7}, {"Beta", 2}, {"Four", 4},
                                                      {"Main", 0},  {"Nine", 9}, {"Ten\x01", 10}};
    EXPECT_EQ(l.index.classes, expected);
    // Both forms of bytecode tag are kept, in file order, with the other tags between them passed
    // over.
    ASSERT_EQ(l.index.abcTags.size(), 2u);
    EXPECT_EQ(l.index.abcTags[0].code, 72);
    EXPECT_EQ(l.index.abcTags[0].length, 2u);
    EXPECT_EQ(l.index.abcTags[1].code, 82);
}

TEST(IndexSwf, RealFiles) {
    struct Case {
        const char* file;
        std::map<std::string, uint16_t> classes;
        size_t abcTags;
        // Only a sample of the ids is checked here, while the class map must match in full.
        std::vector<std::pair<uint16_t, CharacterKind>> someKinds;
    } cases[] = {
        {"ruffle/swf/tests/swfs/SymbolClass.swf",
         {{"DocumentTest", 0}, {"foo.Test", 2}},
         1,
         {{1, CharacterKind::Shape}, {2, CharacterKind::Sprite}}},
        {"ruffle/tests/tests/swfs/avm2/sound_play/test.swf",
         {{"LofiSilence", 3}, {"Noise", 2}, {"Silence", 1}, {"test_fla.MainTimeline", 0}},
         1,
         {{1, CharacterKind::Sound}, {3, CharacterKind::Sound}}},
        {"ruffle/swf/tests/swfs/DefineButton2-CS6.swf", {}, 0, {{4, CharacterKind::Button}}},
    };
    for (const Case& c : cases) {
        // A missing file drops its own case only; the others still run.
        if (testsupport::fixtureMissing(fixture(c.file))) continue;
        const IndexedSwf l = indexedSwf(readFile(fixture(c.file)));
        EXPECT_EQ(l.index.classes, c.classes) << c.file;
        EXPECT_EQ(l.index.abcTags.size(), c.abcTags) << c.file;
        for (const auto& [id, kind] : c.someKinds) EXPECT_EQ(l.index.kinds.at(id), uint8_t(kind)) << c.file;
    }
}
