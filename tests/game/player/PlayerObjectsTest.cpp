// The player among the level objects: its attacks and ground pounds hit the
// objects that take them, it pushes a boulder, and it lands on platforms.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "PlayState.h"
#include "PlayerRoom.h"

namespace {

using dumoGame::models::GameObject;
using dumoGame::models::Rect;
using testsupport::PlayerRoom;

// 14 x 5 open tiles over a floor at row 6, whose top is at y = 192.
const std::vector<std::string> kHall = {
    "################",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "################",  //
};

// An object that counts the hits it takes, taking the weapon names given.
struct Target : GameObject {
    // The 10 x 10 box is centred on the object's position, so a target at (x, y) covers x - 5 to x
    // + 5 and y - 5 to y + 5.
    Target(dumoGame::GameRoot* root, std::vector<std::string> weapons) : GameObject(root) {
        acceptsWeapons = true;
        weaponTriggers = std::move(weapons);
        hitBox = {-5, -5, 10, 10};
    }
    // Records the damage in place of the base class's handling, so a target stays as it was
    // however often it is hit.
    void takeHit(double damage) override { hits.push_back(damage); }

    std::vector<double> hits;
};

// Puts the player on the floor of column 4, away from the side walls, and adds recording targets
// around it. The object manager takes each target over; the tests keep plain references.
class PlayerObjects : public ::testing::Test {
protected:
    PlayerObjects() { room.stand(4, 5); }

    // A target whose box lies around the point.
    Target& target(std::vector<std::string> weapons, double atX, double atY) {
        auto made = std::make_unique<Target>(room.game.root.get(), std::move(weapons));
        // The manager takes ownership and gives back a GameObject reference. The cast down holds
        // because the object was made as a Target just above. Tile (1, 1) is a mere starting
        // place, overwritten by the exact position.
        auto& placed =
            static_cast<Target&>(testsupport::addObject(*room.game.root->objectManager, std::move(made), 1, 1));
        placed.x = atX;
        placed.y = atY;
        return placed;
    }

    // An attack in its hit frames, its area 40 x 30 ahead of the torso.
    void swing() {
        auto& player = room.player();
        // Written field by field rather than through attack(), so the hit window is frames 0 to 4
        // for whichever customer is playing, and frame 1 lies inside it.
        player.attacking = player.attackCanHit = true;
        player.attackFirstFrame = 0;
        player.attackLastFrame = 4;
        player.listIndex = 1;
        player.attackRect = {0, -40, 40, 30};
    }

