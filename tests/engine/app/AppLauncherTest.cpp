// The game picker, the import screen and the options panel inside the shell:
// an import started from a card, the picker's events and taps, and the panel
// that takes events first and pauses the logic.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "ImportHelpers.h"
#include "Importer.h"
#include "CoverCache.h"
#include "LogCapture.h"
#include "SwfTags.h"

using namespace engine;
using testsupport::AppHarness;
using testsupport::keyDown;
using testsupport::LogCapture;
namespace fs = std::filesystem;

namespace {

class AppPicker : public AppHarness {
protected:
    ~AppPicker() override { testsupport::answerAllDialogs(); }

    App& startPicker(const std::vector<std::string>& args = {}) {
        App& started = start(args);
        testsupport::recordDialogs(*AppProbe::panels(started).importScreen);
        // Every pass draws a frame: nothing waits for the cap.
        AppProbe::settings(started).fps_cap = 0;
        return started;
    }

    // The centre of a card of the 1400 x 832 output, in output pixels.
    SDL_FPoint cardCentre(int index) const {
        const SDL_FRect r = AppProbe::panels(*app).launcher->layout(1400, 832).cards[size_t(index)];
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // A title screen of one blue rectangle over the whole stage, imported as dk2.
    void importSplash() {
        testsupport::SwfBuilder splash;
        testsupport::SwfBuilder contents;
        contents.tag(testsupport::placeObject(testsupport::placeAt(1, 1))).showFrame();
        splash.tag(testsupport::defineShape(1, swfimport::Rect{0, 700 * 20, 0, 416 * 20}, 0x2050d0ff))
            .tag(testsupport::defineSprite(2, 1, contents))
            .tag(testsupport::symbolClass({{2, "splashScreenMC"}}))
            .showFrame();
        const fs::path copy = data.path() / "splash.swf";
        testsupport::writeFile(copy, splash.build());
        const LogCapture quiet;  // the importer's notes on what this movie lacks
        swfimport::Importer importer;
        ASSERT_TRUE(importer.run(copy.string(), dataDir(), nullptr, "dk2")) << importer.error;
    }

    // The picker's second frame in a first start, its cover made and cached
    // (with the picker's screen); the start ends with it.
    std::vector<uint8_t> firstStartFrame() {
        App& first = startPicker();
        first.render(1);
        first.render(1);
        std::vector<uint8_t> made = framePixels(first);
        app.reset();
        return made;
    }

    // The card's cover was drawn in this run.
    static bool coverDrawn(App& running, const std::string& id) {
        for (const LauncherCard& card : AppProbe::panels(running).launcher->cards)
            if (card.id == id) return card.coverDrawn;
        return false;
    }

    // The whole output as it was last drawn, row after row.
    static std::vector<uint8_t> framePixels(App& running) {
        SDL_Surface* pixels = SDL_RenderReadPixels(AppProbe::output(running).renderer, nullptr);
        std::vector<uint8_t> bytes;
        if (!pixels) return bytes;
        for (int row = 0; row < pixels->h; ++row) {
            const auto* first = static_cast<const uint8_t*>(pixels->pixels) + size_t(row) * size_t(pixels->pitch);
            bytes.insert(bytes.end(), first, first + size_t(pixels->w) * 4);
        }
        SDL_DestroySurface(pixels);
        return bytes;
    }

    std::string movieFile() const {
        const fs::path path = data.path() / "copy.swf";
        testsupport::writeFile(path, testsupport::SwfBuilder().showFrame().build());
        return path.string();
    }
};

TEST_F(AppPicker, ImportingFromTheFirstCardMakesItPlayable) {
    App& running = startPicker();
    ASSERT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
    EXPECT_FALSE(AppProbe::panels(running).launcher->isImported("dk2"));

    // The dk2 card is selected: Enter asks for its file.
    running.onEvent(keyDown(SDLK_RETURN));
    ASSERT_EQ(testsupport::dialogRequests.size(), 1u);
    EXPECT_EQ(AppProbe::panels(running).importScreen->status().gameId, "dk2");
    testsupport::answerDialog(movieFile().c_str());
    testsupport::waitUntilIdle(*AppProbe::panels(running).importScreen);

    EXPECT_EQ(running.iterate(), SDL_APP_CONTINUE);
    EXPECT_TRUE(fs::is_regular_file(data.path() / "dk2" / "symbols.bin"));
    EXPECT_TRUE(AppProbe::panels(running).launcher->isImported("dk2"));
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk2");
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
    EXPECT_EQ(AppProbe::panels(running).launcher->primaryLabel(), "launcher.play");

    // Now Enter plays it.
    running.onEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(running.iterate(), SDL_APP_CONTINUE);
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Game);
    EXPECT_EQ(record.gamesMade, 1);
}

// A player who changes their mind in the file dialog is back on the picker
// as it was (zenity answers a cancel with an empty name): nothing under the
// button, no failure in the log, and Return asks for a file again.
TEST_F(AppPicker, ACancelledFileDialogIsNoFailure) {
    App& running = startPicker();
    running.render(1);
    const std::vector<uint8_t> before = framePixels(running);
    const LogCapture log;
    running.onEvent(keyDown(SDLK_RETURN));
    ASSERT_EQ(testsupport::dialogRequests.size(), 1u);
    testsupport::answerDialog("");
    EXPECT_EQ(running.iterate(), SDL_APP_CONTINUE);
    const ImportStatus status = AppProbe::panels(running).importScreen->status();
    EXPECT_FALSE(status.busy);
    EXPECT_FALSE(status.failed) << status.error;
    running.render(1);
    EXPECT_TRUE(framePixels(running) == before);
    EXPECT_FALSE(log.contains("Import failed"));
    EXPECT_FALSE(log.contains("File picker error"));

    running.onEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(testsupport::dialogRequests.size(), 1u);
}

// A player who presses play on a game that cannot load is not left on a
// developer view: the picker stays, its card telling why and offering the
// import again, which gives it its play button back.
TEST_F(AppPicker, PlayOnAGameThatCannotLoadKeepsThePickerUntilItIsImportedAgain) {
    importGame("dk2");
    record.loadSucceeds = false;
    App& running = startPicker();
    ASSERT_EQ(AppProbe::panels(running).launcher->primaryLabel(), "launcher.play");
    running.onEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(running.iterate(), SDL_APP_CONTINUE);
    EXPECT_EQ(record.gamesMade, 1);
    EXPECT_EQ(AppProbe::session(running).game, nullptr);
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk2");
    ASSERT_TRUE(AppProbe::panels(running).launcher->cards[0].failure.has_value());
    EXPECT_EQ(AppProbe::panels(running).launcher->cards[0].failure->missing, std::vector<std::string>{"levels.xml"});
    EXPECT_EQ(AppProbe::panels(running).launcher->primaryLabel(), "launcher.import");

    // Enter now asks for the game's file, and the import ends the failure.
    running.onEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(record.gamesMade, 1);
    ASSERT_EQ(testsupport::dialogRequests.size(), 1u);
    testsupport::answerDialog(movieFile().c_str());
    testsupport::waitUntilIdle(*AppProbe::panels(running).importScreen);
    const ImportScreen& screen = *AppProbe::panels(running).importScreen;
    ASSERT_FALSE(screen.status().failed) << screen.status().error;
    running.iterate();
    EXPECT_FALSE(AppProbe::panels(running).launcher->cards[0].failure.has_value());
    EXPECT_EQ(AppProbe::panels(running).launcher->primaryLabel(), "launcher.play");
}

// A game folder without a table the game needs: the first screen says the
// game cannot start and why, before any key, as PLAY would have.
TEST_F(AppPicker, AGameMissingATableCannotStartFromTheFirstScreenOn) {
    importGame("dk2");
    filesCheck.needed = {"datamanager.json", "levels.xml"};
    testsupport::writeText(data.path() / "dk2" / "levels.xml", "<levels/>");
    App& running = startPicker();
    const Launcher& launcher = *AppProbe::panels(running).launcher;
    ASSERT_TRUE(launcher.cards[0].failure.has_value());
    EXPECT_EQ(launcher.statusText(launcher.cards[0]), "Cannot start");
    EXPECT_EQ(launcher.troubleLines(launcher.cards[0])[0], "It could not start: datamanager.json is missing.");
    EXPECT_EQ(launcher.primaryLabel(), "launcher.import");
    // The cache key of a cached first screen says so too.
    EXPECT_NE(launcher.shownState().find("datamanager.json is missing"), std::string::npos);
    EXPECT_EQ(record.gamesMade, 0);

    // The table put back, the card is ready again.
    testsupport::writeText(data.path() / "dk2" / "datamanager.json", "{}");
    AppProbe::panels(running).launcher->refreshImported();
    EXPECT_FALSE(launcher.cards[0].failure.has_value());
    EXPECT_EQ(launcher.primaryLabel(), "launcher.play");
}

// A start that failed is told by the next start's first screen, for the same
// files only, as what it is: an earlier start's failure, which may have
// passed (a permission, a lock, a file put back as it was). The card tells
// it and keeps PLAY, which Return presses; a start that works forgets it.
TEST_F(AppPicker, AFailedStartIsToldByTheNextStartWhichStillOffersPlay) {
    importGame("dk2");
    record.loadSucceeds = false;
    App& first = startPicker();
    first.onEvent(keyDown(SDLK_RETURN));
    first.iterate();
    ASSERT_TRUE(AppProbe::panels(first).launcher->cards[0].failure.has_value());
    // In the run it failed in, the import is the way on.
    EXPECT_EQ(AppProbe::panels(first).launcher->primaryLabel(), "launcher.import");
    app.reset();

    App& second = startPicker();
    const Launcher& launcher = *AppProbe::panels(second).launcher;
    ASSERT_TRUE(launcher.cards[0].failure.has_value());
    EXPECT_EQ(launcher.troubleLines(launcher.cards[0]),
              (std::vector<std::string>{"It could not start before: levels.xml is missing.",
                                        "Press PLAY to try again. If it fails, import the game again."}));
    EXPECT_EQ(launcher.statusText(launcher.cards[0]), "May not start");
    EXPECT_EQ(launcher.primaryLabel(), "launcher.play");
    EXPECT_NE(launcher.shownState().find("It could not start before"), std::string::npos);
    // The failure has passed: Return starts the game, and the start forgets it.
    record.loadSucceeds = true;
    second.onEvent(keyDown(SDLK_RETURN));
    second.iterate();
    EXPECT_EQ(AppProbe::session(second).mode, AppMode::Game);
    EXPECT_EQ(record.gamesMade, 2);
    EXPECT_FALSE(fs::exists(cachedStartFailurePath("dk2")));
    app.reset();

    App& third = startPicker();
    EXPECT_FALSE(AppProbe::panels(third).launcher->cards[0].failure.has_value());
    EXPECT_EQ(AppProbe::panels(third).launcher->primaryLabel(), "launcher.play");
    app.reset();

    // Cached for files as they were: changed, they are not told of.
    record.loadSucceeds = false;
    App& fourth = startPicker();
    fourth.onEvent(keyDown(SDLK_RETURN));
    fourth.iterate();
    app.reset();
    testsupport::writeText(data.path() / "dk2" / "levels.xml", "<levels/>");
    App& fifth = startPicker();
    EXPECT_FALSE(AppProbe::panels(fifth).launcher->cards[0].failure.has_value());
    EXPECT_EQ(AppProbe::panels(fifth).launcher->primaryLabel(), "launcher.play");
}

// The game's check of its files waits for the picker's first screen, and is
// made once for the files as they are: the next start shows what it found
// from its first screen on, and checks nothing.
TEST_F(AppPicker, TheGamesCheckFollowsTheFirstScreenAndIsCachedForItsFiles) {
    importGame("dk2");
    int checks = 0;
    filesCheck.faults = [&checks](const std::string&) {
        ++checks;
        return std::vector<GameFileFault>{{"enemies.json", "not valid JSON", false}};
    };
    App& first = startPicker();
    const Launcher& picker = *AppProbe::panels(first).launcher;
    first.iterate();
    EXPECT_FALSE(picker.checking()) << "the first screen waits for nothing";
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(picker.cards[0].faults.empty());
    EXPECT_EQ(AppProbe::output(first).frames.framesPresented(), 1u);
    // Then it runs on its thread while the picker goes on, and the frame
    // after it ends shows what it found.
    uint64_t before = AppProbe::output(first).frames.framesPresented();
    first.iterate();
    for (int pass = 0; pass < 10000 && picker.checking(); ++pass) {
        SDL_Delay(1);
        before = AppProbe::output(first).frames.framesPresented();
        first.iterate();
    }
    ASSERT_FALSE(picker.checking());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(picker.statusText(picker.cards[0]), "Ready to play, but damaged");
    EXPECT_EQ(AppProbe::output(first).frames.framesPresented(), before + 1) << "the pass that took it drew it";
    app.reset();

    App& second = startPicker();
    const Launcher& launcher = *AppProbe::panels(second).launcher;
    EXPECT_EQ(launcher.troubleLines(launcher.cards[0])[0], "Damaged: enemies.json: not valid JSON.");
    second.iterate();
    second.iterate();
    EXPECT_EQ(checks, 1);
}

TEST_F(AppPicker, ReturnWhileTheFileDialogIsOpenOpensNoOtherAndQuittingEndsIt) {
    App& running = startPicker();
    testsupport::endRecordedDialogsAtClose(*AppProbe::panels(running).importScreen);
    running.onEvent(keyDown(SDLK_RETURN));
    ASSERT_EQ(testsupport::dialogRequests.size(), 1u);
    running.onEvent(keyDown(SDLK_RETURN));
    running.onEvent(keyDown(SDLK_KP_ENTER));
    EXPECT_EQ(testsupport::dialogRequests.size(), 1u);
    // The button says why it does nothing.
    EXPECT_NE(AppProbe::panels(running).launcher->shownState().find("choosing"), std::string::npos);
    running.onEvent(keyDown(SDLK_ESCAPE));
    app.reset();
    EXPECT_EQ(testsupport::dialogsEnded, 1);
    EXPECT_TRUE(testsupport::dialogRequests.empty());
}

TEST_F(AppPicker, AFinishedImportWhilePlayingOnlyRefreshesThePicker) {
    importGame("dk2");
    App& running = startPicker({"--game", "dk2"});
    ASSERT_EQ(AppProbe::session(running).mode, AppMode::Game);
    AppProbe::panels(running).importScreen->startFor("dk3");
    testsupport::answerDialog(movieFile().c_str());
    testsupport::waitUntilIdle(*AppProbe::panels(running).importScreen);
    const ImportScreen& screen = *AppProbe::panels(running).importScreen;
    ASSERT_FALSE(screen.status().failed) << screen.status().error;
    EXPECT_FALSE(AppProbe::panels(running).launcher->isImported("dk3"));
    running.iterate();
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Game);
    EXPECT_EQ(record.gamesMade, 1);
    EXPECT_TRUE(AppProbe::panels(running).launcher->isImported("dk3"));
}

