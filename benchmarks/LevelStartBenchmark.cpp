// The start of a level, from the request to its first drawn frame: the
// level's rooms set up, its world's tile sheet composed, the player and the
// caged customers baked and the start room's sheets loaded, on a game just
// loaded as the program loads it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "DrawStateWarmup.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "PeakMemory.h"
#include "RealSizedGame.h"

namespace {

// The page faults of the process so far, every thread's.
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// What a start costs beside its time: its page faults, and the pages of
// memory it made present (not of files), each cleared by the system for it.
struct StartCounts {
    long faults = 0, newPages = 0;
};

// One start, timed: the level's start and its first frame, drawn and
// finished; adds what it took to `counts`. What the program does after that
// frame with the memory the start freed is not timed.
void timedStart(benchmark::State& state, benchgame::Screen& screen, benchgame::Game& game, StartCounts& counts) {
    const long faults = pageFaults(), resident = testsupport::statusKb("RssAnon");
    state.ResumeTiming();
    game.adapter->startLevel(0);
    game.drawFrame();
    screen.finish();
    state.PauseTiming();
    counts.faults += pageFaults() - faults;
    counts.newPages += std::max(testsupport::statusKb("RssAnon") - resident, 0L) * 1024 / sysconf(_SC_PAGESIZE);
    game.lookAtFreedMemory(screen.freedMemory);
}

// Whether a level was started in this process before: a process's first
// start is timed only in a process of its own (freshStart).
bool levelStartedBefore = false;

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
    // The first start of a fresh process, as a player's first level of a
    // run: as cold, and no memory yet that an earlier game freed, so every
    // page it makes is a fault. Runs only as a process's first case.
    first,
};

void startLevel(benchmark::State& state, const char* rendererName, const std::map<std::string, std::string>& files,
                Warmth warmth) {
    const testsupport::LogCapture quiet;
    if (warmth == Warmth::first && std::exchange(levelStartedBefore, true)) {
        state.SkipWithError("a process's first start runs in a process of its own (the _fresh case)");
        return;
    }
    levelStartedBefore = true;
    testsupport::TempDir dir;
    testsupport::writeGameFiles(dir.path(), files);
    std::unique_ptr<benchgame::Screen> screen;
    if (warmth == Warmth::warm) {
        screen = std::make_unique<benchgame::Screen>(rendererName);
        benchgame::Game warm(screen->renderer(), dir.path());
        warm.adapter->startLevel(0);
        warm.drawFrame();
        screen->finish();
        warm.lookAtFreedMemory(screen->freedMemory);
    }
    StartCounts counts;
    size_t held = 0;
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
            timedStart(state, *screen, game, counts);
            held += game.memory.held();
        }
        state.ResumeTiming();
    }
    state.counters["faults"] = benchmark::Counter(double(counts.faults), benchmark::Counter::kAvgIterations);
    state.counters["new_pages"] = benchmark::Counter(double(counts.newPages), benchmark::Counter::kAvgIterations);
    // The pages of what the level's start made that the budget holds (its
    // pictures), beside the faults that making them took.
    state.counters["picture_pages"] =
        benchmark::Counter(double(held / size_t(sysconf(_SC_PAGESIZE))), benchmark::Counter::kAvgIterations);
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
    LEVEL_START_AS(function, renderer, renderer##_cold, Warmth::cold, 3); \
    BENCHMARK_CAPTURE(function, renderer##_first, #renderer, Warmth::first) \
        ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)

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

// A row of this program's CSV output: wall and CPU time, and the counters.
struct CaseRow {
    double wallMs = 0, cpuMs = 0;
    std::map<std::string, double> counters;
};

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.push_back(std::exchange(field, {}));
        else if (c != '\n') field += c;
    }
    fields.push_back(field);
    return fields;
}

// Runs this program again, as a new process with `environment` set from
// its start, on the cases `filter` selects; the row whose name holds
// `rowMarker`. Empty, with the case skipped with the reason, when there is none.
std::optional<CaseRow> runAlone(benchmark::State& state, const std::string& environment, const std::string& filter,
                                const std::string& rowMarker) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        state.SkipWithError("cannot find this program to run it again");
        return std::nullopt;
    }
    const std::string command = environment + " '" + self.string() + "' --benchmark_filter='" + filter +
                                "' --benchmark_format=csv 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        state.SkipWithError("cannot run this program again");
        return std::nullopt;
    }
    std::vector<std::string> header;
    std::optional<CaseRow> row;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        const std::vector<std::string> fields = csvFields(line);
        if (fields.front() == "name") header = fields;
        if (row || header.empty() || fields.front().find(rowMarker) == std::string::npos) continue;
        row.emplace();
        for (size_t i = 1; i < fields.size() && i < header.size(); ++i) {
            const double value = std::strtod(fields[i].c_str(), nullptr);
            if (header[i] == "real_time") row->wallMs = value;
            else if (header[i] == "cpu_time") row->cpuMs = value;
            else row->counters[header[i]] = value;
        }
    }
    pclose(out);
    if (!row || row->wallMs <= 0) {
        state.SkipWithError("the case run alone gave no time");
        return std::nullopt;
    }
    return row;
}

// Cold, with Mesa's shader cache off: every shader compiled, as on a
// player's first start of the program after it was installed or Mesa
// updated. Mesa reads the setting when it is first loaded, so the cold
// starts run in a process of their own that has it from its start: this
// program again, running only that level's cold case.
void uncachedStart(benchmark::State& state, const char* level) {
    for (auto _ : state) {
        const std::optional<CaseRow> median = runAlone(
            state, "MESA_SHADER_CACHE_DISABLE=true", "^" + std::string(level) + "/opengl_cold/", "_median");
        if (!median) return;
        state.SetIterationTime(median->wallMs / 1000);
        state.counters["cpu_ms"] = median->cpuMs;
    }
}
#define LEVEL_START_UNCACHED(level)                                                               \
    BENCHMARK_CAPTURE(uncachedStart, level, #level)->Name(#level "/opengl_cold_uncached")          \
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
LEVEL_START_UNCACHED(testGameLevel);
LEVEL_START_UNCACHED(realSizedLevel);

// The level started in a fresh process, as a player's first level of a run:
// each iteration this program again, running only that level's _first
// case. Its page faults are counted beside its time, and so are the pages
// of the pictures it made (what the budget holds after it).
void freshStart(benchmark::State& state, const char* level, const char* renderer) {
    double faults = 0, newPages = 0, pages = 0;
    for (auto _ : state) {
        const std::string name = std::string(level) + "/" + renderer + "_first";
        std::optional<CaseRow> first = runAlone(state, "", "^" + name + "/", name);
        if (!first) return;
        state.SetIterationTime(first->wallMs / 1000);
        state.counters["cpu_ms"] = first->cpuMs;
        faults += first->counters["faults"];
        newPages += first->counters["new_pages"];
        pages += first->counters["picture_pages"];
    }
    state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.counters["new_pages"] = benchmark::Counter(newPages, benchmark::Counter::kAvgIterations);
    state.counters["picture_pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
}
#define LEVEL_START_FRESH(level, renderer)                                                                 \
    BENCHMARK_CAPTURE(freshStart, level##_##renderer, #level, #renderer)->Name(#level "/" #renderer "_fresh") \
        ->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond)
LEVEL_START_FRESH(realSizedLevel, software);
LEVEL_START_FRESH(realSizedLevel, opengl);
LEVEL_START_FRESH(testGameLevel, software);

}  // namespace
