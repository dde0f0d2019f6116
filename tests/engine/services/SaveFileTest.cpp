/*
 * Drives SaveFile against real files in the saves folder under prefDir(), which the fixture
 * removes around each test. Constructing a SaveFile loads the named document into root, set()
 * changes it in memory, and save() writes it out. The tests put files in place beforehand, or read
 * them back afterwards, to see what reached the disk. Failures and repairs are checked through
 * captured log lines and SDL_GetError, so a LogCapture has to exist before the call whose lines it
 * should hold.
 */
#include "SaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include "Environment.h"
#include "Fixtures.h"
#include "Paths.h"

using namespace engine;
using testsupport::LogCapture;
using testsupport::readText;
using testsupport::writeText;
namespace fs = std::filesystem;

namespace {

// Gives every test an empty start and the paths it needs. The helpers work out the paths from
// prefDir() rather than asking SaveFile::path, so a wrong path from the class shows up as a
// mismatch.
class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(prefDir().empty());
        // No saves folder is left at all, so a test that puts files there by hand without SaveFile
        // must see that the folder exists.
        fs::remove_all(saves());
    }
    void TearDown() override { fs::remove_all(saves()); }

    static fs::path saves() { return fs::path(prefDir()) / "saves"; }
    // Spelt as the program spells it, for the log lines that name it (on
    // Windows the preference folder ends with a backslash, the rest is "/").
    static fs::path file(const std::string& name) { return fs::path(prefDir() + "saves/" + name + ".json"); }
    // As log lines name it.
    static std::string shown(const std::string& name) { return shownPath(file(name).string()); }
    // The temporary files in the saves folder.
    static size_t temporaries() {
        size_t count = 0;
        // Each comparison adds 1 or 0. The extension is the last suffix alone, so
        // "Game_3.json.7-1.tmp" counts and "Game_3.json" does not. Folders with that ending count
        // as well, and a missing saves folder makes the iterator throw.
        for (const auto& entry : fs::directory_iterator(saves())) count += entry.path().extension() == ".tmp";
        return count;
    }
};

}  // namespace

TEST_F(SaveFiles, ANewDocumentIsAnEmptyObject) {
    SaveFile save("Game_1");
    EXPECT_EQ(save.name, "Game_1");
    EXPECT_EQ(save.root.type, JsonType::Object);
    EXPECT_TRUE(save.root.members.empty());
    EXPECT_EQ(save.find("version"), nullptr);
    EXPECT_EQ(SaveFile::path("Game_1"), prefDir() + "saves/Game_1.json");
    // SetUp removed the folder, so it was made by the calls above, before anything was saved.
    EXPECT_TRUE(fs::is_directory(saves()));
}

TEST_F(SaveFiles, SavesOneCompactSortedLineAndLoadsItBack) {
    SaveFile save("Game_1");
    save.set("score", JsonValue::fromNumber(120));
    save.set("name", JsonValue::fromString("Ann"));
    save.set("list", numbersToJson({1, 2}));
    ASSERT_TRUE(save.save());
    // The members were set as score, name, list; the text has them in key order, without spaces,
    // and 120 without a decimal part.
    EXPECT_EQ(readText(file("Game_1")), R"({"list":[1,2],"name":"Ann","score":120})");
    EXPECT_EQ(temporaries(), 0u);

    const SaveFile again("Game_1");
    EXPECT_EQ(again.root, save.root);
    EXPECT_EQ(jsonToNumber(again.find("score")), 120);
}

TEST_F(SaveFiles, SetReplacesAWholeMemberAndEmptiesTheValuePassed) {
    SaveFile save("Game_1");
    JsonValue first;
    ASSERT_TRUE(parseJson(R"({"a":[1,2,3],"t":"x"})", first));
    save.set("k", std::move(first));
    // Looks at the moved-from value on purpose: it must equal a default JsonValue, not just be in
    // some valid state.
    EXPECT_EQ(first, JsonValue());
    JsonValue second = JsonValue::fromNumber(5);
    save.set("k", std::move(second));
    EXPECT_EQ(second, JsonValue());
    // The second value takes the place of the whole object, so neither "a" nor "t" is merged into
    // it.
    EXPECT_EQ(writeJson(save.root), R"({"k":5})");
}

