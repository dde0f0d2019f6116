// The start of a level, from the request to its first drawn frame: the
// level's rooms set up, its world's tile sheet composed, the player and the
// caged customers baked and the start room's sheets loaded, on a game just
// loaded as the program loads it.
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "RealSizedGame.h"

namespace {

void startLevel(benchmark::State& state, const char* rendererName, const std::map<std::string, std::string>& files) {
    const testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    testsupport::writeGameFiles(dir.path(), files);
    benchgame::Screen screen(rendererName);
    // A first start, untimed, leaves the renderer's shaders made and the
    // game's files read once, as they are when a player starts a level.
    {
        benchgame::Game warm(screen.renderer(), dir.path());
        warm.adapter->startLevel(0);
        warm.drawFrame();
        screen.finish();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<benchgame::Game>(screen.renderer(), dir.path());
        screen.finish();
        state.ResumeTiming();
        game->adapter->startLevel(0);
        game->drawFrame();
        screen.finish();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

// The renderer's own threads count: their time is spent on the level too.
#define LEVEL_START(function, renderer) \
    BENCHMARK_CAPTURE(function, renderer, #renderer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()

// Level 0 of the synthetic test game: two small rooms.
void testGameLevel(benchmark::State& state, const char* rendererName) {
    startLevel(state, rendererName, testsupport::minimalGameFiles());
}
LEVEL_START(testGameLevel, opengl);
LEVEL_START(testGameLevel, software);

// A level of a real game's size: twelve rooms of 80 x 24 tiles, five whole
// tile layers, the sheets of its rooms' enemies and objects.
void realSizedLevel(benchmark::State& state, const char* rendererName) {
    startLevel(state, rendererName, testsupport::realSizedGameFiles());
}
LEVEL_START(realSizedLevel, opengl);
LEVEL_START(realSizedLevel, software);

}  // namespace
