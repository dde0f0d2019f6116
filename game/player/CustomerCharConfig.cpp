// The player's configuration: its constants and the customer being played,
// the reading of its animation and attack tables, and the release of its loops.

#include "CustomerChar.h"

#include <utility>

#include "BulletManager.h"
#include "CustomerCharContext.h"
#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "UserData.h"

namespace dumoGame::models::characters {

// Defaults come first and the played customer's record then overwrites part of them, so a player
// without a customer still has every value set here. A value set only under a condition below,
// such as canCrawl, needs its reset here.
void CustomerChar::init() {
    feetOffset = 15;
    halfWidth = 15;
    headHeight = 60;
    cellHeight = 60;
    cellWidth = 74;
    heightInTiles = 5;
    widthInTiles = 1;
    speed = 8;
    maxSpeed = 8;
    jumpSpeed = -23;
    gravity = 2;
    baseGravity = 2;
    jumpGravity = 2;
    vy = 0;
    stunDuration = 60;
    // The boxes are offsets from the player's position, with y growing downwards. This one reaches
    // from -80 to 10, and standBox (-63 + 73) and duckBox (-20 + 30) end at 10 as well, so a
    // change of box leaves the lower edge in place.
    hitBox = {.x = -15, .y = -80, .width = 30, .height = 90};
    health = 3;
    maxHealth = 3;
    checksCeilingSlopes = true;
    canCrawl = false;
    standBox = {.x = -8, .y = -63, .width = 16, .height = 73};
    airBox = {.x = -8, .y = -63, .width = 16, .height = 73};
    duckBox = {.x = -8, .y = -20, .width = 16, .height = 30};

    // init runs again when the shell picks another customer: nothing of the
    // customer read before may outlive the new one.
    skill = "none";
    weaponType = "unknown";
    pushSkill = false;
    baseRunSpeed = 8;
    topRunSpeed = 8;
    decelInterval = 1;
    decelStep = 1;
    fireInterval = 5;

    const data::CustomerDataFile* customer = currentCustomer();
    if (!customer) return;
    skill = customer->specialMove;
    weaponType = customer->weaponType;
    if (skill == "crawl") {
        // A crawler's head height is 50 in place of the default 60.
        headHeight = 50;
        canCrawl = true;
    }
    pushSkill = skill == "push";
    // The bullet's sheet is made ready before the first shot.
    if (root && root->bulletManager &&
        (weaponType == "longgun" || weaponType == "pistol" || weaponType == "bazooka" || weaponType == "toss"))
        root->bulletManager->preblitBullet(customer->bulletClass);
    // Only jumpGravity comes from the record; gravity and baseGravity keep the 2 set above.
    jumpSpeed = customer->jumpSpeed;
    jumpGravity = customer->jumpGravity;
    baseRunSpeed = maxSpeed = customer->runSpeed;
    topRunSpeed = customer->momentumCap;
    decelInterval = customer->skidDecayInterval;
    decelStep = customer->skidDecayAmount;
    fireInterval = customer->fireInterval;
}

// Null while the root, its customer list or the user data is missing, so each caller has to test
// the result before reading it.
data::CustomerDataFile* CustomerChar::currentCustomer() const {
    if (!root || !root->customers || !root->userData) return nullptr;
    return root->customers->getCustomer(root->userData->whichCharacter);
}

namespace {

// What the player's table holds besides its cycles.
constexpr data::KeyShape kPlayerTableKeys[] = {
    {"torsoOffsetsX", data::Held::List},          {"torsoOffsetsY", data::Held::List},
    {"shoot_toss_offsetsX", data::Held::List},    {"shoot_toss_offsetsY", data::Held::List},
    {"shoot_bazooka_offsetsX", data::Held::List}, {"shoot_bazooka_offsetsY", data::Held::List},
    {"shoot_longgun_offsetsX", data::Held::List}, {"shoot_longgun_offsetsY", data::Held::List},
    {"shoot_pistol_offsetsX", data::Held::List},  {"shoot_pistol_offsetsY", data::Held::List},
    {"melee_frameRange", data::Held::List},       {"swing_frameRange", data::Held::List},
    {"whip_frameRange", data::Held::List},        {"other_frameRange", data::Held::List},
    {"stomp_collRect", data::Held::List},         {"pound_collRect", data::Held::List},
    {"melee_attackRect", data::Held::List},       {"swing_attackRect", data::Held::List},
    {"whip_attackRect", data::Held::List},        {"other_attackRect", data::Held::List},
};

}  // namespace

// These twenty keys are the ones loadConfig reads below, fourteen number lists and six rectangles,
// so a new table entry belongs in both places.
const data::TableShape CustomerChar::kTableShape{kPlayerTableKeys};

bool CustomerChar::loadConfig(const std::string& path) {
    engine::JsonValue table;
    // A file that fails to load stops here, before the tables already held are touched.
    return data::loadGameTable(path, table, kTableShape) && loadConfig(table);
}

bool CustomerChar::loadConfig(const engine::JsonValue& table) {
    parseCycleTable(table, cycles);
    // The pointer leads into this same object, so a copied player would still look at the cycles
    // of the first.
    cycleTable = &cycles;

    const std::pair<const char*, std::vector<double>*> lists[] = {
        {"torsoOffsetsX", &torsoOffsetsX},
        {"torsoOffsetsY", &torsoOffsetsY},
        {"shoot_toss_offsetsX", &shoot_toss_offsetsX},
        {"shoot_toss_offsetsY", &shoot_toss_offsetsY},
        {"shoot_bazooka_offsetsX", &shoot_bazooka_offsetsX},
        {"shoot_bazooka_offsetsY", &shoot_bazooka_offsetsY},
        {"shoot_longgun_offsetsX", &shoot_longgun_offsetsX},
        {"shoot_longgun_offsetsY", &shoot_longgun_offsetsY},
        {"shoot_pistol_offsetsX", &shoot_pistol_offsetsX},
        {"shoot_pistol_offsetsY", &shoot_pistol_offsetsY},
        {"melee_frameRange", &meleeFrameRange},
        {"swing_frameRange", &swingFrameRange},
        {"whip_frameRange", &whipFrameRange},
        {"other_frameRange", &otherFrameRange},
    };
    // An element that is not a number reads as 0 (a bool as 1 or 0).
    for (const auto& [key, list] : lists) *list = engine::jsonToNumbers(table.find(key));

    const std::pair<const char*, Rect*> rects[] = {
        {"stomp_collRect", &stompRect},
        {"pound_collRect", &poundRect},
        {"melee_attackRect", &meleeAttackRect},
        {"swing_attackRect", &swingAttackRect},
        {"whip_attackRect", &whipAttackRect},
        {"other_attackRect", &otherAttackRect},
    };
    for (const auto& [key, rect] : rects) *rect = readConfigRect(table, key);

    // Only the standing cycle, the last resort of currentCycle, is required. The members have been
    // overwritten by now, so false does not mean that the old configuration is still in place.
    return cycles.contains("standCycleFrames");
}

// stopChannel skips an empty channel and empties each one it stops, and grabbedObject is nulled
// after its release, so a second call finds nothing left to do.
void CustomerChar::onRemove() {
    stopChannel(poundSound);
    stopChannel(slideSound);
    // The object it hangs on must not keep it as its rider.
    if (grabbedObject) grabbedObject->release();
    grabbedObject = nullptr;
    stopChannel(ambientSound);
}

}  // namespace dumoGame::models::characters