TEST_F(SaveFiles, ADamagedFileIsKeptAsideAndWhatStandsWholeInItCarriesOn) {
    // Members are kept or dropped whole. In {"a":{"x":"y"},"b":[1,2 the list is never closed, so b
    // goes entirely instead of staying as [1,2], while a, already closed, stays. A row without a
    // third text uses the default reason.
    const struct {
        const char* text;
        const char* kept;  // the document's compact text after the load
        const char* why = "not valid JSON";
    } cases[] = {
        {"[1,2]", "{}", "its value is not an object"},
        {"{\"a\":", "{}"},
        {"", "{}"},
        {"\"text\"", "{}", "its value is not an object"},
        {"null", "{}", "its value is not an object"},
        {R"({"a":1,"b":[1,2],"c":12)", R"({"a":1,"b":[1,2]})"},  // c may have been 120
        {R"({"a":{"x":"y"},"b":[1,2)", R"({"a":{"x":"y"}})"},
        {R"({"a":true,"b":"cut)", R"({"a":true})"},
        // A document with more after it is not the one that was written.
        {"{\"a\":1} xyz", R"({"a":1})", "more than white space after its JSON value"},
        {"{\"a\":1}}}]]", R"({"a":1})", "more than white space after its JSON value"},
        {"{\"a\":1} {}", R"({"a":1})", "more than white space after its JSON value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A copy left from the row before would push this one to the name ".damaged-2", and the
        // checks below expect plain ".damaged".
        fs::remove_all(saves());
        writeText(file("Game_2"), c.text);
        LogCapture log;
        SaveFile save("Game_2");
        const std::string kept = file("Game_2").string() + ".damaged";
        // Taken before "v" is added, since the log line gives the count at load time. It counts
        // top-level members: {"a":1,"b":[1,2],"c":12 gives 2.
        const size_t entries = save.root.members.size();
        EXPECT_TRUE(log.contains("Save " + shown("Game_2") + " is damaged (" + c.why + "); kept as " +
                                 shownPath(kept) + ", " + std::to_string(entries) + " entries read from it"));
        EXPECT_EQ(save.root.type, JsonType::Object);
        EXPECT_EQ(writeJson(save.root), c.kept);
        EXPECT_EQ(readText(kept), c.text);
        // What was read stands in the file's place at once.
        EXPECT_EQ(readText(file("Game_2")), c.kept);
        save.set("v", JsonValue::fromNumber(1));
        ASSERT_TRUE(save.save());
        EXPECT_EQ(readText(kept), c.text) << "the next save leaves the damaged file alone";
    }
}

TEST_F(SaveFiles, EachDamagedFileKeepsACopyOfItsOwn) {
    for (int round = 1; round <= 3; ++round) {
        // Overwrites the repaired file that the round before left in place, so each load meets new
        // damage under the same name.
        writeText(file("Game_4"), "{\"round\":" + std::to_string(round));
        const testsupport::LogCapture quiet;
        const SaveFile save("Game_4");
    }
    EXPECT_EQ(readText(file("Game_4").string() + ".damaged"), "{\"round\":1");
    EXPECT_EQ(readText(file("Game_4").string() + ".damaged-2"), "{\"round\":2");
    EXPECT_EQ(readText(file("Game_4").string() + ".damaged-3"), "{\"round\":3");
    // The number is the last thing in the text and may have been cut short, so "round" is dropped,
    // as "c" was in the test above, and an empty object remains.
    EXPECT_EQ(readText(file("Game_4")), "{}");
}

TEST_F(SaveFiles, TheTruncatedSaveFixtureIsKeptAside) {
    const fs::path fixture = testsupport::hostileDir() / "save_truncated_DumoKesto2_1.json";
    SKIP_WITHOUT_FIXTURE(fixture);
    // copy_file does not create folders and SetUp removed this one. It also throws on a missing
    // source, which is why the fixture is checked first.
    fs::create_directories(saves());
    fs::copy_file(fixture, file("DumoKesto2_1"));
    const std::string original = readText(fixture);
    {
        const testsupport::LogCapture quiet;
        SaveFile save("DumoKesto2_1");
        save.set("started", JsonValue::fromBool(true));
        ASSERT_TRUE(save.save());
    }
    EXPECT_EQ(readText(file("DumoKesto2_1").string() + ".damaged"), original);
    // No member of the fixture survives the load; the text holds just what was set here.
    EXPECT_EQ(readText(file("DumoKesto2_1")), R"({"started":true})");
}

// A save opened and saved again in a text editor (Notepad begins it with a
// byte order mark, and may end its lines as Windows does) is read as it
// stands, untouched until the game saves it; one saved as UTF-16 ("Unicode")
// cannot be read, and is kept aside whole with that reason.
TEST_F(SaveFiles, ASaveAsATextEditorWroteItIsRead) {
    std::string members;
    for (int level = 0; level < 50; ++level)
        members += (level ? ",\r\n  " : "\r\n  ") + std::string("\"level") + std::to_string(level) + "\": [1, 2, 3]";
    const std::string edited = "\xEF\xBB\xBF{" + members + "\r\n}\r\n";
    ASSERT_GT(edited.size(), 1000u);
    writeText(file("Game_5"), edited);
    {
        LogCapture log;
        SaveFile save("Game_5");
        EXPECT_FALSE(log.contains("damaged")) << testing::PrintToString(log.lines());
        EXPECT_EQ(save.root.members.size(), 50u);
        // The last member in the text, so the reading went through all the lines and not just the
        // start.
        EXPECT_EQ(jsonToNumbers(save.find("level49")), (std::vector<double>{1, 2, 3}));
        // Loading alone must not rewrite the file: byte order mark, line ends and spaces are still
        // there.
        EXPECT_EQ(readText(file("Game_5")), edited);
        EXPECT_FALSE(fs::exists(file("Game_5").string() + ".damaged"));
        save.set("level50", numbersToJson({4}));
        ASSERT_TRUE(save.save());
    }
    const std::string written = readText(file("Game_5"));
    // rfind with position 0 tests for a prefix. The text starting at "{" shows that the byte order
    // mark is gone, and the list has lost its spaces.
    EXPECT_EQ(written.rfind("{\"level0\":[1,2,3],", 0), 0u) << written;
    EXPECT_EQ(SaveFile("Game_5").root.members.size(), 51u);

    std::string unicode = "\xFF\xFE";
    // Each ASCII character followed by a zero byte is little-endian UTF-16, matching the FF FE
    // mark. The braces matter: std::string{c, '\0'} holds those two characters, whereas
    // parentheses would make c copies of the zero byte.
    for (const char c : std::string(R"({"level0":[1]})")) unicode += std::string{c, '\0'};
    writeText(file("Game_6"), unicode);
    LogCapture log;
    const SaveFile save("Game_6");
    EXPECT_TRUE(log.contains("Save " + shown("Game_6") + " is damaged (UTF-16 text, not UTF-8); kept as " +
                             shownPath(file("Game_6").string() + ".damaged") + ", 0 entries read from it"))
        << testing::PrintToString(log.lines());
    EXPECT_EQ(readText(file("Game_6").string() + ".damaged"), unicode);
}

// A file stands where the saves folder should be: the save fails saying so,
// not with the system's own text ("Not a directory", "Path not found"), and
// the file is left as it was.
TEST_F(SaveFiles, AFileInPlaceOfTheSavesFolderIsNamed) {
    // The path must be free, or writeText could not make a plain file where the folder belongs.
    fs::remove_all(saves());
    writeText(saves(), "not a folder");
    SaveFile save("Game_7");
    save.set("level", JsonValue::fromNumber(1));
    // Starts after the constructor, so the line looked for below comes from save() itself.
    LogCapture log;
    EXPECT_FALSE(save.save());
    EXPECT_EQ(std::string(SDL_GetError()), "saves is not a folder");
    EXPECT_TRUE(log.contains("Cannot save " + shown("Game_7") + ": saves is not a folder"))
        << testing::PrintToString(log.lines());
    EXPECT_EQ(readText(saves()), "not a folder");
    fs::remove(saves());
}

TEST_F(SaveFiles, RefusesAnOversizedFile) {
    std::string big = "{\"a\":\"";
    // The text is filled up to the limit, opening included, and the closing two characters take it
    // to kMaxSaveFileSize + 2. It is valid JSON, so size is the reason for the refusal, not
    // damage.
    big.resize(kMaxSaveFileSize, 'x');
    big += "\"}";
    writeText(file("Big"), big);
    LogCapture log;
    const SaveFile save("Big");
    EXPECT_TRUE(log.contains("Cannot read " + shown("Big")));
    EXPECT_TRUE(save.root.members.empty());
}

TEST_F(SaveFiles, AFailedWriteLeavesTheOldFileWhole) {
    SaveFile save("Game_3");
    save.set("level", JsonValue::fromNumber(1));
    ASSERT_TRUE(save.save());
    const std::string before = readText(file("Game_3"));

    save.set("level", JsonValue::fromNumber(2));
    // Makes the new document far longer than the 1000 bytes allowed below, while the old one,
    // {"level":1}, has 11.
    save.set("filler", JsonValue::fromString(std::string(5000, 'f')));
    {
        // The disk fills up while the new document is written (on Windows,
        // another program holds the file, past the second the move waits).
#ifdef _WIN32
        const HANDLE holder = CreateFileW(file("Game_3").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
#else
        // Lives until the end of this block, so the later save is free of the limit.
        const testsupport::FileSizeLimit fullDisk(1000);
#endif
        LogCapture log;
        EXPECT_FALSE(save.save());
        // Copied at once, because later SDL calls may replace the message.
        const std::string why = SDL_GetError();
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(log.contains("Cannot save " + shown("Game_3") + ": " + why)) << why;
#ifdef _WIN32
        CloseHandle(holder);
#endif
    }
    EXPECT_EQ(readText(file("Game_3")), before);
    EXPECT_EQ(temporaries(), 0u);
    // The failed save left the document in memory as it was, with level 2, so dropping the filler
    // and saving again is enough.
    save.root.members.erase("filler");
    ASSERT_TRUE(save.save());
    EXPECT_EQ(readText(file("Game_3")), R"({"level":2})");
}

// Temporary files in the way, with the names that earlier versions of the
// program gave them from its process number (this program's own among
// them), never stop a save. A torn one left by a crash is never read, and
// no writer holds it: it goes.
TEST_F(SaveFiles, TemporaryFilesOfThisProgramsNumberNeverStopASave) {
    SaveFile save("Game_3");
    save.set("level", JsonValue::fromNumber(1));
    ASSERT_TRUE(save.save());
    // Builds names such as Game_3.json.<process number>-1.tmp beside the save itself.
    const auto ownNumber = [](int n) {
        return file("Game_3").string() + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
    };
    // Folders, which no cleanup removes, stand at every such name.
    for (int n = 1; n <= 200; ++n) fs::create_directory(ownNumber(n));
    save.set("level", JsonValue::fromNumber(2));
    ASSERT_TRUE(save.save()) << SDL_GetError();
    EXPECT_EQ(readText(file("Game_3")), R"({"level":2})");
    // The folders have to go before a plain file can take the first name, and they would be
    // counted by temporaries() at the end.
    for (int n = 1; n <= 200; ++n) fs::remove(ownNumber(n));

    // The torn text says level 9 and the real save says 2, so the value read below tells which of
    // the two was loaded.
    writeText(ownNumber(1), R"({"level":9,"tor)");
    {
        LogCapture log;
        // The clean-up happens while a save of that name is loaded, hence a second SaveFile; the
        // first one keeps its own document and saves again further down.
        const SaveFile reloaded("Game_3");
        EXPECT_EQ(jsonToNumber(reloaded.find("level")), 2);
        EXPECT_TRUE(
            log.contains("Removed " + shownPath(ownNumber(1)) + ", left by a program that ended while writing it"));
    }
    EXPECT_FALSE(fs::exists(ownNumber(1)));
    save.set("level", JsonValue::fromNumber(3));
    ASSERT_TRUE(save.save());
    EXPECT_EQ(readText(file("Game_3")), R"({"level":3})");
    EXPECT_EQ(temporaries(), 0u);
}

TEST_F(SaveFiles, EraseEmptiesTheDocumentAndDeletesItsFile) {
    SaveFile save("Game_1");
    save.set("a", JsonValue::fromBool(true));
    ASSERT_TRUE(save.save());
    save.erase();
    EXPECT_TRUE(save.root.members.empty());
    EXPECT_EQ(save.root.type, JsonType::Object);
    EXPECT_FALSE(fs::exists(file("Game_1")));
    save.erase();  // no file: silent
    ASSERT_TRUE(save.save());
    // An erased SaveFile stays usable: its root is still an object, so saving writes an empty one
    // instead of failing.
    EXPECT_EQ(readText(file("Game_1")), "{}");
}

TEST_F(SaveFiles, TellsTheTruthOfAMember) {
    SaveFile save("Game_1");
    JsonValue doc;
    ASSERT_TRUE(parseJson(R"({"zero":0,"minus":-1,"empty":"","digit":"0","list":[],"obj":{},
                              "null":null,"no":false,"yes":true,"tiny":5e-324})",
                          doc));
    for (auto& [key, value] : doc.members) save.set(key, value);
    // JSON has no way to write NaN, so this member cannot come from the parsed text.
    save.set("nan", JsonValue::fromNumber(std::numeric_limits<double>::quiet_NaN()));
    // False are a missing member, null, false, 0, NaN and the empty string. Everything else is
    // true, including "0" and the empty list and object. 5e-324 is the smallest positive double,
    // so it would turn false if it were rounded to 0 or compared with a tolerance.
    const struct {
        const char* key;
        bool truth;
    } cases[] = {
        {"missing", false}, {"zero", false}, {"nan", false},  {"empty", false}, {"null", false}, {"no", false},
        {"minus", true},    {"digit", true}, {"list", true},  {"obj", true},    {"yes", true},   {"tiny", true},
    };
    for (const auto& c : cases) EXPECT_EQ(save.getBool(c.key), c.truth) << c.key;
}

