// The player's configuration: the customer's record, the tables of
// customerchar.json, and what a re-run of init or a removal leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "Audio.h"
#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "PlayerRoom.h"
#include "UserData.h"

namespace {

using dumoGame::models::Rect;
using dumoGame::models::characters::CustomerChar;
using testsupport::LoadedGame;
using testsupport::LogCapture;

// Writes the bytes as they are, with no newline or terminator added, so an empty string gives an
// empty file and control characters reach the parser.
void writeText(const std::filesystem::path& path, const std::string& text) {
    testsupport::writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The synthetic game's torso offsets, one a foot cell.
const std::vector<double> kTorsoOffsetsX{0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 2, 3, 2, 1, 2, 3, 2, 1};
// Runs parallel to the x list, with the foot cell as index into both. At cell 10, for example, the
// torso shifts by 2 in x and by -1 in y. Both lists have 18 entries, for cells 0 to 17.
const std::vector<double> kTorsoOffsetsY{0, -1, -2, 0, 0, 0, 0, 0, 0, 0, -1, -2, -1, 0, -1, -2, -1, 0};

// Compares field by field, so that a failure names the side that differs.
void expectRect(const Rect& rect, const Rect& expected) {
    EXPECT_EQ(rect.x, expected.x);
    EXPECT_EQ(rect.y, expected.y);
    EXPECT_EQ(rect.width, expected.width);
    EXPECT_EQ(rect.height, expected.height);
}

TEST(PlayerConfig, TakesSkillWeaponAndNumbersFromTheCustomer) {
    testsupport::PlayerRoom room(testsupport::kBox);
    struct Case {
        const char* name;
        const char* skill;
        const char* weapon;
    };
    // One customer for each skill, all played in the same room. What one customer sets must not
    // leak into the next: James turns pushSkill on, and Viru after him must have it off again.
    for (const Case& c : {Case{"Marty", "none", "swing1"}, Case{"Didida", "walljump", "melee"},
                          Case{"Dadire", "glide", "swing1"}, Case{"Peggy", "doublejump", "whip"},
                          Case{"Kingsley", "pound", "whip"}, Case{"James", "push", "swing1"},
                          Case{"Viru", "crawl", "whip"}}) {
        SCOPED_TRACE(c.name);
        room.choose(c.name);
        const CustomerChar& player = room.player();
        const dumoGame::data::CustomerDataFile* customer = player.currentCustomer();
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->name, c.name);
        EXPECT_EQ(player.skill, c.skill);
        EXPECT_EQ(player.weaponType, c.weapon);
        // The flags and the head height are derived from the skill and must agree with it: only a
        // crawler gets the lower head of 50, the others have 60.
        EXPECT_EQ(player.pushSkill, player.skill == "push");
        EXPECT_EQ(player.canCrawl, player.skill == "crawl");
        EXPECT_EQ(player.headHeight, player.skill == "crawl" ? 50 : 60);
        // These are compared with the customer's own record, so the test holds for any values in
        // it. The run speed feeds both the base and the maximum speed, while the momentum cap is a
        // separate, top speed.
        EXPECT_EQ(player.jumpSpeed, customer->jumpSpeed);
        EXPECT_EQ(player.jumpGravity, customer->jumpGravity);
        EXPECT_EQ(player.baseRunSpeed, customer->runSpeed);
        EXPECT_EQ(player.maxSpeed, customer->runSpeed);
        EXPECT_EQ(player.topRunSpeed, customer->momentumCap);
        EXPECT_EQ(player.decelInterval, customer->skidDecayInterval);
        EXPECT_EQ(player.decelStep, customer->skidDecayAmount);
        EXPECT_EQ(player.fireInterval, customer->fireInterval);
        // The body and the posture boxes are the same for every customer.
        EXPECT_EQ(player.feetOffset, 15);
        EXPECT_EQ(player.heightInTiles, 5);
        EXPECT_EQ(player.stunDuration, 60);
        EXPECT_EQ(player.maxHealth, 3);
        EXPECT_TRUE(player.checksCeilingSlopes);
        // The standing box spans -63 to 10 in height and the ducking box -20 to 10. The lower edge
        // is the same, so ducking lowers the head without moving the feet.
        expectRect(player.standBox, {-8, -63, 16, 73});
        expectRect(player.airBox, {-8, -63, 16, 73});
        expectRect(player.duckBox, {-8, -20, 16, 30});
    }
    // Dadire's own numbers, as its record sets them.
    room.choose("Dadire");
    // Literal values catch a record that was read wrongly; the comparisons above would miss that,
    // as both of their sides come from the same record.
    EXPECT_EQ(room.player().jumpSpeed, -19);
    EXPECT_EQ(room.player().jumpGravity, 1);
    EXPECT_EQ(room.player().maxSpeed, 7);
    EXPECT_EQ(room.player().decelStep, 0.7);
    EXPECT_EQ(room.player().fireInterval, 3);
}

// A customer outside the roster leaves the defaults, also after a crawler was
// played: init forgets the customer read before.
TEST(PlayerConfig, ACustomerOutsideTheRosterKeepsTheDefaults) {
    testsupport::PlayerRoom room(testsupport::kBox, "Viru");
    // Makes sure there is crawler state to lose before init runs again.
    ASSERT_TRUE(room.player().canCrawl);
    // Covers an index below the roster, two beyond it and one that is not a number. NaN compares
    // false with everything, so a plain check for too low or too high would let it through to the
    // lookup.
    for (const double index : {-1.0, 28.0, 1e9, std::nan("")}) {
        room.game.root->userData->whichCharacter = index;
        // Runs init again on the same player object, so every value below has to be reset and not
        // merely left at its initial state.
        room.player().init();
        const CustomerChar& player = room.player();
        EXPECT_EQ(player.currentCustomer(), nullptr);
        // The two defaults differ: the skill falls back to none, the weapon to unknown.
        EXPECT_EQ(player.skill, "none");
        EXPECT_EQ(player.weaponType, "unknown");
        EXPECT_FALSE(player.canCrawl);
        EXPECT_EQ(player.headHeight, 60);
        EXPECT_EQ(player.jumpSpeed, -23);
        EXPECT_EQ(player.maxSpeed, 8);
        EXPECT_EQ(player.baseRunSpeed, 8);
        EXPECT_EQ(player.decelStep, 1);
    }
}

TEST(PlayerConfig, TheRootReadsTheTableIntoEveryPlayerItMakes) {
    LoadedGame game;
    ASSERT_TRUE(game.loaded);
    // The first pass checks the player made by loading, the second the one made by
    // createLevelObjects at the end of the first.
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        // Fetched anew in each pass, because a reference to the earlier player must not be used
        // once the level objects are made again.
        const CustomerChar& player = *game.root->player;
        EXPECT_TRUE(player.cycles.contains("standCycleFrames"));
        // The animation reads its cycles through this pointer, which must aim at this player's own
        // map and not at that of a player made before.
        EXPECT_EQ(player.cycleTable, &player.cycles);
        EXPECT_EQ(player.torsoOffsetsX, kTorsoOffsetsX);
        EXPECT_EQ(player.torsoOffsetsY, kTorsoOffsetsY);
        EXPECT_EQ(player.meleeFrameRange, (std::vector<double>{1, 3, 5}));
        expectRect(player.stompRect, {-10, 0, 20, 10});
        expectRect(player.poundRect, {-20, -10, 40, 30});
        expectRect(player.meleeAttackRect, {0, -40, 40, 30});
        // Keys the table does not have leave empty lists and empty rectangles.
        EXPECT_TRUE(player.shoot_pistol_offsetsX.empty());
        EXPECT_TRUE(player.whipFrameRange.empty());
        expectRect(player.whipAttackRect, {0, 0, 0, 0});
        const LogCapture quiet;
        game.root->createLevelObjects();
    }
}

