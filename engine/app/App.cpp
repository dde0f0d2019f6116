#include "App.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CharacterKind.h"
#include "FramePacing.h"
#include "ImportFolder.h"
#include "Numbers.h"
#include "Paths.h"
#include "RenderContext.h"
#include "RendererChoice.h"
#include "StartupHints.h"
#include "SystemFiles.h"
#include "Strings.h"
#include "SupportedGames.h"

#ifndef OMBRIN_APP_ID
#define OMBRIN_APP_ID "com.quenwick.ombrin"
#endif

namespace engine {

namespace {

constexpr const char* kWalkTestScript = "R0-199,J31-44,A82-84";

int32_t readInt(const std::string& text) {
    int32_t value = 0;
    scanInt(text, value);
    return value;
}

uint64_t readTick(const std::string& text) {
    std::string_view rest = text;
    uint64_t value = 0;
    takeUint64(rest, value);
    return value;
}

// "X,Y" as two numbers.
bool readPair(const std::string& text, double& x, double& y) {
    std::string_view rest = text;
    double a = 0;
    double b = 0;
    if (!takeNumber(rest, a) || !takeChar(rest, ',') || !takeNumber(rest, b)) return false;
    x = a;
    y = b;
    return true;
}

// What the log says of the data folder, as the game picker tells it.
std::string dataFolderAccount(const std::string& dataDir) {
    std::string error;
    switch (folderState(dataDir, error)) {
    case FolderState::Missing: return "missing";
    case FolderState::Found: return "found";
    case FolderState::Device: return "refused: Windows takes its name for a device";
    case FolderState::NotAFolder: return "refused: it is not a folder";
    case FolderState::Unlisted: return "refused: " + error;
    }
    return {};
}

// The usable area of the display the window opens on; unlimited when SDL
// cannot tell.
SDL_Rect usableDisplayArea() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &usable) && usable.w > 0 && usable.h > 0) return usable;
    return SDL_Rect{0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
}

// The window's title bar and borders as SDL knows them; none where it
// cannot tell.
WindowFrame windowFrame(SDL_Window* window) {
    WindowFrame frame;
    if (!SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) || frame.top < 0 ||
        frame.left < 0 || frame.bottom < 0 || frame.right < 0)
        return {};
    return frame;
}

bool areaKnown(const SDL_Rect& usable) { return usable.w < std::numeric_limits<int>::max(); }

void logRefusedCustomer(int32_t index) { SDL_Log("Customer %d is not in the roster; playing the saved customer", index); }

}  // namespace

float widescreenExtraFor(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
    if (outputHeight <= 0) return 0;
    const float wide = float(logicalHeight) * float(outputWidth) / float(outputHeight);
    return std::clamp(std::floor((wide - float(logicalWidth)) * 0.5f), 0.0f, 190.0f);
}

int chooseShapeScale(float need, const std::function<bool(int)>& imported) {
    int wanted = 1;
    for (int t = 2; t <= 4; ++t)
        if (need > float(t) - 0.75f) wanted = t;
    for (int t = wanted; t >= 1; --t)
        if (imported(t)) return t;
    for (int t = wanted + 1; t <= 4; ++t)
        if (imported(t)) return t;
    return 1;
}

bool fitWindowSize(int& width, int& height, int minWidth, int minHeight, int maxWidth, int maxHeight) {
    const int fittedWidth = std::min(std::max(width, minWidth), maxWidth);
    const int fittedHeight = std::min(std::max(height, minHeight), maxHeight);
    const bool changed = fittedWidth != width || fittedHeight != height;
    width = fittedWidth;
    height = fittedHeight;
    return changed;
}

SDL_Point defaultWindowSize(int stageWidth, int stageHeight, int usableWidth, int usableHeight) {
    if (2 * stageWidth <= usableWidth && 2 * stageHeight <= usableHeight) return {2 * stageWidth, 2 * stageHeight};
    // The side that runs out first sets the size; the other follows the
    // stage's shape, rounded down so that it stays within the area.
    if (int64_t(usableWidth) * stageHeight <= int64_t(usableHeight) * stageWidth)
        return {usableWidth, int(int64_t(usableWidth) * stageHeight / stageWidth)};
    return {int(int64_t(usableHeight) * stageWidth / stageHeight), usableHeight};
}

