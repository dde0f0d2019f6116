/*
 * Runs the effects that belong to a level's fixtures and bosses: cage parts, the caged customer, a
 * door front, the end portal, a boss's propeller and a boss's flight in and out. Flags and targets
 * choose the phase, currentCycle() turns the phase into an animation, and onCycleComplete() moves
 * some of them on or removes them. Parts with a column margin stay on screen over a window of
 * their own, while cage parts, the door and the customer still use the base view test to decide
 * whether to run. Spawn arguments carry special meanings for the customer and the propeller.
 */
#include "LevelEffects.h"

#include <SDL3/SDL_log.h>

#include <cmath>
#include <vector>

#include "Audio.h"
#include "BitmapManager.h"
#include "CustomerChar.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelText.h"
#include "SheetStore.h"
#include "SoundManager.h"

namespace dumoGame::models::effects {

namespace {

// The anchor is near the cell's corner, not at its centre: the 128 pixel cell reaches from 16
// pixels left of the position to 112 right of it. The front bars and the door front are anchored
// the same way.
constexpr EffectLook kCageBackBars{.className = "CageBackBarsEffect", .sheetName = "effect_cagebackbars",
                                   .cellWidth = 128, .cellHeight = 128, .cellCenterX = 64, .cellCenterY = 64,
                                   .anchorX = 16, .anchorY = 16, .sheetColumns = 22, .sheetRows = 1, .inFront = true};
constexpr EffectLook kCageFrontBars{.className = "CageFrontBarsEffect", .sheetName = "effect_cagefrontbars",
                                    .cellWidth = 128, .cellHeight = 192, .cellCenterX = 64, .cellCenterY = 96,
                                    .anchorX = 16, .anchorY = 16, .sheetColumns = 22, .sheetRows = 1, .inFront = true};
constexpr EffectLook kCageSpinner{.className = "CageSpinnerEffect", .sheetName = "effect_cagespinner", .cellWidth = 41,
                                  .cellHeight = 41, .cellCenterX = 20, .cellCenterY = 20, .anchorX = 20, .anchorY = 20,
                                  .sheetColumns = 28, .sheetRows = 1, .inFront = true};
constexpr EffectLook kDoorFront{.className = "DoorFrontEffect", .sheetName = "object_doorfront", .cellWidth = 46,
                                .cellHeight = 136, .cellCenterX = 23, .cellCenterY = 68, .anchorX = 16, .anchorY = 16,
                                .sheetColumns = 1, .sheetRows = 1, .inFront = true};
constexpr EffectLook kEndPortal{.className = "EndPortalEffect", .sheetName = "effect_endportal", .cellWidth = 106,
                                .cellHeight = 106, .cellCenterX = 53, .cellCenterY = 53, .anchorX = 53, .anchorY = 53,
                                .sheetColumns = 14, .sheetRows = 1, .inFront = false};
constexpr EffectLook kBossPropeller{.className = "BossPropellerEffect", .sheetName = "effect_bossspinner",
                                    .cellWidth = 100, .cellHeight = 30, .cellCenterX = 50, .cellCenterY = 15,
                                    .anchorX = 50, .anchorY = 15, .sheetColumns = 18, .sheetRows = 1, .inFront = false};
constexpr EffectLook kBossEscape{.className = "BossEscapeEffect", .sheetName = "effect_bossfly", .cellWidth = 104,
                                 .cellHeight = 150, .cellCenterX = 52, .cellCenterY = 75, .anchorX = 52, .anchorY = 75,
                                 .sheetColumns = 3, .sheetRows = 1, .inFront = true};

// Approach and leave: each step covers this share of the distance left.
constexpr double kEase = 0.0625;

// The caged sheet a label names: "2" and "3" the second and third, anything else the first.
size_t cagedSheetIndex(const std::string& label) {
    if (label == "3") return 2;
    if (label == "2") return 1;
    return 0;
}

}  // namespace

LevelPartEffect::LevelPartEffect(GameRoot* gameRoot, const EffectLook& effectLook, double columnMargin)
    : Effect(gameRoot), look(effectLook), margin(columnMargin) {}

void LevelPartEffect::init() { applyLook(*this, look); }

// Out of view the part waits, and resumes where it was.
void LevelPartEffect::update() {
    // The base test is named explicitly. A plain isOnScreen() would reach the override below, and
    // the part would animate by its column margin instead.
    if (Effect::isOnScreen()) animate();
}

bool LevelPartEffect::isOnScreen() { return inColumnWindow(margin); }

// The flag is read on each call, so a change of `open` takes effect without any other step.
const AnimDef& CageBarsEffect::currentCycle() { return findCycle(open ? "openCycleFrames" : "closedCycleFrames"); }

CageBackBarsEffect::CageBackBarsEffect(GameRoot* gameRoot) : CageBarsEffect(gameRoot, kCageBackBars, 5) {}
CageFrontBarsEffect::CageFrontBarsEffect(GameRoot* gameRoot) : CageBarsEffect(gameRoot, kCageFrontBars, 5) {}
CageSpinnerEffect::CageSpinnerEffect(GameRoot* gameRoot) : CageBarsEffect(gameRoot, kCageSpinner, 3) {}

DoorFrontEffect::DoorFrontEffect(GameRoot* gameRoot) : LevelPartEffect(gameRoot, kDoorFront, 2) {}

const AnimDef& DoorFrontEffect::currentCycle() { return findCycle("frontCycleFrames"); }

CageCustomerEffect::CageCustomerEffect(GameRoot* gameRoot)
    : Effect(gameRoot),
      closedCycle("closed", 1, 0, 0, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}),
      openCycle("open", 1, 0, -1, std::vector<double>{0, 4, 5, 6}),
      jumpCycle("jump", 1, 0, 2, std::vector<double>{7, 8, 9}),
      fallCycle("fall", 1, 0, 2, std::vector<double>{10, 11, 12}),
      standCycle("stand", 1, 0, 0, std::vector<double>{13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15, 14, 14, 14, 14}) {}

