#pragma once
// The game picker shown at start: three game cards side by side (the selected
// one larger) over the selected game's cover, its title and status, one
// primary button that imports the game's .swf or plays it, a quit button and
// a note, in a block centred in the window. Driven by SDL key codes and a
// pointer in output pixels; drawn in output pixels.

#include <SDL3/SDL_render.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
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
    // Why the game cannot start, or may not: none when nothing is known
    // against it.
    std::optional<StartFailure> failure{};
    // Where the failure was found. Files: the files as they are now (the
    // needed files, or the game's check of them made in this run), looked at
    // again at each refresh; Start: a start in this run, which stands until
    // the game is imported again. Either keeps PLAY away: the card offers
    // the import. Earlier: an earlier run of the program, as its cache keeps
    // it (an earlier start of the game, or the check): the card tells it and
    // PLAY stays, as a file may have been mended since.
    enum class Found : int32_t { Files, Start, Earlier };
    Found found = Found::Files;
    // What the game's check found wrong that the game plays without.
    std::vector<GameFileFault> faults{};
    // The game's check of its files is due: none is cached for them as they are.
    bool checkDue = false;
    // The cache key of the check made in this run, whose result is no cache's.
    std::string checkedKey{};
};

class Launcher {
public:
    // What a pointer press landed on.
    enum PressKind : int32_t { PressNone = 0, PressCard = 1, PressPrimary = 2, PressQuit = 3 };

    // `filesCheck`: what is checked of a playable game's folder before PLAY.
    Launcher(Lang* lang, ImportScreen* importScreen, std::string dataDir, GameFilesCheck filesCheck = {});
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Reads again which games are imported, and which of them cannot start
    // (checkFilesToStart) or may not, or are damaged (the game's check and a
    // failed start, as cached for their files as they are).
    void refreshImported();
    // A card waits for the game's check of its files, and none runs.
    bool checkDue() const;
    // Starts the game's check of the files of every card that waits for it,
    // on a thread of its own (here and now where the system gives none):
    // it reads the whole of the game's tables and levels.
    void startCheck();
    // Once the check started is done, the cards take what it found, which
    // is cached for the files as they were; with `wait`, waits for it
    // first. True when it was taken now.
    bool finishCheck(bool wait = false);
    // A check started is not taken yet.
    bool checking() const { return checkThread_.joinable() || !checkRuns_.empty(); }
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
    GameFilesCheck filesCheck;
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
    // The two lines that tell what is wrong with a card's game (it did not
    // start, may not, or is damaged) and what to do; empty when nothing is.
    std::vector<std::string> troubleLines(const LauncherCard& card) const;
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
    // The card's failure keeps PLAY away.
    static bool locked(const LauncherCard& card);
    // Takes what the game's check found, `found` where: the faults that stop
    // a start as the card's failure, unless it has one, the others as its faults.
    static void takeCheck(LauncherCard& card, const std::vector<GameFileFault>& faults, LauncherCard::Found found);
    void drawCard(SDL_Renderer* renderer, TextRenderer* text, int32_t index, const SDL_FRect& rect) const;

    // Its cache of the drawing: a cached picture changes no state the
    // picker shows.
    mutable LauncherBackdrop backdrop;

    // The game's check of one card's folder: what it reads and is cached
    // for, and what the check's thread found, read once it is done.
    struct CheckRun {
        size_t card = 0;
        std::string directory;
        std::string key;
        std::vector<GameFileFault> faults;
        double milliseconds = 0;
    };
    std::vector<CheckRun> checkRuns_;
    std::thread checkThread_;
    std::atomic<bool> checkDone_{false};
};

}  // namespace engine