WindowPlace placeWindow(int stageWidth, int stageHeight, const std::optional<SDL_Point>& asked,
                        const SDL_Rect& usable, const WindowFrame& frame) {
    // The room for the inside; an area smaller than the frame leaves it a pixel.
    const int roomWidth = std::max(usable.w - frame.left - frame.right, 1);
    const int roomHeight = std::max(usable.h - frame.top - frame.bottom, 1);
    WindowPlace place;
    place.minimum = {std::min(stageWidth, roomWidth), std::min(stageHeight, roomHeight)};
    if (asked) {
        int width = asked->x;
        int height = asked->y;
        fitWindowSize(width, height, place.minimum.x, place.minimum.y, roomWidth, roomHeight);
        place.inside.w = width;
        place.inside.h = height;
    } else {
        const SDL_Point size = defaultWindowSize(stageWidth, stageHeight, roomWidth, roomHeight);
        place.inside.w = size.x;
        place.inside.h = size.y;
    }
    // Where the stage's shape leaves one side short of the stage, that side
    // can be no smaller than it opens.
    place.minimum = {std::min(place.minimum.x, place.inside.w), std::min(place.minimum.y, place.inside.h)};
    // Halves of what the frame leaves free, the top's and the left's rounded down.
    const int64_t outerWidth = int64_t(place.inside.w) + frame.left + frame.right;
    const int64_t outerHeight = int64_t(place.inside.h) + frame.top + frame.bottom;
    place.inside.x = int(usable.x + frame.left + std::max<int64_t>(usable.w - outerWidth, 0) / 2);
    place.inside.y = int(usable.y + frame.top + std::max<int64_t>(usable.h - outerHeight, 0) / 2);
    return place;
}

double clampToBounds(double value, double low, double high) { return std::max(low, std::min(value, high)); }

int32_t wrapIndex(int64_t index, int32_t count) { return int32_t((count + index % count) % count); }

App::App(GameFactory gameFactory, ImporterFactory importerFactory, GameFilesCheck filesCheck) {
    session_.makeGame = std::move(gameFactory);
    session_.makeImporter = std::move(importerFactory);
    session_.filesCheck = std::move(filesCheck);
    // What the budget evicts is given back before more is made, also by
    // OpenGL in software, which keeps the textures it drew until it has
    // finished drawing them.
    stores_.memoryBudget.onEvict([this] {
        if (output_.renderer && !isSoftwareRenderer(output_.renderer)) finishDrawing(output_.renderer);
    });
}

App::~App() {
    panels_.launcher.reset();
    // Cancels a running import and waits for its thread.
    panels_.importScreen.reset();
    session_.game.reset();
    views_.viewerClip.reset();
    stores_.shapes.releaseTextures();
    stores_.text.releaseTextures();
    stores_.sheets.releaseTextures();
    stores_.masks.releaseTextures();
    if (output_.renderer) SDL_DestroyRenderer(output_.renderer);
    if (output_.window) SDL_DestroyWindow(output_.window);
    const MemoryBudget& budget = stores_.memoryBudget;
    SDL_Log("Memory budget: %zu MB of %zu MB held at most, %llu let go, %llu left out, %zu MB made in one pass at "
            "most",
            budget.peak() >> 20, budget.limit() >> 20, static_cast<unsigned long long>(budget.evictions()),
            static_cast<unsigned long long>(budget.refused()), budget.mostInOneUse() >> 20);
}

