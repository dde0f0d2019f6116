#include "SlotSelectScreen.h"

#include "CustomerList.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

constexpr int kSlots = 3;

engine::MovieClip* child(const engine::MovieClip* clip, const char* name) {
    return clip ? clip->getChildByName(name) : nullptr;
}

void setVisible(engine::MovieClip* clip, bool visible) {
    if (clip) clip->visible = visible;
}

// A panel plays its label only between its hidden rest frame and its last frame.
bool shownMidway(const engine::MovieClip* panel) {
    return panel && panel->currentFrame >= 1 && panel->currentFrame <= int32_t(panel->timeline->frameCount) - 2;
}

bool atLastFrame(const engine::MovieClip* panel) {
    return panel && panel->currentFrame + 1 == int32_t(panel->timeline->frameCount);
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

void SlotSelectScreen::setupScreen() {
    clip = layer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    for (int n = 1; n <= kSlots; ++n) {
        engine::MovieClip* slot = slotClip(n);
        if (!slot) continue;
        engine::MovieClip* confirm = slot->getChildByName("confirmMC");
        if (engine::MovieClip* button = slot->getChildByName("select_btn")) button->onClick = [this, n] { loadSlot(n); };
        if (engine::MovieClip* button = slot->getChildByName("delete_btn"))
            button->onClick = [confirm] { setVisible(confirm, true); };
        if (engine::MovieClip* yes = child(confirm, "yes_btn"))
            yes->onClick = [this, n] {
                root->userData->deleteSlot(n);
                showSlots();
            };
        if (engine::MovieClip* no = child(confirm, "no_btn")) no->onClick = [this] { hideDeleteConfirms(); };
        setVisible(confirm, false);
        setVisible(slot->getChildByName("savebackup_btn"), false);
        setVisible(slot->getChildByName("loadbackup_btn"), false);
    }
    root->addActionHandler("clickBack", [this] { root->setScreen("SplashScreen", ScreenArgs{}); });
    for (const char* panel : {"entername", "slots", "character"})
        if (engine::MovieClip* found = child(clip, panel)) found->gotoFrame(0, false);
    setVisible(child(clip, "missing"), false);
    showSlots();
}

void SlotSelectScreen::showSlots() {
    state = "slots";
    root->textInputHandler = nullptr;
    root->textKeyHandler = nullptr;
    root->apiMenu.setTitle(root->lang, "title.choose_slot");
    engine::MovieClip* slots = child(clip, "slots");
    if (slots) {
        slots->mouseEnabled = true;
        slots->mouseChildren = true;
    }
    for (int n = 1; n <= kSlots; ++n)
        if (engine::MovieClip* slot = slotClip(n)) setVisible(slot->getChildByName("confirmMC"), false);
    engine::MovieClip* nameEntry = child(clip, "entername");
    if (shownMidway(nameEntry)) nameEntry->gotoLabel("hide", true);
    root->soundManager->playSound("trayslide.wav", false);
    if (slots) slots->gotoLabel("show", true);
}

void SlotSelectScreen::hideDeleteConfirms() {
    for (int n = 1; n <= kSlots; ++n)
        if (engine::MovieClip* slot = slotClip(n)) setVisible(slot->getChildByName("confirmMC"), false);
    root->soundManager->playSound("buttonclick.wav", false);
}

void SlotSelectScreen::loadSlot(int slotNumber) {
    root->userData->loadSlot(slotNumber);
    if (engine::MovieClip* slots = child(clip, "slots")) {
        slots->gotoLabel("hide", true);
        slots->mouseEnabled = false;
        slots->mouseChildren = false;
    }
    newGame = false;
    hiding = true;
}

void SlotSelectScreen::updateScreen() {
    if (hiding && state == "slots" && atLastFrame(child(clip, "slots"))) finishSelection();
}

void SlotSelectScreen::finishSelection() {
    hiding = false;
    root->customers->renderHeadAtlas();
    if (newGame) {
        root->showGameIntroScreen();
        root->setScreen("", ScreenArgs{});
    } else {
        root->setScreen("MainMenu", ScreenArgs{});
    }
}

void SlotSelectScreen::removeScreen() {
    root->removeActionHandler("clickBack");
    root->textInputHandler = nullptr;
    root->textKeyHandler = nullptr;
    layer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
