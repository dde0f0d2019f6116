/*
 * Leads the player through three panels: the slot tray, the character choice and the name entry.
 * The state string names the panel in use, and panels come and go by playing their "show" and
 * "hide" labels. A new game passes through all three and is created when the name is confirmed,
 * while a stored game is loaded as soon as its row is chosen. Either way hiding is then set, and
 * updateScreen waits for the panel's last frame before finishSelection leaves the screen. The
 * root's handlers hold this screen's pointer, so removeScreen has to run before the object goes
 * away.
 */
#include "SlotSelectScreen.h"

#include <SDL3/SDL_keycode.h>

#include <tuple>

#include "ApiMenu.h"
#include "ChallengeManager.h"
#include "CustomerFigure.h"
#include "CustomerList.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "LevelText.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "SlotSummary.h"
#include "SoundManager.h"
#include "Transform.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// The rows are numbered 1 to 3, and slotFigures in the header has a fixed size of 3: a larger
// count here would index past its end in fillSlots.
constexpr int kSlots = 3;
// The name panel: its buttons' width and places, and the field the name shows in.
constexpr float kNameButtonWidth = 112;
constexpr float kNameButtonY = 75;
constexpr float kNameContinueX = 181;
constexpr float kNameFieldWidth = 294;
constexpr float kNameFieldHeight = 39;
constexpr float kNameFieldY = 25;
// Where a slot row's figure stands in its "textclip".
constexpr float kSlotFigureX = 10;
constexpr float kSlotFigureY = -60;
// The starting customers of the character choice.
constexpr double kMarty = 0;
constexpr double kRita = 1;
constexpr float kChoiceFigureX = -30;
constexpr float kChoiceFigureY = -85;
constexpr float kChoiceFigureScale = 0.48f;

engine::MovieClip* child(const engine::MovieClip* clip, const char* name) {
    return clip ? clip->getChildByName(name) : nullptr;
}

// A panel plays its label only between its hidden rest frame and its last frame.
bool shownMidway(const engine::MovieClip* panel) {
    // Frames count from 0. With 20 frames, 1 to 18 count as shown while 0 and 19 do not, so
    // callers that test this do not send a resting panel through "hide" again. A one-frame panel
    // gives an upper limit of -1 and never qualifies.
    return panel && panel->currentFrame >= 1 && panel->currentFrame <= int32_t(panel->timeline->frameCount) - 2;
}

bool atLastFrame(const engine::MovieClip* panel) {
    return panel && panel->currentFrame + 1 == int32_t(panel->timeline->frameCount);
}

void playLabel(engine::MovieClip* panel, const char* label) {
    if (panel) panel->gotoLabel(label, true);
}

// The bytes a name may hold: letters, digits, spaces, apostrophes and hyphens.
// Every byte of a multi-byte character falls outside.
bool nameByte(char c) {
    return c == ' ' || c == '\'' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// A name of nothing but one to three spaces counts as no name.
bool blankName(const std::string& name) {
    return name.empty() || name == " " || name == "  " || name == "   ";
}

}  // namespace

SlotSelectScreen::SlotSelectScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer)
    : root(gameRoot), layer(parentLayer) {
    setupScreen();
}

engine::MovieClip* SlotSelectScreen::slotClip(int slotNumber) const {
    engine::MovieClip* slots = child(clip, "slots");
    return slots ? slots->getChildByName("slot" + std::to_string(slotNumber) + "MC") : nullptr;
}

engine::MovieClip* SlotSelectScreen::inputHolder() const { return child(child(clip, "entername"), "input_holder"); }

