/*
 * Holds the game's tables and the level being played. loadDataJson fills the prices, enemy entries
 * and tile lists; readLevels keeps the parsed level document, and levelNodes and worldNodes point
 * into it. From these setupLevelScreens builds the World and its Rooms, or takes the rooms from a
 * checkpoint, after which setCurrentRoom chooses a room and initRoom fills it. makeRooms serves
 * both the normal set-up and the trial run of setupFault, so both apply the same room checks. The
 * tile queries rest on traits worked out once per tile in setTileLists.
 */
#include "DataManager.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "BulletManager.h"
#include "ChallengeManager.h"
#include "CheckpointData.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "ItemManager.h"
#include "Json.h"
#include "LevelText.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "Paths.h"
#include "PlayState.h"
#include "Room.h"
#include "RoomEventLinker.h"
#include "UserData.h"
#include "World.h"
#include "Xml.h"

namespace dumoGame::data {

namespace {

// The constructor writes keyNames by code without a bounds check, so this has to stay above the
// largest code in keyNameTable, now 222.
constexpr size_t kKeyNameCount = 223;  // Flash key codes 0 to 222

struct KeyNameRow {
    int code;
    const char* name;
};

constexpr KeyNameRow keyNameTable[] = {
    {8, "Bksp"},      {9, "Tab"},      {13, "Enter"},   {16, "Shift"},   {17, "Ctrl"},    {19, "Pause"},
    {32, "Space"},    {33, "PgUp"},    {34, "PgDn"},    {35, "End"},     {36, "Home"},    {37, "Left"},
    {38, "Up"},       {39, "Right"},   {40, "Down"},    {45, "Ins"},     {46, "Del"},     {96, "Num 0"},
    {97, "Num 1"},    {98, "Num 2"},   {99, "Num 3"},   {100, "Num 4"},  {101, "Num 5"},  {102, "Num 6"},
    {103, "Num 7"},   {104, "Num 8"},  {105, "Num 9"},  {106, "Num *"},  {107, "Num +"},  {109, "Num -"},
    {110, "Num ."},   {111, "Num /"},  {186, ";"},      {187, "+="},     {188, ","},      {189, "-"},
    {190, "."},       {191, "/?"},     {192, "~"},      {219, "["},      {220, "|"},      {221, "]"},
    {222, "'"},
};

// The actors' slope movement depends on these kinds: 1 and 2 are the
// 45-degree slopes, 3 to 6 the 22-degree ones and 7 to 10 the 67-degree ones.
constexpr SlopeRow floorSlopeTable[] = {
    {"slopeTileList_22A", 3}, {"slopeTileList_22B", 4}, {"slopeTileList_22C", 5}, {"slopeTileList_22D", 6},
    {"slopeTileList_45A", 1}, {"slopeTileList_45B", 2}, {"slopeTileList_67A", 7}, {"slopeTileList_67B", 8},
    {"slopeTileList_67C", 9}, {"slopeTileList_67D", 10},
};

// slopeKind takes the first row whose list holds the tile, and tileIs reads 0 as no slope, so each
// kind has to be above 0.
constexpr SlopeRow ceilingSlopeTable[] = {
    {"slopeTileList_22E", 3}, {"slopeTileList_22F", 4}, {"slopeTileList_22G", 5}, {"slopeTileList_22H", 6},
    {"slopeTileList_45C", 1}, {"slopeTileList_45D", 2}, {"slopeTileList_67E", 7}, {"slopeTileList_67F", 8},
    {"slopeTileList_67G", 9}, {"slopeTileList_67H", 10},
};

// The ceiling lists, then the floor lists seen upside down: their kinds
// exchanged in pairs.
constexpr SlopeRow ceilingReverseSlopeTable[] = {
    {"slopeTileList_22E", 3}, {"slopeTileList_22F", 4}, {"slopeTileList_22G", 5}, {"slopeTileList_22H", 6},
    {"slopeTileList_45C", 1}, {"slopeTileList_45D", 2}, {"slopeTileList_67E", 7}, {"slopeTileList_67F", 8},
    {"slopeTileList_67G", 9}, {"slopeTileList_67H", 10}, {"slopeTileList_22A", 5}, {"slopeTileList_22B", 6},
    {"slopeTileList_22C", 3}, {"slopeTileList_22D", 4},  {"slopeTileList_45A", 2}, {"slopeTileList_45B", 1},
    {"slopeTileList_67A", 9}, {"slopeTileList_67B", 10}, {"slopeTileList_67C", 7}, {"slopeTileList_67D", 8},
};

// Tile numbers are small whole numbers; the traits of larger ones are
// looked up by number.
constexpr double kSmallTileBound = 1 << 16;

// What the game takes from datamanager.json: the tile lists it asks for by
// name among them (other keys naming tile lists are read when they are lists).
constexpr KeyShape kDataManagerKeys[] = {
    {"outfitPrices", Held::Rows},
    {"coinsToUnlockWorld", Held::List},
    {"enemyKey", Held::Records},
    {"COLLISION_TILE_NUMBER", Held::Number},
    {"THRUBLOCK_TILE_NUMBER", Held::Number},
    {"GRAB_TILE_NUMBER", Held::Number},
    {"LADDER_TILE_NUMBER", Held::Number},
    {"SLOPE_TILE_NUMBER", Held::Number},
    {"solidTileList", Held::List},
    {"thruTileList", Held::List},
    {"slopeTileList_solid", Held::List},
    {"slopeTileList_22A", Held::List},
    {"slopeTileList_22B", Held::List},
    {"slopeTileList_22C", Held::List},
    {"slopeTileList_22D", Held::List},
    {"slopeTileList_22E", Held::List},
    {"slopeTileList_22F", Held::List},
    {"slopeTileList_22G", Held::List},
    {"slopeTileList_22H", Held::List},
    {"slopeTileList_45A", Held::List},
    {"slopeTileList_45B", Held::List},
    {"slopeTileList_45C", Held::List},
    {"slopeTileList_45D", Held::List},
    {"slopeTileList_67A", Held::List},
    {"slopeTileList_67B", Held::List},
    {"slopeTileList_67C", Held::List},
    {"slopeTileList_67D", Held::List},
    {"slopeTileList_67E", Held::List},
    {"slopeTileList_67F", Held::List},
    {"slopeTileList_67G", Held::List},
    {"slopeTileList_67H", Held::List},
};

// The level whose world a level without one of its own is set up with.
constexpr double kFallbackLevel = 1;

// A customer or outfit without an entry gets this price, so that a gap in the table does not read
// as free.
constexpr double kNoPrice = 999999;
const std::string kUnknownName = "???";

// A number gives its value; anything else (a bool too) gives 0.
double numberOrZero(const engine::JsonValue* value) {
    return value && value->type == engine::JsonType::Number ? value->number : 0;
}

std::string textOrEmpty(const engine::JsonValue* value) {
    return value && value->type == engine::JsonType::String ? value->text.str() : std::string();
}

const engine::JsonValue* arrayOrNull(const engine::JsonValue* value) {
    return value && value->type == engine::JsonType::Array ? value : nullptr;
}

// Items that are not numbers become 0 instead of being dropped, so the rest keep their places: [5,
// "x", 7] gives 5, 0, 7. Null or a value that is no array gives an empty list.
std::vector<double> numbersOf(const engine::JsonValue* array) {
    std::vector<double> numbers;
    if (!arrayOrNull(array)) return numbers;
    for (const engine::JsonValue& item : array->items) numbers.push_back(numberOrZero(&item));
    return numbers;
}

// A position in tiles lies in a room that many tiles across (never when NaN).
bool insideRoom(double at, size_t tiles) { return at >= 0 && at < static_cast<double>(tiles); }

// What a level file says of a room that no room can hold: a position outside
// it, a size larger than it, a number that is not finite (the grid itself
// holds at most engine::kMaxListSize cells a side). Empty when there is
// nothing of the kind. The view, the camera and the player take these
// numbers as positions; they must be real places in the room.
std::string roomFault(const Room& room) {
    const size_t rows = room.tileArray.size();
    // The width is that of the first row. A grid without rows counts as 0 x 0, where no start
    // point can pass.
    const size_t cols = rows == 0 ? 0 : room.tileArray.front().size();
    const auto where = [&] { return " in a room of " + std::to_string(cols) + " x " + std::to_string(rows) + " tiles"; };
    const std::vector<double>& start = room.startPoint;
    // start[1] is the column and start[2] the row. A start point of fewer than three numbers is
    // passed over.
    if (start.size() >= 3 && !(insideRoom(start[1], cols) && insideRoom(start[2], rows)))
        return "start point " + engine::numberToString(start[1]) + "," + engine::numberToString(start[2]) + where();
    for (size_t i = 0; i < room.doorArray.size(); ++i) {
        const std::vector<double>& door = room.doorArray[i];
        if (door.size() < 4) continue;
        // A position has to be below the room's size, while a width or height may equal it: in a
        // room 20 tiles wide door[0] may be 19 but not 20, and door[2] may be 20. NaN fails these
        // comparisons and is refused too.
        bool sound = insideRoom(door[0], cols) && insideRoom(door[1], rows) && door[2] >= 0 &&
                     door[2] <= static_cast<double>(cols) && door[3] >= 0 && door[3] <= static_cast<double>(rows);
        // The offset at which a player arrives through this door's link.
        for (size_t k = 4; k < door.size() && k < 6; ++k)
            sound = sound && std::abs(door[k]) <= static_cast<double>(std::max(cols, rows));
        if (!sound) {
            std::string numbers;
            for (const double x : door) numbers += (numbers.empty() ? "" : ",") + engine::numberToString(x);
            return "door " + std::to_string(i) + " at " + numbers + where();
        }
    }
    return {};
}

// A link between two doors that both exist must bring the player to a
// finite place: the door it enters from gives the offset (NaN when its row
// is short).
std::string linkFault(const World& world, const std::vector<std::unique_ptr<Room>>& rooms) {
    // Links count rooms from 1 and doors from 0, so room 3, door 0 is rooms[2]->doorArray[0]. Null
    // stands for a room or door that does not exist, or a door row too short to give a position
    // and size.
    const auto doorOf = [&](double roomNumber, double door) -> const std::vector<double>* {
        const auto r = engine::toIndexInRange(roomNumber - 1, rooms.size());
        if (!r) return nullptr;
        const NumberRows& doors = rooms[*r]->doorArray;
        const auto d = engine::toIndexInRange(door, doors.size());
        return d && doors[*d].size() >= 4 ? &doors[*d] : nullptr;
    };
    for (const std::vector<double>& link : world.doorArray) {
        if (link.size() < 4) continue;
        // Each door is tried once as the one entered and once as the one arrived at, since the
        // offsets come from the first and the position from the second.
        for (const bool fromA : {true, false}) {
            const std::vector<double>* from = fromA ? doorOf(link[0], link[1]) : doorOf(link[2], link[3]);
            const std::vector<double>* to = fromA ? doorOf(link[2], link[3]) : doorOf(link[0], link[1]);
            if (!from || !to) continue;
            const double offsetX = from->size() > 4 ? (*from)[4] : std::nan("");
            const double offsetY = from->size() > 5 ? (*from)[5] : std::nan("");
            // The arrival row is counted from the door's bottom tile: a door at row 5, 3 high,
            // with offset 0 gives 5 + 3 - 1 + 0 = 7.
            if (!std::isfinite((*to)[0] + offsetX) || !std::isfinite((*to)[1] + (*to)[3] - 1 + offsetY))
                return "the link of room " + engine::numberToString(fromA ? link[0] : link[2]) + " door " +
                       engine::numberToString(fromA ? link[1] : link[3]) + " arrives at no place";
        }
    }
    return {};
}

}  // namespace

const TableShape DataManager::kTableShape{kDataManagerKeys};

// keyNames gets its full size before the loops write to it by index. Letters and digits can be
// filled from their characters because their Flash key codes equal the ASCII codes, 65 for A and
// 48 for 0.
DataManager::DataManager(GameRoot* gameRoot) : root(gameRoot), keyNames(kKeyNameCount) {
    for (int code = 'A'; code <= 'Z'; ++code) keyNames[size_t(code)] = std::string(1, char(code));
    for (int code = '0'; code <= '9'; ++code) keyNames[size_t(code)] = std::string(1, char(code));
    for (const KeyNameRow& row : keyNameTable) keyNames[size_t(row.code)] = row.name;
}

// Defined here, where Room, World and CheckpointData are complete types, as unique_ptr needs in
// order to destroy them.
DataManager::~DataManager() = default;

// When loadGameTable fails, the earlier tables are still untouched. After it succeeds they are all
// replaced, and a key that is absent or of the wrong type leaves its table empty or its number 0.
bool DataManager::loadDataJson(const std::string& path) {
    engine::JsonValue table;
    if (!loadGameTable(path, table, kTableShape)) return false;

    outfitPrices.clear();
    if (const engine::JsonValue* prices = arrayOrNull(table.find("outfitPrices")))
        for (const engine::JsonValue& row : prices->items) outfitPrices.push_back(numbersOf(&row));
    coinsToUnlockWorld = numbersOf(table.find("coinsToUnlockWorld"));
    enemyKey.clear();
    if (const engine::JsonValue* entries = arrayOrNull(table.find("enemyKey")))
        for (const engine::JsonValue& entry : entries->items)
            enemyKey.push_back({numberOrZero(entry.find("id")), textOrEmpty(entry.find("title")),
                                textOrEmpty(entry.find("clip"))});
    collisionTile = numberOrZero(table.find("COLLISION_TILE_NUMBER"));
    thrublockTile = numberOrZero(table.find("THRUBLOCK_TILE_NUMBER"));
    grabTile = numberOrZero(table.find("GRAB_TILE_NUMBER"));
    ladderTile = numberOrZero(table.find("LADDER_TILE_NUMBER"));
    slopeTile = numberOrZero(table.find("SLOPE_TILE_NUMBER"));
    // Gathered apart and handed over in one piece, since setTileLists works out the traits from
    // all the lists together.
    TileLists lists;
    for (const auto& [name, value] : table.members) {
        // An array is kept when its key contains TileList, even if kDataManagerKeys does not name
        // it. Such a list affects tileIs only once setTileLists draws a trait from it.
        if (name.find("TileList") == std::string::npos || value.type != engine::JsonType::Array) continue;
        std::unordered_set<double>& list = lists[name];
        for (const engine::JsonValue& item : value.items) {
            const double tile = numberOrZero(&item);
            // NaN equals no tile; left in, every copy would share one bucket.
            if (tile == tile) list.insert(tile);
        }
    }
    setTileLists(std::move(lists));
    return true;
}

bool DataManager::loadLevels(const std::string& path) {
    const std::string fault = readLevels(path);
    if (fault.empty()) return true;
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s (import the game again)",
                 engine::shownPath(path).c_str(), fault.c_str());
    return false;
}

