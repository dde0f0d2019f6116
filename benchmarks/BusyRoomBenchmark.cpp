// A busy room of a real-sized level: 30 enemies, 20 level objects, 50
// bullets and 100 effects around the player, who runs and jumps. One logic
// step, with the tile probes it makes, and one frame drawn at 1400 x 832 by
// each renderer and presented, the room stepped between two frames, with the
// view standing still and scrolling as it does when the player runs; and the
// same step and frames with every actor of the room in view. The room holds
// its counts at every step: bullets that leave or hit something and effects
// that end are made again within the step, as a real room's shooters and
// splashes make them; a run whose room ends with other counts, or whose
// actors left the view where all must stay in it, fails.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "BulletManager.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "Fixtures.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "ObjectManager.h"
#include "RealSizedGame.h"
#include "Room.h"
#include "TileManager.h"

namespace {

constexpr int kEnemies = 30, kObjects = 20, kBullets = 50, kEffects = 100;
// A switch, a checkpoint and a door, in turn: a boulder would crush the enemies.
constexpr double kObjectTypes[] = {17, 28, 18};
constexpr double kTile = 32, kViewWidth = 700, kViewHeight = 416;
// Where the view's edges leave bullets and effects room to be seen.
constexpr double kSideMargin = 20;
// How far a view that keeps every actor in it sways either way.
constexpr double kSway = 80;
// Walls pen such a room's actors in the view, whatever it sways: the
// columns either side of the band they stand in, up to the room's top. The
// player runs and jumps between them.
constexpr double kPenLeft = 3, kPenRight = 20, kFloorRow = 22, kWallTile = 1;
constexpr double kPlayerCol = 11;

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
        for (int i = 0; i < kEnemies; ++i) makeEnemy(i);
        for (int i = 0; i < kObjects; ++i)
            root.objectManager->createObject(along ? 5 + i * 3.5 : 4 + i * 0.75, 21, kObjectTypes[i % 3], 0, 2000 + i,
                                             {});
        if (layout == Layout::inView) {
            auto& grid = root.dataManager->currentRoom->tileArray;
            for (double row = 1; row <= kFloorRow; ++row)
                for (const double col : {kPenLeft, kPenRight})
                    grid[static_cast<size_t>(row)][static_cast<size_t>(col)] = {kWallTile};
            game.adapter->placePlayer(kPlayerCol, kFloorRow - 1);
        }
        root.levelView->computeVisibleTiles();
        health_ = root.player->health;
        topUp();
    }

    // The enemy of that number made where it first stood.
    void makeEnemy(int i) {
        const double col = layout_ == Layout::alongRoom ? 4 + i * 2.5 : 4 + i * 0.5;
        enemyIds_[static_cast<size_t>(i)] =
            game.root->enemyManager->createEnemy(col, kFloorRow, 1 + i % 2, 0, 1, 1000 + i, {});
    }

    // Bullets and effects up to their counts, made in the view where a
    // shooter or a splash would make them; the oldest effects beyond the
    // hundred, such as the bits of a burst bullet, are removed, and where
    // all must stay in view, the bullets and effects that left it. An enemy
    // that the player knocked out is made again in its first place.
    void topUp() {
        dumoGame::GameRoot& root = *game.root;
        if (layout_ == Layout::inView) {
            for (const auto* bullet : std::vector(root.bulletManager->liveList))
                if (bullet && !shown(*bullet)) root.bulletManager->removeBullet(bullet->id, false);
            for (const auto* effect : std::vector(root.effectManager->liveList))
                if (effect && !shown(*effect)) root.effectManager->removeEffect(effect->id, false);
        }
        for (int i = 0; i < kEnemies; ++i) {
            const double id = enemyIds_[static_cast<size_t>(i)];
            const auto& enemies = root.enemyManager->liveList;
            const auto found = std::find_if(enemies.begin(), enemies.end(), [&](auto* e) { return e && e->id == id; });
            if (found != enemies.end() && !(*found)->dead) continue;
            root.enemyManager->removeEnemy(id, false);
            makeEnemy(i);
            ++remade;
        }
        const dumoGame::LevelView& view = *root.levelView;
        std::vector<dumoGame::models::Effect*>& effects = root.effectManager->liveList;
        for (int extra = liveCount(effects) - kEffects; extra > 0; --extra) {
            const auto oldest = std::find_if(effects.begin(), effects.end(), [](auto* e) { return e != nullptr; });
            root.effectManager->removeEffect((*oldest)->id, false);
        }
        // Cheese cannons' shots fly along the rows above the floor, both
        // ways, spread across the view (between the walls, when all must stay
        // in view while it sways).
        const bool penned = layout_ == Layout::inView;
        const double left = penned ? (kPenLeft + 1) * kTile : view.scrollX + kSideMargin;
        const double across = penned ? (kPenRight - kPenLeft - 1) * kTile : kViewWidth - 2 * kSideMargin;
        for (int n = liveCount(root.bulletManager->liveList); n < kBullets; ++n, ++made_) {
            const double x = left + std::fmod(made_ * 97.0, across);
            const double y = view.scrollY + kViewHeight - 3 * kTile - std::fmod(made_ * 23.0, 7 * kTile);
            root.bulletManager->createBullet(x, y, made_ % 2 ? 1 : -1, 0, "CheeseBullet", "", true, 1, true, "none");
            ++replaced;
        }
        for (int n = liveCount(effects); n < kEffects; ++n, ++made_) {
            const double x = left + std::fmod(made_ * 61.0, across);
            const double y = view.scrollY + kViewHeight - kTile - std::fmod(made_ * 37.0, 8 * kTile);
            root.effectManager->createEffect(x, y, "DustEffect", "", false, 0, 0);
        }
    }

    // The player runs right and left in turns of a second, jumping every
    // half; what died in the step is made again. The player is healed of the
    // onions' blows: its death would end the level.
    void step() {
        game.root->player->health = health_;
        engine::InputFlags input{};
        const bool right = (tick / 60) % 2 == 0;
        input[0] = !right;
        input[1] = right;
        input[4] = tick % 30 < 10;
        ++tick;
        game.adapter->processOutcome();
        game.adapter->beginLevelStep();
        game.adapter->playLevelStep(input);
        if (held_) moveView(held_->first, held_->second);
        topUp();
    }

    // Puts the view's centre there, as the logic and the next frame see it,
    // and keeps it there at the steps after, wherever the player runs.
    void holdView(double x, double y) {
        held_ = {x, y};
        moveView(x, y);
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

    // The actor stands in the view (its feet within a tile below it).
    bool shown(const dumoGame::models::Character& actor) const {
        const dumoGame::LevelView& view = *game.root->levelView;
        return actor.x >= view.scrollX && actor.x < view.scrollX + kViewWidth && actor.y >= view.scrollY &&
               actor.y < view.scrollY + kViewHeight + kTile;
    }

    // The room's actors that the view shows.
    int inView() const {
        const dumoGame::GameRoot& root = *game.root;
        int shownCount = 0;
        const auto add = [&](const auto& list) {
            for (const auto* actor : list) shownCount += actor && shown(*actor);
        };
        add(root.enemyManager->liveList);
        add(root.objectManager->liveList);
        add(root.bulletManager->liveList);
        add(root.effectManager->liveList);
        return shownCount;
    }

    static constexpr int kActors = kEnemies + kObjects + kBullets + kEffects;

    benchgame::Game game;
    int tick = 0;
    long replaced = 0;  // bullets made again
    long remade = 0;    // enemies made again

private:
    void moveView(double x, double y) {
        game.adapter->moveCamera(x, y, true);
        game.root->levelView->computeVisibleTiles();
    }

    Layout layout_;
    std::optional<std::pair<double, double>> held_;
    double health_ = 0;
    std::vector<double> enemyIds_ = std::vector<double>(kEnemies);
    long made_ = 0;
};