void SlotSelectScreen::setupScreen() {
    clip = layer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    for (int n = 1; n <= kSlots; ++n) {
        engine::MovieClip* row = slotClip(n);
        if (!row) continue;
        engine::MovieClip* confirm = row->getChildByName("confirmMC");
        if (engine::MovieClip* button = row->getChildByName("new_btn")) button->onClick = [this, n] { startNewGame(n); };
        if (engine::MovieClip* button = row->getChildByName("select_btn")) button->onClick = [this, n] { loadSlot(n); };
        if (engine::MovieClip* button = row->getChildByName("delete_btn"))
            button->onClick = [confirm] { setVisible(confirm, true); };
        // showSlots refills the rows from the user data, so the slot must be deleted first for its
        // row to come up empty; it also closes the confirmation.
        if (engine::MovieClip* yes = child(confirm, "yes_btn"))
            yes->onClick = [this, n] {
                root->userData->deleteSlot(n);
                showSlots();
            };
        if (engine::MovieClip* no = child(confirm, "no_btn")) no->onClick = [this] { hideDeleteConfirms(); };
        setVisible(confirm, false);
        setVisible(row->getChildByName("savebackup_btn"), false);
        setVisible(row->getChildByName("loadbackup_btn"), false);
    }
    buildNamePanel();
    root->addActionHandler("clickBack", [this] { root->setScreen("SplashScreen", ScreenArgs{}); });
    // Held on frame 0, the panels do not pass for shown, so the showSlots call at the end does not
    // play "hide" on the name panel.
    for (const char* panel : {"entername", "slots", "character"})
        if (engine::MovieClip* found = child(clip, panel)) found->gotoFrame(0, false);
    if (engine::MovieClip* characters = child(clip, "character")) {
        for (const auto& [name, shown, id] : {std::tuple{"marty", "Marty", "marty"}, {"rita", "Rita", "rita"}}) {
            engine::MovieClip* choice = characters->getChildByName(name);
            if (!choice) continue;
            choice->setText("name_txt", shown);
            const std::string character = id;
            if (engine::MovieClip* button = choice->getChildByName("select_btn"))
                button->onPress = [this, character] { chooseCharacter(character); };
        }
    }
    setVisible(child(clip, "missing"), false);
    showSlots();
}

// Builds the panel's buttons, background and text field in code and hands them to the artwork's
// holder. Without the holder nothing is built, and setNameText then has no field to write to.
void SlotSelectScreen::buildNamePanel() {
    engine::MovieClip* holder = inputHolder();
    if (!holder) return;
    if (auto back = engine::makeApiButton(*root->symbols, root->text, screenText(*root, "menu.name_back"), false,
                                          kNameButtonWidth)) {
        back->hasPosition = true;
        back->x = 0;
        back->y = kNameButtonY;
        back->onClick = [this] {
            root->soundManager->playSound("buttonclick.wav", false, -1, 0);
            showSlots();
        };
        holder->attach("nameBackButton", std::move(back));
    }
    if (auto next = engine::makeApiButton(*root->symbols, root->text, screenText(*root, "menu.name_continue"), false,
                                          kNameButtonWidth)) {
        next->hasPosition = true;
        next->x = kNameContinueX;
        next->y = kNameButtonY;
        next->onClick = [this] { confirmName(); };
        holder->attach("nameContinueButton", std::move(next));
    }
    // The artwork's own field cannot be typed into: a text item shows the name instead.
    holder->setChildAlpha("input_txt", 0);
    if (auto skin = engine::MovieClip::create(root->symbols, "TextInput_upSkin")) {
        float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
        float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
        skin->accumulateBounds(engine::Affine{}, minX, minY, maxX, maxY);
        // Stretches the skin to the field's size: one measuring 147 by 78 would get the scales 294
        // / 147 = 2 and 39 / 78 = 0.5. An empty skin keeps its own scale, since a zero size cannot
        // be a divisor.
        if (maxX - minX > 0 && maxY - minY > 0) {
            skin->hasScale = true;
            skin->scaleX = kNameFieldWidth / (maxX - minX);
            skin->scaleY = kNameFieldHeight / (maxY - minY);
        }
        skin->hasPosition = true;
        skin->x = 0;
        skin->y = kNameFieldY;
        skin->mouseEnabled = false;
        holder->attach("inputSkin", std::move(skin));
    }
    engine::TextItem field;
    field.font = "Arial Bold";
    field.size = 24;
    field.x = 0;
    field.y = 29;
    field.width = kNameFieldWidth;
    field.align = 2;
    // The item has the same name as the hidden artwork field, and setNameText finds it by that
    // name to write the typed text.
    holder->addTextItem("input_txt", field);
}

// Also the way back from the name panel and the step after a deletion, so it undoes what those
// left behind: the typing handlers go, the tray takes the pointer again and open confirmations
// close.
void SlotSelectScreen::showSlots() {
    state = "slots";
    root->textInputHandler = nullptr;
    root->textKeyHandler = nullptr;
    root->apiMenu.setTitle(root->lang, "title.choose_slot");
    engine::MovieClip* slots = child(clip, "slots");
    setPointerEnabled(slots, true);
    for (int n = 1; n <= kSlots; ++n)
        if (engine::MovieClip* row = slotClip(n)) setVisible(row->getChildByName("confirmMC"), false);
    fillSlots();
    engine::MovieClip* nameEntry = child(clip, "entername");
    if (shownMidway(nameEntry)) playLabel(nameEntry, "hide");
    root->soundManager->playSound("trayslide.wav", false, -1, 0);
    playLabel(slots, "show");
}

