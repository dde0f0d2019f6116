// What init gives the onion walkers, the bacon, the cheese enemies, the
// saucer, the Zudododizer and the rockets: sheet and cell geometry, body,
// speeds, hit points, direction, and the few enemy values only some of them
// change.
#include <memory>

#include <gtest/gtest.h>

#include "Enemy.h"
#include "EnemyManager.h"

namespace {

using dumoGame::managers::EnemyManager;
using dumoGame::models::Enemy;
using dumoGame::models::Rect;

// The enemy values that most classes leave at the enemy base's defaults.
struct Extras {
    // These defaults repeat what a newly made enemy holds, so a row ending in {} states that init
    // leaves all of them alone. A row that differs names just the fields it changes, and
    // designated initializers must follow the order of declaration here.
    bool candleStun = true;
    Rect stompBox{};
    bool useStompBox = false;
    bool bouncesOffFloors = false;
    double bounceElasticity = 1;
    double touchPushSpeed = 0;
    bool hurtsOnTouch = true;
    double stompBounceVy = -16;
    double stompBounceGravity = 2;
    bool flying = false;
    bool inFront = false;
};

// The rows fill these fields by position, so a field that is moved or added in the middle shifts
// all values after it. Many neighbours are plain numbers, and the compiler wouldn't notice the
// shift.
struct InitCase {
    double type;
    const char* sheet;
    const char* kind;
    Rect hitBox;
    // Where the mirror offset isn't 0, it is half the rows times the cell height. The onion has 4
    // rows of 66, which gives 132, and type 22 has 4 rows of 140, which gives 280.
    double cellWidth, cellHeight, columns, rows, mirrorOffset;
    // The origin is the middle of the cell, rounded up for an odd width: 56 x 66 gives 28 and 33,
    // and a width of 63 gives 32. The anchor is a separate point.
    double originX, originY, anchorX, anchorY;
    double body;  // below, beside and above the centre
    // Upward speeds are negative, so a jump of -12 rises. A direction of -1 is left, and 0 means
    // that init chose none.
    double speed, jumpSpeed, gravity, health, points, direction;
    // The first flag is compared with the enemy's stunnable member.
    bool stompable, staysDead;
    Extras extras;
};

// In the rows with a stomp box, that box reaches from -110 to -86 while the hit box begins at
// -100. It therefore stands 10 above the hit box and overlaps its top by 14.
const InitCase kCases[] = {
    {1, "enemysheet_onion", "onion", {-15, -20, 30, 40}, 56, 66, 26, 4, 132, 28, 33, 32, 46, 15, 2, -12, 2, 1, 10, -1,
     true, true, {}},
    {2, "enemysheet_brownonion", "onion", {-15, -20, 30, 40}, 56, 66, 26, 4, 132, 28, 33, 32, 46, 15, 2, -12, 2, 1, 10,
     -1, true, true, {}},
    {5, "enemysheet_kaiseronion", "onion", {-15, -20, 30, 40}, 56, 76, 35, 2, 76, 28, 38, 32, 56, 15, 2, -12, 2, 1, 10,
     -1, false, true, {}},
    {22, "enemysheet_bacobar", "bacon", {-15, -100, 30, 116}, 50, 140, 32, 4, 280, 25, 70, 25, 124, 15, 2, -12, 2, 1,
     10, -1, true, true,
     {.candleStun = false, .stompBox = {-15, -110, 30, 24}, .useStompBox = true, .touchPushSpeed = 10}},
    {23, "enemysheet_bacoburn", "bacon", {-15, -100, 30, 116}, 50, 140, 37, 2, 140, 25, 70, 25, 124, 15, 2, -12, 2, 1,
     10, -1, true, true, {.candleStun = false, .stompBox = {-15, -110, 30, 24}, .useStompBox = true}},
    {24, "enemysheet_bacobite", "bacon", {-10, -16, 20, 20}, 36, 36, 6, 1, 0, 18, 18, 18, 20, 15, 3, -14, 1, 1, 10, -1,
     true, false, {.bouncesOffFloors = true, .bounceElasticity = 0.3}},
    {25, "enemysheet_swisszack", "swisszack", {-15, -20, 30, 40}, 64, 216, 17, 1, 0, 32, 108, 32, 10, 15, 2, -12, 2, 1,
     10, -1, false, false, {}},
    {26, "enemysheet_cheddarmack", "cheese", {-15, -20, 26, 26}, 90, 60, 18, 2, 0, 45, 30, 45, 10, 15, 2, -12, 2, 1,
     10, -1, true, true, {}},
    {27, "enemysheet_pepperjack", "cheese", {-15, -40, 30, 50}, 63, 84, 28, 4, 168, 32, 42, 32, 64, 15, 6, -18, 2, 1,
     10, -1, true, true, {}},
    {31, "enemysheet_cheesewheel", "cheese", {-15, -30, 30, 40}, 60, 60, 30, 1, 0, 30, 30, 30, 44, 15, 5, -12, 2, 1, 10,
     -1, true, false, {.bouncesOffFloors = true, .bounceElasticity = 0.5}},
    {32, "enemysheet_jellyback", "", {-15, -20, 30, 40}, 70, 60, 26, 4, 120, 35, 30, 35, 44, 15, 2, -12, 2, 1, 10, -1,
     true, true, {.hurtsOnTouch = false, .stompBounceVy = -24, .stompBounceGravity = 1}},
    // The saucer's spawn alone gives it a direction.
    {33, "enemysheet_awesomesaucer", "saucer", {-15, -20, 30, 30}, 76, 64, 31, 1, 0, 38, 32, 38, 48, 15, 4, -16, 2, 1,
     10, 0, true, true, {.flying = true}},
    {34, "enemysheet_zudododizer", "zudododizer", {-25, -35, 50, 50}, 74, 106, 31, 2, 106, 37, 53, 37, 88, 15, 4, -20,
     2, 4, 10, -1, true, false, {}},
    {38, "enemysheet_RocketBBQ", "", {-20, -20, 40, 40}, 80, 80, 18, 2, 0, 40, 40, 40, 40, 12, 7, -12, 2, 1, 0, -1, true,
     true, {.inFront = true}},
    {39, "enemysheet_RocketMustard", "", {-20, -20, 40, 40}, 80, 80, 18, 2, 0, 40, 40, 40, 40, 12, 7, -12, 2, 1, 0, -1,
     true, true, {.inFront = true}},
};

// The enemy gets a null game root, so the init of a class in the table has to work without one. An
// unknown type passes through as null, and the caller asserts on it.
std::unique_ptr<Enemy> initialized(double type) {
    std::unique_ptr<Enemy> enemy = EnemyManager::makeEnemy(nullptr, type);
    if (enemy) enemy->init();
    return enemy;
}

// Compares field by field without stopping at the first difference, so a failure names the box and
// the type and shows each number that is off.
void expectRect(const Rect& actual, const Rect& expected, const char* what, double type) {
    EXPECT_EQ(actual.x, expected.x) << what << " of " << type;
    EXPECT_EQ(actual.y, expected.y) << what << " of " << type;
    EXPECT_EQ(actual.width, expected.width) << what << " of " << type;
    EXPECT_EQ(actual.height, expected.height) << what << " of " << type;
}

TEST(EnemyInit, EachClassTakesItsSheetBodySpeedsAndHitPoints) {
    for (const InitCase& c : kCases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<Enemy> enemy = initialized(c.type);
        // An assertion here ends the whole test, not just this row, because the lines below use
        // the enemy directly.
        ASSERT_NE(enemy, nullptr);
        const Enemy& e = *enemy;
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.sheetName, c.sheet);
        EXPECT_EQ(e.kindName, c.kind);
        expectRect(e.hitBox, c.hitBox, "hit box", c.type);
        EXPECT_EQ(e.cellWidth, c.cellWidth);
        EXPECT_EQ(e.cellHeight, c.cellHeight);
        EXPECT_EQ(e.sheetColumns, c.columns);
        EXPECT_EQ(e.sheetRows, c.rows);
        EXPECT_EQ(e.sheetOffsetY, c.mirrorOffset);
        EXPECT_EQ(e.cellCenterX, c.originX);
        EXPECT_EQ(e.cellCenterY, c.originY);
        // Cheddar Mack's rope has an anchor of the same names: this is the sprite's.
        EXPECT_EQ(e.Character::anchorX, c.anchorX);
        // Read through the Enemy base as well, for the same reason as the horizontal anchor.
        EXPECT_EQ(e.Character::anchorY, c.anchorY);
        // One number of the table serves three members, as the body reaches equally far below,
        // beside and above the centre: 15 for most rows, 12 for the rockets.
        EXPECT_EQ(e.feetOffset, c.body);
        EXPECT_EQ(e.halfWidth, c.body);
        EXPECT_EQ(e.headHeight, c.body);
        EXPECT_EQ(e.heightInTiles, 1);
        EXPECT_EQ(e.widthInTiles, 1);
        EXPECT_EQ(e.speed, c.speed);
        // The current and the base value start out equal, for the speed and for the gravity below.
        EXPECT_EQ(e.baseSpeed, c.speed);
        EXPECT_EQ(e.vy, 0);
        EXPECT_EQ(e.jumpSpeed, c.jumpSpeed);
        EXPECT_EQ(e.gravity, c.gravity);
        EXPECT_EQ(e.baseGravity, c.gravity);
        EXPECT_EQ(e.health, c.health);
        // Current and full health agree after init, so each enemy starts unhurt. The zudododizer
        // is the one row with 4 hit points instead of 1.
        EXPECT_EQ(e.maxHealth, c.health);
        EXPECT_EQ(e.points, c.points);
        // The same for every row, and the same number of steps for which the easy boss stays
        // stunned.
        EXPECT_EQ(e.stunDuration, 90);
        EXPECT_EQ(e.dirX, c.direction);
        EXPECT_TRUE(e.faceWalkDirection);
        EXPECT_EQ(e.stunnable, c.stompable);
        EXPECT_EQ(e.staysDead, c.staysDead);
    }
}

