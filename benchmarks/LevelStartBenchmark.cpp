// The start of a level, from the request to its first drawn frame: the
// level's rooms set up, its world's tile sheet composed, the player and the
// caged customers baked and the start room's sheets loaded, on a game just
// loaded as the program loads it.
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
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

// What a start finds made before it.
enum class Warmth {
    // A first start, untimed, has left the renderer's shaders made and the
    // game's files read once, as they are when a player starts a second level.
    warm,
    // Every start is the first of a new renderer and a newly loaded game, as
    // a player's first level is, shader compiles and first reads included
    // (files come from the system's cache after the first run, and compiled
    // shaders from Mesa's cache on disk, which every program of the user
    // shares).
    cold,
    // Cold, with Mesa's shader cache off: every shader compiled, as on a
    // player's first start of the program after it was installed or Mesa updated.
    uncached,
};

// Sets an environment variable for as long as it lives, then puts back what
// was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

void startLevel(benchmark::State& state, const char* rendererName, const std::map<std::string, std::string>& files,
                Warmth warmth) {
    const testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    testsupport::writeGameFiles(dir.path(), files);
    std::optional<ScopedVariable> noShaderCache;
    if (warmth == Warmth::uncached) noShaderCache.emplace("MESA_SHADER_CACHE_DISABLE", "true");
    std::unique_ptr<benchgame::Screen> screen;
    if (warmth == Warmth::warm) {
        screen = std::make_unique<benchgame::Screen>(rendererName);
        benchgame::Game warm(screen->renderer(), dir.path());
        warm.adapter->startLevel(0);
        warm.drawFrame();
        screen->finish();
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (warmth != Warmth::warm) {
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
// Each repetition's mean is one sample of the median. The software renderer
// has no shaders to cache.
#define LEVEL_START_AS(function, renderer, name, start, iterations)                                \
    BENCHMARK_CAPTURE(function, name, #renderer, start)                                            \
        ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(iterations) \
        ->Repetitions(9)->ReportAggregatesOnly(true)
#define LEVEL_START(function, renderer)                                 \
    LEVEL_START_AS(function, renderer, renderer, Warmth::warm, 5);       \
    LEVEL_START_AS(function, renderer, renderer##_cold, Warmth::cold, 3)
#define LEVEL_START_UNCACHED(function, renderer) \
    LEVEL_START_AS(function, renderer, renderer##_cold_uncached, Warmth::uncached, 3)

// Level 0 of the synthetic test game: two small rooms.
void testGameLevel(benchmark::State& state, const char* rendererName, Warmth warmth) {
    startLevel(state, rendererName, testsupport::minimalGameFiles(), warmth);
}
LEVEL_START(testGameLevel, opengl);
LEVEL_START_UNCACHED(testGameLevel, opengl);
LEVEL_START(testGameLevel, software);

// A level of a real game's size: twelve rooms of 80 x 24 tiles, five whole
// tile layers, the sheets of its rooms' enemies and objects.
void realSizedLevel(benchmark::State& state, const char* rendererName, Warmth warmth) {
    startLevel(state, rendererName, testsupport::realSizedGameFiles(), warmth);
}
LEVEL_START(realSizedLevel, opengl);
LEVEL_START_UNCACHED(realSizedLevel, opengl);
LEVEL_START(realSizedLevel, software);

}  // namespace
