/*
 * Checks parseXml, the lookups and freeing of XmlNode, and the decoding of entities. The reader's
 * tables hold a text next to the tree or the log message it must give; dump flattens a tree into
 * one line so that a whole tree is compared at once. Entities are tested alone through decoded and
 * again inside a parsed document. Several cases pin how lenient the reader is, so a stricter
 * parser would fail them.
 */
#include "Xml.h"

#include <gtest/gtest.h>

#include "Environment.h"

using namespace engine;
using testsupport::LogCapture;

namespace {

// name[text]{children} with the text left out when empty.
std::string dump(const XmlNode& node) {
    // An element a with text x and children b and c gives "a[x]{b,c}". Attributes do not appear.
    // The function calls itself per level, which suits only shallow trees.
    std::string out = node.name.str();
    if (!node.text.empty()) out += "[" + node.text + "]";
    if (!node.children.empty()) {
        out += "{";
        for (size_t i = 0; i < node.children.size(); ++i) out += (i ? "," : "") + dump(node.children[i]);
        out += "}";
    }
    return out;
}

std::string decoded(const std::string& text) {
    // The decoder appends to its output. The "<" put in first shows that earlier content survives:
    // if it were overwritten, substr(1) would cut off a character of the result.
    std::string out = "<";
    decodeXmlEntities(out, text);
    return out.substr(1);
}

}  // namespace

TEST(XmlReader, BuildsATreeOfNamesAndText) {
    // A tag ends at the first ">", so the comment holding "a > b" leaves " b -->" behind as text,
    // and CDATA behaves likewise. The name in a closing tag is not compared: </c> closes <b>. Text
    // before and after a child is joined in the parent, " x " and " y " giving " x  y ", and text
    // outside the root is dropped.
    const struct {
        std::string text;
        std::string tree;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!-- made by hand -->\n\n<root><a>1</a></root>\n", "root{a[1]}"},
        {"<root/>", "root"},
        {"<root />", "root"},
        {"<level id=\"3\" kind='x'><roomID>4</roomID></level>", "level{roomID[4]}"},
        {"<a\tb=1>t</a>", "a[t]"},
        {"<a> x <b/> y </a>", "a[ x  y ]{b}"},
        {"<a><b>1</c><d>2</d></a>", "a{b[1],d[2]}"},
        {"<a><></a>", "a"},
        {"<a><!-- a > b --></a>", "a[ b -->]"},
        {"<a><![CDATA[x]]></a>", "a"},
        {"<a><![CDATA[x>y]]></a>", "a[y]]>]"},
        {"text before<a>in</a>text after", "a[in]"},
        {"<a>&lt;b&gt; &amp; &quot;x&quot; &apos;y&apos;</a>", "a[<b> & \"x\" 'y']"},
        {"<a><b>1</b><b>2</b><c/></a>", "a{b[1],b[2],c}"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto root = parseXml(c.text);
        ASSERT_NE(root, nullptr) << c.text;
        EXPECT_EQ(dump(*root), c.tree) << c.text;
        // The lenient cases pass silently too, without a warning in the log.
        EXPECT_TRUE(log.lines().empty()) << c.text;
    }
}

TEST(XmlReader, FailsWithAMessage) {
    // Holds one opening tag more than allowed. At three bytes a tag and a limit of 1024, the
    // refused tag starts at byte 3072, the position the message names.
    std::string tooDeep;
    for (size_t i = 0; i < kMaxXmlDepth + 1; ++i) tooDeep += "<a>";
    // Positions count from 0 and point at the "<" of the tag. A second root is reported as soon as
    // it opens, so "<a></a><b>" does not get as far as being unbalanced.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "XML: unbalanced document"},
        {"  \n", "XML: unbalanced document"},
        {"<?xml version=\"1.0\"?>", "XML: unbalanced document"},
        {"<a>", "XML: unbalanced document"},
        {"<a><b></a>", "XML: unbalanced document"},
        {"<a/><b/>", "XML: more than one root element"},
        {"<a></a><b>", "XML: more than one root element"},
        {"</a>", "XML: unexpected closing tag"},
        {"<a></a></a>", "XML: unexpected closing tag"},
        {"<a>x<", "XML: unterminated tag at 4"},
        {"<a><b x='1'", "XML: unterminated tag at 3"},
        {tooDeep, "XML: elements nested deeper than 1024 at " + std::to_string(kMaxXmlDepth * 3)},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(parseXml(c.text), nullptr) << c.text.substr(0, 40);
        // Exactly one message is expected, and the check must stop the test here because the next
        // line reads the first entry.
        ASSERT_EQ(log.lines().size(), 1u) << c.text.substr(0, 40);
        EXPECT_EQ(log.lines()[0], c.message);
    }
}

