#include "Launcher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ImportHelpers.h"
#include "Fixtures.h"
#include "ImportScreen.h"
#include "Lang.h"
#include "Environment.h"
#include "NoThreads.h"
#include "Offscreen.h"
#include "SwfBuilder.h"
#include "TextRenderer.h"

using engine::Launcher;
namespace fs = std::filesystem;

namespace {

constexpr float kW = 1400;
constexpr float kH = 832;

class LauncherTest : public ::testing::Test {
protected:
    LauncherTest() {
        lang.setLanguage("en");
        testsupport::recordDialogs(importScreen);
    }
    ~LauncherTest() override { testsupport::answerAllDialogs(); }

    // Marks a game imported on disk.
    void imported(const std::string& id) {
        fs::create_directories(dir.path() / id);
        testsupport::writeText(dir.path() / id / "symbols.bin", "x");
    }

    std::unique_ptr<Launcher> make() { return std::make_unique<Launcher>(&lang, &importScreen, dir.str()); }

    // The game's check of the files of the cards that wait for it, made and taken.
    static void checkNow(Launcher& launcher) {
        launcher.startCheck();
        EXPECT_TRUE(launcher.finishCheck(true));
        EXPECT_FALSE(launcher.checking());
    }

    // The middle of a rectangle.
    static SDL_FPoint centre(const SDL_FRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    void click(Launcher& launcher, SDL_FPoint down, SDL_FPoint up) {
        launcher.pointerDown(down.x, down.y, kW, kH);
        launcher.pointerUp(up.x, up.y, kW, kH);
    }

    testsupport::TempDir dir;
    engine::Lang lang;
    engine::ImportScreen importScreen{nullptr, (dir.path() / "unused").string(), swfimport::newImporter()};
};

TEST_F(LauncherTest, TheCardsAreThePlayableGameThenTheOthersNewestFirst) {
    const struct {
        const char* id;
        bool playable;
        SDL_FColor colour;
    } expected[] = {
        {"dk2", true, {0.16f, 0.42f, 0.22f, 1}},
        {"dk3", false, {0.55f, 0.22f, 0.45f, 1}},
        {"dk1", false, {0.62f, 0.20f, 0.12f, 1}},
    };
    auto launcher = make();
    ASSERT_EQ(launcher->cards.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const engine::LauncherCard& card = launcher->cards[i];
        EXPECT_EQ(card.id, expected[i].id) << i;
        EXPECT_EQ(card.playable, expected[i].playable) << expected[i].id;
        EXPECT_EQ(card.colour.r, expected[i].colour.r) << expected[i].id;
        EXPECT_EQ(card.colour.g, expected[i].colour.g) << expected[i].id;
        EXPECT_EQ(card.colour.b, expected[i].colour.b) << expected[i].id;
        EXPECT_EQ(card.colour.a, expected[i].colour.a) << expected[i].id;
    }
}

TEST_F(LauncherTest, StartsOnTheFirstCardAndStepsWithinTheRow) {
    auto launcher = make();
    EXPECT_EQ(launcher->selectedId(), "dk2");
    EXPECT_EQ(launcher->scale[0], 1.0f);
    EXPECT_EQ(launcher->scale[1], 0.78f);

    EXPECT_TRUE(launcher->handleKey(SDLK_LEFT));
    EXPECT_EQ(launcher->selected, 0);
    EXPECT_EQ(launcher->fade, 1.0f);

    launcher->handleKey(SDLK_RIGHT);
    EXPECT_EQ(launcher->selected, 1);
    EXPECT_EQ(launcher->previous, 0);
    EXPECT_EQ(launcher->fade, 0.0f);
    // A second step within the first half of the fade keeps fading from the first background.
    launcher->update(0.1f);
    launcher->handleKey(SDLK_D);
    EXPECT_EQ(launcher->selectedId(), "dk1");
    EXPECT_EQ(launcher->previous, 0);
    // Once past half way, the next step fades from the card that was selected.
    launcher->update(0.2f);
    launcher->handleKey(SDLK_A);
    EXPECT_EQ(launcher->previous, 2);

    // The fade takes 0.35 s; the cards grow towards their sizes.
    launcher->update(0.35f);
    EXPECT_EQ(launcher->fade, 1.0f);
    for (int i = 0; i < 20; ++i) launcher->update(0.1f);
    EXPECT_NEAR(launcher->scale[1], 1.0f, 1e-4);
    EXPECT_NEAR(launcher->scale[0], 0.78f, 1e-4);
    EXPECT_FALSE(launcher->handleKey(SDLK_X));
}

TEST_F(LauncherTest, ActivatingImportsPlaysOrDoesNothing) {
    imported("dk3");
    auto launcher = make();
    // dk2 is not imported: the import screen asks for its file.
    EXPECT_EQ(launcher->primaryLabel(), "launcher.import");
    launcher->handleKey(SDLK_RETURN);
    ASSERT_EQ(testsupport::dialogRequests.size(), 1u);
    EXPECT_EQ(importScreen.status().gameId, "dk2");
    EXPECT_EQ(launcher->takeChosenGame(), "");

    // dk3 is imported but cannot be played: no button, nothing happens.
    launcher->handleKey(SDLK_RIGHT);
    EXPECT_EQ(launcher->primaryLabel(), "");
    launcher->handleKey(SDLK_KP_ENTER);
    EXPECT_EQ(testsupport::dialogRequests.size(), 1u);
    EXPECT_EQ(launcher->takeChosenGame(), "");

    imported("dk2");
    launcher->refreshImported();
    launcher->selectById("dk2");
    EXPECT_EQ(launcher->primaryLabel(), "launcher.play");
    launcher->handleKey(SDLK_SPACE);
    EXPECT_EQ(launcher->takeChosenGame(), "dk2");
    EXPECT_EQ(launcher->takeChosenGame(), "");

    // Down then Enter quits; a step sideways returns to the cards.
    launcher->handleKey(SDLK_DOWN);
    launcher->handleKey(SDLK_RIGHT);
    EXPECT_EQ(launcher->focus, 0);
    launcher->handleKey(SDLK_S);
    launcher->handleKey(SDLK_RETURN);
    EXPECT_TRUE(launcher->quitRequested);
}

// A game that did not start: its card says so and why, and offers the
// import again in place of play, until the failure is taken back.
TEST_F(LauncherTest, AGameThatDidNotStartOffersItsImportAgain) {
    imported("dk2");
    auto launcher = make();
    const engine::LauncherCard& card = launcher->cards[0];
    EXPECT_TRUE(launcher->troubleLines(card).empty());
    launcher->setStartFailure("dk2", engine::StartFailure{{"datamanager.json"}, {"userdata.json"}, false});
    launcher->setStartFailure("dk9", engine::StartFailure{});  // no such card
    EXPECT_EQ(launcher->statusText(card), "Cannot start");
    EXPECT_EQ(launcher->troubleLines(card),
              (std::vector<std::string>{"It could not start: datamanager.json is missing, userdata.json cannot be read.",
                                        "Import the game again to play it."}));
    EXPECT_EQ(launcher->primaryLabel(), "launcher.import");
    launcher->handleKey(SDLK_RETURN);
    ASSERT_EQ(testsupport::dialogRequests.size(), 1u);
    EXPECT_EQ(importScreen.status().gameId, "dk2");
    EXPECT_EQ(launcher->takeChosenGame(), "");

    launcher->setStartFailure("dk2", engine::StartFailure{{}, {}, true});
    EXPECT_EQ(launcher->troubleLines(card)[0], "It could not start: its files are too large.");
    launcher->setStartFailure("dk2", engine::StartFailure{});
    EXPECT_EQ(launcher->troubleLines(card)[0], "It could not start.");

    launcher->setStartFailure("dk2", std::nullopt);
    EXPECT_EQ(launcher->statusText(card), "Ready to play");
    EXPECT_EQ(launcher->primaryLabel(), "launcher.play");
}

// A data folder the system cannot open is told under the button with its
// reason; one not made yet is not, as an import makes it.
TEST_F(LauncherTest, ADataFolderThatCannotBeOpenedIsToldWithItsReason) {
    const std::string file = (dir.path() / "games").string();
    testsupport::writeText(file, "not a folder");
    Launcher onAFile(&lang, &importScreen, file);
    EXPECT_EQ(onAFile.dataFolder, Launcher::DataFolder::NotAFolder);
    EXPECT_EQ(onAFile.dataFolderLines(),
              (std::vector<std::string>{"The games' folder " + file + " cannot be opened: it is not a folder.",
                                        "Start Ombrin with --data and another folder, or set OMBRIN_DATA."}));
    EXPECT_NE(onAFile.shownState().find("it is not a folder"), std::string::npos);

    Launcher notMadeYet(&lang, &importScreen, (dir.path() / "later").string());
    EXPECT_TRUE(notMadeYet.dataFolderLines().empty());
    EXPECT_TRUE(make()->dataFolderLines().empty());
}

// A game whose folder lacks a file its game needs says so before PLAY, with
// the reason PLAY would give, and offers the import again.
TEST_F(LauncherTest, AGameThatCannotStartSaysSoBeforePlay) {
    imported("dk2");
    imported("dk3");  // not playable: not checked
    Launcher launcher(&lang, &importScreen, dir.str(), engine::GameFilesCheck{{"datamanager.json", "userdata.json"}, {}});
    testsupport::writeText(dir.path() / "dk2" / "userdata.json", "userdata");
    launcher.refreshImported();
    const engine::LauncherCard& card = launcher.cards[0];
    EXPECT_EQ(launcher.statusText(card), "Cannot start");
    EXPECT_EQ(launcher.troubleLines(card)[0],
              "It could not start: datamanager.json is missing, userdata.json cannot be read.");
    EXPECT_EQ(launcher.primaryLabel(), "launcher.import");
    EXPECT_FALSE(launcher.cards[1].failure.has_value());

    // Mended, it is ready; a failure of a start stands until an import.
    testsupport::writeText(dir.path() / "dk2" / "datamanager.json", "{}");
    testsupport::writeText(dir.path() / "dk2" / "userdata.json", "{}");
    launcher.refreshImported();
    EXPECT_EQ(launcher.statusText(card), "Ready to play");
    launcher.setStartFailure("dk2", engine::StartFailure{{"levels.xml"}, {}, false});
    launcher.refreshImported();
    EXPECT_EQ(launcher.statusText(card), "Cannot start");
}

// What the game's check finds wrong with a playable game's files is told on
// its card before PLAY, with what to do; what the game plays without keeps
// PLAY. The check runs when asked (the shell asks once the first screen is
// shown), once for the files as they are: its result is cached for them.
TEST_F(LauncherTest, WhatTheGamesCheckFindsIsToldBeforePlay) {
    imported("dk2");
    imported("dk3");  // not playable: not checked
    int checks = 0;
    std::vector<engine::GameFileFault> found{
        {"enemies.json", "more than white space after its JSON value", false},
        {"levels.xml", "level 0 cannot be set up: room 1: levels.xml holds no level with roomID 999", false}};
    const engine::GameFilesCheck check{{}, [&](const std::string& directory) {
                                           ++checks;
                                           EXPECT_EQ(directory, dir.str() + "/dk2");
                                           return found;
                                       }};
    auto launcher = std::make_unique<Launcher>(&lang, &importScreen, dir.str(), check);
    EXPECT_TRUE(launcher->checkDue());
    EXPECT_FALSE(launcher->cards[1].checkDue);
    EXPECT_EQ(checks, 0) << "not before it is asked for";
    EXPECT_EQ(launcher->statusText(launcher->cards[0]), "Ready to play");
    checkNow(*launcher);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(launcher->checkDue());
    const std::vector<std::string> told{
        "Damaged: enemies.json: more than white space after its JSON value (and 1 more).",
        "It plays without what is damaged. Import the game again to mend it."};
    EXPECT_EQ(launcher->statusText(launcher->cards[0]), "Ready to play, but damaged");
    EXPECT_EQ(launcher->troubleLines(launcher->cards[0]), told);
    EXPECT_NE(launcher->shownState().find(told[0]), std::string::npos);
    EXPECT_EQ(launcher->primaryLabel(), "launcher.play");
    launcher->handleKey(SDLK_RETURN);
    EXPECT_EQ(launcher->takeChosenGame(), "dk2");

    // The next start tells it from its first screen on, checking nothing.
    launcher = std::make_unique<Launcher>(&lang, &importScreen, dir.str(), check);
    EXPECT_FALSE(launcher->checkDue());
    EXPECT_EQ(launcher->troubleLines(launcher->cards[0]), told);
    // A file changed: not told of until it is checked again.
    found.resize(1);
    testsupport::writeText(dir.path() / "dk2" / "levels.xml", "<data/>");
    launcher->refreshImported();
    EXPECT_TRUE(launcher->checkDue());
    EXPECT_TRUE(launcher->troubleLines(launcher->cards[0]).empty());
    checkNow(*launcher);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(launcher->troubleLines(launcher->cards[0])[0],
              "Damaged: enemies.json: more than white space after its JSON value.");
}

// A table the game cannot start without, found unreadable by the check: in
// the run that checked it the card offers the import, as after a start that
// failed; a later run tells it from the cache and keeps PLAY, as the file
// may have been mended without a change of its size and time.
TEST_F(LauncherTest, ACheckThatFindsTheStartFailingOffersTheImportInItsRunOnly) {
    imported("dk2");
    testsupport::writeText(dir.path() / "dk2" / "userdata.json", "{}");
    const engine::GameFilesCheck check{{"userdata.json"}, [](const std::string&) {
                                           return std::vector<engine::GameFileFault>{
                                               {"userdata.json", "Permission denied", true},
                                               {"items.json", "not valid JSON", false}};
                                       }};
    auto launcher = std::make_unique<Launcher>(&lang, &importScreen, dir.str(), check);
    checkNow(*launcher);
    EXPECT_EQ(launcher->statusText(launcher->cards[0]), "Cannot start");
    EXPECT_EQ(launcher->troubleLines(launcher->cards[0]),
              (std::vector<std::string>{"It could not start: userdata.json cannot be read.",
                                        "Import the game again to play it."}));
    EXPECT_EQ(launcher->primaryLabel(), "launcher.import");
    launcher->refreshImported();
    EXPECT_EQ(launcher->primaryLabel(), "launcher.import") << "still this run's own check";

    launcher = std::make_unique<Launcher>(&lang, &importScreen, dir.str(), check);
    EXPECT_FALSE(launcher->checkDue());
    EXPECT_EQ(launcher->statusText(launcher->cards[0]), "May not start");
    EXPECT_EQ(launcher->troubleLines(launcher->cards[0]),
              (std::vector<std::string>{"It could not start before: userdata.json cannot be read.",
                                        "Press PLAY to try again. If it fails, import the game again."}));
    EXPECT_EQ(launcher->primaryLabel(), "launcher.play");
    launcher->handleKey(SDLK_RETURN);
    EXPECT_EQ(launcher->takeChosenGame(), "dk2");
    EXPECT_TRUE(testsupport::dialogRequests.empty());
}

// Where the system gives no thread the check is made where it is started,
// and taken at the next look.
TEST_F(LauncherTest, WithoutAThreadTheCheckIsMadeInPlace) {
    imported("dk2");
    int checks = 0;
    Launcher launcher(&lang, &importScreen, dir.str(), engine::GameFilesCheck{{}, [&checks](const std::string&) {
                                                                                  ++checks;
                                                                                  return std::vector<engine::GameFileFault>{};
                                                                              }});
    {
        const testsupport::NoThreads none;
        launcher.startCheck();
    }
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(launcher.checking()) << "until it is taken";
    EXPECT_TRUE(launcher.finishCheck());
    EXPECT_FALSE(launcher.checking());
    EXPECT_FALSE(launcher.checkDue());
    EXPECT_EQ(launcher.statusText(launcher.cards[0]), "Ready to play");
}

TEST_F(LauncherTest, ImportedMeansARegularSymbolsFile) {
    imported("dk1");
    fs::create_directories(dir.path() / "dk3" / "symbols.bin");  // a folder of that name
    auto launcher = make();
    EXPECT_TRUE(launcher->isImported("dk1"));
    EXPECT_FALSE(launcher->isImported("dk3"));
    EXPECT_FALSE(launcher->isImported("dk2"));
    EXPECT_FALSE(launcher->isImported("dk9"));
    EXPECT_EQ(launcher->statusText(launcher->cards[0]), "Not imported");
    EXPECT_EQ(launcher->statusText(launcher->cards[1]),
              "Coming soon: only Dumo Kesto 2 works for now - Not imported");
    EXPECT_EQ(launcher->statusText(launcher->cards[2]), "Coming soon: only Dumo Kesto 2 works for now");
}

TEST_F(LauncherTest, APressActsOnlyWhenReleasedOnTheSameThing) {
    imported("dk2");
    auto launcher = make();
    Launcher::Layout l = launcher->layout(kW, kH);

    // Pressed on one card, released on another: nothing.
    click(*launcher, centre(l.cards[1]), centre(l.cards[2]));
    EXPECT_EQ(launcher->selected, 0);
    EXPECT_EQ(launcher->pressKind, Launcher::PressNone);
    // On a card that is not selected: it is selected.
    click(*launcher, centre(l.cards[1]), centre(l.cards[1]));
    EXPECT_EQ(launcher->selected, 1);
    // Again on the selected card: it is activated (dk2 plays).
    launcher->selectById("dk2");
    click(*launcher, centre(l.cards[0]), centre(l.cards[0]));
    EXPECT_EQ(launcher->takeChosenGame(), "dk2");

    // Hovering moves the focus between the buttons; the quit button quits.
    launcher->pointerMove(centre(l.quit).x, centre(l.quit).y, kW, kH);
    EXPECT_EQ(launcher->focus, 1);
    launcher->pointerMove(centre(l.primary).x, centre(l.primary).y, kW, kH);
    EXPECT_EQ(launcher->focus, 0);
    click(*launcher, centre(l.primary), centre(l.primary));
    EXPECT_EQ(launcher->takeChosenGame(), "dk2");
    EXPECT_FALSE(launcher->quitRequested);
    click(*launcher, centre(l.quit), centre(l.quit));
    EXPECT_TRUE(launcher->quitRequested);
}

// Every size is a part of the layout's unit: the window's height stepped
// down to eighths of the stage's (52 pixels), or less where the window is
// too narrow for the block of cards between its margins.
TEST_F(LauncherTest, TheLayoutIsABlockOfTheUnitCentredInTheOutput) {
    const struct {
        float width, height, unit;
    } cases[] = {
        {1400, 832, 832},   // 16 steps
        {1280, 720, 676},   // 13 steps, not 720
        {1920, 1080, 1040},
        {700, 416, 416},
        {800, 800, 572},   // 800 / 1.287 = 621.5 across: 11 steps
        {500, 900, 364},
    };
    auto launcher = make();
    const float row = 2 * 0.035f + 0.32f * 1.3392857f * (1.0f + 0.78f + 0.78f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        const Launcher::Layout l = launcher->layout(c.width, c.height);
        const float u = c.unit;
        EXPECT_FLOAT_EQ(l.unit, u);
        const float m = 0.06f * u;
        EXPECT_FLOAT_EQ(l.margin, m);
        EXPECT_NEAR(l.width, row * u, 1e-2);
        EXPECT_NEAR(l.left + l.width / 2, c.width / 2, 1);
        EXPECT_NEAR(l.top + u / 2, c.height / 2, 1);
        EXPECT_GE(l.left, m - 1);
        EXPECT_FLOAT_EQ(l.cards[0].x, l.left);
        EXPECT_FLOAT_EQ(l.cards[0].y, l.top + 0.16f * u);
        EXPECT_NEAR(l.cards[0].h, 0.32f * u, 1e-3);
        EXPECT_NEAR(l.cards[0].w, 0.32f * u * 1.3392857f, 1e-3);
        EXPECT_NEAR(l.cards[1].h, 0.78f * 0.32f * u, 1e-3);
        EXPECT_NEAR(l.cards[1].x, l.left + l.cards[0].w + 0.035f * u, 1e-2);
        EXPECT_NEAR(l.cards[2].x + l.cards[2].w, l.left + l.width, 1e-2);
        EXPECT_FLOAT_EQ(l.primary.x, l.left);
        EXPECT_NEAR(l.primary.y, l.titleLine + 0.1f * u, 1e-3);
        EXPECT_NEAR(l.quit.y + l.quit.h, l.top + u - m, 1e-3);
        // The block lies whole in the output.
        EXPECT_GE(l.content.y, 0);
        EXPECT_LE(l.content.y + l.content.h, c.height);
        EXPECT_LE(l.left + l.width, c.width);
    }
}

// The block's unit leaves room for the cards at rest between the margins.
// Cards that would still be too wide (here all three at full size) shrink
// together, gaps included, to fit; the buttons keep their size.
TEST_F(LauncherTest, CardsTooWideForTheOutputShrinkToFit) {
    // A window narrow enough to set the unit.
    constexpr float kNarrowW = 800;
    auto launcher = make();
    const Launcher::Layout rest = launcher->layout(kNarrowW, kH);
    launcher->scale = {1, 1, 1};
    const Launcher::Layout large = launcher->layout(kNarrowW, kH);
    ASSERT_EQ(large.unit, rest.unit);
    const float u = large.unit;
    const float natural = 2 * 0.035f * u + 3 * 0.32f * u * 1.3392857f;
    const float f = (kNarrowW - 2 * large.margin) / natural;
    ASSERT_LT(f, 1);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(large.cards[i].h, 0.32f * u * f, 1e-2) << i;
    EXPECT_NEAR(large.cards[1].x - (large.cards[0].x + large.cards[0].w), 0.035f * u * f, 1e-2);
    EXPECT_NEAR(large.cards[0].x, large.margin, 1);
    EXPECT_NEAR(large.cards[2].x + large.cards[2].w, kNarrowW - large.margin, 1);
    EXPECT_EQ(large.primary.w, rest.primary.w);
    EXPECT_EQ(large.quit.h, rest.quit.h);
}

TEST_F(LauncherTest, CoversAreOwnedByTheirCards) {
    testsupport::keepGraphicsDriversLoaded();
    testsupport::OffscreenRenderer offscreen("software", 64, 64);
    ASSERT_TRUE(offscreen);
    auto launcher = make();
    SDL_Renderer* r = offscreen.renderer();
    const auto texture = [&] { return SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4); };
    launcher->setCover("dk3", texture());
    EXPECT_TRUE(launcher->hasCover("dk3"));
    EXPECT_FALSE(launcher->hasCover("dk2"));
    launcher->setCover("dk3", texture());  // replaces and destroys the first
    launcher->setCover("dk9", texture());  // no such card: destroyed at once
    EXPECT_FALSE(launcher->hasCover("dk9"));
    launcher.reset();  // destroys the second; the leak check sees the rest
}

// The launcher drawn on SDL's software renderer, read back.
class LauncherDrawing : public LauncherTest {
protected:
    testsupport::RgbaImage draw(const Launcher& launcher, int width = int(kW), int height = int(kH),
                                const char* rendererName = "software") {
        testsupport::keepGraphicsDriversLoaded();
        testsupport::OffscreenRenderer offscreen(rendererName, width, height);
        EXPECT_TRUE(offscreen);
        if (!offscreen) return {};
        return drawOn(offscreen, launcher, nullptr);
    }

