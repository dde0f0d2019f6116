// The main menu's map panel: the areas the player can reach, their rings,
// ribbons and challenge bubbles, the unlock animation of a newly reached
// area, and the way into an area's character panel.
#include "ChallengeManager.h"
#include "CheckpointData.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "ScreenClips.h"
#include "SoundManager.h"
#include "Transform.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// Bounds the walk in setupMap, where areas are numbered from 0, so the indexes run from 0 to 9.
constexpr int kAreas = 10;
constexpr int kChallenges = 6;
// The ninth area's bubble shows its one challenge at the middle; the others
// start their row further left.
constexpr double kNinthArea = 8;
// Index of the tenth area. It gets an "X" instead of a number, and its bubble shows no challenges.
constexpr double kLastArea = 9;
constexpr float kSingleChallengeX = 13;
constexpr float kFirstChallengeX = -22.75f;
constexpr double kAllWarpCoins = 50;

// Clip names count from 1 while areas count from 0, so area 0 is "world1" and area 9 is "world10".
std::string areaClipName(double area) { return "world" + engine::numberToString(area + 1); }

// The number an area's button shows: its place on the map, the last one "X".
std::string areaNumberText(double area) { return area == kLastArea ? "X" : engine::numberToString(area + 1); }

}  // namespace

void MainMenuScreen::setupMap(bool build) {
    engine::MovieClip* map = panel("map");
    if (!build || !map) return;
    data::UserData& user = *root->userData;
    // Runs ahead of the loop below, which reads areasUnlocked.
    user.unlockWorlds();
    setVisible(map->getChildByName("upsellMC"), false);
    map->setText("score_txt", managers::formatWithCommas(user.computeTotalScore()) + " PTS");
    map->setText("coins_txt", managers::formatWithCommas(user.totalMoney));
    map->setText("warpcoins_txt", engine::numberToString(user.warpCoins));
    engine::MovieClip* bubble = map->getChildByName("rollover_bubble");
    setVisible(bubble, false);
    setPointerEnabled(bubble, false);

    const data::CheckpointData* checkpoint = root->dataManager->checkpoint.get();
    double lastShown = -1;
    for (int i = 0; i < kAreas; ++i) {
        const double area = i;
        engine::MovieClip* button = map->getChildByName(areaClipName(area));
        if (!button) continue;
        // An area shows once it is unlocked and the one before it has been beaten.
        const bool unlocked = size_t(i) < user.areasUnlocked.size() && user.areasUnlocked[size_t(i)] == 1;
        // An unlock flag alone is not enough: area 3 flagged 1 stays hidden while the high score
        // of area 2 is 0. Area 0 has no area before it, so its flag decides alone.
        const bool shown = unlocked && (i == 0 || user.getHighScore(area - 1) > 0);
        button->visible = shown;
        if (shown) {
            lastShown = area;
            button->setText("num_txt", areaNumberText(area));
        }
        if (engine::MovieClip* hit = button->getChildByName("btn")) {
            // The area is captured by value, so each button keeps its own index after the loop has
            // moved on.
            hit->onClick = [this, area] { chooseArea(area); };
            hit->onRollOver = [this, area] { showAreaBubble(area); };
            hit->onRollOut = [bubble] { setVisible(bubble, false); };
        }
        if (engine::MovieClip* ring = button->getChildByName("newring")) {
            ring->visible = user.getHighScore(area) == 0;
            setPointerEnabled(ring, false);
        }
        if (engine::MovieClip* ribbon = button->getChildByName("ribbon")) {
            setPointerEnabled(ribbon, false);
            ribbon->visible = checkpoint && checkpoint->level == area;
        }
    }

    // With areas 0 to 3 on show, lastShown is 3 and the label becomes "unlock4" or "ready4".
    std::string suffix = engine::numberToString(lastShown + 1);
    // Beating the ninth area does not by itself bring the tenth into view, so this state has
    // labels of its own: "beat", or "10" with 50 warp coins. When the tenth area is shown,
    // lastShown is 9 and the sum above already gives "10".
    if (lastShown == kNinthArea && user.getHighScore(kNinthArea) > 0)
        suffix = user.warpCoins == kAllWarpCoins ? "10" : "beat";
    // Any difference from the saved area plays the unlock label. newAreaRevealed then makes
    // showPanel play a sound and showPanelTips hold back its map tip, so setupMap has to run
    // before the first showPanel.
    if (user.lastarearevealed != lastShown) {
        map->gotoLabel("unlock" + suffix, true);
        newAreaRevealed = true;
    } else {
        map->gotoLabel("ready" + suffix, false);
        newAreaRevealed = false;
    }
    lastShownArea = lastShown;
}

void MainMenuScreen::chooseArea(double area) {
    chosenLevel = area;
    data::UserData& user = *root->userData;
    user.revealedarea = true;
    // The unlock animation plays once for each area newly shown.
    if (lastShownArea > user.lastarearevealed) user.lastarearevealed = lastShownArea;
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    root->dismissTrainingTip("nowarpkeys", false);
    // The new screen takes chosenLevel from this area, and the true makes it build the character
    // panel instead of the info panel.
    root->setScreen("MapSelectMenu", ScreenArgs{"character", area, true});
}

void MainMenuScreen::showAreaBubble(double area) {
    engine::MovieClip* map = panel("map");
    engine::MovieClip* bubble = map ? map->getChildByName("rollover_bubble") : nullptr;
    engine::MovieClip* inside = bubble ? bubble->getChildByName("inside") : nullptr;
    if (!inside) return;
    const data::UserData& user = *root->userData;
    for (int n = 1; n <= kChallenges; ++n) {
        engine::MovieClip* challenge = inside->getChildByName("chal" + std::to_string(n));
        if (!challenge) continue;
        challenge->gotoFrame(user.isChallengeCompleted(area, n) ? 1 : 0, false);
        challenge->visible = true;
        challenge->setText("num_txt", std::to_string(n));
        float x = 0;
        if (area == kNinthArea) {
            challenge->visible = n == 1;
            x = kSingleChallengeX;
        } else if (area == kLastArea) {
            challenge->visible = false;
            continue;
        } else {
            x = kFirstChallengeX;
        }
        // One bubble serves every area, so the first challenge's x is set on each call; otherwise
        // the ninth area's 13 would remain when another area is pointed at.
        if (n != 1) continue;
        engine::Affine placement;
        // The y comes from the clip's own placement, so that the override below shifts the
        // challenge sideways only.
        if (inside->getChildPlacement("chal1", placement)) challenge->y = placement.ty;
        challenge->hasPosition = true;
        challenge->x = x;
    }
    bubble->visible = true;
    bubble->gotoFrame(0, true);
    engine::Affine at;
    if (map->getChildPlacement(areaClipName(area), at)) {
        bubble->hasPosition = true;
        bubble->x = at.tx;
        bubble->y = at.ty;
    }
}

}  // namespace dumoGame::screens
