// A busy room of a real-sized level: 30 enemies, 20 level objects, 50
// bullets and 100 effects around the player, who runs and jumps. One logic
// step, with the tile probes it makes, and one frame drawn at 1400 x 832 by
// each renderer, with the view standing still and scrolling as it does when
// the player runs; and the same frames with every actor of the room in view.
// The room holds its counts at every step: bullets that leave or hit
// something and effects that end are made again within the step, as a real
// room's shooters and splashes make them; a run whose room ends with other
// counts fails.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "BulletManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "ObjectManager.h"
#include "RealSizedGame.h"
#include "TileManager.h"

namespace {

constexpr int kEnemies = 30, kObjects = 20, kBullets = 50, kEffects = 100;
// A switch, a checkpoint and a door, in turn: a boulder would crush the enemies.
constexpr double kObjectTypes[] = {17, 28, 18};
constexpr double kTile = 32, kViewWidth = 700, kViewHeight = 416;
// The view's left and right strips that a room whose actors all stay in view
// leaves free, for the view to sway by.
constexpr double kMiddleMargin = 112;

template <typename Actor>
int liveCount(const std::vector<Actor*>& list) {
    int count = 0;
    for (const Actor* actor : list) count += actor != nullptr;
    return count;
}

// Where the room's actors stand: along the whole floor of the 80 x 24 start
// room, most of them out of view, or all inside the view of the player's start.
enum class Layout { alongRoom, inView };

class BusyRoom {
public:
    BusyRoom(SDL_Renderer* renderer, const std::filesystem::path& gameDir, Layout layout)
        : game(renderer, gameDir), layout_(layout) {
        game.adapter->startLevel(0);
        dumoGame::GameRoot& root = *game.root;
        // The room's own few actors make way for the counted ones.
        root.enemyManager->removeAllEnemies();
        root.objectManager->removeAllObjects();
        // Onions and brown onions on the floor, the objects among them.
        const bool along = layout == Layout::alongRoom;
        for (int i = 0; i < kEnemies; ++i)
            root.enemyManager->createEnemy(along ? 4 + i * 2.5 : 4 + i * 0.5, 22, 1 + i % 2, 0, 1, 1000 + i, {});
        for (int i = 0; i < kObjects; ++i)
            root.objectManager->createObject(along ? 5 + i * 3.5 : 4 + i * 0.75, 21, kObjectTypes[i % 3], 0, 2000 + i,
                                             {});
        root.levelView->computeVisibleTiles();
        topUp();
    }

    // Bullets and effects up to their counts, made in the view where a
    // shooter or a splash would make them; the oldest effects beyond the
    // hundred, such as the bits of a burst bullet, are removed.
    void topUp() {
        dumoGame::GameRoot& root = *game.root;
        const dumoGame::LevelView& view = *root.levelView;
        std::vector<dumoGame::models::Effect*>& effects = root.effectManager->liveList;
        for (int extra = liveCount(effects) - kEffects; extra > 0; --extra) {
            const auto oldest = std::find_if(effects.begin(), effects.end(), [](auto* e) { return e != nullptr; });
            root.effectManager->removeEffect((*oldest)->id, false);
        }
        // Cheese cannons' shots fly along the rows above the floor, both ways, spread
        // across the view (its middle, when all must stay in view while it
        // sways).
        const double margin = layout_ == Layout::inView ? kMiddleMargin : 20;
        for (int n = liveCount(root.bulletManager->liveList); n < kBullets; ++n, ++made_) {
            const double x = view.scrollX + std::fmod(made_ * 97.0, kViewWidth - 2 * margin) + margin;
            const double y = view.scrollY + kViewHeight - 3 * kTile - std::fmod(made_ * 23.0, 7 * kTile);
            root.bulletManager->createBullet(x, y, made_ % 2 ? 1 : -1, 0, "CheeseBullet", "", true, 1, true, "none");
            ++replaced;
        }
        for (int n = liveCount(effects); n < kEffects; ++n, ++made_) {
            const double x = view.scrollX + std::fmod(made_ * 61.0, kViewWidth - 2 * margin) + margin;
            const double y = view.scrollY + kViewHeight - kTile - std::fmod(made_ * 37.0, 8 * kTile);
            root.effectManager->createEffect(x, y, "DustEffect", "", false, 0, 0);
        }
    }

    // The player runs right and left in turns of a second, jumping every
    // half; what died in the step is made again.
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
        topUp();
    }

    // Reports what the room holds; false, with the reason given to `state`,
    // when it is not the stated room.
    bool report(benchmark::State& state) const {
        const dumoGame::GameRoot& root = *game.root;
        const int enemies = liveCount(root.enemyManager->liveList), objects = liveCount(root.objectManager->liveList);
        const int bullets = liveCount(root.bulletManager->liveList), effects = liveCount(root.effectManager->liveList);
        state.counters["enemies"] = enemies;
        state.counters["objects"] = objects;
        state.counters["bullets"] = bullets;
        state.counters["effects"] = effects;
        if (enemies == kEnemies && objects == kObjects && bullets == kBullets && effects == kEffects) return true;
        state.SkipWithError(("the room ended with " + std::to_string(enemies) + " enemies, " +
                             std::to_string(objects) + " objects, " + std::to_string(bullets) + " bullets and " +
                             std::to_string(effects) + " effects")
                                .c_str());
        return false;
    }