    // On a renderer made before, in the debug font or in `text`'s.
    static testsupport::RgbaImage drawOn(const testsupport::OffscreenRenderer& offscreen, const Launcher& launcher,
                                         engine::TextRenderer* text) {
        int width = 0, height = 0;
        SDL_GetCurrentRenderOutputSize(offscreen.renderer(), &width, &height);
        SDL_SetRenderDrawColor(offscreen.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(offscreen.renderer());
        launcher.draw(offscreen.renderer(), text, width, height);
        return offscreen.read();
    }

    // Pixels within the rectangle for which `test` holds.
    template <typename Test>
    static size_t count(const testsupport::RgbaImage& image, SDL_FRect r, Test test) {
        size_t n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.y + r.h)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.x + r.w)); ++x) n += test(image.at(x, y));
        return n;
    }
};

// The picker's backdrop at a pixel, as its layers blend there in turn: the
// card's colour (or its cover's `base`) from 0.9 of it at the top to 0.3 at
// the bottom, black from 0.42 at the top to 0.85 at the bottom, black from
// 0.45 at the left edge to none at 0.6 of the width, and the card's colour
// at 0.12 over everything.
std::array<float, 3> backdropAt(SDL_FColor colour, std::optional<std::array<float, 3>> base, int x, int y) {
    const float fx = (float(x) + 0.5f) / kW, fy = (float(y) + 0.5f) / kH;
    const float light = 0.9f - 0.6f * fy;
    const float bottomShade = 0.42f + 0.43f * fy;
    const float leftShade = fx < 0.6f ? 0.45f * (1 - fx / 0.6f) : 0;
    const float c[3] = {colour.r, colour.g, colour.b};
    std::array<float, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        float v = base ? (*base)[i] : c[i] * light;
        v *= 1 - bottomShade;
        v *= 1 - leftShade;
        out[i] = 255 * (v * 0.88f + c[i] * 0.12f);
    }
    return out;
}