// Returns the reason for a failure, or an empty string. The file is read before anything is
// dropped, so one that cannot be read leaves the former document in place, while one that is read
// but refused leaves no document at all.
std::string DataManager::readLevels(const std::string& path) {
    std::string content;
    if (engine::loadFile(path, engine::kMaxXmlFileSize, content) != engine::LoadResult::Ok) return SDL_GetError();
    // These pointers lead into levelsDocument, so they go before the tree they point into is
    // replaced.
    levelNodes.clear();
    worldNodes.clear();
    levelsDocument = engine::parseXml(content);
    // Empties the document and both node lists together; otherwise a refused file would leave
    // pointers into a freed tree.
    const auto refuse = [&](const char* why) {
        levelsDocument.reset();
        levelNodes.clear();
        worldNodes.clear();
        return std::string(why);
    };
    if (!levelsDocument) return refuse("not valid XML");
    // Without a world no level starts, and without its rooms' elements every
    // room is empty: a document of another shape holds no game.
    const engine::XmlNode* levels = levelsDocument->child("levels");
    const engine::XmlNode* worlds = levelsDocument->child("worlds");
    if (!levels || !worlds) return refuse("it holds no levels and worlds elements");
    levelNodes = levels->childrenNamed("level");
    worldNodes = worlds->childrenNamed("world");
    if (levelNodes.empty()) return refuse("its levels element holds no level");
    if (worldNodes.empty()) return refuse("its worlds element holds no world");
    return {};
}

