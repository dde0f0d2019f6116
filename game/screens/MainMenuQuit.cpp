// The two dialogs that end a stretch of play: the pause menu's quit asks
// yes or no in the menu's "confirmquit" overlay, and the map's exit offers
// the title screen, the game picker or cancel.
#include <functional>

#include "ApiMenu.h"
#include "GameRoot.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "SymbolLibrary.h"
#include "TextItem.h"
#include "Transform.h"

namespace dumoGame::screens {

namespace {

constexpr float kConfirmButtonWidth = 80;
constexpr float kConfirmYesX = 234;
constexpr float kConfirmNoX = 385;
constexpr float kConfirmButtonY = 220;

// The exit choice's box on the 700 x 416 stage.
constexpr float kDialogX = 145;
constexpr float kDialogY = 118;
constexpr float kDialogWidth = 410;
constexpr float kDialogHeight = 180;
// The panel art is 700 x 101; this fills the box.
constexpr float kPanelScaleX = kDialogWidth / 700;
constexpr float kPanelScaleY = kDialogHeight / 101;
constexpr float kTitleY = 136;
constexpr float kTitleGrey = 0.69f;
constexpr float kTitleGreyBlue = 0.68f;
constexpr const char* kPanelSymbol = "api_menu_bottom_panel";

}  // namespace

void MainMenuScreen::setupConfirmQuit(bool build) {
    engine::MovieClip* overlay = panel("confirmquit");
    if (!build) {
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
    if (yes && no) {
        yes->hasPosition = no->hasPosition = true;
        yes->x = kConfirmYesX;
        no->x = kConfirmNoX;
        yes->y = no->y = kConfirmButtonY;
        yes->onClick = [this] { confirmQuitLevel(); };
        no->onClick = [this] { refuseQuitLevel(); };
        confirmYesButton = overlay->attach("", std::move(yes));
        confirmNoButton = overlay->attach("", std::move(no));
    }
    overlay->visible = false;
}

void MainMenuScreen::askQuitLevel() {
    // Without the overlay there is nobody to ask: the quit goes ahead.
    engine::MovieClip* overlay = panel("confirmquit");
    if (!overlay || !confirmYesButton) {
        confirmQuitLevel();
        return;
    }
    overlay->visible = true;
    root->apiMenu.buttonsEnabled = false;
}

void MainMenuScreen::confirmQuitLevel() {
    quitLevelPending = true;
    setVisible(panel("confirmquit"), false);
    root->apiMenu.buttonsEnabled = true;
    closeMenu();
}

void MainMenuScreen::refuseQuitLevel() {
    setVisible(panel("confirmquit"), false);
    root->apiMenu.buttonsEnabled = true;
}

void MainMenuScreen::exitToTitle() {
    if (!exitChoice) {
        showExitChoice();
        return;
    }
    closeExitChoice();
    root->hideTrainingTip(false);
    root->setScreen("SplashScreen", ScreenArgs{"", -1, false});
}

void MainMenuScreen::showExitChoice() {
    std::unique_ptr<engine::MovieClip> container = engine::MovieClip::createEmpty(root->symbols);
    if (!container) return;
    auto box = engine::MovieClip::create(root->symbols, kPanelSymbol);
    auto back = engine::MovieClip::create(root->symbols, kPanelSymbol);
    if (box && back) {
        float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
        float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
        box->accumulateBounds(engine::Affine{}, minX, minY, maxX, maxY);
        if (maxX - minX > 0 && maxY - minY > 0) {
            box->hasScale = true;
            box->scaleX = kDialogWidth / (maxX - minX);
            box->scaleY = kDialogHeight / (maxY - minY);
            box->hasPosition = true;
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
        panelClip->setMask(mask);
    }
    engine::TextItem title;
    title.font = "Arial Black";
    title.size = 22;
    title.red = title.green = kTitleGrey;
    title.blue = kTitleGreyBlue;
    title.x = kDialogX;
    title.y = kTitleY;
    title.width = kDialogWidth;
    title.align = 2;
    title.text = screenText(*root, "exit.title");
    container->addTextItem("title", title);

    const auto addButton = [&](const char* labelKey, float x, float y, float width, std::function<void()> handler) {
        auto button = engine::makeApiButton(*root->symbols, root->text, screenText(*root, labelKey), false, width);
        if (!button) return;
        button->hasPosition = true;
        button->x = x;
        button->y = y;
        button->onClick = std::move(handler);
        container->attach("", std::move(button));
    };
    addButton("exit.title_screen", 160, 190, 180, [this] { exitToTitle(); });
    addButton("exit.frontend", 360, 190, 180, [this] {
        closeExitChoice();
        root->quitRequested = true;
    });
    addButton("exit.cancel", 280, 242, 140, [this] { closeExitChoice(); });

    exitChoice = layer->attach("", std::move(container));
    if (clip) clip->mouseChildren = false;
    root->apiMenu.buttonsEnabled = false;
}

void MainMenuScreen::closeExitChoice() {
    if (!exitChoice) return;
    layer->detach(exitChoice);
    exitChoice = nullptr;
    if (clip) clip->mouseChildren = true;
    root->apiMenu.buttonsEnabled = true;
}

}  // namespace dumoGame::screens
