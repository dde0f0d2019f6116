#pragma once
// The native menu bar that several of the game's screens show in place of
// timeline buttons: a top panel with a row of small buttons and a red button
// at its left (or a title when there is no row), and a bottom panel with
// large buttons centred on it. Everything is built from the game's own
// symbols ("api_menu_top_panel", "api_largebutton_left" ...). A click on a
// button is reported by the button's action name. Main thread only.

#include <SDL3/SDL_rect.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MovieClip.h"
#include "PointerState.h"

namespace engine {

class Lang;
class SymbolLibrary;
class TextRenderer;
struct RenderContext;

struct ApiMenuItem {
    int kind = 0;          // 0 large button on the bottom panel, 1 small button in the top row, 2 red button
    std::string labelKey;  // a Lang key, such as "menu.play"
    std::string action;    // what a click reports, such as "clickStart"
};

struct ApiMenuLayout {
    float topHeight = 43;
    float bottomHeight = 101;
    bool showTop = true;
    bool showBottom = true;
};

class ApiMenu {
public:
    struct Button {
        int kind = 0;
        std::string labelKey;
        std::string action;
        std::string label;  // the text shown
        float x = 0, y = 0;  // top-left corner, stage units
        float width = 0, height = 0;
        float pieceWidth = 16;
        bool large = false;  // kind 0
        bool red = false;    // kind 2
        bool hover = false;
        bool pressed = false;
        bool compact = false;  // built without the side padding
        // One entry per piece position; null where the game lacks the symbol.
        std::vector<std::unique_ptr<MovieClip>> pieces;
        std::vector<std::unique_ptr<MovieClip>> overlays;
    };

    SymbolLibrary* symbols = nullptr;  // not owned
    TextRenderer* text = nullptr;      // not owned; null: no text is measured or drawn
    bool built = false;
    std::string title;
    ApiMenuLayout layout;
    std::unique_ptr<MovieClip> topPanel;
    std::unique_ptr<MovieClip> bottomPanel;
    bool bottomHidden = false;
    float topY = 0, bottomY = 0;
    std::vector<Button> buttons;
    int pressedIndex = -1;  // pressed and not yet released; -1: none
    // While false, the buttons take no hover, press or click; the panels
    // still take the pointer. Building and clearing leave it as it is.
    bool buttonsEnabled = true;

    // Replaces the whole bar: the panels the layout shows and one button per
    // item, in order, with the title of `titleKey` (none when the key is
    // empty or there is no Lang).
    void build(SymbolLibrary* symbols, TextRenderer* text, const Lang* lang, const std::string& titleKey,
               const std::vector<ApiMenuItem>& items, const ApiMenuLayout& layout);
    // Deletes the panels and buttons; the title and the layout stay.
    void clear();
    // Draws the bar shifted right by `offset` (the widescreen shift).
    void draw(const RenderContext& context, float offset) const;
    // One pointer step: hover and press states, and `onAction` with the
    // action of a button pressed and released over it. True when the pointer
    // is over a button or a shown panel, or a click was delivered. The
    // callback may clear or rebuild the menu.
    bool handlePointer(const PointerState& pointer, const std::function<void(const std::string&)>& onAction);
    // The title becomes the key's text, or the key itself without a Lang.
    void setTitle(const Lang* lang, const std::string& key);
    // Without large buttons, hides or shows the bottom panel (drawing and
    // pointer); with one, changes nothing.
    void hideEmptyBottomPanel(bool hide);
    // Where the title is drawn, in stage units before the widescreen shift;
    // empty when no title is drawn.
    SDL_FRect titleBox() const;

private:
    // A title is drawn only on a top panel without a row of buttons.
    bool showsTitle() const;
    void buildPieces(Button& button);
    void placeButtons();
};

// A clip of the exported symbol at its "up" label, stopped; null when the
// library lacks the symbol or its timeline.
std::unique_ptr<MovieClip> makeMenuClip(SymbolLibrary* symbols, std::string_view name);

// A stand-alone menu button of the small or large pieces, with the label as
// a text item named "label". A width of 0 or less fits the label. The
// caller places it, sets its onClick and attaches it.
std::unique_ptr<MovieClip> makeApiButton(SymbolLibrary& symbols, TextRenderer* text, const std::string& label,
                                         bool large, float width);

// Deletes every clip and empties the list.
void deleteClips(std::vector<std::unique_ptr<MovieClip>>& clips);

}  // namespace engine