// Pixels beside the picker's block and below the gear, where the backdrop
// shows alone.
constexpr SDL_Point kBackdropPoints[] = {{3, 150}, {60, 400}, {150, 700}, {205, 829},
                                         {1230, 200}, {1300, 500}, {1396, 800}};

void expectBackdrop(const testsupport::RgbaImage& image, const std::function<std::array<float, 3>(int, int)>& expected,
                    const std::string& what) {
    for (const SDL_Point& p : kBackdropPoints) {
        const std::array<uint8_t, 4> actual = image.at(p.x, p.y);
        const std::array<float, 3> want = expected(p.x, p.y);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(float(actual[i]), want[i], 3.5f)
                << what << " at " << p.x << "," << p.y << ": " << testsupport::describe(actual);
    }
}

// The debug font's text is light on the picker's dark background.
bool light(const std::array<uint8_t, 4>& p) { return p[0] > 100 && p[1] > 100 && p[2] > 100; }
// The error text's salmon: (1, 0.6, 0.5).
bool salmon(const std::array<uint8_t, 4>& p) { return p[0] > 200 && p[1] > 110 && p[1] < 190 && p[2] < 160; }

TEST_F(LauncherDrawing, WithoutAFileDialogTheFailureNamesTheConsoleImporterOnASecondLine) {
    const struct {
        const char* reason;
        bool secondLine;
    } cases[] = {
        {testsupport::kNoFileDialogReason, true},
        {"Could not run zenity: exit code 255", false},
    };
    for (const auto& c : cases) {
        engine::ImportScreen importing(nullptr, (dir.path() / "data").string(), swfimport::newImporter());
        testsupport::recordDialogs(importing);
        Launcher launcher(&lang, &importing, dir.str());
        launcher.activate();  // dk2 is not imported: its file is asked for
        SDL_SetError("%s", c.reason);
        testsupport::answerDialog(nullptr, true);
        ASSERT_TRUE(importing.status().failed);

        const testsupport::RgbaImage image = draw(launcher);
        const SDL_FRect& b = launcher.layout(kW, kH).primary;
        // Lines of 16-pixel letters (the debug font at twice its size), one
        // under the other below the button.
        const float first = b.y + b.h + 0.045f * kH;
        const float second = first + 0.035f * kH;
        EXPECT_GT(count(image, {0, first - 14, kW, 16}, salmon), 100u) << c.reason;
        EXPECT_EQ(count(image, {0, second - 14, kW, 16}, salmon) > 100u, c.secondLine) << c.reason;
    }
}

