// The ten pick-ups in a small built room: what each is set up as, what
// collecting it is worth, the heart that stays, the balloon's bob, the gold
// helmet's bounces and the gummy worm's crawl, and a room of items drawn.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "GameItem.h"
#include "GameItems.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "ItemRoom.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "Room.h"
#include "SheetStore.h"
#include "SoundManager.h"
#include "UserData.h"

namespace {

using dumoGame::data::PropValue;
using dumoGame::models::GameItem;
using dumoGame::models::Rect;
using testsupport::ItemRoom;
using testsupport::LogCapture;

// The item of that type name made on tile (col, row) of the room.
GameItem& place(ItemRoom& room, const std::string& typeName, double col = 5, double row = 9) {
    // The type goes in by name and the spawn flag is false, so an item that starts airborne here
    // does so because of its own type. The default tile (5, 9) has its centre at x 5 * 32 + 16 =
    // 176 and y 304. The reference is only good while the room keeps the item, so a test that asks
    // about it after a pick-up holds on to the id instead.
    const double id = room.items().createItem(col, row, PropValue(typeName), 0, {}, false);
    GameItem* item = room.item(id);
    EXPECT_NE(item, nullptr) << typeName;
    return *item;
}

// The live pick-up pop-ups ("Item...Effect"), among the level's other effects.
std::vector<const dumoGame::models::Effect*> itemPopUps(const ItemRoom& room) {
    std::vector<const dumoGame::models::Effect*> popUps;
    // The list can hold empty slots, so each pointer is tested before its class name is read. The
    // pointers returned are borrowed from the effect manager.
    for (const dumoGame::models::Effect* effect : room.root.effectManager->liveList)
        if (effect && effect->className.starts_with("Item")) popUps.push_back(effect);
    return popUps;
}

// Both ends are included: frames(0, 23) gives 24 entries, one for each column of the coin's sheet.
// A first above last gives an empty list.
std::vector<double> frames(double first, double last) {
    std::vector<double> list;
    for (double f = first; f <= last; ++f) list.push_back(f);
    return list;
}

TEST(ItemClasses, EachTypeSetsItsSheetPictureBoxAndCycles) {
    std::vector<double> worm = frames(0, 10);
    // The way back starts at 10 again and stops at 1, so the worm's cycle has 11 + 10 = 21
    // entries: 10 stands twice in a row and 0 only once, at the start.
    for (double f = 10; f >= 1; --f) worm.push_back(f);
    // The origin is half the cell, rounded down: the can's 15 x 29 cell gives (7, 14). The anchor
    // shares its x but may differ in y, as with the daisy's 24 and 32, so the two pairs are listed
    // apart. Frame 99 in the flicker lists is the empty frame, and the hit box is given relative
    // to the item's position.
    const struct {
        const char* type;
        const char* sheet;
        double points;
        double cellWidth, cellHeight, columns;
        double originX, originY, anchorX, anchorY;
        Rect hitBox;
        std::vector<double> anim;
        std::vector<double> flicker;
        bool falls;
    } cases[] = {
        {"Coin", "item_coin", 5, 32, 32, 24, 16, 16, 16, 16, {-8, -8, 16, 16}, frames(0, 23), {5, 99}, false},
        {"DumoCoin", "item_dumocoin", 10, 50, 50, 28, 25, 25, 25, 25, {-12, -12, 24, 24}, frames(0, 27), {5, 99}, false},
        {"SargeCoin", "item_sargecoin", 10, 50, 50, 28, 25, 25, 25, 25, {-12, -12, 24, 24}, frames(0, 27), {5, 99}, false},
        {"RadishCoin", "item_radcoin", 10, 50, 60, 28, 25, 30, 25, 35, {-12, -12, 24, 24}, frames(0, 27), {5, 99}, false},
        {"Heart", "item_heart", 0, 36, 32, 24, 18, 16, 18, 16, {-8, -8, 16, 16}, frames(0, 23), {5, 99}, false},
        {"Daisy", "item_daisy", 10, 32, 48, 12, 16, 24, 16, 32, {-12, -12, 24, 24}, frames(0, 11), {5, 99}, false},
        {"Balloon", "item_balloon", 10, 30, 92, 1, 15, 46, 15, 18, {-12, -12, 24, 24}, {0}, {0, 99}, false},
        {"FizzoCan", "item_fizzocan", 10, 15, 29, 1, 7, 14, 7, 13, {-7, -12, 14, 24}, {0}, {0, 99}, false},
        {"GummyWorm", "item_gummyworm", 10, 33, 16, 11, 16, 8, 16, 8, {-12, -12, 24, 20}, worm, {0, 99}, true},
        {"GoldHelmet", "item_goldhelmet", 10, 50, 34, 28, 25, 17, 25, 18, {-12, -12, 24, 24}, frames(0, 27), {5, 99}, true},
    };
    // One room serves all the cases. The items pile up on the same tile, which does no harm
    // because nothing here is stepped or collected.
    ItemRoom room("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const GameItem& item = place(room, c.type);
        EXPECT_EQ(item.sheetName, c.sheet);
        EXPECT_EQ(item.name, std::string("_") + c.type);
        EXPECT_EQ(item.points, c.points);
        EXPECT_EQ(item.value, 1);
        EXPECT_EQ(item.cellWidth, c.cellWidth);
        EXPECT_EQ(item.cellHeight, c.cellHeight);
        EXPECT_EQ(item.sheetColumns, c.columns);
        EXPECT_EQ(item.sheetRows, 1);
        EXPECT_EQ(item.cellCenterX, c.originX);
        EXPECT_EQ(item.cellCenterY, c.originY);
        EXPECT_EQ(item.anchorX, c.anchorX);
        EXPECT_EQ(item.anchorY, c.anchorY);
        EXPECT_EQ(item.hitBox.x, c.hitBox.x);
        EXPECT_EQ(item.hitBox.y, c.hitBox.y);
        EXPECT_EQ(item.hitBox.width, c.hitBox.width);
        EXPECT_EQ(item.hitBox.height, c.hitBox.height);
        // These two are the same for each type, however large its picture. On row 9 an item's
        // centre is at y 304, so its feet are at 312, 8 pixels above the floor at 320.
        EXPECT_EQ(item.feetOffset, 8);
        EXPECT_EQ(item.halfWidth, 8);
        EXPECT_TRUE(item.saveWithRoom);
        // Only the worm and the helmet fall; the other eight keep to their tile.
        EXPECT_EQ(item.fallsFromSpawn, c.falls);
        EXPECT_EQ(item.animCycle.name, "anim");
        EXPECT_EQ(item.animCycle.frames, c.anim);
        EXPECT_EQ(item.flickerCycle.name, "flicker");
        EXPECT_EQ(item.flickerCycle.frames, c.flicker);
        EXPECT_EQ(item.cycleTable, nullptr);
    }
}

TEST(ItemClasses, CollectingScoresCountsAndSoundsByKind) {
    // A coin adds to the coin count and the eight special items to the special count, each by one.
    // The heart adds to neither and scores nothing, and it alone is still in the room afterwards.
    const struct {
        const char* type;
        double score, coins, specials;
        const char* sound;
        bool stays;
    } cases[] = {
        {"Coin", 5, 1, 0, "getcoin.wav", false},
        {"Heart", 0, 0, 0, "getheart.wav", true},
        {"DumoCoin", 10, 0, 1, "grabitem.wav", false},
        {"SargeCoin", 10, 0, 1, "grabitem.wav", false},
        {"RadishCoin", 10, 0, 1, "grabitem.wav", false},
        {"Daisy", 10, 0, 1, "grabitem.wav", false},
        {"Balloon", 10, 0, 1, "grabitem.wav", false},
        {"FizzoCan", 10, 0, 1, "grabitem.wav", false},
        {"GummyWorm", 10, 0, 1, "grabitem.wav", false},
        {"GoldHelmet", 10, 0, 1, "grabitem.wav", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case gets a room of its own, so the totals below are those of one pick-up and need
        // no subtracting.
        ItemRoom room("");
        dumoGame::data::UserData& user = *room.root.userData;
        GameItem& item = place(room, c.type);
        // Copied before the pick-up, since all items but the heart are gone after it and the
        // reference must not be read then.
        const double id = item.id;
        // The capture begins once the item has been made, so the sound message looked for below
        // comes from the pick-up.
        const LogCapture log;
        // The item's own rectangle is used as the touching one, so the overlap is certain. The
        // room was built empty, which makes slot 0 the item just placed.
        room.items().touchItems(room.root.itemManager->liveList[0]->getWorldRect());
        EXPECT_EQ(user.levelScore, c.score);
        EXPECT_EQ(user.levelCoins, c.coins);
        EXPECT_EQ(user.levelSpecialItems, c.specials);
        // The minimal game has none of the pick-up sounds: the sound manager
        // names the one it was asked for.
        EXPECT_TRUE(log.contains(std::string("Error Playing Sound: ") + c.sound + "."));
        EXPECT_EQ(room.item(id) != nullptr, c.stays);
        // The pop-up follows the player, 50 pixels above it.
        const std::vector<const dumoGame::models::Effect*> popUps = itemPopUps(room);
        // Fatal on purpose: the lines after it read popUps[0].
        ASSERT_EQ(popUps.size(), 1u);
        EXPECT_EQ(popUps[0]->className, std::string("Item") + c.type + "Effect");
        EXPECT_TRUE(popUps[0]->followPlayer);
        EXPECT_EQ(popUps[0]->offsetX, 0);
        EXPECT_EQ(popUps[0]->offsetY, -50);
    }
}

TEST(ItemClasses, CoinsCountForTheCoinChallengesAndDedodadisTag) {
    const struct {
        const char* customer;
        double tagged;
    } cases[] = {{"Dedodadi", 2}, {"Marty", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        // Each entry is type, column, row, with a bar between entries; type 1 is the coin, 2 the
        // heart and 3 the daisy. The items get the ids 1, 2 and so on in the order they are
        // written.
        ItemRoom room("1,3,9|1,4,9");
        room.root.player = std::make_unique<dumoGame::models::characters::CustomerChar>(&room.root);
        room.root.userData->whichCharacter = room.root.customers->indexOf(c.customer);
        // A name that is not found must not reach the pick-ups as a negative index, so the test
        // ends here in that case.
        ASSERT_GE(room.root.userData->whichCharacter, 0);
        room.item(1)->collect();
        room.item(2)->collect();
        dumoGame::managers::ChallengeManager& records = *room.root.challengeManager;
        EXPECT_EQ(records.getTally(0, 6), 2) << "the level's coin challenge";
        EXPECT_EQ(records.getBadgeTallies().at(0), c.tagged);
    }
}

TEST(ItemClasses, ThePlayersStepCollectsTheItemsItTouches) {
    ItemRoom room("1,5,9|1,12,9");
    room.root.player = std::make_unique<dumoGame::models::characters::CustomerChar>(&room.root);
    dumoGame::models::characters::CustomerChar& player = *room.root.player;
    // The centre of tile (5, 9), which is (176, 304), right on the first coin. The second coin is
    // at x 12 * 32 + 16 = 400, 224 pixels away.
    player.x = 5 * 32 + 16;
    player.y = 9 * 32 + 16;
    player.update();
    // The list itself gets shorter: the collected coin leaves no empty slot, so the one that
    // remains is at index 0.
    EXPECT_EQ(room.items().liveList.size(), 1u);
    EXPECT_EQ(room.root.userData->levelCoins, 1);
    EXPECT_EQ(room.items().liveList[0]->col, 12) << "the coin far from the player stays";
}

TEST(ItemClasses, AHeartHealsOnePointUpToTheMaximum) {
    ItemRoom room("2,3,9|2,4,9|2,5,9");
    room.root.player = std::make_unique<dumoGame::models::characters::CustomerChar>(&room.root);
    dumoGame::models::characters::CustomerChar& player = *room.root.player;
    // Two points short, so that one heart cannot fill the player up and a second collect of the
    // same heart would show as a wrong gain.
    player.health = player.maxHealth - 2;
    room.item(1)->collect();
    EXPECT_EQ(player.health, player.maxHealth - 1);
    // Id 1 can still be looked up because a collected heart stays in the room.
    room.item(1)->collect();
    EXPECT_EQ(player.health, player.maxHealth - 1) << "a taken heart heals no more";
    // The second heart reaches the maximum; the third would go one above it and must be held
    // there.
    room.item(2)->collect();
    room.item(3)->collect();
    EXPECT_EQ(player.health, player.maxHealth);
}

TEST(ItemClasses, ATakenHeartGivesNothingMoreAndComesBackWhole) {
    ItemRoom room("2,5,9");
    // The cast is unchecked and relies on type 2 in the room string being the heart.
    auto& heart = static_cast<dumoGame::models::items::GameItem_Heart&>(*room.item(1));
    EXPECT_EQ(heart.currentCycle().name, "anim");
    heart.collect();
    EXPECT_TRUE(heart.collected);
    EXPECT_EQ(heart.currentCycle().frames, std::vector<double>{99}) << "the empty frame";
    {
        // Sounds asked for: played, or counted as missing by the sound manager.
        const auto soundsAsked = [&] {
            // The two parts behave differently: the started names are emptied by each call, while
            // the missing counts keep adding up. A difference between two calls therefore shows
            // just the sounds asked for in between.
            int asked = int(room.game.audio.takeStartedNames().size());
            for (const auto& [name, count] : room.root.soundManager->missingSounds) asked += count;
            return asked;
        };
        room.game.audio.takeStartedNames();
        // The line above has thrown away the sounds of the first collect, so this holds the
        // missing total alone. Without that, the first pick-up's sounds could be counted here and
        // hide a second one.
        const int before = soundsAsked();
        heart.collect();
        // The second attempt is made both directly and through the manager's touch test, the way a
        // player standing on the heart would cause it.
        room.items().touchItems(heart.getWorldRect());
        EXPECT_EQ(soundsAsked(), before) << "no second sound";
    }
    EXPECT_EQ(itemPopUps(room).size(), 1u) << "no second pop-up";
    room.root.userData->levelScore = 0;

    room.root.changeRoom(1, 0, 0, 0, 0, 0);
    room.root.changeRoom(0, 0, 0, 0, 0, 0);
    // Looked up again after leaving for room 1 and coming back; the old reference is not used past
    // the room change, as the heart may be a new object under the same id.
    auto& again = static_cast<dumoGame::models::items::GameItem_Heart&>(*room.item(1));
    EXPECT_EQ(again.name, "_Heart");
    EXPECT_FALSE(again.collected);
    EXPECT_EQ(again.currentCycle().name, "anim");
}

TEST(ItemClasses, TheBalloonBobsAroundItsTileCentre) {
    ItemRoom room("");
    auto& balloon = static_cast<dumoGame::models::items::GameItem_Balloon&>(place(room, "Balloon", 5, 4));
    const double centre = 4 * 32 + 16;
    EXPECT_EQ(balloon.baseY, centre);
    double lowest = centre;
    double highest = centre;
    // A full swing takes 2 * pi * 16, about 100.5 steps, so 120 steps pass both turning points.
    for (int step = 1; step <= 120; ++step) {
        balloon.update();
        // With the centre at 144, step 10 gives sin(0.625) * 6 = 3.51, so y is 147.51 rounded to
        // 148. The sum is rounded, not the sine, and x never moves.
        EXPECT_EQ(balloon.y, std::round(std::sin(step / 16.0) * 6 + centre)) << step;
        EXPECT_EQ(balloon.y, std::floor(balloon.y)) << "whole pixels";
        EXPECT_EQ(balloon.row, std::floor(balloon.y / 32));
        EXPECT_EQ(balloon.x, 5 * 32 + 16);
        if (step == 1) {
            EXPECT_EQ(balloon.y, centre) << "sin(1/16) x 6 rounds to 0";
        }
        if (step == 10) {
            EXPECT_GT(balloon.y, centre) << "down first";
        }
        // y grows downwards, so the lowest place on screen is the largest y and the highest the
        // smallest.
        lowest = std::max(lowest, balloon.y);
        highest = std::min(highest, balloon.y);
    }
    // Step 25 rounds to 150 and step 75 to 138. Both are still in row 4, which covers y 128 to
    // 159.
    EXPECT_EQ(lowest, centre + 6);
    EXPECT_EQ(highest, centre - 6);
}

TEST(ItemClasses, AStillItemStaysOnItsTileWhateverTheSpawnSays) {
    ItemRoom room("");
    // The last argument is the spawn flag, true here, unlike in place(). The coin's own
    // fallsFromSpawn is false and wins.
    const double id = room.items().createItem(5, 4, PropValue(std::string("Coin")), 0, {}, true);
    GameItem& coin = *room.item(id);
    // The coin hangs well above the floor at y 320, so one that fell would have left y 144 within
    // these steps.
    for (int step = 0; step < 30; ++step) room.items().updateItems();
    EXPECT_EQ(coin.x, 5 * 32 + 16);
    EXPECT_EQ(coin.y, 4 * 32 + 16);
    EXPECT_FALSE(coin.airborne);
}

TEST(ItemClasses, TheGoldHelmetPopsUpAndBouncesWithCountedDropSounds) {
    ItemRoom room("");
    // place() passes a false spawn flag, so the helmet is airborne because its type falls by
    // itself.
    auto& helmet = static_cast<dumoGame::models::items::GameItem_GoldHelmet&>(place(room, "GoldHelmet", 5, 9));
    EXPECT_TRUE(helmet.airborne);
    EXPECT_EQ(helmet.vy, -12) << "it pops upwards";
    EXPECT_TRUE(helmet.bouncesOffFloors);

    const double floorY = 10 * 32;
    // The drop sounds asked for, in order: played, or counted as missing by
    // the sound manager (the minimal game has none of them).
    std::vector<std::string> drops;
    // How many misses of each name have been noted already. The manager keeps running totals, so a
    // count that goes from 2 to 3 must add one entry and not three.
    std::map<std::string, int> missingSeen;
    room.game.audio.takeStartedNames();
    // Has to run after every step: the totals say how often a sound was missed but not when, and
    // only the calls between steps give the order of the drops.
    const auto noteDrops = [&] {
        for (const std::string& name : room.game.audio.takeStartedNames())
            if (name.find("goldhelmet_drop") != std::string::npos) drops.push_back(name);
        for (const auto& [name, count] : room.root.soundManager->missingSounds)
            for (int& seen = missingSeen[name]; seen < count; ++seen)
                if (name.find("goldhelmet_drop") != std::string::npos) drops.push_back(name);
    };
    int bouncesSeen = 0;
    for (int step = 0; step < 300 && bouncesSeen < 5; ++step) {
        // A bounce is a change from falling or resting to rising within one step. The first pop is
        // not counted, as the speed is already -12 before the loop begins.
        const double vyBefore = helmet.vy;
        room.items().updateItems();
        noteDrops();
        EXPECT_LE(helmet.y + helmet.feetOffset, floorY) << "never inside the floor, step " << step;
        if (vyBefore >= 0 && helmet.vy < 0) ++bouncesSeen;
    }
    // One sound for each of the five bounces. Fatal, because the loop below indexes an array of
    // five names.
    ASSERT_EQ(drops.size(), 5u) << "it keeps bouncing";
    // The number in the name stops at 3, in step with dropCount: the fourth and fifth bounces
    // repeat the third sound.
    const char* expected[] = {"drop1.wav", "drop2.wav", "drop3.wav", "drop3.wav", "drop3.wav"};
    for (size_t i = 0; i < drops.size(); ++i) EXPECT_NE(drops[i].find(expected[i]), std::string::npos) << drops[i];
    EXPECT_EQ(helmet.dropCount, 3);
    EXPECT_EQ(helmet.x, 5 * 32 + 16) << "straight up and down";
}

TEST(ItemClasses, TheGummyWormFallsToTheFloorAndCrawlsOnItsStretchedFrames) {
    ItemRoom room("");
    // From row 6 the feet start at 6 * 32 + 16 + 8 = 216, leaving 104 pixels to fall to the floor
    // at 320.
    GameItem& worm = place(room, "GummyWorm", 5, 6);
    EXPECT_TRUE(worm.airborne);
    for (int step = 0; step < 60; ++step) {
        room.items().updateItems();
        // The speed follows the frame shown, also while the worm is falling: 0 on frames 0, 1, 9
        // and 10, and 1 on frames 2 to 8.
        const bool gathered = worm.frame == 0 || worm.frame == 1 || worm.frame == 9 || worm.frame == 10;
        EXPECT_EQ(worm.speed, gathered ? 0 : 1) << "frame " << worm.frame;
    }
    EXPECT_FALSE(worm.airborne);
    // Feet at 320 put the worm itself at y 312.
    EXPECT_EQ(worm.y + worm.feetOffset, 10 * 32) << "on the floor";
    EXPECT_EQ(worm.x, 5 * 32 + 16) << "no direction: it crawls in place";
}

// The parameter is a renderer's name, so the drawing test runs once for each renderer in the list
// at the end.
class ItemDrawing : public testing::TestWithParam<const char*> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so nothing is drawn on a screen
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(screen); }

    testsupport::OffscreenRenderer screen{GetParam(), 700, 416};
    engine::SheetStore sheets;  // outlives the room, which draws from it
};

TEST_P(ItemDrawing, TheRoomShowsItsItemsOnTheirTiles) {
    // Coins on tiles (5, 9) and (6, 9), a daisy on (9, 9), a heart without a sheet.
    ItemRoom room("1,5,9|1,6,9|3,9,9|2,12,9", screen.renderer(), &sheets);
    dumoGame::LevelView& view = *room.root.levelView;
    screen.target(700, 416, {0, 0, 0, 255});
    view.render(1, false);
    const testsupport::RgbaImage image = screen.read();
    // The renderer's name is part of the file name, so one run's picture does not replace
    // another's.
    testsupport::savePng(image, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("items-") + GetParam() + ".png"));

