// The dialogs of the menu's bar: the pause menu's quit asks yes or no in the
// menu's "confirmquit" overlay, the map's exit offers the title screen, the
// game picker or cancel, and an area whose level cannot be set up says why.
#include <functional>

#include "ApiMenu.h"
#include "GameRoot.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "SymbolLibrary.h"
#include "TextItem.h"
#include "TextRenderer.h"
#include "Transform.h"

namespace dumoGame::screens {

namespace {

constexpr float kConfirmButtonWidth = 80;
constexpr float kConfirmYesX = 234;
constexpr float kConfirmNoX = 385;
constexpr float kConfirmButtonY = 220;

// The exit choice's box on the 700 x 416 stage.
constexpr float kDialogX = 145;
// The box sits in the middle of the stage: 145 + 410 / 2 = 350 and 118 + 180 / 2 = 208, the halves
// of 700 and 416.
constexpr float kDialogY = 118;
constexpr float kDialogWidth = 410;
constexpr float kDialogHeight = 180;
// The panel art is 700 x 101; this fills the box.
constexpr float kPanelScaleX = kDialogWidth / 700;
// The two scales differ, about 0.59 across and 1.78 down, so the art is squeezed in width and
// stretched in height.
constexpr float kPanelScaleY = kDialogHeight / 101;
constexpr float kTitleY = 136;
constexpr float kTitleGrey = 0.69f;
constexpr float kTitleGreyBlue = 0.68f;
constexpr const char* kPanelSymbol = "api_menu_bottom_panel";
constexpr const char* kFont = "Arial Black";
// The refusal's lines under its title, and the room they keep from the box's sides.
constexpr float kReasonY = 186;
constexpr float kWhatToDoY = 212;
constexpr float kLineSize = 12;
constexpr float kLineInset = 15;

// A line of the dialog in its grey, centred across the box, shrunk to fit it.
engine::TextItem dialogLine(engine::TextRenderer* text, const std::string& line, float y, float size) {
    engine::TextItem item;
    item.font = kFont;
    item.size = size;
    item.red = item.green = kTitleGrey;
    item.blue = kTitleGreyBlue;
    item.x = kDialogX;
    item.y = y;
    item.width = kDialogWidth;
    item.align = 2;
    item.text = line;
    // The inset counts on both sides: 410 - 2 * 15 leaves 380.
    const float room = kDialogWidth - 2 * kLineInset;
    const float width = text ? text->drawString(kFont, size, line, 0, 0, nullptr, 0, engine::Affine{}, false) : 0;
    if (width > room) item.size = size * room / width;
    return item;
}

}  // namespace

// Hangs the two answers on the overlay and leaves it hidden until askQuitLevel shows it. The
// teardown finds the overlay through the menu's clip, so removeScreen calls it before letting go
// of that clip.
void MainMenuScreen::setupConfirmQuit(bool build) {
    engine::MovieClip* overlay = panel("confirmquit");
    if (!build) {
        // Both pointers are cleared even when the overlay is gone, so no later call can reach a
        // detached button.
        for (engine::MovieClip** button : {&confirmYesButton, &confirmNoButton}) {
            if (*button && overlay) overlay->detach(*button);
            *button = nullptr;
        }
        return;
    }
    if (!overlay) return;
    auto yes = engine::makeApiButton(*root->symbols, root->text, screenText(*root, "menu.yes"), false,
                                     kConfirmButtonWidth);
    auto no = engine::makeApiButton(*root->symbols, root->text, screenText(*root, "menu.no"), false,
                                    kConfirmButtonWidth);
    // Both buttons go on or neither does, which lets askQuitLevel test the yes button alone.
    if (yes && no) {
        yes->hasPosition = no->hasPosition = true;
        yes->x = kConfirmYesX;
        no->x = kConfirmNoX;
        yes->y = no->y = kConfirmButtonY;
        yes->onClick = [this] { confirmQuitLevel(); };
        no->onClick = [this] { refuseQuitLevel(); };
        // Attaching hands the button over and leaves only a plain pointer, so position and handler
        // are set before the move.
        confirmYesButton = overlay->attach("", std::move(yes));
        confirmNoButton = overlay->attach("", std::move(no));
    }
    overlay->visible = false;
}

void MainMenuScreen::askQuitLevel() {
    // Without the overlay there is nobody to ask: the quit goes ahead.
    engine::MovieClip* overlay = panel("confirmquit");
    // An overlay without buttons would leave the player with no answer to give and the bar
    // switched off, so it counts as no overlay.
    if (!overlay || !confirmYesButton) {
        confirmQuitLevel();
        return;
    }
    overlay->visible = true;
    // Stays off until either answer turns it on again.
    root->apiMenu.buttonsEnabled = false;
}

void MainMenuScreen::confirmQuitLevel() {
    // Set before the slide starts, because finishTransition reads it when the slide ends to tell
    // quitting from going back to the game.
    quitLevelPending = true;
    setVisible(panel("confirmquit"), false);
    root->apiMenu.buttonsEnabled = true;
    closeMenu();
}

void MainMenuScreen::refuseQuitLevel() {
    setVisible(panel("confirmquit"), false);
    root->apiMenu.buttonsEnabled = true;
}

// Works in two steps: the first call opens the choice, and the call from the choice's own
// title-screen button finds it open and leaves.
void MainMenuScreen::exitToTitle() {
    if (!exitChoice) {
        showExitChoice();
        return;
    }
    // Closing first gives the bar its buttons back; the bar belongs to the root and outlasts this
    // screen.
    closeExitChoice();
    root->hideTrainingTip(false);
    root->setScreen("SplashScreen", ScreenArgs{"", -1, false});
}

// Uses the panel art twice, once as the visible back and once as a mask that cuts it to the box.
// The result hangs nowhere yet, and the caller owns it until openDialog attaches it.
std::unique_ptr<engine::MovieClip> MainMenuScreen::makeDialog(const std::string& title) const {
    std::unique_ptr<engine::MovieClip> container = engine::MovieClip::createEmpty(root->symbols);
    if (!container) return nullptr;
    auto box = engine::MovieClip::create(root->symbols, kPanelSymbol);
    auto back = engine::MovieClip::create(root->symbols, kPanelSymbol);
    if (box && back) {
        float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
        float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
        box->accumulateBounds(engine::Affine{}, minX, minY, maxX, maxY);
        // Art that draws nothing leaves no positive size here, and the test keeps the divisions
        // below from using it.
        if (maxX - minX > 0 && maxY - minY > 0) {
            box->hasScale = true;
            box->scaleX = kDialogWidth / (maxX - minX);
            box->scaleY = kDialogHeight / (maxY - minY);
            box->hasPosition = true;
            // Cancels the art's own offset. Art reaching from -10 to 90 gets scale 4.1 and x = 145
            // + 41 = 186, so its left edge lands on 186 - 41 = 145.
            box->x = kDialogX - box->scaleX * minX;
            box->y = kDialogY - box->scaleY * minY;
        }
        back->hasScale = true;
        back->scaleX = kPanelScaleX;
        back->scaleY = kPanelScaleY;
        back->hasPosition = true;
        back->x = kDialogX;
        back->y = kDialogY;
        // Clicks that land on the dialog go no further.
        back->onClick = [] {};
        engine::MovieClip* mask = container->attach("", std::move(box));
        engine::MovieClip* panelClip = container->attach("", std::move(back));
        // Mask and back are held by the same container, so the plain pointer between them lasts as
        // long as the dialog.
        panelClip->setMask(mask);
    }
    container->addTextItem("title", dialogLine(root->text, title, kTitleY, 22));
    return container;
}

// The dialog goes on the layer beside the menu's clip, not inside it, so it still takes clicks
// while the clip's children do not. A filled slot is also the sign that the dialog is open.
void MainMenuScreen::openDialog(engine::MovieClip*& slot, std::unique_ptr<engine::MovieClip> dialog) {
    slot = layer->attach("", std::move(dialog));
    if (clip) clip->mouseChildren = false;
    root->apiMenu.buttonsEnabled = false;
}

void MainMenuScreen::closeDialog(engine::MovieClip*& slot) {
    // An empty slot is left alone, so removeScreen can close both dialogs without asking which is
    // open.
    if (!slot) return;
    layer->detach(slot);
    slot = nullptr;
    if (clip) clip->mouseChildren = true;
    root->apiMenu.buttonsEnabled = true;
}

void MainMenuScreen::addDialogButton(engine::MovieClip& dialog, const char* labelKey, float x, float y, float width,
                                     std::function<void()> handler) const {
    auto button = engine::makeApiButton(*root->symbols, root->text, screenText(*root, labelKey), false, width);
    // A button that cannot be made is left out and the dialog opens without it.
    if (!button) return;
    button->hasPosition = true;
    button->x = x;
    button->y = y;
    button->onClick = std::move(handler);
    dialog.attach("", std::move(button));
}

void MainMenuScreen::showExitChoice() {
    std::unique_ptr<engine::MovieClip> container = makeDialog(screenText(*root, "exit.title"));
    if (!container) return;
    // The two upper buttons keep 15 from the box's sides, 160 - 145 and 555 - 540, with 20 between
    // them; cancel is centred at 280 + 140 / 2 = 350.
    addDialogButton(*container, "exit.title_screen", 160, 190, 180, [this] { exitToTitle(); });
    addDialogButton(*container, "exit.frontend", 360, 190, 180, [this] {
        closeExitChoice();
        root->quitRequested = true;
    });
    addDialogButton(*container, "exit.cancel", 280, 242, 140, [this] { closeExitChoice(); });
    openDialog(exitChoice, std::move(container));
}

void MainMenuScreen::closeExitChoice() { closeDialog(exitChoice); }

void MainMenuScreen::showLevelRefusal(const std::string& reason) {
    std::unique_ptr<engine::MovieClip> container = makeDialog(screenText(*root, "level.refused"));
    if (!container) return;
    container->addTextItem("reason", dialogLine(root->text, reason, kReasonY, kLineSize));
    container->addTextItem("what_to_do",
                           dialogLine(root->text, screenText(*root, "level.import_again"), kWhatToDoY, kLineSize));
    // Closing is enough to return to the character panel, because startChosenLevel asks for this
    // dialog before it sets any pending flag.
    addDialogButton(*container, "level.ok", 280, 242, 140, [this] { closeLevelRefusal(); });
    openDialog(levelRefusal, std::move(container));
}

void MainMenuScreen::closeLevelRefusal() { closeDialog(levelRefusal); }

}  // namespace dumoGame::screens
