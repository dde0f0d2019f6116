#pragma once
// The game-wide constants of the level data and the level being played: the
// world, its rooms, the current room, the checkpoint, tile kinds, key names,
// outfit prices and the enemy key.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {

class CheckpointData;
class Room;
class World;
struct TableShape;

// One enemy of the baddies page.
struct EnemyKeyEntry {
    double id = 0;  // the enemy type number
    std::string title;
    std::string clip;  // completes the symbol name of the enemy's detail picture
};

// Hashes list names as views, so that looking a list up allocates nothing.
struct ListNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// One row of a slope table: the tiles of a tile list have that slope kind.
struct SlopeRow {
    std::string_view list;
    double kind;
};

using TileLists = std::unordered_map<std::string, std::unordered_set<double>, ListNameHash, std::equal_to<>>;

// The kinds of tile a cell is asked for, by the names the game's code
// gives them.
enum class TileKind {
    collision,
    naturalCollision,
    thru,
    thrublock,
    grab,
    ladder,
    slope,
    solidSlope,
    ceilingSlope,
    ceilingSlopeReverse,
};
// The kind of that name ("collision", "naturalcollision", "thru",
// "thrublock", "grab", "ladder", "slope", "solidslope", "ceilingslope",
// "ceilingslopereverse"); nothing for another name.
std::optional<TileKind> tileKindNamed(std::string_view name);

// What the tile lists say of one tile number: looked up once per probe
// instead of list by list.
struct TileTraits {
    bool solid = false, thru = false, solidSlope = false;
    double floorSlope = 0, ceilingSlope = 0, ceilingReverseSlope = 0;
};

class DataManager {
public:
    explicit DataManager(GameRoot* gameRoot);
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    ~DataManager();

    // What datamanager.json holds, as its reader takes it.
    static const TableShape kTableShape;

    bool loadDataJson(const std::string& path);
    // Reads levels.xml; false, logged with the reason, when it cannot be
    // read or holds no game's levels.
    bool loadLevels(const std::string& path);
    // Reads levels.xml as loadLevels does without a word in the log; why it
    // cannot, empty when it can.
    std::string readLevels(const std::string& path);
    const engine::XmlNode* findWorldNode(double level) const;
    // Why the level cannot be set up, empty when it can: a number outside
    // the levels (0 to the last world's), or no world of its own nor the one
    // setupLevelScreens falls back to.
    std::string levelFault(double level) const;
    // Why the rooms of the world `worldNode` cannot be played, empty when
    // they can: setupLevelScreens refuses such a world's level.
    std::string worldFault(const engine::XmlNode& worldNode) const;
    // Why setupLevelScreens would leave `level` without a current room
    // (levelFault, else the fault of the world it sets up), empty when it
    // would not. A checkpoint's rooms are those of a level set up before.
    std::string setupFault(double level) const;
    std::string getWorldTitle(double level) const;
    // Builds the world and rooms of a level, from the checkpoint when it is
    // that level's. A level whose world names a room that the levels lack,
    // whose start room is none of its rooms, or whose start point, doors or
    // door links name no place in its rooms is refused with a log line
    // ("Level 0 refused: ..."): no room becomes current. Why it was
    // refused; empty when it was set up.
    std::string setupLevelScreens(double level);
    void setCurrentRoom(double index);
    // Spawns the current room's actors and hands them the room's events.
    void initRoom(double roomSlot);
    void clearRooms();
    void saveCheckpoint(double col, double row);
    void restoreCheckpoint();
    void clearCheckpoint();
    // The display name of the key bound to an action ("keyCodeJump" ...), "???" when none.
    std::string getKeyName(const std::string& actionKey) const;
    double getOutfitPrice(double customer, double outfit) const;
    double getEnemyId(double index) const;
    // The entry at index, or else the first whose id matches; "???" when none.
    std::string getEnemyTitle(double index, double enemyId) const;
    std::string getEnemyClip(double index, double enemyId) const;
    // The value of a tile kind for one cell's stack of tile numbers; 0 for
    // a name of no kind.
    double tileIs(std::string_view kind, const std::vector<double>& stack) const;
    double tileIs(TileKind kind, const std::vector<double>& stack) const;
    bool isInTileList(std::string_view listName, double tile) const;
    const TileLists& tileLists() const { return tileLists_; }
    // Replaces the tile lists, and what they say of each tile.
    void setTileLists(TileLists lists);
    bool isLevel9() const;

    GameRoot* root;
    std::unique_ptr<engine::XmlNode> levelsDocument;
    std::vector<const engine::XmlNode*> levelNodes;  // into levelsDocument
    std::vector<const engine::XmlNode*> worldNodes;
    std::vector<std::unique_ptr<Room>> rooms;
    Room* currentRoom = nullptr;  // non-null while a level is active
    // Counts the changes of the current room and of what tile numbers mean,
    // so that answers kept about the room's cells can tell they are stale.
    std::uint64_t roomChanges = 0;
    std::unique_ptr<World> world;
    std::unique_ptr<CheckpointData> checkpoint;
    double levelNumber = 1;
    double currentRoomIndex = 0;
    double tileset = 1;  // the level whose world was last set up
    NumberRows outfitPrices;  // per customer, per outfit
    std::vector<double> coinsToUnlockWorld;
    std::vector<EnemyKeyEntry> enemyKey;
    double collisionTile = 0;  // the tile numbers the game stamps itself
    double slopeTile = 0;
    double thrublockTile = 0;
    double grabTile = 0;
    double ladderTile = 0;
    std::vector<std::string> keyNames;  // by Flash key code

private:
    // Makes the rooms of `world` for `level` into `made`, in its order, each
    // from the first level element of its id; why they cannot be played,
    // empty when they can.
    std::string makeRooms(const World& world, double level, std::vector<std::unique_ptr<Room>>& made) const;
    // The slope kind of a tile number in one of the slope tables, 0 when none.
    double slopeKind(std::span<const SlopeRow> table, double tile) const;
    const TileTraits& traitsOf(double tile) const;

    TileLists tileLists_;
    // By tile number for the whole numbers from 0 to the largest listed one
    // (within a bound), else by number; a tile in no list has no traits.
    std::vector<TileTraits> smallTileTraits_;
    std::unordered_map<double, TileTraits> otherTileTraits_;
    // The entry at index (unless it is -1), else the first with that id, else null.
    const EnemyKeyEntry* findEnemy(double index, double enemyId) const;
};

}  // namespace dumoGame::data
