// Truncated, corrupted and random input for every reader of files the player
// or an import can put in front of the program: none may crash, hang or read
// out of bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "Environment.h"
#include "Fixtures.h"
#include "Json.h"
#include "Numbers.h"
#include "Settings.h"
#include "Xml.h"

using namespace engine;
using testsupport::LogCapture;

namespace {

// Shaped like a game table: classes with numbers, lists, rows, texts and
// nested records.
std::string gameTableJson() {
    // The pieces are glued so that the closing brace is the last byte, with nothing after it. The
    // cut test depends on this: a trailing newline would make the prefix that lacks only the
    // newline a complete document, and its parse would succeed.
    std::string text = "{\n";
    for (int c = 0; c < 32; ++c) {
        text += "  \"Class" + std::to_string(c) + "\": {\"speed\": " + numberToString(c * 1.25) +
                ", \"health\": " + std::to_string(c * 3) + ", \"name\": \"enemy\\u00e9\\t\\\"" + std::to_string(c) +
                "\\\"\", \"frames\": [";
        for (int f = 0; f < 12; ++f) text += (f ? ", " : "") + std::to_string(f * c % 17);
        text += "], \"rows\": [[1, 2.5e-3, -4], [], [true, false, null]], \"sub\": {\"a\": {\"b\": [0.1]}}}";
        text += c < 31 ? ",\n" : "\n";
    }
    return text + "}";
}

// Shaped like levels.xml: worlds and rooms whose values are child elements.
std::string levelsXml() {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n<levels>\n";
    for (int room = 1; room <= 20; ++room) {
        text += "<level><roomID>" + std::to_string(room) + "</roomID><tileArray>";
        // The bar goes before each row but the first, so the eight rows are joined by seven bars.
        for (int row = 0; row < 8; ++row) text += std::string(row ? "|" : "") + "1,2,0,0,3:4,5,0,0,1,1,1";
        text += "</tileArray><enemyArray>3,4,5,1,&lt;a&gt;|7,1,1,0</enemyArray><itemArray/>"
                "<doorArray>0,5,1,2</doorArray><startPoint>0,2,6</startPoint></level>\n";
    }
    text += "</levels>\n<worlds>\n";
    for (int w = 0; w < 6; ++w)
        text += "<world id=\"" + std::to_string(w) + "\"><tileset>" + std::to_string(w + 1) +
                "</tileset><worldTitle>World &amp; &#65;</worldTitle><startRoom>1</startRoom>"
                "<roomArray>0,0,0,0,0,0,1|0,0,0,0,0,0,2</roomArray><!-- doors --><doorArray>1,0,2,0</doorArray></world>\n";
    // As in the JSON text, the end tag of the root closes the document with no newline after it,
    // so each shorter prefix leaves the root open.
    return text + "</worlds>\n</data>";
}

const std::string kSettingsText =
    "interpolation=0\r\nfps_cap=75\r\nlanguage=es\r\ntouch_opacity=0.35\r\ntouch_size=1.75\r\n"
    "show_overlay=1\r\nwait_intro_music=0\r\nwidescreen=0\r\n";

// Gives 0 to maxLength bytes. About a quarter are arbitrary byte values and the rest come from the
// alphabet, which keeps the input close enough to the syntax to get past the first character. The
// alphabet must not be empty, since its size is a divisor.
std::string randomBytes(std::mt19937& random, const std::string& alphabet, size_t maxLength) {
    std::string s(random() % (maxLength + 1), '\0');
    for (char& c : s) c = random() % 4 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
    return s;
}

// The text with a few bytes changed, dropped or added.
std::string corrupted(std::mt19937& random, std::string text) {
    // Makes one to four edits and stops early if erasing has emptied the text, because a position
    // is drawn modulo its size. An erase that runs past the end is clamped: 8 bytes from the last
    // position remove one.
    for (int n = 1 + int(random() % 4); n > 0 && !text.empty(); --n) {
        const size_t at = random() % text.size();
        switch (random() % 3) {
        case 0: text[at] = char(random() % 256); break;
        case 1: text.erase(at, 1 + random() % 8); break;
        default: text.insert(at, 1, char(random() % 256)); break;
        }
    }
    return text;
}

// Walks the tree with its own stack instead of recursion, so the depth of the tree cannot exhaust
// the call stack of the test. The node passed in counts as 1, so a root with a child and a
// grandchild gives 3.
size_t depthOf(const XmlNode& node) {
    size_t deepest = 0;
    std::vector<std::pair<const XmlNode*, size_t>> pending = {{&node, 1}};
    while (!pending.empty()) {
        // Copied before the pop, as a reference into the vector would dangle after it.
        const auto [n, d] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, d);
        for (const auto& c : n->children) pending.emplace_back(&c, d + 1);
    }
    return deepest;
}

}  // namespace

TEST(MalformedJson, EveryCutOfADocumentFails) {
    const std::string text = gameTableJson();
    ASSERT_GT(text.size(), 6000u);
    JsonValue v;
    ASSERT_TRUE(parseJson(text, v));
    ASSERT_EQ(v.members.size(), 32u);
    // Starts at the empty text and stops one byte short of the whole, which was accepted above.
    for (size_t n = 0; n < text.size(); ++n) {
        // Copied, so that the sanitizer sees any read past the cut.
        const std::string prefix = text.substr(0, n);
        ASSERT_FALSE(parseJson(prefix, v)) << n;
    }
}