// Why a game did not start, and what to do, on two lines under its button;
// an import that failed since is told in their place.
TEST_F(LauncherDrawing, AGameThatDidNotStartTellsWhyUnderItsButton) {
    imported("dk2");
    auto launcher = make();
    const SDL_FRect& b = launcher->layout(kW, kH).primary;
    const float first = b.y + b.h + 0.045f * kH;
    const float second = first + 0.035f * kH;
    EXPECT_EQ(count(draw(*launcher), {0, first - 14, kW, 0.08f * kH}, salmon), 0u);

    launcher->setStartFailure("dk2", engine::StartFailure{{"datamanager.json"}, {}, false});
    const testsupport::RgbaImage image = draw(*launcher);
    EXPECT_GT(count(image, {0, first - 14, kW, 16}, salmon), 100u);
    EXPECT_GT(count(image, {0, second - 14, kW, 16}, salmon), 100u);
    // So does a game the check found damaged, which can still be played.
    launcher->setStartFailure("dk2", std::nullopt);
    launcher->cards[0].faults = {{"enemies.json", "not valid JSON", false}};
    const testsupport::RgbaImage damaged = draw(*launcher);
    EXPECT_GT(count(damaged, {0, first - 14, kW, 16}, salmon), 100u);
    EXPECT_GT(count(damaged, {0, second - 14, kW, 16}, salmon), 100u);
    // Another card selected shows nothing of it.
    launcher->select(1);
    EXPECT_EQ(count(draw(*launcher), {0, first - 14, kW, 0.08f * kH}, salmon), 0u);
}