// The level is compared as text, so a tileset element has to be written just as numberToString
// writes the number. The first match wins, and null means that the level has no world of its own.
const engine::XmlNode* DataManager::findWorldNode(double level) const {
    const std::string text = engine::numberToString(level);
    for (const engine::XmlNode* node : worldNodes)
        if (node->childText("tileset") == text) return node;
    return nullptr;
}

std::string DataManager::levelFault(double level) const {
    // The levels run from 0 to the last world's; past it there is nothing
    // to fall back from, only a number that names no level.
    double last = -1;
    // A tileset that does not parse to a finite number is passed over, so it cannot upset the
    // maximum.
    for (const engine::XmlNode* node : worldNodes) {
        const double number = parseNumber(node->childText("tileset"));
        if (std::isfinite(number)) last = std::max(last, number);
    }
    // Written as a negated range so that NaN is refused as well. With worlds 0, 1, 2 and 5 the
    // last is 5: level 3 passes here and is played with the fallback world, while level 6 is
    // refused.
    if (!(level >= 0 && level <= last))
        return last < 0 ? "levels.xml holds no level" : "it does not exist: the last level is " + engine::numberToString(last);
    if (!findWorldNode(level) && !findWorldNode(kFallbackLevel)) return "levels.xml holds no world for it";
    return {};
}

