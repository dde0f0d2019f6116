// Shapes drawn and saved per second, on one thread and on eight, over a
// generated movie of typical game art; their pictures decoded as the game
// program decodes them; and a whole import of the same movie.
#include <filesystem>
#include <optional>

#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include "Fixtures.h"
#include "GameMovie.h"
#include "Importer.h"
#include "LogCapture.h"
#include "PngDecoder.h"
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
    // What the files of the last iteration take: the compression's side of
    // its trade with speed.
    if (!dir) return;
    uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir->path()))
        if (file.is_regular_file()) bytes += file.file_size();
    state.counters["kB written"] = double(bytes) / 1024;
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

// The shapes' pictures decoded from memory as the game program decodes a
// picture of its folder: pixels per second.
void decodeShapes(benchmark::State& state) {
    testsupport::RasterMovie movie(typicalMovie());
    const testsupport::TempDir dir;
    const testsupport::LogCapture log;
    if (!movie.raster->writeShapes(dir.str(), 2, nullptr, 8)) {
        state.SkipWithError("the shapes were not written");
        return;
    }
    std::vector<std::vector<uint8_t>> files;
    for (const auto& file : std::filesystem::directory_iterator(dir.path() / "shapes" / "2x"))
        if (file.path().extension() == ".png") files.push_back(testsupport::readFile(file.path()));
    // One buffer for every picture, grown with the timing paused.
    std::vector<uint8_t> rgba;
    uint64_t pixels = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& file : files) {
            swfimport::PngDecoder decoder;
            std::string reason;
            if (!decoder.open(file.data(), file.size(), reason)) {
                state.SkipWithError(reason.c_str());
                return;
            }
            const size_t pitch = size_t(decoder.width()) * 4, bytes = pitch * decoder.height();
            if (rgba.size() < bytes) {
                state.PauseTiming();
                rgba.resize(bytes);
                state.ResumeTiming();
            }
            if (!decoder.decode(rgba.data(), pitch, reason)) {
                state.SkipWithError(reason.c_str());
                return;
            }
            pixels += uint64_t(decoder.width()) * decoder.height();
        }
    }
    state.counters["pictures/s"] =
        benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["Mpixels/s"] = benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(decodeShapes)->Unit(benchmark::kMillisecond)->MinTime(3);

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