// The note takes two lines at most at every shape: beside the quit button
// where two lines fit there (the debug font does not shrink below eight
// pixels a letter), else above it across the output; never over the button.
TEST_F(LauncherDrawing, TheNoteTakesTwoLinesAtMostClearOfTheQuitButton) {
    const struct {
        int width, height;
        bool beside;
    } sizes[] = {{700, 416, true}, {800, 900, true}, {1400, 832, true}, {1500, 500, true}, {500, 900, false}};
    auto launcher = make();
    for (const auto& size : sizes) {
        const std::string shape = std::to_string(size.width) + "x" + std::to_string(size.height);
        const float W = float(size.width);
        const testsupport::RgbaImage image = draw(*launcher, size.width, size.height);
        const Launcher::Layout l = launcher->layout(W, float(size.height));
        const Launcher::Note note = launcher->noteLayout(nullptr, nullptr, l, W);
        EXPECT_GE(note.lines.size(), 1u) << shape;
        EXPECT_LE(note.lines.size(), 2u) << shape;
        const SDL_FRect& q = l.quit;
        // In the quit button's rows: one margin right of it, then the room to the block's right edge.
        const SDL_FRect gap{q.x + q.w + 1, q.y, l.margin - 2, q.h};
        EXPECT_EQ(count(image, gap, light), 0u) << shape;
        const SDL_FRect beside{q.x + q.w + l.margin, q.y, l.left + l.width - q.x - q.w - l.margin, q.h};
        // Between the primary button and the quit button.
        const float below = l.primary.y + l.primary.h + 1;
        const SDL_FRect above{0, below, W, q.y - 1 - below};
        EXPECT_EQ(count(image, beside, light) > 200u, size.beside) << shape;
        EXPECT_EQ(count(image, above, light) > 200u, !size.beside) << shape;
    }
}

