#include "StartCheck.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"

using engine::GameFileFault;
using engine::kMaxCachedFaultText;
using engine::kMaxCachedFaults;
using engine::StartFailure;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kNeeded{"datamanager.json", "levels.xml"};

// Each file as it is found: missing, not a file, empty, or beginning as
// another kind; a byte order mark and blanks before the first sign are fine.
TEST(StartCheck, TellsEachNeededFileMissingOrNotBeginningAsItsKind) {
    const struct {
        const char* what;
        const char* table;   // null: missing; "/": a folder
        const char* levels;
        std::vector<std::string> missing, unreadable;
    } cases[] = {
        {"both fine", "{\"a\":1}", "<levels/>", {}, {}},
        {"a mark and blanks first", "\xEF\xBB\xBF \n [1]", "\t<x/>", {}, {}},
        {"table missing", nullptr, "<levels/>", {"datamanager.json"}, {}},
        {"both missing", nullptr, nullptr, {"datamanager.json", "levels.xml"}, {}},
        {"table empty", "", "<levels/>", {}, {"datamanager.json"}},
        {"table a folder", "/", "<levels/>", {}, {"datamanager.json"}},
        {"levels as JSON", "{}", "{}", {}, {"levels.xml"}},
        {"table as text", "datamanager", "<l/>", {}, {"datamanager.json"}},
    };
    for (const auto& c : cases) {
        const testsupport::TempDir dir;
        const auto put = [&](const char* name, const char* content) {
            if (!content) return;
            if (std::string(content) == "/")
                fs::create_directories(dir.path() / name);
            else
                testsupport::writeText(dir.path() / name, content);
        };
        put("datamanager.json", c.table);
        put("levels.xml", c.levels);
        const std::optional<StartFailure> failure = engine::checkFilesToStart(dir.str(), kNeeded);
        if (c.missing.empty() && c.unreadable.empty()) {
            EXPECT_FALSE(failure.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << c.what;
        EXPECT_EQ(failure->missing, c.missing) << c.what;
        EXPECT_EQ(failure->unreadable, c.unreadable) << c.what;
    }
}

// A failure is cached for the files as they were, and told only while they stay so.
TEST(StartCheck, ACachedFailureHoldsOnlyForTheFilesItWasCachedFor) {
    const testsupport::TempDir dir;
    const fs::path game = dir.path() / "dk2";
    fs::create_directories(game);
    testsupport::writeText(game / "symbols.bin", "x");
    testsupport::writeText(game / "datamanager.json", "{\"broken\":");
    const std::string path = (dir.path() / "cached" / "dk2.failure").string();
    const StartFailure failure{{"levels.xml"}, {"datamanager.json"}, true};

    EXPECT_FALSE(engine::cachedStartFailure(path, engine::gameFilesStamp(game.string())).has_value()) << "none cached";
    ASSERT_TRUE(engine::cacheStartFailure(path, engine::gameFilesStamp(game.string()), failure));
    const std::optional<StartFailure> cached = engine::cachedStartFailure(path, engine::gameFilesStamp(game.string()));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(*cached, failure);

    // Another game's folder, and the same folder with a file mended.
    EXPECT_FALSE(engine::cachedStartFailure(path, engine::gameFilesStamp((dir.path() / "dk3").string())).has_value());
    testsupport::writeText(game / "datamanager.json", "{\"mended\": true}");
    EXPECT_FALSE(engine::cachedStartFailure(path, engine::gameFilesStamp(game.string())).has_value());

    // Nothing cached in its place removes it.
    ASSERT_TRUE(engine::cacheStartFailure(path, engine::gameFilesStamp(game.string()), failure));
    ASSERT_TRUE(engine::cacheStartFailure(path, {}, std::nullopt));
    EXPECT_FALSE(fs::exists(path));
}

// A cached file cut short or written by something else tells nothing.
TEST(StartCheck, ACachedFileThatDoesNotReadTellsNothing) {
    const testsupport::TempDir dir;
    const std::string path = (dir.path() / "dk2.failure").string();
    const std::string stamp = engine::gameFilesStamp(dir.str());
    ASSERT_TRUE(engine::cacheStartFailure(path, stamp, StartFailure{{"levels.xml"}, {}, false}));
    const std::string whole = testsupport::readText(path);
    for (const std::string& text : {std::string(), whole.substr(0, 10), whole.substr(0, whole.find('\n') + 1),
                                    whole.substr(0, whole.find(stamp) + stamp.size()),
                                    std::string("ombrin start failure 2\nanother stamp\nmissing levels.xml\n"),
                                    "ombrin start failure 1\n1\n" + stamp + "\nmissing levels.xml\n",
                                    "other\n" + whole})
    {
        testsupport::writeText(path, text);
        EXPECT_FALSE(engine::cachedStartFailure(path, stamp).has_value()) << text;
    }
}

// A folder of many files makes a stamp of one short line, which tells any
// of them changed, added or taken away: what is cached for it reads back.
TEST(StartCheck, TheStampOfAFolderOfManyFilesIsShortAndTellsEveryChange) {
    const testsupport::TempDir dir;
    const fs::path game = dir.path() / "dk2";
    for (int i = 0; i < 3000; ++i) testsupport::writeText(game / ("extra-file-" + std::to_string(i) + ".png"), "x");
    testsupport::writeText(game / "userdata.json", "{}");
    const std::string stamp = engine::gameFilesStamp(game.string());
    EXPECT_LT(stamp.size(), 64u);
    EXPECT_EQ(stamp.find('\n'), std::string::npos);
    EXPECT_EQ(engine::gameFilesStamp(game.string()), stamp);

    const std::string path = (dir.path() / "dk2.failure").string();
    const StartFailure failure{{}, {"userdata.json"}, true};
    ASSERT_TRUE(engine::cacheStartFailure(path, stamp, failure));
    EXPECT_LT(fs::file_size(path), 256u);
    EXPECT_EQ(engine::cachedStartFailure(path, stamp), failure);

    std::vector<std::string> stamps{stamp};
    testsupport::writeText(game / "userdata.json", "{\"a\":1}");
    stamps.push_back(engine::gameFilesStamp(game.string()));
    testsupport::writeText(game / "extra-file-3000.png", "x");
    stamps.push_back(engine::gameFilesStamp(game.string()));
    fs::remove(game / "extra-file-0.png");
    stamps.push_back(engine::gameFilesStamp(game.string()));
    fs::rename(game / "extra-file-1.png", game / "extra-file-x.png");
    stamps.push_back(engine::gameFilesStamp(game.string()));
    stamps.push_back(engine::gameFilesStamp((dir.path() / "dk3").string()));
    for (size_t i = 0; i < stamps.size(); ++i)
        for (size_t j = i + 1; j < stamps.size(); ++j) EXPECT_NE(stamps[i], stamps[j]) << i << " " << j;
}

// What the game's check found is cached for its key and read back as it
// was, within bounds whatever the faults hold: a line each, the names and
// reasons cut (never inside a letter), the first ones only.
TEST(StartCheck, TheGameCheckIsCachedForItsKeyWithinBounds) {
    const testsupport::TempDir dir;
    const std::string path = (dir.path() / "covers" / "dk2.check").string();
    EXPECT_FALSE(engine::cachedGameCheck(path, "key").has_value()) << "none cached";

    const std::vector<GameFileFault> faults{
        {"enemies.json", "more than white space after its JSON value", false},
        {"userdata.json", "\"startingLives\" is text, not a number", true},
    };
    ASSERT_TRUE(engine::cacheGameCheck(path, "key", faults));
    EXPECT_EQ(engine::cachedGameCheck(path, "key"), faults);
    EXPECT_FALSE(engine::cachedGameCheck(path, "other key").has_value());
    ASSERT_TRUE(engine::cacheGameCheck(path, "key", {}));
    EXPECT_EQ(engine::cachedGameCheck(path, "key"), std::vector<GameFileFault>{});

    // A reason naming a key of the table as long as the table may be, with
    // its line breaks and tabs, and more faults than are kept.
    const std::string huge = "\"" + std::string(1 << 20, 'k') + "\tk\nk\" is text, not a number";
    std::vector<GameFileFault> many(40, GameFileFault{"levels.xml", "level 0 cannot be set up", false});
    many[0] = {"items.json", huge, false};
    many[1] = {"bad\tname\n.json", std::string(kMaxCachedFaultText - 1, 'a') + "\xC3\xA9", false};
    ASSERT_TRUE(engine::cacheGameCheck(path, "key", many));
    EXPECT_LT(fs::file_size(path), size_t(64) << 10);
    const auto cached = engine::cachedGameCheck(path, "key");
    ASSERT_TRUE(cached.has_value());
    ASSERT_EQ(cached->size(), kMaxCachedFaults);
    EXPECT_EQ((*cached)[0].reason, huge.substr(0, kMaxCachedFaultText));
    EXPECT_EQ((*cached)[1].file, "bad name .json");
    EXPECT_EQ((*cached)[1].reason, std::string(kMaxCachedFaultText - 1, 'a')) << "the letter cut goes whole";
    EXPECT_EQ((*cached)[15], many[15]);

    // Cut short, or of another kind: nothing.
    const std::string whole = testsupport::readText(path);
    for (const std::string& text : {whole.substr(0, whole.find('\n')), whole.substr(0, whole.size() / 2) + "\nx\n",
                                    std::string("ombrin game check 1\nkey\n2 x\ty\n"),
                                    std::string("ombrin game check 1\nkey\n0 no tab\n")}) {
        testsupport::writeText(path, text);
        EXPECT_FALSE(engine::cachedGameCheck(path, "key").has_value()) << text.substr(0, 80);
    }
}

// A start that works forgets the failure cached for the game, and a cached
// check that says the game cannot start; a check of what it plays without stays.
TEST(StartCheck, AStartThatWorksForgetsWhatSaidItCouldNot) {
    const std::string failurePath = engine::cachedStartFailurePath("dk2");
    const std::string checkPath = engine::cachedGameCheckPath("dk2");
    ASSERT_FALSE(failurePath.empty());
    ASSERT_TRUE(engine::cacheStartFailure(failurePath, "stamp", StartFailure{{"levels.xml"}, {}, false}));
    const std::vector<GameFileFault> damaged{{"enemies.json", "not valid JSON", false}};
    ASSERT_TRUE(engine::cacheGameCheck(checkPath, "key", damaged));
    engine::forgetStartFailures("dk2");
    EXPECT_FALSE(fs::exists(failurePath));
    EXPECT_EQ(engine::cachedGameCheck(checkPath, "key"), damaged);

    ASSERT_TRUE(engine::cacheGameCheck(checkPath, "key",
                                       {{"enemies.json", "not valid JSON", false}, {"userdata.json", "x", true}}));
    engine::forgetStartFailures("dk2");
    EXPECT_FALSE(fs::exists(checkPath));
}

}  // namespace