// Each row is checked for every extra value, not just for those it changes. This catches a class
// that alters a default it should have left alone.
TEST(EnemyInit, OnlySomeClassesChangeTheStompShotBounceAndTouchValues) {
    for (const InitCase& c : kCases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<Enemy> enemy = initialized(c.type);
        ASSERT_NE(enemy, nullptr);
        // In a row that names no extras, this holds the defaults of the struct.
        const Extras& x = c.extras;
        EXPECT_EQ(enemy->candleStun, x.candleStun);
        EXPECT_EQ(enemy->useStompBox, x.useStompBox);
        expectRect(enemy->stompBox, x.stompBox, "stomp box", c.type);
        EXPECT_EQ(enemy->bouncesOffFloors, x.bouncesOffFloors);
        // The two rows that bounce off floors use 0.3 and 0.5. The others keep 1, together with a
        // false bounce flag.
        EXPECT_EQ(enemy->bounceElasticity, x.bounceElasticity);
        EXPECT_EQ(enemy->touchPushSpeed, x.touchPushSpeed);
        EXPECT_EQ(enemy->hurtsOnTouch, x.hurtsOnTouch);
        // Row 32 alone changes this pair, from -16 and 2 to -24 and 1: a faster start upward and
        // half the gravity.
        EXPECT_EQ(enemy->stompBounceVy, x.stompBounceVy);
        EXPECT_EQ(enemy->stompBounceGravity, x.stompBounceGravity);
        EXPECT_EQ(enemy->flying, x.flying);
        EXPECT_EQ(enemy->inFront, x.inFront);
    }
}

}  // namespace