void CageCustomerEffect::init() {
    className = "CageCustomerEffect";
    sheetName = "blanksprite_sheet";
    inFront = true;
    sheetColumns = 16;
    sheetRows = 2;
    double width = 0;
    double height = 0;
    if (root && root->bitmapManager) {
        // The cell size comes from the first caged sheet, though getSheet() may return another, so
        // the caged sheets must share one size. A 1024 pixel wide sheet gives cells of 64. With no
        // bitmap manager the cells are 0 by 0.
        width = root->bitmapManager->cagedSheets[0].width;
        height = root->bitmapManager->cagedSheets[0].height;
    }
    cellWidth = width / 16;
    cellHeight = height / 2;
    cellCenterX = anchorX = std::round(cellWidth / 2);
    cellCenterY = std::round(cellHeight / 2);
    anchorY = cellHeight - 25;
    gravity = 2;
    baseGravity = 2;
    dirX = 0;
}

// The lower half of a caged sheet holds the customer facing left.
void CageCustomerEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                               bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // The fromPlayerX argument carries the facing here: 1 selects the upper half of the sheet,
    // anything else the lower.
    facing = fromPlayerX;
    offsetX = 0;
    // Needs cellHeight, so init() has to run before spawn().
    sheetOffsetY = facing == 1 ? 0 : cellHeight;
    dirX = 0;
}

void CageCustomerEffect::update() {
    if (!Effect::isOnScreen()) return;
    animate();
    // Gravity is held off while a target is set, or it would work against the pull toward it.
    if (airborne && targetX == -1) applyGravity(true);
    // -1 means no target, so it cannot serve as a real coordinate. Each step covers a third of
    // what is left: 30 pixels away becomes 20, then about 13. This method does not clear the
    // target; once targetX is -1 again, `airborne` is still true and gravity takes over.
    if (targetX != -1 && targetY != -1) {
        airborne = true;
        // Makes currentCycle() choose the jump while the customer is being pulled, even if the
        // target lies below.
        vy = -1;
        x += (targetX - x) / 3;
        y += (targetY - y) / 3;
        refreshTile();
    }
}

const AnimDef& CageCustomerEffect::currentCycle() {
    // The order matters: the opening has to finish before a jump, fall or stand can show, even if
    // the customer is already airborne.
    if (!opened) return closedCycle;
    if (!openDone) return openCycle;
    if (airborne) return vy < 0 ? jumpCycle : fallCycle;
    return standCycle;
}

void CageCustomerEffect::onCycleComplete() {
    // Must match the name given to openCycle in the constructor. Otherwise openDone would stay
    // false and the customer would never leave the opening cycle.
    if (cycleName == "open") openDone = true;
}

bool CageCustomerEffect::isOnScreen() { return inColumnWindow(3); }

engine::Sheet* CageCustomerEffect::getSheet() {
    if (!root || !root->bitmapManager) return nullptr;
    engine::Sheet& sheet = root->bitmapManager->cagedSheets[cagedSheetIndex(label)];
    // The sheet belongs to the bitmap manager and the caller only borrows it. Null is returned
    // while it has no texture.
    return sheet.texture ? &sheet : nullptr;
}