TEST_F(AppPicker, ThePointerAndTapsInThePickerAreThePickers) {
    App& running = startPicker({"--tap", "369,118@1"});
    const LogCapture log;
    // The scripted tap lands on the dk3 card (logical 369,118 is output 738,236).
    for (int i = 0; i < 3; ++i) running.tick();
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk3");
    EXPECT_TRUE(log.contains("TAP 369,118 down (game picker)"));
    EXPECT_TRUE(log.contains("TAP 369,118 up (game picker)"));

    // A mouse click on the dk1 card selects it and never reaches the game's pointer.
    const SDL_FPoint dk1 = cardCentre(2);
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, dk1.x, dk1.y));
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, dk1.x, dk1.y));
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk1");
    EXPECT_FALSE(AppProbe::input(running).pointer.pressed);
    EXPECT_EQ(AppProbe::input(running).pointer.x, -1);

    // A finger on the dk2 card, given as fractions of the window.
    const SDL_FPoint dk2 = cardCentre(0);
    running.onEvent(finger(SDL_EVENT_FINGER_DOWN, dk2.x / 1400, dk2.y / 832));
    running.onEvent(finger(SDL_EVENT_FINGER_UP, dk2.x / 1400, dk2.y / 832));
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk2");

    // The picker's keys: Right is used; Escape is not, and quits.
    EXPECT_EQ(running.onEvent(keyDown(SDLK_RIGHT)), SDL_APP_CONTINUE);
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk3");
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE)), SDL_APP_SUCCESS);
}

