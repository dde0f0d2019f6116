#pragma once
// The game program's application object. SDL's four main callbacks forward to
// it; it owns the window, the renderer, the services and the running game,
// and runs start-up, the fixed-step main loop, event routing and drawing.

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AppMode.h"
#include "Audio.h"
#include "CommandLine.h"
#include "Controls.h"
#include "FrameDecision.h"
#include "FrameDigest.h"
#include "Game.h"
#include "ImportScreen.h"
#include "Lang.h"
#include "Launcher.h"
#include "LogFile.h"
#include "LauncherFont.h"
#include "MaskStack.h"
#include "MemoryBudget.h"
#include "MovieClip.h"
#include "OptionsOverlay.h"
#include "PointerState.h"
#include "PrefaultingAllocator.h"
#include "SaveNotice.h"
#include "Scripts.h"
#include "Settings.h"
#include "ShapeTextures.h"
#include "SheetStore.h"
#include "SymbolLibrary.h"
#include "TextRenderer.h"
#include "Transform.h"

namespace engine {

// What a window manager, or Windows, draws around a window's inside: the
// title bar and the borders, in window coordinates. All 0 where there is
// none, or it is not known yet.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const WindowFrame&) const = default;
};

// The window as the program opens it: its inside's place and size, and the
// smallest size the player can give it.
struct WindowPlace {
    SDL_Rect inside{};
    SDL_Point minimum{};
};

// An entry of the symbol viewer's list: an exported sprite.
struct ViewerSymbol {
    std::string name;
    uint16_t id = 0;
};

