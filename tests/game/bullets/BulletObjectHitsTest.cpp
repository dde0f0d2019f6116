// What a bullet does to the level objects it meets: the objects that take it
// or stop it in flight, and the splash of its break-up over them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BulletManager.h"
#include "BulletRoom.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LogCapture.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"

namespace {

using dumoGame::models::Bullet;
using dumoGame::models::GameObject;
using testsupport::BulletRoom;
using testsupport::LogCapture;

using testsupport::kPi;
using testsupport::kOpenRoom;

// A level object that notes the hits it takes and, when it breaks, leaves
// the room at its first hit, as a cracker block does.
class Target : public GameObject {
public:
    using GameObject::GameObject;
    void takeHit(double hitDamage) override {
        hits.push_back(hitDamage);
        if (breaks && root && root->objectManager) root->objectManager->removeObject(id, false);
    }

    std::vector<double> hits;
    bool breaks = false;
};

Target& targetAt(BulletRoom& room, double x, double y) {
    auto& target = static_cast<Target&>(testsupport::addObject(
        *room.game.root->objectManager, std::make_unique<Target>(room.game.root.get()), 9, 6));
    target.x = target.prevX = x;
    target.y = target.prevY = y;
    target.hitBox = {-16, -16, 32, 32};
    return target;
}

// An object that takes the bullet's weapon takes its damage, in flight and
// again in the splash (objects have no last hit); one that only blocks
// bullets stops it without taking anything; the others let it pass.
TEST(BulletObjectHits, AnObjectTakesTheBulletStopsItOrLetsItPass) {
    const struct {
        const char* what;
        bool accepts;
        std::vector<std::string> triggers;
        bool blocks, hostile;
        bool stops;
        std::vector<double> hits;
    } kCases[] = {
        {"an object that takes every bullet", true, {"all"}, false, false, true, {3, 3}},
        {"an object that takes this weapon", true, {"cannon", "test"}, false, false, true, {3, 3}},
        {"an object that takes other weapons", true, {"cannon"}, false, false, false, {}},
        {"an object that blocks bullets", false, {"all"}, true, false, true, {}},
        {"an object that takes nothing", false, {"all"}, false, false, false, {}},
        {"an object that takes every bullet, by a hostile shot", true, {"all"}, true, true, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        BulletRoom room(kOpenRoom);
        const LogCapture quiet;
        Target& target = targetAt(room, 200, 200);
        target.acceptsBullets = c.accepts;
        target.bulletTriggers = c.triggers;
        target.blocksBullets = c.blocks;
        Bullet* arrow = room.bullets().createBullet(170, 200, 1, kPi, "ShroomArrow", "", true, 3, c.hostile, "test");
        ASSERT_NE(arrow, nullptr);
        room.step();
        EXPECT_EQ(room.isLive(arrow), !c.stops);
        EXPECT_EQ(target.hits, c.hits);
    }
}

// Objects that break at a hit leave the object list while the splash walks
// it; the walk goes on over what is left.
TEST(BulletObjectHits, TheSplashWalksOnWhileTheObjectsItBreaksLeave) {
    BulletRoom room(kOpenRoom);
    const LogCapture quiet;
    std::vector<Target*> targets;
    for (const double x : {290.0, 300.0, 310.0, 305.0}) {
        Target& target = targetAt(room, x, 200);
        target.acceptsBullets = true;
        target.breaks = true;
        targets.push_back(&target);
    }
    Bullet* bomb = room.fire("PepperBomb", 300, 200, 1, kPi);
    ASSERT_NE(bomb, nullptr);
    bomb->destroy();
    EXPECT_EQ(targets[0]->hits, std::vector<double>{1});
    const auto& live = room.game.root->objectManager->liveList;
    for (const Target* target : targets) {
        EXPECT_LE(target->hits.size(), 1u);
        const bool listed = std::find(live.begin(), live.end(), target) != live.end();
        EXPECT_EQ(listed, target->hits.empty()) << "a broken object has left, the others stay";
    }
}

}  // namespace
