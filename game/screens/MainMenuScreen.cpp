/*
 * Builds the menu once and then moves between its panels by a slide that advances one step per
 * update. showPanel only names a target and raises a flag; slidePanels moves both panels, and the
 * target becomes the current panel when it arrives. Leaving takes the same slide with the target
 * "none", or the character panel's iris when a level starts. Flags set beforehand tell
 * finishTransition whether to start a level, quit one or resume. Handlers registered on the root
 * capture this object, so removeScreen has to run before it goes away.
 */
#include "MainMenuScreen.h"

#include <cmath>

#include <SDL3/SDL_log.h>

#include "DataManager.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "Transform.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// showPanel hides each of these before it shows the two that slide, so a panel left out of the
// list would stay on screen. "blackbg" and "confirmquit" are absent and are handled on their own.
constexpr const char* kPanels[] = {"map", "info", "character", "baddies", "controls", "medals", "credits", "help"};
// Outside links of the original release, never shown.
constexpr const char* kCreditLinks[] = {"corvane1_btn", "corvane2_btn", "links", "facebook_btn", "twitter_btn"};
// A panel rises from below the 416-unit stage and leaves above it.
constexpr double kPanelBelow = 480;
constexpr double kPanelAbove = -480;

// The action is both the stem of the clip names, as in "jump_txt" and "jump_btn", and the name
// given to setKeyBinding; the second field is the key under which the bound key's name is looked
// up.
struct ControlRow {
    const char* action;
    const char* keyCodeKey;
};
constexpr ControlRow kControls[] = {{"attack", "keyCodeAttack"}, {"jump", "keyCodeJump"}, {"down", "keyCodeDown"},
                                    {"up", "keyCodeUp"},         {"left", "keyCodeLeft"}, {"right", "keyCodeRight"}};

void showAt(engine::MovieClip* panel, double y) {
    if (!panel) return;
    panel->visible = true;
    panel->hasPosition = true;
    panel->y = float(y);
}

// Accepts null, so callers can pass the result of a lookup directly.
void stopAt(engine::MovieClip* clip, const std::string& label) {
    if (clip) clip->gotoLabel(label, false);
}

}  // namespace

MainMenuScreen::MainMenuScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer, const ScreenArgs& screenArgs)
    : root(gameRoot), layer(parentLayer), args(screenArgs) {
    setupScreen();
}

void MainMenuScreen::setupScreen() {
    chooseCharacter = args.chooseCharacter;
    // A negative area means none was given, and chosenLevel keeps its -1.
    if (args.area >= 0) chosenLevel = args.area;
    // Comes before the setup calls, since they find their panels through this clip.
    clip = layer->attach("", engine::MovieClip::create(root->symbols, kSymbol));

    // Each name registered here also stands in removeScreen's list; one missing there would leave
    // a handler pointing at a screen that is gone.
    root->addActionHandler("clickCredits", [this] { showPanel("credits"); });
    root->addActionHandler("clickMedals", [this] { showPanel("medals"); });
    root->addActionHandler("clickBaddies", [this] { showPanel("baddies"); });
    root->addActionHandler("clickControls", [this] { showPanel("controls"); });
    root->addActionHandler("clickHelp", [this] { showPanel("help"); });
    root->addActionHandler("clickExit", [this] { exitToTitle(); });
    root->addActionHandler("clickStartLevel", [this] { startChosenLevel(); });
    root->addActionHandler("clickBackToMap", [this] {
        root->hideTrainingTip(false);
        root->setScreen("MainMenu", ScreenArgs{"map", -1, false});
    });
    root->addActionHandler("clickInfo", [this] { showPanel("info"); });
    root->addActionHandler("clickBackToGame", [this] {
        if (engine::MovieClip* backdrop = panel("blackbg")) backdrop->visible = false;
        closeMenu();
    });
    root->addActionHandler("clickQuit", [this] { askQuitLevel(); });

    // Goes before showPanel at the end, which reads newAreaRevealed.
    setupMap(true);
    if (chooseCharacter)
        setupCharacter(true);
    else
        setupInfo(true);
    setupBaddies(true);
    setupControls(true);
    if (engine::MovieClip* credits = panel("credits"))
        for (const char* link : kCreditLinks)
            if (engine::MovieClip* child = credits->getChildByName(link)) child->visible = false;
    setupHelp(true);
    setupMedals(true);
    setupConfirmQuit(true);

    // Coming back from a level starts the menu music; between menu screens it keeps running.
    if (!root->dataManager->currentRoom) root->soundManager->playMusic("AlternateTrack", 1, 0, "outin");
    // currentPanel is still empty, so the first panel rises with nothing sliding out.
    showPanel(args.panel.empty() ? "map" : args.panel);
}

