// The actor base: construction on the game root, rectangles, the view test,
// and the animation cycles read from a game table, stepped frame by frame
// through their stop, loop and completion rules.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimDef.h"
#include "Character.h"
#include "CustomerChar.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "Json.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "MinimalGame.h"

namespace {

using dumoGame::models::AnimDef;
using dumoGame::models::Character;
using dumoGame::models::CycleTable;
using dumoGame::models::Rect;

// NaN stands for a frame or position that is not a number; ordinary comparisons with it are false,
// so the tests need special handling for it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An actor that shows the cycle of a key of its table, or a cycle of its
// own, and counts the end notifications.
struct CycleActor : Character {
    using Character::Character;
    // This override is how a test picks what animate() plays: a definition set in `own` wins,
    // otherwise the key goes through findCycle and its fallbacks.
    const AnimDef& currentCycle() override { return own ? *own : findCycle(key); }
    void onCycleStop() override { ++stops; }
    void onCycleComplete() override { ++completes; }

    std::string key = "standCycleFrames";
    // Borrowed, not owned: the definition must outlive the animation steps that read it.
    const AnimDef* own = nullptr;
    int stops = 0;
    int completes = 0;
};

// The frames shown by `steps` animation steps (the first one starts the cycle).
std::vector<double> framesShown(CycleActor& actor, int steps) {
    std::vector<double> shown;
    for (int i = 0; i < steps; ++i) {
        // Step first, record second, so element 0 is the frame the cycle starts on, not the frame
        // the actor held before.
        actor.animate();
        shown.push_back(actor.frame);
    }
    return shown;
}

// Equal frame lists, NaN matching NaN.
bool sameFrames(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    // NaN == NaN is false, so plain vector equality would fail on lists that agree. A pair also
    // passes when both sides are NaN.
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

std::string framesText(const std::vector<double>& frames) {
    std::string text;
    // The NaN test must come before the cast, since converting NaN to int is undefined behaviour.
    // Other frames are cut to whole numbers, which is enough for a failure message.
    for (const double f : frames) text += (std::isnan(f) ? std::string("NaN") : std::to_string(int(f))) + " ";
    return text;
}

class CharacterTest : public ::testing::Test {
protected:
    // The class entry of the minimal game's enemy table.
    CycleTable enemyCycles(const char* className) {
        const auto bytes = testsupport::readFile(game.gameDir() / "enemies.json");
        engine::JsonValue table;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a table.
        EXPECT_TRUE(engine::parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      table));
        CycleTable cycles;
        // A class name absent from the file leaves the table empty without failing here, so
        // callers see it only through their own checks.
        if (const engine::JsonValue* entry = table.find(className)) dumoGame::models::parseCycleTable(*entry, cycles);
        return cycles;
    }

    // gtest builds a new fixture for each test, so changes made to the root, its view or its
    // player do not carry over to the next test.
    testsupport::LoadedGame game{testsupport::minimalGameFiles(), false};
};

TEST_F(CharacterTest, ConstructsOnTheRootWithTheBaseDefaults) {
    Character actor(game.root.get());
    EXPECT_EQ(actor.root, game.root.get());
    EXPECT_EQ(actor.sheetIndex, -1);
    EXPECT_EQ(actor.hitBox.width, 32);
    // Facing and heading start with opposite signs. Tests that want plain forward stepping
    // therefore set them to agree first.
    EXPECT_EQ(actor.facing, -1);
    EXPECT_EQ(actor.heading, 1);
    EXPECT_EQ(actor.frame, 0);
    EXPECT_EQ(actor.rate, 1);
    EXPECT_TRUE(actor.cycleName.empty());
    EXPECT_EQ(actor.cycleTable, nullptr);
    EXPECT_FALSE(actor.isPlayer());
    EXPECT_FALSE(actor.tryEnterGap(1));
    EXPECT_FALSE(actor.isCeilingBlocked());
}

TEST_F(CharacterTest, HitTestsRectanglesAgainstTheMovedBox) {
    Character actor(game.root.get());
    actor.x = 100;
    actor.y = 50;
    actor.hitBox = {-10, -20, 20, 20};  // covers x 90..110, y 30..50
    const Rect tall{0, 0, 4, 100};
    const struct {
        const char* what;
        Rect rect;
        const Rect* box;
        double x;
        bool hits;
    } cases[] = {
        {"overlapping", {105, 45, 10, 10}, nullptr, 100, true},
        {"inside", {95, 35, 2, 2}, nullptr, 100, true},
        {"sharing the right edge", {110, 30, 10, 10}, nullptr, 100, false},
        {"sharing the bottom edge", {90, 50, 10, 10}, nullptr, 100, false},
        {"zero width", {95, 35, 0, 10}, nullptr, 100, false},
        {"negative height", {95, 45, 5, -10}, nullptr, 100, false},
        {"the given box", {101, 80, 1, 1}, &tall, 100, true},
        {"outside the given box", {95, 35, 2, 2}, &tall, 100, false},
        {"an actor at NaN", {0, 0, 1000, 1000}, nullptr, kNaN, false},
    };
    // Touching edges do not count: a rectangle starting at x 110 misses a box ending at 110. The
    // rectangle {95, 35, 2, 2} hits the actor's own box but misses `tall`, which moves to x
    // 100..104, y 50..150, so the passed box replaces the own one instead of adding to it.
    for (const auto& c : cases) {
        actor.x = c.x;
        EXPECT_EQ(actor.hitTestRect(c.rect, c.box), c.hits) << c.what;
    }
    // The last case left x at NaN, which would spoil the world rectangle below.
    actor.x = 100;
    const Rect world = actor.getWorldRect();
    EXPECT_EQ(world.x, 90);
    EXPECT_EQ(world.y, 30);
    EXPECT_EQ(world.width, 20);
    // `tall` has offset 0, so its world x is the actor's own 100, against 90 for the hit box with
    // offset -10.
    EXPECT_EQ(actor.getWorldRect(&tall).x, 100);
}

TEST_F(CharacterTest, IsInViewOnlyInsideTheVisibleTileWindow) {
    // A reference to the root's own view, so the window set here is the one the actor finds
    // through its root.
    auto& view = *game.root->levelView;
    view.firstCol = 10;
    view.lastCol = 33;
    view.firstRow = 2;
    view.lastRow = 15;
    Character actor(game.root.get());
    const struct {
        double col, row;
        bool inView;
    } cases[] = {{10, 2, true}, {33, 15, true}, {9, 5, false}, {34, 5, false}, {20, 1, false}, {20, 16, false}};
    // Both ends of the window are inclusive: (10, 2) and (33, 15) are in view. Each failing case
    // puts one coordinate a single tile outside and keeps the other well inside, so every edge is
    // checked alone.
    for (const auto& c : cases) {
        actor.col = c.col;
        actor.row = c.row;
        EXPECT_EQ(actor.isInView(), c.inView) << c.col << ", " << c.row;
    }
}

TEST_F(CharacterTest, SoundsAreSilentAndCentredWithoutAPlayer) {
    game.root->player.reset();
    Character actor(game.root.get());
    actor.x = 900;
    EXPECT_EQ(actor.soundPan(), 0);
    EXPECT_EQ(actor.soundVolume(), 0);
}

TEST_F(CharacterTest, SoundsArePlacedByTheDistanceToThePlayer) {
    game.root->player = std::make_unique<dumoGame::models::characters::CustomerChar>(game.root.get());
    game.root->player->x = 1000;
    game.root->player->y = 300;
    const struct {
        double x, y, pan, volume;
    } cases[] = {
        {1000, 300, 0, 1},
        {300, 300, -1, 0.15},
        {1350, 300, 0.5, 0.3},
        {1300, 700, 300.0 / 700, 0.15},
        {2400, 300, 1, 0.15},
        {1000, 200, 0, 0.8},
    };
    Character actor(game.root.get());
    // The expected values fit a pan of dx / 700 held to -1..1, and a volume of 1 - distance / 500
    // with a floor of 0.15. For x 1350, dx is 350: pan 0.5, volume 0.3. For (1300, 700) the
    // distance is 500, so the volume sits at the floor, while the pan uses only the horizontal
    // 300.
    for (const auto& c : cases) {
        actor.x = c.x;
        actor.y = c.y;
        EXPECT_DOUBLE_EQ(actor.soundPan(), c.pan) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(actor.soundVolume(), c.volume) << c.x << ", " << c.y;
    }
}

TEST_F(CharacterTest, ReadsConfigRectanglesOfFourElementsOnly) {
    engine::JsonValue entry;
    ASSERT_TRUE(engine::parseJson(R"({"four": [1, 2, 3, true], "three": [1, 2, 3], "five": [1, 2, 3, 4, 5],
                                      "text": "1,2,3,4"})",
                                  entry));
    const Rect four = Character::readConfigRect(entry, "four");
    EXPECT_EQ(four.x, 1);
    EXPECT_EQ(four.y, 2);
    EXPECT_EQ(four.width, 3);
    // The fourth element is `true`, which reads as the number 1.
    EXPECT_EQ(four.height, 1);
    // A wrong element count, a string that merely looks like four numbers and an absent key all
    // give the zero rectangle, not a partly filled one.
    for (const char* key : {"three", "five", "text", "missing"}) {
        const Rect r = Character::readConfigRect(entry, key);
        EXPECT_TRUE(r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0) << key;
    }
}

