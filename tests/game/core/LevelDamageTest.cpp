// levels.xml comes from the user's own copy of a game: whatever it holds,
// loading it and setting up its levels must stay safe.

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "DataManager.h"
#include "Fixtures.h"
#include "LevelsXml.h"
#include "LogCapture.h"
#include "Numbers.h"
#include "Room.h"
#include "World.h"
#include "Xml.h"

namespace {

using dumoGame::data::DataManager;
using dumoGame::data::Room;
using testsupport::LevelsXml;
using testsupport::LogCapture;
using testsupport::TempDir;
using testsupport::XmlRecord;

// Sets up every level of a real document and one that none has (NaN), and
// walks each room's doors and links.
void playThrough(DataManager& data) {
    for (const double level : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, double(NAN)}) {
        data.setupLevelScreens(level);
        if (!data.world) continue;
        const std::vector<double> ids = data.world->roomIds();
        ASSERT_EQ(ids.size(), data.rooms.size());
        for (size_t i = 0; i < data.rooms.size(); ++i) {
            data.setCurrentRoom(double(i));
            ASSERT_EQ(data.currentRoom, data.rooms[i].get());
            const Room& room = *data.currentRoom;
            for (size_t d = 0; d < room.doorArray.size(); ++d) {
                const auto& door = room.doorArray[d];
                if (door.size() >= 2) room.findDoorAt(door[0], door[1]);
                const std::vector<double> link = data.world->getDoorLink(double(i), double(d));
                ASSERT_TRUE(link.empty() || link.size() == 6u);
            }
        }
        data.setCurrentRoom(-1);
    }
}

class LevelDamageTest : public ::testing::Test {
protected:
    // Loads the text as levels.xml; true when it loaded and played through.
    bool loadAndPlay(const std::string& text) {
        testsupport::writeText(path, text);
        DataManager data(nullptr);
        if (!data.loadLevels(path.string())) return false;
        playThrough(data);
        return true;
    }

    TempDir dir;
    std::filesystem::path path = dir.path() / "levels.xml";
    const LogCapture quiet;  // the damaged files log plenty
};

TEST_F(LevelDamageTest, MissingExtraAndAbsurdValuesLoadSoftly) {
    XmlRecord room;
    room.set("roomID", "1")
        .set("tileArray", "1e308#-1e308#nan#inf,1e12,-5|||,")
        .set("enemyArray", "1e300,-1e300,nan,inf|||,,,,,,,,")
        .set("objectArray", "99999999999,1,1")
        .set("itemArray", "-0,0x7fffffffffffffff")
        .set("doorArray", "nan,nan,nan,nan|1e308,1e308,1e308,1e308|0,0,-1,-1|0,0,1e12,1e12,1e12,1e12")
        .set("startPoint", "1e12,-1e12,nan")
        .set("eventArray", "1e12-1e12)nan-2,-1-1,inf,nan|)))|---,---")
        .set("unknownChild", "anything");
    XmlRecord world;
    world.set("tileset", "0")
        .set("startRoom", "1")
        .set("roomArray", "1,1,1,1,1,1,1|0,0,0,0,0,0,1e300|nan|,,,,,,1|0,0,0,0,0,0,-0")
        .set("doorArray", "1e12,0,1,0|1,1e12,2,-1|nan,nan,nan,nan|1,2,1,3")
        .set("extra", "<ignored>");
    LevelsXml levels;
    levels.rooms = {room, XmlRecord(), XmlRecord().set("roomID", "0")};
    levels.worlds = {world, XmlRecord(), XmlRecord().set("tileset", "1").set("startRoom", "1e12")};
    ASSERT_TRUE(loadAndPlay(levels.text()));

    // Positions that name no place in the room refuse the level.
    DataManager data(nullptr);
    ASSERT_TRUE(data.loadLevels(path.string()));
    {
        const LogCapture log;
        data.setupLevelScreens(0);
        EXPECT_TRUE(log.contains("Level 0 refused: room 1: start point -1000000000000,NaN in a room of 3 x 4 tiles"));
        EXPECT_EQ(data.currentRoom, nullptr);
    }

    // With its positions in the room, a room of no number, or of one that no
    // room has, still refuses it.
    levels.rooms[0].set("startPoint", "1e12,1,2").set("doorArray", "0,0,1,1,0,0|0,0,1,1|2,3,1,1,0,0|0,1,1,1,-1,0");
    ASSERT_TRUE(loadAndPlay(levels.text()));
    ASSERT_TRUE(data.loadLevels(path.string()));
    {
        const LogCapture log;
        data.setupLevelScreens(0);
        EXPECT_TRUE(log.contains("Level 0 refused: room 2: levels.xml holds no level with roomID 1e+300"));
        EXPECT_EQ(data.currentRoom, nullptr);
    }

    // With rooms that levels.xml holds, the rest of the absurd values load softly.
    levels.worlds[0].set("roomArray", "1,1,1,1,1,1,1|,,,,,,1|0,0,0,0,0,0,-0");
    ASSERT_TRUE(loadAndPlay(levels.text()));
    ASSERT_TRUE(data.loadLevels(path.string()));
    data.setupLevelScreens(0);
    ASSERT_EQ(data.rooms.size(), 3u);
    EXPECT_EQ(data.currentRoom, data.rooms[0].get());
    EXPECT_EQ(data.rooms[0]->tileArray.size(), 4u);
    EXPECT_EQ(data.rooms[0]->tileArray[0].size(), 3u);
    EXPECT_EQ(data.rooms[1]->roomID, 1);  // an empty field before the id counts
    EXPECT_EQ(data.rooms[2]->roomID, 0);  // -0 is written "0"
    EXPECT_TRUE(data.world->getDoorLink(0, 2).size() == 6u);  // [1, 2, 1, 3] from its own end
    data.setupLevelScreens(1);
    EXPECT_EQ(data.currentRoom, nullptr);
}

