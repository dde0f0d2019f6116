// The player's two-layer animation: which torso and foot cycle each state
// shows, how the layers step and switch, and what the end of a torso cycle
// does to the state.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "CustomerList.h"
#include "LoadedGame.h"
#include "PlayState.h"
#include "UserData.h"

using dumoGame::models::AnimDef;
using dumoGame::models::characters::CustomerChar;

namespace {

// Every cycle the two choices can name, each a list of two frames (the
// torso's from 10, the feet's from 50) that loops to its start.
const char* const kTorsoNames[] = {
    "gone", "dead", "crawldead", "jump_hurt", "hurtcrawl", "skid", "grab", "climb", "attack1_melee",
    "attack2_melee", "attack3_melee", "attack4_melee", "shoot_longgun", "shoot_pistol", "shoot_bazooka",
    "attack1_swing1", "attack2_swing1", "finishpush", "slide", "slide45up", "pound", "wallslide", "push", "turncrawl",
    "turnaround", "glide", "doublejump", "doublefall", "jumphappy", "fallhappy", "jump", "fall", "crawl", "run",
    "duck", "unduck", "stand"};
// Of these, fall_hurt alone has no torso twin. SetUp adds foot_dead and foot_pound from the list
// above as well, and the second add writes the same frames over the first.
const char* const kFootOnlyNames[] = {"fall_hurt", "dead", "pound"};

// Holds a table of made-up cycles and a loaded game whose player is given a copy of that table. A
// test adds or replaces cycles first and calls make() after: a cycle added later stays in the
// fixture's table and does not reach the player.
class PlayerAnimation : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kTorsoNames) {
            add(name, {10, 11});
            add(std::string("foot_") + name, {50, 51});
        }
        for (const char* name : kFootOnlyNames) add(std::string("foot_") + name, {50, 51});
    }

    // Reads the pointer anew on each call, because make() puts another player in its place.
    CustomerChar& player() { return *game.root->player; }

    // A fresh player of the customer with this game's cycles.
    CustomerChar& make(const char* customer) {
        game.root->userData->whichCharacter = game.root->customers->indexOf(customer);
        // The former player ends here, so a reference kept from an earlier make() must not be used
        // afterwards.
        game.root->player = std::make_unique<CustomerChar>(game.root.get());
        player().cycles = cycles;
        // The lookup table is the player's own copy, so erasing an entry from player().cycles
        // changes what this player finds and leaves the fixture's table whole.
        player().cycleTable = &player().cycles;
        return player();
    }

    // Stores a cycle under its name plus "CycleFrames", replacing an entry of the same name, while
    // the AnimDef keeps the bare name that the tests compare. For these lists loopTo is an index,
    // not a frame: {10, 11, 12} with 1 loops to 11. With -1 the cycle does not loop, and reaching
    // its end counts as its completion.
    void add(const std::string& name, std::vector<double> frames, double loopTo = 0, double stop = 0) {
        cycles[name + "CycleFrames"] = AnimDef(name, 1, stop, loopTo, std::move(frames));
    }

    dumoGame::models::CycleTable cycles;
    testsupport::LoadedGame game;
};

// One row of the state table: what labels a failure, state raises flags on a freshly made player,
// and torso and feet are the bare cycle names expected for them.
struct StateCase {
    const char* what;
    const char* customer;
    std::function<void(CustomerChar&)> state;
    const char* torso;
    const char* feet;
};

}  // namespace

