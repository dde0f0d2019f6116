#pragma once
// The player: the customer being played, with its movement, skills, weapon,
// damage, level end and two-layer animation.

#include <memory>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "Character.h"
#include "EngineTypes.h"
#include "Rect.h"

namespace dumoGame::data {
class CustomerDataFile;
struct TableShape;
}

namespace dumoGame::managers {
class CharacterBlitter;
}

namespace dumoGame::models::characters {

class CustomerChar : public Character {
public:
    // Sets the defaults and runs init.
    explicit CustomerChar(GameRoot* gameRoot);
    // Lets go of the object it hangs on.
    ~CustomerChar() override;

    // The player's constants, then the current customer's skill, weapon and numbers.
    void init() override;
    // The player's step, after the play state's control and moves.
    void update() override;
    // Stops and releases the looping sounds, and lets go of the object it hangs on.
    void onRemove() override;
    // The torso cycle for the state.
    const AnimDef& currentCycle() override;
    // Reacts to the end of a torso cycle.
    void onCycleComplete() override;
    void setCycle(const AnimDef& cycle, const std::string& currentName, double startFrame,
                  const AnimDef& sameCycle) override;
    // Advances the feet and the torso.
    void animate() override;
    void checkFall() override;
    // A crawler ducks into the gap beside it.
    bool tryEnterGap(double dir) override;
    bool isCeilingBlocked() override;
    // Takes the room's exit at that edge.
    void onRoomEdge(double dx, double dy) override;
    bool isPlayer() const override;
    // Hurt and respawn.
    void onFallOut(double bottomY) override;

    // What the player's table holds, checked when it is read.
    static const data::TableShape kTableShape;
    // Reads the cycles, offsets, rectangles and frame ranges of the player's
    // table; true when it holds "standCycleFrames".
    bool loadConfig(const std::string& path);
    // The same from the table already read.
    bool loadConfig(const engine::JsonValue& table);
    // The roster record of the customer being played, or null.
    data::CustomerDataFile* currentCustomer() const;

    // Movement and skills.
    bool canJump() const;  // the coyote window
    void doubleJump();
    void glide();
    void groundPound();
    // Crouches, or slides on a slope.
    void duck();
    void slide(double slideStart, bool faceDownhill);
    std::string slideCycleName() const;
    bool canGrabLadder(double direction);
    bool canWallJump(double side);
    void wallJump(double direction, const std::string& label);
    // Hangs from the first grabbable object over the head.
    void grab();
    void letGo();

    // Weapons and attacks.
    void attack();
    void stopAttack();
    bool hasGun() const;
    bool hasPowertool() const;
    void selectAttack();
    void updateWeapon();
    void hitEnemies();
    // Hits the objects in the attack area that take punches, and finds a boulder being pushed.
    void attackObjects();
    // Hits the objects under the feet that take ground pounds.
    void poundObjects();
    // The attack area in room coordinates: attackRect at the torso.
    Rect attackArea() const;
    void shoot(const std::string& bulletClass);
    void recoil(double direction, double recoilSpeed);
    void addHitCombo(double hits);

    // Damage, death, respawn, doors and the level end.
    bool canBeHurt() const;
    // force hurts even while protected, except when the level is finished.
    void hurt(double direction, double damage, bool force);
    void heal();
    void loseLife(double delta);
    void placeAt(double tileX, double tileY, bool withPortal, bool keepState);
    void getCheesed();
    void breakStuckCheese();
    void freeFromCheese();
    void finishLevel(const std::string& levelExit);
    // One step of the walk out of a finished level; the player's update runs it.
    void levelEndStep();
    // Removes the live dizzy stars of the list and empties it.
    void removeDizzyEffects();
    void attachBalloon();
    void startAmbientLoop();
    void stopAmbientLoop();

    // Animation.
    const AnimDef& currentFootCycle();
    void setFootCycle(const AnimDef& cycle, const std::string& currentName, double startFrame,
                      const AnimDef& sameCycle);
    // The torso's shift against the feet.
    double torsoOffsetX() const;
    double torsoOffsetY() const;
    static int torsoSlideIndex(const std::string& name);
    static int footSlideIndex(const std::string& name);