// On a display of 1920 x 1080, whatever the window's shape.
TEST_F(AppPicker, AClickOnTheThirdCardSelectsItAtEveryWindowShape) {
    SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,1920,1080");
    for (const char* size : {"1400x832", "1280x720", "1500x500", "800x900", "700x416"}) {
        App& running = startPicker({"--window", size});
        running.render(1);
        int width = 0;
        int height = 0;
        SDL_GetRenderOutputSize(AppProbe::output(running).renderer, &width, &height);
        EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), size);
        const SDL_FRect card = AppProbe::panels(running).launcher->layout(float(width), float(height)).cards[2];
        const float x = card.x + card.w / 2;
        const float y = card.y + card.h / 2;
        running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, x, y));
        running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, x, y));
        EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk1") << size;
        app.reset();
    }
    SDL_ResetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS);
}

TEST_F(AppPicker, AnImportedGamesSplashScreenBecomesItsCover) {
    ASSERT_NO_FATAL_FAILURE(importSplash());
    const LogCapture log;
    App& running = startPicker();
    EXPECT_TRUE(AppProbe::panels(running).coversPending);
    // The picker is shown first; the covers are made for the frame after it.
    running.render(1);
    EXPECT_TRUE(AppProbe::panels(running).coversPending);
    EXPECT_FALSE(AppProbe::panels(running).launcher->hasCover("dk2"));
    running.render(1);
    EXPECT_FALSE(AppProbe::panels(running).coversPending);
    // The band of the stage from y 72 to 296, at the window's scale of two.
    EXPECT_TRUE(log.contains("Cover dk2: 1400x448"));
    ASSERT_TRUE(AppProbe::panels(running).launcher->hasCover("dk2"));
    EXPECT_FALSE(AppProbe::panels(running).launcher->hasCover("dk3"));

    // The launcher's background is now the cover: blue, darkened.
    SDL_Surface* pixels = SDL_RenderReadPixels(AppProbe::output(running).renderer, nullptr);
    ASSERT_TRUE(pixels);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(SDL_ReadSurfacePixel(pixels, 1300, 500, &r, &g, &b, &a));
    SDL_DestroySurface(pixels);
    EXPECT_GT(int(b), int(r) + 20) << int(r) << "," << int(g) << "," << int(b);

    // A cover is made once.
    running.enterLauncher();
    const LogCapture again;
    running.render(1);
    EXPECT_FALSE(again.contains("Cover dk2"));

    // A reset of the render targets leaves the cover's texture; one of the
    // device takes it, and the next frame makes it again.
    SDL_Event reset{};
    reset.type = SDL_EVENT_RENDER_TARGETS_RESET;
    running.onEvent(reset);
    EXPECT_TRUE(AppProbe::panels(running).launcher->hasCover("dk2"));
    // The cover made was cached: it comes back at once, not drawn again.
    reset.type = SDL_EVENT_RENDER_DEVICE_RESET;
    running.onEvent(reset);
    EXPECT_TRUE(again.contains("Cover dk2: 1400x448, kept from an earlier start"));
    EXPECT_TRUE(AppProbe::panels(running).launcher->hasCover("dk2"));
    EXPECT_FALSE(AppProbe::panels(running).launcher->hasCover("dk3"));
}