SDL_AppResult App::init(int argc, char** argv) {
    SDL_SetAppMetadata("Ombrin", OMBRIN_VERSION, OMBRIN_APP_ID);
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Fingers are handled as fingers: the pointer and the touch buttons both read them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    presentSoftwareFramesDirectly();
    const FirstPassOptions first = readFirstPass(argc, argv);
    session_.dataDir = findDataDir(argc, argv);
    session_.dataFound = dirExists(session_.dataDir);
    // An import that ended with the program may have left its game's folder
    // half swapped; no import runs yet, and nothing reads the folders before.
    if (session_.dataFound) {
        int count = 0;
        const swfimport::SupportedGame* games = swfimport::supportedGames(count);
        for (int i = 0; i < count; ++i) swfimport::restoreInterruptedImport(session_.dataDir + "/" + games[i].id);
    }
    // Without a game to start, the picker's font is read while SDL starts
    // and the window and renderer are made.
    if (session_.dataFound && run_.gameId.empty() && first.gameId.empty() && !run_.devMode && !first.devMode)
        panels_.launcherFont.start(session_.dataDir);
    // Audio, gamepads and the wait for the display's refresh start after the
    // first screen: the window needs none of them, and looking for devices
    // takes time (a sound server's, several milliseconds).
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL_Init failed: %s", SDL_GetError());
        return SDL_APP_FAILURE;
    }
    session_.settings.load();
    panels_.options.applyTouchSettings();
    applyFirstPass(first);

    int width = output_.logicalWidth * 2;
    int height = output_.logicalHeight * 2;
    std::optional<SDL_Point> asked;
    if (readWindowSize(argc, argv, width, height)) asked = SDL_Point{width, height};
    // A window larger than the display can take makes graphics drivers fail
    // or crash, and one smaller than the stage cannot show it whole.
    const SDL_Rect usable = usableDisplayArea();
    const WindowPlace unframed = placeWindow(output_.logicalWidth, output_.logicalHeight, asked, usable, {});
    if (unframed.inside.w != width || unframed.inside.h != height) {
        if (asked)
            SDL_Log("Window %dx%d: opening %dx%d, between the stage's %dx%d and the display's usable %dx%d", width,
                    height, unframed.inside.w, unframed.inside.h, output_.logicalWidth, output_.logicalHeight,
                    usable.w, usable.h);
        else
            SDL_Log("Window %dx%d: opening %dx%d, the stage's shape within the display's usable %dx%d", width, height,
                    unframed.inside.w, unframed.inside.h, usable.w, usable.h);
    }
    requestPlainWindowSurface();
    // Hidden until it has its renderer, which may make it again.
    output_.window = SDL_CreateWindow("Ombrin", unframed.inside.w, unframed.inside.h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY | SDL_WINDOW_HIDDEN);
    const RendererChoice chosen =
        output_.window ? createRenderer(output_.window, hasGraphicsDevice()) : RendererChoice{};
    output_.renderer = chosen.renderer;
    if (!output_.renderer) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Window/renderer creation failed: %s", SDL_GetError());
        return SDL_APP_FAILURE;
    }
    // The whole window, its title bar and borders, in the middle of the
    // usable area, clear of the panels beside it. Windows tells the frame of
    // a window not yet shown; an X window manager frames it when it is shown,
    // and then it is sized and placed again, before the player can move it.
    const WindowFrame before = windowFrame(output_.window);
    placeWindowInArea(asked, usable, before);
    SDL_ShowWindow(output_.window);
    if (const WindowFrame framed = windowFrame(output_.window); framed != before) {
        const WindowPlace place = placeWindowInArea(asked, usable, framed);
        // Moved again from a pixel away: a window manager may take a move to
        // where the inside already is for a program's mistake and leave the
        // window where it is (openbox does, where the frame fills the area);
        // of two moves a pixel apart, one at most is such.
        if (areaKnown(usable)) {
            SDL_SetWindowPosition(output_.window, place.inside.x + 1, place.inside.y + 1);
            SDL_SetWindowPosition(output_.window, place.inside.x, place.inside.y);
        }
        SDL_SyncWindow(output_.window);
    }
    SDL_SetRenderLogicalPresentation(output_.renderer, output_.logicalWidth, output_.logicalHeight,
                                     SDL_LOGICAL_PRESENTATION_LETTERBOX);
    presentStartFrame();
    // The black stage has no text: the language's tables are read after it.
    stores_.lang.setLanguage(first.languageGiven ? first.language : session_.settings.language);
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    clock_.eventsWake =
        videoDriver && SDL_strcmp(videoDriver, "offscreen") != 0 && SDL_strcmp(videoDriver, "dummy") != 0;
    // Sounds played before the first screen start once the device is open.
    stores_.audio.openLater();
    output_.displayHz = refreshRate();

    SDL_Log("Renderer: %s, display %.1f Hz, fps cap %d, interpolation %s", SDL_GetRendererName(output_.renderer),
            double(output_.displayHz), session_.settings.fps_cap, session_.settings.interpolation ? "on" : "off");
    SDL_Log("Renderer %s: %s", SDL_GetRendererName(output_.renderer), chosen.reason.c_str());
    SDL_Log("Data dir: %s (%s)", shownPath(session_.dataDir).c_str(), dataFolderAccount(session_.dataDir).c_str());
    panels_.importScreen = std::make_unique<ImportScreen>(output_.window, session_.dataDir,
                                                          session_.makeImporter ? session_.makeImporter() : nullptr);
    panels_.launcher = std::make_unique<Launcher>(&stores_.lang, panels_.importScreen.get(), session_.dataDir,
                                                  session_.filesCheck);

    if (run_.devMode && run_.gameId.empty()) run_.gameId = swfimport::kPlayableGame;
    const std::string symbolsPath = session_.dataDir + "/" + run_.gameId + "/symbols.bin";
    if (!run_.gameId.empty() && session_.dataFound && fileExists(symbolsPath)) {
        loadGame(run_.gameId);
    } else {
        SDL_PathInfo info;
        if (!run_.gameId.empty() && session_.dataFound)
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s is not loaded: %s is %s", run_.gameId.c_str(),
                         shownPath(symbolsPath).c_str(),
                         SDL_GetPathInfo(symbolsPath.c_str(), &info) ? "not a regular file" : "missing");
        enterLauncher();
        // Its card says it is not imported, and offers the import.
        if (!run_.gameId.empty()) panels_.launcher->selectById(run_.gameId);
    }

    for (const LateOption& option : readSecondPass(argc, argv)) applyLateOption(option);
    // A game chosen later in the picker starts with level 0.
    run_.levelGiven = false;

    clock_.stepNs = stepLength(clock_.fps);
    clock_.lastTicks = clock_.lastFrameTicks = output_.fpsWindowStart = clock_.startTicks = SDL_GetTicksNS();
    return SDL_APP_CONTINUE;
}

