#include "FrameDecision.h"

#include <algorithm>
#include <cmath>

#include "Game.h"

namespace engine {

namespace {

// The largest share of the stage that a frame draws again alone.
constexpr float kLargestChangedShare = 0.5f;

// Whole units around a rectangle, with one more for the edges that blend
// into the next pixels.
DigestBounds around(const DigestBounds& bounds) {
    return {std::floor(bounds.minX) - 1, std::floor(bounds.minY) - 1, std::ceil(bounds.maxX) + 1,
            std::ceil(bounds.maxY) + 1};
}

bool overlaps(const DigestBounds& a, const DigestBounds& b) {
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

// The part's edges cut the stretched item: it lies across them, not a unit
// within.
bool cuts(const DigestBounds& part, const DigestItem& item) {
    if (!item.stretched || item.bounds.empty() || !overlaps(part, item.bounds)) return false;
    return item.bounds.minX < part.minX + 1 || item.bounds.minY < part.minY + 1 || item.bounds.maxX > part.maxX - 1 ||
           item.bounds.maxY > part.maxY - 1;
}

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
    const DigestBounds stage{0, 0, next_.stageWidth, next_.stageHeight};
    DigestBounds part = around(area);
    if (!overlaps(part, stage)) return SDL_FRect{};
    // A picture drawn stretched that the part cuts is placed otherwise than
    // in the whole frame: the part takes it in whole, and what that cuts in
    // turn. One the stage's edge cuts leaves the frame to be drawn whole.
    for (bool grown = true; grown;) {
        grown = false;
        for (const DigestItem& item : nextItems_)
            if (cuts(part, item)) {
                part.cover(around(item.bounds));
                grown = true;
            }
    }
    part = {std::max(part.minX, stage.minX), std::max(part.minY, stage.minY), std::min(part.maxX, stage.maxX),
            std::min(part.maxY, stage.maxY)};
    if (std::any_of(nextItems_.begin(), nextItems_.end(), [&](const DigestItem& item) { return cuts(part, item); }))
        return std::nullopt;
    // Beyond about half the stage, drawing the part costs about what the
    // whole frame does.
    const float width = part.maxX - part.minX, height = part.maxY - part.minY;
    if (width * height > kLargestChangedShare * next_.stageWidth * next_.stageHeight) return std::nullopt;
    return SDL_FRect{part.minX, part.minY, width, height};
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

void FrameDecision::presented(AppMode mode, std::optional<SDL_FRect> part) {
    ++presented_;
    shownMode_ = mode;
    presentedPart_ = part;
}

}  // namespace engine
