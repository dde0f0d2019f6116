// Shapes drawn and saved per second, on one thread and on eight, over a
// generated movie of typical game art; and a whole import of the same movie.
#include <optional>

#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include "Fixtures.h"
#include "GameMovie.h"
#include "Importer.h"
#include "LogCapture.h"
#include "RasterMovie.h"

namespace {

constexpr int kShapes = 3000;

const std::vector<uint8_t>& typicalMovie() {
    static const std::vector<uint8_t> file = testsupport::typicalShapesMovie(kShapes);
    return file;
}

void writeShapes(benchmark::State& state) {
    testsupport::RasterMovie movie(typicalMovie());
    std::optional<testsupport::TempDir> dir;
    const auto workers = unsigned(state.range(0));
    const testsupport::LogCapture log;
    for (auto _ : state) {
        // Each import has its own budget of pixels: a rasteriser used again
        // would spend it and leave shapes out. And an import writes every
        // file new, in a folder of its own: writing over the files of the
        // previous iteration would add their truncation, which on a disk
        // mounted with online discard waits on the device for each file, and
        // only in runs of more than one iteration (eight threads, not one).
        state.PauseTiming();
        movie.raster = std::make_unique<swfimport::Rasterizer::Impl>(movie.movie.swf, movie.movie.index);
        dir.reset();
        dir.emplace();
        state.ResumeTiming();
        if (!movie.raster->writeShapes(dir->str(), 2, nullptr, workers)) {
            state.SkipWithError("the shapes were not written");
            break;
        }
    }
    if (log.count("Import: ") != 0) state.SkipWithError(("a shape was not drawn: " + log.lines().front()).c_str());
    state.counters["shapes/s"] = benchmark::Counter(double(kShapes), benchmark::Counter::kIsIterationInvariantRate);
}
// CPU time counts every drawing thread.
BENCHMARK(writeShapes)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);

// The whole import at the machine's own number of drawing threads.
void importMovie(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "typical.swf").string();
    testsupport::writeFile(path, typicalMovie());
    for (auto _ : state) {
        swfimport::Importer importer;
        if (!importer.run(path, dir.str(), nullptr, "dk2")) state.SkipWithError(importer.error.c_str());
    }
    state.counters["shapes/s"] = benchmark::Counter(double(kShapes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(importMovie)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    // The import logs a line per sheet class the movie lacks.
    const testsupport::LogCapture quiet;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