    // Turns a place in the room into a pixel of the picture by taking off the scroll. It holds the
    // first picture by reference, so the later check on the second one has to do this sum itself.
    const auto at = [&](double roomX, double roomY) {
        return image.at(int(roomX - view.scrollX), int(roomY - view.scrollY));
    };
    // A coin's 32 x 32 cell is centred on its position.
    EXPECT_TRUE(testsupport::near(at(5 * 32 + 16, 9 * 32 + 16), testsupport::kCoinColour));
    // The first coin's cell covers x 160 to 192 and y 288 to 320; this point is one pixel inside
    // its top left corner, and the next is two inside the bottom right corner of the second coin.
    EXPECT_TRUE(testsupport::near(at(5 * 32 + 1, 9 * 32 + 1), testsupport::kCoinColour));
    EXPECT_TRUE(testsupport::near(at(6 * 32 + 30, 9 * 32 + 30), testsupport::kCoinColour));
    // x 232 is 8 pixels past the second coin's right edge at 224, on a tile without an item.
    EXPECT_FALSE(testsupport::near(at(7 * 32 + 8, 9 * 32 + 16), testsupport::kCoinColour));
    // The daisy's 32 x 48 cell stands 8 pixels higher than its centre: from y 272 to 320.
    EXPECT_TRUE(testsupport::near(at(9 * 32 + 16, 9 * 32 - 14), testsupport::kDaisyColour));
    // The anchor puts the top at 304 - 32 = 272. The points above and here, y 274 and 318, lie two
    // pixels inside the cell, and the one below, y 270, two pixels above it.
    EXPECT_TRUE(testsupport::near(at(9 * 32 + 16, 9 * 32 + 30), testsupport::kDaisyColour));
    EXPECT_FALSE(testsupport::near(at(9 * 32 + 16, 9 * 32 - 18), testsupport::kDaisyColour));

    // A collected coin is no longer drawn.
    room.item(1)->collect();
    // The target is set up in black again for the second picture, so that the coin's absence is
    // judged on a fresh drawing.
    screen.target(700, 416, {0, 0, 0, 255});
    view.render(1, false);
    const testsupport::RgbaImage after = screen.read();
    EXPECT_FALSE(testsupport::near(after.at(int(5 * 32 + 16 - view.scrollX), int(9 * 32 + 16 - view.scrollY)),
                                   testsupport::kCoinColour));
}

// The last argument puts the renderer's name into the test's name. GoogleTest accepts only
// letters, digits and underscores there, and each name must be different.
INSTANTIATE_TEST_SUITE_P(Renderers, ItemDrawing, testing::ValuesIn(testsupport::kRendererNames),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
