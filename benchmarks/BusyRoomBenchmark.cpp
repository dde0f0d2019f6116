// A busy room of a real-sized level: 30 enemies, 20 level objects, 50
// bullets and 100 effects around the player, who runs and jumps. One logic
// step, with the tile probes it makes, and one frame drawn at 1400 x 832 by
// each renderer, with the view standing still and scrolling as it does when
// the player runs.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "BulletManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "ObjectManager.h"
#include "RealSizedGame.h"
#include "TileManager.h"

namespace {

constexpr int kEnemies = 30, kObjects = 20, kBullets = 50, kEffects = 100;
// A switch, a checkpoint and a pushable boulder, in turn.
constexpr double kObjectTypes[] = {17, 28, 2};

template <typename Actor>
int liveCount(const std::vector<Actor*>& list) {
    int count = 0;
    for (const Actor* actor : list) count += actor != nullptr;
    return count;
}

class BusyRoom {
public:
    BusyRoom(SDL_Renderer* renderer, const std::filesystem::path& gameDir) : game(renderer, gameDir) {
        game.adapter->startLevel(0);
        dumoGame::GameRoot& root = *game.root;
        // Along the floor of the 80 x 24 start room, onions and brown onions
        // among the objects.
        for (int i = 0; i < kEnemies; ++i)
            root.enemyManager->createEnemy(4 + i * 2.5, 22, 1 + i % 2, 0, 1, 1000 + i, {});
        for (int i = 0; i < kObjects; ++i)
            root.objectManager->createObject(5 + i * 3.5, 21, kObjectTypes[i % 3], 0, 2000 + i, {});
        topUp();
    }

    // Bullets that left the room and effects that ended are made again; the
    // oldest effects beyond the hundred, such as the bits of burst bullets,
    // are removed.
    void topUp() {
        dumoGame::GameRoot& root = *game.root;
        std::vector<dumoGame::models::Effect*>& effects = root.effectManager->liveList;
        for (int extra = liveCount(effects) - kEffects; extra > 0; --extra) {
            const auto oldest = std::find_if(effects.begin(), effects.end(), [](auto* e) { return e != nullptr; });
            root.effectManager->removeEffect((*oldest)->id, false);
        }
        for (int i = liveCount(root.bulletManager->liveList); i < kBullets; ++i)
            root.bulletManager->createBullet(100 + 48 * i, 500 + 4 * (i % 20), i % 2 ? 1 : -1, 0, "CheeseBullet", "",
                                             true, 1, false, "none");
        for (int i = liveCount(root.effectManager->liveList); i < kEffects; ++i)
            root.effectManager->createEffect(60 + 24 * i, 300 + 3 * (i % 50), "DustEffect", "", false, 0, 0);
    }

    // The player runs right and left in turns of a second, jumping every half.
    void step() {
        engine::InputFlags input{};
        const bool right = (tick / 60) % 2 == 0;
        input[0] = !right;
        input[1] = right;
        input[4] = tick % 30 < 10;
        ++tick;
        game.adapter->processOutcome();
        game.adapter->beginLevelStep();
        game.adapter->playLevelStep(input);
    }

    benchgame::Game game;
    int tick = 0;
};

struct BusyGame {
    testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    BusyGame() { testsupport::writeGameFiles(dir.path(), testsupport::realSizedGameFiles()); }
};

void busyRoomStep(benchmark::State& state) {
    BusyGame files;
    benchgame::Screen screen("software");
    BusyRoom room(screen.renderer(), files.dir.path());
    const std::uint64_t probesBefore = room.game.root->tileManager->probes;
    for (auto _ : state) {
        state.PauseTiming();
        room.topUp();
        state.ResumeTiming();
        room.step();
    }
    state.counters["probes/step"] = benchmark::Counter(
        double(room.game.root->tileManager->probes - probesBefore), benchmark::Counter::kAvgIterations);
    // What the room holds after the last step.
    const dumoGame::GameRoot& root = *room.game.root;
    state.counters["enemies"] = liveCount(root.enemyManager->liveList);
    state.counters["objects"] = liveCount(root.objectManager->liveList);
    state.counters["bullets"] = liveCount(root.bulletManager->liveList);
    state.counters["effects"] = liveCount(root.effectManager->liveList);
}
BENCHMARK(busyRoomStep)->Unit(benchmark::kMicrosecond);

// The view's centre, a little further along each frame, as the camera
// follows a running player: fractions of a unit across and a slow sway up and
// down, turning at the room's ends.
class Sweep {
public:
    explicit Sweep(const engine::CameraView& view) : x_(view.x), y_(view.y), view_(view) {}

    void next(dumoGame::GameRootAdapter& adapter) {
        if (x_ + dx_ > view_.maxX || x_ + dx_ < view_.minX) dx_ = -dx_;
        x_ += dx_;
        ++frame_;
        const double y = std::clamp(y_ + 48 * std::sin(frame_ / 24.0), view_.minY, view_.maxY);
        adapter.moveCamera(x_, y, true);
    }

private:
    double x_, y_;
    double dx_ = 2.75;
    int frame_ = 0;
    engine::CameraView view_;
};

void busyRoomFrame(benchmark::State& state, const char* rendererName, bool scrolling) {
    BusyGame files;
    benchgame::Screen screen(rendererName);
    BusyRoom room(screen.renderer(), files.dir.path());
    for (int i = 0; i < 30; ++i) room.step();
    room.topUp();
    room.game.drawFrame();
    screen.finish();
    Sweep sweep(room.game.adapter->camera());
    for (auto _ : state) {
        if (scrolling) sweep.next(*room.game.adapter);
        room.game.drawFrame();
        screen.finish();
    }
}
BENCHMARK_CAPTURE(busyRoomFrame, opengl, "opengl", false)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(busyRoomFrame, software, "software", false)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(busyRoomFrame, opengl_scrolling, "opengl", true)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(busyRoomFrame, software_scrolling, "software", true)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
