// The slot selection over the minimal imported game: the rows filled from the
// save slots, the new game through the character choice and the typed name,
// and deleting a slot.
#include <algorithm>
#include <string>
#include <vector>

#include <SDL3/SDL_keycode.h>
#include <gtest/gtest.h>

#include "LoadedGame.h"
#include "MovieClip.h"
#include "SlotSelectScreen.h"
#include "SlotSummary.h"
#include "SoundManager.h"
#include "UserData.h"
#include "core/SaveFolder.h"

using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::childOf;
using testsupport::textOf;

namespace {

bool frameIs(const MovieClip& clip, const char* exportName, const engine::SymbolLibrary& symbols) {
    return clip.timeline->id == uint16_t(symbols.findClassId(exportName));
}

class SlotSelect : public testsupport::WithoutSaves {
protected:
    dumoGame::screens::SlotSelectScreen& open() {
        root.setScreen("SlotSelect", {});
        return *root.slotSelectScreen;
    }

    MovieClip* inputHolder(const dumoGame::screens::SlotSelectScreen& screen) {
        return childOf(childOf(screen.clip, "entername"), "input_holder");
    }

    std::string shownName(const dumoGame::screens::SlotSelectScreen& screen) {
        const engine::TextItem* item = inputHolder(screen)->findTextItem("input_txt");
        return item ? item->text : "<none>";
    }

    // From the slots to the name entry of a new game in slot n with Rita.
    void enterNameFor(dumoGame::screens::SlotSelectScreen& screen, int n) {
        childOf(screen.slotClip(n), "new_btn")->onClick();
        childOf(childOf(childOf(screen.clip, "character"), "rita"), "select_btn")->onPress();
    }

    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
};

}  // namespace

// An empty slot offers a new game; a slot with a game shows its player, the
// totals of its save and its customer in its outfit; a complete game earns
// the star.
TEST_F(SlotSelect, FillsEachRowFromItsSlot) {
    root.userData->newGame(2, "Kim", "marty");
    // Every area beaten, 49 challenges, both badges, every outfit: 100 percent.
    testsupport::writeText(testsupport::saveFile("DumoKesto2_3"), R"({
"playerName": "Ace", "char": 1, "style": 2, "totalMoney": 12345, "warpCoins": 7,
"totalTime": 217830, "customersUnlocked": [1, 1], "highScores": [1000, 2000, 500],
"medalsEarned": [1, 1], "challengesCompleted": [[49]], "customerOutfits": [[1, 1, 1], [1, 1, 1]]})");
    dumoGame::screens::SlotSelectScreen& screen = open();

    MovieClip* empty = screen.slotClip(1);
    EXPECT_EQ(textOf(*empty, "name_txt"), "Empty Slot");
    EXPECT_FALSE(childOf(empty, "textclip")->visible);
    EXPECT_TRUE(childOf(empty, "new_btn")->visible);
    EXPECT_FALSE(childOf(empty, "select_btn")->visible);
    EXPECT_FALSE(childOf(empty, "delete_btn")->visible);
    EXPECT_EQ(screen.slotFigures[0], nullptr);

    for (const int n : {2, 3}) {
        MovieClip* row = screen.slotClip(n);
        EXPECT_TRUE(childOf(row, "textclip")->visible) << n;
        EXPECT_FALSE(childOf(row, "new_btn")->visible) << n;
        EXPECT_TRUE(childOf(row, "select_btn")->visible) << n;
        EXPECT_TRUE(childOf(row, "delete_btn")->visible) << n;
        MovieClip* figure = screen.slotFigures[size_t(n - 1)];
        ASSERT_NE(figure, nullptr) << n;
        EXPECT_EQ(childOf(row, "textclip")->attached.back().clip.get(), figure);
        EXPECT_FLOAT_EQ(figure->x, 10);
        EXPECT_FLOAT_EQ(figure->y, -60);
        EXPECT_FLOAT_EQ(figure->scaleX, 0.35f);
        EXPECT_FALSE(figure->playing);
    }
    EXPECT_EQ(textOf(*screen.slotClip(2), "name_txt"), "Kim");
    EXPECT_FALSE(childOf(childOf(screen.slotClip(2), "textclip"), "star")->visible);
    // Marty of slot 2 wears his hand; Rita of slot 3 her hand of the second outfit.
    const auto handOf = [&](int n) {
        const MovieClip* hand = childOf(screen.slotFigures[size_t(n - 1)], "fronthand");
        return hand->attached.empty() ? nullptr : hand->attached.front().clip.get();
    };
    ASSERT_NE(handOf(2), nullptr);
    ASSERT_NE(handOf(3), nullptr);
    EXPECT_TRUE(frameIs(*handOf(2), "customer_Marty_hand", game.symbols));
    EXPECT_TRUE(frameIs(*handOf(3), "customer_Rita2_hand", game.symbols));

    MovieClip* full = screen.slotClip(3);
    MovieClip* totals = childOf(full, "textclip");
    EXPECT_EQ(textOf(*full, "name_txt"), "Ace");
    EXPECT_EQ(textOf(*totals, "points_txt"), "7,500") << "the high scores and both badges' rewards";
    EXPECT_EQ(textOf(*totals, "coins_txt"), "12,345");
    EXPECT_EQ(textOf(*totals, "time_txt"), "02:01:01");
    EXPECT_EQ(textOf(*totals, "warpcoins_txt"), "7/50");
    EXPECT_EQ(textOf(*totals, "customers_txt"), "2/28");
    EXPECT_EQ(textOf(*totals, "percent_txt"), "100");
    EXPECT_TRUE(childOf(totals, "star")->visible);
}

