// The bullet manager: creation by class name with its log lines, the sheet
// positions that creations and the preblit queue take, and removal by id.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletManager.h"
#include "BulletRoom.h"
#include "LogCapture.h"

namespace {

using dumoGame::models::Bullet;
using testsupport::BulletRoom;
using testsupport::LogCapture;

// Fourteen rows of thirty open tiles, so no wall gets in the way of the bullets.
const std::vector<std::string> kOpenRoom(14, std::string(30, '.'));

TEST(BulletManager, AnUnlistedClassLogsUsesUpAnIdAndRegistersNothing) {
    BulletRoom room(kOpenRoom);
    // Class names must match exactly: "banana" differs from the listed "Banana" in its first
    // letter alone, and the empty name is refused like the others.
    for (const char* name : {"RocketBBQ", "RocketMustard", "banana", ""}) {
        SCOPED_TRACE(name);
        const double before = room.bullets().idCounter;
        const LogCapture log;
        EXPECT_EQ(room.fire(name, 100, 100, 1, 0), nullptr);
        EXPECT_TRUE(log.contains("ERROR: bullet " + std::string(name) + " does not exist"));
        EXPECT_EQ(room.bullets().idCounter, before + 1);
        EXPECT_TRUE(room.bullets().liveList.empty() && room.bullets().idMap.empty());
    }
    const Bullet* banana = room.fire("Banana", 100, 100, 1, 0);
    ASSERT_NE(banana, nullptr);
    // The four refused names used up ids 1 to 4.
    EXPECT_EQ(banana->id, 5);
}

TEST(BulletManager, ABulletStartsWhereItsSpawnPutItWithItsClassesCycles) {
    BulletRoom room(kOpenRoom);
    const Bullet* ball = room.fire("Basketball", 100, 120, -1, 0);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->className, "Basketball");
    EXPECT_EQ(ball->sheetName, "bullet_Basketball");
    EXPECT_EQ(ball->x, 100);
    EXPECT_EQ(ball->y, 120);
    EXPECT_EQ(ball->prevX, ball->x) << "the first frame does not interpolate from the origin";
    EXPECT_EQ(ball->prevY, ball->y);
    // The bullet points at the manager's own entry instead of holding a copy, so configMap must
    // outlive the bullets made from it.
    EXPECT_EQ(ball->cycleTable, &room.bullets().configMap["Basketball"]);
    EXPECT_EQ(ball->cycleTable->count("leftCycleFrames"), 1u);

    // A class without an entry in the table gets an empty one.
    const Bullet* cookie = room.fire("Cookie", 100, 120, 1, 0);
    ASSERT_NE(cookie, nullptr);
    // The pointer is set even for a class without cycles, so code that looks up a cycle finds an
    // empty table and not null.
    EXPECT_TRUE(cookie->cycleTable && cookie->cycleTable->empty());
}

TEST(BulletManager, TheFirstBulletOfAClassInARoomTakesASheetPosition) {
    BulletRoom room(kOpenRoom);
    // The text stops at the opening bracket so that it matches the line of any class. Three
    // bullets of two classes must then give a count of 2.
    const std::string line = "Bullet sheet didn't exist!  Made a new one (";
    {
        const LogCapture log;
        const Bullet* first = room.fire("DadireStar", 100, 100, 1, 0);
        const Bullet* second = room.fire("DadireStar", 100, 100, 1, 0);
        const Bullet* other = room.fire("ShroomArrow", 100, 100, 1, 0);
        ASSERT_TRUE(first && second && other);
        EXPECT_EQ(log.count(line), 2u);
        EXPECT_TRUE(log.contains(line + "DadireStar)"));
        EXPECT_TRUE(log.contains(line + "ShroomArrow)"));
        // Bullets of one class share a position: both stars have 0 and the arrow, the second class
        // seen, has 1.
        EXPECT_EQ(first->sheetIndex, 0);
        EXPECT_EQ(second->sheetIndex, 0);
        EXPECT_EQ(other->sheetIndex, 1);
    }
    EXPECT_EQ(room.bullets().sheetKeys, (std::vector<std::string>{"DadireStar", "ShroomArrow"}));
    EXPECT_EQ(room.bullets().sheetList.size(), 2u);

    // Leaving the room forgets the ids and the sheets.
    room.bullets().removeAllBullets();
    const LogCapture log;
    const Bullet* again = room.fire("ShroomArrow", 100, 100, 1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id, 1);
    // The arrow had position 1 before the removal. Being the first class afterwards, it now takes
    // 0 and logs a new sheet again.
    EXPECT_EQ(again->sheetIndex, 0);
    EXPECT_TRUE(log.contains(line + "ShroomArrow)"));
}

