// The main menu's character and info panels: an area with its six
// challenges; on the character panel the choice of customer and outfit
// style, with outfits bought there and the chosen customer's figure walking
// in, and the iris that starts the level; on the info panel the level being
// played with its totals and the played customer.
#include <algorithm>

#include <SDL3/SDL_log.h>

#include "ChallengeManager.h"
#include "ChallengeRows.h"
#include "CustomerDataFile.h"
#include "CustomerFigure.h"
#include "CustomerList.h"
#include "CustomerParts.h"
#include "DataManager.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "PlayState.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

constexpr float kFigureScale = 0.57f;
// The played customer on the info panel.
constexpr float kInfoFigureX = 555;
constexpr float kInfoFigureY = 80;
// The one weapon that changes its name with the third outfit.
constexpr const char* kPaddle = "Pizza Paddle";
constexpr const char* kUmbrella = "Beach Umbrella";
// The holders a figure is dressed in, beyond the customer's own parts.
constexpr const char* kCarriedHolders[] = {"weapon", "cross_back_weap", "glider"};

// Does nothing for a null clip, so callers can pass the result of a child lookup directly.
void stopAt(engine::MovieClip* clip, int32_t frame) {
    if (clip) clip->gotoFrame(frame, false);
}

// The Lang key of a special move's name.
std::string skillKey(const std::string& move) {
    // A move outside this list gets the key for no skill, so the panel still has a text to show.
    // "glide" gives "skill.glide".
    for (const char* skill : {"crawl", "doublejump", "walljump", "glide", "pound", "push"})
        if (move == skill) return std::string("skill.") + skill;
    return "skill.none";
}

// The weapon's name as the panels show it in that outfit style.
std::string weaponNameShown(const data::CustomerDataFile& customer, double style) {
    // Both conditions must hold: the paddle is renamed in style 3 only, and other weapons keep
    // their name in each style.
    return customer.weaponName == kPaddle && style == 3 ? kUmbrella : customer.weaponName;
}

}  // namespace

// Fills the name, weapon and skill fields that the character and info panels have in common. An
// unknown customer leaves the panel's current texts untouched.
void MainMenuScreen::showCustomerDetails(engine::MovieClip& panelClip, double customer, double style) {
    const data::CustomerDataFile* entry = root->customers->getCustomer(customer);
    if (!entry) return;
    panelClip.setText("name_txt", entry->name);
    panelClip.setText("weaponname_txt", weaponNameShown(*entry, style));
    if (engine::MovieClip* icon = panelClip.getChildByName("skillicon")) icon->gotoLabel(entry->specialMove, false);
    panelClip.setText("skillname_txt", screenText(*root, skillKey(entry->specialMove)));
}

// Fills the panel for chosenLevel, wires the customer thumbs and style buttons, and then restores
// the player's saved customer and style. With build false it only marks the panel inactive; the
// figures stay in their holder.
void MainMenuScreen::setupCharacter(bool build) {
    engine::MovieClip* character = panel("character");
    if (!character) return;
    if (!build) {
        characterPanelActive = false;
        return;
    }
    const data::UserData& user = *root->userData;
    // The figures are for show only and must not take the pointer.
    setPointerEnabled(character->getChildByName("charholder"), false);
    character->setText("title_txt", root->dataManager->getWorldTitle(chosenLevel));
    character->setText("levelnum_txt", levelNumberText(chosenLevel));
    character->setText("score_txt", managers::formatWithCommas(user.getHighScore(chosenLevel)));
    if (engine::MovieClip* level = character->getChildByName("levelinside")) {
        // The level's picture is chosen by frame, using the level number directly, and is cut to
        // shape by the mask.
        stopAt(level->getChildByName("inside"), engine::toInt(chosenLevel));
        level->setMask(character->getChildByName("levelmask"));
    }
    setVisible(character->getChildByName("link_btn"), false);
    setVisible(character->getChildByName("underline"), false);

    for (int i = 0; i < engine::toInt(customerCount); ++i) {
        engine::MovieClip* thumb = character->getChildByName("thumb" + std::to_string(i));
        if (!thumb) continue;
        engine::MovieClip* roll = thumb->getChildByName("roll");
        setVisible(thumb->getChildByName("hilite"), false);
        setVisible(roll, false);
        // The banner marks a customer whose use count is still zero. The size check comes first,
        // so a customer beyond the end of the list gets no banner instead of reading past it.
        const bool neverPlayed = size_t(i) < user.customersUsed.size() && user.customersUsed[size_t(i)] == 0;
        setVisible(thumb->getChildByName("newbanner"), neverPlayed);
        // Copied as a double and captured by value, since the press handler runs long after the
        // loop counter is gone.
        const double index = i;
        thumb->onPress = [this, index] { pickCustomer(index); };
        thumb->onRollOver = [roll] { setVisible(roll, true); };
        thumb->onRollOut = [roll] { setVisible(roll, false); };
        if (const data::CustomerDataFile* entry = root->customers->getCustomer(index))
            thumb->gotoLabel(entry->specialMove, false);
        if (engine::MovieClip* holder = thumb->getChildByName("holder"))
            holder->bitmaps.push_back(root->customers->getHeadSprite(index));
        // Locked customers are wired like the others but their thumbs are hidden.
        if (!user.isCustomerUnlocked(index)) thumb->visible = false;
    }

    SDL_Log("Setup Challenges for level: %s", engine::numberToString(chosenLevel).c_str());
    fillChallengeRows(*root, *character, chosenLevel, true);
    // The three buttons stand for styles 1 to 3. The style is captured under a new name because a
    // structured binding cannot be captured directly before C++20.
    for (const auto& [name, style] : {std::pair{"styleA", 1.0}, {"styleB", 2.0}, {"styleC", 3.0}}) {
        engine::MovieClip* button = character->getChildByName(name);
        if (!button) continue;
        engine::MovieClip* rollover = button->getChildByName("rolloverclip");
        button->onPress = [this, chosen = style] { pickStyle(chosen); };
        button->onRollOver = [rollover] { setVisible(rollover, true); };
        button->onRollOut = [rollover] { setVisible(rollover, false); };
        setVisible(rollover, false);
    }
    // Comes after the thumbs are set up, because that loop switches off each highlight and this
    // call switches the chosen one back on. It also creates or refreshes the figure and the style
    // buttons.
    selectCustomer(user.whichCharacter, user.style);
    setVisible(character->getChildByName("bonus_facebook_btn"), false);
    setVisible(character->getChildByName("bonus_twitter_btn"), false);
    character->setText("totalmoney_txt", managers::formatWithCommas(user.totalMoney));
    characterPanelActive = true;
}