WindowPlace App::placeWindowInArea(const std::optional<SDL_Point>& asked, const SDL_Rect& usable,
                                   const WindowFrame& frame) {
    const WindowPlace place = placeWindow(output_.logicalWidth, output_.logicalHeight, asked, usable, frame);
    if (frame != WindowFrame{})
        SDL_Log("Window frame: title bar and borders top %d, left %d, bottom %d, right %d; the window opens %dx%d at "
                "%d,%d, within the display's usable %dx%d at %d,%d",
                frame.top, frame.left, frame.bottom, frame.right, place.inside.w, place.inside.h, place.inside.x,
                place.inside.y, usable.w, usable.h, usable.x, usable.y);
    SDL_SetWindowMinimumSize(output_.window, place.minimum.x, place.minimum.y);
    SDL_SetWindowSize(output_.window, place.inside.w, place.inside.h);
    if (areaKnown(usable)) SDL_SetWindowPosition(output_.window, place.inside.x, place.inside.y);
    return place;
}

void App::applyFirstPass(const FirstPassOptions& first) {
    if (!first.gameId.empty()) run_.gameId = first.gameId;
    run_.devMode = run_.devMode || first.devMode;
    run_.levelGiven = first.levelGiven;
    if (first.customerGiven) {
        if (first.customerIndex >= 0)
            run_.customerIndex = first.customerIndex;
        else
            logRefusedCustomer(first.customerIndex);
    }
    if (first.openOptions) panels_.options.setOpen(true);
    if (first.mute) stores_.audio.setMasterVolume(0);
    clock_.noClock = clock_.noClock || first.noClock;
    run_.tapScript.insert(run_.tapScript.end(), first.taps.begin(), first.taps.end());
}

void App::applyLateOption(const LateOption& option) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    if (name == "--walk-test") {
        parseInputScript(kWalkTestScript);
    } else if (name == "--input") {
        parseInputScript(value);
    } else if (name == "--hit") {
        run_.hitScript = engine::parseHitScript(value);
        run_.scriptTick = std::max(run_.scriptTick, 0);
    } else if (name == "--trace") {
        run_.trace = true;
        run_.scriptTick = std::max(run_.scriptTick, 0);
    } else if (name == "--parade") {
        run_.paradeTick = readTick(value);
    } else if (name == "--reenter") {
        run_.reenterTick = readTick(value);
    } else if (name == "--frames") {
        run_.framesLeft = readInt(value);
    } else if (name == "--touch") {
        input_.controls.touch.shown = true;
    } else if (name == "--capture-frame") {
        run_.captureFrame = readTick(value);
    } else if (name == "--capture") {
        run_.capturePath = value;
    } else if (name == "--view") {
        for (size_t i = 0; i < views_.viewerSymbols.size(); ++i) {
            if (views_.viewerSymbols[i].name != value) continue;
            session_.mode = AppMode::SymbolViewer;
            selectViewerSymbol(int32_t(i));
        }
    } else if (session_.game) {
        applyGameOption(option);
    }
}