// New game: the character choice with its two figures, made once; the name
// panel with the typed name; the confirmed name saved to the slot; and, once
// the panel has hidden, the story intro.
TEST_F(SlotSelect, ANewGameGoesThroughTheCharacterChoiceAndTheName) {
    dumoGame::screens::SlotSelectScreen& screen = open();
    MovieClip* slots = childOf(screen.clip, "slots");
    childOf(screen.slotClip(2), "new_btn")->onClick();
    EXPECT_EQ(screen.state, "character");
    EXPECT_EQ(screen.slot, 2);
    EXPECT_TRUE(screen.newGame);
    EXPECT_FALSE(slots->mouseChildren);
    MovieClip* characters = childOf(screen.clip, "character");
    EXPECT_EQ(characters->currentLabel(), "show");
    EXPECT_EQ(root.apiMenu.title, "CHOOSE A CHARACTER");
    MovieClip* martyHolder = childOf(childOf(characters, "marty"), "holder");
    MovieClip* ritaHolder = childOf(childOf(characters, "rita"), "holder");
    ASSERT_NE(screen.martyFigure, nullptr);
    ASSERT_NE(screen.ritaFigure, nullptr);
    EXPECT_EQ(martyHolder->attached.front().clip.get(), screen.martyFigure);
    EXPECT_EQ(ritaHolder->attached.front().clip.get(), screen.ritaFigure);
    EXPECT_FLOAT_EQ(screen.martyFigure->x, -30);
    EXPECT_FLOAT_EQ(screen.martyFigure->y, -85);
    EXPECT_FLOAT_EQ(screen.martyFigure->scaleX, 0.48f);
    EXPECT_FLOAT_EQ(martyHolder->scaleX, -1) << "Marty faces Rita";
    EXPECT_FALSE(ritaHolder->hasScale);
    EXPECT_EQ(textOf(*childOf(characters, "marty"), "name_txt"), "Marty");
    EXPECT_EQ(textOf(*childOf(characters, "rita"), "name_txt"), "Rita");

    childOf(childOf(characters, "rita"), "select_btn")->onPress();
    EXPECT_EQ(screen.characterId, "rita");
    EXPECT_EQ(screen.state, "entername");
    EXPECT_EQ(root.apiMenu.title, "ENTER YOUR NAME");
    EXPECT_EQ(childOf(screen.clip, "entername")->currentLabel(), "show");
    ASSERT_TRUE(root.textInputHandler);
    ASSERT_TRUE(root.textKeyHandler);
    EXPECT_EQ(shownName(screen), "|");
    root.textInputHandler("Kim");
    EXPECT_EQ(shownName(screen), "Kim|");

    // Back to the slots and into a new game again: the figures are the same.
    MovieClip* martyBefore = screen.martyFigure;
    MovieClip* back = nullptr;
    for (const auto& entry : inputHolder(screen)->attached)
        if (entry.name == "nameBackButton") back = entry.clip.get();
    ASSERT_NE(back, nullptr);
    back->onClick();
    EXPECT_EQ(screen.state, "slots");
    EXPECT_FALSE(root.textInputHandler);
    enterNameFor(screen, 2);
    EXPECT_EQ(screen.martyFigure, martyBefore);
    EXPECT_EQ(martyHolder->attached.size(), 1u);
    EXPECT_EQ(shownName(screen), "|") << "the name starts empty again";

    root.textInputHandler("Kim");
    root.textKeyHandler(SDLK_RETURN);
    EXPECT_TRUE(screen.hiding);
    EXPECT_FALSE(root.textInputHandler);
    EXPECT_EQ(childOf(screen.clip, "entername")->currentLabel(), "hide");
    const std::unique_ptr<dumoGame::data::SlotSummary> saved = root.userData->describeSlot(2);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->playerName, "Kim");
    EXPECT_EQ(saved->character, 1) << "Rita";

    int ticks = 0;
    while (root.slotSelectScreen && ticks < 20) {
        game.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 2) << "the panel's hide runs from frame 5 to its last, 7";
    EXPECT_NE(root.gameIntroScreen, nullptr);
    EXPECT_TRUE(root.apiScreen.empty());
    EXPECT_FALSE(root.apiMenu.built);
}

