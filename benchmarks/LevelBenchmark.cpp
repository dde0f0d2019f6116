// The level data's hot paths: the tile-kind test that every tile probe of
// every moving actor runs, and the set-up of a real-sized level.
#include <benchmark/benchmark.h>

#include "DataManager.h"
#include "Fixtures.h"
#include "LevelsXml.h"
#include "LogCapture.h"

namespace {

using dumoGame::data::DataManager;

const char* const kTable = R"({"COLLISION_TILE_NUMBER": 900, "THRUBLOCK_TILE_NUMBER": 901,
"GRAB_TILE_NUMBER": 902, "LADDER_TILE_NUMBER": 903, "SLOPE_TILE_NUMBER": 904,
"solidTileList": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], "thruTileList": [20, 21, 22],
"slopeTileList_45A": [30], "slopeTileList_45B": [31], "slopeTileList_22A": [32], "slopeTileList_22B": [33],
"slopeTileList_22C": [34], "slopeTileList_22D": [35], "slopeTileList_67A": [36], "slopeTileList_67B": [37],
"slopeTileList_67C": [38], "slopeTileList_67D": [39], "slopeTileList_solid": [30, 31]})";

// Tile probes per second over a mix of empty, solid, thru and slope cells.
void tileKinds(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::writeText(dir.path() / "datamanager.json", kTable);
    DataManager data(nullptr);
    data.loadDataJson((dir.path() / "datamanager.json").string());
    const std::vector<std::vector<double>> cells = {{0}, {3}, {21}, {34}, {0, 900}, {39}, {12, 903}, {0}};
    const char* const kinds[] = {"collision", "thrublock", "slope", "ceilingslope", "ladder"};
    for (auto _ : state)
        for (const auto& cell : cells)
            for (const char* kind : kinds) benchmark::DoNotOptimize(data.tileIs(kind, cell));
    state.counters["probes/s"] =
        benchmark::Counter(double(cells.size() * std::size(kinds)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(tileKinds);

// A whole level of twelve rooms of 80 x 24 tiles built from the document.
void setUpLevel(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::writeText(dir.path() / "levels.xml", testsupport::realSizedLevels().text());
    DataManager data(nullptr);
    data.loadLevels((dir.path() / "levels.xml").string());
    const testsupport::LogCapture quiet;
    for (auto _ : state) data.setupLevelScreens(3);
}
BENCHMARK(setUpLevel)->Unit(benchmark::kMillisecond);

}  // namespace