void App::applyGameOption(const LateOption& option) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    if (name == "--player-sheet") {
        session_.game->exportPlayerSheets(value);
    } else if (name == "--level") {
        double level = 0;
        scanNumber(value, level);
        session_.game->useTestSaveSlots();
        startDeveloperLevel(level);
    } else if (name == "--room") {
        if (const int32_t count = session_.game->roomCount(); count > 0)
            session_.game->changeRoom(wrapIndex(readInt(value), count));
    } else if (name == "--at") {
        double tileX = 0;
        double tileY = 0;
        if (readPair(value, tileX, tileY)) session_.game->placePlayer(tileX, tileY);
    } else if (name == "--cam") {
        double x = 0;
        double y = 0;
        if (readPair(value, x, y)) {
            const CameraView view = session_.game->camera();
            session_.game->moveCamera(clampToBounds(x, view.minX, view.maxX), clampToBounds(y, view.minY, view.maxY),
                                      true);
            views_.cameraLocked = true;
        }
    }
}

void App::parseInputScript(std::string_view script) {
    run_.inputScript = engine::parseInputScript(script);
    run_.scriptTick = 0;
}

void App::loadGame(const std::string& id) {
    SDL_Renderer* const renderer = output_.renderer;
    const std::string directory = session_.dataDir + "/" + id;
    session_.game.reset();
    views_.viewerClip.reset();
    views_.viewerSymbols.clear();
    stores_.shapes.releaseTextures();
    stores_.sheets.releaseTextures();
    stores_.symbols = SymbolLibrary();
    if (!gameFilesWithinBound(directory, id)) return refuseGame(id, StartFailure{{}, {}, true});
    if (!stores_.symbols.loadSymbols(directory + "/symbols.bin")) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s is not loaded: its symbols cannot be read", id.c_str());
        return refuseGame(id, startFailureOf(directory, {"symbols.bin"}));
    }
    session_.dataFound = true;

    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSizeInPixels(output_.window, &pixelWidth, &pixelHeight);
    const float need = float(pixelHeight) / float(output_.logicalHeight);
    const int scale = chooseShapeScale(
        need, [&](int t) { return dirExists(directory + "/shapes/" + std::to_string(t) + "x"); });
    stores_.shapes.init(renderer, directory, scale);
    stores_.text.load(renderer, directory);
    stores_.sheets.loadIndex(renderer, directory, scale);
    SDL_Log("Shapes at %dx (display needs %.2fx)", scale, double(need));

    for (const SymbolExport& entry : stores_.symbols.exports)
        if (stores_.symbols.kindOf(entry.id) == uint8_t(swfimport::CharacterKind::Sprite))
            views_.viewerSymbols.push_back({entry.name, entry.id});
    std::sort(views_.viewerSymbols.begin(), views_.viewerSymbols.end(),
              [](const ViewerSymbol& a, const ViewerSymbol& b) {
                  return a.name != b.name ? a.name < b.name : a.id < b.id;
              });
    const auto sarge = std::find_if(views_.viewerSymbols.begin(), views_.viewerSymbols.end(),
                                    [](const ViewerSymbol& v) { return v.name == "enemysheet_sarge"; });
    selectViewerSymbol(sarge == views_.viewerSymbols.end() ? 0 : int32_t(sarge - views_.viewerSymbols.begin()));
    stores_.symbols.loadFrameScripts(directory + "/framescripts.txt");
    stores_.audio.setSoundsDir(directory + "/sounds");

    session_.game = session_.makeGame ? session_.makeGame(lentStores()) : nullptr;
    if (!session_.game) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s cannot be started", id.c_str());
        return refuseGame(id, {});
    }
    session_.mode = AppMode::Game;
    if (run_.customerIndex >= 0 && !session_.game->chooseCustomer(run_.customerIndex))
        logRefusedCustomer(run_.customerIndex);
    std::vector<std::string> unread;
    if (!session_.game->loadData(directory, unread)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s is not loaded: %s cannot be read", id.c_str(),
                     join(unread, ", ").c_str());
        return refuseGame(id, startFailureOf(directory, unread));
    }
    // Its files start: a failure cached for them is past.
    forgetStartFailures(id);
    if (!run_.devMode)
        session_.game->showLogoScreen();
    else if (!run_.levelGiven)
        startDeveloperLevel(0);
}