// Builds the world and its rooms in locals that are dropped on return, so the level in play keeps
// its own while another is tested.
std::string DataManager::worldFault(const engine::XmlNode& worldNode) const {
    const World world(root, &worldNode);
    std::vector<std::unique_ptr<Room>> made;
    return makeRooms(world, parseNumber(worldNode.childText("tileset")), made);
}

std::string DataManager::setupFault(double level) const {
    if (std::string fault = levelFault(level); !fault.empty()) return fault;
    const engine::XmlNode* node = findWorldNode(level);
    // The fallback lookup cannot give null here: levelFault has already refused a level that has
    // neither its own world nor the fallback.
    return worldFault(node ? *node : *findWorldNode(kFallbackLevel));
}

// Appends a Room for each id to made, even when there is a fault, and returns the first fault or
// an empty string. The caller has to pass an empty list, since the checks go by index, and to drop
// the rooms when a fault comes back.
std::string DataManager::makeRooms(const World& world, double level, std::vector<std::unique_ptr<Room>>& made) const {
    // The first level element of each room id, found without a search per room.
    std::unordered_map<std::string_view, const engine::XmlNode*> levelById;
    // try_emplace leaves an existing entry alone, which is what makes the first element win when a
    // roomID occurs twice.
    for (const engine::XmlNode* levelNode : levelNodes) levelById.try_emplace(levelNode->childText("roomID"), levelNode);
    const std::vector<double> ids = world.roomIds();
    // A room that the world names and the levels lack (a world without rooms
    // names one room, of no number) would be played as an empty stage, with
    // nothing to stand on: the level is refused instead.
    std::vector<bool> missing;
    // The rooms are all made before any is checked, because linkFault needs both ends of a link.
    // ids, missing and made share the index i.
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto found = levelById.find(engine::numberToString(ids[i]));
        const engine::XmlNode* element = found == levelById.end() ? nullptr : found->second;
        missing.push_back(!element);
        made.push_back(std::make_unique<Room>(root, element, level, double(i)));
    }
    for (size_t i = 0; i < made.size(); ++i) {
        const std::string found = missing[i] ? "levels.xml holds no level with roomID " + engine::numberToString(ids[i])
                                             : roomFault(*made[i]);
        if (!found.empty()) return "room " + std::to_string(i + 1) + ": " + found;
    }
    // Without a start room among them, no room becomes current.
    const double start = world.startRoom;
    // startRoom counts from 0 and the message from 1. Of three rooms, 0, 1 and 2 pass; 3, 1.5 and
    // NaN do not, as setupLevelScreens looks for a room whose index equals the number exactly.
    if (!(start >= 0 && start < double(made.size()) && start == std::floor(start)))
        return "its start room " + engine::numberToString(world.startRoom + 1) + " is none of its " +
               std::to_string(made.size()) + " rooms";
    return linkFault(world, made);
}

