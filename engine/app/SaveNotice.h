#pragma once
// The message the program shows the player when their progress could not be
// saved: why, where the saves live and what to do, and that progress is
// kept only once a save works. It stands at the top of the window, over the
// game picker and the game, until the player clicks or taps anywhere, or
// presses a key or a gamepad button; what closes it does nothing else. Each
// reason is shown once in a run, however often saves fail for it. Drawn in
// output pixels, clear of the options gear.

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_render.h>

#include <cstddef>
#include <functional>
#include <optional>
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
    // saves live (the folder on a line of its own, drawn as it is spelled),
    // what to do, what is kept, how to close it.
    std::vector<std::string> lines() const;
    // The line of `lines` that is the folder; none when there is no folder.
    std::optional<size_t> folderLine() const;

    // The message on an output of width x height.
    SDL_FRect box(float width, float height) const;
    // An event of the player's; true when the message took it, and then it
    // goes nowhere else. While the message shows and `closable` (it is seen,
    // nothing lies over it), a press of any mouse button or a finger
    // anywhere, a key or a gamepad button closes it. What closed it is taken
    // until it is let go: the key's repeats, the text it types and its
    // release; the button's release; the press's motion and its release.
    bool take(const SDL_Event& event, bool closable);
    // The key and button that closed the message and are still held; the
    // controls leave them out until they are released.
    SDL_Scancode heldKey() const { return heldKey_; }
    int heldButton() const { return heldButton_; }
    void draw(SDL_Renderer* renderer, TextRenderer* text, int width, int height) const;

    Lang* lang;

private:
    bool takeKey(const SDL_Event& event, bool closable);
    bool takePointer(const SDL_Event& event, bool closable);

    std::set<std::string, std::less<>> reasonsShown_;
    std::string reason_;
    std::string folder_;
    size_t failures_ = 0;
    bool shown_ = false;
    SDL_Scancode heldKey_ = SDL_SCANCODE_UNKNOWN;
    // The text that the closing key types comes after it, up to the next
    // key pressed or its release.
    bool textOfHeldKey_ = false;
    int heldButton_ = -1;       // none
    int heldMouseButton_ = -1;  // none
    SDL_FingerID heldFinger_ = 0;
    bool fingerHeld_ = false;
};

}  // namespace engine
