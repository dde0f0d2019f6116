// The game's check of an imported game's folder, which the picker makes
// before PLAY: a good game has no fault; each table that cannot be read, the
// levels when they cannot, and each world whose level cannot be set up are
// told, a start failing for what the game needs; a file left out is not.
#include "FilesCheck.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataManager.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"

using engine::GameFileFault;
using CheckedFiles = std::map<std::string, std::string>;

namespace {

// The minimal game's files changed by `change`, and what the check finds in them.
std::vector<GameFileFault> faultsOfGame(const std::function<void(CheckedFiles&)>& change) {
    CheckedFiles files = testsupport::minimalGameFiles();
    change(files);
    const testsupport::TempDir dir;
    testsupport::writeGameFiles(dir.path(), files);
    return dumoGame::checkGameFiles(dir.str());
}

// The text with its first `from` replaced by `to`.
void replaceFirstIn(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

const struct {
    const char* file;
    bool needed;
} kCheckedTables[] = {
    {"datamanager.json", true}, {"customerchar.json", false}, {"enemies.json", false},
    {"objects.json", false},    {"items.json", false},        {"effects.json", false},
    {"bullets.json", false},    {"challenges.json", false},   {"userdata.json", true},
};

TEST(FilesCheck, AGoodGameHasNoFault) {
    const testsupport::LogCapture log;
    EXPECT_EQ(faultsOfGame([](CheckedFiles&) {}), std::vector<GameFileFault>{});
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(FilesCheck, ATableThatCannotBeReadIsToldAndAStartFailsForOneTheGameNeeds) {
    for (const auto& table : kCheckedTables) {
        SCOPED_TRACE(table.file);
        EXPECT_EQ(faultsOfGame([&](CheckedFiles& files) { files[table.file] += " xyz"; }),
                  (std::vector<GameFileFault>{
                      {table.file, "more than white space after its JSON value", table.needed}}));
        // Left out, as an import may leave a table: the game does without it.
        EXPECT_EQ(faultsOfGame([&](CheckedFiles& files) { files.erase(table.file); }), std::vector<GameFileFault>{});
    }
    // Several at once, in the order a load reads them.
    const std::vector<GameFileFault> two = faultsOfGame([](CheckedFiles& files) {
        files["userdata.json"] = R"({"startingLives": "3"})";
        files["enemies.json"] = "{";
    });
    EXPECT_EQ(two, (std::vector<GameFileFault>{{"enemies.json", "not valid JSON", false},
                                              {"userdata.json", R"("startingLives" is text, not a number)", true}}));
}

TEST(FilesCheck, LevelsThatCannotBeReadAreOneFaultThatStopsAStart) {
    EXPECT_EQ(faultsOfGame([](CheckedFiles& files) { files["levels.xml"] = "<notlevels/>"; }),
              (std::vector<GameFileFault>{{"levels.xml", "it holds no levels and worlds elements", true}}));
    EXPECT_EQ(faultsOfGame([](CheckedFiles& files) { files.erase("levels.xml"); }), std::vector<GameFileFault>{});
}

// Each world a level sets up whose rooms cannot be played is told with the
// reason the level's start refuses it for; a world no level sets up (one
// whose number is not written as the levels' are, or a second of a number)
// is not.
TEST(FilesCheck, EachWorldWhoseLevelCannotBeSetUpIsTold) {
    CheckedFiles files = testsupport::minimalGameFiles();
    std::string& levels = files["levels.xml"];
    replaceFirstIn(levels, "<tileset>0</tileset><worldTitle>Test Meadow</worldTitle><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,1|",
              "<tileset>0</tileset><worldTitle>Test Meadow</worldTitle><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,999|");
    replaceFirstIn(levels, "<tileset>2</tileset><worldTitle>Test Hills</worldTitle><startRoom>1</startRoom>",
              "<tileset>2</tileset><worldTitle>Test Hills</worldTitle><startRoom>7</startRoom>");
    replaceFirstIn(levels, "</worlds>",
              "<world><tileset> 3</tileset><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,5000</roomArray></world>"
              "<world><tileset>4</tileset><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,5000</roomArray></world>"
              "</worlds>");
    const std::string roomMissing = "room 1: levels.xml holds no level with roomID 999";
    const std::string noStartRoom = "its start room 7 is none of its 3 rooms";
    EXPECT_EQ(faultsOfGame([&](CheckedFiles& all) { all = files; }),
              (std::vector<GameFileFault>{{"levels.xml", "level 0 cannot be set up: " + roomMissing, false},
                                         {"levels.xml", "level 2 cannot be set up: " + noStartRoom, false}}));

    // The game refuses those levels for the same reasons, with a log line.
    testsupport::LoadedGame game(files);
    ASSERT_TRUE(game.loaded);
    dumoGame::data::DataManager& data = *game.root->dataManager;
    EXPECT_EQ(data.setupFault(0), roomMissing);
    EXPECT_EQ(data.setupFault(2), noStartRoom);
    EXPECT_EQ(data.setupFault(1), "");
    const testsupport::LogCapture log;
    data.setupLevelScreens(2);
    EXPECT_TRUE(log.contains("Level 2 refused: " + noStartRoom));
    EXPECT_EQ(data.currentRoom, nullptr);
    EXPECT_TRUE(data.rooms.empty());
}

}  // namespace