// Many rows raise two or more flags at once to pin which one wins: walking with coasting shows
// skid rather than run, and attacking on a ladder still shows climb. Rows that share their flags
// but not their customer, such as walking while ducked for Marty and Viru, pin what depends on the
// customer.
TEST_F(PlayerAnimation, EachStateChoosesItsTorsoAndFootCycles) {
    const StateCase cases[] = {
        {"standing", "Marty", [](CustomerChar&) {}, "stand", "foot_stand"},
        {"gone over everything", "Marty", [](CustomerChar& p) { p.gone = p.dead = p.attacking = true; }, "gone", "foot_gone"},
        {"dead", "Marty", [](CustomerChar& p) { p.dead = true; }, "dead", "foot_dead"},
        {"dead crawling", "Viru", [](CustomerChar& p) { p.dead = p.crawling = true; }, "crawldead", "foot_crawldead"},
        {"dead rising", "Marty", [](CustomerChar& p) { p.dead = p.airborne = true; p.vy = -3; }, "jump_hurt", "foot_jump_hurt"},
        {"dead falling", "Marty", [](CustomerChar& p) { p.dead = p.airborne = true; p.vy = 3; }, "jump_hurt", "foot_fall_hurt"},
        {"hurt", "Marty", [](CustomerChar& p) { p.Character::hurt = true; }, "skid", "foot_skid"},
        {"hurt crawling", "Viru", [](CustomerChar& p) { p.Character::hurt = p.crawling = true; }, "hurtcrawl", "foot_hurtcrawl"},
        {"hurt falling", "Marty", [](CustomerChar& p) { p.Character::hurt = p.airborne = true; }, "jump_hurt", "foot_fall_hurt"},
        {"hanging", "Marty", [](CustomerChar& p) { p.hanging = p.attacking = true; }, "grab", "foot_grab"},
        {"on a ladder", "Marty", [](CustomerChar& p) { p.onLadder = p.attacking = true; }, "climb", "foot_climb"},
        // Attacks: the torso by weapon and variant; the feet only when nothing else moves them.
        {"melee standing", "Clover", [](CustomerChar& p) { p.attacking = true; }, "attack1_melee", "foot_attack1_melee"},
        {"melee running", "Clover", [](CustomerChar& p) { p.attacking = p.walking = true; }, "attack1_melee", "foot_run"},
        {"Clover's kick in the air", "Clover", [](CustomerChar& p) { p.attacking = p.airborne = true; p.attackVariant = 3; }, "attack3_melee", "foot_attack3_melee"},
        {"Clover's punch in the air", "Clover", [](CustomerChar& p) { p.attacking = p.airborne = true; p.attackVariant = 2; }, "attack2_melee", "foot_fall"},
        {"Didida's kick in the air", "Didida", [](CustomerChar& p) { p.attacking = p.airborne = true; p.attackVariant = 2; }, "attack2_melee", "foot_attack2_melee"},
        {"Didida's kick turning", "Didida", [](CustomerChar& p) { p.attacking = p.turning = true; p.attackVariant = 4; }, "attack4_melee", "foot_attack4_melee"},
        {"swing, second variant", "Marty", [](CustomerChar& p) { p.attacking = true; p.attackVariant = 2; }, "attack2_swing1", "foot_attack2_swing1"},
        {"swing, any other variant", "Marty", [](CustomerChar& p) { p.attacking = true; p.attackVariant = 3; }, "attack1_swing1", "foot_attack1_swing1"},
        {"long gun", "Vizud", [](CustomerChar& p) { p.attacking = true; }, "shoot_longgun", "foot_shoot_longgun"},
        {"pistol", "Boomer", [](CustomerChar& p) { p.attacking = true; }, "shoot_pistol", "foot_shoot_pistol"},
        {"bazooka ducking", "Akari", [](CustomerChar& p) { p.attacking = p.ducking = true; }, "shoot_bazooka", "foot_duck"},
        {"finishing a push", "James", [](CustomerChar& p) { p.finishingPush = p.pushing = true; }, "finishpush", "foot_finishpush"},
        {"sliding", "Marty", [](CustomerChar& p) { p.sliding = p.pounding = true; }, "slide", "foot_slide"},
        {"Dazurav sliding uphill", "Dazurav", [](CustomerChar& p) { p.sliding = true; p.slopeKind = 1; p.facing = 1; }, "slide45up", "foot_slide45up"},
        // The torso puts the pound first, the feet the wall slide and the push.
        {"pounding at a wall", "Marty", [](CustomerChar& p) { p.pounding = p.wallSliding = true; }, "pound", "foot_wallslide"},
        {"pounding while pushing", "Marty", [](CustomerChar& p) { p.pounding = p.pushing = true; }, "pound", "foot_push"},
        {"pounding", "Marty", [](CustomerChar& p) { p.pounding = true; }, "pound", "foot_pound"},
        {"wall sliding", "Marty", [](CustomerChar& p) { p.wallSliding = p.pushing = true; }, "wallslide", "foot_wallslide"},
        {"turning", "Marty", [](CustomerChar& p) { p.turning = p.walking = true; }, "turnaround", "foot_turnaround"},
        {"turning in a crawl", "Viru", [](CustomerChar& p) { p.turning = p.ducking = true; }, "turncrawl", "foot_turncrawl"},
        {"turning ducked without the crawl", "Marty", [](CustomerChar& p) { p.turning = p.ducking = true; }, "turnaround", "foot_turnaround"},
        {"turning in the air", "Marty", [](CustomerChar& p) { p.turning = p.airborne = true; p.vy = -1; }, "jump", "foot_turnaround"},
        {"gliding", "Marty", [](CustomerChar& p) { p.gliding = p.airborne = true; }, "glide", "foot_glide"},
        {"rising", "Marty", [](CustomerChar& p) { p.airborne = true; p.vy = -1; }, "jump", "foot_jump"},
        {"falling", "Marty", [](CustomerChar& p) { p.airborne = true; p.vy = 0; }, "fall", "foot_fall"},
        {"double jump", "Marty", [](CustomerChar& p) { p.airborne = p.doubleJumped = p.levelFinished = true; p.vy = -1; }, "doublejump", "foot_doublejump"},
        {"double fall", "Marty", [](CustomerChar& p) { p.airborne = p.doubleJumped = true; p.vy = 2; }, "doublefall", "foot_doublefall"},
        {"happy jump", "Marty", [](CustomerChar& p) { p.airborne = p.levelFinished = true; p.vy = -1; }, "jumphappy", "foot_jumphappy"},
        {"happy fall", "Marty", [](CustomerChar& p) { p.airborne = p.levelFinished = true; p.vy = 1; }, "fallhappy", "foot_fallhappy"},
        {"running", "Marty", [](CustomerChar& p) { p.walking = p.ducking = true; }, "run", "foot_run"},
        {"crawling", "Viru", [](CustomerChar& p) { p.walking = p.ducking = true; }, "crawl", "foot_crawl"},
        {"coasting", "Marty", [](CustomerChar& p) { p.walking = p.coasting = true; }, "skid", "foot_skid"},
        {"ducking", "Marty", [](CustomerChar& p) { p.ducking = p.duckHeld = p.coasting = true; }, "duck", "foot_duck"},
        {"getting up", "Marty", [](CustomerChar& p) { p.duckHeld = p.coasting = true; }, "unduck", "foot_unduck"},
        {"skidding", "Marty", [](CustomerChar& p) { p.coasting = true; }, "skid", "foot_skid"},
    };
    for (const StateCase& c : cases) {
        // A new player for each row keeps the flags raised or cleared by one row out of the next.
        CustomerChar& p = make(c.customer);
        c.state(p);
        // The feet are chosen first: the torso's choice clears some flags.
        EXPECT_EQ(p.currentFootCycle().name, c.feet) << c.what;
        // Asked before the feet, the torso could spoil the row for turning in the air: it drops
        // the turning flag, as the next test shows for a fall, and foot_turnaround depends on that
        // flag.
        EXPECT_EQ(p.currentCycle().name, c.torso) << c.what;
    }
}

