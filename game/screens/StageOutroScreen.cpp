/*
 * Plays the scene between a beaten level and what follows it. setupScreen fills the clip once from
 * the level's results in the user data, and updateScreen then waits for the clip's last frame
 * before it opens the next screen and closes this one. The figures belong to the clip they are
 * attached to; the pointers kept here serve to detach them in removeScreen.
 */
#include "StageOutroScreen.h"

#include <string>

#include "CustomerFigure.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "ScreenClips.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// The rescued customer falls upside down, off to the left of the played one.
constexpr float kRescuedX = -640;
constexpr float kRescuedY = 100;
constexpr float kUpsideDown = 180;
constexpr int kWarpCoinClips = 3;
constexpr int kCoinClips = 8;
constexpr double kCoinsPerClip = 10;

}  // namespace

StageOutroScreen::StageOutroScreen(GameRoot* gameRoot) : root(gameRoot) { setupScreen(); }

void StageOutroScreen::setupScreen() {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    if (!clip) return;
    clip->hasPosition = true;
    clip->x = kStageCentreX;
    clip->y = kStageCentreY;
    engine::MovieClip* inside = clip->getChildByName("inside");

    const data::UserData& user = *root->userData;
    // Both figures hold the played customer's weapon.
    const FigureSettings settings = trappedFigure(*root);
    if (std::unique_ptr<engine::MovieClip> figure =
            buildCustomerFigure(*root, settings, user.whichCharacter, user.style)) {
        figure->gotoFrame(0, false);
        figure->gotoLabel("fall", false);
        // Without "inside" the figure is not handed over: it is destroyed at the end of this block
        // and playerFigure stays null.
        if (inside) playerFigure = inside->attach("", std::move(figure));
    }
    // Roster index 0, the first customer, is never a rescued one.
    if (user.levelRescuedCustomer > 0 && !user.rescuedWasUnlocked) {
        if (std::unique_ptr<engine::MovieClip> figure =
                buildCustomerFigure(*root, settings, user.levelRescuedCustomer, 1)) {
            figure->gotoFrame(0, false);
            figure->gotoLabel("fall", false);
            figure->rotation = kUpsideDown;
            figure->hasPosition = true;
            figure->x = kRescuedX;
            figure->y = kRescuedY;
            if (inside) rescuedFigure = inside->attach("", std::move(figure));
        }
    }
    if (inside) showCoins(*inside);
}

void StageOutroScreen::showCoins(engine::MovieClip& inside) const {
    const data::UserData& user = *root->userData;
    for (int i = 1; i <= kWarpCoinClips; ++i)
        setVisible(inside.getChildByName("warpcoin" + std::to_string(i)), user.levelWarpCoins >= i);
    // 25 coins show coin1 and coin2, since coin3 needs 30; from 80 on all eight show.
    for (int n = kCoinClips; n >= 1; --n)
        setVisible(inside.getChildByName("coin" + std::to_string(n)), user.levelCoins >= kCoinsPerClip * n);
    // This must follow the loop, which hides coin1 below 10 coins: with 7 coins this line shows it
    // again.
    if (user.levelCoins > 0) setVisible(inside.getChildByName("coin1"), true);
}

void StageOutroScreen::updateScreen() {
    // Without a clip there is no scene to wait for, so the first update hands on at once.
    if (clip && clip->currentFrame + 1 != int32_t(clip->timeline->frameCount)) return;
    handOn(*root);
    root->closeStageOutroScreen();
}

// Being static and given the root, this can be called where no outro screen exists.
void StageOutroScreen::handOn(GameRoot& root) {
    if (root.dataManager->levelNumber != kLastLevel)
        root.setScreen("EndOfDay", ScreenArgs{"", -1, false});
    else
        root.showParadeScreen(true);
}

void StageOutroScreen::removeScreen() {
    engine::MovieClip* inside = clip ? clip->getChildByName("inside") : nullptr;
    // The loop goes over the members' addresses so that both are set to null even when "inside" is
    // missing.
    for (engine::MovieClip** figure : {&playerFigure, &rescuedFigure}) {
        if (*figure && inside) inside->detach(*figure);
        *figure = nullptr;
    }
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
