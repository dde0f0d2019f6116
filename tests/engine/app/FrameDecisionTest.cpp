// The frame decision alone: whether a frame drawn now could differ from the
// one on screen, from what each was drawn from, and in which part of the
// stage it differs.
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "FrameDecision.h"
#include "RecordingGame.h"

using engine::AppMode;
using engine::DigestItem;
using engine::FrameDecision;
using engine::FrameView;

namespace {

// A view of that mode at step 3, alpha 0, on a window of twice the stage.
FrameView viewOf(AppMode mode) {
    FrameView view;
    view.mode = mode;
    view.tick = 3;
    view.alpha = 0;
    view.interpolation = true;
    view.outputWidth = 1400;
    view.outputHeight = 832;
    view.stageWidth = 700;
    view.stageHeight = 416;
    return view;
}

// Draws the frame the decision finds due, as the main loop does.
void draw(FrameDecision& frames, const FrameView& view, engine::Game* game) {
    ASSERT_TRUE(frames.due(view, game));
    frames.presented(view.mode);
    frames.drawn();
}

// The frame on screen drawn as `view` shows, after an event: the first
// frame, drawn whatever else holds, asks the game nothing.
void show(FrameDecision& frames, const FrameView& view, engine::Game* game) {
    draw(frames, view, game);
    frames.redraw();
    draw(frames, view, game);
}

DigestItem box(uint64_t hash, float x, float y, float size) { return DigestItem{hash, {x, y, x + size, y + size}}; }
// A picture drawn stretched, such as a text.
DigestItem stretched(uint64_t hash, float x0, float y0, float x1, float y1) {
    return DigestItem{hash, {x0, y0, x1, y1}, true};
}

constexpr float kFar = engine::DigestBounds::kFar;
const DigestItem kLevel{1, {-kFar, -kFar, kFar, kFar}};
const DigestItem kButton = box(2, 100, 50, 20);

TEST(FrameDecision, TheFirstFrameIsDueAndDrawnWhole) {
    testsupport::GameRecord record;
    testsupport::RecordingGame game(record);
    record.frameDigest = 7;
    record.frameItems = {kLevel, kButton};
    FrameDecision frames;
    EXPECT_FALSE(frames.showing(AppMode::Game));
    EXPECT_TRUE(frames.due(viewOf(AppMode::Game), &game));
    EXPECT_EQ(frames.changedPart(), std::nullopt);
    frames.presented(AppMode::Game);
    frames.drawn();
    EXPECT_EQ(frames.framesPresented(), 1u);
    EXPECT_TRUE(frames.showing(AppMode::Game));
    EXPECT_FALSE(frames.showing(AppMode::Launcher));
}

// After a frame of the case's mode, a view changed as the case says.
TEST(FrameDecision, AFrameIsDueWhereWhatItIsDrawnFromChanged) {
    using Change = std::function<void(FrameView&, testsupport::GameRecord&, FrameDecision&)>;
    const auto nothing = [](FrameView&, testsupport::GameRecord&, FrameDecision&) {};
    const auto step = [](FrameView& view, testsupport::GameRecord&, FrameDecision&) { ++view.tick; };
    const auto alpha = [](FrameView& view, testsupport::GameRecord&, FrameDecision&) { view.alpha = 0.5f; };
    const struct {
        const char* name;
        AppMode mode;
        Change change;
        bool due;
    } cases[] = {
        {"nothing changed", AppMode::Game, nothing, false},
        {"an event came", AppMode::Game, [](FrameView&, testsupport::GameRecord&, FrameDecision& f) { f.redraw(); },
         true},
        {"another view", AppMode::Game, [](FrameView& v, testsupport::GameRecord&, FrameDecision&) {
             v.mode = AppMode::SheetViewer;
         }, true},
        {"the last frame or a capture", AppMode::Game,
         [](FrameView& v, testsupport::GameRecord&, FrameDecision&) { v.forced = true; }, true},
        {"a step, the game's frame the same", AppMode::Game, step, false},
        {"a step, the game's frame changed", AppMode::Game,
         [](FrameView& v, testsupport::GameRecord& r, FrameDecision&) {
             ++v.tick;
             r.frameDigest = 8;
         }, true},
        {"a step, the game cannot tell", AppMode::Game,
         [](FrameView& v, testsupport::GameRecord& r, FrameDecision&) {
             ++v.tick;
             r.frameDigest.reset();
         }, true},
        {"alpha moved, nothing drawn between steps", AppMode::Game,
         [](FrameView& v, testsupport::GameRecord& r, FrameDecision&) {
             v.alpha = 0.5f;
             r.frameDigest = 8;
         }, false},
        {"alpha moved, something drawn between steps", AppMode::Game,
         [](FrameView& v, testsupport::GameRecord& r, FrameDecision&) {
             v.alpha = 0.5f;
             r.drewBetweenSteps = true;
             r.frameDigest = 8;
         }, true},
        {"alpha moved, without interpolation", AppMode::Game,
         [](FrameView& v, testsupport::GameRecord& r, FrameDecision&) {
             v.alpha = 0.5f;
             v.interpolation = false;
             r.drewBetweenSteps = true;
             r.frameDigest = 8;
         }, false},
        {"a viewer stepped", AppMode::SymbolViewer, step, true},
        {"a viewer's alpha moved", AppMode::SheetViewer, alpha, true},
        {"a viewer standing", AppMode::SymbolViewer, nothing, false},
        {"the picker standing through a step", AppMode::Launcher, step, false},
        {"the picker's cards moving", AppMode::Launcher,
         [](FrameView& v, testsupport::GameRecord&, FrameDecision&) { v.moving = true; }, true},
        {"the import moved on", AppMode::Import,
         [](FrameView& v, testsupport::GameRecord&, FrameDecision&) { v.import.progress = 0.5f; }, true},
    };
    for (const auto& c : cases) {
        testsupport::GameRecord record;
        testsupport::RecordingGame game(record);
        record.frameDigest = 7;
        FrameDecision frames;
        FrameView view = viewOf(c.mode);
        show(frames, view, &game);
        c.change(view, record, frames);
        EXPECT_EQ(frames.due(view, &game), c.due) << c.name;
    }
}

// A frame equal to the one on screen stands for its step and alpha: the
// game is not asked again until one of them moves.
TEST(FrameDecision, AFrameEqualToTheOneOnScreenStandsForItsStep) {
    testsupport::GameRecord record;
    testsupport::RecordingGame game(record);
    record.frameDigest = 7;
    FrameDecision frames;
    FrameView view = viewOf(AppMode::Game);
    show(frames, view, &game);
    ++view.tick;
    EXPECT_FALSE(frames.due(view, &game));
    record.frameDigest = 8;
    EXPECT_FALSE(frames.due(view, &game)) << "the step stood: the game is not asked again";
    ++view.tick;
    EXPECT_TRUE(frames.due(view, &game));
}

// Where a frame differs from the one on screen in a small part of the
// stage, that part in whole units with one more around, within the stage;
// an empty one where it differs only off the stage. A picture drawn
// stretched that the part would cut is taken in whole; where that cannot
// be, the frame is drawn whole.
TEST(FrameDecision, APartIsWhereTheThingsOfTheFramesDiffer) {
    const std::optional<SDL_FRect> whole;
    const DigestItem text = stretched(6, 120, 60, 160, 70);
    const DigestItem textWithin = stretched(6, 101, 51, 110, 60);
    const DigestItem textAnywhere = stretched(6, -kFar, -kFar, kFar, kFar);
    const DigestItem textAcrossTheEdge = stretched(6, -5, 60, 150, 70);
    const DigestItem textAway = stretched(6, 400, 300, 450, 320);
    const DigestItem moved = box(3, 104, 52, 20);
    const struct {
        const char* name;
        std::vector<DigestItem> now;
        std::function<void(FrameView&, testsupport::GameRecord&, FrameDecision&)> change;
        std::optional<SDL_FRect> part;
        std::optional<DigestItem> still;  // a thing that both frames draw, after the others
    } cases[] = {
        {"a stretched picture the part cuts is taken in whole", {kLevel, moved}, {}, SDL_FRect{99, 49, 62, 24}, text},
        {"a stretched picture within the part", {kLevel, moved}, {}, SDL_FRect{99, 49, 26, 24}, textWithin},
        {"a stretched picture the part does not reach", {kLevel, moved}, {}, SDL_FRect{99, 49, 26, 24}, textAway},
        {"a stretched picture of no known extent", {kLevel, moved}, {}, whole, textAnywhere},
        {"a stretched picture the stage's edge cuts", {kLevel, moved}, {}, whole, textAcrossTheEdge},
        {"the button moved", {kLevel, box(3, 104, 52, 20)}, {}, SDL_FRect{99, 49, 26, 24}, {}},
        {"the button moved past the stage's corner", {kLevel, box(3, -60, -60, 20)}, {}, SDL_FRect{0, 0, 121, 71}, {}},
        {"a thing added below the stage", {kLevel, kButton, box(4, 300, 500, 30)}, {}, SDL_FRect{}, {}},
        {"the level changed", {{5, kLevel.bounds}, kButton}, {}, whole, {}},
        {"half the stage changed", {kLevel, box(3, 0, 0, 400)}, {}, whole, {}},
        {"only the digest changed", {kLevel, kButton}, {}, whole, {}},
        {"an event came", {kLevel, box(3, 104, 52, 20)},
         [](FrameView&, testsupport::GameRecord&, FrameDecision& f) { f.redraw(); }, whole, {}},
        {"the window's pixels changed size", {kLevel, box(3, 104, 52, 20)},
         [](FrameView& v, testsupport::GameRecord&, FrameDecision&) { v.outputWidth = 1280; }, whole, {}},
        {"the game tells no digest now", {kLevel, box(3, 104, 52, 20)},
         [](FrameView&, testsupport::GameRecord& r, FrameDecision&) { r.frameDigest.reset(); }, whole, {}},
    };
    for (const auto& c : cases) {
        testsupport::GameRecord record;
        testsupport::RecordingGame game(record);
        record.frameDigest = 7;
        record.frameItems = {kLevel, kButton};
        std::vector<DigestItem> now = c.now;
        if (c.still) {
            record.frameItems.push_back(*c.still);
            now.push_back(*c.still);
        }
        FrameDecision frames;
        FrameView view = viewOf(AppMode::Game);
        show(frames, view, &game);
        ++view.tick;
        record.frameDigest = 8;
        record.frameItems = now;
        if (c.change) c.change(view, record, frames);
        ASSERT_TRUE(frames.due(view, &game)) << c.name;
        const std::optional<SDL_FRect> part = frames.changedPart();
        ASSERT_EQ(part.has_value(), c.part.has_value()) << c.name;
        if (part) {
            EXPECT_TRUE(part->x == c.part->x && part->y == c.part->y && part->w == c.part->w && part->h == c.part->h)
                << c.name << ": " << part->x << "," << part->y << " " << part->w << "x" << part->h;
        }
    }
}

// A frame drawn without the game's list of things (the first, or one the
// game could not tell) leaves nothing to compare the next one with: it is
// drawn whole.
TEST(FrameDecision, AFrameAfterOneWithoutDigestIsDrawnWhole) {
    testsupport::GameRecord record;
    testsupport::RecordingGame game(record);
    FrameDecision frames;
    FrameView view = viewOf(AppMode::Game);
    show(frames, view, &game);
    ++view.tick;
    record.frameDigest = 7;
    record.frameItems = {kLevel, kButton};
    ASSERT_TRUE(frames.due(view, &game));
    EXPECT_EQ(frames.changedPart(), std::nullopt);
}

}  // namespace