engine::MovieClip* MainMenuScreen::panel(const char* name) const {
    return clip ? clip->getChildByName(name) : nullptr;
}

void MainMenuScreen::updateScreen() {
    if (panelSliding) slidePanels();
    if (characterPanelActive && clip) updateCharacterPanel();
    // Tested again after the slide, which can end in finishTransition and a change of screen;
    // removeScreen sets the clip to null.
    if (!clip) return;
    if (pageTurnActive) updateBadgePageTurn();
    updateHelpScrolling();
}

void MainMenuScreen::removeScreen() {
    root->dismissTrainingTip("nowarpkeys", false);
    for (const char* action : {"clickCredits", "clickMedals", "clickBaddies", "clickControls", "clickHelp",
                               "clickExit", "clickStartLevel", "clickBackToMap", "clickInfo", "clickBackToGame",
                               "clickQuit"})
        root->removeActionHandler(action);
    // Mirrors the choice in setupScreen: the info panel was built only when the character panel
    // was not.
    if (!chooseCharacter) setupInfo(false);
    setupConfirmQuit(false);
    // The dialogs hang on the layer, so detaching the menu's clip would not take them along.
    closeExitChoice();
    closeLevelRefusal();
    layer->detach(clip);
    clip = nullptr;
}

// While a slide runs this still gives the old panel's title. A panel without an entry gives its
// own name.
std::string MainMenuScreen::getTitle() const {
    static const std::pair<const char*, const char*> kTitles[] = {
        {"map", "title.map"},           {"controls", "menu.controls"}, {"baddies", "menu.baddies"},
        {"credits", "menu.credits"},    {"medals", "menu.badges"},     {"help", "menu.help"},
        {"info", "title.area_info"},    {"character", "title.choose_your_character"}};
    for (const auto& [panel, key] : kTitles)
        if (currentPanel == panel) return key;
    return currentPanel;
}

void MainMenuScreen::showPanel(const std::string& name) {
    // Asking for the current panel does nothing, even during a slide away from it. Another name
    // given in mid-slide starts over: the old panel returns to 0 and the new one begins at 480.
    if (name == currentPanel) return;
    targetPanel = name;
    if (clip) {
        for (const char* name : kPanels)
            if (engine::MovieClip* child = clip->getChildByName(name)) child->visible = false;
        if (!currentPanel.empty()) showAt(clip->getChildByName(currentPanel), 0);
        if (targetPanel != "none") showAt(clip->getChildByName(targetPanel), kPanelBelow);
    }
    // A control left waiting would otherwise take a key after its panel has gone.
    if (currentPanel == "controls") cancelKeyWait();
    if (targetPanel == "help") drawHelpKeys();
    if (targetPanel == "map" && newAreaRevealed) root->soundManager->playSound("checkpoint.wav", false, -1, 0);
    panelSliding = true;
}