EndPortalEffect::EndPortalEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

void EndPortalEffect::init() { applyLook(*this, kEndPortal); }

void EndPortalEffect::update() { animate(); }

const AnimDef& EndPortalEffect::currentCycle() {
    // The startup label wins over `closing`, so a startup portal does not show the closing cycle.
    if (label == "startup") return findCycle("startupCycleFrames");
    return findCycle(closing ? "closeCycleFrames" : "animCycleFrames");
}

// Applies to whichever cycle completes, so a portal that is to stay needs a cycle that does not
// report completion.
void EndPortalEffect::onCycleComplete() { removeWhenDone(); }

bool EndPortalEffect::isOnScreen() { return inColumnWindow(5); }

BossPropellerEffect::BossPropellerEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

void BossPropellerEffect::init() { applyLook(*this, kBossPropeller); }

void BossPropellerEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                                bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    // The label carries the boss's id as text, so it must be parsed before it is cleared.
    bossId = data::parseNumber(label);
    label.clear();
}

void BossPropellerEffect::update() {
    // The boss is looked up by id on each step instead of being kept as a pointer, so a boss that
    // has been removed is noticed. The propeller then stays where it was and keeps spinning.
    const Enemy* boss = root && root->enemyManager ? root->enemyManager->getEnemy(bossId) : nullptr;
    if (boss) {
        x = boss->x + offsetX;
        y = boss->y + offsetY;
        refreshTile();
    } else {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Error with propeller.....");
    }
    animate();
}

const AnimDef& BossPropellerEffect::currentCycle() { return findCycle("spinCycleFrames"); }

bool BossPropellerEffect::isOnScreen() { return true; }

BossEscapeEffect::BossEscapeEffect(GameRoot* gameRoot) : Effect(gameRoot) {}

void BossEscapeEffect::init() { applyLook(*this, kBossEscape); }

// The heights are taken from where the player is when the boss appears.
void BossEscapeEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                             bool followsPlayer, double fromPlayerX, double fromPlayerY) {
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    const double playerY = root && root->player ? root->player->y : y;
    // With the player at y 500 the boss stops near 350 and leaves toward 120. Without a player its
    // own spawn height stands in. Later movement of the player does not change these heights.
    targetY = playerY - 150;
    baseY = y;
    outY = playerY - 380;
}

void BossEscapeEffect::update() {
    if (!sound) {
        if (root && root->soundManager)
            sound = root->soundManager->playSound("fitzcopter.wav", true, soundVolume(), soundPan());
    } else {
        // Maps the volume from 0..1 to 0.3..1, so the sound stays audible at a distance: 0.5
        // becomes 0.65. The first step only starts the sound; this runs from the next one on.
        sound->setVolumeAndPan(0.7 * soundVolume() + 0.3, soundPan());
    }
    if (flyingIn) {
        // Arrival is not snapped to targetY: baseY already holds the height reached, so the hover
        // begins there without a jump.
        if (easeTo(targetY, 4)) {
            SDL_Log("(atplayer)");
            flyingIn = false;
        }
    } else if (flyingOut) {
        if (easeTo(outY, 10)) {
            SDL_Log("(out)");
            done = true;
            y = outY;
        }
    } else if (!done) {
        hoverTicks += 1;
        // The test comes after the increment and is strict, so hoverFrames of 100 gives 101 hover
        // steps. The last of them still bobs before the departure starts.
        if (hoverTicks > hoverFrames) flyingOut = true;
        bobTick += 1;
        y = std::sin(bobTick / bobDivisor) * bobAmplitude + baseY;
        refreshTile();
    }
    animate();
}

bool BossEscapeEffect::easeTo(double goalY, double closeEnough) {
    const double distance = goalY - y;
    // Covers a sixteenth of the gap: 160 pixels away moves 10. The gap shrinks but does not close,
    // so arrival is judged by closeEnough, against the distance before this move.
    y += distance * kEase;
    baseY = y;
    refreshTile();
    return std::fabs(distance) <= closeEnough;
}

void BossEscapeEffect::onRemove() {
    // Stop comes before reset, because dropping the handle first would leave nothing here to stop
    // the sound with.
    if (sound) sound->stop();
    sound.reset();
}

const AnimDef& BossEscapeEffect::currentCycle() { return findCycle("animCycleFrames"); }

void BossEscapeEffect::onCycleComplete() { removeWhenDone(); }

}  // namespace dumoGame::models::effects
