// The operations whose parameter lists are easiest to get wrong. Two flags
// that trade places still compile at every call; a replacement of a virtual
// operation with one parameter too few declares a new overload that nobody
// calls. Each check below fails the build when a declaration drifts.

#include <string>
#include <type_traits>

#include "Character.h"
#include "EnemyManager.h"
#include "GameObject.h"
#include "ObjectManager.h"

namespace signature_checks {

using dumoGame::managers::EnemyManager;
using dumoGame::managers::ObjectManager;
using dumoGame::models::AnimDef;
using dumoGame::models::Character;
using dumoGame::models::GameObject;

static_assert(std::is_same_v<decltype(&Character::setCycle),
                             void (Character::*)(const AnimDef&, const std::string&, double, const AnimDef&)>,
              "setCycle takes the cycle, the current name, the start frame and the cycle again");

// The classes that restart a cycle their own way replace exactly this slot.
struct SetCycleReplacement : Character {
    using Character::Character;
    void setCycle(const AnimDef& cycle, const std::string& currentName, double startFrame,
                  const AnimDef& sameCycle) override;
};

static_assert(std::is_same_v<decltype(&GameObject::receiveSignal), void (GameObject::*)(double, bool, bool)>,
              "receiveSignal takes the delta, then withPan, then instant");

static_assert(std::is_same_v<decltype(&ObjectManager::signalObject),
                             void (ObjectManager::*)(double, double, bool, double, bool)>,
              "signalObject takes room, number, withPan, delta, instant");

static_assert(std::is_same_v<decltype(&EnemyManager::signalEnemy),
                             void (EnemyManager::*)(double, double, bool, double, bool)>,
              "signalEnemy takes room, id, flag, amount, flag2");

static_assert(std::is_same_v<decltype(&Character::move),
                             bool (Character::*)(double, double, double, bool, bool, bool, double)>,
              "move takes dx, dy, speedFactor, reverseAtWalls, turnAtLedges, collideWithTiles, speedOverride");

// The one class that moves its own way replaces exactly this slot.
struct MoveReplacement : Character {
    using Character::Character;
    bool move(double dx, double dy, double speedFactor, bool reverseAtWalls, bool turnAtLedges,
              bool collideWithTiles, double speedOverride) override;
};

}  // namespace signature_checks
