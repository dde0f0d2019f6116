// Screen switching: the API screens opened by name, the other screens opened
// and closed by their own operations, the per-tick screen update and the
// training tip. A closed screen is parked, never deleted inside its own update
// or handler: the next updateScreens deletes it.
#include <SDL3/SDL_log.h>

#include "BossIntroScreen.h"
#include "ChallengeManager.h"
#include "DataManager.h"
#include "GameHUD.h"
#include "Game.h"
#include "GameEndingScreen.h"
#include "GameIntroScreen.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogoScreen.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "NewCustomerScreen.h"
#include "ParadeScreen.h"
#include "RenderContext.h"
#include "ScoreTallyScreen.h"
#include "ScreenClips.h"
#include "SlotSelectScreen.h"
#include "SplashScreen.h"
#include "StageIntroScreen.h"
#include "StageOutroScreen.h"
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

// A screen is built from one exported symbol. Without it the screen is not
// opened but counts as finished at once: the game goes on to what would
// follow it instead of waiting on a screen that cannot show.
bool hasSymbol(const engine::SymbolLibrary* library, const char* symbol, const std::string& screen) {
    const int id = library ? library->findClassId(symbol) : -1;
    if (id >= 0 && library->findTimeline(uint16_t(id))) return true;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Screen %s passed over: the symbol %s is missing", screen.c_str(),
                symbol);
    return false;
}

// The panel layout of every API screen but the title screen.
constexpr engine::ApiMenuLayout kMenuLayout{43, 101, true, true};

// Opens a screen that is not an API screen; one of its kind still open is
// closed first. Without its symbol, `finished` does what its end would do.
template <typename Screen, typename Make, typename Finished>
void openScreen(const GameRoot& root, std::unique_ptr<Screen>& slot, std::unique_ptr<Screen>& retired,
                const char* name, Make make, Finished finished) {
    park(slot, retired);
    if (!hasSymbol(root.symbols, Screen::kSymbol, name)) {
        finished();
        return;
    }
    SDL_Log("Screen: %s", name);
    slot = make();
}

}  // namespace

