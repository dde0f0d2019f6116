#include "Launcher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ImportHelpers.h"
#include "Fixtures.h"
#include "ImportScreen.h"
#include "Lang.h"
#include "Environment.h"
#include "Offscreen.h"
#include "SwfBuilder.h"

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

    // The middle of a rectangle.
    static SDL_FPoint centre(const SDL_FRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    void click(Launcher& launcher, SDL_FPoint down, SDL_FPoint up) {
        launcher.pointerDown(down.x, down.y, kW, kH);
        launcher.pointerUp(up.x, up.y, kW, kH);
    }

    testsupport::TempDir dir;
    engine::Lang lang;
    engine::ImportScreen importScreen{nullptr, (dir.path() / "unused").string()};
};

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

TEST_F(LauncherTest, TheLayoutFollowsTheOutputAndShrinksTheCardsToFit) {
    auto launcher = make();
    const Launcher::Layout wide = launcher->layout(kW, kH);
    const float m = 0.06f * kH;
    EXPECT_FLOAT_EQ(wide.cards[0].x, m);
    EXPECT_FLOAT_EQ(wide.cards[0].y, 0.16f * kH);
    EXPECT_FLOAT_EQ(wide.cards[0].h, 0.32f * kH);
    EXPECT_NEAR(wide.cards[0].w, 0.32f * kH * 1.3392857f, 1e-3);
    EXPECT_NEAR(wide.cards[1].h, 0.78f * 0.32f * kH, 1e-3);
    EXPECT_NEAR(wide.cards[1].x, m + wide.cards[0].w + 0.035f * kH, 1e-3);
    EXPECT_FLOAT_EQ(wide.primary.y, wide.titleLine + 0.1f * kH);
    EXPECT_FLOAT_EQ(wide.quit.y, kH - m - 0.075f * kH);

    // Half as wide as the cards need: all of them and their gaps shrink alike.
    const float natural = 2 * 0.035f * kH + 0.32f * kH * 1.3392857f * (1.0f + 0.78f + 0.78f);
    const float narrowWidth = 2 * m + natural / 2;
    const Launcher::Layout narrow = launcher->layout(narrowWidth, kH);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(narrow.cards[i].w, wide.cards[i].w / 2, 1e-3);
    EXPECT_NEAR(narrow.cards[2].x + narrow.cards[2].w, narrowWidth - m, 1e-2);
    EXPECT_EQ(narrow.primary.w, wide.primary.w);
    EXPECT_EQ(narrow.quit.h, wide.quit.h);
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
    testsupport::RgbaImage draw(const Launcher& launcher, int width = int(kW), int height = int(kH)) {
        testsupport::keepGraphicsDriversLoaded();
        testsupport::OffscreenRenderer offscreen("software", width, height);
        EXPECT_TRUE(offscreen);
        if (!offscreen) return {};
        SDL_SetRenderDrawColor(offscreen.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(offscreen.renderer());
        launcher.draw(offscreen.renderer(), nullptr, width, height);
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
        engine::ImportScreen importing(nullptr, (dir.path() / "data").string());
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

// The debug font does not shrink below eight pixels a letter: where the note
// does not fit beside the quit button it takes more lines, clear of it.
TEST_F(LauncherDrawing, TheNoteStaysClearOfTheQuitButtonAtEveryShape) {
    const struct {
        int width, height;
    } sizes[] = {{700, 416}, {800, 900}, {1400, 832}, {1500, 500}};
    auto launcher = make();
    for (const auto& size : sizes) {
        const testsupport::RgbaImage image = draw(*launcher, size.width, size.height);
        const Launcher::Layout l = launcher->layout(float(size.width), float(size.height));
        const SDL_FRect& q = l.quit;
        // One margin between the quit button and the note's room.
        const SDL_FRect gap{q.x + q.w + 1, 0.8f * float(size.height), l.margin - 2, 0.2f * float(size.height)};
        EXPECT_EQ(count(image, gap, light), 0u) << size.width << "x" << size.height;
        const SDL_FRect room{q.x + q.w + l.margin, q.y - q.h, float(size.width) - q.w - 3 * l.margin, 2 * q.h};
        EXPECT_GT(count(image, room, light), 200u) << size.width << "x" << size.height;
    }
}

TEST_F(LauncherDrawing, ARunningImportFillsThePrimaryButtonByItsProgress) {
    engine::ImportScreen importing(nullptr, (dir.path() / "data").string());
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