// Each tick covers a fixed share of the distance left, so the panels slow down as they near their
// places. A panel that cannot be found counts as having arrived.
void MainMenuScreen::slidePanels() {
    engine::MovieClip* outgoing = clip && !currentPanel.empty() ? clip->getChildByName(currentPanel) : nullptr;
    double remaining = 0;
    if (outgoing) {
        remaining = kPanelAbove - double(outgoing->y);
        // With a divisor of 2 the old panel goes from 0 to -240, -360, -420 and so on.
        outgoing->y = float(double(outgoing->y) + remaining / slideDivisor);
        outgoing->hasPosition = true;
    }
    if (targetPanel == "none") {
        // The distance is the one measured before this tick's step. It halves from 480 to 0.94 by
        // the tenth tick, which ends the slide.
        if (std::fabs(remaining) > 1) return;
        panelSliding = false;
        if (closing) finishTransition();
        return;
    }
    engine::MovieClip* incoming = clip ? clip->getChildByName(targetPanel) : nullptr;
    const double distance = incoming ? 0 - double(incoming->y) : 0;
    if (incoming) {
        incoming->y = float(double(incoming->y) + distance / slideDivisor);
        incoming->hasPosition = true;
    }
    if (std::fabs(distance) > 1) return;
    // Removes the last fraction, which halving would never quite use up.
    if (incoming) incoming->y = 0;
    // Reads targetPanel, so it comes before the name is cleared; getTitle reads currentPanel, so
    // the title is set after the swap.
    showPanelTips();
    if (outgoing) outgoing->visible = false;
    currentPanel = targetPanel;
    targetPanel.clear();
    panelSliding = false;
    root->apiMenu.setTitle(root->lang, getTitle());
    root->apiMenu.hideEmptyBottomPanel(currentPanel == "credits");
}

void MainMenuScreen::closeMenu() {
    // Tells slidePanels to call finishTransition once the panel is out.
    closing = true;
    root->apiMenu.clear();
    showPanel("none");
}

void MainMenuScreen::finishTransition() {
    if (startLevelPending) {
        SDL_Log(">>>>>>>>>>>>>>>>>>>>>>>>>> SETUP GAME");
        // Set ahead of createLevelObjects, so the chosen level is in place when the objects are
        // made.
        root->levelNumber = chosenLevel;
        root->createLevelObjects();
        root->setScreen("", ScreenArgs{});
        return;
    }
    if (quitLevelPending) {
        if (!root->soundManager->muted) root->soundManager->unmute(false);
        if (root->playState) {
            // The play time is added and saved before destroyLevelObjects runs.
            root->userData->totalTime += root->playState->playTime;
            SDL_Log("(Updated Time Played)");
        }
        root->userData->save("quitlevel");
        root->destroyLevelObjects();
        root->setScreen("MainMenu", ScreenArgs{"map", -1, false});
        return;
    }
    // Back to the game: the level objects resume only when a key was rebound meanwhile.
    if (root->playState) root->playState->unpause(keysChanged);
    root->setScreen("", ScreenArgs{});
}

void MainMenuScreen::showPanelTips() {
    const data::UserData& user = *root->userData;
    auto notDone = [&user](const char* tip) { return !user.isTrainingFlagSet(tip); };
    auto show = [this](const char* tip) { root->showTrainingTip(tip, false, "", "", "", -1); };
    // The tests form a chain, so at most one tip shows per arrival. The challenges tip waits until
    // "nowarpkeys" has been marked, and the styles tip needs a score in the third area and the
    // money for the current character's style 1.
    if (targetPanel == "character") {
        if (notDone("character") && user.countCustomersUnlocked() > 2) {
            show("character");
        } else if (notDone("challenges") && !notDone("nowarpkeys")) {
            show("challenges");
        } else if (notDone("styles") && user.getHighScore(2) > 0 &&
                   user.totalMoney >= root->dataManager->getOutfitPrice(user.whichCharacter, 1)) {
            show("styles");
        }
    } else if (targetPanel == "map") {
        // Held back while a new area is being unveiled, and until the last revealed area has a
        // score.
        if (notDone("nowarpkeys") && !newAreaRevealed && user.getHighScore(user.lastarearevealed) > 0)
            show("nowarpkeys");
    }
}