TEST_F(AppPicker, ACoverMadeOnceIsInTheFirstScreenOfTheNextStartAtThatSize) {
    ASSERT_NO_FATAL_FAILURE(importSplash());
    const std::string cachedPath = cachedCoverPath("dk2");
    ASSERT_FALSE(cachedPath.empty());
    std::vector<uint8_t> made;  // the first start's frame once its cover is made
    {
        App& first = startPicker();
        first.render(1);
        first.render(1);
        ASSERT_TRUE(AppProbe::panels(first).launcher->hasCover("dk2"));
        made = framePixels(first);
    }
    const std::string cachedBytes = testsupport::readText(cachedPath);
    ASSERT_FALSE(cachedBytes.empty());

    // Without the picker's screen cached, the first screen is drawn with the cover.
    app.reset();
    fs::remove(cachedScreenPath());
    {
        const LogCapture log;
        App& next = startPicker();
        // Before its first frame, and nothing is drawn for it.
        EXPECT_TRUE(AppProbe::panels(next).launcher->hasCover("dk2"));
        EXPECT_EQ(log.count("Cover dk2: 1400x448"), 1u);
        EXPECT_TRUE(log.contains("Cover dk2: 1400x448, kept from an earlier start"));
        next.render(1);
        EXPECT_EQ(framePixels(next), made);
        next.render(1);
        EXPECT_EQ(log.count("Cover dk2"), 1u);
    }

    // Another output: the cover is made again, for it, and cached in place of the other.
    app.reset();
    {
        const LogCapture log;
        App& wider = startPicker({"--window", "1000x700"});
        EXPECT_FALSE(AppProbe::panels(wider).launcher->hasCover("dk2"));
        wider.render(1);
        wider.render(1);
        EXPECT_TRUE(log.contains("Cover dk2: 1000x"));
        EXPECT_NE(testsupport::readText(cachedPath), cachedBytes);
    }

    // A new import of the game: not the cover of the old one, even of the same movie.
    app.reset();
    testsupport::writeText(cachedPath, cachedBytes);
    const fs::path manifest = data.path() / "dk2" / "manifest.json";
    testsupport::writeText(manifest, testsupport::readText(manifest) + " ");
    {
        const LogCapture log;
        App& reimported = startPicker();
        EXPECT_FALSE(AppProbe::panels(reimported).launcher->hasCover("dk2"));
        // Another cache key is no fault of the file: nothing to tell.
        EXPECT_FALSE(log.contains("not used"));
    }
}

