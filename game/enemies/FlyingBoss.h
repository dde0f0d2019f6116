#pragma once
// The flying boss. It hangs under a propeller and shadows the player from
// above and to one side, firing barrel and mustard rockets and calling
// radishoots (3 and 2 hit points) or a zudododizer (1 hit point). In the air
// nothing hurts it: only its own mustard rocket, knocked back into it, brings
// it down. On the ground it runs until a stomp stuns it and a hit takes a hit
// point, or until it lifts off again.

#include <memory>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

class Enemy37 : public Enemy {
public:
    explicit Enemy37(GameRoot* gameRoot);
    ~Enemy37() override;

    void init() override;
    void update() override;
    // Silences the propeller before the base's removal.
    void onRemove() override;
    // Kills its minions; the first death also silences the music, plays the
    // fanfare and starts the player's delayed switch to the alternate track.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn; the minions' and rockets' sheets are queued.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // Only on the ground, and not while it readies a take-off or is hurt.
    void stun() override;
    // In the air only a mustard rocket's blast counts, and it brings it down;
    // on the ground only a stunned boss is hurt.
    bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon) override;
    // The fight trigger starts the fight.
    void onSignal(double amount, bool flag, bool flag2) override;
    void onChildRemoved(double childType, double childId) override;

    // Launches the rocket in hand from the muzzle.
    void fireRocket();
    // Radishoots or a zudododizer, by hit points.
    void callMinions();
    // Steers toward its place above and beside the player.
    void followPlayer();

    bool fightStarted = false;       // the linked object has signalled it
    bool shooting = false;           // the shoot cycle is playing
    bool loadingBBQ = false;         // the load-BBQ cycle is playing
    bool loadingMustard = false;     // the load-mustard cycle is playing
    bool grabbingRocket = false;     // the grab-rocket cycle is playing
    bool readyingJump = false;       // the ready-to-take-off cycle is playing
    bool falling = false;            // knocked out of the air, falling
    bool landing = false;            // the land cycle is playing
    bool liftingOff = false;         // rising from the ground to flying height
    bool quickLoad = false;          // a quick BBQ reload is due (1 hit point)
    double quickCount = 0;           // rockets of the current quick volley fired
    double quickMax = 3;             // rockets in a quick volley
    std::string rocketKind = "BBQ";  // the rocket in hand: "BBQ" or "Mustard"
    double rocketsLoaded = 0;        // rockets grabbed since the last knock-down
    double rocketTimer = 0;          // steps counted toward the next rocket
    double rocketInterval = 120;     // steps between rockets (set by hit points every flying step)
    double baseY = 0;                // height it bobs around (its y at spawn)
    double bobCounter = 0;           // steps of bobbing
    double bobPeriod = 8;            // divisor of the sine argument
    double bobAmplitude = 10;        // height of the bob in pixels
    double dizzyEffectId = -1;       // its stars while stunned
    double propellerEffectId = -1;   // its propeller while flying
    std::shared_ptr<engine::SoundChannel> propellerSound;  // the looping propeller sound
    double flyHeight = 180;                                // how far above the player it flies
    double flyOffset = 180;                                // how far beside the player it flies
    double liftTarget = 0;                                 // the y it rises to when taking off
    double radishootCount = 0;                             // live radishoots it called
    double maxRadishoots = 3;                              // radishoots alive at once with 2 hit points
    double childTimer = 0;                                 // steps counted toward the next radishoot
    double childInterval = 40;                             // steps between radishoots
    std::vector<double> radishootIds;  // ids of the radishoots it called
    double zillaCount = 0;      // live zudododizers it called
    double maxZillas = 1;       // zudododizers alive at once
    double zillaTimer = 0;      // steps counted toward the next zudododizer
    double zillaInterval = 30;  // steps between zudododizers
    std::vector<double> zillaIds;      // ids of the zudododizers it called
    double runCounter = 0;         // steps run on the ground since it last came down
    double runLimit = 120;         // steps it runs before taking off
    double starburstCounter = 0;   // steps toward the next death starburst
    double starburstInterval = 3;  // steps between death starbursts

private:
    void flyingStep();
    void groundStep();
    void deadStep();
    void removePropeller();
    void stopPropellerSound();
    // A minion of that type at that tile, parented to the boss; its id.
    double callMinion(double type, double column, double minionRow, const data::PropRow& params);
};

}  // namespace dumoGame::models::enemies