// A level without a world of its own gets the placeholder title, though setupLevelScreens would
// play it with the fallback world.
std::string DataManager::getWorldTitle(double level) const {
    const engine::XmlNode* node = findWorldNode(level);
    return node ? node->childText("worldTitle") : "Doesn't Exist Yet!";
}

// Replaces the level in play and returns an empty string, or the reason for a refusal. With
// neither the level's world nor the fallback it returns before anything has changed. A fault found
// later leaves no world and no rooms, but tileset and levelNumber stay at the refused level.
std::string DataManager::setupLevelScreens(double level) {
    SDL_Log(">>>>> Setup Level Screens: %s", engine::numberToString(level).c_str());
    const engine::XmlNode* node = findWorldNode(level);
    if (!node) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "WORLD DOESN'T EXIST YET! Fixer -- Default to World 2.");
        // Changing level itself makes the tile set, the level number and the checkpoint test below
        // follow the world really played.
        level = kFallbackLevel;
        node = findWorldNode(level);
        if (!node) return "levels.xml holds no world for it";
    }
    // The tiles are drawn from the tile set of the world played, also when
    // it is the one fallen back to.
    tileset = level;
    // makeRooms appends to rooms, so those of the old level have to be gone first.
    clearRooms();
    levelNumber = level;
    world = std::make_unique<World>(root, node);

    // The rooms come from the checkpoint instead of the level document, without the checks of
    // makeRooms. The checkpoint is kept, so the level can be resumed from it again; time, coins
    // and other counts come back through restoreCheckpoint, a separate call.
    if (checkpoint && checkpoint->level == level) {
        SDL_Log(">>>>>  Use Checkpoint Data");
        currentRoomIndex = checkpoint->roomIndex;
        rooms = checkpoint->copyRooms();
        for (size_t i = 0; i < rooms.size(); ++i)
            if (double(i) == currentRoomIndex) currentRoom = rooms[i].get();
        // Raised here and in setCurrentRoom, clearRooms and setTileLists, so code that keeps
        // results worked out from the room or the tile lists can tell that they are out of date.
        ++roomChanges;
        return {};
    }

    SDL_Log(">>>>> Normal Loading");
    currentRoomIndex = world->startRoom;
    const std::string fault = makeRooms(*world, level, rooms);
    for (size_t i = 0; i < rooms.size(); ++i)
        if (double(i) == currentRoomIndex) currentRoom = rooms[i].get();
    ++roomChanges;
    if (!fault.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Level %s refused: %s", engine::numberToString(level).c_str(),
                     fault.c_str());
        clearRooms();
    }
    return fault;
}

