// The player's two-layer animation: the torso and the feet each choose their
// cycle from the state flags and step through it once per logic step; the
// end of some torso cycles ends the state that chose them.

#include <array>
#include <cmath>
#include <string>

#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "GameRoot.h"
#include "Numbers.h"
#include "PlayState.h"

namespace dumoGame::models::characters {

namespace {

using SlideNames = std::array<std::string, 7>;

// Dazurav's slide poses from steep downhill to steep uphill, and the cell
// shown while a slide steps from one pose toward another.
const SlideNames& torsoSlideNames() {
    // The list is built on the first call and kept, so callers share one copy by reference. The
    // order is the rule here: a name's index is its position, 0 for slide67down, 3 for the plain
    // slide, 6 for slide67up, and switchCycle does its arithmetic on these indices.
    static const SlideNames names{"slide67down", "slide45down", "slide22down", "slide",
                                  "slide22up",   "slide45up",   "slide67up"};
    return names;
}

const SlideNames& footSlideNames() {
    static const SlideNames names{"foot_slide67down", "foot_slide45down", "foot_slide22down", "foot_slide",
                                  "foot_slide22up",   "foot_slide45up",   "foot_slide67up"};
    return names;
}

// One cell for each pose position, shared by both layers: a step onto position 2 shows cell 111
// whether it is the torso or the feet that move. Both name lists must therefore keep the same
// order.
constexpr std::array<double, 7> kSlideStepFrames{113, 112, 111, 68, 108, 109, 110};

// The played customer's record as the cycle choices read it; a player whose
// customer is not in the roster reads empty texts (a swing weapon, no skill).
struct Played {
    std::string name;
    std::string id;
    std::string weaponType;
    std::string specialMove;
};

Played playedOf(const CustomerChar& player) {
    const data::CustomerDataFile* customer = player.currentCustomer();
    if (!customer) return {};
    // The braces fill Played by position and all four fields are strings, so a changed field order
    // would still compile and mix up the texts.
    return {customer->name, customer->id, customer->weaponType, customer->specialMove};
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isOneOf(const std::string& text, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (text == name) return true;
    return false;
}

int indexIn(const SlideNames& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    return -1;
}

double startFrameOf(const AnimDef& cycle) { return cycle.kind == 1 ? cycle.start : cycle.frameAt(0); }

// The cycle key of an attack with the weapon, without the "foot_" prefix.
std::string attackKey(const std::string& weaponType, double variant) {
    if (weaponType == "melee") return "attack" + engine::numberToString(variant) + "_meleeCycleFrames";
    if (weaponType == "longgun") return "shoot_longgunCycleFrames";
    if (weaponType == "pistol") return "shoot_pistolCycleFrames";
    if (weaponType == "bazooka") return "shoot_bazookaCycleFrames";
    // Any other weapon text ends here, the empty one included, and only variant 2 picks the second
    // swing: variant 3 still gives attack1_swing1CycleFrames.
    return variant == 2 ? "attack2_swing1CycleFrames" : "attack1_swing1CycleFrames";
}

// One layer's animation state, so that the torso and the feet switch cycles
// by the same rules.
struct Layer {
    double& frame;
    double& listIndex;
    std::string& cycleName;
};

// Switches a layer to the cycle by the player's rules; `prefix` is "" for
// the torso and "foot_" for the feet.
void switchCycle(Layer layer, const AnimDef& cycle, const std::string& currentName, double startFrame,
                 const std::string& prefix, const std::string& playedId, double& shotTick) {
    // animate passes the layer's own cycle name as currentName, so it can be the same string as
    // layer.cycleName. Each branch must finish its tests on currentName before it writes the new
    // name, or it would compare the new name with itself.
    const std::string& name = cycle.name;
    const auto is = [&](const std::string& text, const char* bare) { return text == prefix + bare; };
    const auto begins = [&](const std::string& text, const char* bare) { return startsWith(text, (prefix + bare).c_str()); };
    const auto startAt = [&](double index) {
        layer.listIndex = index;
        layer.frame = cycle.frameAt(index);
        layer.cycleName = name;
    };
    const bool fromCrawl = is(currentName, "crawl") || is(currentName, "turncrawl") || is(currentName, "hurtcrawl");
    const bool fromDuck = is(currentName, "duck") || is(currentName, "turncrawl") || is(currentName, "hurtcrawl");

    if (name == currentName) return;
    if (is(name, "duck") && fromCrawl) {
        // Getting up from a crawl plays the duck cycle from its end.
        startAt(double(cycle.frames.size()) - 1);
    } else if (is(name, "crawl") && fromDuck) {
        startAt(cycle.loopTo);
    } else if (prefix.empty() && name.find("shoot_") != std::string::npos &&
               currentName.find("shoot_") != std::string::npos) {
        // Switching between gun cycles keeps the pose.
        layer.cycleName = name;
    } else if (is(name, "attack1_swing1") && (is(currentName, "doublejump") || is(currentName, "doublefall")) &&
               playedId == "Connor") {
        // The swing starts four entries in, and shotTick moves on by the same four. Only the torso
        // adds them, because both layers come through here with the same counter.
        startAt(4);
        if (prefix.empty()) shotTick += 4;
    } else if (begins(name, "slide") && (begins(currentName, "slide") || begins(currentName, "double"))) {
        // A slide pose steps toward the one asked for, one pose per step.
        const SlideNames& names = prefix.empty() ? torsoSlideNames() : footSlideNames();
        const int target = indexIn(names, name);
        // A double jump or fall counts as the plain slide at index 3, so a slide begun from one
        // starts in the middle of the list.
        const int current = begins(currentName, "double") ? 3 : indexIn(names, currentName);
        int next = -1;
        // From slide67down (0) to slide (3) the first step goes to 1 with cell 112, the second to
        // 2 with cell 111, and the third finds a neighbour and starts the real cycle. The name
        // stored in between is that of the passing pose, so it still differs from the one asked
        // for and this branch runs again on the next step.
        if (current < target - 1) next = current + 1;
        if (current > target + 1) next = current - 1;
        if (next >= 0) {
            layer.listIndex = cycle.loopTo;
            layer.frame = kSlideStepFrames[size_t(next)];
            layer.cycleName = names[size_t(next)];
        } else {
            startAt(cycle.loopTo);
        }
    } else if (is(name, "push") && is(currentName, "finishpush")) {
        // Pushing again goes on from the pose the push was finished in.
        double index = -1;
        // The list is searched for the cell now showing, and the first match wins if the cell
        // occurs twice. With no match the index stays -1, which a forward step of the feet turns
        // into 0, the first entry.
        for (size_t i = 0; i < cycle.frames.size(); ++i)
            if (cycle.frames[i] == layer.frame) {
                index = double(i);
                break;
            }
        layer.listIndex = index;
        layer.cycleName = name;
    } else {
        layer.frame = startFrame;
        layer.listIndex = 0;
        layer.cycleName = name;
    }
}

// The feet follow the torso's end rules without holding or reporting: the
// stop flag is not looked at, and nothing is told of an end.
void stepFeet(CustomerChar& player, double step, const AnimDef& foot) {
    if (foot.kind == 1) {
        player.footFrame += step;
        // Past the end the cycle goes back to loopTo, and -1 there means it holds its last cell:
        // with end 14 and loopTo 10, cell 15 becomes 10.
        if (player.footFrame > foot.end) player.footFrame = foot.loopTo != -1 ? foot.loopTo : foot.end;
        if (foot.loopTo > player.footFrame && player.facing != player.heading) player.footFrame = foot.end;
    } else if (foot.kind == 2) {
        const double last = double(foot.frames.size()) - 1;
        player.footListIndex += step;
        // A negative climbDir runs the list backwards, so with four entries index 0 goes to -1 and
        // then wraps to 3. A climbDir of 0 leaves the cell alone.
        if (player.footListIndex < 0) player.footListIndex = last;
        if (player.footListIndex > last) player.footListIndex = foot.loopTo != -1 ? foot.loopTo : last;
        player.footFrame = foot.frameAt(player.footListIndex);
    }
}

}  // namespace

// The feet go first because currentCycle clears turning and coasting in some states, and the feet
// are chosen by the flags as they stood before. Each layer then either switches its cycle or takes
// one step, not both.
void CustomerChar::animate() {
    const AnimDef& foot = currentFootCycle();
    // The climbing feet move with the climb, and stand still with it.
    const double step = foot.name == "foot_climb" ? climbDir : 1;
    // This must be read before setFootCycle, which overwrites footCycleName. Otherwise a cycle
    // just begun would step at once and its first cell would not show.
    const bool sameFeet = foot.name == footCycleName;
    setFootCycle(foot, footCycleName, startFrameOf(foot), foot);
    if (sameFeet) stepFeet(*this, step, foot);

    const AnimDef& torso = currentCycle();
    const bool sameTorso = torso.name == cycleName;
    setCycle(torso, cycleName, startFrameOf(torso), torso);
    if (sameTorso) stepCycle(step, torso, torso.kind);
    rate = torso.rate;
}

// The order of the tests is the priority, and the first flag that holds decides: an attack in the
// air shows the attack, because attacking is tested before airborne. The choice also changes
// state, clearing turning and coasting where their own cycles will not get to play.
const AnimDef& CustomerChar::currentCycle() {
    const Played played = playedOf(*this);
    const bool crawlSkill = played.specialMove == "crawl";
    // Up is negative, so a vy of -1 takes the rising cycle and 0, the top of the jump, already
    // takes the falling one.
    const auto fallOrJump = [&](const char* rising, const char* falling) { return vy < 0 ? rising : falling; };
    if (gone) return findCycle("goneCycleFrames");
    if (dead) {
        if (crawling) return findCycle("crawldeadCycleFrames");
        return findCycle(airborne ? "jump_hurtCycleFrames" : "deadCycleFrames");
    }
    // The base class is named because CustomerChar has a method called hurt that hides the flag.
    if (Character::hurt) {
        if (crawling) return findCycle("hurtcrawlCycleFrames");
        return findCycle(airborne ? "jump_hurtCycleFrames" : "skidCycleFrames");
    }
    if (hanging) return findCycle("grabCycleFrames");
    if (onLadder) return findCycle("climbCycleFrames");
    if (attacking) return findCycle(attackKey(played.weaponType, attackVariant));
    if (finishingPush) {
        turning = false;
        return findCycle("finishpushCycleFrames");
    }
    if (sliding) return findCycle(slideCycleName() + "CycleFrames");
    if (pounding) return findCycle("poundCycleFrames");
    if (wallSliding) return findCycle("wallslideCycleFrames");
    if (pushing) return findCycle("pushCycleFrames");
    if (turning && !airborne)
        return findCycle(ducking && crawlSkill ? "turncrawlCycleFrames" : "turnaroundCycleFrames");
    if (gliding) return findCycle("glideCycleFrames");
    if (airborne) {
        // onCycleComplete clears these flags at the end of their ground cycles, which do not play
        // in the air. Left set, they could bring the turn or the skid back on landing.
        turning = false;
        coasting = false;
        if (doubleJumped) return findCycle(fallOrJump("doublejumpCycleFrames", "doublefallCycleFrames"));
        if (levelFinished) return findCycle(fallOrJump("jumphappyCycleFrames", "fallhappyCycleFrames"));
        return findCycle(fallOrJump("jumpCycleFrames", "fallCycleFrames"));
    }
    if (walking && !coasting) return findCycle(ducking && crawlSkill ? "crawlCycleFrames" : "runCycleFrames");
    if (ducking) return findCycle("duckCycleFrames");
    if (duckHeld) return findCycle("unduckCycleFrames");
    if (coasting) return findCycle("skidCycleFrames");
    return findCycle("standCycleFrames");
}

// Unlike the torso, the feet put an ordinary attack near the end of the list, so the legs keep
// running, jumping or ducking while the torso strikes. A new state needs its place in both
// functions, or the layers will show different things.
const AnimDef& CustomerChar::currentFootCycle() {
    const Played played = playedOf(*this);
    const bool crawlSkill = played.specialMove == "crawl";
    const auto fallOrJump = [&](const char* rising, const char* falling) { return vy < 0 ? rising : falling; };
    if (gone) return findCycle("foot_goneCycleFrames");
    if (dead || Character::hurt) {
        if (crawling) return findCycle(dead ? "foot_crawldeadCycleFrames" : "foot_hurtcrawlCycleFrames");
        if (airborne) return findCycle(fallOrJump("foot_jump_hurtCycleFrames", "foot_fall_hurtCycleFrames"));
        return findCycle(dead ? "foot_deadCycleFrames" : "foot_skidCycleFrames");
    }
    if (hanging) return findCycle("foot_grabCycleFrames");
    if (onLadder) return findCycle("foot_climbCycleFrames");
    if (finishingPush) return findCycle("foot_finishpushCycleFrames");
    if (sliding) return findCycle("foot_" + slideCycleName() + "CycleFrames");
    if (wallSliding) return findCycle("foot_wallslideCycleFrames");
    if (pushing) return findCycle("foot_pushCycleFrames");
    if (pounding) return findCycle("foot_poundCycleFrames");
    // Some kicks move the feet whatever else the player does.
    const bool legAttack = (played.name == "Didida" && (attackVariant == 4 || attackVariant == 2)) ||
                           (played.name == "Clover" && (attackVariant == 4 || attackVariant == 3));
    if (attacking && legAttack) return findCycle("foot_attack" + engine::numberToString(attackVariant) + "_meleeCycleFrames");
    if (turning) return findCycle(ducking && crawlSkill ? "foot_turncrawlCycleFrames" : "foot_turnaroundCycleFrames");
    if (gliding) return findCycle("foot_glideCycleFrames");
    if (airborne) {
        if (doubleJumped) return findCycle(fallOrJump("foot_doublejumpCycleFrames", "foot_doublefallCycleFrames"));
        if (levelFinished) return findCycle(fallOrJump("foot_jumphappyCycleFrames", "foot_fallhappyCycleFrames"));
        return findCycle(fallOrJump("foot_jumpCycleFrames", "foot_fallCycleFrames"));
    }
    if (walking && !coasting) return findCycle(ducking && crawlSkill ? "foot_crawlCycleFrames" : "foot_runCycleFrames");
    if (ducking) return findCycle("foot_duckCycleFrames");
    if (duckHeld) return findCycle("foot_unduckCycleFrames");
    if (coasting) return findCycle("foot_skidCycleFrames");
    if (attacking) return findCycle("foot_" + attackKey(played.weaponType, attackVariant));
    return findCycle("foot_standCycleFrames");
}

void CustomerChar::setCycle(const AnimDef& cycle, const std::string& currentName, double startFrame,
                            const AnimDef&) {
    switchCycle({frame, listIndex, cycleName}, cycle, currentName, startFrame, "", playedOf(*this).id, shotTick);
}

void CustomerChar::setFootCycle(const AnimDef& cycle, const std::string& currentName, double startFrame,
                                const AnimDef&) {
    switchCycle({footFrame, footListIndex, footCycleName}, cycle, currentName, startFrame, "foot_",
                playedOf(*this).id, shotTick);
}

// The cycle that ended is known only by cycleName, so it must still hold that name when this runs.
// A name without a branch here changes nothing.
void CustomerChar::onCycleComplete() {
    PlayState* play = root ? root->playState.get() : nullptr;
    if (cycleName == "pickup_map") {
        if (play) play->transitionLock = true;
    } else if (cycleName == "dead" || cycleName == "crawldead") {
        // The flags go down before loseLife, which with lives left puts the player back on its
        // respawn tile through placeAt. runSpeed and coasting are not reset there, so the old run
        // would carry over.
        runSpeed = 0;
        coasting = false;
        walking = false;
        Character::hurt = false;
        loseLife(-1);
    } else if (cycleName == "hit" || cycleName == "gloves_hit") {
        Character::hurt = false;
        heading = facing;
        if (play) play->playerHeld = false;
    } else if (cycleName == "skid") {
        coasting = false;
    } else if (cycleName == "turnaround" || cycleName == "turncrawl") {
        turning = false;
    } else if (cycleName == "unduck") {
        duckHeld = false;
        ducking = false;
        crawling = false;
    } else if (cycleName == "finishpush") {
        finishingPush = false;
    } else if (isOneOf(cycleName, {"attack1_swing1", "attack2_swing1", "attack1_melee", "attack2_melee",
                                   "attack3_melee", "attack4_melee"})) {
        attacking = false;
        attachBalloon();
    } else if (isOneOf(cycleName, {"shoot_longgun", "shoot_pistol", "shoot_bazooka"})) {
        // A held trigger fires the gun again while shots are left.
        if (play && play->inputAttack && shotsFired < maxShots) {
            // The attacking flag stays set, so currentCycle asks for the same name again and
            // switchCycle leaves it alone. The restart must therefore be done by hand, index and
            // cell together.
            listIndex = 0;
            frame = startFrameOf(findCycle(cycleName + "CycleFrames"));
        } else {
            attacking = false;
        }
    }
}

// An attack shifts the torso against the feet, by the feet's cell.
double CustomerChar::torsoOffsetX() const {
    if (!attacking) return 0;
    // The negated test also catches NaN, which a plain footFrame < 0 would let through to the
    // index cast. A cell outside the table gives NaN rather than 0: with five offsets, cell 4 is
    // read and cell 5 is not.
    if (!(footFrame >= 0) || footFrame >= static_cast<double>(torsoOffsetsX.size())) return std::nan("");
    return torsoOffsetsX[static_cast<std::size_t>(footFrame)];
}

double CustomerChar::torsoOffsetY() const {
    if (!attacking) return 0;
    if (!(footFrame >= 0) || footFrame >= static_cast<double>(torsoOffsetsY.size())) return std::nan("");
    return torsoOffsetsY[static_cast<std::size_t>(footFrame)];
}

int CustomerChar::torsoSlideIndex(const std::string& name) { return indexIn(torsoSlideNames(), name); }

int CustomerChar::footSlideIndex(const std::string& name) { return indexIn(footSlideNames(), name); }

}  // namespace dumoGame::models::characters