// Each byte of the typed text is kept when it is a letter, a digit, a space,
// an apostrophe or a hyphen and the name holds fewer than 16.
TEST_F(SlotSelect, TheNameKeepsItsAllowedBytesUpTo16) {
    const struct {
        std::vector<std::string> typed;
        std::string name;
    } cases[] = {
        {{"Zo\xc3\xab"}, "Zo"},  // both bytes of a letter with a diaeresis are dropped
        {{"O'Neil-2 x"}, "O'Neil-2 x"},
        {{"a\tb_c!d"}, "abcd"},
        {{"abcdefghijklmnopqrst"}, "abcdefghijklmnop"},
        {{"abcdefghijklmnop", "q"}, "abcdefghijklmnop"},  // nothing more once full
        {{"ab", "cd"}, "abcd"},
    };
    dumoGame::screens::SlotSelectScreen& screen = open();
    for (const auto& c : cases) {
        enterNameFor(screen, 1);
        for (const std::string& text : c.typed) root.textInputHandler(text);
        EXPECT_EQ(screen.playerName, c.name) << c.typed.front();
        screen.showSlots();
    }
}

TEST_F(SlotSelect, KeysEditAndConfirmTheNameOnlyDuringNameEntry) {
    dumoGame::screens::SlotSelectScreen& screen = open();
    enterNameFor(screen, 1);
    const std::function<void(int)> keys = root.textKeyHandler;
    keys(SDLK_BACKSPACE);
    EXPECT_EQ(screen.playerName, "");
    root.textInputHandler("Ann");
    keys(SDLK_BACKSPACE);
    EXPECT_EQ(screen.playerName, "An");
    keys(SDLK_A);
    keys(SDLK_ESCAPE);
    EXPECT_EQ(screen.playerName, "An");
    EXPECT_FALSE(screen.hiding);

    screen.showSlots();
    keys(SDLK_BACKSPACE);
    keys(SDLK_RETURN);
    EXPECT_EQ(screen.playerName, "An") << "outside name entry the keys do nothing";
    EXPECT_FALSE(screen.hiding);

    enterNameFor(screen, 1);
    root.textInputHandler("Bo");
    root.textKeyHandler(SDLK_KP_ENTER);
    EXPECT_TRUE(screen.hiding);
    EXPECT_EQ(root.userData->describeSlot(1)->playerName, "Bo");
}

// No name, or one of one to three spaces, becomes "Player" and the slot's number.
TEST_F(SlotSelect, ABlankNameBecomesTheSlotsPlayerName) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Player 3"}, {" ", "Player 3"}, {"   ", "Player 3"}, {"    ", "    "}, {" A ", " A "}};
    for (const auto& [typed, stored] : cases) {
        dumoGame::screens::SlotSelectScreen& screen = open();
        enterNameFor(screen, 3);
        root.textInputHandler(typed);
        screen.confirmName();
        EXPECT_EQ(root.userData->describeSlot(3)->playerName, stored) << "'" << typed << "'";
    }
}

// The caret shows for 15 ticks and hides for 15, and keeps its phase when the
// name entry is left and entered again.
TEST_F(SlotSelect, TheCaretBlinks) {
    dumoGame::screens::SlotSelectScreen& screen = open();
    enterNameFor(screen, 1);
    root.textInputHandler("Al");
    std::string shown;
    for (int tick = 1; tick <= 31; ++tick) {
        game.tick();
        shown += shownName(screen) == "Al|" ? '|' : shownName(screen) == "Al" ? '.' : '?';
    }
    EXPECT_EQ(shown, std::string(14, '|') + std::string(15, '.') + "||");
    screen.showSlots();
    game.tick();
    EXPECT_EQ(screen.caretCounter, 31) << "no count outside name entry";
    enterNameFor(screen, 1);
    game.tick();
    EXPECT_EQ(screen.caretCounter, 32);
    EXPECT_EQ(shownName(screen), "|");
}

// Delete asks first; yes erases the slot and fills every row again, no only
// hides the question.
TEST_F(SlotSelect, DeletingASlotAsksThenRefillsTheRows) {
    root.userData->newGame(1, "Kim", "marty");
    dumoGame::screens::SlotSelectScreen& screen = open();
    MovieClip* row = screen.slotClip(1);
    MovieClip* confirm = childOf(row, "confirmMC");
    childOf(row, "delete_btn")->onClick();
    EXPECT_TRUE(confirm->visible);
    childOf(confirm, "no_btn")->onClick();
    EXPECT_FALSE(confirm->visible);
    EXPECT_EQ(textOf(*row, "name_txt"), "Kim");

    // The tray's sound asked for: played, or counted as missing by the sound manager.
    int& missing = root.soundManager->missingSounds["trayslide.wav"];
    game.audio.takeStartedNames();
    const int missingBefore = missing;
    const auto slides = [&] {
        const std::vector<std::string> started = game.audio.takeStartedNames();
        return int(std::count(started.begin(), started.end(), "trayslide.wav")) + missing - missingBefore;
    };
    childOf(row, "delete_btn")->onClick();
    childOf(confirm, "yes_btn")->onClick();
    EXPECT_EQ(root.userData->describeSlot(1), nullptr);
    EXPECT_EQ(textOf(*row, "name_txt"), "Empty Slot");
    EXPECT_TRUE(childOf(row, "new_btn")->visible);
    EXPECT_FALSE(confirm->visible);
    EXPECT_EQ(slides(), 1) << "the tray comes up again";
}