TEST(MalformedJson, CorruptedAndRandomInputIsReadSafely) {
    std::mt19937 random(7);
    const std::string text = gameTableJson();
    JsonValue v;
    for (int i = 0; i < 400; ++i) {
        const std::string input = corrupted(random, text);
        // Either answer is allowed: a changed digit or letter inside a string can still leave
        // valid JSON.
        if (parseJson(input, v)) {
            // What was read is a value the writer can write and read again.
            JsonValue back;
            EXPECT_TRUE(parseJson(writeJson(v), back));
        }
    }
    for (int i = 0; i < 3000; ++i) parseJson(randomBytes(random, "{}[],:\"\\ u0123456789.eE+-tfn", 200), v);

    // Nesting a million levels deep must be turned down by the parser, not followed until the
    // stack runs out. The objects below do the same through member values, 100000 levels in 500000
    // bytes.
    EXPECT_FALSE(parseJson(std::string(1 << 20, '['), v));
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(parseJson(objects, v));
    // The even count of backslashes pairs up into 524288 escaped ones, so the string is never
    // closed.
    EXPECT_FALSE(parseJson("\"" + std::string(1 << 20, '\\'), v));
}

TEST(MalformedXml, EveryCutOfADocumentFailsWithOneMessage) {
    const std::string text = levelsXml();
    ASSERT_GT(text.size(), 6000u);
    const auto root = parseXml(text);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->child("levels"), nullptr);
    EXPECT_EQ(root->child("levels")->childrenNamed("level").size(), 20u);
    // Made after the valid parse, so the lines counted below belong to the cuts alone.
    LogCapture log(false);
    for (size_t n = 0; n < text.size(); ++n) {
        const std::string prefix = text.substr(0, n);
        ASSERT_EQ(parseXml(prefix), nullptr) << n;
    }
    // One line for each cut, the empty text included: a parse that logged twice or failed silently
    // would shift the total.
    ASSERT_EQ(log.lines().size(), text.size());
    for (const std::string& m : log.lines()) ASSERT_EQ(m.rfind("XML: ", 0), 0u) << m;
}

TEST(MalformedXml, CorruptedAndRandomInputIsReadSafely) {
    std::mt19937 random(11);
    const std::string text = levelsXml();
    LogCapture log(false);
    for (int i = 0; i < 400; ++i) {
        const auto root = parseXml(corrupted(random, text));
        if (root) {
            // A damaged document may still parse, but then its tree has to respect the parser's
            // own depth limit.
            EXPECT_LE(depthOf(*root), kMaxXmlDepth);
        }
    }
    for (int i = 0; i < 3000; ++i) {
        const auto root = parseXml(randomBytes(random, "<>/?!&#;x=\"' \nab", 200));
        if (root) {
            EXPECT_LE(depthOf(*root), kMaxXmlDepth);
        }
    }
    std::string deep;
    for (int i = 0; i < 1000000; ++i) deep += "<a>";
    EXPECT_EQ(parseXml(deep), nullptr);
    EXPECT_EQ(parseXml(std::string(1 << 20, '<')), nullptr);
}

// Each test puts its texts at the path the settings are read from, and loaded() checks the ranges
// on every load, so a test may ignore what it returns.
class MalformedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        path = settingsPath();
        ASSERT_FALSE(path.empty());
    }
    void TearDown() override { std::filesystem::remove(path); }

    // A new Settings for each text keeps a value of the previous file from passing for one of this
    // file. The bounds also catch NaN, for which both comparisons are false.
    Settings loaded(const std::string& text) const {
        testsupport::writeText(path, text);
        Settings s;
        s.load();
        EXPECT_GE(s.fps_cap, 0);
        EXPECT_GE(s.touch_opacity, 0.1f);
        EXPECT_LE(s.touch_opacity, 1.0f);
        EXPECT_GE(s.touch_size, 0.5f);
        EXPECT_LE(s.touch_size, 2.0f);
        // The line ends are CRLF, so a reader that splits at the newline alone would leave a
        // carriage return on the value. The guard is needed because back() on an empty string is
        // undefined.
        if (!s.language.empty()) {
            EXPECT_NE(s.language.back(), '\r');
            EXPECT_NE(s.language.back(), ' ');
        }
        return s;
    }

    std::string path;
};

TEST_F(MalformedSettings, EveryCutOfAFileReadsWhatItHolds) {
    const Settings whole = loaded(kSettingsText);
    EXPECT_EQ(whole.fps_cap, 75);
    EXPECT_EQ(whole.language, "es");
    for (size_t n = 0; n < kSettingsText.size(); ++n) {
        // A cut inside a value leaves a shorter one: 26 bytes end in fps_cap=7 and 27 in
        // fps_cap=75, while up to 25 the default of 120 remains. Likewise 39 bytes give the
        // language e and 40 give es.
        const Settings s = loaded(kSettingsText.substr(0, n));
        // A value is either its default or the file's.
        EXPECT_TRUE(s.fps_cap == 120 || s.fps_cap == 7 || s.fps_cap == 75) << n;
        EXPECT_TRUE(s.language.empty() || s.language == "e" || s.language == "es") << n;
    }
}

TEST_F(MalformedSettings, CorruptedAndRandomFilesKeepTheirValuesInRange) {
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i) loaded(corrupted(random, kSettingsText));
    // Real keys, so that the random text after them reaches the reading of values. The modulus in
    // the loop has to match their number.
    const std::string keys[] = {"interpolation=", "fps_cap=", "language=", "touch_opacity=", "touch_size=",
                                "widescreen=",    "show_overlay=", "wait_intro_music="};
    for (int i = 0; i < 300; ++i) {
        std::string text;
        for (int line = int(random() % 6); line > 0; --line)
            text += keys[random() % 8] + randomBytes(random, "0123456789-+.eExinfa \r", 24) + "\n";
        loaded(text);
    }
}
