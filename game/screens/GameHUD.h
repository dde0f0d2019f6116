#pragma once
// The in-level heads-up display: the level's counters against its challenge
// targets, the timer, the hearts, the customer's portrait and skill, the
// challenge bubbles, the pause button and the mute toggle.

#include <memory>
#include <string>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::models {

class GameHUD {
public:
    // Builds the clip, hidden until show.
    explicit GameHUD(GameRoot* gameRoot);
    GameHUD(const GameHUD&) = delete;
    GameHUD& operator=(const GameHUD&) = delete;
    ~GameHUD();

    void setupHUD();
    void show();
    // Refreshes the counters and the icons.
    void updateHUD();
    // Shows the hearts up to the health.
    void updateHearts(double health);
    void updateTimer();
    void updateMuteButtons();
    // Pauses and opens the pause menu, unless a room transition runs.
    void openPauseMenu();
    // Draws the clip; with a widescreen margin the right part moves to the right edge.
    void render(engine::RenderContext& context, double margin);
    // The pointer in the clip's own coordinates.
    engine::PointerState mapPointer(const engine::PointerState& pointer, double margin) const;
    // Adds where the clip's buttons and everything it draws lie on a stage
    // widened by `margin` on each side, as render places them.
    void shownBoxes(double margin, engine::ShownBoxes& boxes) const;
    // Takes the bubbles down and destroys the clip.
    void removeHUD();
    void setupBubbles(bool build);
    void setupPortrait();

    GameRoot* root;
    std::unique_ptr<engine::MovieClip> hudClip;  // null when the library has no "hudMC"
    engine::MovieClip* portrait = nullptr;       // attached under "portraitholder"
};

// Frames as "mm:ss", with hundredths and hours on request.
std::string formatTime(double frames, bool withHundredths, bool withHours);

}  // namespace dumoGame::models