// currentCycle() is more than a query: besides choosing a cycle it clears flags in the player, so
// calling it an extra time can change the state.
TEST_F(PlayerAnimation, TheTorsoClearsTheFlagsItOutranks) {
    CustomerChar& p = make("Marty");
    p.turning = p.airborne = p.coasting = true;
    EXPECT_EQ(p.currentCycle().name, "fall");
    EXPECT_FALSE(p.turning);
    EXPECT_FALSE(p.coasting);
    // Back on the ground the fall no longer wins, so the push can; turning has to be raised again
    // because the first choice cleared it.
    p.airborne = false;
    p.finishingPush = p.turning = true;
    EXPECT_EQ(p.currentCycle().name, "finishpush");
    EXPECT_FALSE(p.turning);
    // A missing cycle shows the stand cycle.
    p.finishingPush = false;
    p.gone = true;
    // Erased from the player's copy, which is the table the choice looks in; gone is still the
    // state that wins, but its entry is no longer there.
    player().cycles.erase("goneCycleFrames");
    EXPECT_EQ(p.currentCycle().name, "stand");
}

TEST_F(PlayerAnimation, BothLayersStartThenStepTogether) {
    add("run", {10, 11, 12}, 1);
    // For a range the loop point is a frame number, unlike the list above, where it is an index.
    cycles["foot_runCycleFrames"] = AnimDef("foot_run", 1, 0, 55, 52, 56);  // a range 52 to 56 looping to 55
    CustomerChar& p = make("Marty");
    p.walking = true;
    p.facing = p.heading = 1;
    // The first call switches to the new cycles and shows their first frames; stepping begins with
    // the second call.
    p.animate();
    EXPECT_EQ(p.cycleName, "run");
    EXPECT_EQ(p.footCycleName, "foot_run");
    EXPECT_EQ(p.frame, 10);
    EXPECT_EQ(p.footFrame, 52);
    std::vector<double> torso, feet;
    // The torso goes from 10 to 11 and 12, then back to index 1, which is 11. The feet go from 52
    // up to 56, then back to 55, so 52 to 54 are shown once as a lead-in.
    for (int step = 0; step < 6; ++step) {
        p.animate();
        torso.push_back(p.frame);
        feet.push_back(p.footFrame);
    }
    EXPECT_EQ(torso, (std::vector<double>{11, 12, 11, 12, 11, 12}));
    EXPECT_EQ(feet, (std::vector<double>{53, 54, 55, 56, 55, 56}));
    // Running against the way it faces skips the feet's lead-in.
    p.facing = -1;
    // The feet are already inside their loop, so they are put back at the lead-in. A plain step
    // would give 53; instead they go on from the loop start, 55 to 56.
    p.footFrame = 52;
    p.animate();
    EXPECT_EQ(p.footFrame, 56);
}