    PlayerRoom room{kHall};
};

TEST_F(PlayerObjects, AnAttackHitsTheObjectsInItsAreaThatTakePunches) {
    auto& player = room.player();
    swing();
    // Read after swing(), which sets the rectangle this area comes from. The area is 40 x 30:
    // (+20, +15) is its centre, a target at (+35, +25) fits into its far corner, and one at +80
    // starts at +75, well past the edge.
    const Rect area = player.attackArea();
    Target& punchable = target({"punch"}, area.x + 20, area.y + 15);
    Target& anything = target({"all"}, area.x + 35, area.y + 25);
    Target& poundOnly = target({"Pound"}, area.x + 20, area.y + 15);
    Target& away = target({"punch"}, area.x + 80, area.y + 15);
    player.attackObjects();
    EXPECT_EQ(punchable.hits, std::vector<double>{1});
    EXPECT_EQ(anything.hits, std::vector<double>{1});
    EXPECT_TRUE(poundOnly.hits.empty());
    EXPECT_TRUE(away.hits.empty());
    EXPECT_FALSE(player.attackCanHit) << "one swing, one hit";
    // The frame is still inside the window, so the unchanged count comes from attackCanHit having
    // been cleared.
    player.attackObjects();
    EXPECT_EQ(punchable.hits.size(), 1u);

    // Outside its hit frames an attack hits nothing; a powertool hits on every step of them.
    swing();
    // One past the last hit frame, 4. swing() has just armed the attack again, so the frame alone
    // holds it back.
    player.listIndex = 5;
    player.attackObjects();
    EXPECT_EQ(punchable.hits.size(), 1u);
    swing();
    player.weaponType = "powertool";
    player.attackObjects();
    player.attackObjects();
    // One hit from the first swing and one from each of the two powertool passes make 3.
    EXPECT_EQ(punchable.hits.size(), 3u);
    EXPECT_TRUE(player.attackCanHit);
}

TEST_F(PlayerObjects, ABoulderBeingPushedMakesThePlayerPush) {
    auto& player = room.player();
    // Lies far from the player, below the 224 pixel high hall: the push follows the boulder's own
    // beingPushed flag, not a contact tested here.
    Target& boulder = target({}, 500, 500);
    boulder.pushable = true;
    // The rows run in order on one player, and each starts from the state the last one left.
    // finishingPush therefore stays true in the fourth row, where nothing has changed, and clears
    // when pushing starts again.
    const struct {
        const char* what;
        bool pushed;
        bool airborne;
        bool pushing;
        bool finishing;
    } steps[] = {
        {"pushing it", true, false, true, false},
        {"still pushing", true, false, true, false},
        {"it stopped", false, false, false, true},
        {"nothing pushed since", false, false, false, true},
        {"pushing again", true, false, true, false},
        {"in the air", true, true, false, true},
    };
    for (const auto& s : steps) {
        boulder.beingPushed = s.pushed;
        player.airborne = s.airborne;
        player.attackObjects();
        EXPECT_EQ(player.pushing, s.pushing) << s.what;
        EXPECT_EQ(player.finishingPush, s.finishing) << s.what;
    }
    // beingPushed is still true from the last row, so pushable is all that keeps the player from
    // pushing.
    boulder.pushable = false;
    player.airborne = false;
    player.finishingPush = false;
    player.attackObjects();
    EXPECT_FALSE(player.pushing) << "a pushed object that is not pushable";
}

TEST_F(PlayerObjects, AGroundPoundHitsWhatLiesUnderTheFeet) {
    auto& player = room.player();
    const Rect feet = player.getWorldRect(&player.poundRect);
    // A customer without a pound area would make the placements below meaningless, so the test
    // stops here.
    ASSERT_GT(feet.width, 0);
    // Both targets share the centre of the pound area, so their weapon lists alone decide which
    // one is hit.
    Target& crate = target({"Pound"}, feet.x + feet.width / 2, feet.y + feet.height / 2);
    Target& punchOnly = target({"punch"}, feet.x + feet.width / 2, feet.y + feet.height / 2);
    player.poundObjects();
    EXPECT_TRUE(crate.hits.empty()) << "only while pounding";

    // The dive of the update pounds every step.
    player.pounding = true;
    player.airborne = true;
    player.vy = 10;
    // One update must give exactly one hit; poundObjects() is not called directly this time.
    room.step();
    EXPECT_EQ(crate.hits, std::vector<double>{1});
    EXPECT_TRUE(punchOnly.hits.empty());
}

TEST_F(PlayerObjects, TheUpdateLandsTheFallingPlayerOnAPlatform) {
    auto& player = room.player();
    GameObject& platform = testsupport::addObject(*room.game.root->objectManager,
                                                  std::make_unique<GameObject>(room.game.root.get()), 8, 4);
    platform.isPlatform = true;
    // The box reaches from 16 above the platform's position to 16 below it, so anchorY = 16 names
    // its top edge.
    platform.hitBox = {-32, -16, 64, 32};
    platform.anchorY = 16;
    room.stand(8, 2);
    // Puts the feet exactly on the top edge: y + feetOffset equals platform.y - 16. stand() has
    // already lined x up with the platform's column.
    player.y = platform.y - platform.anchorY - player.feetOffset;
    player.airborne = true;
    player.vy = 2;
    room.step();
    ASSERT_TRUE(player.riding);
    EXPECT_EQ(player.ridingObject, &platform);
    EXPECT_FALSE(player.airborne);

    // Carried, it stays on the platform's top through whole level steps.
    const double standing = player.y;
    // Steps the level rather than the player alone, so a drift between platform and rider would
    // show in y.
    for (int i = 0; i < 10; ++i) room.game.root->playState->update();
    EXPECT_TRUE(player.riding);
    EXPECT_EQ(player.y, standing);
    EXPECT_EQ(player.maxSpeed, platform.riderSpeed) << "a rider's top speed is the platform's";
}

}  // namespace