struct BusyGame {
    testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    BusyGame() { testsupport::writeGameFiles(dir.path(), testsupport::realSizedGameFiles()); }
};

// Fails the run, giving the reason to `state`, when fewer than all actors
// were in view at some point.
bool allStayedInView(benchmark::State& state, int fewest) {
    state.counters["fewest actors in view"] = fewest;
    if (fewest == BusyRoom::kActors) return true;
    state.SkipWithError(("only " + std::to_string(fewest) + " of the room's " + std::to_string(BusyRoom::kActors) +
                         " actors stayed in view")
                            .c_str());
    return false;
}

// With every actor in view, the view stands where it started, as the
// player's running would carry it away; each step is checked untimed.
void busyRoomStep(benchmark::State& state, Layout layout) {
    BusyGame files;
    benchgame::Screen screen("software");
    BusyRoom room(screen.renderer(), files.dir.path(), layout);
    const bool inView = layout == Layout::inView;
    const engine::CameraView start = room.game.adapter->camera();
    const std::uint64_t probesBefore = room.game.root->tileManager->probes;
    const long replacedBefore = room.replaced;
    if (inView) room.holdView(start.x, start.y);
    int fewest = room.inView();
    for (auto _ : state) {
        room.step();
        if (!inView) continue;
        state.PauseTiming();
        fewest = std::min(fewest, room.inView());
        state.ResumeTiming();
    }
    state.counters["probes/step"] = benchmark::Counter(
        double(room.game.root->tileManager->probes - probesBefore), benchmark::Counter::kAvgIterations);
    state.counters["bullets made/step"] =
        benchmark::Counter(double(room.replaced - replacedBefore), benchmark::Counter::kAvgIterations);
    state.counters["enemies made"] = double(room.remade);
    if (room.report(state) && inView) allStayedInView(state, fewest);
}
BENCHMARK_CAPTURE(busyRoomStep, along_room, Layout::alongRoom)
    ->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(busyRoomStep, all_in_view, Layout::inView)
    ->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The view's centre, a little further along each frame, as the camera
