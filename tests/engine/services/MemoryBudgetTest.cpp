// The memory budget: what it holds, what it evicts first, what it never
// evicts, and what it refuses.
#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LogCapture.h"

using engine::MemoryBudget;

namespace {

// Things of a store, each charged with a way to evict it that forgets it.
struct Things {
    explicit Things(MemoryBudget& charged) : budget(charged) {}

    MemoryBudget& budget;
    std::map<std::string, MemoryBudget::Charge> held;
    std::map<std::string, bool> heldByAnother;  // its owner cannot evict it

    bool make(const std::string& name, size_t bytes) {
        MemoryBudget::Charge charge = budget.charge(bytes, name, [this, name] {
            if (heldByAnother[name]) return false;
            held.erase(name);
            return true;
        });
        if (!charge) return false;
        held.insert_or_assign(name, std::move(charge));
        return true;
    }
    bool has(const std::string& name) const { return held.count(name) != 0; }
};

}  // namespace

TEST(MemoryBudget, ChargesAreHeldUntilReleasedOrShrunk) {
    MemoryBudget budget(100, 1);
    MemoryBudget::Charge a = budget.charge(40, "a");
    MemoryBudget::Charge b = budget.charge(60, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(budget.held(), 100u);
    EXPECT_FALSE(budget.fits(1));
    b.shrink(20);
    EXPECT_EQ(b.bytes(), 20u);
    EXPECT_EQ(budget.held(), 60u);
    b.shrink(50);  // only ever down
    EXPECT_EQ(budget.held(), 60u);
    MemoryBudget::Charge moved = std::move(a);
    EXPECT_FALSE(a);
    moved.release();
    EXPECT_EQ(budget.held(), 20u);
    { const MemoryBudget::Charge gone = budget.charge(30, "c"); }
    EXPECT_EQ(budget.held(), 20u);
    EXPECT_EQ(budget.peak(), 100u);
}

// With one use protected: of what was not used since the last use began,
// the least recently used is evicted first; what was used since waits for
// the next use, and what has no way to be evicted stays.
TEST(MemoryBudget, TheLeastRecentlyUsedGoFirst) {
    MemoryBudget budget(100, 1);
    Things things(budget);
    MemoryBudget::Charge kept = budget.charge(10, "kept");
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(things.make(name, 30));
    budget.nextUse();
    things.held.at("a").touch();
    const testsupport::LogCapture log;
    int settled = 0;
    budget.onEvict([&settled] { ++settled; });
    ASSERT_TRUE(things.make("d", 30));
    EXPECT_TRUE(things.has("a"));
    EXPECT_FALSE(things.has("b"));
    EXPECT_TRUE(things.has("c"));
    EXPECT_EQ(budget.held(), 100u);

    // "a", "d" (made now) and the kept charge stay: 30 bytes is all there is.
    EXPECT_FALSE(budget.fits(31));
    ASSERT_TRUE(things.make("e", 30));
    EXPECT_FALSE(things.has("c"));
    EXPECT_FALSE(things.make("f", 10));
    EXPECT_EQ(budget.evictions(), 2u);
    EXPECT_EQ(budget.refused(), 1u);

    // The next use may evict anything but the unevictable charge.
    budget.nextUse();
    EXPECT_TRUE(budget.fits(90));
    EXPECT_FALSE(budget.fits(91));
    ASSERT_TRUE(things.make("g", 90));
    EXPECT_EQ(things.held.size(), 1u);
    EXPECT_EQ(settled, 3) << "once for each charge that let things go";
    EXPECT_EQ(log.count("Memory budget of 1 MB reached"), 1u) << "said once";
    EXPECT_EQ(log.count("left out"), 1u);
    EXPECT_TRUE(log.contains("Memory budget of 1 MB: f left out"));
}

// Uses count the main loop's logic steps: passes that run none (frames
// drawn between two steps, however many) let nothing age, and a pass that
// runs several ages what was used by as many.
TEST(MemoryBudget, UsesCountSteps) {
    MemoryBudget budget(100, 4);
    Things things(budget);
    ASSERT_TRUE(things.make("a", 60));
    for (int pass = 0; pass < 50; ++pass) budget.nextUse(0);
    EXPECT_FALSE(things.make("b", 60)) << "a was used in this step";
    EXPECT_TRUE(things.has("a"));
    budget.nextUse(3);
    EXPECT_FALSE(budget.fits(60)) << "three steps on, a is still used lately";
    budget.nextUse(1);
    ASSERT_TRUE(things.make("b", 60));
    EXPECT_FALSE(things.has("a"));
    budget.nextUse(1000);
    ASSERT_TRUE(things.make("c", 60)) << "a backlog of steps longer than those kept";
    EXPECT_FALSE(things.has("b"));
    EXPECT_EQ(budget.held(), 60u);
}

// A thing whose owner cannot let it go now counts as used now, and the one
// after it goes instead.
TEST(MemoryBudget, WhatAnotherHolderKeepsCountsAsUsed) {
    MemoryBudget budget(60, 1);
    Things things(budget);
    ASSERT_TRUE(things.make("playing", 30));
    ASSERT_TRUE(things.make("quiet", 30));
    things.heldByAnother["playing"] = true;
    budget.nextUse();
    const testsupport::LogCapture quiet;
    ASSERT_TRUE(things.make("next", 30));
    EXPECT_TRUE(things.has("playing"));
    EXPECT_FALSE(things.has("quiet"));
    EXPECT_FALSE(things.make("more", 30)) << "the one kept is in use now";
}

// A thing larger than the budget is refused at once, and nothing is
// evicted for it.
TEST(MemoryBudget, WhatCanNeverFitEvictsNothing) {
    MemoryBudget budget(100, 1);
    Things things(budget);
    ASSERT_TRUE(things.make("a", 50));
    budget.nextUse();
    const testsupport::LogCapture quiet;
    EXPECT_FALSE(things.make("huge", 101));
    EXPECT_TRUE(things.has("a"));
    EXPECT_EQ(budget.evictions(), 0u);
    EXPECT_FALSE(engine::chargeTo(&budget, things.held.at("a"), 101, "huge"));
    MemoryBudget::Charge none;
    EXPECT_TRUE(engine::chargeTo(nullptr, none, size_t(1) << 60, "anything")) << "no budget, no bound";
    EXPECT_FALSE(none);
}

// Four things used in turn, one a use, where three fit: the three made
// first stay while they are used within the protected uses, and the fourth
// waits (refused, nothing evicted) instead of each evicting the next at
// every use. Once one is no longer used, the fourth takes its place.
TEST(MemoryBudget, ThingsUsedInTurnThatDoNotAllFitDoNotEvictEachOther) {
    MemoryBudget budget(100, 8);
    Things things(budget);
    const testsupport::LogCapture quiet;
    const char* names[] = {"a", "b", "c", "d"};
    int refusedUses = 0;
    // Ten rounds, the last ending with "a".
    for (int use = 0; use < 37; ++use) {
        budget.nextUse();
        const std::string name = names[use % 4];
        if (things.has(name))
            things.held.at(name).touch();
        else if (!things.make(name, 30))
            ++refusedUses;
    }
    EXPECT_EQ(budget.evictions(), 0u);
    EXPECT_FALSE(things.has("d"));
    EXPECT_EQ(refusedUses, 9) << "d, at each of its uses";
    EXPECT_EQ(budget.mostInOneUse(), 30u) << "one thing made a use at most";

    // "a" is no longer used: eight uses on, it goes for "d".
    for (int use = 1; use < 8; ++use) {
        budget.nextUse();
        things.held.at("b").touch();
        things.held.at("c").touch();
        EXPECT_FALSE(budget.fits(30)) << use;
    }
    budget.nextUse();
    EXPECT_TRUE(budget.fits(30));
    ASSERT_TRUE(things.make("d", 30));
    EXPECT_FALSE(things.has("a"));
    EXPECT_EQ(budget.evictions(), 1u);
}

// What is refused waits: once the smallest of what waits fits, the budget
// says so once, and forgets it until something is refused again.
TEST(MemoryBudget, RoomForWhatWaitsIsToldOnce) {
    MemoryBudget budget(100, 1);
    const testsupport::LogCapture quiet;
    MemoryBudget::Charge held = budget.charge(80, "held");
    EXPECT_FALSE(budget.takeRoomForWaiting()) << "nothing waits";
    EXPECT_FALSE(budget.charge(50, "large"));
    EXPECT_FALSE(budget.roomFor(30)) << "asked for again, still no room";
    EXPECT_FALSE(budget.takeRoomForWaiting());
    held.shrink(65);
    EXPECT_TRUE(budget.takeRoomForWaiting()) << "30 bytes fit, where 50 do not";
    EXPECT_FALSE(budget.takeRoomForWaiting()) << "told once";
    EXPECT_TRUE(budget.roomFor(30));
    EXPECT_FALSE(budget.takeRoomForWaiting()) << "what fits does not wait";
    EXPECT_FALSE(budget.roomFor(50));
    held.release();
    EXPECT_TRUE(budget.takeRoomForWaiting());
}

// The most bytes charged in one use, what it made, whatever it evicted.
TEST(MemoryBudget, CountsTheMostChargedInOneUse) {
    MemoryBudget budget(100, 1);
    Things things(budget);
    const testsupport::LogCapture quiet;
    ASSERT_TRUE(things.make("a", 20));
    ASSERT_TRUE(things.make("b", 30));
    budget.nextUse();
    ASSERT_TRUE(things.make("c", 10));
    EXPECT_EQ(budget.mostInOneUse(), 50u);
    budget.nextUse();
    ASSERT_TRUE(things.make("d", 60));
    EXPECT_EQ(budget.mostInOneUse(), 60u) << "counted before the use ends";
}
