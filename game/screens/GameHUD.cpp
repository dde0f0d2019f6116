/*
 * Owns one HUD clip and keeps its texts, icons and buttons in step with the user data, the play
 * state and the sound manager. setupHUD builds and fills the clip but leaves it hidden until show;
 * the update methods then copy current values into named children and do nothing when there is no
 * clip. On a widened stage the clip is split at a seam, and render, mapPointer and shownBoxes must
 * agree on that split, or clicks and reported boxes would no longer match the picture. formatTime
 * is a free function that turns frame counts into text.
 */
#include "GameHUD.h"

#include <SDL3/SDL_render.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "ChallengeManager.h"
#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "Game.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "PlayState.h"
#include "PointerState.h"
#include "RenderContext.h"
#include "SoundManager.h"
#include "UserData.h"

namespace dumoGame::models {

namespace {

// The left part of the HUD that stays at the left edge of a widened stage.
constexpr double kFixedLeftWidth = 222;
constexpr double kPortraitScale = 0.35;
// The HUD's bottom bar, whose column at kFixedLeftWidth fills the widened gap.
constexpr double kBottomBarTop = 368;
constexpr double kStageWidth = 700;
constexpr double kStageHeight = 416;

// The challenge slots of the level that the bubbles stand for.
constexpr std::pair<const char*, double> kBubbles[] = {
    {"bubble_special", 4},
    {"bubble_burgers", 5},
    {"bubble_coins", 6},
};

constexpr const char* kPortraitParts[] = {"head", "eyes", "mouth", "hair", "back_hair"};

void setVisible(engine::MovieClip* clip, const char* child, bool visible) {
    if (engine::MovieClip* c = clip->getChildByName(child)) c->visible = visible;
}

// Pads only values below ten: 7 gives "07", 42 gives "42", and 100 keeps its three digits.
std::string twoDigits(double value) { return (value < 10 ? "0" : "") + engine::numberToString(value); }

}  // namespace

GameHUD::GameHUD(GameRoot* gameRoot) : root(gameRoot) { setupHUD(); }

// Defined here, where MovieClip.h is included, because destroying the unique_ptr needs the
// complete type.
GameHUD::~GameHUD() = default;

void GameHUD::setupHUD() {
    hudClip = engine::MovieClip::create(root->symbols, "hudMC");
    // The assignment above destroys an earlier clip along with the portrait attached inside it, so
    // the old pointer must not be kept.
    portrait = nullptr;
    if (!hudClip) return;
    hudClip->mouseEnabled = false;
    updateHUD();
    updateTimer();
    if (engine::MovieClip* menu = hudClip->getChildByName("menu_btn")) menu->onClick = [this] { openPauseMenu(); };
    if (engine::MovieClip* mute = hudClip->getChildByName("mute_btn"))
        mute->onClick = [this] {
            root->soundManager->mute(true);
            updateMuteButtons();
        };
    if (engine::MovieClip* unmute = hudClip->getChildByName("unmute_btn"))
        unmute->onClick = [this] {
            root->soundManager->unmute(true);
            updateMuteButtons();
        };
    hudClip->setChildAlpha("fps_txt", 0);
    updateMuteButtons();
    // An unknown character gives null here, and the skill icon then stays on its current frame.
    if (const data::CustomerDataFile* customer = root->customers->getCustomer(root->userData->whichCharacter))
        if (engine::MovieClip* skill = hudClip->getChildByName("skill")) skill->gotoLabel(customer->specialMove, false);
    setupPortrait();
    setupBubbles(true);
    // The paused sign's art shows it; only the play state's pause brings it out.
    setVisible(hudClip.get(), "pausedMC", false);
    hudClip->visible = false;
}

void GameHUD::show() {
    if (hudClip) hudClip->visible = true;
}

void GameHUD::updateHUD() {
    if (!hudClip) return;
    const data::UserData& user = *root->userData;
    const managers::ChallengeManager& challenges = *root->challengeManager;
    const double level = root->dataManager->levelNumber;
    hudClip->setText("points_txt", "<b>" + managers::formatWithCommas(user.levelScore) + " PTS</b>");
    // Levels 0 to 7 show progress against the targets in challenge slots 6, 5 and 4. From level 8
    // on only the plain coin count is left, and the other two counters lose their text and icon.
    if (level < 8) {
        hudClip->setText("coins_txt", "<b>" + managers::formatWithCommas(user.levelCoins) + "/" +
                                          challenges.getTargetText(level, 6) + "</b>");
        hudClip->setText("burgers_txt", "<b>" + engine::numberToString(user.levelZillas) + "/" +
                                            challenges.getTargetText(level, 5) + "</b>");
        hudClip->setText("special_txt", "<b>" + engine::numberToString(user.levelSpecialItems) + "/" +
                                            challenges.getTargetText(level, 4) + "</b>");
    } else {
        hudClip->setText("coins_txt", "<b>" + managers::formatWithCommas(user.levelCoins) + "</b>");
        hudClip->setText("burgers_txt", "");
        hudClip->setText("special_txt", "");
        setVisible(hudClip.get(), "burgericon", false);
        setVisible(hudClip.get(), "specialicon", false);
    }
    if (engine::MovieClip* icon = hudClip->getChildByName("specialicon")) icon->gotoFrame(engine::toInt(level), false);
}

// The thresholds build on each other: a health of 2 shows the first two hearts, 0 shows none, and
// anything above 3 still shows three.
void GameHUD::updateHearts(double health) {
    if (!hudClip) return;
    setVisible(hudClip.get(), "heart1", health >= 1);
    setVisible(hudClip.get(), "heart2", health >= 2);
    setVisible(hudClip.get(), "heart3", health >= 3);
}

void GameHUD::updateTimer() {
    if (!hudClip) return;
    // Without a play state the timer reads zero, "00:00:00"; this is also what setupHUD relies on
    // when it fills the text early.
    hudClip->setText("timer_txt", formatTime(root->playState ? root->playState->levelTime : 0, true, false));
}

void GameHUD::updateMuteButtons() {
    if (!hudClip) return;
    // The two buttons take opposite states from the same flag, so one of the pair is shown at a
    // time.
    setVisible(hudClip.get(), "mute_btn", !root->soundManager->muted);
    setVisible(hudClip.get(), "unmute_btn", root->soundManager->muted);
}

void GameHUD::openPauseMenu() {
    // The level view may be null; only a running transition in or out blocks the menu.
    if (root->levelView && (root->levelView->transitionIn || root->levelView->transitionOut)) return;
    if (root->playState) root->playState->pause();
    root->setScreen("PauseMenu", ScreenArgs{"info", -1, false});
}

void GameHUD::render(engine::RenderContext& context, double margin) {
    if (!hudClip || !hudClip->visible) return;
    const engine::ColorTransform identity;
    // Written as a negation so that NaN also takes the plain path, along with zero and negative
    // margins.
    if (!(margin > 0)) {
        hudClip->render(context, engine::Affine{}, identity);
        return;
    }
    // The left part stays at the left edge, the rest moves to the right edge,
    // and the bottom bar's one-pixel column at the seam stretches over the gap.
    SDL_Renderer* renderer = context.renderer;
    // The clip rectangle in force is saved here and put back at the end, because each pass below
    // replaces it.
    SDL_Rect saved{};
    const bool clipping = SDL_RenderClipEnabled(renderer);
    if (clipping) SDL_GetRenderClipRect(renderer, &saved);
    const float gap = float(2 * margin);
    const float seam = float(kFixedLeftWidth);
    // Each pass draws the whole HUD again under its own transform; the clip rectangle decides
    // which strip of it is seen.
    const auto pass = [&](double x, double y, double w, double h, const engine::Affine& transform) {
        const SDL_Rect area{int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h))};
        SDL_SetRenderClipRect(renderer, &area);
        hudClip->render(context, transform, identity);
    };
    // With a margin of 50 the gap is 100: the left part fills x 0 to 222, and the right part is
    // drawn 100 further right, from 322 to 800.
    pass(0, 0, kFixedLeftWidth, kStageHeight, engine::Affine{});
    pass(kFixedLeftWidth + gap, 0, kStageWidth - kFixedLeftWidth, kStageHeight, engine::Affine{1, 0, 0, 1, gap, 0});
    // The horizontal scale is gap + 1 and the offset keeps the seam in place. For a gap of 100, x
    // = 222 maps to 222 * 101 - 22200 = 222 and x = 223 maps to 323, so a single column covers the
    // gap.
    pass(kFixedLeftWidth, kBottomBarTop, gap, kStageHeight - kBottomBarTop,
         engine::Affine{gap + 1, 0, 0, 1, seam - seam * (gap + 1), 0});
    SDL_SetRenderClipRect(renderer, clipping ? &saved : nullptr);
}

