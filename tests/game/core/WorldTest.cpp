/*
 * Builds World objects from small pieces of XML and checks what they work out: the start room, the
 * room ids and the door links. A helper wraps the pieces in one element and parses them, and each
 * test hands the raw node to a World. The node is held in a local declared before the World, so it
 * outlives it. Rooms are numbered from one in the text, but startRoom and the room passed to
 * getDoorLink count from zero.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "World.h"
#include "Xml.h"

namespace {

using dumoGame::data::NumberRows;
using dumoGame::data::World;

// EXPECT_TRUE is used because ASSERT_TRUE returns without a value and would not compile in a
// function that returns one.
std::unique_ptr<engine::XmlNode> worldElement(const std::string& children) {
    auto node = engine::parseXml("<world>" + children + "</world>");
    EXPECT_TRUE(node) << children;
    return node;
}

// An element with nothing in it gives no start room, but one holding a single space reads as 0 and
// so gives -1. Large numbers are not limited.
TEST(World, StartRoomIsCountedFromZero) {
    const struct {
        std::string children;
        double startRoom;  // NaN: none
    } cases[] = {
        {"<startRoom>2</startRoom>", 1}, {"<startRoom> 1 </startRoom>", 0}, {"<startRoom></startRoom>", NAN},
        {"", NAN},                        {"<startRoom>two</startRoom>", NAN}, {"<startRoom>1e12</startRoom>", 1e12 - 1},
        {"<startRoom> </startRoom>", -1},
    };
    for (const auto& c : cases) {
        const auto node = worldElement(c.children);
        const World world(nullptr, node.get());
        // NaN is not equal to itself, so EXPECT_EQ could not check for it.
        if (std::isnan(c.startRoom))
            EXPECT_TRUE(std::isnan(world.startRoom)) << c.children;
        else
            EXPECT_EQ(world.startRoom, c.startRoom) << c.children;
    }
}

// Rows are split at the bars and numbers at the commas. Spaces around the 7 are ignored, a number
// after the seventh is not used, and a row of three yields NaN but keeps its place.
TEST(World, RoomIdsAreTheSeventhNumberOfEachRow) {
    const auto node = worldElement("<roomArray>0,0,1,1,0,0,101|1,0,1,1,0,0, 7 ,9|1,2,3</roomArray><worldID>3</worldID>");
    const World world(nullptr, node.get());
    const std::vector<double> ids = world.roomIds();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], 101);
    EXPECT_EQ(ids[1], 7);
    EXPECT_TRUE(std::isnan(ids[2]));
    EXPECT_TRUE(world.doorArray.empty());

    // An empty room list is still one row, and so one room without an id.
    const auto empty = worldElement("<roomArray></roomArray><doorArray></doorArray>");
    const World bare(nullptr, empty.get());
    ASSERT_EQ(bare.roomIds().size(), 1u);
    EXPECT_TRUE(std::isnan(bare.roomIds()[0]));
    EXPECT_TRUE(bare.doorArray.empty());
}

// Without rooms to read the door rows from, a found link carries NaN in its
// last four places.
TEST(World, DoorLinksAreFoundFromEitherEnd) {
    // Each row is room, door, room, door. Asking for room 1, door 0 looks for room 2, door 0: the
    // three-number row is passed over and the next one answers 3, 1. The answer keeps the
    // numbering from one. Room 1.5 finds nothing, as it is not rounded to a room.
    const auto node = worldElement("<doorArray>2,0,3|2,0,3,1|5,2,2,0|4,1,1,1</doorArray>");
    const World world(nullptr, node.get());
    EXPECT_EQ(world.doorArray, (NumberRows{{2, 0, 3}, {2, 0, 3, 1}, {5, 2, 2, 0}, {4, 1, 1, 1}}));
    const struct {
        double room, door;
        std::vector<double> ends;  // the other end's room and door; empty: no link
    } cases[] = {
        {1, 0, {3, 1}}, {2, 1, {2, 0}}, {1, 1, {}}, {4, 2, {2, 0}}, {0, 1, {4, 1}}, {3, 1, {1, 1}},
        {NAN, 0, {}},  {1, NAN, {}},   {-1, 0, {}}, {1.5, 0, {}},
    };
    for (const auto& c : cases) {
        const std::vector<double> link = world.getDoorLink(c.room, c.door);
        if (c.ends.empty()) {
            EXPECT_TRUE(link.empty()) << c.room << "/" << c.door;
            continue;
        }
        ASSERT_EQ(link.size(), 6u) << c.room << "/" << c.door;
        EXPECT_EQ(link[0], c.ends[0]) << c.room << "/" << c.door;
        EXPECT_EQ(link[1], c.ends[1]) << c.room << "/" << c.door;
        for (size_t i = 2; i < 6; ++i) EXPECT_TRUE(std::isnan(link[i])) << i;
    }
}

}  // namespace
