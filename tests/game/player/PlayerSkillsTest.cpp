// The player's move tests and skills in small hand-written rooms: the coyote
// window, falls, the double jump, glide, ground pound, ducking and sliding,
// crawl gaps, ladders and wall jumps.

#include <gtest/gtest.h>

#include <cmath>

#include "CustomerChar.h"
#include "LogCapture.h"
#include "PlayState.h"
#include "PlayerRoom.h"

namespace {

using dumoGame::models::characters::CustomerChar;
using dumoGame::models::characters::slopeComponent;
using testsupport::LogCapture;
using testsupport::PlayerRoom;
using testsupport::kBox;

TEST(PlayerSkills, TheCoyoteWindowLastsSixFramesAfterTheGround) {
    PlayerRoom room(kBox);
    CustomerChar& player = room.player();
    room.stand(4, 5);
    // Frame 100 counts as the first of the six: 105 is the last that allows a jump, and 106 is
    // refused.
    player.lastGroundFrame = 100;
    player.airborne = true;
    player.vy = 3;
    struct Case {
        double frame;
        bool expected;
    };
    for (const Case& c : {Case{100, true}, Case{105, true}, Case{106, false}, Case{200, false}}) {
        room.play().levelTime = c.frame;
        EXPECT_EQ(player.canJump(), c.expected) << c.frame;
    }
    // Well inside the window, so each refusal that follows comes from the flag or speed under
    // test.
    room.play().levelTime = 103;
    // No coyote jump while crouched, crawling, getting up or rising.
    for (bool CustomerChar::*flag : {&CustomerChar::duckHeld}) {
        player.*flag = true;
        EXPECT_FALSE(player.canJump());
        player.*flag = false;
    }
    // These two flags belong to the Character base, so pointers to them have a different type and
    // need a loop of their own.
    for (bool dumoGame::models::Character::*flag :
         {&dumoGame::models::Character::ducking, &dumoGame::models::Character::crawling}) {
        player.*flag = true;
        EXPECT_FALSE(player.canJump());
        player.*flag = false;
    }
    player.vy = -4;
    EXPECT_FALSE(player.canJump());
    // With the rise gone the jump is allowed again, which shows that the earlier refusals left
    // nothing behind.
    player.vy = 0;
    EXPECT_TRUE(player.canJump());
    // A jump forgets the ground, so the window cannot be used twice.
    player.lastGroundFrame = 0;
    // Frame 103 is now 103 frames after the recorded ground, far outside the window.
    EXPECT_FALSE(player.canJump());
}

TEST(PlayerSkills, StandingRecordsTheGroundAndAHoleStartsAFall) {
    // Row 5 is the floor: solid in columns 0 to 2, a hole in 3 and 4, a thru-block in 5 and solid
    // from 6 on. The player stands in row 4 above it.
    PlayerRoom room({
        "##########",  //
        "#........#",  //
        "#........#",  //
        "#........#",  //
        "#........#",  //
        "###..=####",  //
        "#........#",  //
        "##########",  //
    });
    CustomerChar& player = room.player();
    // The level time doubles as a marker: lastGroundFrame takes this value when checkFall() finds
    // ground.
    room.play().levelTime = 40;

    room.stand(1, 4);
    player.checkFall();
    EXPECT_FALSE(player.airborne);
    EXPECT_EQ(player.lastGroundFrame, 40);

    // A crouch keeps the player up but is no ground for the coyote window.
    room.play().levelTime = 41;
    player.ducking = true;
    player.checkFall();
    EXPECT_FALSE(player.airborne);
    // Still 40 although the level time is 41: the crouch was held up but not recorded.
    EXPECT_EQ(player.lastGroundFrame, 40);
    player.ducking = false;

    // A thru-block carries the player.
    room.stand(5, 4);
    player.checkFall();
    EXPECT_FALSE(player.airborne);
    EXPECT_EQ(player.lastGroundFrame, 41);

    room.stand(3, 4);
    // A leftover speed, to show that a fall starts from rest and does not inherit it.
    player.vy = 7;
    player.checkFall();
    EXPECT_TRUE(player.airborne);
    EXPECT_EQ(player.vy, 0);
    // The fall's start is the place where the ground was lost, here above the hole.
    EXPECT_EQ(player.fallStartX, player.x);
    EXPECT_EQ(player.fallStartY, player.y);

    // On a ladder nothing falls.
    room.stand(3, 4);
    // The same hole as before, so the ladder flag alone makes the difference.
    player.onLadder = true;
    player.checkFall();
    EXPECT_FALSE(player.airborne);
}

TEST(PlayerSkills, DoubleJumpOncePerAirtimeForItsCustomersOnly) {
    PlayerRoom room(kBox, "Peggy");
    CustomerChar& player = room.player();
    room.stand(4, 3);
    player.airborne = true;
    player.vy = 5;
    // Arbitrary speed and gravity, which the jump must replace with the customer's own jump
    // values.
    player.gravity = 9;
    player.doubleJump();
    EXPECT_TRUE(player.doubleJumped);
    EXPECT_TRUE(player.airborne);
    EXPECT_EQ(player.vy, player.jumpSpeed);
    EXPECT_EQ(player.gravity, player.jumpGravity);
    // Any second jump would overwrite this 3, so finding it unchanged shows that the call did
    // nothing.
    player.vy = 3;
    player.doubleJump();
    EXPECT_EQ(player.vy, 3);

    room.choose("Marty");
    // Clears the spent jump; otherwise the refusal could come from it and not from the customer.
    player.doubleJumped = false;
    player.airborne = true;
    player.vy = 3;
    player.doubleJump();
    EXPECT_FALSE(player.doubleJumped);
    EXPECT_EQ(player.vy, 3);
}

TEST(PlayerSkills, AGlideStartsInTheAirWithOneBoost) {
    PlayerRoom room(kBox, "Dadire");
    CustomerChar& player = room.player();
    room.stand(4, 3);
    // On the ground the call is refused.
    player.glide();
    EXPECT_FALSE(player.gliding);

    player.airborne = true;
    player.vy = 8;
    player.glide();
    EXPECT_TRUE(player.gliding);
    EXPECT_EQ(player.gravity, player.glideGravity);
    // The boost turns a fall of 8 into a rise of 6, and is then used up.
    EXPECT_EQ(player.vy, -6);
    EXPECT_FALSE(player.glideBoostReady);
    // Calling again during a glide changes nothing, so the 4 stays.
    player.vy = 4;
    player.glide();
    EXPECT_EQ(player.vy, 4);
    // Without the boost the next glide starts level.
    player.gliding = false;
    // Starting a new glide with the boost spent turns the 4 into 0: the fall is stopped, but there
    // is no lift.
    player.glide();
    EXPECT_EQ(player.vy, 0);

    room.choose("Marty");
    player.gliding = false;
    player.glide();
    EXPECT_FALSE(player.gliding);
}

TEST(PlayerSkills, AGroundPoundStopsTheRise) {
    PlayerRoom room(kBox, "Kingsley");
    CustomerChar& player = room.player();
    room.stand(4, 3);
    player.airborne = true;
    player.vy = -12;
    player.groundPound();
    EXPECT_TRUE(player.pounding);
    EXPECT_EQ(player.vy, 0);

    room.choose("Peggy");
    // The flag left by the first customer is cleared, so a pound seen afterwards would have been
    // started by this call.
    player.pounding = false;
    player.vy = -12;
    player.groundPound();
    EXPECT_FALSE(player.pounding);
    EXPECT_EQ(player.vy, -12);
}

TEST(PlayerSkills, DuckingCrouchesOnFlatGroundAndSlidesDownASlope) {
    PlayerRoom room(kBox, "Viru");
    CustomerChar& player = room.player();
    room.stand(4, 5);
    // Set so the test can show that ducking ends a turn.
    player.turning = true;
    player.duck();
    EXPECT_TRUE(player.ducking && player.duckHeld);
    EXPECT_FALSE(player.turning || player.sliding);

    struct Case {
        double slopeKind;
        double downhill;
    };
    // Slope kinds 1, 3 and 8 run downhill to the left, and 2, 5 and 10 to the right. The floor of
    // the room stays flat; the kind is written straight into the player.
    for (const Case& c : {Case{1, -1}, Case{3, -1}, Case{8, -1}, Case{2, 1}, Case{5, 1}, Case{10, 1}}) {
        SCOPED_TRACE(c.slopeKind);
        room.stand(4, 5);
        player.ducking = player.duckHeld = player.sliding = false;
        player.slopeKind = c.slopeKind;
        // Starts the player facing uphill, so the slide has to turn it round.
        player.facing = -c.downhill;
        player.duck();
        EXPECT_TRUE(player.sliding);
        EXPECT_FALSE(player.ducking);
        EXPECT_EQ(player.facing, c.downhill);
        EXPECT_EQ(player.heading, c.downhill);
        EXPECT_EQ(player.dirX, c.downhill);
        EXPECT_EQ(player.slideSpeed, 1);
        EXPECT_EQ(player.slideStartSpeed, 1);
    }
    // A slide under way keeps its speed.
    player.slideSpeed = 9;
    // sliding is still true from the last case; a fresh start would have set the speed to 1.
    player.slide(1, true);
    EXPECT_EQ(player.slideSpeed, 9);

    // A crawler already crawling on a slope ducks instead.
    player.sliding = false;
    // slopeKind is still 10 from the last case, where duck() started a slide; crawling is what
    // makes it crouch this time.
    player.crawling = true;
    player.duck();
    EXPECT_FALSE(player.sliding);
    EXPECT_TRUE(player.ducking);
}

TEST(PlayerSkills, OnlyTheSkateboardLeansWithTheSlope) {
    PlayerRoom room(kBox, "Dazurav");
    CustomerChar& player = room.player();
    struct Case {
        double kind;
        double facing;
        const char* cycle;
    };
    // Kinds 1, 3, 4, 7 and 8 rise to the right, and 2, 5, 6, 9 and 10 fall to the right; facing
    // then decides between up and down. The name gives 45 for kinds 1 and 2, 22 for 3 to 6 and 67
    // for 7 to 10. Kinds 0 and 11, outside that range, keep the plain cycle.
    for (const Case& c : {Case{1, 1, "slide45up"}, Case{1, -1, "slide45down"}, Case{4, 1, "slide22up"},
                          Case{3, -1, "slide22down"}, Case{7, 1, "slide67up"}, Case{8, -1, "slide67down"},
                          Case{2, 1, "slide45down"}, Case{2, -1, "slide45up"}, Case{6, 1, "slide22down"},
                          Case{5, -1, "slide22up"}, Case{9, 1, "slide67down"}, Case{10, -1, "slide67up"},
                          Case{0, 1, "slide"}, Case{11, -1, "slide"}}) {
        player.slopeKind = c.kind;
        player.facing = c.facing;
        EXPECT_EQ(player.slideCycleName(), c.cycle) << c.kind << " " << c.facing;
    }
    room.choose("Marty");
    // A slope that would give the skateboard a leaning cycle.
    player.slopeKind = 1;
    EXPECT_EQ(player.slideCycleName(), "slide");
}

TEST(PlayerSkills, SlopeComponentScalesOnlyOnSlopes) {
    // One degree in radians, with pi taken from acos(-1).
    const double degrees = std::acos(-1.0) / 180;
    struct Case {
        double kind;
        double angle;
        double expected;
    };
    // The angle argument counts for the steep kinds alone: kind 2 ignores 67 and uses 45 degrees,
    // while kind 10 takes the 55 it is given. Kinds 0, -1 and 11 return the 8 unscaled; kind 1
    // gives 8 * cos(45°), about 5.66.
    for (const Case& c : {Case{0, 55, 8}, Case{-1, 55, 8}, Case{11, 55, 8}, Case{1, 55, 8 * std::cos(45 * degrees)},
                          Case{2, 67, 8 * std::cos(45 * degrees)}, Case{3, 55, 8 * std::cos(22 * degrees)},
                          Case{6, 55, 8 * std::cos(22 * degrees)}, Case{7, 67, 8 * std::cos(67 * degrees)},
                          Case{10, 55, 8 * std::cos(55 * degrees)}})
        EXPECT_DOUBLE_EQ(slopeComponent(c.kind, 8, c.angle), c.expected) << c.kind;
}

// The gap names, in the order they are tried, from the probes of the move
// that met the wall.
TEST(PlayerSkills, ACrawlerNamesTheFirstGapThatFits) {
    PlayerRoom room(kBox, "Viru");
    CustomerChar& player = room.player();
    struct Case {
        double dir;
        double slopeKind;
        bool feet, lowerMid, upperMid, head, wall;  // on the side of dir
        const char* gap;
    };
    // The plain gap comes before those of the slope: on kind 9 with free feet the third row is
    // still "left", and solid feet in the fourth make it "9-1". Solid feet with just the wall flag
    // give the "-2" names. In the eighth row kind 9 is met while moving right, and nothing fits.
    for (const Case& c : {Case{-1, 0, false, false, false, true, false, "left"},
                          Case{1, 0, false, true, false, false, false, "right"},
                          Case{-1, 9, false, false, true, false, false, "left"},
                          Case{-1, 9, true, false, true, false, false, "9-1"},
                          Case{1, 8, true, false, false, true, false, "8-1"},
                          Case{-1, 9, true, false, false, false, true, "9-2"},
                          Case{1, 8, true, false, false, false, true, "8-2"},
                          Case{1, 9, true, false, true, false, true, nullptr},
                          Case{-1, 0, false, false, false, false, true, nullptr},
                          Case{-1, 9, true, true, true, true, true, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.dir << " " << c.slopeKind << " " << (c.gap ? c.gap : "none"));
        room.stand(4, 5);
        // A gap that was entered leaves the player crouched, so each row starts upright again.
        player.ducking = player.duckHeld = false;
        player.turning = true;
        player.slopeKind = c.slopeKind;
        // Just the probes on the side of the move are written. Those on the other side keep what
        // earlier rows left, so the expected names must not depend on them.
        const bool left = c.dir == -1;
        (left ? player.solidFeetLeft : player.solidFeetRight) = c.feet;
        (left ? player.solidLowerMidLeft : player.solidLowerMidRight) = c.lowerMid;
        (left ? player.solidUpperMidLeft : player.solidUpperMidRight) = c.upperMid;
        (left ? player.solidHeadLeft : player.solidHeadRight) = c.head;
        (left ? player.wallLeft : player.wallRight) = c.wall;
        // Has to exist before the call, since the name of the gap can be seen only in the log line
        // the call writes.
        const LogCapture log;
        EXPECT_EQ(player.tryEnterGap(c.dir), c.gap != nullptr);
        // Without a gap there is no crouch and no log line to check.
        if (!c.gap) continue;
        EXPECT_TRUE(log.contains(std::string("Start Crawling into gap! (") + c.gap + ")"));
        EXPECT_TRUE(player.ducking && player.duckHeld);
        EXPECT_FALSE(player.turning);
    }
}

// A low passage: row 3 is solid over columns 1 to 4.
const std::vector<std::string> kLowPassage = {
    "##########",  //
    "#........#",  //
    "#........#",  //
    "#####....#",  //
    "#........#",  //
    "##########",  //
};

TEST(PlayerSkills, ACrawlerEntersALowPassageFromTheSampleOfItsMove) {
    PlayerRoom room(kLowPassage, "Viru");
    CustomerChar& player = room.player();
    // Column 5 is the first open one beside the passage. The player's body covers rows 2 to 4, so
    // the solid row 3 on its left stops it upright while row 4 is free.
    room.stand(5, 4);
    // Fills the solid and wall probes from the place the move would reach, 8 pixels to the left;
    // tryEnterGap() then decides from them.
    player.sampleTiles(player.x - 8, player.y);
    const LogCapture log;
    EXPECT_TRUE(player.tryEnterGap(-1));
    EXPECT_TRUE(log.contains("Start Crawling into gap! (left)"));

    // Only a crawler on the ground that is not attacking.
    for (const char* customer : {"Viru", "Marty"}) {
        room.choose(customer);
        room.stand(5, 4);
        player.sampleTiles(player.x - 8, player.y);
        // Each customer fails for a single reason: Viru is in the air, and Marty stands on the
        // ground but is no crawler.
        player.airborne = customer == std::string("Viru");
        EXPECT_FALSE(player.tryEnterGap(-1)) << customer;
    }
    room.choose("Viru");
    room.stand(5, 4);
    player.sampleTiles(player.x - 8, player.y);
    // The crawler is back on the ground with fresh probes, so the attack alone prevents the crawl.
    player.attacking = true;
    EXPECT_FALSE(player.tryEnterGap(-1));
}

TEST(PlayerSkills, ACrouchedPlayerUnderAWallCannotStandUp) {
    PlayerRoom room(kLowPassage, "Viru");
    CustomerChar& player = room.player();
    // Column 3 lies under the solid part of row 3.
    room.stand(3, 4);
    EXPECT_FALSE(player.isCeilingBlocked()) << "only a crouch asks";
    player.ducking = true;
    EXPECT_TRUE(player.isCeilingBlocked());
    // Still crouched, but column 6 is open above.
    room.stand(6, 4);
    EXPECT_FALSE(player.isCeilingBlocked());
    // Half under the edge of the wall is still under it.
    room.stand(5, 4);
    // Moves the centre from 176 to 168. The wall ends at 160, so the centre itself is under open
    // space and the check has to look to the side of it as well.
    player.x -= 8;
    EXPECT_TRUE(player.isCeilingBlocked());
}

TEST(PlayerSkills, ALadderIsGrabbedWhereItsTilesAre) {
    // The ladder fills column 4 from row 1 down to row 5 and stands on the floor of row 6.
    PlayerRoom room({
        "##########",  //
        "#...H....#",  //
        "#...H....#",  //
        "#...H....#",  //
        "#...H....#",  //
        "#...H....#",  //
        "##########",  //
    });
    CustomerChar& player = room.player();
    room.stand(4, 5);
    // The argument is the way to climb: -1 up, 0 for the ladder at the player's own place, 1 down.
    EXPECT_TRUE(player.canGrabLadder(-1));
    EXPECT_TRUE(player.canGrabLadder(0));
    // Down from off the ladder needs ladder room below the feet.
    EXPECT_FALSE(player.canGrabLadder(1));
    player.onLadder = true;
    EXPECT_TRUE(player.canGrabLadder(1));
    player.onLadder = false;
    // From row 3 there are ladder tiles below the feet, so going down is allowed without already
    // being on the ladder.
    room.stand(4, 3);
    EXPECT_TRUE(player.canGrabLadder(1));
    player.stuckInCheese = true;
    EXPECT_FALSE(player.canGrabLadder(-1));
    player.stuckInCheese = false;
    // One column beside the ladder is already out of reach.
    room.stand(3, 5);
    EXPECT_FALSE(player.canGrabLadder(-1));
}

TEST(PlayerSkills, WallsAreFoundBesideTheBodyForTheWallJumper) {
    PlayerRoom room(kBox, "Didida");
    CustomerChar& player = room.player();
    struct Case {
        double col;
        bool left, right;
    };
    // The walls are columns 0 and 9, so columns 1 and 8 touch one each and column 4 touches none.
    for (const Case& c : {Case{1, true, false}, Case{8, false, true}, Case{4, false, false}}) {
        room.stand(c.col, 5);
        EXPECT_EQ(player.canWallJump(-1), c.left) << c.col;
        EXPECT_EQ(player.canWallJump(1), c.right) << c.col;
        // Direction 0 accepts a wall on either side.
        EXPECT_EQ(player.canWallJump(0), c.left || c.right) << c.col;
    }
    room.choose("Marty");
    // Beside the same wall that Didida could use, so the customer is what refuses it.
    room.stand(1, 5);
    EXPECT_FALSE(player.canWallJump(0));
}

TEST(PlayerSkills, AWallJumpPushesAwayFromTheWall) {
    PlayerRoom room(kBox, "Didida");
    CustomerChar& player = room.player();
    struct Case {
        double col;
        double direction;
        double facing;
        const char* side;
        bool pushed;
    };
    // With direction 0 the wall beside the player decides: column 1 has it on the left and pushes
    // right. In column 4 no wall is near, so the direction given decides instead, and side names
    // the opposite one: -1 gives "right". With neither, the jump goes up without a push and facing
    // stays as it was.
    for (const Case& c : {Case{1, 0, 1, "left", true}, Case{8, 0, -1, "right", true}, Case{4, -1, -1, "right", true},
                          Case{4, 1, 1, "left", true}, Case{4, 0, -1, "jump", false}}) {
        SCOPED_TRACE(c.col);
        room.stand(c.col, 3);
        player.airborne = true;
        player.wallSliding = true;
        // The start values are set against the expected ones, so that each flag checked below has
        // to be changed by the jump itself.
        player.facing = player.heading = -1;
        player.wallJumpNoCut = player.wallJumpPush = false;
        player.wallJumpArmed = player.wallInputReleased = true;
        player.wallJump(c.direction, "jump");
        EXPECT_TRUE(player.wallJumping && player.wallJumpChain);
        EXPECT_FALSE(player.wallSliding || player.wallJumpArmed || player.wallInputReleased);
        EXPECT_EQ(player.vy, player.jumpSpeed);
        EXPECT_EQ(player.gravity, player.jumpGravity);
        // The speed is set in the unpushed case too; a push shows in the two flags and in dirX.
        EXPECT_EQ(player.speed, 10);
        EXPECT_EQ(player.wallJumpLabel, "jump");
        // Without a wall or a direction the side is the label passed in, hence "jump" in the last
        // row.
        EXPECT_EQ(player.wallJumpSide, c.side);
        EXPECT_EQ(player.facing, c.facing);
        EXPECT_EQ(player.wallJumpPush, c.pushed);
        EXPECT_EQ(player.wallJumpNoCut, c.pushed);
        // Without a push dirX is not part of what this test promises, so it is left unchecked.
        if (c.pushed) {
            EXPECT_EQ(player.dirX, c.facing);
        }
    }
}

}  // namespace