    bool jumpReleased = true;
    bool attackReleased = true;
    bool leftAllowed = true;
    bool rightAllowed = true;
    bool downReleased = true;
    bool doubleJumpArmed = false;  // jump was released in the air
    bool wallJumpArmed = true;     // jump was released since the last wall jump
    bool airJumpUsed = false;
    bool doubleJumped = false;
    bool duckHeld = false;  // outlives ducking until the "unduck" cycle completes
    bool recoiling = false;
    bool coasting = false;  // running down runSpeed after the run input was released
    bool gone = false;
    bool hanging = false;
    bool levelFinished = false;
    bool attacking = false;
    bool attackReady = true;
    bool attackCanHit = true;
    bool wasAirborne = false;
    bool wasTurning = false;
    bool finishingPush = false;
    bool pushing = false;
    bool pounding = false;
    bool wallJumping = false;
    std::string skill = "none";
    bool pushSkill = false;
    bool glideBoostReady = true;
    bool wallInputReleased = true;  // the input toward the last wall-jump wall was released
    double wallReleaseTimer = 0;
    double wallReleaseFrames = 6;
    double wallStickTimer = 0;
    double wallStickFrames = 4;
    std::string wallJumpSide = "jump";  // side of the last wall jump's wall
    std::string wallJumpLabel = "jump";
    double maxSlideSpeed = 24;
    double slideInterval = 2;
    double fireInterval = 5;
    double balloonId = -1;
    double glideEndFrame = 0;
    std::vector<double> glideEffects;
    std::shared_ptr<engine::SoundChannel> slideSound;
    std::shared_ptr<engine::SoundChannel> poundSound;
    std::shared_ptr<engine::SoundChannel> ambientSound;
    double ladderSpeed = 5;
    bool atDoor = false;
    double doorExitX = 0;
    double doorExitY = 0;
    double doorCol = 0;
    double doorRow = 0;
    double runSpeed = 0;
    double slopeRunSpeed = 0;
    double topRunSpeed = 8;
    double accelTick = 0;
    double accelInterval = 2;
    double decelTick = 0;
    double decelInterval = 1;
    double decelStep = 1;
    double lastGroundFrame = 0;
    double coyoteFrames = 6;
    double jumpSoundToggle = 1;  // 1: "jump1" comes next
    double respawnCol = 0;
    double respawnRow = 0;
    double baseRunSpeed = 8;
    double lastX = 0;  // x at the end of the previous update
    double attackVariant = 1;
    double sideBlockTimer = 0;
    double sideBlockFrames = 1;
    double attackFirstFrame = 0;
    double attackLastFrame = 4;
    double attackRearmFrame = 6;
    double cooldownTick = 0;
    double cooldownFrames = 1;
    double shotTick = 0;
    double shotsFired = 0;
    double maxShots = 1;
    double lastStarFrame = 0;
    double hitCombo = 0;
    double comboTimer = 0;
    double comboTimeout = 90;
    bool wasPushing = false;
    bool wallJumpChain = false;
    bool stuckInCheese = false;
    double cheeseEffectId = -1;
    double musicTimer = 0;  // counts toward the alternate music; 0 = off
    double musicDelay = 150;
    double attackDamage = 1;
    double recoilTimer = 0;
    double recoilFrames = 6;
    std::vector<double> dizzyEffects;
    double exitTargetX = 0;  // where the level-end walk goes
    double exitHops = 0;
    double exitHopCount = 4;
    double cageCustomerId = -1;
    std::string exitName = "cage";
    double portalTick = 0;
    double portalFrames = 20;
    double portalId = -1;
    double grabFactor = 0;
    double grabRowOffset = 0;
    GameObject* grabbedObject = nullptr;  // not owned
    bool portalOpened = false;
    Rect standBox{.x = -8, .y = -63, .width = 16, .height = 73};
    Rect airBox{.x = -8, .y = -63, .width = 16, .height = 73};
    Rect duckBox{.x = -8, .y = -20, .width = 16, .height = 30};
    Rect stompRect;
    Rect poundRect;
    std::string weaponType = "unknown";
    Rect attackRect;  // relative to the torso
    std::unique_ptr<managers::CharacterBlitter> blitter;  // the baked sprite sheets
    std::string footCycleName = "none";
    double footFrame = 0;
    double footListIndex = 0;
    CycleTable cycles;  // torso and foot cycles; cycleTable points here once loaded
    std::vector<double> torsoOffsetsX;
    std::vector<double> torsoOffsetsY;
    std::vector<double> shoot_toss_offsetsX;
    std::vector<double> shoot_toss_offsetsY;
    std::vector<double> shoot_bazooka_offsetsX;
    std::vector<double> shoot_bazooka_offsetsY;
    std::vector<double> shoot_longgun_offsetsX;
    std::vector<double> shoot_longgun_offsetsY;
    std::vector<double> shoot_pistol_offsetsX;
    std::vector<double> shoot_pistol_offsetsY;
    Rect meleeAttackRect;
    Rect swingAttackRect;
    Rect whipAttackRect;
    Rect otherAttackRect;
    std::vector<double> meleeFrameRange;  // first hit, last hit and re-arm positions
    std::vector<double> swingFrameRange;
    std::vector<double> whipFrameRange;
    std::vector<double> otherFrameRange;

    // Read by the play state's control; no movement sets it, so walls never
    // block the jump or the run step by it.
    double blockedSide = 0;
    // The level-end walk of the "fake" exit: counted up once the player
    // stands at exitTargetX, watched by the object that ended the level.
    double levelEndCounter = 0;
    double levelEndLimit = 1;
};

// A value scaled for a slope: cos 45 degrees on kinds 1 and 2, cos 22 on 3 to
// 6, cos angle on 7 to 10, unchanged on anything else.
double slopeComponent(double slopeKind, double value, double angle);

}  // namespace dumoGame::models::characters