void MainMenuScreen::startChosenLevel() {
    // A level that cannot be set up would end its stage intro back on the
    // map with no word: the player is told why instead, and stays.
    if (const std::string fault = root->dataManager->setupFault(chosenLevel); !fault.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Level %s refused: %s",
                     engine::numberToString(chosenLevel).c_str(), fault.c_str());
        showLevelRefusal(fault);
        return;
    }
    // Set only after the fault check, so a refused level leaves the menu open and unchanged.
    startLevelPending = true;
    root->dismissTrainingTip("challenges", false);
    root->hideTrainingTip(false);
    std::vector<double>& used = root->userData->customersUsed;
    // The bounds test keeps a customer outside the saved list from being written.
    if (chosenCustomer >= 0 && chosenCustomer < double(used.size())) used[size_t(chosenCustomer)] = 1;
    // No slide is started here: the iris takes its place, and its end leads to finishTransition.
    closing = true;
    if (engine::MovieClip* character = panel("character"))
        if (engine::MovieClip* iris = character->getChildByName("iris")) iris->gotoLabel("irisout", true);
}

double MainMenuScreen::clipHeight(const engine::MovieClip& target) {
    // The limits start inside out, so a clip that draws nothing leaves maxY below minY and gives
    // 0, while one drawn from 10 to 40 gives 30.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    target.accumulateBounds(engine::Affine{}, minX, minY, maxX, maxY);
    return maxY > minY ? double(maxY) - double(minY) : 0;
}

engine::MovieClip* MainMenuScreen::controlsChild(const std::string& name) const {
    engine::MovieClip* controls = clip ? clip->getChildByName("controls") : nullptr;
    return controls ? controls->getChildByName(name) : nullptr;
}

void MainMenuScreen::refreshKeyNames() {
    engine::MovieClip* controls = clip ? clip->getChildByName("controls") : nullptr;
    if (!controls) return;
    for (const ControlRow& row : kControls)
        controls->setText(std::string(row.action) + "_txt", root->dataManager->getKeyName(row.keyCodeKey));
}

void MainMenuScreen::setupControls(bool build) {
    if (!build) return;
    refreshKeyNames();
    for (const ControlRow& row : kControls) {
        engine::MovieClip* button = controlsChild(std::string(row.action) + "_btn");
        if (!button) continue;
        // A copy for the handler to capture, independent of the loop's row.
        const std::string action = row.action;
        button->onClick = [this, action] { waitForKey(action); };
        button->onRollOver = [this, button] {
            // Pointer moves are ignored while any control waits, so they cannot wipe out the
            // "presskey" label.
            if (waitingAction == "none") stopAt(button, "rollover");
        };
        button->onRollOut = [this, button] {
            if (waitingAction == "none") stopAt(button, "click");
        };
        stopAt(button, "click");
    }
}

void MainMenuScreen::waitForKey(const std::string& action) {
    // One control waits at a time; clicks on the others are ignored until a key comes or the wait
    // is cancelled.
    if (waitingAction != "none") return;
    stopAt(controlsChild(action + "_btn"), "presskey");
    waitingAction = action;
}

// Expects a control to be waiting, since waitingAction names the one to bind. The wait ends
// whether or not the key is accepted.
void MainMenuScreen::keyPressed(int flashKeyCode) {
    const bool bound = root->userData->setKeyBinding(flashKeyCode, waitingAction);
    engine::MovieClip* button = controlsChild(waitingAction + "_btn");
    if (bound) {
        stopAt(button, "click");
        refreshKeyNames();
        // Kept until the menu closes, when finishTransition passes it to unpause.
        keysChanged = true;
    } else {
        // The player clicks again to retry.
        stopAt(button, "alreadyused");
    }
    waitingAction = "none";
}

void MainMenuScreen::cancelKeyWait() {
    if (waitingAction == "none") return;
    // Puts all six buttons back to "click", which also clears an "alreadyused" left by an earlier
    // try.
    for (const ControlRow& row : kControls) stopAt(controlsChild(std::string(row.action) + "_btn"), "click");
    waitingAction = "none";
}

}  // namespace dumoGame::screens