// The room being left loses its initialized mark, so initRoom fills it afresh on the next visit.
// An index outside the list leaves no current room, and initRoom then does nothing.
void DataManager::setCurrentRoom(double index) {
    if (currentRoom) currentRoom->initialized = false;
    currentRoomIndex = index;
    const auto at = engine::toIndexInRange(index, rooms.size());
    currentRoom = at ? rooms[*at].get() : nullptr;
    ++roomChanges;
}

// The mark checked and set here belongs to currentRoom, while the managers work on roomSlot, so
// setCurrentRoom has to come first. root must not be null.
void DataManager::initRoom(double roomSlot) {
    if (!currentRoom) return;
    // Filling again would clear the slot and spawn its contents anew, losing what has happened
    // there, so a second call is logged and ignored.
    if (currentRoom->initialized) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "ERROR: Screen %s is already initialized!",
                     engine::numberToString(roomSlot).c_str());
        return;
    }
    // The per-level objects are null between the destruction of a level's
    // objects and the creation of the next one's.
    if (root->objectManager) root->objectManager->removeObjectsInRoom(roomSlot, true, true);
    if (root->enemyManager) root->enemyManager->removeEnemiesInRoom(roomSlot, true, true);
    if (root->itemManager) root->itemManager->removeItemsInRoom(roomSlot, true, true);
    // The removals have to stay ahead of the spawns: they work on the same slot and would take out
    // what was just spawned.
    if (root->objectManager) root->objectManager->spawnRoomObjects(roomSlot);
    if (root->enemyManager) root->enemyManager->spawnRoomEnemies(roomSlot);
    if (root->itemManager) root->itemManager->spawnRoomItems(roomSlot);
    // Linking waits for the three spawns, so the room's objects, enemies and items are there when
    // it runs.
    if (root->roomEvents) root->roomEvents->linkEvents(roomSlot);
    if (root->bulletManager) root->bulletManager->preblitSheets();
    if (root->enemyManager) root->enemyManager->preloadSheets();
    currentRoom->initialized = true;
}

// currentRoom is a bare pointer into rooms, so it is nulled before the rooms are freed. The
// checkpoint, levelNumber and tileset are left as they were.
void DataManager::clearRooms() {
    currentRoom = nullptr;
    ++roomChanges;
    world.reset();
    rooms.clear();
}

void DataManager::saveCheckpoint(double col, double row) {
    SDL_Log("Saving Checkpoint...");
    // Freeing the old checkpoint first means that two sets of saved rooms are not held at once.
    checkpoint.reset();
    checkpoint = std::make_unique<CheckpointData>(root, levelNumber, currentRoomIndex, rooms, col, row);
}

// Puts back the level's time, counts and challenge tallies; the rooms are the business of
// setupLevelScreens. That call has to come first, since it sets the levelNumber compared here. A
// checkpoint of another level is ignored.
void DataManager::restoreCheckpoint() {
    if (!checkpoint || checkpoint->level != levelNumber) return;
    SDL_Log("Restore progress from checkpoint");
    if (!root) return;
    if (root->playState) root->playState->levelTime = checkpoint->levelTime;
    if (root->userData) {
        UserData& user = *root->userData;
        user.levelGotHit = checkpoint->gotHit;
        user.levelTouchedWater = checkpoint->touchedWater;
        user.levelKills = checkpoint->kills;
        user.levelLivesLost = checkpoint->livesLost;
        user.levelZillas = checkpoint->zillas;
        user.levelCoins = checkpoint->coins;
        user.levelSpecialItems = checkpoint->specialItems;
    }
    // Challenges are numbered from 1, so tallies[0] goes to challenge 1.
    if (root->challengeManager)
        for (size_t n = 0; n < checkpoint->tallies.size(); ++n)
            root->challengeManager->setTally(levelNumber, double(n + 1), checkpoint->tallies[n]);
}