void SlotSelectScreen::fillSlots() {
    for (int n = 1; n <= kSlots; ++n) {
        const std::unique_ptr<data::SlotSummary> summary = root->userData->describeSlot(n);
        engine::MovieClip* row = slotClip(n);
        if (!row) continue;
        engine::MovieClip* texts = row->getChildByName("textclip");
        // An empty slot leaves its old figure attached inside the hidden "textclip", and
        // slotFigures still points to it; the next game shown in this row detaches it.
        if (!summary) {
            row->setText("name_txt", screenText(*root, "slot.empty"));
            setVisible(texts, false);
            setVisible(row->getChildByName("new_btn"), true);
            setVisible(row->getChildByName("select_btn"), false);
            setVisible(row->getChildByName("delete_btn"), false);
            continue;
        }
        row->setText("name_txt", summary->playerName);
        setVisible(texts, true);
        engine::MovieClip*& figure = slotFigures[size_t(n - 1)];
        if (texts) {
            // The rows are refilled on each showSlots, so the previous figure goes first, or the
            // two would stand on top of each other.
            if (figure) texts->detach(figure);
            figure = nullptr;
            if (auto made = buildCustomerFigure(*root, slotFigure(summary->character, summary->style),
                                                summary->character, summary->style)) {
                made->hasPosition = true;
                made->x = kSlotFigureX;
                made->y = kSlotFigureY;
                figure = texts->attach("", std::move(made));
            }
            texts->setText("points_txt", managers::formatWithCommas(summary->totalScore));
            texts->setText("coins_txt", managers::formatWithCommas(summary->totalMoney));
            texts->setText("time_txt", models::formatTime(summary->totalTime, false, true));
            texts->setText("warpcoins_txt", engine::numberToString(summary->warpCoins) + "/50");
            texts->setText("customers_txt", engine::numberToString(summary->unlockedCount) + "/28");
            const double percent = data::parseNumber(summary->percent);
            texts->setText("percent_txt", engine::numberToString(percent));
            setVisible(texts->getChildByName("star"), percent == 100);
        }
        setVisible(row->getChildByName("select_btn"), true);
        setVisible(row->getChildByName("delete_btn"), true);
        setVisible(row->getChildByName("new_btn"), false);
    }
}

// Nothing is written to the slot here: the game is made in confirmName, so going back from the
// name panel leaves the slot empty. The tray's pointer input is turned off so that a click while
// it slides away cannot pick another slot; showSlots turns it on again.
void SlotSelectScreen::startNewGame(int slotNumber) {
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    setPointerEnabled(child(clip, "slots"), false);
    slot = slotNumber;
    newGame = true;
    showCharacters();
}

void SlotSelectScreen::showCharacters() {
    state = "character";
    engine::MovieClip* slots = child(clip, "slots");
    if (shownMidway(slots)) playLabel(slots, "hide");
    engine::MovieClip* characters = child(clip, "character");
    // Made the first time only: coming back here shows the same figures.
    const auto place = [this, characters](const char* name, double customer, engine::MovieClip*& figure, bool mirror) {
        engine::MovieClip* holder = child(child(characters, name), "holder");
        if (figure || !holder) return;
        auto made = buildCustomerFigure(*root, slotFigure(customer, 1), customer, 1);
        if (!made) return;
        made->hasPosition = true;
        made->x = kChoiceFigureX;
        made->y = kChoiceFigureY;
        made->scaleX = made->scaleY = kChoiceFigureScale;
        figure = holder->attach("", std::move(made));
        // The holder is mirrored, not the figure, so the offset flips as well: a figure at x -30
        // lands 30 to the right of the holder's origin.
        if (mirror) {
            holder->hasScale = true;
            holder->scaleX = -1;
            holder->scaleY = 1;
        }
    };
    place("marty", kMarty, martyFigure, true);
    place("rita", kRita, ritaFigure, false);
    playLabel(characters, "show");
    root->apiMenu.setTitle(root->lang, "title.choose_character");
}

