#include "StartCheck.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"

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
                                    "ombrin start failure 1\n99\n" + stamp + "\n", "other\n" + whole})
    {
        testsupport::writeText(path, text);
        EXPECT_FALSE(engine::cachedStartFailure(path, stamp).has_value()) << text;
    }
}

}  // namespace