// Makes a customer and style the current choice: moves the highlight, fills in the details,
// updates the figure, and stores the choice in the user data. Ignored while the panel is closing,
// so the choice cannot change once the level is about to start.
void MainMenuScreen::selectCustomer(double customer, double style) {
    if (closing) return;
    // Saved before chosenCustomer is overwritten, because refreshCharacterFigure needs the old
    // customer to animate the figure that walks away.
    previousCustomer = chosenCustomer;
    chosenCustomer = customer;
    chosenStyle = style;
    engine::MovieClip* character = panel("character");
    if (character)
        for (int i = 0; i < engine::toInt(customerCount); ++i)
            if (engine::MovieClip* thumb = character->getChildByName("thumb" + std::to_string(i)))
                setVisible(thumb->getChildByName("hilite"), i == engine::toInt(customer, -1));
    const data::CustomerDataFile* entry = root->customers->getCustomer(customer);
    if (!entry) return;
    if (character) {
        showCustomerDetails(*character, customer, chosenStyle);
        character->setText("firstgame_txt", entry->homeGame);
    }
    // The customer already standing there changes outfit in place; another one replaces them.
    refreshCharacterFigure(figureName == entry->name);
    // Updated only after the comparison in the call above, which needs the name of the figure that
    // was standing there until now.
    figureName = entry->name;
    data::UserData& user = *root->userData;
    user.whichCharacter = chosenCustomer;
    user.style = chosenStyle;
    refreshStyleButtons();
}

void MainMenuScreen::pickCustomer(double customer) {
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    root->dismissTrainingTip("character", false);
    // The customer comes back in the outfit style stored for them, not in the style chosen for the
    // previous customer.
    selectCustomer(customer, root->userData->getOutfitStyle(customer));
}

// Puts the chosen customer in another outfit, buying it first if it is not owned. A purchase that
// fails returns before the style, figure or user data change.
void MainMenuScreen::pickStyle(double style) {
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    if (closing) return;
    data::UserData& user = *root->userData;
    // Styles count from 1 and outfits from 0, so style 3 is outfit 2. refreshStyleButtons relies
    // on the same offset.
    const double outfit = style - 1;
    bool bought = false;
    if (!user.ownsOutfit(chosenCustomer, outfit)) {
        if (!user.buyOutfit(chosenCustomer, outfit)) return;
        root->hideTrainingTip(false);
        bought = true;
    }
    chosenStyle = style;
    // The customer stays the same here, so the figure is always redressed in place and not
    // replaced.
    refreshCharacterFigure(true);
    user.whichCharacter = chosenCustomer;
    user.style = style;
    engine::MovieClip* character = panel("character");
    // The weapon's name is the only detail that depends on the style, and only for this customer,
    // so the other fields need no refill.
    if (character && root->customers->getCustomerName(chosenCustomer) == "Dumo Kesto")
        character->setText("weaponname_txt", style == 3 ? kUmbrella : kPaddle);
    if (bought) {
        root->soundManager->playSound("getstar.wav", false, -1, 0);
        if (character) {
            if (engine::MovieClip* burst = character->getChildByName("starburst")) burst->gotoFrame(1, true);
            character->setText("totalmoney_txt", managers::formatWithCommas(user.totalMoney));
        }
    }
    // Runs after any purchase, since ownership and the money left decide how the buttons look.
    refreshStyleButtons();
}