GameStores App::lentStores() {
    GameStores stores;
    stores.renderer = output_.renderer;
    stores.sheets = &stores_.sheets;
    stores.symbols = &stores_.symbols;
    stores.shapes = &stores_.shapes;
    stores.text = &stores_.text;
    stores.audio = &stores_.audio;
    stores.lang = &stores_.lang;
    stores.masks = &stores_.masks;
    stores.memory = &stores_.memoryBudget;
    return stores;
}

// A player who chose a game to play is never left on a developer view or a
// blank stage: the picker comes back with the reason and what to do.
void App::refuseGame(const std::string& id, StartFailure failure) {
    session_.game.reset();
    // A failure that names what is wrong with the files is told on the card
    // from the next start's first screen on, while the files stay as they are.
    if ((!failure.missing.empty() || !failure.unreadable.empty() || failure.tooLarge) &&
        !cacheStartFailure(cachedStartFailurePath(id), gameFilesStamp(session_.dataDir + "/" + id), failure))
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "The failed start of %s is not kept: %s", id.c_str(), SDL_GetError());
    // The picker's title music, stopped when the game was chosen, starts again.
    panels_.titleGameId.clear();
    enterLauncher();
    if (!panels_.launcher) return;
    panels_.launcher->setStartFailure(id, std::move(failure));
    panels_.launcher->selectById(id);
}

bool App::startDeveloperLevel(double level) {
    session_.game->startLevel(level);
    // Nothing played before it: the developer start's level in its place.
    if (!session_.game->levelActive() && level != 0) session_.game->startLevel(0);
    if (session_.game->levelActive()) {
        const double started = session_.game->levelNumber();
        SDL_Log("Level %s: %s, %zu rooms", numberToString(started).c_str(), session_.game->worldTitle(started).c_str(),
                size_t(std::max(session_.game->roomCount(), 0)));
        return true;
    }
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Level %s is not played: the game's start is shown instead",
                 numberToString(level).c_str());
    session_.game->showLogoScreen();
    return false;
}

void App::enterLauncher() {
    session_.mode = AppMode::Launcher;
    output_.frames.redraw();
    if (panels_.launcher) panels_.launcher->refreshImported();
    panels_.coversPending = true;
    // The first screen: what the picker draws with follows a cached screen
    // shown in its place.
    if (output_.frames.framesPresented() == 0 && takeCachedScreen()) return;
    takePickerPictures();
}

void App::takePickerPictures() {
    if (!session_.game && !panels_.launcherFont.take(output_.renderer, stores_.text))
        loadLauncherFonts(output_.renderer, stores_.text, session_.dataDir);
    takeCachedCovers();
}

// The window shows the black stage at once, before the data directory, the
// game and its pictures are read: a start shows something in the time SDL
// alone needs to open a window.
void App::presentStartFrame() {
    SDL_SetRenderDrawColor(output_.renderer, 0, 0, 0, 255);
    SDL_RenderClear(output_.renderer);
    SDL_RenderPresent(output_.renderer);
    SDL_Log("First frame shown");
}

void App::finishStart() {
    output_.startFinished = true;
    // A renderer that cannot wait for the display's refresh waits out the
    // rest of a refresh after each frame it presents instead: the first
    // screen, right after the black stage, would wait for it.
    SDL_SetRenderVSync(output_.renderer, clock_.noClock ? 0 : 1);
    stores_.audio.open();  // without a device the program runs silent
    // The gamepads found now come as events, as one plugged in later does.
    if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No gamepads: %s", SDL_GetError());
        return;
    }
    // SDL reads Xbox gamepads on Windows through the XInput library, which
    // it unloads when it quits. Wine's (8.0) has a thread of its own that may
    // still run in it then, and the program died on its way out, after its
    // last line ("Unhandled page fault on execute access"): the library
    // stays until the process ends, which stops the thread first.
    for (const char* xinput : {"XInput1_4.dll", "XInput1_3.dll", "XInput9_1_0.dll"})
        swfimport::keepLibraryLoaded(xinput);
}

float App::refreshRate() const {
    const SDL_DisplayMode* displayMode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(output_.window));
    return displayMode ? displayMode->refresh_rate : output_.displayHz;
}

}  // namespace engine