TEST_F(SaveFiles, RefusesNamesThatCouldReachAnotherFile) {
    // These two files stand where "../outside" and "A_1/../A_1" would lead if the name were simply
    // joined to the folder, so a write or a deletion that got through would change them.
    writeText(fs::path(prefDir()) / "outside.json", "{\"kept\":1}");
    writeText(file("A_1"), "{\"kept\":2}");
    // The explicit length 5 keeps the zero byte and the x after it. Taken as a C string the name
    // would end at "A_1" and match the existing save.
    const std::string refused[] = {"",    "..",   "../outside", "A_1/../A_1",  "a/b",  "a\\b",
                                   "A_1.json", "a b", "\xC3\xA9", std::string("A_1\0x", 5), "A_1\n"};
    for (const std::string& name : refused) {
        LogCapture log;
        EXPECT_EQ(SaveFile::path(name), "");
        SaveFile save(name);
        EXPECT_TRUE(save.root.members.empty()) << name;
        // A refused name still gives a working document in memory; save() must fail and erase()
        // must touch no file.
        save.set("kept", JsonValue::fromNumber(0));
        EXPECT_FALSE(save.save()) << name;
        save.erase();
        EXPECT_TRUE(log.contains("Save name refused")) << name;
    }
    EXPECT_EQ(readText(fs::path(prefDir()) / "outside.json"), "{\"kept\":1}");
    EXPECT_EQ(readText(file("A_1")), "{\"kept\":2}");
    // A_1.json is still the one entry, so no refused name left a file, a folder or a temporary
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(saves()), fs::directory_iterator()), 1);
    // The accepted names are made of ASCII letters, digits, underscores and hyphens, and may
    // consist of punctuation alone.
    for (const std::string name : {"A", "z9", "DumoKesto2DevTest_1", "-_-"}) EXPECT_NE(SaveFile::path(name), "") << name;
}