// Shows each style button in one of four frames: 0 chosen, 1 owned, 2 affordable, 3 too dear. The
// first style has no price and uses only frames 0 and 1.
void MainMenuScreen::refreshStyleButtons() {
    engine::MovieClip* character = panel("character");
    if (!character) return;
    const data::UserData& user = *root->userData;
    stopAt(character->getChildByName("styleA"), chosenStyle == 1 ? 0 : 1);
    for (const auto& [name, outfit] : {std::pair{"styleB", 1.0}, {"styleC", 2.0}}) {
        engine::MovieClip* button = character->getChildByName(name);
        if (!button) continue;
        // With style 2 chosen, styleB (outfit 1) gets frame 0. If outfit 2 is not owned, costs 500
        // and the player has 300, styleC gets frame 3; with 500 or more it gets frame 2 and the
        // text "500".
        const double price = root->dataManager->getOutfitPrice(chosenCustomer, outfit);
        std::string priceText;
        int32_t frame = 3;  // for sale, too dear
        if (chosenStyle == outfit + 1) {
            frame = 0;
        } else if (user.ownsOutfit(chosenCustomer, outfit)) {
            frame = 1;
        } else if (price <= user.totalMoney) {
            frame = 2;
            priceText = engine::numberToString(price);
        }
        button->gotoFrame(frame, false);
        // Written in each case, so that a price left from an earlier state is cleared once the
        // outfit is owned or too dear.
        button->setText("price_txt", priceText);
    }
}

// Advances the panel by one step: the current figure walks left to its place, replaced figures
// walk on left until they are out, and a finished iris completes the transition.
void MainMenuScreen::updateCharacterPanel() {
    engine::MovieClip* character = panel("character");
    engine::MovieClip* holder = character ? character->getChildByName("charholder") : nullptr;
    if (currentFigure && currentFigure->x > figureStandX) {
        currentFigure->x = float(double(currentFigure->x) - figureWalkStep);
        currentFigure->hasPosition = true;
        if (currentFigure->x <= figureStandX) {
            // The last step may overshoot, so the figure is put exactly on its place.
            // refreshCharacterFigure compares against this position to tell a standing figure from
            // a walking one.
            currentFigure->x = float(figureStandX);
            showFigureLabel(*currentFigure, root->customers->getCustomerId(chosenCustomer), "stand", true);
        }
    }
    // Runs from the back so that erasing an entry does not shift those still to be visited.
    // Several figures can be leaving at once if the player picks customers quickly.
    for (size_t i = leavingFigures.size(); i-- > 0;) {
        engine::MovieClip* leaving = leavingFigures[i];
        leaving->x = float(double(leaving->x) - figureWalkStep);
        if (leaving->x > figureExitX) continue;
        if (holder) holder->detach(leaving);
        leavingFigures.erase(leavingFigures.begin() + std::ptrdiff_t(i));
    }
    engine::MovieClip* iris = character ? character->getChildByName("iris") : nullptr;
    if (iris && iris->currentLabel() == "stopirisout" && closing) {
        // Cleared before finishTransition is called, so the end of the iris is acted on once even
        // if its label stays the same on later steps.
        closing = false;
        finishTransition();
    }
}

