#pragma once
// The API screens "MainMenu", "MapSelectMenu" and "PauseMenu": the hub between
// levels and the pause menu. One panel is on show at a time ("map", "info",
// "character", "baddies", "controls", "medals", "credits", "help"); a change of
// panel slides the old one up and out while the new one rises into place. The
// map opens an area on the character panel, where the customer and outfit are
// chosen and the level starts behind an iris.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "ScreenArgs.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class MainMenuScreen {
public:
    static constexpr const char* kSymbol = "mainMenuMC";

    MainMenuScreen(GameRoot* gameRoot, engine::MovieClip* parentLayer, const ScreenArgs& screenArgs);
    MainMenuScreen(const MainMenuScreen&) = delete;
    MainMenuScreen& operator=(const MainMenuScreen&) = delete;

    // The clip, the handlers of the menu bar's actions, the panels, the music and the first panel.
    void setupScreen();
    // Once per logic tick from the root's screen update.
    void updateScreen();
    // Unregisters the screen's handlers and takes its clips off the layer.
    void removeScreen();
    // The Lang key of the title of the panel on show.
    std::string getTitle() const;

    // Starts the slide to the named panel; "none" slides the menu out to close it.
    void showPanel(const std::string& name);
    void slidePanels();
    // Takes the menu bar away and slides the menu out.
    void closeMenu();
    // Runs once the closing slide or iris has ended: starts the chosen level,
    // quits the level, or goes back to it.
    void finishTransition();
    // The training tips of the panel that has just arrived.
    void showPanelTips();
    // Marks the chosen customer as used and closes the character panel's iris.
    void startChosenLevel();

    // The map panel: one button per area that can be reached, with its ring,
    // ribbon and challenge bubble, and the player's totals. With build false, nothing.
    void setupMap(bool build);
    // Opens the area on the character panel of a new "MapSelectMenu".
    void chooseArea(double area);
    // The bubble of the area's six challenges, over its button.
    void showAreaBubble(double area);

    // The character panel: the chosen area with its challenges, the customers,
    // the outfit styles and the figure. With build false its step stops.
    void setupCharacter(bool build);
    // The info panel: the level played with its challenges and totals, and
    // the played customer. With build false its figure is taken away.
    void setupInfo(bool build);
    // Shows the customer in the style on the character panel and makes them the played ones.
    void selectCustomer(double customer, double style);
    // A thumbnail pressed: the customer in their highest owned style.
    void pickCustomer(double customer);
    // A style button pressed (1 to 3): chosen when owned, else bought when affordable.
    void pickStyle(double style);
    // The frames and prices of the three style buttons.
    void refreshStyleButtons();
    // One tick of the character panel: figures walk in and off; the closed iris starts the level.
    void updateCharacterPanel();
    // Re-dresses the standing figure (restyle), or sends it off and brings in
    // the chosen customer's.
    void refreshCharacterFigure(bool restyle);

    // The controls panel: rebinding the six keyboard controls.
    void setupControls(bool build);
    void waitForKey(const std::string& action);
    // Binds the Flash key code to the control waiting for a key.
    void keyPressed(int flashKeyCode);
    void cancelKeyWait();

    // The baddies panel: a thumbnail per kind of enemy defeated, and the
    // detail of one kind. With build false, nothing.
    void setupBaddies(bool build);
    void showBaddieDetail(double index);

    // The badges panel, eight badges a page. With build false only the page state is reset.
    void setupMedals(bool build);
    // Fills the slots of the page and brings the page in.
    void fillBadgePage();
    // One tick of a page turn: refills the page while it is out of view, ends the turn once it is in.
    void updateBadgePageTurn();
    // The next (+1) or previous (-1) page, unless a turn is running.
    void turnBadgePage(double direction);

    // The help panel: the topics' tabs in a scrolling column and the chosen
    // topic's page in a scrolling area. With build false, nothing.
    void setupHelp(bool build);
    void showHelpTopic(double topic);
    // The key badges of the page on show, from the current key bindings.
    void drawHelpKeys();
    // An arrow of a scroll bar pressed: -1 up, +1 down.
    void scrollSideText(double direction);
    void scrollMainText(double direction);
    // A scroll button pressed: it follows the pointer while the button is held.
    void startSideDrag();
    void startMainDrag();
    // One tick of arrow scrolling, and of dragging.
    void stepSideText();
    void stepMainText();
    void dragSideText();
    void dragMainText();
    // The height of what the clip draws, 0 when it draws nothing.
    static double clipHeight(const engine::MovieClip& target);

    // The pause menu's quit confirmation in "confirmquit". With build false its buttons are taken away.
    void setupConfirmQuit(bool build);
    // The bar's quit: asks first.
    void askQuitLevel();
    void confirmQuitLevel();
    void refuseQuitLevel();
    // The bar's exit, and the exit choice's title-screen button: opens the
    // choice, or with it open goes to the title screen.
    void exitToTitle();
    // Opens the exit choice: title screen, game picker or cancel.
    void showExitChoice();
    void closeExitChoice();
    // Tells why the chosen area's level cannot be set up, until its OK.
    void showLevelRefusal(const std::string& reason);
    void closeLevelRefusal();
    // A dialog's box with its title; null when no clip can be made.
    std::unique_ptr<engine::MovieClip> makeDialog(const std::string& title) const;
    void addDialogButton(engine::MovieClip& dialog, const char* labelKey, float x, float y, float width,
                         std::function<void()> handler) const;
    // Shows the dialog in `slot` over the menu, which stops taking the pointer
    // until the dialog closes.
    void openDialog(engine::MovieClip*& slot, std::unique_ptr<engine::MovieClip> dialog);
    void closeDialog(engine::MovieClip*& slot);

    GameRoot* root;
    engine::MovieClip* layer;
    engine::MovieClip* clip = nullptr;  // owned by the layer
    ScreenArgs args;
    bool chooseCharacter = false;
    double chosenLevel = -1;
    std::string waitingAction = "none";  // the control waiting for a new key
    std::string currentPanel;            // empty until the first slide ends
    std::string targetPanel;             // "none" while the menu slides out to close
    double slideDivisor = 2;
    bool panelSliding = false;
    bool closing = false;
    bool startLevelPending = false;
    bool quitLevelPending = false;
    bool keysChanged = false;
    bool newAreaRevealed = false;
    double lastShownArea = 0;
    double customerCount = 28;
    double chosenCustomer = 0;
    double chosenStyle = 1;
    double previousCustomer = 0;
    std::string figureName;  // display name of the customer standing on the character panel
    // Figures are owned by the clips they hang on.
    engine::MovieClip* currentFigure = nullptr;
    std::vector<engine::MovieClip*> leavingFigures;  // running off the character panel
    double figureEntryX = 500;
    double figureExitX = -100;
    double figureStandX = 210;
    double figureY = 80;
    double figureWalkStep = 18;
    bool characterPanelActive = false;
    engine::MovieClip* infoFigure = nullptr;    // the played customer on the info panel
    engine::MovieClip* baddieDetail = nullptr;  // the baddies panel's large picture
    double badgePage = 0;
    double badgesPerPage = 8;
    std::string pageDirection = "next";
    bool pageTurning = true;     // the page buttons are ignored
    bool pageTurnActive = false;  // the page step runs
    engine::MovieClip* confirmYesButton = nullptr;  // owned by "confirmquit"
    engine::MovieClip* confirmNoButton = nullptr;
    engine::MovieClip* exitChoice = nullptr;  // the open exit choice, on the layer
    engine::MovieClip* levelRefusal = nullptr;  // the open word that an area cannot be played, on the layer
    // The help panel.
    double helpTopic = -1;
    double scrollTop = 30;     // a scroll button's y at the top of its track
    double scrollRange = 158;  // the length of the track
    double sideScrollDir = 0;  // arrow scrolling: -1 up, 0, +1 down
    double mainScrollDir = 0;
    bool sideScrolling = false;
    bool mainScrolling = false;
    bool sideDragging = false;
    bool mainDragging = false;
    double dragStartY = 0;
    double dragButtonY = 0;

private:
    // One area of the help panel: its content, the content's mask and its scroll bar.
    struct HelpArea {
        const char* content;
        const char* mask;
        const char* scrollBar;
    };
    static const HelpArea kSideArea;
    static const HelpArea kMainArea;
    // How far the area's content reaches below its mask; 0 when it fits.
    double helpOverflow(const HelpArea& area) const;
    void stepHelpText(const HelpArea& area, double& direction);
    void dragHelpText(const HelpArea& area);
    void startHelpDrag(const HelpArea& area, bool& dragging);
    void updateHelpScrolling();
    void refreshKeyNames();
    engine::MovieClip* controlsChild(const std::string& name) const;
    engine::MovieClip* panel(const char* name) const;
    // Name, weapon and skill of the customer in the style on a panel.
    void showCustomerDetails(engine::MovieClip& panelClip, double customer, double style);
};

}  // namespace dumoGame::screens