// Undoes render's placement for the pointer. Incoming x starts at -margin, so the margin is added
// first; for a margin of 50, -30 becomes 20 on the left part, 700 becomes 750 and then 650 on the
// right part, and 200 falls in the gap and becomes 222. A pointer further left than -margin is
// returned unchanged.
engine::PointerState GameHUD::mapPointer(const engine::PointerState& pointer, double margin) const {
    if (!(margin > 0) || pointer.x < -margin) return pointer;
    engine::PointerState mapped = pointer;
    const double x = double(pointer.x) + margin;
    if (x < kFixedLeftWidth)
        mapped.x = float(x);
    else if (x >= kFixedLeftWidth + 2 * margin)
        mapped.x = float(x - 2 * margin);
    else
        mapped.x = float(kFixedLeftWidth);
    return mapped;
}

void GameHUD::shownBoxes(double margin, engine::ShownBoxes& boxes) const {
    if (!hudClip) return;
    const float gap = margin > 0 ? float(2 * margin) : 0;
    const float seam = float(kFixedLeftWidth);
    // What lies right of the seam moves to the right edge; what crosses it stretches over the gap.
    const auto into = [gap, seam](std::vector<SDL_FRect>& list) {
        return [&list, gap, seam](float minX, float minY, float maxX, float maxY) {
            // The edges are moved separately. With a gap of 100, a box from 300 to 400 shifts to
            // 400 to 500, one from 200 to 240 widens to 200 to 340, and one ending exactly at 222
            // stays as it is.
            const float left = minX >= seam ? minX + gap : minX;
            const float right = maxX > seam ? maxX + gap : maxX;
            list.push_back({left, minY, right - left, maxY - minY});
        };
    };
    const engine::Affine identity;
    hudClip->forEachPointerTarget(identity, into(boxes.buttons));
    hudClip->forEachChildBounds(identity, into(boxes.texts));
}

