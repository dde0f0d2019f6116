// The player's own step: the running speed, the protected time after a hurt,
// slides, wall slides, the ground pound's landing, the respawn point and the
// posture boxes.

#include <gtest/gtest.h>

#include <cmath>

#include "Camera.h"
#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "PlayState.h"
#include "PlayerRoom.h"
#include "SoundManager.h"
#include "UserData.h"

namespace {

using dumoGame::models::Character;
using dumoGame::models::characters::CustomerChar;
using testsupport::PlayerRoom;
using testsupport::kBox;

// The first step already adds speed and after that every second one does, which gives 1, 1, 2, 2,
// 3, 3. Twenty steps are enough to reach topRunSpeed, where the growth stops.
TEST(PlayerUpdate, RunSpeedGrowsEveryOtherFrameAndRunsDownWhenReleased) {
    PlayerRoom room(kBox, "Mindy");
    CustomerChar& player = room.player();
    room.stand(4, 5);
    player.walking = true;
    room.play().inputRight = true;
    std::vector<double> speeds;
    for (int i = 0; i < 20; ++i) {
        room.step();
        speeds.push_back(player.runSpeed);
    }
    EXPECT_EQ(std::vector<double>(speeds.begin(), speeds.begin() + 6), (std::vector<double>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(speeds.back(), player.topRunSpeed);
    EXPECT_FALSE(player.coasting);

    // Let go: decelStep every decelInterval frames, coasting until 0.
    player.walking = false;
    room.play().inputRight = false;
    room.step();
    EXPECT_TRUE(player.coasting);
    EXPECT_EQ(player.runSpeed, player.topRunSpeed - player.decelStep);
    // Counts from 1 because the release step above was already the first braking frame. The limit
    // of 100 ends the loop if coasting is not cleared.
    int frames = 1;
    while (player.coasting && frames < 100) {
        room.step();
        ++frames;
    }
    EXPECT_EQ(player.runSpeed, 0);
    // One decelStep goes per frame and the last one may be partial, hence the rounding up: a top
    // of 7 with a step of 2 would take 4 frames.
    EXPECT_EQ(frames, int(std::ceil(player.topRunSpeed / player.decelStep)));
    EXPECT_EQ(player.accelTick, 0);
    EXPECT_EQ(player.decelTick, 0);
}

// From a speed of 3, one unit goes on steps 3, 6 and 9, so the player stops exactly on the last
// step.
TEST(PlayerUpdate, AHurtPlayerSkidsDownEveryThirdFrame) {
    PlayerRoom room(kBox, "Marty");
    CustomerChar& player = room.player();
    room.stand(4, 5);
    player.runSpeed = 3;
    player.coasting = true;
    static_cast<Character&>(player).hurt = true;
    std::vector<double> speeds;
    for (int i = 0; i < 9; ++i) {
        room.step();
        speeds.push_back(player.runSpeed);
    }
    EXPECT_EQ(speeds, (std::vector<double>{3, 3, 2, 2, 2, 1, 1, 1, 0}));
}

TEST(PlayerUpdate, AMeleeAttackOnTheGroundStopsTheRun) {
    for (const char* customer : {"Clover", "Marty"}) {
        SCOPED_TRACE(customer);
        PlayerRoom room(kBox, customer);
        CustomerChar& player = room.player();
        room.stand(4, 5);
        player.walking = true;
        player.runSpeed = 5;
        player.attacking = true;
        // Both walking and the right input stay on, so a player found coasting after the step was
        // put there by the attack and not by a release.
        room.play().inputRight = true;
        room.step();
        EXPECT_EQ(player.coasting, player.weaponType == "melee");
    }
}

TEST(PlayerUpdate, TheProtectionAfterAHurtLastsThirtyUpdatesFromTheLanding) {
    PlayerRoom room(kBox);
    CustomerChar& player = room.player();
    room.stand(4, 5);
    room.play().playerHeld = true;
    static_cast<Character&>(player).hurt = true;
    player.airborne = true;
    room.step();
    EXPECT_TRUE(static_cast<Character&>(player).hurt) << "still in the air";
    player.airborne = false;
    int updates = 0;
    // The body runs before stunned is read because the test does not set that flag itself: the
    // landing step has to raise it. That step counts as update 1, so the 30 updates include it.
    do {
        room.step();
        ++updates;
        if (updates == 1) {
            EXPECT_FALSE(static_cast<Character&>(player).hurt);
            EXPECT_FALSE(room.play().playerHeld);
        }
    } while (player.stunned && updates < 100);
    EXPECT_EQ(updates, 30);
}

TEST(PlayerUpdate, ASlideOnFlatGroundRunsDownAndEndsByCustomer) {
    struct Case {
        const char* customer;
        int frames;   // until the slide ends from speed 3
        bool hops;
    };
    // Both slides start at 3, but the customer decides how they end: Marty stops after 5 steps and
    // stays down in a duck, Dazurav after 11 and is thrown up with a vy of -12.
    for (const Case& c : {Case{"Marty", 5, false}, Case{"Dazurav", 11, true}}) {
        SCOPED_TRACE(c.customer);
        PlayerRoom room(kBox, c.customer);
        CustomerChar& player = room.player();
        room.stand(4, 5);
        room.play().levelTime = 1;
        player.sliding = true;
        player.slideSpeed = player.slideStartSpeed = 3;
        int frames = 0;
        while (player.sliding && frames < 50) {
            room.step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(player.slideSpeed, 0);
        EXPECT_EQ(player.airborne, c.hops);
        if (c.hops) {
            EXPECT_EQ(player.vy, -12);
        } else {
            EXPECT_TRUE(player.duckHeld);
        }
    }
}

TEST(PlayerUpdate, ASlideGainsSpeedDownhillUpToItsTop) {
    PlayerRoom room(kBox, "Marty");
    CustomerChar& player = room.player();
    room.stand(4, 5);
    // A steep slope down to the left, faced: two more every other frame.
    player.slopeKind = 1;
    player.facing = -1;
    player.sliding = true;
    player.slideSpeed = 1;
    room.play().levelTime = 1;
    std::vector<double> speeds;
    for (int i = 0; i < 4; ++i) {
        // The slope stays underfoot: the tile probes would lose it over the box's flat floor.
        player.slopeKind = 1;
        player.airborne = false;
        // Here update() is called directly, so the test moves levelTime itself. It runs through 2,
        // 3, 4, 5, and the speed rises by 2 on the even values only: 3, 3, 5, 5.
        room.play().levelTime += 1;
        player.update();
        speeds.push_back(player.slideSpeed);
    }
    EXPECT_EQ(speeds, (std::vector<double>{3, 3, 5, 5}));
    player.slideSpeed = 23;
    room.play().levelTime = 10;
    player.slopeKind = 1;
    player.update();
    EXPECT_EQ(player.slideSpeed, player.maxSlideSpeed);
}

TEST(PlayerUpdate, PressingIntoAWallWhileFallingStartsAWallSlideOnTheFourthFrame) {
    PlayerRoom room(kBox, "Didida");
    CustomerChar& player = room.player();
    room.stand(1, 3);
    player.airborne = true;
    player.vy = 6;
    player.facing = -1;
    room.play().inputLeft = true;
    // Three frames of falling against the wall with left held leave the flag off. The fourth turns
    // it on and brings vy down to 1.
    for (int frame = 1; frame <= 4; ++frame) {
        room.step();
        EXPECT_EQ(player.wallSliding, frame == 4) << frame;
    }
    EXPECT_EQ(player.vy, 1);
    // Letting go of the wall drops the player off after six frames.
    room.play().inputLeft = false;
    player.vy = 4;
    for (int frame = 1; frame <= 6; ++frame) {
        room.step();
        EXPECT_EQ(player.wallSliding, frame < 6) << frame;
    }
    EXPECT_EQ(player.vy, 1);

    // Right after a wall jump the next wall holds at once.
    player.wallJumpChain = true;
    player.vy = 3;
    // The left input is still false here, so wallJumpChain alone stands in for both the press and
    // the four-frame wait.
    room.step();
    EXPECT_TRUE(player.wallSliding);

    // Without the skill nothing sticks.
    room.choose("Marty");
    player.wallSliding = player.wallJumpChain = false;
    room.play().inputLeft = true;
    for (int frame = 0; frame < 6; ++frame) room.step();
    EXPECT_FALSE(player.wallSliding);
}

TEST(PlayerUpdate, AGroundPoundBouncesAndShakesOnLanding) {
    PlayerRoom room(kBox, "Kingsley");
    CustomerChar& player = room.player();
    room.stand(4, 5);
    player.pounding = true;
    // The player is on the ground when pounding is set, so this single step is the landing: it
    // ends the pound and launches him at half of jumpSpeed.
    room.step();
    EXPECT_FALSE(player.pounding);
    EXPECT_TRUE(player.airborne);
    EXPECT_EQ(player.vy, player.jumpSpeed * 0.5);
    EXPECT_GT(room.game.root->camera->shakeFrames, 0);
}

TEST(PlayerUpdate, TheRespawnPointFollowsTheGroundStoodOn) {
    PlayerRoom room({
        "##########",  //
        "#........#",  //
        "#........#",  //
        "#........#",  //
        "#...=....#",  //
        "#........#",  //
        "##########",  //
    });
    CustomerChar& player = room.player();
    // The respawn point names the tile the player stands in, not the one under his feet: row 5
    // over the floor in row 6, then row 3 over the "=" in row 4.
    room.stand(6, 5);
    room.step();
    EXPECT_EQ(player.respawnCol, 6);
    EXPECT_EQ(player.respawnRow, 5);
    room.stand(4, 3);
    room.step();
    EXPECT_EQ(player.respawnCol, 4);
    EXPECT_EQ(player.respawnRow, 3);
    // This tile has no ground below it, so the airborne step must leave the point at the last
    // ground stood on, column 4.
    room.stand(2, 2);
    player.airborne = true;
    room.step();
    EXPECT_EQ(player.respawnCol, 4);
}

TEST(PlayerUpdate, TheHitBoxFollowsThePosture) {
    PlayerRoom room(kBox);
    CustomerChar& player = room.player();
    room.stand(4, 5);
    struct Case {
        bool ducking, airborne;
        double y, height;
    };
    // The bottom edge is the same in each case: -63 + 73 and -20 + 30 both come to 10. Ducking
    // only lowers the top, by 43.
    for (const Case& c : {Case{false, false, -63, 73}, Case{true, false, -20, 30}, Case{false, true, -63, 73}}) {
        room.stand(4, c.airborne ? 2 : 5);
        player.ducking = c.ducking;
        player.airborne = c.airborne;
        room.step();
        EXPECT_EQ(player.hitBox.y, c.y);
        EXPECT_EQ(player.hitBox.height, c.height);
    }
}

TEST(PlayerUpdate, TheWeaponTypeComesFromTheRecordWhileUnknown) {
    PlayerRoom room(kBox, "Mindy");
    CustomerChar& player = room.player();
    room.stand(4, 5);
    player.weaponType = "unknown";
    room.step();
    EXPECT_EQ(player.weaponType, "whip");

    room.game.root->userData->whichCharacter = 99;
    // The type was "whip" a moment ago and must not survive the change of character. Index 99 has
    // no record to supply another, so the type stays "unknown".
    player.init();
    room.step();
    EXPECT_EQ(player.weaponType, "unknown");
}

TEST(PlayerUpdate, TheAlternateMusicStartsAfterItsDelay) {
    PlayerRoom room(kBox);
    CustomerChar& player = room.player();
    room.stand(4, 5);
    // Starting at 148 saves the long wait: the first step makes 149, and the second reaches 150,
    // where the track changes and the timer returns to 0.
    player.musicTimer = 148;
    room.step();
    EXPECT_EQ(player.musicTimer, 149);
    EXPECT_NE(room.game.root->soundManager->currentTrack, "AlternateTrack");
    room.step();
    EXPECT_EQ(player.musicTimer, 0);
    EXPECT_EQ(room.game.root->soundManager->currentTrack, "AlternateTrack");
}

}  // namespace
