// The level-object base: the reaction to signals by mode, count and state,
// the camera pan that a signal may wait for, the stamped tile block, the
// trigger names, and the characters riding an object.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "Character.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LoadedGame.h"
#include "MinimalGame.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "PlayState.h"
#include "TileManager.h"

namespace {

using dumoGame::models::Character;
using dumoGame::models::GameObject;
using testsupport::ObjectRoom;

// Checks the level object's behaviour from the outside: a test sets fields or builds a small room,
// calls one entry point, and compares the state flags, the stamped tiles or the rider lists.
// Signals change a running total, which the mode and count turn into a state change; that change
// runs through a cycle, at once, or after a camera pan. Stamping follows the same state, and the
// room's tiles show it. The riding tests put characters of known size on one platform, where the
// rider and the platform must agree about who rides whom. Tables hold the edge cases, so tests
// that share a room or platform tidy up between rows.
const std::vector<std::string> kStates = {"active", "inactive", "activating", "deactivating"};

// Writes the four flags directly, with no signal, cycle or stamping, so that a case can start in a
// state such as "deactivating" without playing towards it.
void setState(GameObject& object, const std::string& state) {
    object.active = state == "active";
    object.inactive = state == "inactive";
    object.activating = state == "activating";
    object.deactivating = state == "deactivating";
}

// The state flags that are set, joined by "+".
std::string stateOf(const GameObject& object) {
    // The order must match kStates, since stateOf pairs a flag with its name by index.
    const bool flags[] = {object.active, object.inactive, object.activating, object.deactivating};
    std::string text;
    // Two set flags give a text such as "active+deactivating", so a comparison with a single name
    // also proves that the other three flags are clear.
    for (size_t i = 0; i < kStates.size(); ++i)
        if (flags[i]) text += (text.empty() ? "" : "+") + kStates[i];
    return text;
}

TEST(GameObject, SignalsActByModeTotalAndState) {
    testsupport::LoadedGame game;
    // The total after the signal, not before it, is compared with the count. Take {2, 1, 2, -5}: 2
    // - 5 is held at 0, which is below the count of 1, so the inactive object activates. In {2, 1,
    // 1, 1} the total passes the count, 2 against 1, and the active object stays as it is.
    const struct {
        double mode;
        double count;
        double total;
        double delta;
        std::string state;
        bool instant;
        std::string after;
        double totalAfter;
        // Defaults to true, so just the disarmed rows at the end have to give a value.
        bool armed = true;
    } cases[] = {
        // The default mode 2: at the count it deactivates, below it activates, above it rests.
        {2, 1, 0, 1, "active", false, "deactivating", 1},
        {2, 1, 1, -1, "inactive", false, "activating", 0},
        {2, 2, 0, 1, "active", false, "active", 1},
        {2, 2, 1, 1, "active", false, "deactivating", 2},
        {2, 1, 1, 1, "active", false, "active", 2},
        {2, 1, 2, -5, "inactive", false, "activating", 0},
        {2, 1, 0, 1, "deactivating", false, "deactivating", 1},
        {2, 1, 1, -1, "activating", false, "activating", 0},
        // Mode 1 is the reverse.
        {1, 1, 0, 1, "inactive", false, "activating", 1},
        {1, 1, 0, 1, "active", false, "active", 1},
        {1, 2, 0, 1, "active", false, "deactivating", 1},
        {1, 1, 1, 1, "inactive", false, "inactive", 2},
        {1, 1, 0, 1, "activating", false, "activating", 1},
        // Mode 3 toggles: at the count activation first, elsewhere deactivation first.
        {3, 1, 0, 1, "inactive", false, "activating", 1},
        {3, 1, 0, 1, "active", false, "deactivating", 1},
        {3, 2, 0, 1, "active", false, "deactivating", 1},
        {3, 2, 0, 1, "inactive", false, "activating", 1},
        {3, 1, 1, 1, "active", false, "deactivating", 2},
        {3, 1, 1, 1, "inactive", false, "activating", 2},
        {3, 1, 0, 1, "activating", false, "deactivating", 1},
        // Any other mode never acts.
        {4, 1, 0, 1, "active", false, "active", 1},
        {0, 1, 0, 1, "inactive", false, "inactive", 1},
        // An instant request changes the state at once, without the cycle.
        {2, 1, 0, 1, "active", true, "inactive", 1},
        {1, 1, 0, 1, "inactive", true, "active", 1},
        {3, 1, 1, 1, "active", true, "inactive", 2},
        // Disarmed, it counts but does not act.
        {2, 1, 0, 1, "active", false, "active", 1, false},
        {2, 1, 1, -1, "inactive", true, "inactive", 0, false},
        {1, 1, 0, 1, "inactive", false, "inactive", 1, false},
        {3, 1, 1, 1, "active", false, "active", 2, false},
    };
    EXPECT_TRUE(GameObject(game.root.get()).armed) << "armed from the start";
    for (const auto& c : cases) {
        // A new object for each row keeps the total and the state of one case out of the next.
        GameObject object(game.root.get());
        object.armed = c.armed;
        object.signalMode = c.mode;
        object.triggerCount = c.count;
        object.signalTotal = c.total;
        setState(object, c.state);
        // The middle argument is the pan flag. With it off the reaction comes within this call,
        // which is why waitingForPan must still be false below.
        object.receiveSignal(c.delta, false, c.instant);
        // The numbers are cut to integers for the failure text alone; the calls above use the full
        // values.
        const std::string label = "mode " + std::to_string(int(c.mode)) + ", count " + std::to_string(int(c.count)) +
                                  ", " + std::to_string(int(c.total)) + " + " + std::to_string(int(c.delta)) + ", " +
                                  c.state + (c.instant ? ", instant" : "") + (c.armed ? "" : ", disarmed");
        EXPECT_EQ(stateOf(object), c.after) << label;
        EXPECT_EQ(object.signalTotal, c.totalAfter) << label;
        EXPECT_FALSE(object.waitingForPan) << label;
    }
}

TEST(GameObject, TheEndOfAStateCycleCompletesTheChange) {
    testsupport::LoadedGame game;
    GameObject object(game.root.get());
    // From here the cycle is driven by hand: the test names the finished cycle and reports its end
    // itself, so this part doesn't depend on frame data.
    object.startDeactivating();
    EXPECT_EQ(stateOf(object), "deactivating");
    EXPECT_EQ(object.currentCycle().name, "deactivating");
    // A repeated request in the middle of the change must do no harm: the end of the cycle still
    // leads to "inactive".
    object.startDeactivating();
    // animate() has not run, so the name of the cycle that is about to be reported as finished is
    // set here.
    object.cycleName = "deactivating";
    object.onCycleComplete();
    EXPECT_EQ(stateOf(object), "inactive");
    EXPECT_EQ(object.currentCycle().name, "inactive");

    object.startActivating();
    EXPECT_EQ(stateOf(object), "activating") << "inactive is cleared, active waits for the cycle's end";
    object.cycleName = "activating";
    object.onCycleComplete();
    EXPECT_EQ(stateOf(object), "active");
    EXPECT_EQ(object.currentCycle().name, "active");

    // The base cycles of objects.json: the deactivating cycle shows 3 to 6 and then completes.
    object.startDeactivating();
    // Now animate() does the work. Four calls show frames 3, 4, 5 and 6; the two calls after that
    // let the cycle end and leave the picture on 6, so the object must be inactive by the sixth
    // call.
    std::vector<double> frames;
    for (int i = 0; i < 6; ++i) {
        object.animate();
        frames.push_back(object.frame);
    }
    EXPECT_EQ(frames, (std::vector<double>{3, 4, 5, 6, 6, 6}));
    EXPECT_EQ(stateOf(object), "inactive");
}

// A signal with the pan flag: the object waits for the camera, then plays its
// cycle while the camera rests on it, and sends the camera back at the end.
TEST(GameObject, ASignalWithAPanWaitsForTheCameraAndSendsItBack) {
    // An open door that closes at its count (signal mode 2).
    ObjectRoom room("18,6,10,0,1,0,2");
    // The row is the first one, so the door has number 1. The reference holds as long as the room
    // keeps the object.
    GameObject& door = *room.object(1);
    dumoGame::PlayState& play = *room.root.playState;
    ASSERT_EQ(stateOf(door), "active");

    // Room 0, object number 1, with pan, a change of +1, not instant. The signal is counted now,
    // but the change it asks for is kept as a pending command.
    room.objects().signalObject(0, 1, true, 1, false);
    EXPECT_EQ(stateOf(door), "active") << "nothing changes before the camera arrives";
    EXPECT_TRUE(door.waitingForPan);
    EXPECT_EQ(door.pendingCommand, "deactivate");
    EXPECT_TRUE(play.panning);
    EXPECT_TRUE(play.controlLocked);
    // The target is kept as text, here the object's number, while panObjectId holds the same
    // object as a number.
    EXPECT_EQ(play.panTarget, "1");
    EXPECT_EQ(play.panObjectId, 1);
    EXPECT_EQ(play.panX, door.x);

    // The tick counter runs on through the three loops, so 300, 600 and 900 are limits on the sum.
    // A pan that fails to arrive ends the loop and fails the check after it instead of hanging the
    // test.
    int ticks = 0;
    while (!door.deactivating && ticks < 300) {
        play.update();
        ++ticks;
    }
    ASSERT_TRUE(door.deactivating) << "the pan's arrival runs the pending command";
    // Set when the command runs, this flag makes the end of the door's cycle send the camera back.
    EXPECT_TRUE(door.panBackPending);
    EXPECT_FALSE(door.waitingForPan);
    // The command's text stays after it has run. Whether a command is still due is told by
    // waitingForPan, not by an empty text.
    EXPECT_EQ(door.pendingCommand, "deactivate");
    EXPECT_EQ(play.panTarget, "1");

    // The camera moves on in the step that starts the pan back.
    double cameraBefore = room.root.camera->x;
    while (!door.inactive && ticks < 600) {
        // Taken before each step, so after the loop it holds the camera's place before the step in
        // which the door became inactive. The camera's place after that step would already be too
        // far on.
        cameraBefore = room.root.camera->x;
        play.update();
        ++ticks;
    }
    ASSERT_TRUE(door.inactive) << "the object animates during the pan";
    EXPECT_FALSE(door.panBackPending);
    EXPECT_EQ(play.panTarget, "player");
    EXPECT_EQ(play.panX, cameraBefore) << "the pan back starts where the camera stood";

    // The locks must last as long as the pan back does; the checks below want all three released
    // once it is over.
    while (play.panning && ticks < 900) {
        play.update();
        ++ticks;
    }
    EXPECT_FALSE(play.panning);
    EXPECT_FALSE(play.controlLocked);
    EXPECT_FALSE(play.transitionLock);

    // Without a waiting command the report of a pan changes nothing.
    door.pendingCommand = "activate";
    // The door is inactive, so "activate" would show if it ran. With waitingForPan false it must
    // be ignored.
    door.runPendingCommand();
    EXPECT_EQ(stateOf(door), "inactive");
    EXPECT_FALSE(door.panBackPending);
}

// Which tiles of the block a stamping object holds in each state.
TEST(GameObject, AStampedBlockFollowsTheStateItIsStampedIn) {
    // The two stamp flags choose the states in which the block is solid; the last three columns
    // give the result after spawn, deactivate and activate. With {false, true} the block is empty
    // at spawn, becomes solid when deactivated and is cleared again when activated.
    const struct {
        bool whenActive;
        bool whenInactive;
        bool atSpawn;
        bool inactive;
        bool activeAgain;
    } cases[] = {
        {true, false, true, false, true},
        {false, true, false, true, false},
        {true, true, true, true, true},
        {false, false, false, false, false},
    };
    ObjectRoom room("");
    const dumoGame::TileManager& tiles = *room.root.tileManager;
    // The block's four cells are solid, and nothing around them.
    const auto solidBlock = [&](const std::string& label) {
        // Looks at columns 4 to 7 and rows 7 to 10, a ring of one cell around the block. A solid
        // tile counts 1, so the sum inside is 0 or 4; anything between means that the block was
        // stamped or cleared in part.
        int solid = 0;
        for (double r = 7; r <= 10; ++r)
            for (double c = 4; c <= 7; ++c) {
                const bool inBlock = c >= 5 && c <= 6 && r >= 8 && r <= 9;
                const double tile = tiles.getTile(c, r, "collision");
                if (inBlock) solid += int(tile);
                else EXPECT_EQ(tile, 0) << label << " at " << c << "," << r;
            }
        EXPECT_TRUE(solid == 0 || solid == 4) << label;
        return solid == 4;
    };
    for (const auto& c : cases) {
        const std::string label =
            std::string("stamped while ") + (c.whenActive ? "active " : "") + (c.whenInactive ? "inactive" : "");
        // Made outside the object manager, so no update touches it and the tiles change through
        // the calls below alone.
        GameObject block(&room.root);
        block.stampWhenActive = c.whenActive;
        block.stampWhenInactive = c.whenInactive;
        block.stampKind = "collision";
        // Column 5, row 8. No stamp size is set, so this also holds the default block to two
        // columns by two rows.
        block.spawn(5, 8, 1, 0, 1, {});
        EXPECT_EQ(solidBlock(label + ", spawned active"), c.atSpawn);
        block.deactivate();
        EXPECT_EQ(solidBlock(label + ", deactivated"), c.inactive);
        block.activate();
        EXPECT_EQ(solidBlock(label + ", activated again"), c.activeAgain);
        // The cases share the room's tiles, so a block left solid would spoil the next case. Both
        // flags are turned on so that the clearing runs under the same settings whatever the case
        // used.
        block.stampWhenActive = block.stampWhenInactive = true;
        block.unstampTiles();
        ASSERT_FALSE(solidBlock(label + ", cleared"));
    }
}

// Block sizes and places come from level rows: only the cells inside the
// room are visited, whatever the size.
TEST(GameObject, AStampCoversTheCellsOfItsBlockThatLieInTheRoom) {
    // A walk over 1e12 columns would not end in useful time, so the range must be cut to the room
    // before the loop, not tested cell by cell.
    const double huge = 1e12;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The room is 24 columns wide. An offset of -3 with width 5 covers columns -3 to 1, of which 0
    // and 1 are in the room. A width of 1.5 from column 3 ends at 4.5 and so takes in column 4 as
    // well. Zero, negative and NaN sizes stamp nothing, as does a NaN column.
    const struct {
        double col, offsetX, width, height;
        std::vector<double> columns;  // stamped columns of row 5
    } cases[] = {
        {20, 0, huge, 1, {20, 21, 22, 23}},
        {0, -3, 5, 1, {0, 1}},
        {3, 0, 1.5, 1, {3, 4}},
        {3, 0, 0, 1, {}},
        {3, 0, -2, 1, {}},
        {3, 0, nan, 1, {}},
        {nan, 0, 2, 1, {}},
        {3, 0, 2, huge, {3, 4}},
    };
    ObjectRoom room("");
    const dumoGame::TileManager& tiles = *room.root.tileManager;
    for (const auto& c : cases) {
        GameObject block(&room.root);
        block.stampKind = "ladder";
        block.stampOffsetX = c.offsetX;
        block.stampWidth = c.width;
        block.stampHeight = c.height;
        // The place is set without spawn(), so that odd values such as NaN reach stampTiles() as
        // they are.
        block.col = c.col;
        block.row = 5;
        block.stampTiles();
        std::vector<double> stamped;
        for (double col = 0; col < 24; ++col)
            if (tiles.getTile(col, 5, "ladder") != 0) stamped.push_back(col);
        EXPECT_EQ(stamped, c.columns) << "column " << c.col << ", offset " << c.offsetX << ", " << c.width << " x "
                                      << c.height;
        // For the row with the NaN column this also shows that reading a tile there gives 0.
        EXPECT_EQ(tiles.getTile(c.col, 4, "ladder"), 0) << "the block starts at its own row";
        // Clearing must cover the same cells as stamping did, from the same column, offset and
        // size; a leftover would show up as a stamped column in the next case.
        block.unstampTiles();
        for (double col = 0; col < 24; ++col) ASSERT_EQ(tiles.getTile(col, 5, "ladder"), 0);
    }
}

// A level's teardown deletes the room and the tile manager before the objects.
TEST(GameObject, StampsAndRowsWaitForARoom) {
    ObjectRoom room("");
    GameObject block(&room.root);
    block.stampKind = "collision";
    block.col = block.row = 5;
    // An id of 1 and the permission to grow the list leave the absent room as the one reason why
    // writeRow() stores nothing.
    block.id = 1;
    // With no tile manager both stamp calls must return quietly. Nothing is left to compare, so a
    // null access would show as a crash.
    room.root.tileManager.reset();
    block.stampTiles();
    block.unstampTiles();
    room.root.dataManager->clearRooms();
    block.writeRow({}, true);
    EXPECT_EQ(room.root.dataManager->currentRoom, nullptr);
}

TEST(GameObject, TriggersAcceptTheNamesOfTheirEnabledKinds) {
    testsupport::LoadedGame game;
    // The bullet names are left at their default, which lets through any name, even an empty one;
    // the weapon list replaces its default and so accepts "Pound" alone. Kinds and names both
    // match by case.
    GameObject object(game.root.get());
    object.acceptsWeapons = true;
    object.weaponTriggers = {"Pound"};
    object.acceptsBullets = true;
    object.objectTriggers = {"TNTBarrel"};  // the object kind is off
    const struct {
        std::string kind;
        std::string name;
        bool accepted;
    } cases[] = {
        {"weapon", "Pound", true},   {"weapon", "pound", false}, {"weapon", "punch", false},
        {"bullet", "Bazooka", true}, {"bullet", "", true},       {"object", "TNTBarrel", false},
        {"Weapon", "Pound", false},  {"enemy", "Pound", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(object.acceptsTrigger(c.kind, c.name), c.accepted) << c.kind << " " << c.name;
    // An empty list accepts nothing, not even "all". The word "all" works as a wildcard when it
    // stands in the list, at any place.
    EXPECT_FALSE(GameObject::containsName({}, "all"));
    EXPECT_TRUE(GameObject::containsName({"x", "all"}, "anything"));
}

// A platform of a large blimp's size at (320, 320): its top lies at 288, its
// sides at 288 and 352.
class Riding : public ::testing::Test {
protected:
    // The sides come from the hit box: 320 - 32 = 288 and 288 + 64 = 352. The top comes from the
    // anchor: 320 - 32 = 288.
    void SetUp() override {
        platform.hitBox = {-32, -16, 64, 80};
        platform.anchorY = 32;
        platform.x = platform.y = 320;
        platform.isPlatform = true;
    }

    // A character of the default body (half width 15, feet 15 below y).
    std::unique_ptr<Character> rider(double atX, double atY, bool airborne = true, double vy = 2) {
        // The test owns the character, while a platform it lands on keeps a raw pointer; the
        // character's destructor has to take it off that list.
        auto character = std::make_unique<Character>(game.root.get());
        character->x = atX;
        character->y = atY;
        character->airborne = airborne;
        character->vy = vy;
        return character;
    }

    // Declared before the platform, so the game is destroyed after it and the platform's root
    // outlives it.
    testsupport::LoadedGame game;
    GameObject platform{game.root.get()};
};

TEST_F(Riding, ACharacterLandsWhereItTouchesTheTop) {
    // With the feet at y + 15, y 273 stands exactly on the top at 288, and landing works for y
    // from 270 to 297. Sideways the bodies must overlap: at x 273 the right edge is 273 + 15 =
    // 288, which just touches the side and misses, while 274 overlaps by one pixel.
    const struct {
        const char* what;
        double x, y;
        bool airborne;
        double vy;
        bool wasRiding;
        bool inactive;
        bool lands;
    } cases[] = {
        {"falling with its feet on the top", 320, 273, true, 2, false, false, true},
        {"feet 3 above the top", 320, 270, true, 2, false, false, true},
        {"feet 4 above the top", 320, 269, true, 2, false, false, false},
        {"y 9 below the top", 320, 297, true, 2, false, false, true},
        {"y 10 below the top", 320, 298, true, 2, false, false, false},
        {"rising", 320, 273, true, -1, false, false, false},
        {"at rest in the air", 320, 273, true, 0, false, false, true},
        {"on the ground, just let go", 320, 273, false, 0, true, false, true},
        {"on the ground", 320, 273, false, 0, false, false, false},
        {"touching the left side", 273, 273, true, 2, false, false, false},
        {"a pixel over the left side", 274, 273, true, 2, false, false, true},
        {"touching the right side", 367, 273, true, 2, false, false, false},
        {"a pixel over the right side", 366, 273, true, 2, false, false, true},
        {"onto an inactive platform", 320, 273, true, 2, false, true, false},
    };
    for (const auto& c : cases) {
        auto character = rider(c.x, c.y, c.airborne, c.vy);
        // The platform is shared by the rows, so the flag is written for each of them, also when
        // it is false.
        platform.inactive = c.inactive;
        // The second argument tells that the character was riding until just now. It lets a
        // character that is not airborne land again, so a rider on a moving platform isn't dropped
        // between steps.
        platform.checkLanding(character.get(), c.wasRiding);
        EXPECT_EQ(character->riding, c.lands) << c.what;
        EXPECT_EQ(character->ridingObject, c.lands ? &platform : nullptr) << c.what;
        EXPECT_EQ(platform.riders.size(), c.lands ? 1u : 0u) << c.what;
        EXPECT_EQ(character->airborne, c.airborne && !c.lands) << c.what;
        // Called for characters that did not land too, where it must change nothing.
        platform.onRiderLeave(character.get());
        ASSERT_TRUE(platform.riders.empty());
    }
}

TEST_F(Riding, ARiderIsCarriedWhileItStandsOverTheObject) {
    // Here the sides count as inside, unlike in a landing: at x 273 the rider's edge at 288 is
    // still carried, and at 272, with the edge at 287, it is not. Being airborne does not end the
    // ride, but moving upwards does.
    const struct {
        const char* what;
        double x;
        bool airborne;
        double vy;
        double slopeKind;
        bool carried;
        bool noRide = false;
    } cases[] = {
        {"over the middle", 320, false, 0, 0, true},
        {"its edge on the left side", 273, false, 0, 0, true},
        {"past the left side", 272, false, 0, 0, false},
        {"its edge on the right side", 367, false, 0, 0, true},
        {"past the right side", 368, false, 0, 0, false},
        {"falling", 320, true, 1, 0, true},
        {"rising", 320, true, -3, 0, false},
        {"on a slope", 320, false, 0, 3, false},
        {"over the middle of an object nobody may ride", 320, false, 0, 0, false, true},
    };
    EXPECT_FALSE(platform.noRide) << "anybody may ride it at first";
    for (const auto& c : cases) {
        auto character = rider(c.x, 273, false, 0);
        // Cleared for the landing and set afterwards, so the last row tests a rider that is
        // already aboard when riding is forbidden.
        platform.noRide = false;
        platform.onRiderLand(character.get());
        platform.noRide = c.noRide;
        ASSERT_TRUE(character->riding) << c.what;
        character->airborne = c.airborne;
        character->vy = c.vy;
        character->slopeKind = c.slopeKind;
        // A false result is more than an answer: by then the character has got off, with its own
        // flag and the platform's list both updated.
        EXPECT_EQ(character->checkStandingObject(0), c.carried) << c.what;
        EXPECT_EQ(character->riding, c.carried) << c.what;
        EXPECT_EQ(platform.riders.size(), c.carried ? 1u : 0u) << c.what;
        platform.onRiderLeave(character.get());
    }
}

TEST_F(Riding, RidersAreListedOnceInLandingOrder) {
    auto a = rider(300, 273), b = rider(320, 273), c = rider(340, 273);
    // The second landing of b must neither list it twice nor move it to the end.
    for (Character* character : {a.get(), b.get(), c.get(), b.get()}) platform.onRiderLand(character);
    EXPECT_EQ(platform.riders, (std::vector<Character*>{a.get(), b.get(), c.get()}));
    // Runs parallel to riders: one index means the same character in both lists, so a removal has
    // to take the same index out of both.
    EXPECT_EQ(platform.riderLandX, (std::vector<double>{300, 320, 340}));
    platform.onRiderLeave(b.get());
    EXPECT_EQ(platform.riders, (std::vector<Character*>{a.get(), c.get()}));
    EXPECT_EQ(platform.riderLandX, (std::vector<double>{300, 340}));
    EXPECT_FALSE(b->riding);

    // Landing on another object leaves this one: a character rides one object.
    GameObject other(game.root.get());
    // The landing itself takes the character off its old platform. Without that, two objects would
    // list it and both could move it.
    other.onRiderLand(a.get());
    EXPECT_EQ(a->ridingObject, &other);
    EXPECT_EQ(platform.riders, std::vector<Character*>{c.get()});
    EXPECT_EQ(platform.riderLandX, std::vector<double>{340});
    // Leaving an object it no longer rides keeps it on the other one.
    platform.onRiderLeave(a.get());
    // onRiderLeave() may clear the character's link only if the link points to the object being
    // left; otherwise this late call would throw it off the new one.
    EXPECT_EQ(a->ridingObject, &other);
    EXPECT_TRUE(a->riding);
}

// Riders and the objects they ride hold raw pointers to each other: whichever
// goes first, the other must not keep it.
TEST_F(Riding, RidersAndObjectsLetGoOfEachOtherWhicheverIsDeletedFirst) {
    {
        // The inner block ends the character's life while the platform lives on, so the entry must
        // be gone from both lists afterwards.
        auto character = rider(320, 273);
        platform.onRiderLand(character.get());
    }
    EXPECT_TRUE(platform.riders.empty()) << "a deleted rider got off";
    EXPECT_TRUE(platform.riderLandX.empty());

    auto character = rider(320, 273);
    {
        // The other order: the carrier dies at the end of the block while its rider lives on.
        auto carrier = std::make_unique<GameObject>(game.root.get());
        carrier->onRiderLand(character.get());
        ASSERT_EQ(character->ridingObject, carrier.get());
    }
    EXPECT_FALSE(character->riding) << "a deleted object let go of its rider";
    EXPECT_EQ(character->ridingObject, nullptr);
    // Asking after the carrier is gone must give a plain false, without following the old pointer.
    EXPECT_FALSE(character->checkStandingObject(0));
}

}  // namespace