void SlotSelectScreen::chooseCharacter(const std::string& character) {
    characterId = character;
    playLabel(child(clip, "character"), "hide");
    showEnterName();
}

void SlotSelectScreen::showEnterName() {
    // The state comes first because setNameText shows the caret in this state alone. The empty
    // text clears a name typed on an earlier visit.
    state = "entername";
    setNameText("");
    root->textInputHandler = [this](const std::string& text) { typeText(text); };
    root->textKeyHandler = [this](int key) { pressKey(key); };
    engine::MovieClip* characters = child(clip, "character");
    if (shownMidway(characters)) playLabel(characters, "hide");
    playLabel(child(clip, "entername"), "show");
    root->apiMenu.setTitle(root->lang, "title.enter_name");
}

// Adds the permitted bytes one at a time and drops the rest, so a mixed text keeps its permitted
// part. With 15 bytes already typed, "ab" adds just the "a".
void SlotSelectScreen::typeText(const std::string& text) {
    std::string name = playerName;
    for (const char c : text)
        if (nameByte(c) && name.size() < kMaxNameLength) name += c;
    setNameText(name);
}

void SlotSelectScreen::pressKey(int key) {
    if (state != "entername") return;
    if (key == SDLK_BACKSPACE) {
        if (playerName.empty()) return;
        // Cutting one byte removes one whole character, since nameByte lets in no multi-byte ones.
        setNameText(playerName.substr(0, playerName.size() - 1));
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        confirmName();
    }
}

void SlotSelectScreen::setNameText(const std::string& text) {
    playerName = text;
    engine::MovieClip* holder = inputHolder();
    engine::TextItem* field = holder ? holder->findTextItem("input_txt") : nullptr;
    if (!field) return;
    // With 15 caret ticks, counts 0 to 14 give 0 and show the caret, 15 to 29 give 1 and hide it,
    // and 30 shows it again. The "|" goes into the field alone, not into playerName, so it cannot
    // end up in the saved name.
    const bool caret = state == "entername" && (caretCounter / kCaretTicks) % 2 == 0;
    field->text = caret ? playerName + "|" : playerName;
}

void SlotSelectScreen::confirmName() {
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    std::string name = playerName;
    if (blankName(name))
        name = screenText(*root, "slot.player") + " " + engine::numberToString(slot);
    // Keys pressed while the panel slides away must neither change the name nor confirm it a
    // second time.
    root->textInputHandler = nullptr;
    root->textKeyHandler = nullptr;
    root->userData->newGame(slot, name, characterId);
    playLabel(child(clip, "entername"), "hide");
    hiding = true;
}

void SlotSelectScreen::loadSlot(int slotNumber) {
    root->userData->loadSlot(slotNumber);
    engine::MovieClip* slots = child(clip, "slots");
    playLabel(slots, "hide");
    setPointerEnabled(slots, false);
    // A new game may have been begun and left again through the name panel's back button, which
    // keeps newGame set; without this reset, finishSelection would show the intro for a loaded
    // game.
    newGame = false;
    hiding = true;
}

void SlotSelectScreen::hideDeleteConfirms() {
    for (int n = 1; n <= kSlots; ++n)
        if (engine::MovieClip* row = slotClip(n)) setVisible(row->getChildByName("confirmMC"), false);
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
}

void SlotSelectScreen::updateScreen() {
    if (state == "entername") {
        ++caretCounter;
        // Writing the unchanged name again each tick refreshes the field with or without the
        // caret, which makes it blink.
        setNameText(playerName);
    }
    if (!hiding) return;
    // The state picks the panel to watch: "entername" for a new game, "slots" for a loaded one.
    // The character panel does not end the screen.
    if ((state == "entername" && atLastFrame(child(clip, "entername"))) ||
        (state == "slots" && atLastFrame(child(clip, "slots"))))
        finishSelection();
}

void SlotSelectScreen::finishSelection() {
    hiding = false;
    root->customers->renderHeadAtlas();
    if (newGame) {
        root->showGameIntroScreen();
        root->setScreen("", ScreenArgs{});
    } else {
        root->setScreen("MainMenu", ScreenArgs{"", -1, false});
    }
}

void SlotSelectScreen::removeScreen() {
    // The root would go on calling these handlers after the screen is gone, so they are cleared
    // along with the clip.
    root->removeActionHandler("clickBack");
    root->textInputHandler = nullptr;
    root->textKeyHandler = nullptr;
    layer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