// A room list longer than any real one is cut at the list cap rather than
// growing with the file.
TEST_F(LevelDamageTest, RoomListsStopAtTheCap) {
    std::string rows;
    for (int i = 0; i < 70000; ++i) rows += i ? "|0,0,0,0,0,0,5" : "0,0,0,0,0,0,5";
    LevelsXml levels;
    levels.rooms = {XmlRecord().set("roomID", "5").set("tileArray", "1,1|1,1")};
    levels.worlds = {XmlRecord().set("tileset", "0").set("startRoom", "65536").set("roomArray", rows)};
    testsupport::writeText(path, levels.text());
    DataManager data(nullptr);
    ASSERT_TRUE(data.loadLevels(path.string()));
    data.setupLevelScreens(0);
    ASSERT_EQ(data.rooms.size(), engine::kMaxListSize);
    EXPECT_EQ(data.currentRoom, data.rooms.back().get());
    EXPECT_EQ(data.currentRoom->tileArray.size(), 2u);
}

TEST_F(LevelDamageTest, EveryCutOfARealSizedFileIsReadSafely) {
    // The worlds first: the file cut in its levels and closed again still
    // holds both elements, which a game's levels need.
    const std::string written = testsupport::realSizedLevels().text();
    const size_t worldsAt = written.find("<worlds>");
    const size_t worldsEnd = written.find("</worlds>\n") + std::string("</worlds>\n").size();
    ASSERT_LT(written.find("<levels>"), worldsAt);
    std::string text = written.substr(0, worldsEnd);
    text.erase(worldsAt);
    text.insert(written.find("<levels>"), written.substr(worldsAt, worldsEnd - worldsAt));
    text += written.substr(worldsEnd);
    ASSERT_TRUE(loadAndPlay(text));
    // The cut file fails as unbalanced; closed again after the cut, it holds
    // values broken off anywhere.
    const size_t step = text.size() / 41 + 1;
    int loaded = 0;
    for (size_t cut = 0; cut < text.size(); cut += step) {
        std::string damaged = text.substr(0, cut);
        EXPECT_FALSE(loadAndPlay(damaged)) << cut;
        for (int depth = 1; depth <= 4; ++depth) {
            damaged += "</x>";
            if (loadAndPlay(damaged)) ++loaded;
        }
    }
    EXPECT_GT(loaded, 20);
}

TEST_F(LevelDamageTest, EveryCutOfEachValueOfARoomIsReadSafely) {
    const LevelsXml levels = testsupport::realSizedLevels();
    const XmlRecord& source = levels.rooms[3];
    for (const auto& [name, value] : source.children) {
        const size_t step = value.size() / 400 + 1;
        for (size_t cut = 0; cut <= value.size(); cut += step) {
            XmlRecord damaged = source;
            damaged.set(name, value.substr(0, cut));
            LevelsXml one;
            one.rooms = {damaged};
            const auto node = engine::parseXml(one.text());
            ASSERT_TRUE(node);
            const Room room(nullptr, node->child("levels")->child("level"), 0, 0);
            for (const auto& door : room.doorArray)
                if (door.size() >= 2) room.findDoorAt(door[0], door[1]);
        }
    }
}

TEST_F(LevelDamageTest, RandomDamageOfARealSizedFileIsReadSafely) {
    const std::string text = testsupport::realSizedLevels().text();
    const std::string syntax = "|,#-)<>/&;0123456789.e+ \n";
    std::mt19937 random(20240601);
    int loaded = 0;
    for (int variant = 0; variant < 30; ++variant) {
        std::string damaged = text;
        const int changes = 1 + int(random() % 24);
        for (int c = 0; c < changes; ++c) {
            const size_t at = random() % damaged.size();
            switch (random() % 4) {
            case 0: damaged[at] = syntax[random() % syntax.size()]; break;
            case 1: damaged[at] = char(random() % 256); break;
            case 2: damaged.erase(at, random() % 64); break;
            default: damaged.insert(at, damaged.substr(random() % damaged.size(), random() % 64)); break;
            }
        }
        loaded += loadAndPlay(damaged);
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace
