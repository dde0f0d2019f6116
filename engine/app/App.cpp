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

// The usable area of the display the window opens on; unlimited when SDL
// cannot tell.
SDL_Rect usableDisplayArea() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &usable) && usable.w > 0 && usable.h > 0) return usable;
    return SDL_Rect{0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
}

void logRefusedCustomer(int32_t index) { SDL_Log("Customer %d is not in the roster; playing the saved customer", index); }

// The files of a game's folder that could not be read, told apart by
// whether they are there at all.
StartFailure startFailureOf(const std::string& directory, const std::vector<std::string>& names) {
    StartFailure failure;
    for (const std::string& name : names) {
        SDL_PathInfo info;
        (SDL_GetPathInfo((directory + "/" + name).c_str(), &info) ? failure.unreadable : failure.missing)
            .push_back(name);
    }
    return failure;
}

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

double clampToBounds(double value, double low, double high) { return std::max(low, std::min(value, high)); }

int32_t wrapIndex(int64_t index, int32_t count) { return int32_t((count + index % count) % count); }

App::App(GameFactory gameFactory, ImporterFactory importerFactory)
    : makeGame(std::move(gameFactory)), makeImporter(std::move(importerFactory)) {
    // What the budget lets go is given back before more is made, also by
    // OpenGL in software, which keeps the textures it drew until it has
    // finished drawing them.
    memoryBudget.whenLetGo([this] {
        if (renderer && !isSoftwareRenderer(renderer)) finishDrawing(renderer);
    });
}

App::~App() {
    launcher.reset();
    // Cancels a running import and waits for its thread.
    importScreen.reset();
    game.reset();
    viewerClip.reset();
    shapes.releaseTextures();
    text.releaseTextures();
    sheets.releaseTextures();
    masks.releaseTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Log("Memory budget: %zu MB of %zu MB held at most, %llu let go, %llu left out, %zu MB made in one pass at "
            "most",
            memoryBudget.peak() >> 20, memoryBudget.limit() >> 20,
            static_cast<unsigned long long>(memoryBudget.evictions()),
            static_cast<unsigned long long>(memoryBudget.leftOut()), memoryBudget.mostInOneUse() >> 20);
}

SDL_AppResult App::init(int argc, char** argv) {
    SDL_SetAppMetadata("Ombrin", OMBRIN_VERSION, OMBRIN_APP_ID);
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Fingers are handled as fingers: the pointer and the touch buttons both read them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    presentSoftwareFramesDirectly();
    const FirstPassOptions first = readFirstPass(argc, argv);
    dataDir = findDataDir(argc, argv);
    dataFound = dirExists(dataDir);
    // An import that ended with the program may have left its game's folder
    // half swapped; no import runs yet, and nothing reads the folders before.
    if (dataFound) {
        int count = 0;
        const swfimport::SupportedGame* games = swfimport::supportedGames(count);
        for (int i = 0; i < count; ++i) swfimport::restoreInterruptedImport(dataDir + "/" + games[i].id);
    }
    // Without a game to start, the picker's font is read while SDL starts
    // and the window and renderer are made.
    if (dataFound && gameId.empty() && first.gameId.empty() && !devMode && !first.devMode)
        launcherFont.start(dataDir);
    // Audio starts after the first frame is shown, and gamepads and the
    // wait for the display's refresh after the first screen: the window
    // needs none of them, and looking for devices takes time.
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL_Init failed: %s", SDL_GetError());
        return SDL_APP_FAILURE;
    }
    settings.load();
    options.applyTouchSettings();
    applyFirstPass(first);

    int width = logicalWidth * 2;
    int height = logicalHeight * 2;
    // A window larger than the display can take makes graphics drivers fail
    // or crash, and one smaller than the stage cannot show it whole.
    const SDL_Rect usable = usableDisplayArea();
    const int minWidth = std::min(logicalWidth, usable.w);
    const int minHeight = std::min(logicalHeight, usable.h);
    if (readWindowSize(argc, argv, width, height)) {
        const int askedWidth = width;
        const int askedHeight = height;
        if (fitWindowSize(width, height, minWidth, minHeight, usable.w, usable.h))
            SDL_Log("Window %dx%d: opening %dx%d, between the stage's %dx%d and the display's usable %dx%d", askedWidth,
                    askedHeight, width, height, logicalWidth, logicalHeight, usable.w, usable.h);
    }
    requestPlainWindowSurface();
    // Hidden until it has its renderer, which may make it again.
    window = SDL_CreateWindow("Ombrin", width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY | SDL_WINDOW_HIDDEN);
    const RendererChoice chosen = window ? createRenderer(window, hasGraphicsDevice()) : RendererChoice{};
    renderer = chosen.renderer;
    if (!renderer) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Window/renderer creation failed: %s", SDL_GetError());
        return SDL_APP_FAILURE;
    }
    SDL_ShowWindow(window);
    SDL_SetWindowMinimumSize(window, minWidth, minHeight);
    SDL_SetRenderLogicalPresentation(renderer, logicalWidth, logicalHeight, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    presentStartFrame();
    // The black stage has no text: the language's tables are read after it.
    lang.setLanguage(first.languageGiven ? first.language : settings.language);
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    eventsWake = videoDriver && SDL_strcmp(videoDriver, "offscreen") != 0 && SDL_strcmp(videoDriver, "dummy") != 0;
    audio.open();  // without a device the program runs silent
    displayHz = refreshRate();

    SDL_Log("Renderer: %s, display %.1f Hz, fps cap %d, interpolation %s", SDL_GetRendererName(renderer),
            double(displayHz), settings.fps_cap, settings.interpolation ? "on" : "off");
    SDL_Log("Renderer %s: %s", SDL_GetRendererName(renderer), chosen.reason.c_str());
    const char* absent = swfimport::namesADevice(dataDir) ? "refused: Windows takes its name for a device" : "missing";
    SDL_Log("Data dir: %s (%s)", dataDir.c_str(), dataFound ? "found" : absent);
    importScreen = std::make_unique<ImportScreen>(window, dataDir, makeImporter ? makeImporter() : nullptr);
    launcher = std::make_unique<Launcher>(&lang, importScreen.get(), dataDir);

    if (devMode && gameId.empty()) gameId = "dk2";
    const std::string symbolsPath = dataDir + "/" + gameId + "/symbols.bin";
    if (!gameId.empty() && dataFound && fileExists(symbolsPath)) {
        loadGame(gameId);
    } else {
        SDL_PathInfo info;
        if (!gameId.empty() && dataFound)
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s is not loaded: %s is %s", gameId.c_str(),
                         symbolsPath.c_str(),
                         SDL_GetPathInfo(symbolsPath.c_str(), &info) ? "not a regular file" : "missing");
        enterLauncher();
        // Its card says it is not imported, and offers the import.
        if (!gameId.empty()) launcher->selectById(gameId);
    }

    for (const LateOption& option : readSecondPass(argc, argv)) applyLateOption(option);

    stepNs = stepLength(fps);
    lastTicks = fpsWindowStart = startTicks = SDL_GetTicksNS();
    return SDL_APP_CONTINUE;
}

void App::applyFirstPass(const FirstPassOptions& first) {
    if (!first.gameId.empty()) gameId = first.gameId;
    devMode = devMode || first.devMode;
    if (first.customerGiven) {
        if (first.customerIndex >= 0)
            customerIndex = first.customerIndex;
        else
            logRefusedCustomer(first.customerIndex);
    }
    if (first.openOptions) options.setOpen(true);
    if (first.mute) audio.setMasterVolume(0);
    noClock = noClock || first.noClock;
    tapScript.insert(tapScript.end(), first.taps.begin(), first.taps.end());
}

void App::applyLateOption(const LateOption& option) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    if (name == "--walk-test") {
        parseInputScript(kWalkTestScript);
    } else if (name == "--input") {
        parseInputScript(value);
    } else if (name == "--hit") {
        hitScript = engine::parseHitScript(value);
        scriptTick = std::max(scriptTick, 0);
    } else if (name == "--trace") {
        trace = true;
        scriptTick = std::max(scriptTick, 0);
    } else if (name == "--parade") {
        paradeTick = readTick(value);
    } else if (name == "--reenter") {
        reenterTick = readTick(value);
    } else if (name == "--frames") {
        framesLeft = readInt(value);
    } else if (name == "--touch") {
        controls.touch.shown = true;
    } else if (name == "--capture-frame") {
        captureFrame = readTick(value);
    } else if (name == "--capture") {
        capturePath = value;
    } else if (name == "--view") {
        for (size_t i = 0; i < viewerSymbols.size(); ++i) {
            if (viewerSymbols[i].name != value) continue;
            mode = AppMode::SymbolViewer;
            selectViewerSymbol(int32_t(i));
        }
    } else if (game) {
        applyGameOption(option);
    }
}

void App::applyGameOption(const LateOption& option) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    if (name == "--player-sheet") {
        game->exportPlayerSheets(value);
    } else if (name == "--level") {
        double level = 0;
        scanNumber(value, level);
        game->useTestSaveSlots();
        startDeveloperLevel(level);
    } else if (name == "--room") {
        if (const int32_t count = game->roomCount(); count > 0) game->changeRoom(wrapIndex(readInt(value), count));
    } else if (name == "--at") {
        double tileX = 0;
        double tileY = 0;
        if (readPair(value, tileX, tileY)) game->placePlayer(tileX, tileY);
    } else if (name == "--cam") {
        double x = 0;
        double y = 0;
        if (readPair(value, x, y)) {
            const CameraView view = game->camera();
            game->moveCamera(clampToBounds(x, view.minX, view.maxX), clampToBounds(y, view.minY, view.maxY), true);
            cameraLocked = true;
        }
    }
}

