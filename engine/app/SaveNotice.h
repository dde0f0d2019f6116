#pragma once
// The message the program shows the player when their progress could not be
// saved: why, and where the saves live. It stands at the top of the window,
// over the game picker and the game, until the player clicks or taps it; each
// reason is shown once in a run, however often saves fail for it. Drawn in
// output pixels, clear of the options gear.

#include <SDL3/SDL_render.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Lang;
class TextRenderer;

class SaveNotice {
public:
    explicit SaveNotice(Lang* lang) : lang(lang) {}

    // A save failed for `reason`, the save files living in `folder` (empty
    // where there is none). Shows the message, with a log line, when no save
    // failed for that reason before; true when it does.
    bool failed(const std::string& reason, const std::string& folder);
    // Saves that failed in this run.
    size_t failures() const { return failures_; }
    bool shown() const { return shown_; }
    // The message's lines in the current language: what went wrong, where the
    // saves live, how to close it.
    std::vector<std::string> lines() const;

    // The message on an output of width x height.
    SDL_FRect box(float width, float height) const;
    // A left-button or finger press and release in output pixels; true when
    // the message took it. A release on it after a press on it closes it.
    bool pointerDown(float x, float y, float width, float height);
    bool pointerUp(float x, float y, float width, float height);
    void draw(SDL_Renderer* renderer, TextRenderer* text, int width, int height) const;

    Lang* lang;

private:
    bool on(float x, float y, float width, float height) const;

    std::set<std::string, std::less<>> reasonsShown_;
    std::string reason_;
    std::string folder_;
    size_t failures_ = 0;
    bool shown_ = false;
    bool pressOn_ = false;
};

}  // namespace engine
