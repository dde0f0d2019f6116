// The object manager over small built rooms: the class of each type number,
// the ids and numbers that rows take, the sheets, removals, signals, landing
// on platforms, riders that outlive or leave what they ride, the rows the
// objects write back and the checkpoint that keeps them.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Berries.h"
#include "Blimps.h"
#include "CheckpointData.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LogCapture.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "ObjectRoom.h"
#include "PropValueToNumber.h"
#include "PushableBoulder.h"
#include "Room.h"
#include "SwitchAndDoor.h"

namespace {

using dumoGame::data::PropRow;
using dumoGame::data::PropValue;
using dumoGame::managers::ObjectManager;
using dumoGame::models::Character;
using dumoGame::models::GameObject;
using testsupport::addObject;
using testsupport::LogCapture;
using testsupport::ObjectRoom;
using testsupport::rowText;
namespace objects = dumoGame::models::objects;

// Every live object, in live-list order, as "id:type#number".
std::vector<std::string> liveObjects(const ObjectManager& objects) {
    std::vector<std::string> texts;
    for (const GameObject* object : objects.liveList)
        texts.push_back(object ? engine::numberToString(object->id) + ":" + engine::numberToString(object->type) +
                                     "#" + engine::numberToString(object->number)
                               : "null");
    return texts;
}

// A platform that keeps its riders on its deck every step, as the blimps do:
// a rider it still listed after the rider was deleted would be written to.
struct DeckPlatform : GameObject {
    using GameObject::GameObject;
    void update() override {
        for (Character* rider : riders) rider->y = y - 40;
    }
};

TEST(ObjectManager, EachTypeNumberMakesItsClass) {
    ObjectRoom room("");
    ObjectManager& objects = room.objects();
    const struct {
        double type;
        const char* name;
        const char* sheet;
    } classes[] = {
        {1, "Cage Pulley", "object_cagepulley"},
        {2, "Pushable Boulder", "object_pushboulder"},
        {3, "Ladder", "ladder_sheet"},
        {4, "Static Blimp", "object_blimp_static"},
        {5, "Static Blimp Small", "object_blimp_static_small"},
        {6, "Horizonal Blimp", "object_blimp_horizontal"},
        {7, "Horizonal Blimp Small", "object_blimp_horizontal_small"},
        {8, "Vertical Blimp", "object_blimp_vertical"},
        {9, "Vertical Blimp Small", "object_blimp_vertical_small"},
        {10, "Circular Blimp", "object_blimp_circular"},
        {11, "Circular Blimp Small", "object_blimp_circular_small"},
        {12, "Dropping Blimp", "object_blimp_drop"},
        {13, "Dropping Blimp Small", "object_blimp_drop_small"},
        {14, "Drop Berry", "object_dropberry"},
        {15, "On Berry", "object_onberry"},
        {16, "Off Berry", "object_offberry"},
        {17, "Switch", "object_switch"},
        {18, "Door", "object_door"},
        {19, "Cage", "object_cage"},
        {20, "Cage Flipped", "object_cageflipped"},
        {21, "Cracker Block 1", "object_crackerblock1"},
        {22, "Cracker Block 2", "object_crackerblock2"},
        {23, "Cracker Block 3", "object_crackerblock3"},
        {24, "Cracker Block 4", "object_crackerblock4"},
        {25, "Cracker Block 5", "object_crackerblock5"},
        {26, "Cheese Cannon", "object_cheesecannon"},
        {27, "BBQ Quicksauce", "object_bbqsauce"},
        {28, "Checkpoint", "object_checkpoint"},
        {29, "Start Fight", "blanksprite_sheet"},
        {30, "End Fight", "blanksprite_sheet"},
        {31, "Spike Bed", "object_spikebed"},
        {32, "Rainbow Sauce", "object_rainbowsauce"},
        {33, "Training Sensor", "blanksprite_sheet"},
    };
    std::vector<const std::type_info*> seen;
    for (const auto& c : classes) {
        std::unique_ptr<GameObject> object = objects.makeObject(c.type);
        ASSERT_NE(object, nullptr) << c.type;
        object->init();
        EXPECT_EQ(object->type, c.type);
        EXPECT_EQ(object->displayName, c.name);
        EXPECT_EQ(object->sheetName, c.sheet);
        const GameObject& made = *object;
        for (const std::type_info* other : seen) EXPECT_NE(*other, typeid(made)) << c.name << " has a class of its own";
        seen.push_back(&typeid(made));
        EXPECT_TRUE(object->active) << c.name;
    }

    // The type is truncated toward zero; anything outside 1 to 33 makes nothing.
    std::unique_ptr<GameObject> offBerry = objects.makeObject(16.9);
    ASSERT_NE(offBerry, nullptr);
    const GameObject& made = *offBerry;
    EXPECT_EQ(typeid(made), typeid(objects::GameObject16));
    EXPECT_NE(dynamic_cast<objects::GameObject15*>(offBerry.get()), nullptr) << "the Off Berry is an On Berry";
    for (const double type : {0.0, 0.5, 0.99, -1.0, 33.99 + 0.02, 34.0, 1e300,
                              std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(objects.makeObject(type), nullptr) << type;
    EXPECT_NE(objects.makeObject(33.99), nullptr);
}

TEST(ObjectManager, RowsSpawnObjectsWhoseIdsAndNumbersFollowTheRows) {
    const LogCapture log;
    // A switch, a gap (type 0), an empty row, a door, an unlisted type, a
    // switch given a fractional type, and a row without column and row.
    ObjectRoom room("17,2,10,0|0,3,10||18,6,9,0,0| 40 ,7,10|17.9,9,10,5,1|8");
    ObjectManager& objects = room.objects();
    EXPECT_TRUE(log.contains("OBJECT DOESN'T EXIST: GameObject40"));
    EXPECT_EQ(liveObjects(objects), (std::vector<std::string>{"1:17#1", "4:18#4", "6:17#6", "7:8#7"}));
    EXPECT_EQ(objects.idCounter, 7);

    const GameObject& door = *room.object(4);
    EXPECT_EQ(door.col, 6);
    EXPECT_EQ(door.row, 9);
    EXPECT_EQ(door.x, 6 * 32 + 16) << "the centre of its tile";
    EXPECT_EQ(door.y, 9 * 32 + 16);
    EXPECT_EQ(door.spawnY, door.y);
    EXPECT_EQ(door.prevX, door.x);
    EXPECT_EQ(door.prevY, door.y);
    EXPECT_EQ(door.room, 0);
    EXPECT_EQ(room.object(7)->col, 0) << "a missing column reads as 0";
    EXPECT_EQ(room.object(7)->row, 0);
    EXPECT_NE(dynamic_cast<objects::GameObject17*>(room.object(6)), nullptr);

    // One sheet entry per class, in the order the classes came.
    EXPECT_EQ(objects.sheetKeys, (std::vector<double>{17, 18, 8}));
    EXPECT_EQ(objects.sheetList.size(), 3u);
    EXPECT_EQ(room.object(1)->sheetIndex, 0);
    EXPECT_EQ(room.object(4)->sheetIndex, 1);
    EXPECT_EQ(room.object(6)->sheetIndex, 0);
    EXPECT_EQ(room.object(7)->sheetIndex, 2);

    // Objects made later follow the last row.
    EXPECT_EQ(objects.createObject(12, 3, 4, 0, 8, {}), 8);
    EXPECT_EQ(objects.createObject(12, 3, 0, 0, 9, {}), 9) << "an unlisted type still uses up its id";
    EXPECT_EQ(objects.createObject(13, 3, 4, 0, 10, {}), 10);
    EXPECT_EQ(room.object(10)->sheetIndex, 3);
    EXPECT_EQ(room.object(8)->sheetIndex, 3);

    // Rows without any value (a list grown by a saved row) take their ids too.
    // The switches keep their rows as they leave, so they go before the rows are replaced.
    objects.removeAllObjects();
    dumoGame::data::DataManager& data = *room.root.dataManager;
    data.currentRoom->objectArray = {{}, {PropValue(18.0), PropValue(3.0), PropValue(9.0)}, {}};
    data.currentRoom->initialized = false;
    data.initRoom(0);
    EXPECT_EQ(liveObjects(objects), std::vector<std::string>{"2:18#2"});
    EXPECT_EQ(objects.idCounter, 3);
}

TEST(ObjectManager, RemovedObjectsLeaveTheListsAndLiveUntilTheNextUpdate) {
    ObjectRoom room("18,2,10|18,4,10|18,6,10|18,8,10");
    ObjectManager& objects = room.objects();
    GameObject* third = room.object(3);
    objects.removeObject(3, true);
    EXPECT_EQ(liveObjects(objects), (std::vector<std::string>{"1:18#1", "2:18#2", "null", "4:18#4"}));
    EXPECT_EQ(objects.findObject(3, 0), nullptr) << "its slot is kept, empty";
    EXPECT_EQ(objects.idMap.count(3), 0u);
    ASSERT_EQ(objects.graveyard.size(), 1u);
    EXPECT_EQ(objects.graveyard.front().get(), third) << "alive until the next update";
    objects.removeObject(3, false);
    objects.removeObject(99, false);
    EXPECT_EQ(liveObjects(objects), (std::vector<std::string>{"1:18#1", "2:18#2", "null", "4:18#4"}));

    objects.removeObject(2, false);
    EXPECT_EQ(liveObjects(objects), (std::vector<std::string>{"1:18#1", "null", "4:18#4"}));
    EXPECT_EQ(objects.findObject(4, 0), room.object(4));
    EXPECT_EQ(objects.findObject(4, 1), nullptr) << "another room's number";
    objects.updateObjects();
    EXPECT_TRUE(objects.graveyard.empty());

    // A removal by room keeps the other rooms' objects, and their sheets.
    objects.createObject(3, 3, 4, 1, 1, {});
    objects.removeObjectsInRoom(1, false, false);
    EXPECT_EQ(liveObjects(objects), (std::vector<std::string>{"1:18#1", "null", "4:18#4"}));
    EXPECT_EQ(objects.sheetKeys, std::vector<double>{18});
    EXPECT_EQ(room.object(4)->sheetIndex, 0);

    objects.removeAllObjects();
    EXPECT_TRUE(objects.liveList.empty());
    EXPECT_TRUE(objects.sheetKeys.empty());
    EXPECT_EQ(objects.idCounter, 0);
    EXPECT_EQ(objects.createObject(1, 1, 18, 0, 1, {}), 1);
}

TEST(ObjectManager, SignalsAndEventLinksReachTheObjectOfThatNumber) {
    // The switch (1) signals the door (3), with no pan (0); the switch counts
    // as the door's one source. The door is open and closes at its count
    // (signal mode 2).
    ObjectRoom room("17,2,10,0|0|18,6,9,0,1,0,2", "1-1,3-1,0");
    ObjectManager& objects = room.objects();
    GameObject& lever = *room.object(1);
    GameObject& door = *room.object(3);
    EXPECT_EQ(lever.targets, (dumoGame::data::NumberRows{{3, 1}}));
    EXPECT_EQ(door.triggerCount, 1);
    EXPECT_EQ(door.triggerSources, (dumoGame::data::NumberRows{{1, 1}}));

    objects.signalObject(0, 2, false, 1, false);
    objects.signalObject(1, 3, false, 1, false);
    EXPECT_EQ(door.signalTotal, 0) << "no object has number 2, nor has room 1 a number 3";
    lever.deactivate();
    EXPECT_EQ(door.signalTotal, 1) << "a deactivation signals +1";
    EXPECT_TRUE(door.deactivating);
    lever.signalsOnActivate = true;
    lever.activate();
    EXPECT_EQ(door.signalTotal, 0) << "an activation signals -1";
    EXPECT_TRUE(door.activating);
}

TEST(ObjectManager, PlatformsLandTheCharacterTheyTouch) {
    // A static blimp (a platform) and a switch (a moving one) side by side,
    // their tops at row 8's bottom, and a door, which is none.
    ObjectRoom room("4,4,9|17,10,9|18,16,9");
    ObjectManager& objects = room.objects();
    const auto fallOnto = [&](const GameObject& object, bool onlyMoving) {
        Character character(&room.root);
        character.x = object.x;
        character.y = object.y - object.anchorY + object.topSurfaceOffset - character.feetOffset;
        character.airborne = true;
        character.vy = 4;
        objects.collidePlatforms(character, onlyMoving);
        const bool landed = character.riding && character.ridingObject == &object;
        if (character.ridingObject) character.ridingObject->onRiderLeave(&character);
        return landed;
    };
    EXPECT_TRUE(fallOnto(*room.object(1), false));
    EXPECT_FALSE(fallOnto(*room.object(1), true)) << "a blimp is no moving platform";
    EXPECT_TRUE(fallOnto(*room.object(2), true));
    EXPECT_FALSE(fallOnto(*room.object(3), false)) << "a door is no platform";

    // A rider that walks off the side is let go first, and lands elsewhere only when falling onto it.
    Character character(&room.root);
    GameObject& blimp = *room.object(1);
    blimp.onRiderLand(&character);
    character.x = blimp.x + 100;
    objects.collidePlatforms(character, false);
    EXPECT_FALSE(character.riding);
    EXPECT_TRUE(blimp.riders.empty());
}

// The rider lists hold raw pointers: a rider removed or deleted must be off
// them before the object that carried it next updates, and an object removed
// or deleted must let its riders go.
TEST(ObjectManager, RidersAndPlatformsPartWhicheverGoesFirst) {
    const struct {
        const char* what;
        std::function<void(ObjectRoom&, GameObject& platform, GameObject& crate)> remove;
        bool playerRides;  // afterwards
        bool crateRides;
    } cases[] = {
        {"the riding object removed",
         [](ObjectRoom& room, GameObject&, GameObject& crate) { room.objects().removeObject(crate.id, false); },
         true, false},
        {"the platform removed",
         [](ObjectRoom& room, GameObject& platform, GameObject&) {
             room.objects().removeObject(platform.id, true);
         },
         false, false},
        {"every object removed", [](ObjectRoom& room, GameObject&, GameObject&) { room.objects().removeAllObjects(); },
         false, false},
        {"the player deleted", [](ObjectRoom& room, GameObject&, GameObject&) { room.root.player.reset(); }, false,
         true},
        {"the object manager deleted",
         [](ObjectRoom& room, GameObject&, GameObject&) { room.root.objectManager.reset(); }, false, false},
        {"the level torn down", [](ObjectRoom& room, GameObject&, GameObject&) { room.root.destroyLevelObjects(); },
         false, false},
    };
    for (const auto& c : cases) {
        ObjectRoom room("");
        ObjectManager& objects = room.objects();
        GameObject& platform = addObject(objects, std::make_unique<DeckPlatform>(&room.root), 5, 9);
        GameObject& crate = addObject(objects, std::make_unique<GameObject>(&room.root), 5, 8);
        dumoGame::models::characters::CustomerChar* player = room.root.player.get();
        platform.onRiderLand(player);
        platform.onRiderLand(&crate);
        ASSERT_EQ(platform.riders.size(), 2u);

        c.remove(room, platform, crate);
        if (room.root.player) {
            EXPECT_EQ(player->riding, c.playerRides) << c.what;
            EXPECT_EQ(player->ridingObject != nullptr, c.playerRides) << c.what;
        }
        if (room.root.objectManager) {
            // The next steps delete what was removed and update what is left.
            room.root.objectManager->updateObjects();
            room.root.objectManager->updateObjects();
            if (GameObject* left = room.object(2)) {
                EXPECT_EQ(left->riding, c.crateRides) << c.what;
            }
        }
        if (room.root.player && room.root.playState) {
            player->airborne = true;
            player->vy = 4;
            player->applyGravity(true);
            player->update();
        }
    }
}

TEST(ObjectManager, AHangingPlayerDropsWhenItsObjectIsRemoved) {
    ObjectRoom room("1,5,6");
    auto& player = *room.root.player;
    GameObject& pulley = *room.object(1);
    player.hanging = true;
    player.grabbedObject = &pulley;
    room.objects().removeObject(1, false);
    EXPECT_FALSE(player.hanging);
    EXPECT_EQ(player.grabbedObject, nullptr);
    room.objects().updateObjects();
    player.letGo();
}

TEST(ObjectManager, ASecondObjectUnderALiveIdIsAFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_DEATH(
        {
            ObjectRoom room("18,2,10");
            room.objects().idCounter = 0;
            room.objects().createObject(4, 10, 18, 0, 2, {});
        },
        "one live actor");
}

TEST(ObjectManager, FlaggedObjectsWriteTheirRowsAtACheckpoint) {
    // Two boulders (flagged), a switch (not) and an empty row.
    ObjectRoom room("2,3,10|17,5,10||2,8,10");
    ObjectManager& objects = room.objects();
    dumoGame::data::Room& current = *room.root.dataManager->currentRoom;
    room.object(1)->col = 4;
    room.object(1)->signalTotal = 2;
    room.object(2)->col = 6;
    room.object(4)->row = 9;
    objects.saveFlaggedObjects();
    EXPECT_EQ(rowText(current.objectArray[0]), "2,4,10,2");
    EXPECT_EQ(rowText(current.objectArray[1]), "17,5,10") << "the switch keeps the row it was made from";
    EXPECT_EQ(rowText(current.objectArray[2]), "0") << "an empty row of levels.xml reads as type 0";
    EXPECT_EQ(rowText(current.objectArray[3]), "2,8,9,0");
}

// The boulder is the object a checkpoint saves: a level started again from
// the checkpoint puts it where it stood then, not where it stands at the death.
TEST(ObjectManager, ALevelStartedFromACheckpointGetsTheSavedObjectsBack) {
    ObjectRoom room("18,2,10|2,5,10");
    dumoGame::GameRoot& root = room.root;
    room.object(2)->col = 9;
    root.dataManager->saveCheckpoint(2, 10);
    room.object(2)->col = 14;
    room.objects().saveFlaggedObjects();

    root.destroyLevelObjects();
    root.createLevelObjects();
    {
        const LogCapture log;
        root.startLevel(0);
        EXPECT_TRUE(log.contains(">>>>>  Use Checkpoint Data"));
    }
    ASSERT_NE(room.object(2), nullptr);
    EXPECT_NE(dynamic_cast<objects::GameObject2*>(room.object(2)), nullptr);
    EXPECT_EQ(room.object(2)->col, 9);
    EXPECT_EQ(room.object(2)->x, 9 * 32 + 16);
    EXPECT_EQ(room.object(1)->col, 2) << "the door is made from its row again";
}

TEST(ObjectRows, ValuesReadAsNumbersAndTexts) {
    const auto text = [](const char* t) { return PropValue(std::string(t)); };
    const PropRow row{PropValue(3.0), text(" 12 "), text("12a"), text(""), text(" \t"), text("-2.5"), text("1e3")};
    const struct {
        size_t index;
        double number;
    } numbers[] = {{0, 3}, {1, 12}, {2, NAN}, {3, 0}, {4, 0}, {5, -2.5}, {6, 1000}, {7, NAN}, {99, NAN}};
    for (const auto& c : numbers) {
        const double read = dumoGame::managers::propNumberAt(row, c.index);
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(read)) << c.index;
        else
            EXPECT_EQ(read, c.number) << c.index;
    }
    const struct {
        PropValue value;
        std::string text;
    } texts[] = {
        {PropValue(3.0), "3"},      {PropValue(-2.0), "-2"}, {PropValue(2.5), "2.5"},
        {PropValue(1e15), "1e+15"}, {PropValue(NAN), "NaN"}, {text("any"), "any"},
        {text(" 4 "), " 4 "},      {PropValue(-0.0), "0"},
    };
    for (const auto& c : texts) EXPECT_EQ(dumoGame::managers::propValueToString(c.value), c.text) << c.text;
}

TEST(ObjectRows, AnObjectWritesItsRowAtItsPlace) {
    // The second row is empty: the boulder of the third row is object 3.
    ObjectRoom room("18,2,10||2,5,10,7");
    dumoGame::data::Room& current = *room.root.dataManager->currentRoom;
    GameObject& boulder = *room.object(3);
    ASSERT_EQ(boulder.id, 3);
    boulder.signalTotal = 1;
    boulder.saveState();
    ASSERT_EQ(current.objectArray.size(), 3u);
    EXPECT_EQ(rowText(current.objectArray[2]), "2,5,10,1") << "type, column, row, signal total";
    EXPECT_EQ(rowText(current.objectArray[1]), "0");

    boulder.writeRow({PropValue(1.0), PropValue(std::string("text"))}, false);
    EXPECT_EQ(rowText(current.objectArray[2]), "2,5,10,1,1,'text'");

    // Past the rows' end a row is stored only when the list may grow.
    boulder.id = 6;
    boulder.writeRow({}, false);
    EXPECT_EQ(current.objectArray.size(), 3u);
    boulder.saveState();
    ASSERT_EQ(current.objectArray.size(), 6u);
    EXPECT_TRUE(current.objectArray[3].empty());
    EXPECT_TRUE(current.objectArray[4].empty());
    EXPECT_EQ(rowText(current.objectArray[5]), "2,5,10,1");
    boulder.id = 0;
    boulder.saveState();
    EXPECT_EQ(current.objectArray.size(), 6u) << "an id of 0 has no row";
}

}  // namespace