// follows a running player: fractions of a unit across and a slow sway up and
// down, turning at the room's ends.
class Sweep {
public:
    // Across the room, or no further than `span` from where it starts.
    Sweep(const engine::CameraView& view, double span)
        : x_(view.x), y_(view.y), minX_(std::max(view.minX, x_ - span)), maxX_(std::min(view.maxX, x_ + span)),
          view_(view) {}

    void next(BusyRoom& room) {
        if (x_ + dx_ > maxX_ || x_ + dx_ < minX_) dx_ = -dx_;
        x_ += dx_;
        ++frame_;
        room.holdView(x_, std::clamp(y_ + 48 * std::sin(frame_ / 24.0), view_.minY, view_.maxY));
    }

private:
    double x_, y_, minX_, maxX_;
    double dx_ = 2.75;
    int frame_ = 0;
    engine::CameraView view_;
};

// The room is stepped between two frames, untimed, with the view put where
// the frame shows it: where it started, or a step further along its sweep.
void busyRoomFrame(benchmark::State& state, const char* rendererName, Layout layout, bool scrolling) {
    BusyGame files;
    benchgame::Screen screen(rendererName);
    BusyRoom room(screen.renderer(), files.dir.path(), layout);
    const bool inView = layout == Layout::inView;
    const engine::CameraView start = room.game.adapter->camera();
    Sweep sweep(start, inView ? kSway : kViewWidth * 100);
    room.holdView(start.x, start.y);
    const auto stepAndMove = [&] {
        if (scrolling) sweep.next(room);
        room.step();
    };
    for (int i = 0; i < 30; ++i) stepAndMove();
    if (!room.report(state)) return;
    room.game.drawFrame();
    screen.present();
    int fewest = room.inView();
    for (auto _ : state) {
        state.PauseTiming();
        stepAndMove();
        fewest = std::min(fewest, room.inView());
        state.ResumeTiming();
        room.game.drawFrame();
        screen.present();
    }
    if (!room.report(state) || (inView && !allStayedInView(state, fewest))) return;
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
    room.holdView(room.game.adapter->camera().x, room.game.adapter->camera().y);
    for (int i = 0; i < 30; ++i) room.step();
    if (!room.report(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(room.game.adapter->frameDigest(0.5f, true));
    state.counters["actors in view"] = room.inView();
}
BENCHMARK(busyRoomDigest)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