TEST_F(CharacterTest, FindsCyclesWithTheStandCycleAndNoneAsFallbacks) {
    CycleTable walker = enemyCycles("Enemy1");
    // Stops the test if the table did not load in full; the fallback checks below would otherwise
    // say little.
    ASSERT_EQ(walker.size(), 8u);
    CycleTable walkOnly = enemyCycles("Enemy4");
    Character actor(game.root.get());

    EXPECT_EQ(actor.findCycle("walkCycleFrames").name, "none") << "an actor without a table";
    EXPECT_EQ(actor.findCycle("walkCycleFrames").frames, std::vector<double>{0});
    actor.cycleTable = &walker;
    EXPECT_EQ(actor.findCycle("walkCycleFrames").name, "walk");
    // The key is missing but the table has a stand cycle, so that is the first fallback. Enemy4
    // below has neither, which leads to "none".
    EXPECT_EQ(actor.findCycle("hurtCycleFrames").name, "stand");
    actor.cycleTable = &walkOnly;
    EXPECT_EQ(actor.findCycle("jumpCycleFrames").name, "none");
}

TEST_F(CharacterTest, AnimatesTheClassCyclesOfAGameTable) {
    CycleTable cycles = enemyCycles("Enemy1");  // walk 0..7 looping to 0, stand [8]
    CycleActor actor(game.root.get());
    actor.cycleTable = &cycles;
    actor.facing = 1;
    actor.key = "walkCycleFrames";
    EXPECT_TRUE(sameFrames(framesShown(actor, 10), {0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(actor.cycleName, "walk");

    // A key the table lacks shows the stand cycle, restarted.
    actor.key = "hurtCycleFrames";
    EXPECT_TRUE(sameFrames(framesShown(actor, 3), {8, 8, 8}));
    EXPECT_EQ(actor.cycleName, "stand");

    // Another key whose cycle has the same name does not restart it.
    cycles["runCycleFrames"] = AnimDef("stand", 2, 0, 0, std::vector<double>{8, 9, 10});
    actor.key = "runCycleFrames";
    // The name stays "stand", so the next step advances from index 0 to 1 and shows 9, then 10,
    // then loops to 8. A restart would have shown 8 first.
    actor.listIndex = 0;
    EXPECT_TRUE(sameFrames(framesShown(actor, 3), {9, 10, 8}));
}

TEST_F(CharacterTest, StepsCyclesThroughTheirEndRules) {
    const struct {
        const char* what;
        AnimDef cycle;
        // Against a heading of 1, a facing of -1 makes the walk jump from 0 to its last frame 11
        // and then loop to 4, so frames 1 to 3 are not shown.
        double facing;
        int steps;
        std::vector<double> frames;
        // Notifications count steps taken past the end, not arrivals at it. "fall" reaches 12 on
        // step 4, and steps 5 and 6 each report a stop, giving 2. Looping cycles report neither
        // kind.
        int stops, completes;
    } cases[] = {
        {"range looping to its lead-out", AnimDef("walk", 1, 0, 4, 0, 11), 1, 15,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 4, 5, 6}, 0, 0},
        {"range facing against the heading skips the lead-in", AnimDef("walk", 1, 0, 4, 0, 11), -1, 5,
         {0, 11, 4, 5, 6}, 0, 0},
        {"range with stop: stop wins over the loop", AnimDef("fall", 1, 1, 3, 9, 12), 1, 6,
         {9, 10, 11, 12, 12, 12}, 2, 0},
        {"range without loop completes on every step", AnimDef("die", 1, 0, -1, 2, 4), 1, 5, {2, 3, 4, 4, 4}, 0, 2},
        {"list with stop", AnimDef("idle", 1, 1, 0, std::vector<double>{12, 13, 12, 14}), 1, 6,
         {12, 13, 12, 14, 14, 14}, 2, 0},
        {"list looping", AnimDef("blink", 1, 0, 1, std::vector<double>{5, 6, 7}), 1, 6, {5, 6, 7, 6, 7, 6}, 0, 0},
        {"list without loop", AnimDef("pop", 1, 0, -1, std::vector<double>{7, 8}), 1, 4, {7, 8, 8, 8}, 0, 2},
        {"list looping past its end", AnimDef("odd", 1, 0, 5, std::vector<double>{1, 2, 3}), 1, 5,
         {1, 2, 3, kNaN, kNaN}, 0, 0},
        {"empty list", AnimDef("empty", 1, 0, 0, std::vector<double>{}), 1, 3, {kNaN, kNaN, kNaN}, 0, 0},
    };
    for (const auto& c : cases) {
        // A new actor per case, so the frame, list index, cycle name and counters of one case
        // cannot leak into the next.
        CycleActor actor(game.root.get());
        actor.own = &c.cycle;
        actor.facing = c.facing;
        actor.heading = 1;
        const std::vector<double> shown = framesShown(actor, c.steps);
        EXPECT_TRUE(sameFrames(shown, c.frames)) << c.what << ": " << framesText(shown);
        EXPECT_EQ(actor.stops, c.stops) << c.what;
        EXPECT_EQ(actor.completes, c.completes) << c.what;
    }
}

TEST_F(CharacterTest, CopiesTheRateAndLeavesOtherKindsStill) {
    AnimDef odd("odd", 1, 0, 0, std::vector<double>{4, 5});
    // Overrides the kind the list constructor set. The cycle still starts on its first entry, 4,
    // but later steps do not move on to 5.
    odd.kind = 3;
    odd.rate = 2;
    CycleActor actor(game.root.get());
    actor.own = &odd;
    EXPECT_TRUE(sameFrames(framesShown(actor, 3), {4, 4, 4}));
    EXPECT_EQ(actor.rate, 2);
}

TEST_F(CharacterTest, StepCycleAdvancesByAnyStep) {
    const AnimDef range("run", 1, 0, 2, 0, 9);
    const AnimDef list("list", 1, 0, 0, std::vector<double>{20, 21, 22});
    CycleActor actor(game.root.get());
    actor.facing = actor.heading = 1;
    actor.stepCycle(4, range, 1);
    EXPECT_EQ(actor.frame, 4);
    // 4 + 6 = 10 lies past the last frame 9, so the frame becomes the loop point 2; the excess is
    // not carried over.
    actor.stepCycle(6, range, 1);
    EXPECT_EQ(actor.frame, 2) << "past the end: to the loop point";

    actor.stepCycle(-1, list, 2);
    EXPECT_EQ(actor.listIndex, 2) << "below the first entry: the last";
    EXPECT_EQ(actor.frame, 22);
    // From index 2 a working list step would wrap to 0, so an unchanged 2 shows that the kind
    // argument decides, not the definition.
    actor.stepCycle(1, list, 7);
    EXPECT_EQ(actor.listIndex, 2) << "an unknown kind does nothing";
    // Calling stepCycle directly leaves the name empty; in these tests it gets set when animate()
    // starts a cycle.
    EXPECT_EQ(actor.cycleName, "") << "no restart";
}

}  // namespace