TEST(XmlReader, AcceptsNestingUpToItsLimit) {
    std::string text;
    for (size_t i = 0; i < kMaxXmlDepth; ++i) text += "<a>";
    text += "<b/>";  // a self-closing element one level deeper is still refused
    for (size_t i = 0; i < kMaxXmlDepth; ++i) text += "</a>";
    EXPECT_EQ(parseXml(text), nullptr);

    text.clear();
    for (size_t i = 0; i < kMaxXmlDepth; ++i) text += "<a>";
    for (size_t i = 0; i < kMaxXmlDepth; ++i) text += "</a>";
    const auto root = parseXml(text);
    ASSERT_NE(root, nullptr);
    // The root counts as the first level, so the walk starts at 1 and adds one per child.
    size_t depth = 1;
    for (const XmlNode* n = root.get(); !n->children.empty(); n = &n->children[0]) ++depth;
    EXPECT_EQ(depth, kMaxXmlDepth);
}

TEST(XmlNode, FreesADeepTreeWithoutRecursion) {
    // Far deeper than any stack would take one call per level.
    auto root = std::make_unique<XmlNode>();
    XmlNode* tip = root.get();
    for (int i = 0; i < 300000; ++i) {
        // A node gets a single child and its vector is not touched again, so the pointer taken to
        // that child stays valid.
        tip->children.push_back(XmlNode());
        tip = &tip->children[0];
    }
    root.reset();  // a recursive free overflows the stack here
}

TEST(XmlNode, LooksUpChildrenByExactName) {
    // "rooms" has "room" as its beginning and "roo" is the beginning of "room", so a lookup by
    // prefix would be caught in both directions.
    const auto root = parseXml("<w><tileset>2</tileset><room>1</room><rooms/><room>2</room></w>");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->child("room"), nullptr);
    EXPECT_EQ(root->child("room")->text, "1");
    EXPECT_EQ(root->child("roo"), nullptr);
    EXPECT_EQ(root->childText("tileset"), "2");
    const auto rooms = root->childrenNamed("room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1]->text, "2");
    EXPECT_TRUE(root->childrenNamed("door").empty());

    // Kept as a reference, since a copy would have an address of its own and the comparison below
    // would fail.
    const CompactText& missing = root->childText("worldTitle");
    EXPECT_EQ(missing, "");
    const auto other = parseXml("<x/>");
    EXPECT_EQ(&other->childText("y"), &missing);  // one shared empty text, outliving the trees
}

TEST(XmlEntities, DecodesTheFiveNamesAndSmallCharacterReferences) {
    // References without digits give a zero byte, digits end at the first character that is none,
    // and 233 is too large and gives nothing. Unknown or unfinished names stay as written. In the
    // last two cases "#", 29 zeros and "65" make 32 bytes and decode, while one more zero makes 33
    // and does not.
    const struct {
        std::string text;
        std::string decoded;
    } cases[] = {
        {"&lt;b&gt; &amp; &quot;x&quot; &apos;y&apos;", "<b> & \"x\" 'y'"},
        {"&#65;&#x41;&#X41;", "AAA"},
        {"&#233;", ""},
        {"&#;&#x;", std::string(2, '\0')},
        {"&#65x;", "A"},
        {"&copy;", "&copy;"},
        {"&;", "&;"},
        {"a & b", "a & b"},
        {"&amp", "&amp"},
        {"&&lt;", "&&lt;"},  // the first name runs to the semicolon: "&lt"
        {"&" + std::string(31, 'a') + ";", "&" + std::string(31, 'a') + ";"},
        // Names are looked for up to 32 bytes.
        {"&#" + std::string(29, '0') + "65;", "A"},
        {"&#" + std::string(30, '0') + "65;", "&#" + std::string(30, '0') + "65;"},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded(c.text), c.decoded) << c.text;
}

TEST(XmlEntities, ALongRunOfAmpersandsStaysAsItIs) {
    // About four million ampersands without a semicolon. If the search from each one ran to the
    // end of the text, the time would grow with the square of the length.
    const std::string run(4 << 20, '&');
    EXPECT_EQ(decoded(run), run);
    const auto root = parseXml("<a>" + run + "</a>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text, run);
}
