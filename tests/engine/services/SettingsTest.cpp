/*
 * Checks how settings are read from and written to the file at settingsPath(). The fixture clears
 * that path before and after its tests, so none sees another's file. Its helpers form a chain:
 * loaded writes a text and loads it into fresh Settings, and rewritten saves those and reads the
 * file back, so one comparison covers both parsing and formatting. Further tests make a save fail
 * and look at the log, the kept values and leftover temporary files. The last test needs no file
 * and checks the cycling of the frame rate cap.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Environment.h"
#include "Fixtures.h"
#include "Paths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The exact bytes a save of untouched settings must give, line order and decimals included. Other
// expectations are made by editing this text, so a new setting has to be added here as well.
const std::string kDefaultText =
    "interpolation=1\nfps_cap=120\nlanguage=\ntouch_opacity=0.55\ntouch_size=1.00\n"
    "show_overlay=0\nwait_intro_music=1\nwidescreen=1\n";

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = settingsPath();
        ASSERT_FALSE(path.empty());
        // A path that does not exist is no error for remove_all, and a folder left there goes too.
        fs::remove_all(path);
    }
    void TearDown() override { fs::remove_all(path); }

    std::string read() const { return testsupport::readText(path); }
    static size_t temporaries() { return testsupport::filesIn(prefDir(), ".tmp"); }
    // The Settings start from their defaults, so a line that sets nothing shows up as a default
    // value afterwards.
    Settings loaded(const std::string& text) const {
        testsupport::writeText(path, text);
        Settings s;
        s.load();
        return s;
    }
    // The file that the settings of `text` write back.
    std::string rewritten(const std::string& text) const {
        // The save goes over the very file the text was read from. If it failed, read() would
        // return the input instead of the normal form.
        loaded(text).save();
        return read();
    }

    std::string path;
};

}  // namespace

TEST_F(SettingsFile, WithoutAFileKeepsTheDefaultsAndWritesEightLines) {
    Settings s;
    s.load();
    EXPECT_TRUE(s.interpolation);
    EXPECT_EQ(s.fps_cap, 120);
    EXPECT_EQ(s.language, "");
    EXPECT_FLOAT_EQ(s.touch_opacity, 0.55f);
    EXPECT_FLOAT_EQ(s.touch_size, 1.0f);
    EXPECT_TRUE(s.widescreen);
    EXPECT_FALSE(s.show_overlay);
    EXPECT_TRUE(s.wait_intro_music);
    EXPECT_EQ(settingsPath(), prefDir() + "settings.ini");
    s.save();
    EXPECT_EQ(read(), kDefaultText);
    EXPECT_EQ(temporaries(), 0u);
}

TEST_F(SettingsFile, CarriageReturnLineEndsRoundTripToTheExactText) {
    // All eight values differ from the defaults, so a key that was not read or not written would
    // show.
    const std::string expected =
        "interpolation=0\nfps_cap=60\nlanguage=es\ntouch_opacity=0.80\ntouch_size=1.50\n"
        "show_overlay=1\nwait_intro_music=0\nwidescreen=0\n";
    std::string crlf;
    // Both branches give a std::string, because the conditional needs one type: "a\n" becomes
    // "a\r\n".
    for (const char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Settings s = loaded(crlf);
    EXPECT_EQ(s.language, "es");
    EXPECT_EQ(s.fps_cap, 60);
    EXPECT_FALSE(s.interpolation);
    EXPECT_FALSE(s.wait_intro_music);
    EXPECT_EQ(rewritten(crlf), expected);
    EXPECT_EQ(rewritten(expected), expected);
}

TEST_F(SettingsFile, ReadsEachLineByItsKeyAndClampsOrSkipsWhatDoesNotFit) {
    // Swaps one piece of the default text. The piece must occur in it, or replace throws; with
    // only "language=" given, the new value lands before the line's end.
    const auto with = [](const std::string& from, const std::string& to) {
        std::string text = kDefaultText;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A number below or above its range is clamped, as -5 to 0 and 1e300 to 2.00, but 99999999999
    // does not fit the integer and its line is skipped. Spaces before a number and text after it
    // are passed over, and of two lines with the same key the last one wins. For switches, a
    // number other than 0 counts as on, even -1. A language keeps its leading space and loses
    // trailing spaces and carriage returns.
    const struct {
        std::string file;
        std::string written;
    } cases[] = {
        {"fps_cap=-5\n", with("fps_cap=120", "fps_cap=0")},
        {"fps_cap=  30 fps\n", with("fps_cap=120", "fps_cap=30")},
        {"fps_cap=10\nfps_cap=20", with("fps_cap=120", "fps_cap=20")},
        {"touch_opacity=3\n", with("touch_opacity=0.55", "touch_opacity=1.00")},
        {"touch_opacity=0.01\n", with("touch_opacity=0.55", "touch_opacity=0.10")},
        {"touch_size=0.1\n", with("touch_size=1.00", "touch_size=0.50")},
        {"touch_size=1e300\n", with("touch_size=1.00", "touch_size=2.00")},
        {"interpolation=2\n", kDefaultText},
        {"interpolation=0\r\n", with("interpolation=1", "interpolation=0")},
        {"show_overlay=-1\n", with("show_overlay=0", "show_overlay=1")},
        {"widescreen=0", with("widescreen=1", "widescreen=0")},
        {"language= es\n", with("language=", "language= es")},
        {"language=es  \r\r \r\n", with("language=", "language=es")},
        {"language=fr\nlanguage=\n", kDefaultText},
        // Lines that set nothing.
        {" fps_cap=5\n", kDefaultText},
        {"FPS_CAP=5\n", kDefaultText},
        {"fps_cap =5\n", kDefaultText},
        {"fps_cap=\n", kDefaultText},
        {"fps_cap=x\n", kDefaultText},
        {"fps_cap=99999999999\n", kDefaultText},
        {"touch_opacity=nan\n", kDefaultText},
        {"touch_size=inf\n", kDefaultText},
        {"widescreen=-\n", kDefaultText},
        {"# comment\n\nunknown=1\n", kDefaultText},
    };
    for (const auto& c : cases) EXPECT_EQ(rewritten(c.file), c.written) << c.file;
}

TEST_F(SettingsFile, KeepsALongLanguageWhole) {
    // Longer than the other lines by far, so that reading through a short fixed buffer would cut
    // it.
    const std::string language(400, 'x');
    const Settings s = loaded("language=" + language + "\n");
    EXPECT_EQ(s.language, language);
    s.save();
    // The line break before the key and the next key behind it pin the value at both ends.
    EXPECT_NE(read().find("\nlanguage=" + language + "\ntouch_opacity="), std::string::npos);
}

// A file saved by a text editor: a byte order mark before its first line
// is passed over; one saved as UTF-16 keeps the defaults, saying why.
TEST_F(SettingsFile, ReadsAFileAsATextEditorSavedIt) {
    // The first line sets a value other than the default: if the three mark bytes stayed on it,
    // its key would not match and interpolation would remain on.
    const Settings edited = loaded("\xEF\xBB\xBF" "interpolation=0\r\nfps_cap=60\r\nlanguage=es\r\n");
    EXPECT_FALSE(edited.interpolation);
    EXPECT_EQ(edited.fps_cap, 60);
    EXPECT_EQ(edited.language, "es");

    for (const bool bigEndian : {false, true}) {
        std::string unicode = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        // Each character becomes two bytes, the zero first for big-endian. The braces build the
        // string from a list of characters, so the zero byte is kept.
        for (const char c : std::string("fps_cap=60\r\n"))
            unicode += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        testsupport::LogCapture log;
        EXPECT_EQ(loaded(unicode).fps_cap, 120);
        EXPECT_TRUE(log.contains("Cannot read " + shownPath(path) + ": UTF-16 text, not UTF-8"))
            << testing::PrintToString(log.lines());
    }
}

TEST_F(SettingsFile, RefusesAnOversizedFile) {
    std::string text = "fps_cap=5\n";
    // Padding with blank lines, which set nothing, leaves the size as the only reason to refuse
    // the text.
    text.resize(kMaxSettingsFileSize + 1, '\n');
    testsupport::LogCapture log;
    EXPECT_EQ(loaded(text).fps_cap, 120);
    EXPECT_TRUE(log.contains("Cannot read " + shownPath(path)));
    // The limit itself is still allowed; one byte more is not.
    text.resize(kMaxSettingsFileSize);
    EXPECT_EQ(loaded(text).fps_cap, 5);
}

TEST_F(SettingsFile, LogsAFailedSaveAndKeepsTheValues) {
    fs::create_directory(path);  // a folder where the file should be
    Settings s;
    s.fps_cap = 45;
    testsupport::LogCapture log;
    s.save();
    EXPECT_TRUE(log.contains("Cannot save settings: "));
    EXPECT_EQ(s.fps_cap, 45);
    EXPECT_EQ(temporaries(), 0u);
}

// Windows has no file-size limit to fill the disk with.
#ifndef _WIN32
TEST_F(SettingsFile, AWriteCutShortLeavesTheEarlierFileWhole) {
    Settings s;
    s.fps_cap = 60;
    s.save();
    const std::string before = read();
    // Makes the new text longer than the earlier file, whose size becomes the limit below.
    s.language = std::string(400, 'x');
    {
        // The disk fills up half-way through the new text.
        const testsupport::FileSizeLimit fullDisk(before.size());
        testsupport::LogCapture log;
        s.save();
        // This is the system's wording for the error EFBIG, which a write past the file-size limit
        // gives.
        EXPECT_TRUE(log.contains("Cannot save settings: File too large"));
    }
    // The limit ended with the block above, so the save below can succeed with the same values.
    EXPECT_EQ(read(), before);
    EXPECT_EQ(temporaries(), 0u);
    s.save();
    EXPECT_EQ(loaded(read()).language, s.language);
}
#endif

TEST(Settings, CyclesTheFrameRateCap) {
    // With a rate of 30 the cap goes 30, 60, 120, 0 and back to 30. A cap outside the cycle goes
    // to the given rate, as 45 to 30, or 7 to 24 at a rate of 24.
    const struct {
        int32_t from;
        int32_t rate;
        int32_t to;
    } cases[] = {
        {30, 30, 60}, {60, 30, 120}, {120, 30, 0}, {0, 30, 30}, {45, 30, 30}, {60, 60, 60}, {120, 24, 0}, {7, 24, 24},
    };
    for (const auto& c : cases) {
        Settings s;
        s.fps_cap = c.from;
        s.cycleFpsCap(c.rate);
        EXPECT_EQ(s.fps_cap, c.to) << c.from << " at " << c.rate;
    }
}