// After this the next setupLevelScreens of the level builds its rooms from the document and begins
// at the world's start room.
void DataManager::clearCheckpoint() {
    SDL_Log("Clearing Checkpoint");
    checkpoint.reset();
}

std::string DataManager::getKeyName(const std::string& actionKey) const {
    double code = 0;
    if (root && root->userData) {
        const UserData& bindings = *root->userData;
        if (actionKey == "keyCodeLeft") code = bindings.keyCodeLeft;
        else if (actionKey == "keyCodeRight") code = bindings.keyCodeRight;
        else if (actionKey == "keyCodeUp") code = bindings.keyCodeUp;
        else if (actionKey == "keyCodeDown") code = bindings.keyCodeDown;
        else if (actionKey == "keyCodeJump") code = bindings.keyCodeJump;
        else if (actionKey == "keyCodeAttack") code = bindings.keyCodeAttack;
        else if (actionKey == "keyCodeDrop") code = bindings.keyCodeDrop;
        else if (actionKey == "keyCodePause") code = bindings.keyCodePause;
    }
    const auto at = engine::toIndexInRange(code, keyNames.size());
    return at && !keyNames[*at].empty() ? keyNames[*at] : kUnknownName;
}

double DataManager::getOutfitPrice(double customer, double outfit) const {
    const auto row = engine::toIndexInRange(customer, outfitPrices.size());
    if (!row) return kNoPrice;
    // Rows may differ in length, so the outfit is checked against this customer's own row.
    const auto at = engine::toIndexInRange(outfit, outfitPrices[*row].size());
    return at ? outfitPrices[*row][*at] : kNoPrice;
}

double DataManager::getEnemyId(double index) const {
    // -1 < index: a value between -1 and 0 is entry 0.
    const auto at = engine::toIndex(index, enemyKey.size());
    return at ? enemyKey[*at].id : -1;
}

std::string DataManager::getEnemyTitle(double index, double enemyId) const {
    if (const EnemyKeyEntry* entry = findEnemy(index, enemyId)) return entry->title;
    return kUnknownName;
}

std::string DataManager::getEnemyClip(double index, double enemyId) const {
    if (const EnemyKeyEntry* entry = findEnemy(index, enemyId)) return entry->clip;
    return kUnknownName;
}

// An index inside the list wins and enemyId is not looked at; with -1 or an index out of range the
// first entry with that id is taken. The pointer leads into enemyKey, so it lasts only until
// loadDataJson refills the list.
const EnemyKeyEntry* DataManager::findEnemy(double index, double enemyId) const {
    if (index != -1)
        if (const auto at = engine::toIndexInRange(index, enemyKey.size())) return &enemyKey[*at];
    for (const EnemyKeyEntry& entry : enemyKey)
        if (entry.id == enemyId) return &entry;
    return nullptr;
}

std::optional<TileKind> tileKindNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, TileKind> kNames[] = {
        {"collision", TileKind::collision},
        {"naturalcollision", TileKind::naturalCollision},
        {"thru", TileKind::thru},
        {"thrublock", TileKind::thrublock},
        {"grab", TileKind::grab},
        {"ladder", TileKind::ladder},
        {"slope", TileKind::slope},
        {"solidslope", TileKind::solidSlope},
        {"ceilingslope", TileKind::ceilingSlope},
        {"ceilingslopereverse", TileKind::ceilingSlopeReverse},
    };
    for (const auto& [known, kind] : kNames)
        if (name == known) return kind;
    return std::nullopt;
}

double DataManager::tileIs(std::string_view kind, const std::vector<double>& stack) const {
    const std::optional<TileKind> named = tileKindNamed(kind);
    // An unknown kind name is answered with 0, the same as a stack without such a tile.
    return named ? tileIs(*named, stack) : 0;
}