// Every foot cell the synthetic game's cycles show (a missing foot cycle
// shows the stand cycle) has a torso offset, so an attack on the run puts the
// torso, its hits and its shots at a place, as a real game does.
TEST(PlayerConfig, TheTestGameShiftsTheTorsoAtEveryFootCell) {
    LoadedGame game;
    ASSERT_TRUE(game.loaded);
    CustomerChar& player = *game.root->player;
    player.attacking = true;
    for (const auto& [key, cycle] : player.cycles) {
        // Only the foot cycles and the stand cycle supply foot cells; the other cycles are
        // skipped.
        if (!key.starts_with("foot_") && key != "standCycleFrames") continue;
        std::vector<double> cells = cycle.frames;
        // A cycle of kind 1 gives its cells as a range with both ends included, so a range from 10
        // to 17 adds eight cells to those listed one by one.
        if (cycle.kind == 1)
            for (double cell = cycle.start; cell <= cycle.end; ++cell) cells.push_back(cell);
        for (const double cell : cells) {
            player.footFrame = cell;
            // A cell without an offset shows up as a number that is not finite, and that would
            // spread to every position worked out from the torso.
            EXPECT_TRUE(std::isfinite(player.torsoOffsetX()) && std::isfinite(player.torsoOffsetY()))
                << key << " cell " << cell;
        }
    }
}