void GameHUD::removeHUD() {
    // The handlers are cleared while the clip still exists; after the reset setupBubbles would
    // return without doing anything.
    setupBubbles(false);
    portrait = nullptr;
    hudClip.reset();
}

void GameHUD::setupBubbles(bool build) {
    if (!hudClip) return;
    for (const auto& [name, slot] : kBubbles) {
        engine::MovieClip* bubble = hudClip->getChildByName(name);
        if (!bubble) continue;
        if (!build) {
            bubble->onRollOver = nullptr;
            bubble->onRollOut = nullptr;
            continue;
        }
        const std::string skill = root->challengeManager->getUpgradeType(root->levelNumber, slot);
        // A slot without an upgrade hides its bubble; otherwise the icon inside goes to the label
        // named after the upgrade.
        if (skill == "none") {
            bubble->visible = false;
        } else if (engine::MovieClip* inside = bubble->getChildByName("inside")) {
            if (engine::MovieClip* icon = inside->getChildByName("skill")) icon->gotoLabel(skill, false);
        }
        bubble->mouseEnabled = true;
        // The lambdas hold a plain pointer to the bubble they are stored on, so the pointer is not
        // kept beyond the bubble's own handlers.
        bubble->onRollOver = [bubble] { bubble->gotoLabel("show", true); };
        bubble->onRollOut = [bubble] { bubble->gotoLabel("hide", true); };
    }
}

void GameHUD::setupPortrait() {
    std::unique_ptr<engine::MovieClip> figure = engine::MovieClip::create(root->symbols, "customerPortraitMC");
    engine::MovieClip* holder = hudClip ? hudClip->getChildByName("portraitholder") : nullptr;
    // If the holder is missing, the unique_ptr frees the unused figure on return.
    if (!figure || !holder) return;
    const data::UserData& user = *root->userData;
    std::string figureId = root->customers->getCustomerId(user.whichCharacter);
    // Styles 2 and 3 add their digit to the id, so the head's symbol is "customer_" + id +
    // "2_head" in style 2; any other style uses the bare id.
    if (user.style == 2) figureId += "2";
    if (user.style == 3) figureId += "3";
    engine::MovieClip* head = nullptr;
    for (const char* part : kPortraitParts) {
        engine::MovieClip* partHolder = figure->getChildByName(part);
        std::unique_ptr<engine::MovieClip> art =
            engine::MovieClip::create(root->symbols, "customer_" + figureId + "_" + part);
        // A missing part is skipped and the rest of the portrait is still built.
        if (!partHolder || !art) continue;
        engine::MovieClip* attached = partHolder->attach("clip", std::move(art));
        if (std::string_view(part) == "head") head = attached;
    }
    figure->hasScale = true;
    figure->scaleX = figure->scaleY = float(kPortraitScale);
    figure->hasPosition = true;
    figure->x = figure->y = 0;
    float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
    float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
    if (head) head->accumulateBounds(engine::Affine{}, minX, minY, maxX, maxY);
    if (maxX >= minX && maxY >= minY) {
        // Lines up heads of different sizes by their right and bottom edges. A head reaching 57
        // and 19 needs no shift; one reaching 67 and 29 moves by 10 * 0.35 = 3.5 to the left-hand
        // formula's result, x = 3.5, and to y = -3.5.
        figure->x = float((double(maxX) - 57) * kPortraitScale);
        figure->y = float((19 - double(maxY)) * kPortraitScale);
    }
    figure->mouseEnabled = false;
    figure->mouseChildren = false;
    portrait = holder->attach("", std::move(figure));
}

// Counts 30 frames to the second and takes off each larger unit before the next. With hundredths,
// 4515 frames are 2 minutes, 30 seconds and 15 frames, "02:30:50". Without hours the minutes run
// past 59: 108000 frames give "60:00".
std::string formatTime(double frames, bool withHundredths, bool withHours) {
    std::string text;
    if (withHours) {
        const double hours = std::floor(frames / 30 / 60 / 60);
        frames -= hours * 30 * 60 * 60;
        text = twoDigits(hours) + ":";
    }
    const double minutes = std::floor(frames / 30 / 60);
    frames -= minutes * 30 * 60;
    const double seconds = std::floor(frames / 30);
    text += twoDigits(minutes) + ":" + twoDigits(seconds);
    // For whole frames the rounding stays below 100: the largest rest, 29 frames, gives 97.
    if (withHundredths) text += ":" + twoDigits(std::round((frames - seconds * 30) / 30 * 100));
    return text;
}

}  // namespace dumoGame::models
