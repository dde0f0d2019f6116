#pragma once
// The program's own settings panel, over the launcher and the game: a gear
// button in the top-right corner (lower down where the game's own buttons
// lie there), and a centred panel of nine rows that change the settings in
// place, each change applied at once and saved. It opens with the gear, F1 or
// the gamepad's Start button; while it is open the game is paused and every
// key is the panel's. Drawn in output pixels.

#include <SDL3/SDL_render.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Lang;
class TextRenderer;
class TouchButtons;
struct Settings;

class OptionsOverlay {
public:
    enum Row : int32_t {
        RowFps = 0,
        RowInterpolation,
        RowWidescreen,
        RowLanguage,
        RowTouchOpacity,
        RowTouchSize,
        RowOverlay,
        RowIntroMusic,
        RowClose,
        RowCount,
    };

    OptionsOverlay(Settings* settings, Lang* lang, TouchButtons* touch);

    // Steps a row's value by +1 or -1; the close row closes the panel.
    void changeValue(int32_t row, int32_t delta);
    // An SDL key code; true when the overlay used it (every key while open).
    bool handleKey(int32_t key);
    // A left-button or finger press and release in output pixels of a
    // width x height output; true when the overlay used it.
    bool pointerDown(float x, float y, float width, float height);
    bool pointerUp(float x, float y, float width, float height);
    void setOpen(bool open);
    // The gear button and, when open, the panel, in output pixels.
    void draw(SDL_Renderer* renderer, TextRenderer* text, int width, int height) const;
    // The value a row shows, in the current language.
    std::string valueText(int32_t row) const;
    // The touch buttons take the settings' opacity and size.
    void applyTouchSettings();

    Settings* settings;
    Lang* lang;
    TouchButtons* touch;
    int32_t gameRate = 30;  // the game's own logic rate, rounded; the App keeps it current
    bool open = false;
    bool pressOnButton = false;  // a press began on the gear while the panel was closed
    int32_t row = 0;             // the highlighted row
    // Boxes in output pixels that the gear keeps clear of: the game's own
    // buttons, which the App sets for every frame. A press there is the game's.
    std::vector<SDL_FRect> keepClear;

    // The gear button and the panel for an output of width x height.
    struct Layout {
        float buttonX, buttonY, buttonRadius;
        float rowHeight, panelX, panelY, panelWidth, panelHeight, rowsTop;
    };
    Layout layout(float width, float height) const;
    // The gear's radius on an output of width x height.
    static float gearRadius(float width, float height);

private:
    static bool onButton(const Layout& l, float x, float y);
};

}  // namespace engine