TEST_F(PlayerAnimation, ClimbingFeetAndTorsoMoveWithTheClimb) {
    // Three frames are needed to tell the directions apart: with two, a step back from the first
    // frame and a step forward would both land on the second.
    add("climb", {20, 21, 22});
    add("foot_climb", {60, 61, 62});
    CustomerChar& p = make("Marty");
    p.onLadder = true;
    p.climbDir = 0;
    p.animate();
    // With climbDir at 0 neither layer advances, however many steps pass.
    for (int step = 0; step < 3; ++step) p.animate();
    EXPECT_EQ(p.frame, 20) << "still on the ladder";
    EXPECT_EQ(p.footFrame, 60);
    p.climbDir = -1;
    // From index 0 a backward step wraps to the last entry, so 20 becomes 22 and then 21; forward
    // it would have been 21 first.
    p.animate();
    EXPECT_EQ(p.frame, 22) << "going up runs the cycles backward";
    EXPECT_EQ(p.footFrame, 62);
    p.animate();
    EXPECT_EQ(p.frame, 21);
    EXPECT_EQ(p.footFrame, 61);
}

// A change between slide poses passes through the poses between them, one for each call. The
// frames added here are 70 to 72 and 80 to 82, so any other frame seen is one that the switch
// itself supplies for a pose on the way.
TEST_F(PlayerAnimation, SlidePosesStepOneAtATime) {
    for (const char* name : {"slide67down", "slide45down", "slide22down", "slide", "slide22up", "slide45up", "slide67up"}) {
        add(name, {70, 71, 72}, 1);
        add(std::string("foot_") + name, {80, 81, 82}, 1);
    }
    CustomerChar& p = make("Dazurav");
    // Taken after make(), since it refers into the table of the player that make() installs.
    const AnimDef& target = player().cycles["slide22upCycleFrames"];
    p.cycleName = "slide67down";
    std::vector<std::pair<std::string, double>> seen;
    for (int step = 0; step < 4; ++step) {
        // Each call starts from the name the last one left in cycleName. From slide67down at
        // position 0 to slide22up at position 4 takes four calls, through 1, 2 and 3.
        p.setCycle(target, p.cycleName, 70, target);
        seen.emplace_back(p.cycleName, p.frame);
    }
    const std::vector<std::pair<std::string, double>> expected{
        {"slide45down", 112}, {"slide22down", 111}, {"slide", 68}, {"slide22up", 71}};
    EXPECT_EQ(seen, expected);
    // The target is entered at its loop start, index 1, which is frame 71, and not at the first
    // frame 70 passed in.
    EXPECT_EQ(p.listIndex, 1);

    // From a double jump, one step through the pose between.
    const AnimDef& steep = player().cycles["foot_slide45upCycleFrames"];
    p.footCycleName = "foot_doublejump";
    p.setFootCycle(steep, p.footCycleName, 80, steep);
    EXPECT_EQ(p.footCycleName, "foot_slide22up");
    EXPECT_EQ(p.footFrame, 108);
    // The second call leaves the pose between and reaches the target, again at its loop start:
    // index 1 of {80, 81, 82}.
    p.setFootCycle(steep, p.footCycleName, 80, steep);
    EXPECT_EQ(p.footCycleName, "foot_slide45up");
    EXPECT_EQ(p.footFrame, 81);
}

