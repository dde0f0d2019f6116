/*
 * Shows a single clip on the screen layer, with a customer figure inside its "charholder", until
 * that clip has played through. The constructor builds everything through setupScreen,
 * updateScreen then watches the clip's frame and hands over to the main menu, and removeScreen
 * takes the pieces down. Both clip pointers are borrowed from their parents, so they are nulled
 * once detached.
 */
#include "NewCustomerScreen.h"

#include "CustomerDataFile.h"
#include "CustomerFigure.h"
#include "CustomerList.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "SoundManager.h"

namespace dumoGame::screens {

NewCustomerScreen::NewCustomerScreen(GameRoot* gameRoot, double customerIndex)
    : root(gameRoot), customer(customerIndex) {
    setupScreen();
}

void NewCustomerScreen::setupScreen() {
    root->soundManager->stopMusic();
    root->soundManager->playSound("customer_overjoyed.wav", false, -1, 0);
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    if (!clip) return;
    std::unique_ptr<engine::MovieClip> runner = buildCustomerFigure(*root, newCustomerFigure(customer), customer, 1);
    engine::MovieClip* holder = clip->getChildByName("charholder");
    // The holder takes ownership, and figure keeps only a plain pointer to it. Without a holder
    // the runner is destroyed when this method ends and figure stays null.
    if (runner && holder) figure = holder->attach("", std::move(runner));
    const data::CustomerDataFile* entry = root->customers->getCustomer(customer);
    const std::string skill = entry ? entry->specialMove : "none";
    if (engine::MovieClip* skillBox = clip->getChildByName("skillbox")) {
        if (skill != "none") {
            skillBox->visible = true;
            skillBox->gotoLabel(skill, false);
        } else {
            skillBox->visible = false;
            skillBox->playing = false;
        }
    }
    clip->setText("name_txt", root->customers->getCustomerName(customer));
}

void NewCustomerScreen::updateScreen() {
    // currentFrame counts from 0, so a clip of 50 frames ends the screen at frame 49.
    if (!clip || clip->currentFrame + 1 != int32_t(clip->timeline->frameCount)) return;
    root->setScreen("MainMenu", ScreenArgs{"map", -1, false});
    root->closeNewCustomerScreen();
}

void NewCustomerScreen::removeScreen() {
    if (figure) {
        // The holder is a child of clip, so the figure has to come out before clip itself is
        // detached.
        if (engine::MovieClip* holder = clip ? clip->getChildByName("charholder") : nullptr) holder->detach(figure);
        figure = nullptr;
    }
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
