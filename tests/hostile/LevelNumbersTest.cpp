// Level files whose numbers name no place in their rooms: a start point far
// away or no number at all, a door at column 99999, a door link that brings
// the player nowhere, a room that the levels lack, a world of no rooms. The
// level is refused with a log line;
// a sound one starts. Whatever moves the camera, the view's tile window stays
// on numbers that convert, under the undefined-behaviour checks.
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Camera.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "Offscreen.h"

namespace {

constexpr int kCols = 8, kRows = 5;

std::string gridOf(int cols, int rows) {
    std::string grid;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) grid += "|";
        for (int col = 0; col < cols; ++col) grid += std::string(col > 0 ? "," : "") + (row == rows - 1 ? "1" : "0");
    }
    return grid;
}

std::string levelElement(int id, const std::string& grid, const std::string& doors, const std::string& start) {
    return "<level><roomID>" + std::to_string(id) + "</roomID><tileArray>" + grid +
           "</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray>" +
           doors + "</doorArray><startPoint>" + start + "</startPoint><eventArray></eventArray></level>\n";
}

struct Level {
    std::string start = "0,2,3";
    std::string doors1 = "7,1,1,3,-1,0";
    std::string doors2 = "0,1,1,3,1,0";
    std::string links = "1,0,2,0";
    std::string grid1 = gridOf(kCols, kRows);
    std::string rooms = "0,0,0,0,0,0,1|0,0,0,0,0,0,2";
};

// The minimal game with a level 0 of two rooms, a door in each and a link between them.
std::map<std::string, std::string> gameWith(const Level& level) {
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    files["levels.xml"] = "<?xml version=\"1.0\"?>\n<data><levels>\n" +
                          levelElement(1, level.grid1, level.doors1, level.start) +
                          levelElement(2, gridOf(kCols, kRows), level.doors2, "0,1,1") +
                          "</levels><worlds>\n<world><worldID>1</worldID><tileset>0</tileset><worldTitle>Two</worldTitle>"
                          "<startRoom>1</startRoom><roomArray>" +
                          level.rooms + "</roomArray><doorArray>" +
                          level.links + "</doorArray></world>\n</worlds></data>\n";
    return files;
}

}  // namespace

TEST(LevelNumbers, ALevelWhoseNumbersNameNoPlaceIsRefused) {
    const struct {
        const char* name;
        Level level;
        const char* refusal;  // in the log line; null: the level starts
    } cases[] = {
        {"sound", {}, nullptr},
        {"start point far and no number", {.start = "1e308,-99999999999,NaN"},
         "room 1: start point -99999999999,NaN in a room of 8 x 5 tiles"},
        {"start point one column out", {.start = "0,8,3"}, "room 1: start point 8,3"},
        {"door at column 99999", {.doors2 = "99999,1,1,3,0,0"}, "room 2: door 0 at 99999,1,1,3,0,0"},
        {"door taller than the room", {.doors1 = "7,1,1,1e9,-1,0"}, "room 1: door 0 at 7,1,1,1000000000,-1,0"},
        {"arrival offset no number", {.doors1 = "7,1,1,3,NaN,0"}, "room 1: door 0 at 7,1,1,3,NaN,0"},
        {"arrival offset far", {.doors1 = "7,1,1,3,-1e12,0"}, "room 1: door 0"},
        {"linked door without offsets", {.doors1 = "7,1,1,3"}, "the link of room 1 door 0 arrives at no place"},
        {"unlinked door without offsets", {.doors1 = "7,1,1,3", .links = ""}, nullptr},
        {"link to a missing room", {.links = "1,0,5,0"}, nullptr},
        {"start point in a room cut to its largest width", {.start = "0,65536,0", .grid1 = gridOf(65537, 1)},
         "room 1: start point 65536,0 in a room of 65536 x 1 tiles"},
        {"a room the levels lack", {.rooms = "0,0,0,0,0,0,1|0,0,0,0,0,0,2|0,0,0,0,0,0,9"},
         "room 3: levels.xml holds no level with roomID 9"},
        {"a start room the levels lack", {.rooms = "0,0,0,0,0,0,9|0,0,0,0,0,0,2"},
         "room 1: levels.xml holds no level with roomID 9"},
        {"a room with no id", {.rooms = "0,0,0,0,0,0,1|0,0,0"}, "room 2: levels.xml holds no level with roomID NaN"},
        {"a world of no rooms", {.rooms = ""}, "room 1: levels.xml holds no level with roomID NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LoadedGame game(gameWith(c.level));
        ASSERT_TRUE(game.loaded);
        testsupport::LogCapture log;
        game.root->startLevel(0);
        if (c.refusal) {
            EXPECT_EQ(game.root->dataManager->currentRoom, nullptr);
            EXPECT_TRUE(log.contains(std::string("Level 0 refused: ") + c.refusal));
        } else {
            EXPECT_NE(game.root->dataManager->currentRoom, nullptr);
            EXPECT_FALSE(log.contains("refused"));
        }
    }
}

TEST(LevelNumbers, TheViewKeepsItsTileWindowOnNumbersThatConvert) {
    testsupport::OffscreenRenderer screen{"software", 700, 416};
    ASSERT_TRUE(screen);
    testsupport::DrawnLevel level{screen.renderer(), gameWith({})};
    dumoGame::GameRoot& root = *level.game.root;
    root.startLevel(0);
    ASSERT_NE(root.dataManager->currentRoom, nullptr);
    dumoGame::Camera& camera = *root.camera;
    dumoGame::LevelView& view = *root.levelView;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double x, y;
    } places[] = {{kNaN, kNaN}, {1e308, -99999999999}, {-kInf, kInf}, {99999 * 32.0, kNaN}, {-1e308, 1e308}};
    for (const auto& p : places) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // As an actor of a level file would take it, the camera stays in the room.
        camera.follow(p.x, p.y, true, true);
        camera.panTo(p.x, p.y, "1", false);
        EXPECT_TRUE(camera.x >= camera.minX && camera.x <= std::max(camera.minX, camera.maxX));
        EXPECT_TRUE(camera.y >= camera.minY && camera.y <= std::max(camera.minY, camera.maxY));
        // As the developer's camera option puts it, the view holds its window; drawn
        // twice, the second frame moves the tile layer drawn by the first.
        for (int frame = 0; frame < 2; ++frame) {
            camera.x = camera.previousX = frame == 0 ? 400 : p.x;
            camera.y = camera.previousY = frame == 0 ? 300 : p.y;
            screen.target(700, 416, {0, 0, 0, 255});
            for (const bool interpolate : {false, true}) view.render(0.5f, interpolate);
            EXPECT_TRUE(std::isfinite(view.scrollX) && std::isfinite(view.scrollY));
            EXPECT_TRUE(std::abs(view.firstCol) < 1e6 && std::abs(view.firstRow) < 1e6);
        }
    }
}