// A switch does not always begin at the new cycle's first frame: the pair of old and new names
// decides where it starts. Each block sets the old name and pose by hand, then makes a single
// switch, so animate() adds no step of its own.
TEST_F(PlayerAnimation, CycleSwitchesKeepOrMoveThePose) {
    add("shoot_pistol", {30, 31, 32});
    add("shoot_longgun", {40, 41, 42});
    add("foot_shoot_longgun", {90, 91});
    add("duck", {1, 2, 3});
    add("crawl", {4, 5, 6, 7}, 2);
    add("push", {8, 9, 15});
    add("attack1_swing1", {20, 21, 22, 23, 24, 25});
    add("foot_attack1_swing1", {60, 61, 62, 63, 64, 65});
    CustomerChar& p = make("Connor");
    const auto& table = player().cycles;
    // Adds the key's suffix; at() throws for a cycle that was not added, where operator[] would
    // insert an empty one.
    const auto cycle = [&](const char* name) -> const AnimDef& { return table.at(std::string(name) + "CycleFrames"); };

    p.cycleName = "shoot_pistol";
    p.frame = 31;
    p.listIndex = 1;
    // Frame 31 is from the pistol's list and absent from {40, 41, 42}, so finding it under the new
    // name proves that the torso did not restart at 40.
    p.setCycle(cycle("shoot_longgun"), p.cycleName, 40, cycle("shoot_longgun"));
    EXPECT_EQ(p.cycleName, "shoot_longgun");
    EXPECT_EQ(p.frame, 31) << "a gun change keeps the torso's pose";
    p.footCycleName = "foot_shoot_pistol";
    p.footFrame = 51;
    p.setFootCycle(cycle("foot_shoot_longgun"), p.footCycleName, 90, cycle("foot_shoot_longgun"));
    EXPECT_EQ(p.footFrame, 90) << "and restarts the feet";

    p.cycleName = "crawl";
    p.setCycle(cycle("duck"), p.cycleName, 1, cycle("duck"));
    EXPECT_EQ(p.frame, 3) << "getting up from a crawl starts the duck at its end";
    // Relies on the switch above having left cycleName at duck. The crawl's loop index is 2, which
    // is frame 6 of {4, 5, 6, 7}.
    p.setCycle(cycle("crawl"), p.cycleName, 4, cycle("crawl"));
    EXPECT_EQ(p.frame, 6) << "crawling from the duck starts at the loop";

    p.cycleName = "finishpush";
    p.frame = 9;
    // Frame 9 stands at index 1 of the push list {8, 9, 15}, so the pose is kept and the index is
    // set to match it.
    p.setCycle(cycle("push"), p.cycleName, 8, cycle("push"));
    EXPECT_EQ(p.listIndex, 1);
    EXPECT_EQ(p.frame, 9);

    // Connor's shot out of a double jump skips four poses, and its timing with them.
    p.cycleName = "doublefall";
    p.shotTick = 1;
    // Four poses on from index 0 is index 4, frame 24, and shotTick moves by the same four, from 1
    // to 5.
    p.setCycle(cycle("attack1_swing1"), p.cycleName, 20, cycle("attack1_swing1"));
    EXPECT_EQ(p.frame, 24);
    EXPECT_EQ(p.shotTick, 5);
    p.footCycleName = "foot_doublejump";
    // The feet skip the same four poses, 60 to 64, but leave shotTick alone; moving it here too
    // would count the skip twice and give 9.
    p.setFootCycle(cycle("foot_attack1_swing1"), p.footCycleName, 60, cycle("foot_attack1_swing1"));
    EXPECT_EQ(p.footFrame, 64);
    EXPECT_EQ(p.shotTick, 5);
}