// The card row lies in the middle of the output, and the cards of one size
// show their names in one size: "DUMO KESTO 3" is not drawn smaller than
// "DUMO KESTO" beside it, whose name alone would fit a larger size.
TEST_F(LauncherDrawing, TheCardsAreCentredAndTheirNamesOfOneSize) {
    const struct {
        int width, height;
    } sizes[] = {{1600, 1000}, {1280, 720}, {800, 800}};
    auto launcher = make();
    for (const auto& size : sizes) {
        const std::string shape = std::to_string(size.width) + "x" + std::to_string(size.height);
        const Launcher::Layout l = launcher->layout(float(size.width), float(size.height));
        EXPECT_NEAR((l.cards[0].x + l.cards[2].x + l.cards[2].w) / 2, float(size.width) / 2, 1) << shape;
        ASSERT_EQ(l.cards[1].h, l.cards[2].h) << shape;
        const testsupport::RgbaImage image = draw(*launcher, size.width, size.height);
        // Rows of the name's letters across the middle of each card that is not selected.
        const auto nameRows = [&](const SDL_FRect& card) {
            int rows = 0;
            const SDL_FRect band{card.x + 0.1f * card.w, card.y + 0.3f * card.h, 0.8f * card.w, 0.25f * card.h};
            for (int y = int(band.y); y < int(band.y + band.h); ++y)
                rows += count(image, {band.x, float(y), band.w, 1}, light) > 0;
            return rows;
        };
        const int second = nameRows(l.cards[1]);
        EXPECT_GT(second, 0) << shape;
        EXPECT_EQ(nameRows(l.cards[2]), second) << shape;
    }
}

TEST_F(LauncherDrawing, TheBackdropIsTheSelectedCardsColourUnderItsShadesOnEachRenderer) {
    auto launcher = make();
    for (const char* renderer : testsupport::kRendererNames) {
        const testsupport::RgbaImage image = draw(*launcher, int(kW), int(kH), renderer);
        ASSERT_EQ(image.width, int(kW)) << renderer;
        const SDL_FColor colour = launcher->cards[0].colour;
        expectBackdrop(image, [&](int x, int y) { return backdropAt(colour, std::nullopt, x, y); }, renderer);
    }
}

