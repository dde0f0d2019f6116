/*
 * Drives the start and end of a boss fight from two invisible triggers. The first fires when the
 * player enters its zone, and locks the camera once its change completes. The second has no touch
 * test of its own; its deactivation unlocks the camera and either finishes at once or starts a
 * scripted scene. That scene is a step counter: each update performs the action of the current
 * step and then advances, except while it waits for the player's walk or the boss's escape effect.
 */
#include "FightTriggers.h"

#include <SDL3/SDL_log.h>

#include <string>

#include "Camera.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "GameRoot.h"
#include "LevelEffects.h"
#include "ObjectActions.h"
#include "ObjectLook.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "PropValueToNumber.h"
#include "SoundManager.h"

namespace dumoGame::models::objects {

namespace {

// Both are an empty picture over a zone one tile wide and four high.
ObjectLook triggerLook(double type, const std::string& displayName) {
    return {.type = type, .displayName = displayName, .sheetName = "blanksprite_sheet", .cellWidth = 32,
            .cellHeight = 128, .sheetColumns = 1, .sheetRows = 1, .cellCenterX = 16, .cellCenterY = 64, .anchorX = 16,
            .anchorY = 16, .hitBox = {.x = -16, .y = -16, .width = 32, .height = 128}};
}

// Only exactly 1 counts as set; any other number is false.
bool flagAt(const data::PropRow& params, size_t index) { return managers::propNumberAt(params, index) == 1; }

data::PropValue flagValue(bool flag) { return data::PropValue(flag ? 1.0 : 0.0); }

constexpr double kForever = 2147483647;

// The boss's laugh, letter by letter, over the arena.
struct Laugh {
    double step;
    const char* label;
    double x;
    double y;
};
constexpr Laugh kLaugh[] = {
    {.step = 40, .label = "B", .x = 300, .y = 3000},
    {.step = 42, .label = "W", .x = 330, .y = 2990},
    {.step = 44, .label = "A", .x = 350, .y = 2980},
    {.step = 50, .label = "H", .x = 380, .y = 2990},
    {.step = 52, .label = "A", .x = 400, .y = 2980},
    {.step = 57, .label = "H", .x = 430, .y = 2980},
    {.step = 59, .label = "A", .x = 450, .y = 2970},
    {.step = 64, .label = "H", .x = 480, .y = 2980},
    {.step = 66, .label = "A", .x = 500, .y = 2970},
    {.step = 68, .label = "Point", .x = 520, .y = 2960}};

// The blimps that drop into place as stairs out of the arena: type, column, target row.
constexpr double kStairs[][3] = {{5, 18, 83}, {5, 15, 81}, {5, 12, 79}, {4, 8, 77}};

void playTrack(GameRoot* root, const std::string& track) {
    if (root && root->soundManager) root->soundManager->playMusic(track, kForever, 0, "none");
}

}  // namespace

void GameObject29::init() {
    applyLook(*this, triggerLook(29, "Start Fight"));
    active = true;
    inFront = true;
}

// A short row leaves the remaining fields at their defaults. The order must match saveState, which
// writes these five values back.
void GameObject29::setParams(const data::PropRow& params) {
    if (!params.empty()) {
        active = flagAt(params, 0);
        inactive = !active;
    }
    if (params.size() > 1) lockCamera = flagAt(params, 1);
    if (params.size() > 2) lockTileX = managers::propNumberAt(params, 2);
    if (params.size() > 3) lockTileY = managers::propNumberAt(params, 3);
    if (params.size() > 4) savesOnChange = flagAt(params, 4);
}

void GameObject29::saveState() {
    writeRow({flagValue(active), flagValue(lockCamera), data::PropValue(lockTileX), data::PropValue(lockTileY),
              flagValue(savesOnChange)},
             false);
}

bool GameObject29::isOnScreen() { return columnWithinView(*this, 4, 4); }

void GameObject29::update() {
    // The active test keeps a used trigger from firing again when the player walks back through
    // the zone.
    if (isOnScreen() && active && overlapsPlayer(*this, getWorldRect())) startDeactivating();
    animate();
}

void GameObject29::deactivate() {
    GameObject::deactivate();
    if (lockCamera && root && root->camera) root->camera->lockTo(lockTileX, lockTileY, true);
}

void GameObject30::init() {
    applyLook(*this, triggerLook(30, "End Fight"));
    active = true;
    inFront = true;
    deactivateSignal = -1;
}

void GameObject30::setParams(const data::PropRow& params) {
    if (!params.empty()) active = flagAt(params, 0);
    inactive = false;
    if (params.size() > 1) unlockCamera = flagAt(params, 1);
    if (params.size() > 2) savesOnChange = flagAt(params, 2);
    if (params.size() > 3) runsSequence = flagAt(params, 3);
}

void GameObject30::saveState() {
    writeRow({flagValue(active), flagValue(unlockCamera), flagValue(savesOnChange)}, false);
}

bool GameObject30::isOnScreen() { return columnWithinView(*this, 4, 4); }

// The camera is freed at once in both cases. With a sequence, the base class's deactivation is put
// off until step 129, so whatever depends on it waits for the scene.
void GameObject30::deactivate() {
    if (unlockCamera && root && root->camera) root->camera->unlock();
    if (runsSequence)
        sequenceRunning = true;
    else
        GameObject::deactivate();
}

void GameObject30::update() {
    if (sequenceRunning) sequenceStep();
    animate();
}

// The action runs before the advance, so a step set by hand inside an action is what the advance
// then sees.
void GameObject30::sequenceStep() {
    sequenceAction();
    advanceStep();
}

void GameObject30::sequenceAction() {
    characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (step == 0) {
        if (player) {
            // Borrows the level-end walk to bring the player to x 592; finishSequence later takes
            // the finished state back.
            player->exitTargetX = 592;
            player->finishLevel("fake");
        }
        waiting = true;
        // Set by hand because waiting stops the counter, and a step left at 0 would start the walk
        // again on each update.
        step = 1;
    } else if (step == 20) {
        shakeCamera(*this, 12, 12);
        if (player) {
            // Marked airborne together with the upward speed, so the shake tosses the player off
            // the ground.
            player->airborne = true;
            player->vy = -10;
        }
        playObjectSound(*this, "papow.wav");
    } else if (step == 80) {
        // The id stays -1 without an effect manager, and the counter then runs on with nothing to
        // wait for.
        escapeEffectId = root && root->effectManager
                             ? root->effectManager->createEffect(400, 3000, "BossEscapeEffect", "", false, 0, 0)
                             : -1;
        // Moved past 80 by hand: the counter stands still while the escape plays, and step 80
        // would create another effect on each update.
        step += 1;
        playTrack(root, "MidBossTrack");
    } else if (step == 85) {
        shakeCamera(*this, 6, 6);
        playObjectSound(*this, "hit_switch.wav");
    } else if (step == 120) {
        managers::ObjectManager* objects = root ? root->objectManager.get() : nullptr;
        for (const auto& stair : kStairs) {
            if (!objects) break;
            // Worked out afresh for each blimp from the current list: with 10 live objects the
            // number is 11.
            const double placement = double(objects->liveList.size()) + 1;
            // All start at row 70 and carry their target row as the second argument, so the first
            // is type 5 at column 18, bound for row 83.
            objects->createObject(stair[1], 70, stair[0], room, placement,
                                  {data::PropValue(1.0), data::PropValue(stair[2])});
        }
    } else if (step == 129) {
        // One step ahead of the finish, so the trigger is deactivated before the player gets
        // control back.
        GameObject::deactivate();
    } else if (step == 130) {
        finishSequence();
    } else {
        // Reached only by steps that have no case above, so a letter timed at 80 or 85, for
        // example, would not appear.
        for (const Laugh& letter : kLaugh)
            if (step == letter.step) spawnEffect(*this, letter.x, letter.y, "LaughEffect", letter.label);
    }
}

void GameObject30::finishSequence() {
    SDL_Log("FINISH ANIMATION, GET GOING!");
    if (characters::CustomerChar* player = root ? root->player.get() : nullptr) {
        // Undoes the pretended level end from step 0. The flag and the counter are cleared
        // together, so that a later real finish counts from zero.
        player->levelFinished = false;
        player->levelEndCounter = 0;
    }
    if (root && root->playState) root->playState->playerFrozen = false;
    runsSequence = false;
    playTrack(root, "BossTrack");
}

void GameObject30::advanceStep() {
    if (waiting) {
        const characters::CustomerChar* player = root ? root->player.get() : nullptr;
        // Without a player the wait ends at once, as the scene could not go on otherwise. With
        // one, it lasts until the level-end counter reaches its limit.
        if (!player || (player->levelFinished && player->levelEndCounter >= player->levelEndLimit)) waiting = false;
        // The step is not raised on this path, so the scene resumes at step 1 on the next update.
        return;
    }
    if (escapeEffectId == -1) {
        step += 1;
        return;
    }
    managers::EffectManager* effects = root ? root->effectManager.get() : nullptr;
    const auto* escape = effects ? dynamic_cast<effects::BossEscapeEffect*>(effects->getEffect(escapeEffectId)) : nullptr;
    // An escape effect that is gone (its room left, or removed early) counts
    // as finished: the scene would otherwise hold the player frozen for good.
    if (escape && !escape->done) return;
    if (escape && effects) effects->removeEffect(escapeEffectId, false);
    // Back to -1, which lets the plain counting above resume with the next update.
    escapeEffectId = -1;
}

}  // namespace dumoGame::models::objects