// The cycles here have loop index -1, so running past the last frame completes them. What
// completion does depends on cycleName: the first half gets there by stepping, the second sets the
// name and calls onCycleComplete() directly.
TEST_F(PlayerAnimation, TheEndOfATorsoCycleEndsItsState) {
    add("shoot_pistol", {30, 31}, -1);
    add("attack1_swing1", {20, 21}, -1);
    add("turnaround", {34, 35}, -1);
    CustomerChar& p = make("Boomer");
    // The weapon type decides which attack cycle is shown, so the steps below make sense only for
    // a pistol.
    ASSERT_EQ(game.root->customers->getWeaponType(game.root->userData->whichCharacter), "pistol");
    dumoGame::PlayState& play = *game.root->playState;

    // A held trigger fires again while shots are left.
    p.attacking = true;
    p.maxShots = 3;
    p.shotsFired = 1;
    play.inputAttack = true;
    p.animate();
    p.animate();
    EXPECT_EQ(p.frame, 31);
    // The first two calls showed 30 and 31; this one finds the cycle at its end and, with the
    // trigger held and 1 of 3 shots fired, starts it again.
    p.animate();
    EXPECT_EQ(p.frame, 30) << "the gun cycle starts over";
    EXPECT_EQ(p.listIndex, 0);
    EXPECT_TRUE(p.attacking);
    // All three shots are now used: one call moves from 30 to 31, the next completes the cycle and
    // ends the attack although the trigger is still held.
    p.shotsFired = 3;
    p.animate();
    p.animate();
    EXPECT_FALSE(p.attacking) << "no shots left";

    p.turning = true;
    // Three calls: one starts the turn at 34, one shows 35 and the last completes it.
    for (int step = 0; step < 3; ++step) p.animate();
    EXPECT_FALSE(p.turning);
    // The table has no cycle of this name, so the completion is called by hand. It ends the hurt
    // state, releases the held player and turns heading to match facing.
    p.cycleName = "hit";
    p.Character::hurt = true;
    play.playerHeld = true;
    p.facing = -1;
    p.heading = 1;
    p.onCycleComplete();
    EXPECT_FALSE(p.Character::hurt);
    EXPECT_FALSE(play.playerHeld);
    EXPECT_EQ(p.heading, -1);
    p.cycleName = "pickup_map";
    p.onCycleComplete();
    EXPECT_TRUE(play.transitionLock);
}

// With no life left the dead cycle, resting on its last frame, takes a life
// on every step: nothing revives the player.
TEST_F(PlayerAnimation, TheDeadCycleTakesALifeOnEveryStepItRests) {
    add("dead", {40, 41}, -1);
    CustomerChar& p = make("Marty");
    game.root->userData->totalLives = 0;
    p.dead = p.walking = p.coasting = true;
    p.runSpeed = 5;
    // The first two calls show 40 and 41. The third and fourth each find the cycle at its end and
    // take a life, from 0 to -1 and then -2, while the frame stays at 41.
    for (int step = 0; step < 4; ++step) p.animate();
    EXPECT_EQ(game.root->userData->totalLives, -2);
    EXPECT_TRUE(game.root->playState->transitionLock);
    EXPECT_EQ(p.runSpeed, 0);
    EXPECT_FALSE(p.walking);
    EXPECT_FALSE(p.coasting);
    EXPECT_EQ(p.frame, 41);
}

// The offsets are looked up by the foot frame and apply during an attack; otherwise the shift is 0
// whatever the lists hold.
TEST_F(PlayerAnimation, AnAttackShiftsTheTorsoByTheFootCell) {
    CustomerChar& p = make("Marty");
    p.torsoOffsetsX = {0, 3, -4};
    p.torsoOffsetsY = {0, -1, -2};
    p.footFrame = 2;
    EXPECT_EQ(p.torsoOffsetX(), 0);
    p.attacking = true;
    EXPECT_EQ(p.torsoOffsetX(), -4);
    EXPECT_EQ(p.torsoOffsetY(), -2);
    // The lists have three entries, so 3 is just past the end. Such a frame, a negative one or NaN
    // gives NaN rather than 0 or a neighbouring entry.
    for (const double outside : {3.0, -1.0, std::nan("")}) {
        p.footFrame = outside;
        EXPECT_TRUE(std::isnan(p.torsoOffsetX())) << outside;
        EXPECT_TRUE(std::isnan(p.torsoOffsetY())) << outside;
    }
    // Positions count from slide67down at 0 up to the steepest uphill pose. The foot lookup
    // expects the foot_ prefix, so a bare torso name gives -1, the answer for a name that is not a
    // slide pose.
    EXPECT_EQ(CustomerChar::torsoSlideIndex("slide22up"), 4);
    EXPECT_EQ(CustomerChar::footSlideIndex("foot_slide67down"), 0);
    EXPECT_EQ(CustomerChar::footSlideIndex("slide"), -1);
}
