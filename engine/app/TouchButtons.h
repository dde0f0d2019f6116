#pragma once
// Five round on-screen buttons for playing a level on a touch screen: left,
// right and down at the lower left, jump and attack at the lower right. They
// are drawn over the game in output pixels, sized from the smaller side of
// the output, and held by fingers.

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_render.h>
#include <SDL3/SDL_video.h>

#include <unordered_map>
#include <vector>

namespace engine {

class TouchButtons {
public:
    enum Button { Left = 0, Right = 1, Down = 2, Jump = 3, Attack = 4, ButtonCount = 5 };

    // Finger down, motion, up and cancel events, with the window they
    // happened in. True when the event pressed, moved or released a button
    // and should go no further; every other event gives false at once.
    bool onFinger(const SDL_Event& event, SDL_Window* window);

    // Draws the buttons over a width x height output (pixels, no logical
    // presentation). Nothing until the buttons are shown.
    void render(SDL_Renderer* renderer, int width, int height) const;

    // True when some finger holds the button.
    bool isPressed(int button) const;
    // The squares around the drawn buttons on a width x height output; none
    // until the buttons are shown.
    std::vector<SDL_FRect> boxes(float width, float height) const;

    bool shown = false;     // set by the first finger event or --touch, never cleared
    float opacity = 0.55f;  // the touch_opacity setting
    float size = 1.0f;      // the touch_size setting
    std::unordered_map<SDL_FingerID, int> fingers;  // which finger holds which button

private:
    struct Circle {
        float x, y, radius;  // centre and drawn radius, in pixels
    };
    Circle circle(int button, float width, float height) const;
    // The button whose enlarged circle holds the point, the nearest when
    // several do; -1 for none.
    int hitTest(float x, float y, float width, float height) const;
};

}  // namespace engine