// The first still picker of a start, with its covers, is cached whole, once
// the frame is shown; a start that would draw the same shows it as its
// first screen and makes the covers after it.
TEST_F(AppPicker, ThePickerStillWithItsCoversIsTheNextStartsFirstScreen) {
    ASSERT_NO_FATAL_FAILURE(importSplash());
    const std::string screen = cachedScreenPath();
    ASSERT_FALSE(screen.empty());
    std::vector<uint8_t> made;
    // Whether `first` was said before `then`, both said.
    const auto saidBefore = [](const LogCapture& log, const char* first, const char* then) {
        const std::vector<std::string> lines = log.lines();
        const auto at = [&](const char* text) {
            return std::find_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        return at(first) < at(then) && at(then) != lines.end();
    };
    {
        const LogCapture log;
        App& first = startPicker();
        first.render(1);
        first.render(1);  // the cover made: cached with this frame, once it is shown
        EXPECT_TRUE(saidBefore(log, "Covers shown in frame 2", "Picker screen kept"));
        made = framePixels(first);
        first.render(1);
        EXPECT_EQ(log.count("Picker screen kept"), 1u);
    }
    ASSERT_TRUE(fs::is_regular_file(screen));
    const std::string cachedBytes = testsupport::readText(screen);

    app.reset();
    {
        const LogCapture log;
        App& next = startPicker();
        EXPECT_NE(AppProbe::panels(next).cachedScreen, nullptr);
        EXPECT_FALSE(AppProbe::panels(next).launcher->hasCover("dk2"));
        next.render(1);
        EXPECT_TRUE(log.contains("Cover dk2: in the picker's screen kept from an earlier start"));
        EXPECT_TRUE(saidBefore(log, "First screen shown", "Covers shown in frame 1"));
        EXPECT_EQ(framePixels(next), made);
        // The cover follows it, taken from the cache, and the picker drawn is the same.
        EXPECT_TRUE(AppProbe::panels(next).launcher->hasCover("dk2"));
        next.render(1);
        EXPECT_EQ(framePixels(next), made);
        EXPECT_FALSE(log.contains("differs"));
        EXPECT_FALSE(log.contains("Picker screen kept"));
        EXPECT_EQ(testsupport::readText(screen), cachedBytes);
    }

    // What the picker draws changed since: its first screen is drawn.
    const fs::path gameDir = data.path() / "dk2";
    const std::string text = testsupport::readText(gameDir / "text.json");
    const std::string cover = testsupport::readText(cachedCoverPath("dk2"));
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> args;
    } changes[] = {
        {"another output", [] {}, {"--window", "1000x700"}},
        {"the fonts' file written again", [&] { testsupport::writeText(gameDir / "text.json", text); }, {}},
        {"the cover's file written again", [&] { testsupport::writeText(cachedCoverPath("dk2"), cover); }, {}},
        {"another language", [&] { settingsText = "language=es\n"; }, {}},
        {"a game imported since", [&] { testsupport::writeText(data.path() / "dk3" / "symbols.bin", ""); }, {}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        app.reset();
        testsupport::writeText(screen, cachedBytes);
        settingsText.clear();
        change.change();
        App& changed = startPicker(change.args);
        EXPECT_EQ(AppProbe::panels(changed).cachedScreen, nullptr);
    }
}

TEST_F(AppPicker, ACachedScreenIsShownOnlyAsItIsAndForThePickerAsItIs) {
    ASSERT_NO_FATAL_FAILURE(importSplash());
    const std::string screen = cachedScreenPath();
    const std::vector<uint8_t> made = firstStartFrame();
    const std::string cachedBytes = testsupport::readText(screen);
    ASSERT_GT(cachedBytes.size(), 1400u * 832 * 4);

    // A key before the first frame: the picker it moved is drawn.
    app.reset();
    {
        App& next = startPicker();
        ASSERT_NE(AppProbe::panels(next).cachedScreen, nullptr);
        next.onEvent(keyDown(SDLK_RIGHT));
        next.render(1);
        EXPECT_EQ(AppProbe::panels(next).launcher->selected, 1);
        EXPECT_NE(framePixels(next), made);
    }

    // A damaged file is not shown, and told; the picker is drawn.
    const auto expectRefused = [&](const std::string& bytes, const char* told) {
        app.reset();
        testsupport::writeText(screen, bytes);
        const LogCapture log;
        App& next = startPicker();
        EXPECT_EQ(AppProbe::panels(next).cachedScreen, nullptr);
        EXPECT_TRUE(log.contains(std::string("not used: ") + told));
        next.render(1);
        EXPECT_EQ(framePixels(next), made);
    };
    expectRefused(cachedBytes.substr(0, cachedBytes.size() - 4), "its size is not its pixels'");
    // Wider than the output it would fill: refused before its pixels are
    // given memory.
    std::string wide = cachedBytes;
    const size_t keyAt = 15;  // after the first line
    uint32_t keySize = 0;
    for (size_t i = 0; i < 4; ++i) keySize |= uint32_t(uint8_t(wide[keyAt + i])) << (8 * i);
    for (size_t i = 0; i < 4; ++i) wide[keyAt + 4 + keySize + i] = char(uint32_t(16384) >> (8 * i));
    expectRefused(wide, "larger than what shows it");

    // Pixels that the picker does not draw, for its cache key: shown once,
    // then found to differ from the picker drawn and cached again as it is
    // drawn.
    app.reset();
    std::string wrong = cachedBytes;
    std::fill(wrong.end() - 4000, wrong.end(), '\x7f');
    testsupport::writeText(screen, wrong);
    {
        const LogCapture log;
        App& next = startPicker();
        next.render(1);
        EXPECT_NE(framePixels(next), made);
        next.render(1);
        EXPECT_EQ(framePixels(next), made);
        EXPECT_TRUE(log.contains("The picker's kept screen differs from the picker drawn: kept again"));
        EXPECT_EQ(testsupport::readText(screen).size(), cachedBytes.size());
    }
    app.reset();
    {
        App& next = startPicker();
        next.render(1);
        EXPECT_EQ(framePixels(next), made);
    }
}

TEST_F(AppPicker, ACachedCoverThatIsNotWholeIsMadeAgain) {
    ASSERT_NO_FATAL_FAILURE(importSplash());
    const std::string cachedPath = cachedCoverPath("dk2");
    startPicker();
    app->render(1);
    app->render(1);
    const std::string whole = testsupport::readText(cachedPath);
    ASSERT_GT(whole.size(), 1400u * 448 * 4);
    const size_t keyAt = 15;  // after the first line
    uint32_t keySize = 0;
    for (size_t i = 0; i < 4; ++i) keySize |= uint32_t(uint8_t(whole[keyAt + i])) << (8 * i);
    const size_t sizesAt = keyAt + 4 + keySize;
    const auto withU32 = [&](size_t at, uint32_t value, const std::string& base) {
        std::string bytes = base;
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (8 * i));
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* told;  // the log's reason
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 1), "its size is not its pixels'"},
        {"a byte too many", whole + "x", "its size is not its pixels'"},
        {"no pixels", whole.substr(0, sizesAt + 12), "its size is not its pixels'"},
        {"cut in its header", whole.substr(0, sizesAt + 5), "it ends before its pixels do"},
        {"empty", std::string(), "it ends before its pixels do"},
        {"another kind of file", "P" + whole.substr(1), "not a kept cover"},
        {"an origin past any", withU32(keyAt, 0xffffffffu, whole), "its origin is too long"},
        {"no width", withU32(sizesAt, 0, whole), "its size or format is not a cover's"},
        {"too high", withU32(sizesAt + 4, 100000, whole), "its size or format is not a cover's"},
        // Larger than the band of the stage it fills: refused before its
        // pixels are given memory.
        {"higher than its band", withU32(sizesAt + 4, 16000, whole), "larger than what shows it"},
        {"16384 x 512", withU32(sizesAt + 4, 512, withU32(sizesAt, 16384, whole)),
         "larger than what shows it"},
        {"a pixel wider than its band", withU32(sizesAt, 1401, whole), "larger than what shows it"},
        {"three bytes a pixel", withU32(sizesAt + 8, SDL_PIXELFORMAT_RGB24, whole), "its size or format is not a cover's"},
        {"no format", withU32(sizesAt + 8, 0x12345678, whole), "its size or format is not a cover's"},
        // Words that no pixel format holds, read as numbers only.
        {"a format word of 2^31", withU32(sizesAt + 8, 0x80000000u, whole), "its size or format is not a cover's"},
        {"a format word of 2^32 - 1", withU32(sizesAt + 8, 0xffffffffu, whole), "its size or format is not a cover's"},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        app.reset();
        testsupport::writeText(cachedPath, damaged.bytes);
        const LogCapture log;
        App& next = startPicker();
        EXPECT_FALSE(AppProbe::panels(next).launcher->hasCover("dk2"));
        EXPECT_TRUE(log.contains(std::string("not used: ") + damaged.told));
        next.render(1);
        next.render(1);
        EXPECT_TRUE(AppProbe::panels(next).launcher->hasCover("dk2"));
        EXPECT_EQ(testsupport::readText(cachedPath), whole);
    }

    // A folder in the file's place: the cover is made, and the start goes on without keeping it.
    app.reset();
    fs::remove(cachedPath);
    fs::create_directory(cachedPath);
    const LogCapture log;
    App& next = startPicker();
    EXPECT_TRUE(log.contains("not used: not a regular file"));
    next.render(1);
    next.render(1);
    EXPECT_TRUE(AppProbe::panels(next).launcher->hasCover("dk2"));
    EXPECT_TRUE(log.contains("Cover dk2 not kept in"));
    fs::remove(cachedPath);
}