// Goes through the stack from its front and returns the first answer above 0: 1 for a plain yes, 1
// to 10 for a slope. Later tiles are then not looked at, so with two slopes in a stack the order
// decides.
double DataManager::tileIs(TileKind kind, const std::vector<double>& stack) const {
    for (const double t : stack) {
        double r = 0;
        // The four marker tiles are tested before the traits, so a list that also holds one of
        // these numbers has no effect here. This one answers to collision but not to
        // naturalCollision, which is what sets the two kinds apart.
        if (t == collisionTile) {
            r = kind == TileKind::collision ? 1 : 0;
        } else if (t == thrublockTile) {
            // A thrublock counts as thru as well, but a tile from thruTileList does not count as a
            // thrublock.
            r = kind == TileKind::thrublock || kind == TileKind::thru ? 1 : 0;
        } else if (t == grabTile) {
            r = kind == TileKind::grab ? 1 : 0;
        } else if (t == ladderTile) {
            r = kind == TileKind::ladder ? 1 : 0;
        } else {
            const TileTraits& traits = traitsOf(t);
            switch (kind) {
            case TileKind::thru: r = traits.thru ? 1 : 0; break;
            case TileKind::slope: r = traits.floorSlope; break;
            // Needs both lists: a tile in slopeTileList_solid that has no floor slope kind gives
            // 0.
            case TileKind::solidSlope: r = traits.solidSlope ? traits.floorSlope : 0; break;
            case TileKind::ceilingSlope: r = traits.ceilingSlope; break;
            // A solid slope gives 0 here even when one of the reverse lists holds it.
            case TileKind::ceilingSlopeReverse: r = traits.solidSlope ? 0 : traits.ceilingReverseSlope; break;
            case TileKind::collision:
            case TileKind::naturalCollision: r = traits.solid ? 1 : 0; break;
            // These kinds belong to the marker tiles alone, so r stays 0.
            case TileKind::thrublock:
            case TileKind::grab:
            case TileKind::ladder: break;
            }
        }
        if (r > 0) return r;
    }
    return 0;
}

double DataManager::slopeKind(std::span<const SlopeRow> table, double tile) const {
    for (const SlopeRow& row : table)
        if (isInTileList(row.list, tile)) return row.kind;
    return 0;
}

bool DataManager::isInTileList(std::string_view listName, double tile) const {
    const auto found = tileLists_.find(listName);
    return found != tileLists_.end() && found->second.contains(tile);
}

// Works out each listed tile's traits once, so that tileIs needs a lookup by number instead of a
// search through the lists. Both stores are emptied first, or tiles dropped from the lists would
// keep their old traits.
void DataManager::setTileLists(TileLists lists) {
    tileLists_ = std::move(lists);
    ++roomChanges;
    smallTileTraits_.clear();
    otherTileTraits_.clear();
    std::vector<double> tiles;
    // With no small whole tile this stays -1 and the array below gets size 0.
    double largestWhole = -1;
    for (const auto& [name, list] : tileLists_)
        for (const double tile : list) {
            tiles.push_back(tile);
            if (tile >= 0 && tile < kSmallTileBound && tile == std::floor(tile)) largestWhole = std::max(largestWhole, tile);
        }
    // One slot for each number from 0: a largest tile of 300 gives 301 slots. kSmallTileBound
    // keeps this to 65536 at most, and unlisted numbers in between hold default traits.
    smallTileTraits_.resize(size_t(largestWhole + 1));
    for (const double tile : tiles) {
        const bool small = tile >= 0 && tile <= largestWhole && tile == std::floor(tile);
        // Negative, fractional and large numbers go to the map. A tile in several lists comes by
        // more than once and just gets the same values again.
        TileTraits& traits = small ? smallTileTraits_[size_t(tile)] : otherTileTraits_[tile];
        traits.solid = isInTileList("solidTileList", tile);
        traits.thru = isInTileList("thruTileList", tile);
        traits.solidSlope = isInTileList("slopeTileList_solid", tile);
        traits.floorSlope = slopeKind(floorSlopeTable, tile);
        traits.ceilingSlope = slopeKind(ceilingSlopeTable, tile);
        traits.ceilingReverseSlope = slopeKind(ceilingReverseSlopeTable, tile);
    }
}

// The reference leads into one of the stores and lasts until setTileLists runs again; an unlisted
// tile gets the shared default traits.
const TileTraits& DataManager::traitsOf(double tile) const {
    static const TileTraits kNone;
    // The comparison turns away a fraction that was cut to a whole index: 12.5 must not get the
    // traits of tile 12.
    if (const auto index = engine::toIndexInRange(tile, smallTileTraits_.size()); index && double(*index) == tile)
        return smallTileTraits_[*index];
    const auto found = otherTileTraits_.find(tile);
    return found != otherTileTraits_.end() ? found->second : kNone;
}

// Goes by the level really set up: after a fall back levelNumber holds the fallback level, so this
// is false even when 9 was asked for.
bool DataManager::isLevel9() const { return levelNumber == 9; }

}  // namespace dumoGame::data