void App::parseInputScript(std::string_view script) {
    inputScript = engine::parseInputScript(script);
    scriptTick = 0;
}

void App::loadGame(const std::string& id) {
    const std::string directory = dataDir + "/" + id;
    game.reset();
    viewerClip.reset();
    viewerSymbols.clear();
    shapes.releaseTextures();
    sheets.releaseTextures();
    symbols = SymbolLibrary();
    if (!gameFilesWithinBound(directory, id)) return refuseGame(id, StartFailure{{}, {}, true});
    if (!symbols.loadSymbols(directory + "/symbols.bin")) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s is not loaded: its symbols cannot be read", id.c_str());
        return refuseGame(id, startFailureOf(directory, {"symbols.bin"}));
    }
    dataFound = true;

    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    const float need = float(pixelHeight) / float(logicalHeight);
    const int scale = chooseShapeScale(
        need, [&](int t) { return dirExists(directory + "/shapes/" + std::to_string(t) + "x"); });
    shapes.init(renderer, directory, scale);
    text.load(renderer, directory);
    sheets.loadIndex(renderer, directory, scale);
    SDL_Log("Shapes at %dx (display needs %.2fx)", scale, double(need));

    for (const SymbolExport& entry : symbols.exports)
        if (symbols.kindOf(entry.id) == uint8_t(swfimport::CharacterKind::Sprite))
            viewerSymbols.push_back({entry.name, entry.id});
    std::sort(viewerSymbols.begin(), viewerSymbols.end(), [](const ViewerSymbol& a, const ViewerSymbol& b) {
        return a.name != b.name ? a.name < b.name : a.id < b.id;
    });
    const auto sarge = std::find_if(viewerSymbols.begin(), viewerSymbols.end(),
                                    [](const ViewerSymbol& v) { return v.name == "enemysheet_sarge"; });
    selectViewerSymbol(sarge == viewerSymbols.end() ? 0 : int32_t(sarge - viewerSymbols.begin()));
    symbols.loadFrameScripts(directory + "/framescripts.txt");
    audio.setSoundsDir(directory + "/sounds");

    GameStores stores;
    stores.renderer = renderer;
    stores.sheets = &sheets;
    stores.symbols = &symbols;
    stores.shapes = &shapes;
    stores.text = &text;
    stores.audio = &audio;
    stores.lang = &lang;
    stores.masks = &masks;
    stores.memory = &memoryBudget;
    game = makeGame ? makeGame(stores) : nullptr;
    if (!game) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s cannot be started", id.c_str());
        return refuseGame(id, {});
    }
    mode = AppMode::Game;
    if (customerIndex >= 0 && !game->chooseCustomer(customerIndex)) logRefusedCustomer(customerIndex);
    std::vector<std::string> unread;
    if (!game->loadData(directory, unread)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "The game %s is not loaded: %s cannot be read", id.c_str(),
                     join(unread, ", ").c_str());
        return refuseGame(id, startFailureOf(directory, unread));
    }
    if (!devMode) {
        game->showLogoScreen();
    } else if (startDeveloperLevel(0)) {
        SDL_Log("Level 0: %s, %zu rooms", game->worldTitle(0).c_str(), size_t(std::max(game->roomCount(), 0)));
    }
}

// A player who chose a game to play is never left on a developer view or a
// blank stage: the picker comes back with the reason and what to do.
void App::refuseGame(const std::string& id, StartFailure failure) {
    game.reset();
    // The picker's title music, stopped when the game was chosen, starts again.
    titleGameId.clear();
    enterLauncher();
    if (!launcher) return;
    launcher->setStartFailure(id, std::move(failure));
    launcher->selectById(id);
}

bool App::startDeveloperLevel(double level) {
    game->startLevel(level);
    if (game->levelActive()) return true;
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Level %s is not played: the game's start is shown instead",
                 numberToString(level).c_str());
    game->showLogoScreen();
    return false;
}

void App::enterLauncher() {
    mode = AppMode::Launcher;
    frames.redraw();
    if (launcher) launcher->refreshImported();
    if (!game && !launcherFont.take(renderer, text)) loadLauncherFonts(renderer, text, dataDir);
    coversPending = true;
}

// The window shows the black stage at once, before the data directory, the
// game and its pictures are read: a start shows something in the time SDL
// alone needs to open a window.
void App::presentStartFrame() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Log("First frame shown");
}

void App::finishStart() {
    startFinished = true;
    // A renderer that cannot wait for the display's refresh waits out the
    // rest of a refresh after each frame it presents instead: the first
    // screen, right after the black stage, would wait for it.
    SDL_SetRenderVSync(renderer, noClock ? 0 : 1);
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
    const SDL_DisplayMode* displayMode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(window));
    return displayMode ? displayMode->refresh_rate : displayHz;
}

}  // namespace engine