// A cover shows under the same shades, the backdrop made anew when the cover
// changes; while the selection changes, the two cards' backdrops are mixed
// by the fade.
TEST_F(LauncherDrawing, ACoversBackdropFollowsItsCoverAndFadesToTheNextCard) {
    for (const char* rendererName : testsupport::kRendererNames) {
        testsupport::keepGraphicsDriversLoaded();
        testsupport::OffscreenRenderer offscreen(rendererName, int(kW), int(kH));
        ASSERT_TRUE(offscreen);
        SDL_Renderer* r = offscreen.renderer();
        auto launcher = make();
        const auto drawn = [&] {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            launcher->draw(r, nullptr, int(kW), int(kH));
            return offscreen.read();
        };
        // The first cover comes with its pixels, which the program gives
        // with each: the backdrop is worked out from them; the second
        // without, drawn by the renderer from the texture.
        const auto setSolidCover = [&](uint8_t red, uint8_t green, uint8_t blue, SDL_PixelFormat format, bool pixels) {
            SDL_Surface* surface = SDL_CreateSurface(8, 4, format);
            SDL_FillSurfaceRect(surface, nullptr, SDL_MapSurfaceRGBA(surface, red, green, blue, 255));
            SDL_Texture* texture = SDL_CreateTextureFromSurface(r, surface);
            if (!pixels) SDL_DestroySurface(surface);
            launcher->setCover("dk2", texture, pixels ? surface : nullptr);
        };
        const SDL_FColor dk2 = launcher->cards[0].colour;
        bool pixels = true;
        for (const std::array<uint8_t, 3> cover : {std::array<uint8_t, 3>{240, 200, 40}, {20, 60, 230}}) {
            // The byte orders that the renderers read their pixels in.
            setSolidCover(cover[0], cover[1], cover[2], pixels ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_BGRA32,
                          std::exchange(pixels, false));
            const std::array<float, 3> base{cover[0] / 255.0f, cover[1] / 255.0f, cover[2] / 255.0f};
            expectBackdrop(drawn(), [&](int x, int y) { return backdropAt(dk2, base, x, y); },
                           std::string(rendererName) + " cover " + std::to_string(cover[0]));
        }
        launcher->select(1);
        launcher->update(0.35f / 2);  // half the fade
        const std::array<float, 3> base{20 / 255.0f, 60 / 255.0f, 230 / 255.0f};
        expectBackdrop(
            drawn(),
            [&](int x, int y) {
                const std::array<float, 3> from = backdropAt(dk2, base, x, y);
                const std::array<float, 3> to = backdropAt(launcher->cards[1].colour, std::nullopt, x, y);
                return std::array<float, 3>{(from[0] + to[0]) / 2, (from[1] + to[1]) / 2, (from[2] + to[2]) / 2};
            },
            std::string(rendererName) + " halfway to dk3");
    }
}

// On the software renderer the backdrop of a cover is worked out from the
// cover's pixels, as SDL would draw it from the cover's texture: the cover
// scaled with filtering, under the same shades.
TEST_F(LauncherDrawing, ABackdropWorkedOutFromTheCoversPixelsIsTheOneSdlDraws) {
    testsupport::OffscreenRenderer offscreen("software", int(kW), int(kH));
    ASSERT_TRUE(offscreen);
    SDL_Renderer* r = offscreen.renderer();
    auto launcher = make();
    // Ramps: red across the cover, green down it, blue across and down.
    const auto ramps = [](SDL_PixelFormat format) {
        SDL_Surface* surface = SDL_CreateSurface(64, 32, format);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                SDL_WriteSurfacePixel(surface, x, y, uint8_t(40 + 2 * x), uint8_t(60 + 4 * y), uint8_t(100 + x + 2 * y),
                                      255);
        return surface;
    };
    const auto drawn = [&](SDL_Surface* texturePixels, SDL_Surface* coverPixels) {
        launcher->setCover("dk2", SDL_CreateTextureFromSurface(r, texturePixels), coverPixels);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        launcher->draw(r, nullptr, int(kW), int(kH));
        return offscreen.read();
    };
    for (const SDL_PixelFormat format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32}) {
        SDL_Surface* cover = ramps(format);
        const testsupport::RgbaImage bySdl = drawn(cover, nullptr);
        const testsupport::RgbaImage worked = drawn(cover, ramps(format));
        ASSERT_EQ(worked.rgba.size(), bySdl.rgba.size());
        int most = 0;
        double total = 0;
        for (size_t i = 0; i < worked.rgba.size(); ++i) {
            const int difference = std::abs(worked.rgba[i] - bySdl.rgba[i]);
            most = std::max(most, difference);
            total += difference;
        }
        // SDL's shades are 128 columns of whole levels, and its crop of the
        // cover starts on a whole pixel.
        EXPECT_LE(most, 3) << SDL_GetPixelFormatName(format);
        EXPECT_LE(total / double(worked.rgba.size()), 0.85) << SDL_GetPixelFormatName(format);
        SDL_DestroySurface(cover);
    }

    // The backdrop is the pixels' (black), the card the texture's (white).
    SDL_Surface* white = SDL_CreateSurface(8, 4, SDL_PIXELFORMAT_XRGB8888);
    SDL_FillSurfaceRect(white, nullptr, SDL_MapSurfaceRGB(white, 255, 255, 255));
    SDL_Surface* black = SDL_CreateSurface(8, 4, SDL_PIXELFORMAT_XRGB8888);
    SDL_FillSurfaceRect(black, nullptr, SDL_MapSurfaceRGB(black, 0, 0, 0));
    const testsupport::RgbaImage image = drawn(white, black);
    SDL_DestroySurface(white);
    const SDL_FColor dk2 = launcher->cards[0].colour;
    expectBackdrop(image, [&](int x, int y) { return backdropAt(dk2, std::array<float, 3>{}, x, y); },
                   "a black cover's pixels");
    const SDL_FRect card = launcher->layout(kW, kH).cards[0];
    EXPECT_EQ(count(image, {card.x + card.w / 2, card.y + card.h / 2, 1, 1}, light), 1u);
}

// A game folder whose "Arial Black" is as wide as a font's widest letters:
// every letter of the picker's labels an em wide, a white block.
std::string wideUiFont(const fs::path& folder) {
    std::string glyphs;
    // Blocks 0.6 em wide and 0.7 em high, on a page at twice the em of 64.
    const std::string block = ", 64, 0, 0, 76, 90, 0, 90]";
    for (uint32_t code = 32; code < 127; ++code) glyphs += "[" + std::to_string(code) + block + ", ";
    glyphs += "[9658" + block;  // the play sign
    testsupport::writeText(folder / "text.json",
                           R"({"em": 64, "scale": 2, "fonts": {"1": {"name": "Arial Black", "glyphs": [)" + glyphs + "]}}}");
    fs::create_directories(folder / "fonts" / "2x");
    EXPECT_TRUE(testsupport::savePng(testsupport::RgbaImage(128, 128, {255, 255, 255, 255}),
                                     folder / "fonts" / "2x" / "1.png"));
    return folder.string();
}

