// The start of a level, from the request to its first drawn frame: the
// level's rooms set up, its world's tile sheet composed, the player and the
// caged customers baked and the start room's sheets loaded, on a game just
// loaded as the program loads it.
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "RealSizedGame.h"

namespace {

// One start, timed: the level's start and its first frame, drawn and finished.
void timedStart(benchmark::State& state, const benchgame::Screen& screen, benchgame::Game& game) {
    state.ResumeTiming();
    game.adapter->startLevel(0);
    game.drawFrame();
    screen.finish();
    state.PauseTiming();
}

// Warm: a first start, untimed, has left the renderer's shaders made and the
// game's files read once, as they are when a player starts a second level.
// Cold: every start is the first of a new renderer and a newly loaded game,
// as a player's first level is, shader compiles and first reads included
// (files come from the system's cache after the first run).
void startLevel(benchmark::State& state, const char* rendererName, const std::map<std::string, std::string>& files,
                bool cold) {
    const testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    testsupport::writeGameFiles(dir.path(), files);
    std::unique_ptr<benchgame::Screen> screen;
    if (!cold) {
        screen = std::make_unique<benchgame::Screen>(rendererName);
        benchgame::Game warm(screen->renderer(), dir.path());
        warm.adapter->startLevel(0);
        warm.drawFrame();
        screen->finish();
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            screen.reset();
            screen = std::make_unique<benchgame::Screen>(rendererName);
        }
        {
            benchgame::Game game(screen->renderer(), dir.path());
            screen->finish();
            timedStart(state, *screen, game);
        }
        state.ResumeTiming();
    }
}

// The renderer's own threads count: their time is spent on the level too.
// Each repetition's mean is one sample of the median.
#define LEVEL_START(function, renderer)                                                           \
    BENCHMARK_CAPTURE(function, renderer, #renderer, false)                                        \
        ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5)     \
        ->Repetitions(9)->ReportAggregatesOnly(true);                                              \
    BENCHMARK_CAPTURE(function, renderer##_cold, #renderer, true)                                  \
        ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3)     \
        ->Repetitions(9)->ReportAggregatesOnly(true)

// Level 0 of the synthetic test game: two small rooms.
void testGameLevel(benchmark::State& state, const char* rendererName, bool cold) {
    startLevel(state, rendererName, testsupport::minimalGameFiles(), cold);
}
LEVEL_START(testGameLevel, opengl);
LEVEL_START(testGameLevel, software);

// A level of a real game's size: twelve rooms of 80 x 24 tiles, five whole
// tile layers, the sheets of its rooms' enemies and objects.
void realSizedLevel(benchmark::State& state, const char* rendererName, bool cold) {
    startLevel(state, rendererName, testsupport::realSizedGameFiles(), cold);
}
LEVEL_START(realSizedLevel, opengl);
LEVEL_START(realSizedLevel, software);

}  // namespace
