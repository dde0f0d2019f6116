// The files of an imported game filled to their bounds with what costs the
// readers most to hold: a game whose every file sits just under its own cap
// is over the bound of all its files together and is not loaded; a game just
// under that bound loads and starts a level within 1 GB, in a process of its
// own. The time it takes is printed, not checked.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "ChildProcess.h"
#include "DataManager.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "PeakMemory.h"
#include "Paths.h"
#include "SymbolLibrary.h"
#include "TextRenderer.h"
#include "Xml.h"

namespace {

constexpr long kGameMemoryAllowedKb = 1024 * 1024;

const char* const kTables[] = {"bullets.json", "challenges.json", "customerchar.json", "datamanager.json",
                               "effects.json", "enemies.json",    "items.json",        "objects.json",
                               "userdata.json"};

// A JSON object grown to about `size` bytes (never more) by a member of
// one-element arrays, the costliest to hold per byte of text.
void padJson(std::string& text, size_t size) {
    const size_t close = text.rfind('}');
    ASSERT_NE(close, std::string::npos);
    const size_t last = text.find_last_not_of(" \t\r\n", close - 1);
    const std::string head = text[last] == '{' ? "\"padding\":[" : ",\"padding\":[";
    ASSERT_GT(size, text.size() + head.size() + 8);
    const size_t count = (size - text.size() - head.size()) / 4;
    std::string padding = head;
    padding.reserve(head.size() + count * 4);
    for (size_t i = 0; i < count; ++i) padding += i ? ",[0]" : "[0]";
    padding += "]";
    text.insert(close, padding);
}

// levels.xml grown to `size` bytes by empty elements inside its root.
void padXml(std::string& text, size_t size) {
    const size_t close = text.rfind("</");
    ASSERT_NE(close, std::string::npos);
    const size_t count = (size - text.size()) / 4;
    std::string padding;
    padding.reserve(count * 4);
    for (size_t i = 0; i < count; ++i) padding += "<a/>";
    text.insert(close, padding);
}

size_t totalSize(const std::map<std::string, std::string>& files) {
    size_t total = 0;
    for (const auto& [name, content] : files)
        if (name.find('/') == std::string::npos) total += content.size();
    return total;
}


}  // namespace

TEST(GameFilesMemory, AGameWhoseEveryFileSitsUnderItsCapIsOverTheBoundOfAllAndNotLoaded) {
    const std::map<std::string, std::string> plain = testsupport::minimalGameFiles();
    std::map<std::string, std::string> files = plain;
    for (const char* table : kTables) padJson(files[table], dumoGame::data::kMaxGameTableSize - 1);
    padJson(files["text.json"], engine::kMaxTextFileSize - 1);
    padXml(files["levels.xml"], engine::kMaxXmlFileSize - 1);
    const testsupport::TempDir dir;
    testsupport::writeGameFiles(dir.path(), files);
    EXPECT_EQ(engine::filesSize(dir.str()), totalSize(files));
    testsupport::LogCapture log;
    EXPECT_FALSE(engine::gameFilesWithinBound(dir.str(), "dk2"));
    EXPECT_TRUE(log.contains("The game dk2 is not loaded: its files hold "));

    // Without the bound's room for the level file the game is whole again.
    testsupport::writeText(dir.path() / "levels.xml", plain.at("levels.xml"));
    testsupport::writeText(dir.path() / "text.json", plain.at("text.json"));
    EXPECT_TRUE(engine::gameFilesWithinBound(dir.str(), "dk2"));
}

TEST(GameFilesMemory, AGameJustUnderTheBoundOfAllItsFilesStartsALevelWithin1GB) {
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    for (const char* table : kTables) padJson(files[table], dumoGame::data::kMaxGameTableSize - 1);
    padJson(files["text.json"], std::min<size_t>(engine::kMaxTextFileSize, engine::kMaxGameFilesSize / 8) - 1);
    padXml(files["levels.xml"], files["levels.xml"].size() + engine::kMaxGameFilesSize - totalSize(files) - 64);
    ASSERT_LE(totalSize(files), engine::kMaxGameFilesSize);
    ASSERT_GT(totalSize(files), engine::kMaxGameFilesSize - 4096);

    const testsupport::ChildOutcome child = testsupport::runInChild([&](std::string& report) {
        int faults = 0;
        {
            const testsupport::LogCapture quiet;
            testsupport::LoadedGame game(files);
            engine::TextRenderer text;
            faults += !text.load(nullptr, game.gameDir().string());
            faults += !game.loaded;
            game.root->startLevel(0);
            faults += game.root->dataManager->currentRoom == nullptr;
        }
        report = std::to_string(testsupport::peakMemoryKb());
        return faults;
    });
    ASSERT_TRUE(child.ran);
    ASSERT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << "the game did not load, or no level started";
    const long peakKb = std::strtol(child.report.c_str(), nullptr, 10);
    std::printf("a game of %zu bytes: peak %ld MB, %.1f s to load and start a level\n", totalSize(files),
                peakKb / 1024, child.seconds);
    RecordProperty("peak_kb", std::to_string(peakKb));
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, kGameMemoryAllowedKb);
}
