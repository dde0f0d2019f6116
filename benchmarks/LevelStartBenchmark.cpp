// The start of a level, from the request to its first drawn frame: the
// level's rooms set up, its world's tile sheet composed, the player and the
// caged customers baked and the start room's sheets loaded, on a game just
// loaded as the program loads it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "DrawStateWarmup.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "RealSizedGame.h"

namespace {

// The page faults of the process so far, every thread's.
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// One start, timed: the level's start and its first frame, drawn and
// finished; adds the page faults it took to `faults`.
void timedStart(benchmark::State& state, const benchgame::Screen& screen, benchgame::Game& game, long& faults) {
    const long before = pageFaults();
    state.ResumeTiming();
    game.adapter->startLevel(0);
    game.drawFrame();
    screen.finish();
    state.PauseTiming();
    faults += pageFaults() - before;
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
};

void startLevel(benchmark::State& state, const char* rendererName, const std::map<std::string, std::string>& files,
                Warmth warmth) {
    const testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    testsupport::writeGameFiles(dir.path(), files);
    std::unique_ptr<benchgame::Screen> screen;
    if (warmth == Warmth::warm) {
        screen = std::make_unique<benchgame::Screen>(rendererName);
        benchgame::Game warm(screen->renderer(), dir.path());
        warm.adapter->startLevel(0);
        warm.drawFrame();
        screen->finish();
    }
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (warmth != Warmth::warm) {
            screen.reset();
            screen = std::make_unique<benchgame::Screen>(rendererName);
            // As the program makes them after its first screen, before any
            // level can be asked for.
            engine::warmDrawStates(screen->renderer());
        }
        {
            benchgame::Game game(screen->renderer(), dir.path());
            screen->finish();
            timedStart(state, *screen, game, faults);
        }
        state.ResumeTiming();
    }
    state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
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

// Level 0 of the synthetic test game: two small rooms.
void testGameLevel(benchmark::State& state, const char* rendererName, Warmth warmth) {
    startLevel(state, rendererName, testsupport::minimalGameFiles(), warmth);
}
LEVEL_START(testGameLevel, opengl);
LEVEL_START(testGameLevel, software);

// A level of a real game's size: twelve rooms of 80 x 24 tiles, five whole
// tile layers, the sheets of its rooms' enemies and objects.
void realSizedLevel(benchmark::State& state, const char* rendererName, Warmth warmth) {
    startLevel(state, rendererName, testsupport::realSizedGameFiles(), warmth);
}
LEVEL_START(realSizedLevel, opengl);
LEVEL_START(realSizedLevel, software);

// Cold, with Mesa's shader cache off: every shader compiled, as on a
// player's first start of the program after it was installed or Mesa
// updated. Mesa reads the setting when it is first loaded, so the cold
// starts run in a process of their own that has it from its start: this
// program again, running only that level's cold case.
void uncachedStart(benchmark::State& state, const char* level) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        state.SkipWithError("cannot find this program to run it again");
        return;
    }
    const std::string command = "MESA_SHADER_CACHE_DISABLE=true '" + self.string() + "' --benchmark_filter='^" +
                                level + "/opengl_cold/' --benchmark_format=csv 2>/dev/null";
    for (auto _ : state) {
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            state.SkipWithError("cannot run this program again");
            return;
        }
        // The median's row: its name, iterations, then wall and CPU time.
        double wallMs = 0, cpuMs = 0;
        char line[1024];
        while (std::fgets(line, sizeof line, out))
            if (std::strstr(line, "_median\""))
                std::sscanf(std::strchr(line, '"') + 1, "%*[^\"]\",%*d,%lf,%lf", &wallMs, &cpuMs);
        pclose(out);
        if (wallMs <= 0) {
            state.SkipWithError("the cold case gave no median");
            return;
        }
        state.SetIterationTime(wallMs / 1000);
        state.counters["cpu_ms"] = cpuMs;
    }
}
#define LEVEL_START_UNCACHED(level)                                                               \
    BENCHMARK_CAPTURE(uncachedStart, level, #level)->Name(#level "/opengl_cold_uncached")          \
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
LEVEL_START_UNCACHED(testGameLevel);
LEVEL_START_UNCACHED(realSizedLevel);

}  // namespace
