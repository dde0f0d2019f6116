#include "FrameDecision.h"

#include <algorithm>
#include <cmath>

#include "Game.h"

namespace engine {

namespace {

// The largest share of the stage that a frame draws again alone.
constexpr float kLargestChangedShare = 0.5f;

}  // namespace

bool FrameDecision::due(const FrameView& view, Game* game) {
    next_ = view;
    nextDigest_.reset();
    // The first frame, a change of view and a forced frame are drawn
    // whatever else holds.
    if (presented_ == 0 || view.mode != shownMode_ || view.forced) return true;
    const bool stepped = view.tick != shown_.tick;
    const bool alphaMoved = view.interpolation && view.alpha != shown_.alpha;
    switch (view.mode) {
    case AppMode::Launcher: return redrawWanted_ || view.moving || view.import != shown_.import;
    case AppMode::Import: return redrawWanted_ || view.import != shown_.import;
    case AppMode::SheetViewer:
    case AppMode::SymbolViewer: return redrawWanted_ || stepped || alphaMoved;
    case AppMode::Game: break;
    }
    if (!game) return redrawWanted_;
    if (!redrawWanted_ && !stepped && !(alphaMoved && game->drewBetweenSteps())) return false;
    nextDigest_ = game->frameDigest(view.alpha, view.interpolation, &nextItems_);
    if (redrawWanted_ || !nextDigest_ || nextDigest_ != shownDigest_) return true;
    // The game would draw the frame on screen again: it stands for this step.
    shown_.tick = view.tick;
    shown_.alpha = view.alpha;
    return false;
}

std::optional<SDL_FRect> FrameDecision::changedPart() const {
    // Anything may have changed after an event; pixels of another output
    // size cannot be drawn over.
    if (redrawWanted_ || !nextDigest_ || next_.mode != AppMode::Game || !showing(AppMode::Game) ||
        shownItems_.empty() || next_.outputWidth != shown_.outputWidth || next_.outputHeight != shown_.outputHeight)
        return std::nullopt;
    const DigestBounds area = changedArea(shownItems_, nextItems_);
    if (area.empty()) return std::nullopt;
    // Whole units, with one more around for the edges that blend into the
    // next pixels, within the stage.
    const float stageWidth = next_.stageWidth, stageHeight = next_.stageHeight;
    const float left = std::max(std::floor(area.minX) - 1, 0.0f), top = std::max(std::floor(area.minY) - 1, 0.0f);
    const float right = std::min(std::ceil(area.maxX) + 1, stageWidth);
    const float bottom = std::min(std::ceil(area.maxY) + 1, stageHeight);
    if (!(right > left && bottom > top)) return SDL_FRect{};
    // Beyond about half the stage, drawing the part costs about what the
    // whole frame does.
    if ((right - left) * (bottom - top) > kLargestChangedShare * stageWidth * stageHeight) return std::nullopt;
    return SDL_FRect{left, top, right - left, bottom - top};
}

void FrameDecision::drawn() {
    redrawWanted_ = false;
    shown_ = next_;
    shownDigest_ = nextDigest_;
    if (nextDigest_)
        shownItems_.swap(nextItems_);
    else
        shownItems_.clear();
}

void FrameDecision::presented(AppMode mode) {
    ++presented_;
    shownMode_ = mode;
}

}  // namespace engine
