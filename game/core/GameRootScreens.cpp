// Screen switching: the API screens opened by name, the other screens opened
// and closed by their own operations, the per-tick screen update and the
// training tip. A closed screen is parked, never deleted inside its own update
// or handler: the next updateScreens deletes it.
#include <SDL3/SDL_log.h>

#include "ChallengeManager.h"
#include "DataManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogoScreen.h"
#include "MovieClip.h"
#include "RenderContext.h"
#include "SplashScreen.h"
#include "SymbolLibrary.h"
#include "TrainingTip.h"
#include "UserData.h"

namespace dumoGame {

namespace {

// Takes an open screen down and parks it; a screen parked before in that
// slot is deleted now.
template <typename Screen>
void park(std::unique_ptr<Screen>& slot, std::unique_ptr<Screen>& retired) {
    if (!slot) return;
    slot->removeScreen();
    retired = std::move(slot);
}

// A screen is built from one exported symbol; without it the screen is not opened.
bool hasSymbol(const engine::SymbolLibrary* library, const char* symbol, const std::string& screen) {
    const int id = library ? library->findClassId(symbol) : -1;
    if (id >= 0 && library->findTimeline(uint16_t(id))) return true;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Screen %s not opened: the symbol %s is missing", screen.c_str(),
                symbol);
    return false;
}

}  // namespace

void GameRoot::setScreen(const std::string& name, const ScreenArgs&) {
    park(splashScreen, retiredScreens.splashScreen);
    apiMenu.clear();
    SDL_Log("API screen: %s", name.c_str());
    apiScreen = name;
    if (name == "SplashScreen" && hasSymbol(symbols, screens::SplashScreen::kSymbol, name)) {
        splashScreen = std::make_unique<screens::SplashScreen>(this, screenLayer.get());
        apiMenu.build(symbols, text, lang, "", {{0, "menu.play", "clickStart"}, {1, "menu.credits", "clickCredits"}},
                      engine::ApiMenuLayout{73, 120, true, true});
        return;
    }
    apiScreen.clear();
}

bool GameRoot::updateScreens(const engine::PointerState& pointerState) {
    pointer = pointerState;

    retiredScreens.clear();
    engine::MovieClip::flushDeferredDeletes();

    const bool menuTookPointer =
        apiMenu.handlePointer(pointer, [this](const std::string& action) { dispatchAction(action); });
    const bool hudMayTakePointer = apiScreen.empty() && !isBusy() && dataManager->currentRoom && hud &&
                                   hud->hudClip && hud->hudClip->visible;
    const engine::Affine identity;
    if (overlayLayer->hitTest(identity, pointer.x, pointer.y)) {
        overlayLayer->updatePointer(identity, pointer);
    } else if (hudMayTakePointer) {
        const double extra = levelView ? levelView->widescreenExtra : 0;
        hud->hudClip->updatePointer(identity, hud->mapPointer(pointer, extra));
    } else if (!menuTookPointer) {
        screenLayer->updatePointer(identity, pointer);
    }

    screenLayer->advanceFrame();
    // Each slot is read at its turn: a screen opened earlier in this tick is
    // updated when its slot comes later, a screen closed earlier is not.
    if (splashScreen) splashScreen->updateScreen();
    if (logoScreen) logoScreen->updateScreen();
    popupLayer->advanceFrame();
    overlayLayer->advanceFrame();
    challengeManager->update();
    if (trainingTip) trainingTip->update();
    return isBusy();
}

void GameRoot::render(engine::RenderContext& context, float widescreenOffset) {
    context.masks = masks;
    // On a widened stage the layers keep to the 700-unit stage in its middle.
    const engine::Affine layer{1, 0, 0, 1, widescreenOffset, 0};
    const engine::ColorTransform identity;
    // A tip on the popup layer is drawn over the menu bar, below its top panel.
    engine::MovieClip* tip = trainingTip && !trainingTip->onStage && apiMenu.built ? trainingTip->clip : nullptr;
    if (tip && !tip->visible) tip = nullptr;
    if (tip) tip->visible = false;
    screenLayer->render(context, layer, identity);
    popupLayer->render(context, layer, identity);
    overlayLayer->render(context, layer, identity);
    apiMenu.draw(context, widescreenOffset);
    if (!tip) return;
    tip->visible = true;
    const float below = apiMenu.layout.showTop ? apiMenu.layout.topHeight : 0;
    tip->render(context, engine::Affine{1, 0, 0, 1, widescreenOffset, below}, identity);
}

bool GameRoot::isBusy() const {
    return !apiScreen.empty() || stageIntroScreen || gameIntroScreen || stageOutroScreen || newCustomerScreen ||
           bossIntroScreen || logoScreen || paradeScreen || gameEndingScreen;
}

void GameRoot::showLogoScreen() {
    // An open logo screen is closed properly first: deleted without its
    // removal, it would leave its clip on the layer.
    park(logoScreen, retiredScreens.logoScreen);
    if (!hasSymbol(symbols, screens::LogoScreen::kSymbol, "LogoScreen")) return;
    SDL_Log("Screen: LogoScreen");
    logoScreen = std::make_unique<screens::LogoScreen>(this);
}

void GameRoot::closeLogoScreen() { park(logoScreen, retiredScreens.logoScreen); }

bool GameRoot::showTrainingTip(const std::string& tipId, bool onStage, const std::string& key1,
                               const std::string& key2, const std::string& key3, double duration) {
    if (!userData->isTrainingFlagName(tipId) || userData->isTrainingFlagSet(tipId)) return false;
    if (trainingTip) {
        trainingTip->removeClip();
        trainingTip.reset();
    }
    trainingTip = std::make_unique<screens::TrainingTip>(this, tipId, onStage, key1, key2, key3, duration);
    return true;
}

void GameRoot::hideTrainingTip(bool slideOut) {
    if (!trainingTip) return;
    if (slideOut) {
        trainingTip->dismiss();
        return;
    }
    trainingTip->removeClip();
    trainingTip.reset();
}

bool GameRoot::dismissTrainingTip(const std::string& tipId, bool slideOut) {
    if (!trainingTip || trainingTip->tipId != tipId) return false;
    userData->setTrainingFlag(tipId);
    hideTrainingTip(slideOut);
    return true;
}

}  // namespace dumoGame
