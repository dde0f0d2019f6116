#pragma once
// Whether the main loop draws a frame, and where. The decision keeps what
// the frame on screen was drawn from and holds a frame drawn now against
// it: a frame is drawn after an event or a change of view, and after a step
// or a move of alpha that changed what the view draws. The game's digest of
// its frame tells whether a step changed it, and its list of the things it
// draws which part of the stage: a frame that differs from the one on
// screen in a small part is drawn only there.

#include <SDL3/SDL_rect.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "AppMode.h"
#include "FrameDigest.h"
#include "ImportScreen.h"

namespace engine {

class Game;

// What a frame drawn now is drawn from, as far as telling it from the one
// on screen goes.
struct FrameView {
    AppMode mode = AppMode::Launcher;
    uint64_t tick = 0;           // logic steps done
    float alpha = 1;             // the part of a step gone by
    bool interpolation = false;  // the setting: a frame between steps differs from one at a step
    // Drawn whatever else holds: the last frame, a capture, the frame-rate lines.
    bool forced = false;
    bool moving = false;  // the game picker's cards move, or its covers are to be made
    ImportStatus import;  // what the game picker and the import screen show of the import
    int outputWidth = 0, outputHeight = 0;   // the window's pixels
    float stageWidth = 0, stageHeight = 0;   // the stage in logical units, widened as on screen
};

class FrameDecision {
public:
    // Something came that the frame on screen may not show (an event, a
    // scripted tap, a finished import): the next frame is drawn, and whole.
    void redraw() { redrawWanted_ = true; }

    // Whether a frame drawn as `view` shows could differ from the one on
    // screen. In mode Game the game (null without one) is asked for the
    // digest of its frame, and the list of what it draws, where a step or a
    // move of alpha may have changed them; a frame equal to the one on
    // screen stands for this step and alpha.
    bool due(const FrameView& view, Game* game);

    // Where the frame found due differs from the one on screen, in logical
    // units of the stage, when it is small enough to be drawn alone over
    // the frame on screen: an empty rectangle where it differs only off the
    // stage, and nothing need be drawn; none where it is drawn whole.
    std::optional<SDL_FRect> changedPart() const;

    // The frame found due is drawn, or shown by the frame on screen where it
    // differs only off the stage: it becomes the one on screen.
    void drawn();

    // A frame of that mode was presented, drawn whole or in the part of the
    // stage given.
    void presented(AppMode mode, std::optional<SDL_FRect> part = std::nullopt);
    uint64_t framesPresented() const { return presented_; }
    // The part of the stage in which the frame on screen was drawn; none:
    // it was drawn whole.
    std::optional<SDL_FRect> presentedPart() const { return presentedPart_; }
    // The frame on screen is one of that mode.
    bool showing(AppMode mode) const { return presented_ > 0 && shownMode_ == mode; }

private:
    bool redrawWanted_ = true;
    uint64_t presented_ = 0;
    AppMode shownMode_ = AppMode::Launcher;
    std::optional<SDL_FRect> presentedPart_;
    // What the frame on screen was drawn from, and what the frame found due is.
    FrameView shown_, next_;
    // The game's digest and things of each, when it could tell.
    std::optional<uint64_t> shownDigest_, nextDigest_;
    std::vector<DigestItem> shownItems_, nextItems_;
};

}  // namespace engine