// A cached cover of the right cache key whose pixels are not those drawn
// (noise) shows in the first frame only: the cover is drawn for the next,
// found to differ, cached again and shown in its place; one that is the
// same stays cached.
TEST_F(AppPicker, ACachedCoverThatDiffersFromTheOneDrawnIsReplacedAfterOneFrame) {
    ASSERT_NO_FATAL_FAILURE(importSplash());
    const std::string cachedPath = cachedCoverPath("dk2");
    const std::vector<uint8_t> made = firstStartFrame();
    const std::string whole = testsupport::readText(cachedPath);
    constexpr size_t kPixelBytes = 1400 * 448 * 4;
    ASSERT_GT(whole.size(), kPixelBytes);
    std::string noise = whole;
    uint32_t state = 12345;
    for (size_t i = noise.size() - kPixelBytes; i < noise.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        noise[i] = char(state >> 24);
    }
    app.reset();
    fs::remove(cachedScreenPath());
    testsupport::writeText(cachedPath, noise);
    {
        const LogCapture log;
        App& next = startPicker();
        EXPECT_TRUE(log.contains("Cover dk2: 1400x448, kept from an earlier start"));
        next.render(1);
        EXPECT_NE(framePixels(next), made) << "the noise shows in the first frame";
        next.render(1);
        EXPECT_TRUE(log.contains("Cover dk2: the kept cover differs from the one drawn: kept again"));
        EXPECT_TRUE(coverDrawn(next, "dk2"));
        EXPECT_EQ(framePixels(next), made);
        EXPECT_EQ(testsupport::readText(cachedPath), whole);
    }
    // The cover cached again is the one drawn: taken, checked, and left as it is.
    app.reset();
    fs::remove(cachedScreenPath());
    {
        const LogCapture log;
        App& next = startPicker();
        next.render(1);
        EXPECT_EQ(framePixels(next), made);
        next.render(1);
        EXPECT_TRUE(coverDrawn(next, "dk2"));
        EXPECT_FALSE(log.contains("differs"));
        EXPECT_EQ(log.count("Cover dk2"), 1u);
        EXPECT_EQ(framePixels(next), made);
        EXPECT_EQ(testsupport::readText(cachedPath), whole);
    }
}

