#pragma once
// The game picker shown at start: three game cards side by side (the selected
// one larger) over the selected game's cover, its title and status, one
// primary button that imports the game's .swf or plays it, a quit button and
// a note, in a block centred in the window. Driven by SDL key codes and a
// pointer in output pixels; drawn in output pixels.

#include <SDL3/SDL_render.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LauncherBackdrop.h"
#include "RenderContext.h"
#include "StartCheck.h"
#include "SupportedGames.h"
#include "UiText.h"

namespace engine {

class ImportScreen;
class Lang;
class TextRenderer;

// The part of a cover `width` x `height` pixels large that its card shows:
// the middle three sevenths of its width, in whole pixels. A card's texture
// holds no more: the rest is only ever seen behind it, in the backdrop.
SDL_Rect coverFace(int width, int height);

// The rows of the supported games in the order of the picker's cards: the
// playable game first, then the others, the newest first.
std::array<int, swfimport::kGameCount> pickerOrder();

struct LauncherCard {
    std::string id;
    bool playable = false;
    SDL_FColor colour{};
    bool imported = false;           // <dataDir>/<id>/symbols.bin is a regular file
    // Owned: the card's face, the part of the cover it shows (coverFace),
    // made from the imported game.
    SDL_Texture* cover = nullptr;
    // Owned: the whole cover's pixels, which the backdrop is worked out
    // from; null where the backdrop is drawn from the face alone.
    SDL_Surface* coverPixels = nullptr;
    // The cover was drawn in this run, not only taken as an earlier start
    // cached it: until it is, the cached one is drawn again to be compared.
    bool coverDrawn = false;
    // The game did not start, or cannot: until it is imported again its
    // card offers the import in place of play.
    std::optional<StartFailure> failure{};
    // The failure was found before PLAY (the files' check, or a failure
    // cached by an earlier start): it is looked for again at each refresh.
    bool failureFoundBefore = false;
};

class Launcher {
public:
    // What a pointer press landed on.
    enum PressKind : int32_t { PressNone = 0, PressCard = 1, PressPrimary = 2, PressQuit = 3 };

    // `filesToStart`: the files of a game's folder, besides symbols.bin,
    // that its game cannot start without.
    Launcher(Lang* lang, ImportScreen* importScreen, std::string dataDir,
             std::vector<std::string> filesToStart = {});
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Reads again which games are imported, and which of them cannot start
    // (checkFilesToStart, else a failure cached for their files as they are).
    void refreshImported();
    // The card of that id tells why its game did not start, or no longer
    // (nullopt: after a new import); no card has another id.
    void setStartFailure(const std::string& id, std::optional<StartFailure> failure);
    bool isImported(const std::string& id) const;
    bool hasCover(const std::string& id) const;
    // The card of that id takes the texture of its face, and the whole
    // cover's pixels when given, destroying its old cover; with no such card
    // both are destroyed. `drawn`: the cover was drawn in this run.
    void setCover(const std::string& id, SDL_Texture* texture, SDL_Surface* pixels = nullptr, bool drawn = false);
    // Drops what a reset of the renderer took: the backdrop's pictures, a
    // cover's drawn into a render target, and after a device reset the
    // covers, which the caller makes again.
    void recover(RenderReset reset);
    const std::string& selectedId() const { return cards[size_t(selected)].id; }

    // An SDL key code; true when the launcher used it.
    bool handleKey(int32_t key);
    void pointerDown(float x, float y, float width, float height);
    void pointerMove(float x, float y, float width, float height);
    void pointerUp(float x, float y, float width, float height);
    // Acts on the focused element: quit, import or play.
    void activate();
    // Moves the selection by `delta` cards, within the row.
    void select(int32_t delta);
    void selectById(const std::string& id);
    // The id of the game to play, emptied by the call.
    std::string takeChosenGame();
    // Advances the fade and the card sizes by dt seconds.
    void update(float dt);
    // The fade or a card's size is still changing: the next frame differs.
    bool animating() const;
    // What the picker's drawing reads, in words, apart from its covers, its
    // fonts and the output: two pickers whose states are equal draw the same
    // with the same covers and fonts.
    std::string shownState() const;
    // Draws the picker over every pixel of the width x height output, what
    // was there before included: the output needs no clearing first.
    void draw(SDL_Renderer* renderer, TextRenderer* text, int width, int height) const;

    Lang* lang;
    ImportScreen* importScreen;
    std::string dataDir;
    std::vector<std::string> filesToStart;
    // Why the system cannot open the data folder, told under the button:
    // nothing when it can, or when the folder is not there yet (an import
    // makes it).
    enum class DataFolder : int32_t { Fine, Device, NotAFolder, Unlisted };
    DataFolder dataFolder = DataFolder::Fine;
    std::string dataFolderError;  // SDL's reason for Unlisted
    std::array<LauncherCard, swfimport::kGameCount> cards;
    int32_t selected = 0;
    int32_t previous = 0;  // the card whose background fades out
    float fade = 1;
    std::array<float, 3> scale = {1.0f, 0.78f, 0.78f};
    int32_t focus = 0;  // 0: the cards and the primary button; 1: the quit button
    int32_t pressKind = PressNone;
    int32_t pressIndex = -1;
    bool quitRequested = false;
    std::string chosen;

    // Where everything sits on a width x height output.
    struct Layout {
        float unit = 0;  // what every size is a part of: the block's height
        float margin = 0;
        float left = 0, top = 0, width = 0;  // the block: as wide as the card row
        std::array<SDL_FRect, 3> cards{};
        float titleLine = 0;  // baseline of the selected game's title
        SDL_FRect primary{};
        SDL_FRect quit{};
        SDL_FRect content{};  // what is drawn over the background, from the name to the quit button
    };
    Layout layout(float width, float height) const;
    // The largest size, at most `size`, in which every card's text of the
    // key `keyPrefix` + its id fits `maxWidth`.
    float cardTextSize(SDL_Renderer* renderer, TextRenderer* text, const std::string& keyPrefix, float size,
                       float maxWidth) const;
    // The note's lines: beside the quit button, or above it when two lines do
    // not fit there; the last line's baseline is given.
    struct Note {
        std::vector<std::string> lines;
        float size = 0;
        float x = 0;
        float lastBaseline = 0;
        TextAlign align = TextAlign::Right;
    };
    Note noteLayout(SDL_Renderer* renderer, TextRenderer* text, const Layout& l, float width) const;
    // The primary button's label key for the selected card; empty when it has none.
    std::string primaryLabel() const;
    // The status line of a card.
    std::string statusText(const LauncherCard& card) const;
    // The two lines that tell why a card's game did not start and what to
    // do; empty when it has not failed.
    std::vector<std::string> failureLines(const LauncherCard& card) const;
    // The two lines that tell why the data folder cannot be opened; empty
    // when it can.
    std::vector<std::string> dataFolderLines() const;

private:
    struct Hit {
        int32_t kind = PressNone;
        int32_t index = -1;
    };
    Hit hitTest(float x, float y, float width, float height) const;
    const LauncherCard* find(const std::string& id) const;
    void drawCard(SDL_Renderer* renderer, TextRenderer* text, int32_t index, const SDL_FRect& rect) const;

    // Its cache of the drawing: a cached picture changes no state the
    // picker shows.
    mutable LauncherBackdrop backdrop;
};

}  // namespace engine