// Every label of the picker's two buttons (import, choosing a file, a
// running import, play, quit), in English and Spanish, lies within its
// button at every shape of the window, in the debug font and in a game's
// font: no light pixel of it lies beside the button, in its rows.
TEST_F(LauncherDrawing, EveryButtonsLabelFitsItsButton) {
    const std::string wide = wideUiFont(dir.path() / "wide");
    // Each shape's renderer, with the game's font read for it (before an
    // import is held: that holds the log too).
    struct Screen {
        std::unique_ptr<testsupport::OffscreenRenderer> offscreen;
        std::unique_ptr<engine::TextRenderer> text;
    };
    std::vector<Screen> screens;
    testsupport::keepGraphicsDriversLoaded();
    for (const SDL_Point size : {SDL_Point{700, 416}, {1211, 720}, {1920, 1080}}) {
        Screen screen{std::make_unique<testsupport::OffscreenRenderer>("software", size.x, size.y),
                      std::make_unique<engine::TextRenderer>()};
        ASSERT_TRUE(*screen.offscreen);
        ASSERT_TRUE(screen.text->load(screen.offscreen->renderer(), wide));
        screens.push_back(std::move(screen));
    }
    // The label drawn light: on the quit button or the primary one.
    const auto check = [&](const Launcher& launcher, bool quit, const std::string& what) {
        for (const Screen& screen : screens)
            for (engine::TextRenderer* text : {static_cast<engine::TextRenderer*>(nullptr), screen.text.get()}) {
                const testsupport::RgbaImage image = drawOn(*screen.offscreen, launcher, text);
                const std::string shown = lang.code + ", " + what + ", " + std::to_string(image.width) + "x" +
                                          std::to_string(image.height) + (text ? ", game font" : ", debug font");
                const Launcher::Layout l = launcher.layout(float(image.width), float(image.height));
                const SDL_FRect& b = quit ? l.quit : l.primary;
                EXPECT_GT(count(image, b, light), 20u) << shown << ": the label is drawn";
                EXPECT_EQ(count(image, {0, b.y, b.x - 1, b.h}, light), 0u) << shown << ": left of the button";
                // Right of the quit button, up to the note beside it.
                const float right = quit ? l.margin - 2 : float(image.width);
                EXPECT_EQ(count(image, {b.x + b.w + 1, b.y, right, b.h}, light), 0u) << shown << ": right of it";
            }
    };
    const fs::path file = dir.path() / "game.swf";
    testsupport::writeFile(file, testsupport::SwfBuilder().showFrame().build());
    for (const char* language : {"en", "es"}) {
        lang.setLanguage(language);
        engine::ImportScreen importing(nullptr, (dir.path() / "data").string(), swfimport::newImporter());
        testsupport::recordDialogs(importing);
        Launcher launcher(&lang, &importing, dir.str());
        launcher.focus = 1;  // the primary button's label light, the quit button's dark
        check(launcher, false, "import");
        launcher.focus = 0;
        check(launcher, true, "quit");

        launcher.activate();  // dk2 is not imported: its file is asked for
        ASSERT_TRUE(importing.status().choosingFile);
        check(launcher, false, "choosing a file");
        std::atomic<bool> release{false};
        {
            const testsupport::LogGate gate("no levels.xml", [&] { return release.load(); });
            testsupport::answerDialog(file.string().c_str());
            ASSERT_TRUE(gate.waitUntilReached());
            check(launcher, false, "a running import");
            release.store(true);
            testsupport::waitUntilIdle(importing);
        }

        imported("dk2");
        launcher.refreshImported();
        ASSERT_EQ(launcher.primaryLabel(), "launcher.play");
        launcher.focus = 1;
        check(launcher, false, "play");
        fs::remove_all(dir.path() / "dk2");
    }
    for (Screen& screen : screens) screen.text->releaseTextures();
}

TEST_F(LauncherDrawing, ARunningImportFillsThePrimaryButtonByItsProgress) {
    engine::ImportScreen importing(nullptr, (dir.path() / "data").string(), swfimport::newImporter());
    testsupport::recordDialogs(importing);
    Launcher launcher(&lang, &importing, dir.str());
    const Launcher::Layout l = launcher.layout(kW, kH);
    const SDL_FRect& b = l.primary;
    const int y = int(b.y + 0.2f * b.h);  // above the label
    const int inBar = int(b.x + 0.3f * b.w);
    const int pastBar = int(b.x + 0.6f * b.w);

    // Idle, focused: the whole capsule is light.
    testsupport::RgbaImage image = draw(launcher);
    EXPECT_GT(image.at(pastBar, y)[0], 200) << testsupport::describe(image.at(pastBar, y));

    // Held after the levels step, at 40 %: the bar covers 40 % of the button.
    const fs::path file = dir.path() / "game.swf";
    testsupport::writeFile(file, testsupport::SwfBuilder().showFrame().build());
    std::atomic<bool> release{false};
    {
        const testsupport::LogGate gate("no levels.xml", [&] { return release.load(); });
        launcher.activate();
        testsupport::answerDialog(file.string().c_str());
        ASSERT_TRUE(gate.waitUntilReached());
        EXPECT_EQ(importing.status().progress, 0.4f);
        image = draw(launcher);
        release.store(true);
        testsupport::waitUntilIdle(importing);
    }
    const int barLevel = image.at(inBar, y)[0];
    const int restLevel = image.at(pastBar, y)[0];
    EXPECT_GT(barLevel, restLevel + 40) << testsupport::describe(image.at(inBar, y)) << " "
                                        << testsupport::describe(image.at(pastBar, y));
    EXPECT_LT(restLevel, 120);
    // The bar ends at 40 % of the width (its rounded end a little before, this high up).
    EXPECT_GT(image.at(int(b.x + 0.36f * b.w), y)[0], restLevel + 40);
    EXPECT_LT(image.at(int(b.x + 0.42f * b.w), y)[0], restLevel + 10);
}

}  // namespace