// A card's texture holds only the middle three sevenths of its cover, which
// is all it shows: a cached cover white there and red elsewhere makes a white card.
TEST_F(AppPicker, ACardShowsTheMiddleOfItsCoverAndNoMore) {
    ASSERT_NO_FATAL_FAILURE(importSplash());
    const std::string cachedPath = cachedCoverPath("dk2");
    startPicker();
    app->render(1);
    app->render(1);
    std::string bytes = testsupport::readText(cachedPath);
    constexpr size_t kWidth = 1400, kHeight = 448;
    ASSERT_GT(bytes.size(), kWidth * kHeight * 4);
    const size_t pixelsAt = bytes.size() - kWidth * kHeight * 4;
    uint32_t format = 0;
    for (size_t i = 0; i < 4; ++i) format |= uint32_t(uint8_t(bytes[pixelsAt - 4 + i])) << (8 * i);
    const SDL_PixelFormatDetails* details = SDL_GetPixelFormatDetails(SDL_PixelFormat(format));
    ASSERT_NE(details, nullptr);
    const uint32_t white = SDL_MapRGBA(details, nullptr, 255, 255, 255, 255);
    const uint32_t red = SDL_MapRGBA(details, nullptr, 255, 0, 0, 255);
    for (size_t y = 0; y < kHeight; ++y)
        for (size_t x = 0; x < kWidth; ++x) {
            const uint32_t pixel = x >= 400 && x < 1000 ? white : red;
            std::memcpy(&bytes[pixelsAt + (y * kWidth + x) * 4], &pixel, 4);
        }
    testsupport::writeText(cachedPath, bytes);

    app.reset();
    App& next = startPicker();
    ASSERT_TRUE(AppProbe::panels(next).launcher->hasCover("dk2"));
    next.render(1);
    SDL_Surface* frame = SDL_RenderReadPixels(AppProbe::output(next).renderer, nullptr);
    ASSERT_NE(frame, nullptr);
    const SDL_FRect card = AppProbe::panels(next).launcher->layout(1400, 832).cards[0];
    int reddest = 0, darkest = 255;
    for (int x = int(std::ceil(card.x)); x < int(card.x + card.w); ++x) {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        ASSERT_TRUE(SDL_ReadSurfacePixel(frame, x, int(card.y + card.h / 2), &r, &g, &b, &a));
        reddest = std::max(reddest, int(r) - int(g));
        darkest = std::min({darkest, int(r), int(g), int(b)});
    }
    SDL_DestroySurface(frame);
    EXPECT_LE(reddest, 2);
    EXPECT_GE(darkest, 240);
}