// Brings the figure in line with chosenCustomer and chosenStyle. An existing figure is redressed
// in place when restyle is true; otherwise it is sent walking off and a new one is created. When
// there is no figure yet, a new one is made whatever restyle says.
void MainMenuScreen::refreshCharacterFigure(bool restyle) {
    engine::MovieClip* character = panel("character");
    engine::MovieClip* holder = character ? character->getChildByName("charholder") : nullptr;
    if (!holder) return;
    const bool existed = currentFigure != nullptr;
    if (existed && restyle) {
        // Undressed in place: the same figure takes the new outfit.
        const auto undress = [this](const char* name) {
            engine::MovieClip* part = currentFigure->getChildByName(name);
            // Takes off the clip worn in this holder, so that dressing the figure again does not
            // leave the old outfit beneath the new one.
            if (engine::MovieClip* worn = part ? part->firstClip() : nullptr) part->detach(worn);
        };
        for (const auto& [name, symbol] : data::kCustomerParts) undress(name);
        for (const char* name : kCarriedHolders) undress(name);
    } else {
        if (existed) {
            showFigureLabel(*currentFigure, root->customers->getCustomerId(previousCustomer), "run", true);
            // The old figure stays attached to the holder while it walks off; updateCharacterPanel
            // detaches it once it passes figureExitX.
            leavingFigures.push_back(currentFigure);
            currentFigure = nullptr;
        }
        // The base pose depends on the customer's weapon type, which is why another customer needs
        // a new figure and not just new clothes.
        auto figure = engine::MovieClip::create(
            root->symbols, data::weaponPoseSymbol(root->customers->getWeaponType(chosenCustomer)));
        if (!figure) return;
        figure->hasScale = true;
        figure->scaleX = figure->scaleY = kFigureScale;
        figure->hasPosition = true;
        // The very first figure is already in place when the panel opens; a replacement starts at
        // figureEntryX and walks in.
        figure->x = float(existed ? figureEntryX : figureStandX);
        figure->y = float(figureY);
        // The holder takes over the figure; currentFigure is a plain pointer for moving and
        // redressing it.
        currentFigure = holder->attach("", std::move(figure));
    }
    FigureSettings dress;
    dress.parts = FigureParts::FullWithGlider;
    dress.weaponCustomer = chosenCustomer;
    dress.weaponStyle = chosenStyle;
    dress.ownGliderPart = true;
    dressCustomerFigure(*root, *currentFigure, dress, chosenCustomer, chosenStyle);
    currentFigure->gotoFrame(0, false);
    // A figure redressed halfway through its walk keeps running, since its x is not yet
    // figureStandX. One that has arrived, or the first one made, stands.
    const bool stands = !existed || (restyle && double(currentFigure->x) == figureStandX);
    showFigureLabel(*currentFigure, root->customers->getCustomerId(chosenCustomer), stands ? "stand" : "run", true);
    setPointerEnabled(currentFigure, false);
}

// Fills the panel from the level now being played, not from chosenLevel, and adds the played
// customer's figure. With build false it takes that figure off again, so that the next opening
// does not add a second one.
void MainMenuScreen::setupInfo(bool build) {
    engine::MovieClip* info = panel("info");
    if (!info) return;
    if (!build) {
        if (infoFigure) info->detach(infoFigure);
        infoFigure = nullptr;
        return;
    }
    if (!root->dataManager->world) {
        SDL_Log("No area screen.");
        return;
    }
    const data::UserData& user = *root->userData;
    const double area = root->dataManager->levelNumber;
    info->setText("title_txt", root->dataManager->getWorldTitle(area));
    info->setText("levelnum_txt", levelNumberText(area));
    info->setText("score_txt", managers::formatWithCommas(user.getHighScore(area)));
    // Styles count from 1 and frames from 0, so style 3 shows frame 2.
    stopAt(info->getChildByName("currentstyle"), engine::toInt(user.style - 1));
    showCustomerDetails(*info, user.whichCharacter, user.style);
    SDL_Log("Setup Challenges for level: %s", engine::numberToString(area).c_str());
    fillChallengeRows(*root, *info, area, false);

    // Without a play state there is no running clock, and the level time shows as zero.
    const double levelTime = root->playState ? root->playState->levelTime : 0;
    info->setText("points_txt", managers::formatWithCommas(user.levelScore));
    info->setText("time_txt", models::formatTime(levelTime, true, false));
    info->setText("coins_txt", managers::formatWithCommas(user.levelCoins));
    info->setText("totalpoints_txt", managers::formatWithCommas(user.computeTotalScore()));
    info->setText("totaltime_txt", models::formatTime(user.totalTime, true, true));
    info->setText("totalcoins_txt", managers::formatWithCommas(user.totalMoney));
    // The totals after the slash here and in the customers line are fixed texts, so they must be
    // changed by hand if the game's numbers change.
    info->setText("totalwarpcoins_txt", engine::numberToString(user.warpCoins) + "/50");
    info->setText("totalcustomers_txt", engine::numberToString(user.countCustomersUnlocked()) + "/28");

    auto figure = buildCustomerFigure(*root, areaInfoFigure(user.whichCharacter, user.style), user.whichCharacter,
                                      user.style);
    if (!figure) return;
    figure->hasPosition = true;
    figure->x = kInfoFigureX;
    figure->y = kInfoFigureY;
    setPointerEnabled(figure.get(), false);
    // The pointer is kept so that closing the panel can detach the figure.
    infoFigure = info->attach("", std::move(figure));
}

}  // namespace dumoGame::screens
