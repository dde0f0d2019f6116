#pragma once
// The running game as the application shell sees it. The shell never names
// the game's own classes: it makes the game through a GameFactory (the game
// program's entry file provides makeGame) and drives it through this
// interface, whatever game it is.

#include <SDL3/SDL_rect.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameDigest.h"
#include "RenderContext.h"
#include "Scripts.h"
#include "StartCheck.h"

struct SDL_Renderer;

namespace engine {

class Audio;
class Lang;
class MaskStack;
class MemoryBudget;
class ShapeTextures;
class SheetStore;
class SymbolLibrary;
class TextRenderer;
struct PointerState;

// What happened to the game's level since the shell last asked.
enum class LevelChange {
    none,
    setUp,  // a level was set up: its first frame is the next one drawn
    left,   // the level being played was left
};

// What the shell lends a game for the game's whole life; the shell deletes
// the game before any of them.
struct GameStores {
    SDL_Renderer* renderer = nullptr;
    SheetStore* sheets = nullptr;
    SymbolLibrary* symbols = nullptr;
    ShapeTextures* shapes = nullptr;
    TextRenderer* text = nullptr;
    Audio* audio = nullptr;
    Lang* lang = nullptr;
    MaskStack* masks = nullptr;
    MemoryBudget* memory = nullptr;
};

// The view centre of the level being played, in room pixels, and the bounds
// the centre keeps to in the current room.
struct CameraView {
    double x = 0;
    double y = 0;
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
};

// What the game shows that the program's own overlays (the options gear, the
// frame-rate lines) keep clear of, in logical units of the stage as drawn:
// widened by the widescreen extension on each side.
struct ShownBoxes {
    std::vector<SDL_FRect> buttons;  // what takes the pointer
    std::vector<SDL_FRect> texts;    // titles, and what the HUD shows
};

class Game {
public:
    virtual ~Game() = default;

    // Loading, in the order the shell uses them.
    // Makes roster entry `index` the customer the player plays; false when
    // the roster has no such entry.
    virtual bool chooseCustomer(int32_t index) = 0;
    // The game's tables, its HUD and its levels from the game directory;
    // false, with the names of the files of the directory it cannot be
    // played without and could not read in `unreadFiles` ("levels.xml"),
    // when there are such (the game is then deleted).
    virtual bool loadData(const std::string& directory, std::vector<std::string>& unreadFiles) = 0;
    virtual void showLogoScreen() = 0;
    // The title of the world that level `level` is played in.
    virtual std::string worldTitle(double level) const = 0;

    // Level flow, mostly for the developer options.
    virtual void startLevel(double level) = 0;
    // Enters room `room` (counted from 0) of the level being played.
    virtual void changeRoom(int32_t room) = 0;
    // Saves of this run go to slot names of their own.
    virtual void useTestSaveSlots() = 0;
    // The player on that tile, keeping its state, with the camera snapped to it.
    virtual void placePlayer(double tileX, double tileY) = 0;
    // Bakes the current customer's sheets and saves them as stem_torso.png,
    // stem_front.png and stem_back.png.
    virtual void exportPlayerSheets(const std::string& stem) = 0;
    virtual void showParadeScreen(bool fast) = 0;

    // What the shell reads of the game.
    // A level is being played: it has a current room.
    virtual bool levelActive() const = 0;
    // A screen that takes the whole stage (menus, transitions) is open.
    virtual bool isBusy() const = 0;
    virtual double levelNumber() const = 0;
    virtual int32_t roomCount() const = 0;
    virtual int32_t roomIndex() const = 0;
    virtual double roomId() const = 0;
    virtual CameraView camera() const = 0;
    // Moves the camera's centre; withPrevious also moves the position it is
    // drawn from, so that nothing is interpolated.
    virtual void moveCamera(double x, double y, bool withPrevious) = 0;

    // One logic step, in the order the shell calls them.
    // Applies a death that the previous step asked for.
    virtual void processOutcome() = 0;
    // Start of a level step: the camera's previous position is kept and the
    // room transition advances (it may change the room or end the level).
    virtual void beginLevelStep() = 0;
    // The player's key bindings as Flash key codes, in the order of InputFlags.
    virtual std::array<int32_t, 6> keyBindings() const = 0;
    // The player's control from the six flags, then the player, the actors,
    // the camera and the HUD advance by one step. Every actor's previous
    // position is kept first.
    virtual void playLevelStep(const InputFlags& input) = 0;
    // A scripted run's hit on every live enemy of a type, as the player deals
    // it ("stomp" stomps); nothing for a game without enemies.
    virtual void hitEnemies(int32_t, const std::string&) {}
    // The developer trace of the level step counted `step`.
    virtual std::vector<std::string> traceLines(int32_t step) const = 0;
    // A screen reads text (name entry).
    virtual bool wantsTextInput() const = 0;
    virtual void updateScreens(const PointerState& pointer, bool waitIntroMusic) = 0;
    // Logic steps per second the game asks for; 0 when it asks none.
    virtual double requestedFrameRate() const = 0;
    virtual void updateMusic(double elapsedMs) = 0;
    // The game asks to go back to the game picker.
    virtual bool quitRequested() const = 0;
    // Why each of the saves of the player's progress that failed since the
    // last call failed, in order; the shell shows them to the player.
    virtual std::vector<std::string> takeSaveFailures() { return {}; }

    // Input events.
    virtual void textInput(const std::string& text) = 0;
    virtual void textKey(int32_t sdlKey) = 0;
    // A menu waits for a key to bind to a control.
    virtual bool isWaitingForKey() const = 0;
    virtual void onKeyDown(int32_t flashKeyCode) = 0;
    virtual void openPauseMenu() = 0;

    // Drawing.
    // Stage width added on each side of the level view.
    virtual void setWidescreenExtra(float extra) = 0;
    // While a level is active.
    virtual void renderLevel(float alpha, bool interpolate) = 0;
    // Every frame of the game, after the level: the screens and menus.
    virtual void renderScreens(float alpha, bool interpolate) = 0;
    // Whether a level was set up or left since the last call (set up, when
    // both): what its start or its end freed is looked at once the frame
    // after it is drawn.
    virtual LevelChange takeLevelChange() { return LevelChange::none; }
    // The last frame drawn would have been drawn otherwise at another alpha:
    // something in it lay between two logic steps.
    virtual bool drewBetweenSteps() const { return true; }
    // A fingerprint of the frame the game would draw now: equal values draw
    // equal pixels, so the frame on screen stands. Empty: the game cannot
    // tell, and every step is drawn. Given `items`, it lists there what the
    // frame draws, thing by thing, in logical units of the stage as drawn.
    virtual std::optional<uint64_t> frameDigest(float, bool, std::vector<DigestItem>* items = nullptr) {
        if (items) items->clear();
        return std::nullopt;
    }
    // Where the game's buttons and texts lie now.
    virtual ShownBoxes shownBoxes() const { return {}; }
    // A reset of the renderer took the pixels of the render targets, or
    // every texture: the game makes again what it keeps in them before its
    // next frame. The shell's stores, lent to it, are made again first.
    virtual void recover(RenderReset) {}
};

// Makes the game of a loaded game directory; null when it cannot be made.
using GameFactory = std::function<std::unique_ptr<Game>(const GameStores& stores)>;

// The game program's own factory, defined by its entry file.
std::unique_ptr<Game> makeGame(const GameStores& stores);
// What the game picker checks of a game's folder before PLAY, as the game
// program's game knows it; defined by its entry file.
GameFilesCheck gameFilesCheck();

}  // namespace engine
