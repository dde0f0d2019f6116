#pragma once
// The Sarge, the boss of the onion world. Inert until a linked level object
// signals him, he drops into the arena and fights in three phases that follow
// his three hit points: pepper throws and leaps; a roll through the arena
// after each hurt, then blimps called down to leap onto, large and small
// peppers by turns; at the last hit point a roll of leaps and kaiser onions
// marching in pairs from both room edges. Shots only scratch him.

#include <string>
#include <vector>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

// A blimp the Sarge calls: the object type (4 the static blimp, 5 the small
// one), its column and the row it sinks to.
struct BlimpCall {
    double objectType;
    double column;
    double targetRow;

    bool operator==(const BlimpCall&) const = default;
};

class Enemy35 : public Enemy {
public:
    explicit Enemy35(GameRoot* gameRoot);
    ~Enemy35() override;

    void init() override;
    void update() override;
    // Lets go of his blimp, kills the onions he sent, tags "sargeFan" for the
    // Sarge Fan customer and crossfades to the world's track.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn, then the onions' sheet and the peppers queued for loading.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // A stomp stuns him without damage, or restarts the stun under way.
    void stun() override;
    // A shot counts a quarter point whatever its damage; a scratch that leaves
    // a fraction only makes him hop.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // The fight trigger: he drops in and the boss track crossfades in.
    void onSignal(double amount, bool flag, bool flag2) override;

    // His own leap: 1 right, -1 left, anything else a random side.
    void jumpOff(double dir);
    // Starts a throw unless one is playing; a power of -1 is chosen by the
    // player's distance.
    void startThrow(bool large, double power);
    void throwPepper();
    void createBlimps(const std::vector<BlimpCall>& blimpSet);
    // One pair of onions per interval, at his last hit point, up to maxOnions.
    void sendOnions();

    bool isLanding = false;          // the land cycle is playing
    bool isRolling = false;          // rolling through the arena
    bool isStartRolling = false;     // the curl-up cycle before a roll is playing
    bool isThrowingSmall = false;    // a small-pepper throw cycle is playing
    bool isThrowingLarge = false;    // a large-pepper throw cycle is playing
    double throwPower = 0;           // second launch parameter of a small pepper: 0, 1 or 2
    bool lastThrowWasLarge = false;  // kind of the last throw started
    bool rollHopping = false;        // final-phase roll: a leap at every touch of the ground
    bool fightSignalled = false;     // the linked object has signalled him; he is dropping in
    bool fightStarted = false;       // he has landed once after the signal
    bool minorHurt = false;          // the last hit was a scratch that left a fractional hit point
    double rollCounter = 0;          // steps rolled so far
    double rollDuration = 200;       // steps a roll lasts at least
    double rollMaxSpeed = 14;        // speed limit of a roll on the ground
    double rollMaxAirSpeed = 9;      // speed limit of a roll in the air, and of a roll leap
    std::vector<double> blimpIds;    // ids of the blimp objects he created
    bool lookingForBlimp = false;    // walking toward a blimp column
    double onionsSent = 0;           // kaiser onions created so far
    double maxOnions = 6;            // the most onions he creates
    double onionCounter = 0;         // steps counted toward the next pair of onions
    double onionInterval = 60;       // steps between two pairs of onions
    std::vector<double> onionIds;    // ids of the onions he created
    double lastActionTime = 0;       // level time of his last jump, throw start or roll end
    // Blimps called after a roll while he has more than 1 hit point.
    std::vector<BlimpCall> blimpSetA{{.objectType = 4, .column = 14, .targetRow = 23},
                                     {.objectType = 4, .column = 20, .targetRow = 23},
                                     {.objectType = 4, .column = 27, .targetRow = 23}};
    // Blimps called after a roll with 1 hit point left.
    std::vector<BlimpCall> blimpSetB{{.objectType = 4, .column = 14, .targetRow = 23},
                                     {.objectType = 4, .column = 20, .targetRow = 23},
                                     {.objectType = 4, .column = 27, .targetRow = 23},
                                     {.objectType = 5, .column = 32, .targetRow = 21},
                                     {.objectType = 4, .column = 24, .targetRow = 18},
                                     {.objectType = 5, .column = 16, .targetRow = 18}};

private:
    // One step of the roll, bouncing off walls, or at the last hit point
    // stopping at them and leaping along; it ends in the middle column.
    void rollStep(bool wasAirborne, double oldFacing);
    // Walks until he stands under a blimp of his phase, then leaps onto it.
    void lookForBlimp();
    // The first landing ends the entrance; later ones play the land cycle.
    void land();
    // The state flags, one line, while the player holds the down input.
    void traceState() const;
    void shakeWithPapow();
    double levelTime() const;
    double playerX() const;
    bool throwing() const { return isThrowingLarge || isThrowingSmall; }
    const std::vector<BlimpCall>& phaseBlimps() const { return health > 1 ? blimpSetA : blimpSetB; }
};

}  // namespace dumoGame::models::enemies
