// What the JSON and XML readers hold their values in: short texts in place,
// lists in one block of their exact size, and documents read into blocks that
// the count ahead sized exactly, however their strings and comments hide
// brackets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CompactList.h"
#include "CompactText.h"
#include "ExactlySized.h"
#include "Json.h"
#include "Xml.h"

using engine::CompactList;
using engine::CompactText;
using engine::JsonValue;
using engine::XmlNode;

TEST(CompactText, HoldsAnyBytesInPlaceUpToFifteenAndOnTheHeapBeyond) {
    static_assert(sizeof(CompactText) == 16);
    const std::string cases[] = {"", "a", std::string("a\0b", 3), std::string(15, 'x'), std::string(16, 'y'),
                                 std::string(1000, 'z') + std::string(1, '\0') + "end"};
    for (const std::string& s : cases) {
        SCOPED_TRACE(s.size());
        CompactText t(s);
        EXPECT_EQ(t.size(), s.size());
        EXPECT_EQ(t.view(), s);
        EXPECT_EQ(t.c_str()[s.size()], '\0');
        // Copies and moves keep the bytes; a moved-from text is empty.
        CompactText copy = t;
        EXPECT_EQ(copy, t);
        CompactText moved = std::move(copy);
        EXPECT_EQ(moved.str(), s);
        EXPECT_TRUE(copy.empty());
        // A text may be given a part of itself.
        moved = moved.substr(s.size() / 2);
        EXPECT_EQ(moved.view(), s.substr(s.size() / 2));
        moved = t;
        moved.clear();
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(std::string(t), s);
    }
    EXPECT_LT(CompactText("ab"), CompactText("b"));
    EXPECT_LT(CompactText("\x7f"), CompactText("\x80")) << "bytes compare as unsigned";
    EXPECT_EQ("x" + CompactText("y") + "z", "xyz");
}

TEST(CompactList, GrowsKeepsOrderAndTakesItsOwnElements) {
    static_assert(sizeof(CompactList<std::string>) == sizeof(void*));
    CompactList<std::string> list;
    EXPECT_EQ(list.begin(), list.end());
    for (int i = 0; i < 100; ++i) {
        list.push_back(std::to_string(i));
        // An element of the list itself, given while the list must grow.
        if (list.size() == list.capacity()) list.push_back(list[0]);
    }
    // The same pushes on a list that grows to 4, then doubles.
    std::vector<std::string> expected;
    for (size_t i = 0, room = 4; i < 100; ++i) {
        expected.push_back(std::to_string(i));
        if (expected.size() == room) {
            expected.push_back("0");
            room *= 2;
        }
    }
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), expected);

    list.insert(list.begin() + 1, "inserted");
    EXPECT_EQ(list[1], "inserted");
    list.erase(list.begin());
    EXPECT_EQ(list.front(), "inserted");
    const CompactList<std::string> copy = list;
    EXPECT_EQ(copy, list);
    list.clear();
    EXPECT_EQ(list.capacity(), 0u);
    CompactList<std::string> sized;
    sized.reserve(7);
    EXPECT_EQ(sized.capacity(), 7u);
}

namespace {

using testsupport::exactlySized;

bool exactlySized(const XmlNode& node) {
    if (node.children.capacity() != node.children.size()) return false;
    for (const XmlNode& c : node.children)
        if (!exactlySized(c)) return false;
    return true;
}

}  // namespace

TEST(CompactReaders, DocumentsAreReadIntoBlocksOfTheirExactSize) {
    static_assert(sizeof(JsonValue) <= 48);
    static_assert(sizeof(XmlNode) <= 40);
    const char* const json[] = {
        R"([1,[2,3],{"a":[],"b":[[],[4]]},"x"])",
        R"({"s":"[,{]\"","t":[ ],"u":[ 1 , 2 ]})",
        R"(["\u0022]", [5, 6]])",  // the escape takes its four bytes, a quote among them
        R"({"k":"\\",  "l":[7,8,9]})",
        R"([[[[[[[[[[1,2],3],4]]]]]]]])",
    };
    for (const char* text : json) {
        JsonValue v;
        ASSERT_TRUE(engine::parseJson(text, v)) << text;
        EXPECT_TRUE(exactlySized(v)) << text;
    }
    const char* const xml[] = {
        "<a><b/><c>t<d/>u</c><e></e></a>",
        "<?xml version=\"1.0\"?><!-- x --><a><b/><![CDATA[<d>]]><!DOCTYPE z><c/></a>",
        "<a x=\"1\" y='/'><b  /><b\n/></a>",
    };
    for (const char* text : xml) {
        const auto root = engine::parseXml(text);
        ASSERT_NE(root, nullptr) << text;
        EXPECT_TRUE(exactlySized(*root)) << text;
    }
}
