// The cage and the flipped cage in a room of 24 x 13 tiles with its floor at
// row 11: placed at (10, 5), each stands on the floor as a solid block of 5
// x 6 tiles with its bars, spinner and (while still locked) its customer;
// opened by a signal, it frees and unlocks the customer, records the rescue
// and sends the player out of the level on its own side.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Cages.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelEffects.h"
#include "LevelSteps.h"
#include "LevelView.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "Room.h"
#include "TileManager.h"
#include "UserData.h"

namespace {

using dumoGame::models::Effect;
using testsupport::ObjectRoom;
using testsupport::playSteps;
namespace effects = dumoGame::models::effects;
namespace objects = dumoGame::models::objects;

// The customer caged in level 0's first cage.
double cagedCustomer(const dumoGame::GameRoot& root) { return root.customers->indexUnlockedAt(0, 1); }

// Every customer locked but those of `unlocked`.
void setUnlocked(dumoGame::GameRoot& root, const std::vector<double>& unlocked) {
    std::vector<double>& list = root.userData->customersUnlocked;
    list.assign(28, 0);
    for (const double index : unlocked) list[size_t(index)] = 1;
}

// The cage's block by row, top to bottom: how many of its five cells are solid.
std::vector<int> solidCellsByRow(const dumoGame::GameRoot& root) {
    std::vector<int> counts;
    for (double row = 5; row <= 10; ++row) {
        int solid = 0;
        for (double col = 10; col <= 14; ++col) solid += root.tileManager->getTile(col, row, "collision") == 1;
        counts.push_back(solid);
    }
    return counts;
}

// An effect's class and its place relative to the cage, with its flags.
std::string describe(const Effect* effect, const objects::GameObject19& cage) {
    if (!effect) return "none";
    std::string text = effect->className + " " + engine::numberToString(effect->x - cage.x) + "," +
                       engine::numberToString(effect->y - cage.y);
    if (const auto* bars = dynamic_cast<const effects::CageBarsEffect*>(effect)) text += bars->open ? " open" : "";
    if (const auto* customer = dynamic_cast<const effects::CageCustomerEffect*>(effect))
        text += " facing " + engine::numberToString(customer->facing) + " label " + customer->label +
                (customer->opened ? " freed" : "");
    return text;
}

std::vector<std::string> describeEffects(const dumoGame::GameRoot& root, const objects::GameObject19& cage) {
    std::vector<std::string> texts;
    for (const double id : {cage.backBarsId, cage.customerEffectId, cage.frontBarsId, cage.spinnerId})
        texts.push_back(id == -1 ? "none" : describe(root.effectManager->getEffect(id), cage));
    return texts;
}

TEST(Cages, OpeningACageRescuesItsCustomerAndSendsThePlayerOut) {
    const struct {
        double type;
        bool customerUnlocked;
        std::vector<std::string> closed;
        std::vector<std::string> open;
        double exitFromCage;
    } cases[] = {
        {19, false,
         {"CageBackBarsEffect 4,32", "CageCustomerEffect 64,128 facing -1 label 1", "CageFrontBarsEffect 4,0",
          "CageSpinnerEffect 64,0"},
         {"CageBackBarsEffect 4,32 open", "CageCustomerEffect 64,128 facing -1 label 1 freed",
          "CageFrontBarsEffect 4,0 open", "CageSpinnerEffect 64,0 open"},
         -50},
        {20, false,
         {"CageBackBarsEffect 44,32", "CageCustomerEffect 64,128 facing 1 label 1", "CageFrontBarsEffect 44,0",
          "CageSpinnerEffect 64,0"},
         {"CageBackBarsEffect 44,32 open", "CageCustomerEffect 64,128 facing 1 label 1 freed",
          "CageFrontBarsEffect 44,0 open", "CageSpinnerEffect 64,0 open"},
         178},
        {19, true,
         {"CageBackBarsEffect 4,32", "none", "CageFrontBarsEffect 4,0", "CageSpinnerEffect 64,0"},
         {"CageBackBarsEffect 4,32 open", "none", "CageFrontBarsEffect 4,0 open", "CageSpinnerEffect 64,0 open"},
         -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::numberToString(c.type) + (c.customerUnlocked ? " unlocked" : " locked"));
        ObjectRoom room("");
        dumoGame::GameRoot& root = room.root;
        const double customer = cagedCustomer(root);
        ASSERT_GE(customer, 2) << "a customer the minimal game starts locked";
        setUnlocked(root, c.customerUnlocked ? std::vector<double>{0, 1, customer} : std::vector<double>{0, 1});
        // A rescue challenge of the level for the cage's number.
        dumoGame::data::Challenge rescue;
        rescue.world = 0;
        rescue.number = 1;
        rescue.type = "rescue";
        rescue.whichCustomer = 1;
        root.challengeManager->challenges.push_back(rescue);
        root.dataManager->currentRoom->objectArray = {{dumoGame::data::PropValue(c.type), dumoGame::data::PropValue(10.0),
                                                       dumoGame::data::PropValue(5.0), dumoGame::data::PropValue(0.0),
                                                       dumoGame::data::PropValue(1.0)}};
        root.dataManager->currentRoom->initialized = false;
        root.dataManager->initRoom(0);
        auto& cage = dynamic_cast<objects::GameObject19&>(*room.object(1));
        EXPECT_EQ(cage.customerIndex, customer);
        EXPECT_EQ(describeEffects(root, cage), c.closed);
        EXPECT_EQ(solidCellsByRow(root), (std::vector<int>{5, 5, 5, 5, 5, 5}));

        room.objects().signalObject(0, 1, false, 1, false);
        EXPECT_TRUE(cage.deactivating);
        EXPECT_EQ(describeEffects(root, cage), c.open);
        const dumoGame::data::UserData& user = *root.userData;
        EXPECT_EQ(user.levelRescuedCustomer, customer);
        EXPECT_EQ(user.rescuedWasUnlocked, c.customerUnlocked);
        EXPECT_TRUE(user.isCustomerUnlocked(customer));
        EXPECT_TRUE(user.isChallengeCompleted(0, 1)) << "the rescue is recorded";
        const auto& player = *root.player;
        EXPECT_TRUE(player.levelFinished);
        EXPECT_EQ(player.exitName, "cage");
        EXPECT_EQ(player.exitTargetX, cage.x + c.exitFromCage);
        EXPECT_EQ(player.cageCustomerId, cage.customerEffectId);

        // One step of its one-frame cycle: open, with its top and bottom rows still solid.
        playSteps(root, 2);
        EXPECT_TRUE(cage.inactive);
        EXPECT_EQ(solidCellsByRow(root), (std::vector<int>{5, 0, 0, 0, 0, 5}));

        // Its effects go with it.
        const std::vector<double> ids{cage.backBarsId, cage.frontBarsId, cage.spinnerId, cage.customerEffectId};
        room.objects().removeObject(1, false);
        for (const double id : ids) EXPECT_EQ(root.effectManager->getEffect(id), nullptr) << id;
    }
}

// Playing Dadire, opening a cage on level 9 records the tag "dadire"; on any
// other level, or with any other customer, it does not.
TEST(Cages, DadireOpeningACageOnLevelNineEarnsItsTag) {
    const struct {
        const char* customer;
        double level;
        double tally;
    } cases[] = {{"Dadire", 9, 1}, {"Dadire", 8, 0}, {"Marty", 9, 0}};
    for (const auto& c : cases) {
        ObjectRoom room("19,10,5,0,1");
        dumoGame::GameRoot& root = room.root;
        dumoGame::data::Challenge badge;
        badge.type = "tagged";
        badge.tagName = "dadire";
        badge.targetAmount = 5;
        root.challengeManager->badges.push_back(badge);
        root.userData->whichCharacter = root.customers->indexOf(c.customer);
        root.player->init();
        root.dataManager->levelNumber = c.level;
        room.objects().signalObject(0, 1, false, 1, false);
        EXPECT_EQ(root.challengeManager->badges.back().tally, c.tally) << c.customer << " on level " << c.level;
    }
}

// A cage off screen still plays its change of state; it is drawn only while
// its column is within five of the view's.
TEST(Cages, ACageOffScreenStillOpens) {
    ObjectRoom room("19,10,5,0,1");
    auto& cage = *room.object(1);
    const dumoGame::LevelView& view = *room.root.levelView;
    cage.col = view.lastCol + 5;
    EXPECT_FALSE(cage.isOnScreen());
    room.objects().signalObject(0, 1, false, 1, false);
    playSteps(room.root, 2);
    EXPECT_TRUE(cage.inactive);
    cage.col = view.lastCol + 4;
    EXPECT_TRUE(cage.isOnScreen());
    cage.col = view.firstCol - 4;
    EXPECT_TRUE(cage.isOnScreen());
}

}  // namespace
