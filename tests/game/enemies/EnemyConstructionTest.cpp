// The factory of the 39 enemy classes and what a new enemy holds before its
// spawn: the enemy base's defaults, each class's own members, and the four
// classes that extend another.
#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "Enemy.h"
#include "EnemyClasses.h"
#include "EnemyManager.h"
#include "LoadedGame.h"

namespace {

using dumoGame::managers::EnemyManager;
using dumoGame::models::Enemy;
namespace enemies = dumoGame::models::enemies;

// Makes an enemy by its number and hands it over as the class asked for. The result is null if the
// number makes nothing or makes an unrelated class. A class derived from the one asked for is
// accepted, and the tests of the extending classes rest on that.
template <typename Class>
std::unique_ptr<Class> made(double type) {
    std::unique_ptr<Enemy> enemy = EnemyManager::makeEnemy(nullptr, type);
    auto* typed = dynamic_cast<Class*>(enemy.get());
    // The first pointer still owns the enemy here, so one of the wrong class is destroyed on
    // return.
    if (!typed) return nullptr;
    // Ownership is given up only after the cast has succeeded. The typed pointer refers to the
    // same object and takes it over on the next line, so it has one owner throughout.
    enemy.release();
    return std::unique_ptr<Class>(typed);
}

TEST(EnemyConstruction, EachTypeNumberMakesItsClass) {
    // The order matters: entry i belongs to type i + 1, so Enemy1 stands at index 0. Comparing
    // type ids demands the exact class, and an Enemy4 wouldn't pass for the Enemy3 it extends.
    const std::type_info* const classes[] = {
        &typeid(enemies::Enemy1),  &typeid(enemies::Enemy2),  &typeid(enemies::Enemy3),  &typeid(enemies::Enemy4),
        &typeid(enemies::Enemy5),  &typeid(enemies::Enemy6),  &typeid(enemies::Enemy7),  &typeid(enemies::Enemy8),
        &typeid(enemies::Enemy9),  &typeid(enemies::Enemy10), &typeid(enemies::Enemy11), &typeid(enemies::Enemy12),
        &typeid(enemies::Enemy13), &typeid(enemies::Enemy14), &typeid(enemies::Enemy15), &typeid(enemies::Enemy16),
        &typeid(enemies::Enemy17), &typeid(enemies::Enemy18), &typeid(enemies::Enemy19), &typeid(enemies::Enemy20),
        &typeid(enemies::Enemy21), &typeid(enemies::Enemy22), &typeid(enemies::Enemy23), &typeid(enemies::Enemy24),
        &typeid(enemies::Enemy25), &typeid(enemies::Enemy26), &typeid(enemies::Enemy27), &typeid(enemies::Enemy28),
        &typeid(enemies::Enemy29), &typeid(enemies::Enemy30), &typeid(enemies::Enemy31), &typeid(enemies::Enemy32),
        &typeid(enemies::Enemy33), &typeid(enemies::Enemy34), &typeid(enemies::Enemy35), &typeid(enemies::Enemy36),
        &typeid(enemies::Enemy37), &typeid(enemies::Enemy38), &typeid(enemies::Enemy39),
    };
    for (size_t i = 0; i < std::size(classes); ++i) {
        const double type = double(i + 1);
        std::unique_ptr<Enemy> enemy = EnemyManager::makeEnemy(nullptr, type);
        ASSERT_NE(enemy, nullptr) << type;
        // typeid applied to a reference to a polymorphic class gives the class of the object
        // itself, not the declared Enemy.
        const Enemy& made = *enemy;
        EXPECT_EQ(typeid(made), *classes[i]) << type;
        // Truncated toward zero.
        std::unique_ptr<Enemy> fraction = EnemyManager::makeEnemy(nullptr, type + 0.75);
        ASSERT_NE(fraction, nullptr) << type;
        const Enemy& madeFromFraction = *fraction;
        EXPECT_EQ(typeid(madeFromFraction), *classes[i]) << type + 0.75;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0.9 and -0.5 both truncate to 0, and 40 is one past the last class. 4294967297 is 2^32 + 1,
    // which would become 1 if it were wrapped to 32 bits, and 2147483648 is one more than a 32-bit
    // int can hold. NaN and the infinities have no integer value at all, and C++ leaves the
    // conversion of a double outside the range of the int undefined, so each of these must give
    // null.
    for (double none : {0.0, 0.9, -1.0, -0.5, 40.0, 4294967297.0, 2147483648.0, -2147483647.0, nan, inf, -inf})
        EXPECT_EQ(EnemyManager::makeEnemy(nullptr, none), nullptr) << none;
}

TEST(EnemyConstruction, FourClassesExtendAnotherAndStartWithItsValues) {
    // The cast inside made() succeeds for type 4 because its class derives from Enemy3. The same
    // holds for the three lines below.
    EXPECT_NE(made<enemies::Enemy3>(4), nullptr);
    EXPECT_NE(made<enemies::Enemy9>(10), nullptr);
    EXPECT_NE(made<enemies::Enemy9>(11), nullptr);
    EXPECT_NE(made<enemies::Enemy38>(39), nullptr);

    // After init each has the body, sheet geometry and speeds that the class
    // it extends gives itself, and a type and sheet of its own.
    const struct {
        // Each row pairs a type with the type it extends. The sheet is its own, while the cell
        // width is one that both must have.
        double type, extended;
        const char* sheet;
        double cellWidth;
    } cases[] = {
        {4, 3, "enemysheet_goldonion", 56},
        {10, 9, "enemysheet_partysubmiddle", 46},
        {11, 9, "enemysheet_partysubfront", 46},
        {39, 38, "enemysheet_RocketMustard", 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<Enemy> extension = EnemyManager::makeEnemy(nullptr, c.type);
        const std::unique_ptr<Enemy> extended = EnemyManager::makeEnemy(nullptr, c.extended);
        ASSERT_TRUE(extension && extended);
        // Both need init first, since the sheet name is still empty on a newly made enemy.
        extension->init();
        extended->init();
        EXPECT_EQ(extension->type, c.type);
        EXPECT_EQ(extension->sheetName, c.sheet);
        EXPECT_EQ(extension->kindName, extended->kindName);
        // The width is checked against a written number as well as against the extended class, so
        // the same wrong value in both would still show.
        EXPECT_EQ(extension->cellWidth, c.cellWidth);
        EXPECT_EQ(extension->cellWidth, extended->cellWidth);
        EXPECT_EQ(extension->cellHeight, extended->cellHeight);
        EXPECT_EQ(extension->sheetColumns, extended->sheetColumns);
        EXPECT_EQ(extension->sheetRows, extended->sheetRows);
        EXPECT_EQ(extension->hitBox.width, extended->hitBox.width);
        EXPECT_EQ(extension->hitBox.height, extended->hitBox.height);
        EXPECT_EQ(extension->feetOffset, extended->feetOffset);
        EXPECT_EQ(extension->speed, extended->speed);
        EXPECT_EQ(extension->jumpSpeed, extended->jumpSpeed);
        EXPECT_EQ(extension->stunnable, extended->stunnable);
        EXPECT_EQ(extension->inFront, extended->inFront);
    }
    // The mustard rocket hits enemies under its own name.
    const auto bbq = made<enemies::Enemy38>(38), mustard = made<enemies::Enemy38>(39);
    bbq->init();
    mustard->init();
    // The names matter to the flying boss, which a blast named RocketMustard brings down from the
    // air and one named RocketBBQ doesn't.
    EXPECT_EQ(bbq->weaponName, "RocketBBQ");
    EXPECT_EQ(mustard->weaponName, "RocketMustard");
}

TEST(EnemyConstruction, ANewEnemyHoldsTheBaseDefaultsAndItsClassMembers) {
    // No init is called in this test, so these are the values from construction. The points show
    // the difference: 100 here, but 10 for the same onion after init.
    const auto onion = made<enemies::Enemy1>(1);
    EXPECT_EQ(onion->room, -1);
    EXPECT_EQ(onion->number, -1);
    EXPECT_EQ(onion->knockOutVy, -24);
    EXPECT_EQ(onion->knockOutSpeed, 3);
    EXPECT_TRUE(onion->staysDead);
    EXPECT_EQ(onion->tallyType, -1);
    EXPECT_EQ(onion->points, 100);
    EXPECT_TRUE(onion->hurtsOnTouch);
    EXPECT_EQ(onion->stompBounceVy, -16);
    EXPECT_EQ(onion->stompBounceGravity, 2);
    EXPECT_TRUE(onion->candleStun);
    EXPECT_EQ(onion->linkedNumber, -1);
    EXPECT_EQ(onion->group, -1);
    EXPECT_EQ(onion->dizzyEffectId, -1);
    EXPECT_FALSE(onion->unstunHopped);
    EXPECT_TRUE(onion->sheetName.empty()) << "the sheet comes with init, at spawn";

    // Swiss Zack holds its hit box heights before its spawn.
    const auto zack = made<enemies::Enemy25>(25);
    // The size is asserted before index 9 is read. The 17 entries equal the 17 x 1 cells of this
    // enemy's sheet.
    ASSERT_EQ(zack->crushBoxY.size(), 17u);
    EXPECT_EQ(zack->crushBoxY.front(), -6);
    EXPECT_EQ(zack->crushBoxY[9], 142);
    EXPECT_EQ(zack->crushBoxY.back(), 109);

    // Cheddar Mack's anchor is unset until his spawn finds it.
    const auto mack = made<enemies::Enemy26>(26);
    // NaN is unequal even to itself, so isnan is needed where EXPECT_EQ would fail.
    EXPECT_TRUE(std::isnan(mack->anchorX) && std::isnan(mack->anchorY) && std::isnan(mack->ropeLength));
    // This class has an anchorX of its own that hides the inherited one. The qualified name
    // reaches the inherited member, which must still hold the same default as the onion's.
    EXPECT_EQ(mack->Character::anchorX, onion->Character::anchorX) << "apart from the sprite anchor";
    EXPECT_EQ(mack->swingCycle.frames, std::vector<double>{16});
    // 36 equals the 18 x 2 cells of his sheet. Both lists are checked for length before single
    // entries are picked out of them.
    ASSERT_EQ(mack->hitBoxX.size(), 36u);
    ASSERT_EQ(mack->hitBoxY.size(), 36u);
    EXPECT_EQ(mack->hitBoxX[29], -1);
    EXPECT_EQ(mack->hitBoxX[33], -14);
    EXPECT_EQ(mack->hitBoxY[16], 10);

    const auto sarge = made<enemies::Enemy35>(35);
    EXPECT_EQ(sarge->blimpSetA.size(), 3u);
    ASSERT_EQ(sarge->blimpSetB.size(), 6u);
    // The extra parentheses keep the commas between the braces from being read as separators of
    // the macro's arguments.
    EXPECT_EQ(sarge->blimpSetB[3], (enemies::BlimpCall{5, 32, 21}));

    const auto radish = made<enemies::Enemy28>(28);
    EXPECT_EQ(radish->plantedBox.x, -2147483648.0);
    const auto rocket = made<enemies::Enemy38>(38);
    // Another member that hides an inherited one of the same name, so the two are checked
    // separately.
    EXPECT_EQ(rocket->heading, 2147483647);
    EXPECT_EQ(rocket->Character::heading, onion->Character::heading) << "apart from the look direction";
    EXPECT_EQ(rocket->rocketCycle.kind, 1);
    EXPECT_EQ(rocket->weaponName, "RocketBBQ");
    EXPECT_FALSE(rocket->rocketSound);
}

}  // namespace
