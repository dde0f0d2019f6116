// The making of one picture of 4096 x 4096 (64 MB of pixels) from its file,
// as a shape's picture is made when it is first shown or shown again after
// the memory budget evicted it: read, checked, charged, decoded and made a
// texture, the renderer finished. A frame that makes such a picture takes
// this on top of its drawing.
#include <cstdint>
#include <string>

#include <SDL3/SDL.h>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "Fixtures.h"
#include "ImageFile.h"
#include "LogCapture.h"
#include "MemoryBudget.h"
#include "RgbaImage.h"

namespace {

constexpr int kPictureSide = 4096;

// Soft gradients with a little grain, which compress about as art does,
// rather than one colour, which inflates at once.
testsupport::RgbaImage pictureToMake() {
    testsupport::RgbaImage image(kPictureSide, kPictureSide, {0, 0, 0, 255});
    uint32_t grain = 12345;
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x) {
            grain = grain * 1103515245u + 12345u;
            const uint8_t noise = uint8_t((grain >> 16) & 7);
            image.set(x, y, {uint8_t(x / 16 + noise), uint8_t(y / 16 + noise), uint8_t((x + y) / 32), 255});
        }
    return image;
}

void makePicture(benchmark::State& state, const char* rendererName) {
    const testsupport::LogCapture quiet;
    const testsupport::TempDir dir;
    const std::string path = (dir.path() / "picture.png").string();
    if (!testsupport::savePng(pictureToMake(), path)) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    const benchgame::Screen screen(rendererName);
    engine::MemoryBudget memory;
    for (auto _ : state) {
        engine::PictureCharge charge{&memory, [] { return true; }};
        SDL_Texture* texture = engine::loadImageTexture(screen.renderer(), path, &charge);
        if (!texture) {
            state.SkipWithError("the picture was not made");
            return;
        }
        screen.finish();
        state.PauseTiming();
        SDL_DestroyTexture(texture);
        charge.charge.release();
        memory.nextUse();
        state.ResumeTiming();
    }
}

// The renderer's own threads count, as they do in a frame.
BENCHMARK_CAPTURE(makePicture, opengl, "opengl")
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(makePicture, software, "software")
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
