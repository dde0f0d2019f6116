#pragma once
// The dill enemies: the dill wheel that rolls over floors, walls and
// ceilings, the dill worm that hangs from the ceiling, drops when the player
// passes below and crawls after it, and the rooted dill weed that bites left,
// right and forward in turn.

#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// The dill wheel.
class Enemy16 : public Enemy {
public:
    explicit Enemy16(GameRoot* gameRoot);
    ~Enemy16() override;

    void init() override;
    void update() override;
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    // The rolling move along the outline of the solid tiles, also used for gravity.
    bool move(double dx, double dy, double speedFactor, bool reverseAtWalls, bool turnAtLedges,
              bool collideWithTiles, double speedOverride) override;
    // The base spawn, then the placement on the floor, wall or ceiling it touches.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // 0 direction (also the roll picture's sense), 1 stays dead (only with both given).
    void setParams(const data::PropRow& params) override;
    // A stomp kills it.
    void stun() override;
    // Its tile lies within the visible window widened by 2.
    bool isOnScreen() override;
    // Slowed on floor slopes and on reversed ceiling slopes alike.
    double slopeSpeed(double walkSpeed) override;

    double rollSign = 1;           // 1 shows "rollRight", any other value "rollLeft"
    double wallSide = 0;           // on a wall: 1 when the wall is on its right, -1 on its left
    double ceilingSlopeKind = 0;   // the reversed ceiling slope last rolled over (1-10), 0 none
    bool leftCeilingBlocked = false;
    bool rightCeilingBlocked = false;
    // A corner glide is in progress: the wheel's own, apart from the gliding
    // of the player that Character keeps (and its gravity reads).
    bool gliding = false;
    double glideTargetX = 0;  // end point of the glide
    double glideTargetY = 0;
    double glideStartX = 0;   // start point of the glide
    double glideStartY = 0;
    double glideStep = 0;     // steps of the glide done
    double glideSteps = 0;    // length of the glide in steps

private:
    // Takes the floor, wall or ceiling it was placed against, else falls.
    void takeSurface();
    // Starts the straight glide over an outer corner.
    void startGlide(double targetX, double targetY);
    void stepGlide();
    void rollVertically(double step, double dy);
    void rollHorizontally(double step, double dx);
    // Keeps the wheel on the reversed ceiling slopes it rolls under.
    void followCeilingSlope(double dx);
};

// The dill worm.
class Enemy17 : public Enemy {
public:
    explicit Enemy17(GameRoot* gameRoot);
    ~Enemy17() override;

    void init() override;
    void update() override;
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // The base spawn; with a ceiling above it hangs, otherwise it starts on the ground.
    void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed, double placementNumber,
               const data::PropRow& params) override;
    // The walker arguments: 0 direction, 1 stays dead, 2 the linked level object.
    void setParams(const data::PropRow& params) override;
    // Not while hanging or dropping.
    void stun() override;
    void onHurtPlayer() override;
    void despawn() override;

    bool unstunHopped = false;
    bool hanging = false;   // hanging from the ceiling, waiting for the player
    bool noticing = false;  // the player has been noticed; the "notice" cycle is playing
    bool dropping = false;  // falling from the ceiling after noticing
    bool landing = false;   // the "land" cycle after the drop is playing
    double dizzyEffectId = -1;
};

// The dill weed.
class Enemy18 : public Enemy {
public:
    explicit Enemy18(GameRoot* gameRoot);
    ~Enemy18() override;

    void init() override;
    void update() override;
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void onCycleComplete() override;
    // 0: stays dead (1 sets it, any other value clears it).
    void setParams(const data::PropRow& params) override;
    // Ends the bite; the stun lasts one playing of its cycle.
    void stun() override;

    bool chomping = false;                    // a bite cycle is playing
    bool unchomping = false;                  // the bite is being drawn back
    std::string headFacing = "Forward";       // "Forward", "Left" or "Right": names the bite cycles
    Rect chompBoxForward{.x = -30, .y = 0, .width = 60, .height = 40};     // hit box while biting forward
    Rect chompBoxLeft{.x = -40, .y = 0, .width = 60, .height = 40};        // while biting left
    Rect chompBoxRight{.x = -20, .y = 0, .width = 60, .height = 40};       // while biting right
    Rect restBox{.x = -15, .y = -15, .width = 30, .height = 20};           // at all other times
};

}  // namespace dumoGame::models::enemies
