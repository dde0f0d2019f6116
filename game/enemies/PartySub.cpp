/*
 * Runs the segments of one walking enemy, each of which moves itself; two things keep them
 * together. The manager's ids of the group let all of them step while any one is on screen, and
 * the messages stun and unstun, sent through the manager, keep a list of stunned mates that has to
 * be empty before a segment walks. The middle and front types set their own type and sheet in init
 * and otherwise run the back segment's code.
 */
#include "PartySub.h"

#include <algorithm>
#include <cmath>

#include "ActorTiles.h"
#include "EnemyBodies.h"
#include "EnemyManager.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "PropValueToNumber.h"
#include "WalkerBodies.h"

namespace dumoGame::models::enemies {

namespace {

// Places a list cycle at a random entry; a range has no entries and starts
// at its first frame.
void startAtRandomEntry(Enemy& segment, const AnimDef& cycle) {
    if (cycle.frames.empty()) {
        segment.listIndex = 0;
        segment.frame = cycle.start;
        return;
    }
    // The draw has to stay below 1 for the index to fit: with 8 entries a draw of 0.6 gives 4.8,
    // so entry 4.
    segment.listIndex = std::floor(double(cycle.frames.size()) * gameRandom());
    segment.frame = cycle.frameAt(segment.listIndex);
}

void tellGroup(Enemy9& segment, const char* message) {
    if (segment.root && segment.root->enemyManager)
        segment.root->enemyManager->broadcastToGroup(segment.id, segment.group, message);
}

}  // namespace

Enemy9::Enemy9(GameRoot* gameRoot) : Enemy(gameRoot) {}
Enemy9::~Enemy9() = default;

void Enemy9::init() {
    initEnemy(*this, {.type = 9, .sheetName = "enemysheet_partysubback", .kindName = "partysub",
                      .hitBox = {.x = -15, .y = -20, .width = 30, .height = 40}, .cellWidth = 46, .cellHeight = 60,
                      .sheetColumns = 51, .sheetRows = 2, .sheetOffsetY = 60, .cellCenterX = 23, .cellCenterY = 30,
                      .anchorX = 23, .anchorY = 44, .speed = 2, .jumpSpeed = -12, .gravity = 2, .stunnable = true});
    tallyType = 11;
}

void Enemy9::update() {
    speed = slopeSpeed(baseSpeed);
    managers::EnemyManager* enemies = root ? root->enemyManager.get() : nullptr;
    if (!groupIdsTaken) {
        if (enemies) groupIds = enemies->getGroupIds(room, group);
        groupIdsTaken = true;
    }
    if (dead) {
        if (stunned) {
            // A segment knocked out while stunned lets its mates go at once.
            tellGroup(*this, "unstun");
            // Cleared so that the message goes out once and not on every step of the death.
            stunned = false;
        }
        deadStep(*this, &dizzyEffectId);
        return;
    }
    // Asking for the group and not for this segment keeps the parts at their distance: a back
    // segment out of view still steps while the front one is seen.
    if (!enemies || !enemies->anyOnScreen(groupIds)) return;
    const double direction = dirX;
    if (stunned || unstunning || hopping || !stunnedMates.empty()) {
        if (!stunnedMates.empty()) walking = false;
    } else {
        move(dirX, 0, 0, true, true, true, actortiles::kNoSpeedOverride);
        walking = true;
    }
    checkFall();
    if (airborne) applyGravity(true);
    facing = heading = dirX;
    if (dirX != direction) turning = true;
    // Read before countStun, which can end the get-up; the one step on which unstunning goes from
    // true to false sends the message.
    const bool gettingUp = !stunned && unstunning;
    countStun(*this, unstunHopped);
    // Up again once landed from its get-up hop: the mates walk on.
    if (gettingUp && !unstunning) tellGroup(*this, "unstun");
    animate();
    showStars(*this, dizzyEffectId);
}

const AnimDef& Enemy9::currentCycle() { return walkerCycle(*this); }
void Enemy9::onCycleComplete() { walkerCycleComplete(*this, unstunHopped); }

void Enemy9::setCycle(const AnimDef& cycle, const std::string& currentName, double startFrame, const AnimDef&) {
    if (cycle.name == currentName) return;
    if (cycle.name == "stand" || (cycle.name == "walk" && currentName != "turn")) {
        startAtRandomEntry(*this, cycle);
    } else {
        frame = startFrame;
        listIndex = 0;
    }
    cycleName = cycle.name;
}

void Enemy9::spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                   double placementNumber, const data::PropRow& params) {
    Enemy::spawn(atCol, atRow, enemyId, enemyRoom, placed, placementNumber, params);
    const AnimDef& walk = findCycle("walkCycleFrames");
    startAtRandomEntry(*this, walk);
    // With the name already set, setCycle returns early for the walk and leaves the entry drawn
    // here alone.
    cycleName = "walk";
}

void Enemy9::setParams(const data::PropRow& params) {
    readDirectionArguments(*this, params);
    if (params.size() >= 3) group = managers::propValueToNumber(params[2]);
    if (params.size() >= 4) linkedNumber = managers::propValueToNumber(params[3]);
}

void Enemy9::stun() {
    walkerStun(*this, unstunHopped);
    tellGroup(*this, "stun");
}

void Enemy9::despawn() { despawnWithLinkedObject(*this); }

// An id is listed once however often its stun is told, so a single unstun removes it. With mates 4
// and 5 both stunned, 4 getting up leaves 5 in the list and the segment still stands.
void Enemy9::onGroupMessage(const std::string& message, double senderId) {
    const auto mate = std::find(stunnedMates.begin(), stunnedMates.end(), senderId);
    if (message == "stun" && mate == stunnedMates.end())
        stunnedMates.push_back(senderId);
    else if (message == "unstun" && mate != stunnedMates.end())
        stunnedMates.erase(mate);
}

Enemy10::Enemy10(GameRoot* gameRoot) : Enemy9(gameRoot) {}
Enemy10::~Enemy10() = default;

void Enemy10::init() {
    // The base init comes first, as it sets the back segment's type and sheet, which the lines
    // below replace.
    Enemy9::init();
    type = 10;
    sheetName = "enemysheet_partysubmiddle";
    tallyType = 11;
    kindName = "partysub";
}

Enemy11::Enemy11(GameRoot* gameRoot) : Enemy9(gameRoot) {}
Enemy11::~Enemy11() = default;

void Enemy11::init() {
    Enemy9::init();
    type = 11;
    sheetName = "enemysheet_partysubfront";
    tallyType = 11;
    kindName = "partysub";
}

}  // namespace dumoGame::models::enemies