// A preblit takes the class's position at once; its sheet comes with the
// room set-up's preblitSheets, and a bullet made before that has none yet.
TEST(BulletManager, APreblitReservesThePositionAndQueuesTheSheetOnce) {
    BulletRoom room(kOpenRoom);
    auto& bullets = room.bullets();
    {
        const LogCapture log;
        bullets.preblitBullet("Banana");
        // The second call logs too, but it must add neither a key nor a queue entry; a doubled
        // entry would push later sheets out of step with their keys.
        bullets.preblitBullet("Banana");
        EXPECT_EQ(log.count("Add Banana to preblit bullets"), 2u);
    }
    EXPECT_EQ(bullets.sheetKeys, (std::vector<std::string>{"Banana"}));
    EXPECT_EQ(bullets.preblitQueue, (std::vector<std::string>{"bullet_Banana"}));

    const Bullet* early = room.fire("Banana", 100, 100, 1, 0);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->sheetIndex, 0);
    // The bullet already has index 0 while sheetList is still empty, so getSheet() has to cope
    // with an index beyond the list.
    EXPECT_EQ(early->getSheet(), nullptr);
    EXPECT_TRUE(bullets.sheetList.empty());

    {
        const LogCapture log;
        bullets.preblitSheets();
        EXPECT_TRUE(log.contains("Preblit 1 bullet sheets"));
        // The first call emptied the queue, so repeating it fetches nothing and adds no further
        // sheet.
        bullets.preblitSheets();
        EXPECT_TRUE(log.contains("Preblit 0 bullet sheets"));
    }
    EXPECT_EQ(bullets.sheetList.size(), 1u);
    const Bullet* star = room.fire("DadireStar", 100, 100, 1, 0);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->sheetIndex, 1) << "the keys and the sheets stay parallel";
}

TEST(BulletManager, RemovalByIdLogsAnIdItDoesNotKnow) {
    BulletRoom room(kOpenRoom);
    // Ids are doubles, and the log shows them as plain numbers: 7 appears without a decimal part
    // and 2.5 keeps its own.
    const struct {
        double id;
        const char* shown;
    } kUnknown[] = {{7, "7"}, {2.5, "2.5"}, {-1, "-1"}};
    for (const auto& c : kUnknown) {
        const LogCapture log;
        room.bullets().removeBullet(c.id, false);
        EXPECT_TRUE(log.contains(std::string("ERROR: Error removing bullet! Could not find Bullet") + c.shown));
    }

    const Bullet* first = room.fire("ShroomArrow", 100, 100, 1, 0);
    const Bullet* second = room.fire("ShroomArrow", 100, 140, 1, 0);
    ASSERT_TRUE(first && second);
    // With keepSlot the entry becomes null and the later bullets keep their positions, so a walk
    // over liveList by index does not skip one.
    room.bullets().removeBullet(first->id, true);
    EXPECT_EQ(room.bullets().liveList, (std::vector<Bullet*>{nullptr, const_cast<Bullet*>(second)}))
        << "keepSlot leaves an empty entry";
    EXPECT_EQ(first->className, "ShroomArrow") << "parked, not deleted, until the next update";
    {
        const LogCapture log;
        // The id is forgotten at once, although the object still exists in the graveyard. Removing
        // it again is therefore reported as an unknown id.
        room.bullets().removeBullet(first->id, false);
        EXPECT_TRUE(log.contains("Could not find Bullet1"));
    }
    // This update empties the graveyard, so the pointer in first must not be read from here on.
    room.step();
    EXPECT_TRUE(room.bullets().graveyard.empty());
    EXPECT_TRUE(room.isLive(second)) << "the walk passes over the empty entry";
}

}  // namespace