class App {
public:
    // Without `importerFactory` the import screen cannot import.
    // `filesCheck`: what the picker checks of a game's folder before PLAY.
    explicit App(GameFactory gameFactory, ImporterFactory importerFactory = {}, GameFilesCheck filesCheck = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    // Deletes the game and the stores' textures before the renderer and the
    // window, and says in the log what the memory budget held at most.
    ~App();

    // Start-up: SDL, the settings, the language, the command line, the window,
    // the data directory, then the named game or the game picker.
    SDL_AppResult init(int argc, char** argv);
    // One main-loop pass: the logic steps that are due, then one frame.
    SDL_AppResult iterate();
    // The same pass at a given time of SDL's clock, so that a test decides
    // how much time went by since the last pass.
    SDL_AppResult iterate(uint64_t now);
    SDL_AppResult onEvent(const SDL_Event& event);

    // Keeps the log's file until the App's last line is logged.
    void keepLog(std::unique_ptr<LogFile> log) { logFile_ = std::move(log); }

    // Replaces the input script and starts its clock.
    void parseInputScript(std::string_view script);

    void tick();
    // Fades the selected card's title music in and the previous one out.
    void updateTitleMusic(float dt);
    // Draws and presents a frame. Given `changed` (logical units of the
    // stage), only that part is drawn again, over the frame on screen; the
    // whole frame is drawn where that one cannot be drawn over.
    void render(float alpha, std::optional<SDL_FRect> changed = std::nullopt);
    // The menu key of a gamepad event, 0 for none. The left stick gives one
    // key per push.
    int32_t gamepadToKey(const SDL_Event& event);
    // The game picker; with no game loaded, it draws with the fonts of the
    // first imported game.
    void enterLauncher();
    // A click or tap in window coordinates, for the developer views.
    void onTap(float x, float y);

private:
    // The tests read the state below, and take a few steps on it, through
    // tests/support/AppProbe.h.
    friend struct AppProbe;

    // What the program runs and shows: the user's settings, the data
    // directory, the mode, and the game with what makes it and the importer.
    struct Session {
        Settings settings;
        std::string dataDir;
        bool dataFound = false;
        AppMode mode = AppMode::Launcher;
        GameFactory makeGame;
        ImporterFactory makeImporter;
        GameFilesCheck filesCheck;
        std::unique_ptr<Game> game;
    };
    // The fixed-step logic clock and the frame-rate cap's schedule.
    struct Clock {
        double fps = 30;  // logic steps per second
        uint64_t stepNs = 0;
        uint64_t lastTicks = 0;
        uint64_t accumulatorNs = 0;
        uint64_t tickCount = 0;
        uint64_t startTicks = 0;
        uint64_t nextFrameNs = 0;
        // When the picker's animations and the title music last moved on: a
        // pass that draws no frame leaves its time to the next one that does.
        uint64_t lastFrameTicks = 0;
        // Every pass of the main loop runs one logic step without waiting for
        // the clock, and a frame is drawn only every 30 steps and for a
        // capture: scripted runs go as fast as the machine allows.
        bool noClock = false;
        bool eventsWake = false;  // the video driver can wait for events
    };
    // The window, the stage on it and the frames drawn there.
    struct Output {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        int logicalWidth = 700;
        int logicalHeight = 416;
        float widescreenExtra = 0;
        float displayHz = 0;
        // Whether and where the next frame is drawn; an event asks for a whole one.
        FrameDecision frames;
        bool startFinished = false;  // the first screen is shown, and what waited for it started
        bool backgrounded = false;
        uint64_t fpsWindowStart = 0;
        int framesInWindow = 0;
        float measuredFps = 0;
    };
    // The loaded game's stores and the services lent with them to the game.
    struct Stores {
        // What the game's pictures and sounds hold; lent to the stores, so it
        // comes before them and goes after them.
        MemoryBudget memoryBudget;
        SymbolLibrary symbols;
        ShapeTextures shapes{&memoryBudget};
        TextRenderer text{&memoryBudget};  // the loaded game's fonts; in the game picker, the first imported game's
        SheetStore sheets{&memoryBudget};
        Audio audio{&memoryBudget};
        Lang lang;
        MaskStack masks;
        // What the process keeps of the memory it freed, looked at on every
        // screen once a second of the clock goes by, whether steps run (not
        // under the options panel) and frames are drawn (not on a screen
        // that stands still) or not, and once a level's set-up or end is
        // followed by a frame.
        FreedMemory freedMemory{FreedMemory::kProgramBound};
        uint64_t stepsSinceFreedMemoryLook = 0;
    };
    // The developer views: the symbol viewer, the sheet viewer's walking
    // figure, and the camera moved by hand.
    struct DeveloperViews {
        std::vector<ViewerSymbol> viewerSymbols;  // sorted by name, then id
        int32_t viewerIndex = 0;
        std::unique_ptr<MovieClip> viewerClip;
        Affine viewerTransform;
        double sheetViewerX = 200;
        double sheetViewerPrevX = 200;
        int sheetViewerDir = 1;
        int sheetViewerFrame = 0;
        float devCameraDrag[2] = {0, 0};
        bool dragged = false;
        bool cameraLocked = false;
    };
    // The player's input: the pointer handed to the game, the controls, and
    // the gamepad's stick as menu keys.
    struct Input {
        PointerState pointer;
        Controls controls;
        int stickState[2] = {0, 0};  // last left-stick direction per axis: -1, 0, 1
    };
    // What the command line asks of the run: the game to start and how, the
    // scripted input, the trace, what happens at given steps, and the end.
    struct Run {
        bool devMode = false;
        // Start-up's second pass starts the level that --level names: the
        // developer start of level 0 is not made before it.
        bool levelGiven = false;
        std::string gameId;
        int32_t customerIndex = -1;
        std::vector<Tap> tapScript;
        // The keyboard as the level step reads it: SDL's, with the keys the
        // tap script holds.
        std::array<bool, SDL_SCANCODE_COUNT> scriptedKeyboard{};
        std::vector<InputStep> inputScript;
        std::vector<ScriptedHit> hitScript;  // --hit
        int32_t scriptTick = -1;  // level steps since a script or the trace was set; -1 = off
        bool trace = false;
        std::string capturePath;
        uint64_t captureFrame = 0;  // 0 = three seconds after start
        bool captureFailed = false;  // the program ends with a failure status
        uint64_t paradeTick = 0;
        uint64_t reenterTick = 0;
        int32_t framesLeft = -1;  // -1 = unlimited
        bool quitRequested = false;
    };
    // The shell's own screens and panels: the game picker with its title
    // music, the import screen, the options overlay and the save message.
    struct Panels {
        Panels(Settings* settings, Lang* lang, TouchButtons* touch)
            : options(settings, lang, touch), saveNotice(lang) {}

        std::unique_ptr<ImportScreen> importScreen;
        std::unique_ptr<Launcher> launcher;
        LauncherFont launcherFont;  // the picker's font, read while the window is made
        bool coversPending = false;
        // The picker's screen cached by an earlier start, to be shown as the
        // first screen, and the picker's state it shows.
        SDL_Texture* cachedScreen = nullptr;
        std::string cachedScreenState;
        // This run has cached the picker's screen, or found it cached already.
        bool screenChecked = false;
        // The covers drawn for the frame being drawn, cached once it is shown.
        std::vector<std::string> coversToKeep;
        // A frame with every card's cover was shown, and said so.
        bool coversShown = false;
        std::shared_ptr<SoundChannel> titleTrack;        // the selected card's title music
        std::shared_ptr<SoundChannel> fadingTitleTrack;  // the one fading out
        std::string titleGameId;
        OptionsOverlay options;
        // The player is told of saves that failed; the program then ends
        // with a failure status.
        SaveNotice saveNotice;
    };

    // The event routing of onEvent; an event not `fromPlayer` (a key of the
    // tap script) leaves the save message alone.
    SDL_AppResult routeEvent(const SDL_Event& event, bool fromPlayer);
    // Offers an event to the options overlay; true when the overlay used it.
    bool routeOverlayEvent(const SDL_Event& event);
    // The steps of routeEvent, in its order; each true (or, for the
    // program's keys, its result) when the event goes no further.
    // The window sent to the background or back, and the renderer's resets.
    bool routeLifecycleEvent(const SDL_Event& event);
    // The save message while it is seen (or what closed it is held), then
    // the options overlay in the picker and the game.
    bool routeOverlaysEvent(const SDL_Event& event, bool fromPlayer);
    // The pointer handed to the game; a touch on a touch button stops there.
    bool routeGamePointer(const SDL_Event& event);
    // Name entry's typed text and editing keys.
    bool routeTextEntry(const SDL_Event& event);
    // The program's own keys: modes, viewers, rooms, the frame-rate cap,
    // interpolation, pause; Escape ends the program.
    SDL_AppResult routeProgramKey(const SDL_Event& event);
    // The developer camera dragged by the mouse, and the developer views' taps.
    void routeDeveloperPointer(const SDL_Event& event, int windowWidth, int windowHeight);
    // Makes again, before the next frame, what a reset of the renderer took
    // from the stores, the game picker's covers and the game.
    void recover(RenderReset reset);
    // Loads the imported game of that id from the data directory and makes
    // its game. A game that cannot be loaded leaves the game picker shown,
    // with its card selected and telling why.
    void loadGame(const std::string& id);
    // The stores and services lent to the game.
    GameStores lentStores();
    // The level part of a tick, while a level is being played.
    void levelInputStep();
    // The frame-rate line, and in a level the level's line, in SDL's small
    // font in output pixels, at a corner that covers none of `taken` (output
    // pixels) if there is one.
    void renderDebugOverlay(const std::vector<SDL_FRect>& taken);
    // Three sheets of the loaded game: a background, the composed tiles and a
    // walking figure.
    void renderSheetViewer(float alpha);
    // Makes the launcher's missing covers from the imported games' splash
    // screens, and caches them for the next start; a cover taken from the
    // cache is drawn too, and cached again and shown in its place when they
    // differ.
    void renderCovers();
    // The band of the stage that a cover is cut from, in output pixels.
    SDL_Rect coverBand() const;
    // The picker's fonts, read while the window was made, and its cached covers.
    void takePickerPictures();
    // Gives the launcher's cards without a cover those cached by an earlier
    // start for this output, which need no drawing: the first screen shows them.
    void takeCachedCovers();
    // The launcher's picker alone on the output, still: nothing over it and
    // nothing moving, as its cached screen shows it.
    bool pickerAlone() const;
    // What the picker's screen is drawn from on the output as it is now:
    // the program, the renderer, the picker's state, its fonts' files and
    // its covers' cache keys and files, taken from the cards once
    // `coversTaken`, else from the files they are to be taken from.
    std::string pickerScreenKey(bool coversTaken) const;
    // Takes the picker's screen cached for what it would show now, to be shown
    // in place of its first frame; false when there is none.
    bool takeCachedScreen();
    // Shows the cached screen as the first screen, if the picker still shows
    // what it does; the covers follow it. False when it does not.
    bool showCachedScreen();
    // Makes game `id`'s cover of `band`, the stage's band of its splash
    // screen, which it takes: the card takes the texture and the pixels,
    // which its backdrop is worked out from.
    bool giveCover(const char* id, SDL_Surface* band, bool drawn);
    // Shows entry `index` of viewerSymbols, wrapped, in the symbol viewer.
    void selectViewerSymbol(int32_t index);
    void cycleMode();
    void stepRoom(int32_t delta);
    // A game that could not be loaded: the game picker, its card selected
    // and telling why.
    void refuseGame(const std::string& id, StartFailure failure);
    // The developer start of a level, or of level 0 in place of one that is
    // not played; false, with the game's start shown in their place, when
    // no level is played after it.
    bool startDeveloperLevel(double level);
    void applyFirstPass(const FirstPassOptions& first);
    void applyLateOption(const LateOption& option);
    // The options of the second pass that act on a loaded game.
    void applyGameOption(const LateOption& option);
    void playTaps();
    // SDL's keyboard state with the keys that the tap script holds at this step.
    std::span<const bool> keyboardWithScriptedKeys();
    // A key or a text of the tap script, given to the event routing as the keyboard gives it.
    void playScriptedKey(const Tap& tap);
    // A tap of the script in the game picker: a press at its tick, a release two ticks later.
    void playLauncherTap(const Tap& tap, bool down);
    // The launcher's pointer and keys; true when the event went no further.
    bool routeLauncherEvent(const SDL_Event& event, int windowWidth, int windowHeight);
    void applyDevCamera(const InputFlags& input, const CameraView& before, bool devCam);
    void capture();
    // Shows the player the saves of the game that failed since the last look.
    void noteSaveFailures();
    // How the program ends when it ends normally: with a failure status when
    // a capture or a save failed.
    SDL_AppResult endResult();
    // Once a frame follows a level's set-up or end, a look at what the
    // process keeps of the memory they freed.
    void lookAtLevelsFreedMemory();
    // What a frame drawn now at `alpha` is drawn from, for the frame decision.
    FrameView frameView(float alpha) const;
    // The launcher's covers are to be made now: its first frame is shown.
    bool coversDue() const;
    // A card of an imported game still waits for its cover to be made.
    bool coversWanted() const;

    // The frame being drawn: the output, the stage on it and the part of
    // the stage drawn again (none: the whole frame).
    struct FrameLayout {
        int outputWidth = 0, outputHeight = 0;
        SDL_FRect stage{};  // the stage in output pixels
        float stageWidth = 0;  // logical units, widened
        std::optional<SDL_FRect> part;
    };
    // The steps of render, in order. The stage widened for the output's
    // shape, and the launcher's covers when due; a part is drawn where the
    // window keeps the frame on screen and the stage kept its shape.
    FrameLayout layOutFrame(std::optional<SDL_FRect> part);
    // Where the gear and the debug lines go clear of what the game shows;
    // the output's rectangles the debug lines keep clear of. A gear that
    // moved makes the frame drawn whole.
    std::vector<SDL_FRect> placeOverlays(FrameLayout& frame);
    // The clear colour, the light stage of a game, and the clip to the part.
    void clearFrame(const FrameLayout& frame);
    // The view of the mode, on the stage.
    void drawView(float alpha);
    // The letterbox bars of a whole frame; then in output pixels the game
    // picker or the touch buttons, and the options overlay.
    void drawOverlays(const FrameLayout& frame);
    // Presents the frame as drawn and counts it.
    void present(const FrameLayout& frame);
    // The picker's screen drawn in this frame, read before it is presented,
    // once a run, when it is the whole picker, still and with its covers;
    // null otherwise.
    SDL_Surface* pickerScreenToKeep(const FrameLayout& frame);
    // After the frame is presented: the picker's screen read from it is
    // compared with the cached one and cached in its place where they
    // differ, and the covers drawn for it are cached. Takes the surface.
    void keepPickerScreen(SDL_Surface* drawn);
    void keepDrawnCovers();
    // Says once, after the frame is presented, that the picker shows every
    // imported game's cover: the frame a player waits for.
    void noteCoversShown();
    ImportStatus importStatus() const;
    // Frames per second that drawing keeps to: the cap, and not above the
    // display's rate; 0 for none.
    int32_t frameRateLimit() const;
    // Sleeps that long, or less when an event comes.
    void idle(uint64_t ns) const;
    float refreshRate() const;
    // Gives the window the place `placeWindow` gives it within the usable
    // area `usable` for the frame `frame`, and the log line that says so;
    // that place.
    WindowPlace placeWindowInArea(const std::optional<SDL_Point>& asked, const SDL_Rect& usable,
                                  const WindowFrame& frame);
    void presentStartFrame();
    // What the first screen does not wait for: the refresh and the gamepads.
    void finishStart();

    // The log's file, if the program keeps one: gone after everything else.
    std::unique_ptr<LogFile> logFile_;
    // Declared in the order they are made; ~App deletes the game, the picker,
    // the import screen and the viewer's clip before the stores they borrow.
    Session session_;
    Clock clock_;
    Output output_;
    Stores stores_;
    DeveloperViews views_;
    Input input_;
    Run run_;
    Panels panels_{&session_.settings, &stores_.lang, &input_.controls.touch};
};

// The logical width added on each side of the stage for an output of that
// size: the stage widens to the output's shape, by 0 to 190 units a side.
float widescreenExtraFor(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

// Where a block of width x height goes on the output: the first of its
// corners, top left, bottom left, bottom right and top right, at which it
// covers none of `taken`; with none such, the one at which it covers least.
SDL_FPoint freeCorner(float width, float height, float outputWidth, float outputHeight,
                      const std::vector<SDL_FRect>& taken);

// Keeps a window size of the command line between the smallest size that
// shows the whole stage and the largest the display can show: each side is
// raised to its minimum, then lowered to its maximum. True when it changed.
bool fitWindowSize(int& width, int& height, int minWidth, int minHeight, int maxWidth, int maxHeight);

// The window's size when the command line gives none: twice the stage where
// that fits the display's usable area, else the largest size within it that
// keeps the stage's shape (the stage's own size or more wherever the area
// holds the stage).
SDL_Point defaultWindowSize(int stageWidth, int stageHeight, int usableWidth, int usableHeight);

// Where the window's inside goes so that the whole window, its frame
// included, lies in the display's usable area `usable`, in the middle of it:
// the area less the frame is where the inside may go. Its size is `asked`
// (from the command line) kept between the stage's size and that area, or,
// with none asked, the default size within that area; the smallest size is
// the stage's, within that area and the size it opens at.
WindowPlace placeWindow(int stageWidth, int stageHeight, const std::optional<SDL_Point>& asked,
                        const SDL_Rect& usable, const WindowFrame& frame);

// The scale of shape images to load for a display that needs `need` times the
// stage size. The wanted scale is the largest t of 2, 3 and 4 with
// need > t - 0.75, else 1; the result is the largest imported
// scale not above it, else the smallest imported one above it (1 when none
// was imported).
int chooseShapeScale(float need, const std::function<bool(int)>& imported);

// `value` within [low, high]; low wins when low exceeds high.
double clampToBounds(double value, double low, double high);

// Entry `index` of a list of `count` (above 0) entries, wrapped both ways:
// -1 is the last entry.
int32_t wrapIndex(int64_t index, int32_t count);

}  // namespace engine
