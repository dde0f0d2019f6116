#pragma once
// The tile questions of the current room, and the stamping of tile kinds by
// level objects. All data lives in the data manager and the current room.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dumoGame {

class GameRoot;
namespace data {
class DataManager;
enum class TileKind;
}  // namespace data

class TileManager {
public:
    explicit TileManager(GameRoot* gameRoot);

    bool isInside(double col, double row) const;
    // The value of a kind at a cell: 1 or 0, or a slope kind 1-10; 0 outside the room.
    double getTile(double col, double row, std::string_view kind) const;
    // The same for a kind already known: the actors' physics asks thousands
    // of times a step, and need not find the kind by its name each time.
    double getTile(double col, double row, data::TileKind kind) const;
    void addTileKind(double col, double row, std::string_view kind);
    void removeTileKind(double col, double row, std::string_view kind);
    // The link of the door at the cell, or an empty list.
    std::vector<double> doorLinkAt(double col, double row) const;

    // From beginStep to endStep (a level step) each cell's lookups are cached
    // after its first one: the actors ask the same cells many times a step.
    // Within a step the grid changes only through addTileKind and
    // removeTileKind, and the room or its tile meanings only through the data
    // manager, which counts its changes; both make the cached lookups stale.
    // Nothing is cached from one step to the next, so a grid written from
    // outside between steps is seen.
    void beginStep();
    void endStep();
    // Names the grid's lookups as they stand: the same number again means
    // that nothing asked since could have changed (the same step, no stamp,
    // no change of room); 0, outside a step, promises nothing.
    std::uint64_t lookupsVersion() const;

    GameRoot* root;
    // Every getTile counts here, for measuring what the actors' moves cost.
    mutable std::uint64_t probes = 0;

private:
    static constexpr std::size_t kKinds = 10;  // data::TileKind's values

    // One cell's cached lookups, for the step numbered `step`: a bit per kind asked.
    struct CellLookups {
        std::uint32_t step = 0;
        std::uint16_t known = 0;
        std::array<std::uint8_t, kKinds> value{};
    };

    // getTile on a cache miss: asked of the grid, and cached.
    double lookUpAndCache(double col, double row, data::TileKind kind) const;
    // Whether the cached lookups were made for the room and tile meanings
    // of now, in this step.
    bool lookupsAreCurrent() const;
    // Makes every cached lookup stale and sizes the cache for the current room.
    void cacheLookupsOfCurrentRoom() const;
    // A stamp changed the cell.
    void forgetLookups(std::size_t row, std::size_t column);

    bool caching_ = false;
    mutable bool lookupsChecked_ = false;  // in this step
    mutable bool lookupsCached_ = false;     // for the current room: not without one, nor for a huge one
    mutable std::uint32_t step_ = 0;
    mutable std::uint64_t lookupsVersion_ = 0;
    mutable std::vector<CellLookups> lookups_;  // by row, then column
    mutable std::size_t lookupsRows_ = 0, lookupsColumns_ = 0;
    mutable const data::DataManager* lookupsData_ = nullptr;
    mutable std::uint64_t lookupsDataChanges_ = 0;
};

}  // namespace dumoGame