    // Actors of each family that the view shows.
    int inView() const {
        const dumoGame::GameRoot& root = *game.root;
        const dumoGame::LevelView& view = *root.levelView;
        int count = 0;
        const auto shown = [&](const dumoGame::models::Character* actor) {
            count += actor && actor->x >= view.scrollX && actor->x < view.scrollX + kViewWidth &&
                     actor->y >= view.scrollY && actor->y < view.scrollY + kViewHeight + kTile;
        };
        for (const auto* actor : root.enemyManager->liveList) shown(actor);
        for (const auto* actor : root.objectManager->liveList) shown(actor);
        for (const auto* actor : root.bulletManager->liveList) shown(actor);
        for (const auto* actor : root.effectManager->liveList) shown(actor);
        return count;
    }

    benchgame::Game game;
    int tick = 0;
    long replaced = 0;  // bullets made again

private:
    Layout layout_;
    long made_ = 0;
};

struct BusyGame {
    testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    BusyGame() { testsupport::writeGameFiles(dir.path(), testsupport::realSizedGameFiles()); }
};

void busyRoomStep(benchmark::State& state) {
    BusyGame files;
    benchgame::Screen screen("software");
    BusyRoom room(screen.renderer(), files.dir.path(), Layout::alongRoom);
    const std::uint64_t probesBefore = room.game.root->tileManager->probes;
    const long replacedBefore = room.replaced;
    for (auto _ : state) room.step();
    state.counters["probes/step"] = benchmark::Counter(
        double(room.game.root->tileManager->probes - probesBefore), benchmark::Counter::kAvgIterations);
    state.counters["bullets made/step"] =
        benchmark::Counter(double(room.replaced - replacedBefore), benchmark::Counter::kAvgIterations);
    room.report(state);
}
BENCHMARK(busyRoomStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The view's centre, a little further along each frame, as the camera
// follows a running player: fractions of a unit across and a slow sway up and
// down, turning at the room's ends.
class Sweep {
public:
    // Across the room, or no further than `span` from where it starts.
    Sweep(const engine::CameraView& view, double span)
        : x_(view.x), y_(view.y), minX_(std::max(view.minX, x_ - span)), maxX_(std::min(view.maxX, x_ + span)),
          view_(view) {}

    void next(dumoGame::GameRootAdapter& adapter) {
        if (x_ + dx_ > maxX_ || x_ + dx_ < minX_) dx_ = -dx_;
        x_ += dx_;
        ++frame_;
        const double y = std::clamp(y_ + 48 * std::sin(frame_ / 24.0), view_.minY, view_.maxY);
        adapter.moveCamera(x_, y, true);
    }

private:
    double x_, y_, minX_, maxX_;
    double dx_ = 2.75;
    int frame_ = 0;
    engine::CameraView view_;
};

void busyRoomFrame(benchmark::State& state, const char* rendererName, Layout layout, bool scrolling) {
    BusyGame files;
    benchgame::Screen screen(rendererName);
    BusyRoom room(screen.renderer(), files.dir.path(), layout);
    for (int i = 0; i < 30; ++i) room.step();
    if (!room.report(state)) return;
    room.game.drawFrame();
    screen.finish();
    const bool inView = layout == Layout::inView;
    Sweep sweep(room.game.adapter->camera(), inView ? kMiddleMargin - kTile : kViewWidth * 100);
    for (auto _ : state) {
        if (scrolling) sweep.next(*room.game.adapter);
        room.game.drawFrame();
        screen.finish();
    }
    state.counters["actors in view"] = room.inView();
    // What the level view drew into the window in the last frame, over the
    // view's area (the screens over it not counted).
    state.counters["overdraw"] = room.game.root->levelView->drawnArea / (kViewWidth * kViewHeight);
}
// The renderer's own threads count: their time is spent on the frame too.
#define BUSY_FRAME(name, renderer, layout, scrolling)                                   \
    BENCHMARK_CAPTURE(busyRoomFrame, name, #renderer, Layout::layout, scrolling)        \
        ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()
BUSY_FRAME(opengl, opengl, alongRoom, false);
BUSY_FRAME(software, software, alongRoom, false);
BUSY_FRAME(opengl_scrolling, opengl, alongRoom, true);
BUSY_FRAME(software_scrolling, software, alongRoom, true);
BUSY_FRAME(opengl_all_in_view, opengl, inView, false);
BUSY_FRAME(software_all_in_view, software, inView, false);
BUSY_FRAME(opengl_all_in_view_scrolling, opengl, inView, true);
BUSY_FRAME(software_all_in_view_scrolling, software, inView, true);

// What the shell asks before it draws a frame of a level: the digest of what
// the room with every actor in view would draw, a pass that draws nothing.
void busyRoomDigest(benchmark::State& state) {
    BusyGame files;
    benchgame::Screen screen("software");
    BusyRoom room(screen.renderer(), files.dir.path(), Layout::inView);
    for (int i = 0; i < 30; ++i) room.step();
    if (!room.report(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(room.game.adapter->frameDigest(0.5f, true));
    state.counters["actors in view"] = room.inView();
}
BENCHMARK(busyRoomDigest)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