TEST_F(AppPicker, TheQuitButtonEndsTheProgram) {
    App& running = startPicker();
    running.onEvent(keyDown(SDLK_DOWN));
    running.onEvent(keyDown(SDLK_RETURN));
    EXPECT_EQ(running.iterate(), SDL_APP_SUCCESS);
}

TEST_F(AppPicker, TheOptionsPanelTakesEventsFirstAndPausesTheLogic) {
    App& running = startPicker({"--options"});
    ASSERT_TRUE(AppProbe::panels(running).options.open);
    const uint64_t ticks = AppProbe::clock(running).tickCount;
    running.tick();
    EXPECT_EQ(AppProbe::clock(running).tickCount, ticks);

    // Keys are the panel's: Right changes its first row, not the picker's card.
    ASSERT_EQ(AppProbe::clock(running).fps, 30);
    AppProbe::settings(running).fps_cap = 120;
    running.onEvent(keyDown(SDLK_RIGHT));
    EXPECT_EQ(AppProbe::session(running).settings.fps_cap, 0);
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk2");
    // Escape closes the panel instead of quitting; then the logic runs again.
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE)), SDL_APP_CONTINUE);
    EXPECT_FALSE(AppProbe::panels(running).options.open);
    running.tick();
    EXPECT_EQ(AppProbe::clock(running).tickCount, ticks + 1);

    // The gamepad's Start button opens it; a click on the gear closes it.
    SDL_Event start{};
    start.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    start.gbutton.button = SDL_GAMEPAD_BUTTON_START;
    running.onEvent(start);
    EXPECT_TRUE(AppProbe::panels(running).options.open);
    const float gearX = 1400 - 1.5f * 0.05f * 832;
    const float gearY = 1.5f * 0.05f * 832;
    running.onEvent(mouseButton(true, SDL_BUTTON_LEFT, gearX, gearY));
    running.onEvent(mouseButton(false, SDL_BUTTON_LEFT, gearX, gearY));
    EXPECT_FALSE(AppProbe::panels(running).options.open);
}

TEST_F(AppPicker, TheImportScreenPicksTheRowUnderATap) {
    App& running = startPicker();
    AppProbe::setMode(running, AppMode::Import);
    // Window 80,260 is stage 40,130: the first row.
    running.onTap(80, 260);
    ASSERT_EQ(testsupport::dialogRequests.size(), 1u);
    EXPECT_EQ(AppProbe::panels(running).importScreen->status().gameId, "dk1");
    // The middle of the top strip goes back to the picker.
    running.onTap(700, 40);
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
}

TEST_F(AppPicker, TheImportScreenShowsTheChosenRowAndTheProgress) {
    App& running = startPicker();
    // The first frame's log line said before the gate holds SDL's log, which
    // would keep it waiting for the import the gate holds.
    running.render(1);
    AppProbe::setMode(running, AppMode::Import);
    running.onTap(80, 372);  // the second row, dk2
    // Each stage pixel is two output pixels; the colour of one stage point.
    const auto colourAt = [&](float x, float y) {
        SDL_Surface* pixels = SDL_RenderReadPixels(AppProbe::output(running).renderer, nullptr);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        if (pixels) SDL_ReadSurfacePixel(pixels, int(2 * x), int(2 * y), &r, &g, &b, &a);
        SDL_DestroySurface(pixels);
        return std::array<int, 3>{r, g, b};
    };
    std::atomic<bool> release{false};
    {
        const testsupport::LogGate gate("no levels.xml", [&] { return release.load(); });
        testsupport::answerDialog(movieFile().c_str());
        ASSERT_TRUE(gate.waitUntilReached());
        running.render(1);
        EXPECT_EQ(colourAt(100, 190), (std::array<int, 3>{230, 120, 40}));  // the chosen row
        EXPECT_EQ(colourAt(100, 130), (std::array<int, 3>{70, 82, 110}));   // another row
        // The bar under the rows is filled to 40 % of its 620 units.
        EXPECT_EQ(colourAt(40 + 0.38f * 620, 310), (std::array<int, 3>{120, 210, 120}));
        EXPECT_EQ(colourAt(40 + 0.42f * 620, 310), (std::array<int, 3>{70, 82, 110}));
        release.store(true);
        testsupport::waitUntilIdle(*AppProbe::panels(running).importScreen);
    }
    // Finished: no bar, and the picker is shown with the game selected.
    running.render(1);
    EXPECT_EQ(colourAt(40 + 0.38f * 620, 310), (std::array<int, 3>{34, 40, 58}));
    running.iterate();
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Launcher);
    EXPECT_TRUE(AppProbe::panels(running).launcher->isImported("dk2"));
    EXPECT_EQ(AppProbe::panels(running).launcher->selectedId(), "dk2");
}

TEST_F(AppPicker, QuittingDuringAnImportStopsIt) {
    App& running = startPicker();
    const LogCapture log;
    {
        const ImportScreen* screen = AppProbe::panels(running).importScreen.get();
        const testsupport::LogGate gate("accepted as dk2", [screen] { return screen->importer->cancel.load(); });
        running.onEvent(keyDown(SDLK_RETURN));
        testsupport::answerDialog(movieFile().c_str());
        ASSERT_TRUE(gate.waitUntilReached());
        app.reset();
    }
    EXPECT_TRUE(log.contains("Import failed: cancelled"));
    EXPECT_FALSE(fs::exists(data.path() / "dk2" / "symbols.bin"));
}

}  // namespace