void GameRoot::setScreen(const std::string& name, const ScreenArgs& args) {
    park(splashScreen, retiredScreens.splashScreen);
    park(slotSelectScreen, retiredScreens.slotSelectScreen);
    park(mainMenuScreen, retiredScreens.mainMenuScreen);
    park(scoreTallyScreen, retiredScreens.scoreTallyScreen);
    apiMenu.clear();
    SDL_Log("API screen: %s", name.c_str());
    apiScreen = name;
    engine::MovieClip* layer = screenLayer.get();
    if (name == "SplashScreen") {
        if (!hasSymbol(symbols, screens::SplashScreen::kSymbol, name)) {
            setScreen("SlotSelect", ScreenArgs{});
            return;
        }
        splashScreen = std::make_unique<screens::SplashScreen>(this, layer);
        apiMenu.build(symbols, text, lang, "", {{0, "menu.play", "clickStart"}, {1, "menu.credits", "clickCredits"}},
                      engine::ApiMenuLayout{73, 120, true, true});
        return;
    }
    if (name == "SlotSelect" && hasSymbol(symbols, screens::SlotSelectScreen::kSymbol, name)) {
        slotSelectScreen = std::make_unique<screens::SlotSelectScreen>(this, layer);
        apiMenu.build(symbols, text, lang, "title.choose_slot", {{2, "menu.back", "clickBack"}}, kMenuLayout);
        return;
    }
    if ((name == "MainMenu" || name == "MapSelectMenu" || name == "PauseMenu") &&
        hasSymbol(symbols, screens::MainMenuScreen::kSymbol, name)) {
        mainMenuScreen = std::make_unique<screens::MainMenuScreen>(this, layer, args);
        std::vector<engine::ApiMenuItem> buttons;
        if (name == "MainMenu") {
            buttons = {{1, "menu.baddies", "clickBaddies"}, {1, "menu.badges", "clickMedals"},
                       {1, "menu.controls", "clickControls"}, {1, "menu.help", "clickHelp"},
                       {1, "menu.credits", "clickCredits"},   {2, "menu.quit", "clickExit"}};
        } else if (name == "MapSelectMenu") {
            buttons = {{0, "menu.start_level", "clickStartLevel"}, {1, "menu.back_to_map", "clickBackToMap"}};
        } else {
            buttons = {{0, "menu.back_to_game", "clickBackToGame"}, {1, "menu.info", "clickInfo"},
                       {1, "menu.baddies", "clickBaddies"},         {1, "menu.badges", "clickMedals"},
                       {1, "menu.controls", "clickControls"},       {1, "menu.help", "clickHelp"},
                       {1, "menu.credits", "clickCredits"},         {2, "menu.quit_level", "clickQuit"}};
        }
        apiMenu.build(symbols, text, lang, mainMenuScreen->getTitle(), buttons, kMenuLayout);
        return;
    }
    if (name == "EndOfDay") {
        if (!hasSymbol(symbols, screens::ScoreTallyScreen::kSymbol, name)) {
            setScreen("MainMenu", ScreenArgs{"map", -1, false});
            return;
        }
        scoreTallyScreen = std::make_unique<screens::ScoreTallyScreen>(this, layer);
        apiMenu.build(symbols, text, lang, "title.level_complete",
                      {{2, "menu.quit", "clickQuit"}, {0, "menu.continue", "clickContinue"}}, kMenuLayout);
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
    const engine::Affine identity;
    if (overlayLayer->hitTest(identity, pointer.x, pointer.y)) {
        overlayLayer->updatePointer(identity, pointer);
    } else if (hudTakesPointer()) {
        const double extra = levelView ? levelView->widescreenExtra : 0;
        hud->hudClip->updatePointer(identity, hud->mapPointer(pointer, extra));
    } else if (!menuTookPointer) {
        screenLayer->updatePointer(identity, pointer);
    }

    screenLayer->advanceFrame();
    // Each slot is read at its turn: a screen opened earlier in this tick is
    // updated when its slot comes later, a screen closed earlier is not.
    if (splashScreen) splashScreen->updateScreen();
    if (slotSelectScreen) slotSelectScreen->updateScreen();
    if (mainMenuScreen) mainMenuScreen->updateScreen();
    if (gameIntroScreen) gameIntroScreen->updateScreen();
    if (stageIntroScreen) stageIntroScreen->updateScreen();
    if (stageOutroScreen) stageOutroScreen->updateScreen();
    if (scoreTallyScreen) scoreTallyScreen->updateScreen();
    if (newCustomerScreen) newCustomerScreen->updateScreen();
    if (bossIntroScreen) bossIntroScreen->updateScreen();
    if (logoScreen) logoScreen->updateScreen();
    if (paradeScreen) paradeScreen->updateScreen();
    if (gameEndingScreen) gameEndingScreen->updateScreen();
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

engine::ShownBoxes GameRoot::shownBoxes(float widescreenOffset) const {
    engine::ShownBoxes boxes;
    if (hudTakesPointer()) hud->shownBoxes(levelView ? levelView->widescreenExtra : 0, boxes);
    const auto into = [widescreenOffset](std::vector<SDL_FRect>& list) {
        return [&list, widescreenOffset](float minX, float minY, float maxX, float maxY) {
            list.push_back({minX + widescreenOffset, minY, maxX - minX, maxY - minY});
        };
    };
    const engine::Affine identity;
    screenLayer->forEachPointerTarget(identity, into(boxes.buttons));
    overlayLayer->forEachPointerTarget(identity, into(boxes.buttons));
    for (const engine::ApiMenu::Button& b : apiMenu.buttons)
        boxes.buttons.push_back({b.x + widescreenOffset, b.y, b.width, b.height});
    if (const SDL_FRect title = apiMenu.titleBox(); title.w > 0)
        boxes.texts.push_back({title.x + widescreenOffset, title.y, title.w, title.h});
    // Not only the buttons: the titles, boxes and texts of the screens too,
    // but not the backdrops as large as the stage behind them.
    const SDL_FRect stage{0, 0, 2 * screens::kStageCentreX, 2 * screens::kStageCentreY};
    for (const engine::MovieClip* layer : {screenLayer.get(), popupLayer.get(), overlayLayer.get()})
        layer->forEachShownPart(identity, stage, text, into(boxes.texts));
    return boxes;
}

bool GameRoot::hudTakesPointer() const {
    return apiScreen.empty() && !isBusy() && dataManager->currentRoom && hud && hud->hudClip && hud->hudClip->visible;
}

bool GameRoot::isBusy() const {
    return !apiScreen.empty() || stageIntroScreen || gameIntroScreen || stageOutroScreen || newCustomerScreen ||
           bossIntroScreen || logoScreen || paradeScreen || gameEndingScreen;
}

// A screen of the kind still open is closed properly, not deleted: deleted
// without its removal it would leave its clip on the layer, and it may be the
// caller.
void GameRoot::showLogoScreen() {
    openScreen(
        *this, logoScreen, retiredScreens.logoScreen, "LogoScreen",
        [this] { return std::make_unique<screens::LogoScreen>(this); },
        [this] { setScreen("SplashScreen", ScreenArgs{}); });
}

void GameRoot::showGameIntroScreen() {
    openScreen(
        *this, gameIntroScreen, retiredScreens.gameIntroScreen, "GameIntroScreen",
        [this] { return std::make_unique<screens::GameIntroScreen>(this); },
        [this] {
            levelNumber = 0;
            createLevelObjects();
        });
}

void GameRoot::showNewCustomerScreen(double customerIndex) {
    openScreen(
        *this, newCustomerScreen, retiredScreens.newCustomerScreen, "NewCustomerScreen",
        [this, customerIndex] { return std::make_unique<screens::NewCustomerScreen>(this, customerIndex); },
        [this] { setScreen("MainMenu", ScreenArgs{"map", -1, false}); });
}

void GameRoot::showStageIntroScreen() {
    openScreen(
        *this, stageIntroScreen, retiredScreens.stageIntroScreen, "StageIntroScreen",
        [this] { return std::make_unique<screens::StageIntroScreen>(this); },
        [this] { startLevelFromMenu(); });
}

void GameRoot::showStageOutroScreen() {
    openScreen(
        *this, stageOutroScreen, retiredScreens.stageOutroScreen, "StageOutroScreen",
        [this] { return std::make_unique<screens::StageOutroScreen>(this); },
        [this] { screens::StageOutroScreen::handOn(*this); });
}

void GameRoot::showBossIntroScreen() {
    openScreen(
        *this, bossIntroScreen, retiredScreens.bossIntroScreen, "BossIntroScreen",
        [this] { return std::make_unique<screens::BossIntroScreen>(this); }, [this] { beginPlay(); });
}

void GameRoot::showParadeScreen(bool) {
    if (paradeScreen) return;
    openScreen(
        *this, paradeScreen, retiredScreens.paradeScreen, "ParadeScreen",
        [this] { return std::make_unique<screens::ParadeScreen>(this); }, [this] { showGameEndingScreen(); });
}

void GameRoot::showGameEndingScreen() {
    openScreen(
        *this, gameEndingScreen, retiredScreens.gameEndingScreen, "GameEndingScreen",
        [this] { return std::make_unique<screens::GameEndingScreen>(this); },
        [this] { setScreen("EndOfDay", ScreenArgs{"", -1, false}); });
}

void GameRoot::closeLogoScreen() { park(logoScreen, retiredScreens.logoScreen); }
void GameRoot::closeGameIntroScreen() { park(gameIntroScreen, retiredScreens.gameIntroScreen); }
void GameRoot::closeStageIntroScreen() { park(stageIntroScreen, retiredScreens.stageIntroScreen); }
void GameRoot::closeBossIntroScreen() { park(bossIntroScreen, retiredScreens.bossIntroScreen); }
void GameRoot::closeNewCustomerScreen() { park(newCustomerScreen, retiredScreens.newCustomerScreen); }
void GameRoot::closeStageOutroScreen() { park(stageOutroScreen, retiredScreens.stageOutroScreen); }
void GameRoot::closeParadeScreen() { park(paradeScreen, retiredScreens.paradeScreen); }
void GameRoot::closeGameEndingScreen() { park(gameEndingScreen, retiredScreens.gameEndingScreen); }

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
