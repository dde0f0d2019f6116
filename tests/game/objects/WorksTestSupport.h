#pragma once
// What the tests of the breakable, firing, sinking, rolling and fight objects
// share: the customer played, the live actors of a class, and game steps.

#include <functional>
#include <string>

#include "GameRoot.h"

namespace testsupport {

// Plays the customer of that display name, as the shell's --customer does.
void playCustomer(dumoGame::GameRoot& root, const std::string& name);
// Live effects of that class.
int countEffects(const dumoGame::GameRoot& root, const std::string& className);
// Full level steps (player, items, bullets, enemies, effects, objects, camera)
// until the condition holds; false when it never did within the limit.
bool stepUntil(dumoGame::GameRoot& root, const std::function<bool()>& condition, int limit);
void steps(dumoGame::GameRoot& root, int count);

}  // namespace testsupport
