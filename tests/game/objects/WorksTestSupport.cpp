/*
 * Lets a test choose the played customer by name, count live effects by class and drive the game
 * through PlayState::update, one call a step.
 */
#include "WorksTestSupport.h"

#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "Effect.h"
#include "EffectManager.h"
#include "PlayState.h"
#include "UserData.h"

namespace testsupport {

void playCustomer(dumoGame::GameRoot& root, const std::string& name) {
    // Indices 0 to 63 are tried; a null entry is skipped, and an unknown name leaves the player as
    // it was.
    for (double i = 0; i < 64; ++i) {
        const dumoGame::data::CustomerDataFile* customer = root.customers->getCustomer(i);
        if (!customer || customer->name != name) continue;
        root.userData->whichCharacter = i;
        root.player->init();
        return;
    }
}

int countEffects(const dumoGame::GameRoot& root, const std::string& className) {
    int count = 0;
    for (const dumoGame::models::Effect* effect : root.effectManager->liveList)
        if (effect && effect->className == className) ++count;
    return count;
}

bool stepUntil(dumoGame::GameRoot& root, const std::function<bool()>& condition, int limit) {
    // The condition is tested before each step and once after the last, so a limit of 0 tests it
    // without stepping.
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        root.playState->update();
    }
    return condition();
}

void steps(dumoGame::GameRoot& root, int count) {
    for (int i = 0; i < count; ++i) root.playState->update();
}

}  // namespace testsupport
