// The slider: its rest, wind-up and slide slowing with the level clock, the
// bounce off walls, the slide off a ledge, the stomp that kills it and the
// challenge tag of a kill while Rita is played.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "EnemyRoom.h"
#include "GameRoot.h"
#include "PlayState.h"
#include "Slider.h"
#include "UserData.h"

namespace {

using dumoGame::models::enemies::Enemy12;
using testsupport::EnemyRoom;
using testsupport::numberRow;

// The walls are in columns 0 and 31, far enough apart that the slide from column 10 ends by
// slowing down and not by meeting a wall.
const std::vector<std::string> kSliderFlat = {
    "#..............................#",  //
    "#..............................#",  //
    "#..............................#",  //
    "#..............................#",  //
    "################################",  //
};

TEST(Slider, ItRestsWindsUpTheOtherWayAndSlidesSlowingWithTheLevelClock) {
    EnemyRoom room(kSliderFlat);
    Enemy12& slider = dynamic_cast<Enemy12&>(*room.place(12, 10, 3, numberRow({1})));
    EXPECT_EQ(slider.dirX, -1) << "the direction is reversed";
    EXPECT_EQ(slider.facing, -1);
    // The slide slows on every third level step, so the clock has to start from a known value for
    // the speeds below to come out the same each time.
    room.root.playState->levelTime = 0;
    const double x = slider.x;
    // The rest fills 17 steps and the wind-up begins on the 18th, which also turns the slider
    // round.
    room.steps(17);
    EXPECT_FALSE(slider.windingUp);
    EXPECT_EQ(slider.cycleName, "stand");
    room.step();
    EXPECT_TRUE(slider.windingUp);
    EXPECT_EQ(slider.dirX, 1);
    EXPECT_EQ(slider.facing, 1);
    // The wind-up plays its four frames, then the slide starts at speed 8.
    room.steps(4);
    EXPECT_EQ(slider.x, x);
    room.step();
    EXPECT_FALSE(slider.windingUp);
    EXPECT_TRUE(slider.walking);
    EXPECT_EQ(slider.baseSpeed, 8);

    // Level steps 24, 27, 30 ... each take one off the speed, after the
    // step's speed was taken.
    std::vector<double> speeds;
    // Speed is measured as the distance moved in each step, so the list holds what the slider
    // really did and not what baseSpeed says.
    while (slider.walking) {
        const double before = slider.x;
        room.step();
        speeds.push_back(slider.x - before);
        // Ends the test if the slide never stops, which would otherwise loop for ever.
        ASSERT_LT(speeds.size(), 40u);
    }
    // 23 steps run before the loop (17 + 1 + 4 + 1). Step 24 moves 8, then the speeds 7 down to 1
    // last three steps each: 1 + 21 = 22 steps, ending at 45.
    EXPECT_EQ(room.root.playState->levelTime, 45);
    ASSERT_EQ(speeds.size(), 22u);
    EXPECT_EQ(speeds[0], 8);
    EXPECT_EQ(speeds[1], 7);
    EXPECT_EQ(speeds[3], 7);
    EXPECT_EQ(speeds[4], 6);
    EXPECT_EQ(speeds.back(), 1);
    EXPECT_EQ(slider.cycleName, "stand");
    // The step that ends the slide already counts as the first of the next rest.
    EXPECT_EQ(slider.restTimer, 1);
}

TEST(Slider, ASlideBouncesOffAWallAndGoesOffALedgeInTheAir) {
    // A shelf in row 3 covers columns 9 and 10 against the right wall, with open space to its
    // left. The slider starts on it, hits the wall, comes back and runs off the edge.
    const std::vector<std::string> ledge = {
        "#..........#",  //
        "#..........#",  //
        "#..........#",  //
        "#........###",  //
        "#..........#",  //
        "############",  //
    };
    EnemyRoom room(ledge);
    Enemy12& slider = dynamic_cast<Enemy12&>(*room.place(12, 10, 2, numberRow({1})));
    // Skips the rest: one more step brings the timer to restTime.
    slider.restTimer = slider.restTime - 1;
    room.step();  // winds up facing right, toward the wall
    room.steps(4);
    bool bounced = false, slidInTheAir = false;
    double fellFromX = 0;
    for (int step = 0; step < 40 && slider.walking; ++step) {
        const double direction = slider.dirX, before = slider.x;
        room.step();
        // Only a turn from right to left counts, and the result stays true once seen.
        bounced |= direction == 1 && slider.dirX == -1;
        if (slider.airborne && slider.x != before) {
            slidInTheAir = true;
            fellFromX = slider.x;
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(slidInTheAir);
    // 9 * 32 = 288 is the shelf's left edge. fellFromX holds the last position at which it moved
    // sideways in the air, so it must lie beyond that edge.
    EXPECT_LT(fellFromX, 9 * 32);
}

TEST(Slider, AStompKillsItAndOnlyRitaGetsTheTag) {
    for (const char* customer : {"Rita", "Marty"}) {
        EnemyRoom room(kSliderFlat, testsupport::tagCountingFiles("ritaslider"));
        // The tag depends on the character being played, so this is set before the kill.
        room.root.userData->whichCharacter = room.root.customers->indexOf(customer);
        Enemy12& slider = dynamic_cast<Enemy12&>(*room.place(12, 10, 3));
        room.root.player->x = slider.x - 50;
        slider.stun();
        EXPECT_TRUE(slider.dead);
        EXPECT_EQ(slider.dirX, 1) << "knocked away from the player";
        // The customer is made a std::string so that the text is compared; two const char* would
        // compare addresses.
        EXPECT_EQ(room.root.challengeManager->getBadgeTallies().at(0), std::string(customer) == "Rita" ? 1 : 0);
        // dead and dirX change inside stun(), while the speed and cycle are checked after the next
        // step.
        room.step();
        EXPECT_EQ(slider.baseSpeed, 3);
        EXPECT_EQ(slider.cycleName, "die");
    }
}

}  // namespace