TEST(PlayerConfig, ATableWithoutTheStandCycleIsReadButRefused) {
    LoadedGame game;
    const auto path = game.dir.path() / "player.json";
    // Valid JSON that lacks only the stand cycle, with rectangles of three, five and four numbers
    // to show which one is accepted.
    writeText(path, R"({"runCycleFrames": ["run",1,1,0,0,2,9], "torsoOffsetsX": [4, "x", true, null],
                                     "whip_attackRect": [1,2,3], "swing_attackRect": [1,2,3,4,5],
                                     "other_attackRect": [5,6,7,8]})");
    CustomerChar& player = *game.root->player;
    // False does not mean that nothing changed: this table is stored although it is refused,
    // unlike the unreadable ones in the next test.
    EXPECT_FALSE(player.loadConfig(path.string()));
    EXPECT_TRUE(player.cycles.contains("runCycleFrames"));
    // The stand cycle came with the game's own table, so its absence shows that a load replaces
    // the cycles and does not merge them.
    EXPECT_FALSE(player.cycles.contains("standCycleFrames"));
    // Elements that are not numbers read as 0, a bool as 1.
    EXPECT_EQ(player.torsoOffsetsX, (std::vector<double>{4, 0, 1, 0}));
    // A list missing from the new table is emptied and does not keep its earlier 18 values.
    EXPECT_TRUE(player.torsoOffsetsY.empty());
    // A rectangle is exactly four numbers.
    expectRect(player.whipAttackRect, {0, 0, 0, 0});
    expectRect(player.swingAttackRect, {0, 0, 0, 0});
    expectRect(player.otherAttackRect, {5, 6, 7, 8});
}

TEST(PlayerConfig, AnUnreadableTableLeavesTheTablesAsTheyWere) {
    LoadedGame game;
    CustomerChar& player = *game.root->player;
    // The folder does not exist either, so opening fails with the system's own message, which the
    // log must pass on.
    const std::string missing = (game.dir.path() / "none" / "customerchar.json").string();
    {
        const LogCapture log;
        EXPECT_FALSE(player.loadConfig(missing));
        EXPECT_TRUE(log.contains("Cannot read " + missing + ": No such file or directory (import the game again)"));
    }
    // Cut short, or not JSON at all: refused, and said so.
    const auto broken = game.dir.path() / "broken.json";
    // The last text breaks off after a 9 in the torso offsets. If values were stored while
    // reading, that 9 would show up in the check at the end.
    for (const char* text : {R"({"standCycleFrames": ["stand",2,1,0,0,[0,)", "", "\x01\x02", R"({"torsoOffsetsX": [9)"}) {
        writeText(broken, text);
        // A new capture for each text, so the count of one message belongs to this file alone.
        const LogCapture log;
        EXPECT_FALSE(player.loadConfig(broken.string()));
        EXPECT_EQ(log.count("Cannot read " + broken.string() + ": not valid JSON"), 1u);
    }
    // Of another shape: refused, and said why.
    for (const auto& [text, why] : {std::pair{R"({"standCycleFrames": 5})", R"("standCycleFrames" is a number)"},
                                    std::pair{R"({"torsoOffsetsX": {"0": 9}})", R"("torsoOffsetsX" is an object)"},
                                    std::pair{"[9]", "it is a list, not an object"}}) {
        writeText(broken, text);
        const LogCapture log;
        EXPECT_FALSE(player.loadConfig(broken.string()));
        EXPECT_EQ(log.count("Cannot read " + broken.string() + ": " + why), 1u) << text;
    }
    // After all the refusals the tables still hold what the game loaded first, so a table must be
    // parsed and its shape checked before any of it is stored.
    EXPECT_TRUE(player.cycles.contains("standCycleFrames"));
    EXPECT_EQ(player.torsoOffsetsX, kTorsoOffsetsX);
}

TEST(PlayerConfig, RemovalStopsTheLoopsAndForgetsTheGrab) {
    LoadedGame game;
    CustomerChar& player = *game.root->player;
    // The test keeps its own share of each channel, so it can still read the finished flag after
    // the player has let go of its pointers.
    const auto pound = std::make_shared<engine::SoundChannel>();
    const auto slide = std::make_shared<engine::SoundChannel>();
    const auto ambient = std::make_shared<engine::SoundChannel>();
    player.poundSound = pound;
    player.slideSound = slide;
    player.ambientSound = ambient;
    player.onRemove();
    // Both halves matter: the loops must be stopped, since dropping the pointer alone would not
    // show that, and the pointers must be cleared.
    EXPECT_TRUE(pound->finished && slide->finished && ambient->finished);
    EXPECT_FALSE(player.poundSound || player.slideSound || player.ambientSound);
    EXPECT_EQ(player.grabbedObject, nullptr);
    EXPECT_TRUE(player.isPlayer());
}

}  // namespace
