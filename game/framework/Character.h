#pragma once
// The base of every actor of a level: the player, enemies, bullets, effects,
// items and level objects. Its 21 virtual operations come in a fixed slot
// order, and the family bases append theirs after them.

#include <cstdint>
#include <string>

#include "AnimDef.h"
#include "EngineTypes.h"
#include "Rect.h"

namespace dumoGame {
class GameRoot;
class TileManager;
}  // namespace dumoGame

namespace dumoGame::models {

class GameObject;

class Character {
public:
    explicit Character(GameRoot* gameRoot);
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Virtual operations, in slot order. The destructor is defined out of line,
    // so that the class's vtable goes with its source file; it gets the actor
    // off the object it rides.
    virtual ~Character();
    // Configures the actor for its class (sheet, cell geometry, body, speeds,
    // cycles); never depends on the position, which spawn sets afterwards.
    virtual void init();
    // The whole per-step behaviour of the actor.
    virtual void update();
    // Runs once when a manager removes the actor, before it is parked.
    virtual void onRemove();
    virtual void die(double direction);
    // The cycle the actor should show now.
    virtual const AnimDef& currentCycle();
    // Reported on every step while a holding cycle rests on its last frame.
    virtual void onCycleStop();
    // Reported on every step while a completing cycle rests on its last frame.
    virtual void onCycleComplete();
    // Switches to a cycle unless its name equals currentName.
    virtual void setCycle(const AnimDef& cycle, const std::string& currentName, double startFrame,
                          const AnimDef& sameCycle);
    // One animation step.
    virtual void animate();
    virtual bool isOnThruBlock();
    // Reverses dirX of a walker at a ledge.
    virtual void turnAtLedge(double speed, double dir);
    // One step against the tile grid; true when the downward part met a floor.
    // A speedOverride of 2147483647 means no override.
    virtual bool move(double dx, double dy, double speedFactor, bool reverseAtWalls, bool turnAtLedges,
                      bool collideWithTiles, double speedOverride);
    // Starts a fall when nothing holds the actor up.
    virtual void checkFall();
    // One gravity step and the vertical move.
    virtual void applyGravity(bool collideWithTiles);
    // Whether the actor may move into the wall cell beside it as into a crawl gap.
    virtual bool tryEnterGap(double dir);
    virtual bool isCeilingBlocked();
    // The player crossed a room edge: (-1, 0) left, (1, 0) right, (0, -1) top.
    virtual void onRoomEdge(double dx, double dy);
    virtual bool isPlayer() const;
    virtual bool isRoomLocked() const;
    // The player fell below the room's bottom edge.
    virtual void onFallOut(double bottomY);

    // Does rect (room coordinates) overlap the box (given, else hitBox) at the
    // actor's position? Touching edges do not overlap.
    bool hitTestRect(const Rect& rect, const Rect* box = nullptr) const;
    // The box (given, else hitBox) moved by the actor's position.
    Rect getWorldRect(const Rect* box = nullptr) const;
    // Stereo pan of a sound the actor makes, from its distance to the player.
    double soundPan() const;
    // Volume of a sound the actor makes, from its distance to the player.
    double soundVolume() const;
    // The actor's tile lies in the level view's visible window (no margin).
    bool isInView() const;
    // The tile column lies strictly within the view's columns widened by
    // `margin`; rows are not tested.
    bool inColumnWindow(double margin) const;
    // A member of a class's game-table entry read as (x, y, width, height).
    static Rect readConfigRect(const engine::JsonValue& classEntry, const char* key);

    // The cycle of a key in the actor's table, else "standCycleFrames", else "none".
    const AnimDef& findCycle(const std::string& key) const;
    // Advances in a cycle by step frames or list entries, without the name check.
    void stepCycle(double step, const AnimDef& cycle, double kind);

    // Fills the probes for the body placed at (x, y); does not move the actor.
    void sampleTiles(double atX, double atY);
    // Keeps a walker on slope tiles after a move.
    void followSlope(double dx, double dy);
    // Pushes the head below a ceiling slope.
    void snapToCeilingSlope(double dy);
    bool isBlockedByThruBlock(double dir);
    bool isLadderBelow();
    // Asks the object ridden whether it still carries the actor.
    bool checkStandingObject(double dir);
    // Gets off the object the actor rides, so that no object keeps it as a
    // rider once it is removed or deleted.
    void leaveRidingObject();
    // Where a blocked slope step returns to: the actor's position now. The
    // player's control step stores it for its whole step (forWholeStep), and
    // its moves keep that one.
    void storeRestorePoint(bool forWholeStep);

    GameRoot* root;
    double id = 0;
    double type = 0;  // N of EnemyN and GameObjectN; 0 for the others
    std::string sheetName;
    double sheetIndex = -1;  // position of the sheet in the manager's sheet list
    Rect hitBox{.x = 0, .y = 0, .width = 32, .height = 32};
    bool faceWalkDirection = false;
    double cellCenterX = 64;
    double cellCenterY = 40;
    double anchorX = 75;  // the actor's position inside its cell
    double anchorY = 75;
    double sheetColumns = 18;
    double sheetRows = 18;
    double sheetOffsetY = 0;  // added to the source y of every cell (mirrored half)
    bool hurt = false;
    bool stunned = false;
    bool turning = false;
    double stunTimer = 0;
    double stunDuration = 90;
    double maxHealth = 5;
    double health = 5;
    double frame = 0;
    double listIndex = 0;
    double rate = 1;
    std::string cycleName;
    CycleTable* cycleTable = nullptr;  // the class's cycles, owned by the manager or loader
    double prevX = 0;  // position at the start of the logic step, for interpolation
    double prevY = 0;
    double x = 0;
    double y = 0;
    double col = 0;  // floor(x / tile)
    double row = 0;  // floor(y / tile)
    double feetOffset = 15;
    double halfWidth = 15;
    double headHeight = 60;
    double cellHeight = 80;
    double cellWidth = 128;
    double heightInTiles = 1;
    double widthInTiles = 1;
    double speed = 7;
    double baseSpeed = 7;  // the speed an enemy's update starts from; set by each enemy's init
    double maxSpeed = 7;
    double vy = 0;
    double jumpSpeed = -26;
    double gravity = 2;
    double baseGravity = 2;
    double jumpGravity = 2;
    double glideGravity = 1;
    double slideSpeed = 0;
    double slideStartSpeed = 0;
    double maxFallSpeed = 2147483647;
    double jumpCutSpeed = -10;
    double slopeStepDir = 0;
    double restoreX = 0;  // where a blocked slope step returns to: the start of the move, or for the
                          // player the start of its control step
    double restoreY = 0;
    double restoreSlopeKind = 0;
    bool restoreForStep = false;  // the restore point is one stored for a whole control step
    double facing = -1;   // -1 left, 1 right: which way the sprite looks
    double heading = 1;   // -1 or 1: direction of travel chosen last
    double dirX = 0;      // -1, 0, 1 for walkers; a factor for bullets
    double dirY = 0;
    double fallStartX = 0;
    double fallStartY = 0;
    bool airborne = false;
    bool wallJumpNoCut = false;
    bool wallJumpPush = false;
    bool walking = false;
    bool sliding = false;
    bool crawling = false;
    bool onLadder = false;
    bool flying = false;
    bool gliding = false;
    bool wallSliding = false;
    bool inSauce = false;
    bool dead = false;
    bool ducking = false;
    bool canCrawl = false;
    bool riding = false;
    bool wallLeft = false;
    bool wallRight = false;
    GameObject* ridingObject = nullptr;  // not owned
    double slopeKind = 0;  // 1-10 underfoot, 0 none
    bool onCeiling = false;
    bool solidSlopes = false;
    bool onFloor = false;
    bool onWall = false;
    bool bouncesOffWalls = false;
    bool bouncesOffFloors = false;
    bool checksCeilingSlopes = false;
    double bounceFriction = 1;
    double bounceElasticity = 1;
    double bounces = 0;  // bounces so far

    // Probes of the last tile sample.
    double bottomRow = 0;
    double topRow = 0;
    double headRow = 0;
    double midRow = 0;
    double leftCol = 0;
    double rightCol = 0;
    double climbDir = 1;  // -1 up, 0 still, 1 down
    double lowerMidRow = 0;
    double upperMidRow = 0;
    bool solidHeadLeft = false;
    bool solidHeadRight = false;
    bool solidFeetLeft = false;
    bool solidFeetRight = false;
    bool solidLowerMidLeft = false;
    bool solidLowerMidRight = false;
    bool solidUpperMidLeft = false;
    bool solidUpperMidRight = false;
    double slopeUnderLeft = 0;
    double slopeUnderRight = 0;
    double slopeAboveLeft = 0;
    double slopeAboveRight = 0;

private:
    // What the probes above were taken from: the cells, and the tile
    // manager's lookups at the time (TileManager::lookupsVersion).
    struct SampledCells {
        const TileManager* tiles = nullptr;
        std::uint64_t version = 0;
        double leftCol = 0, rightCol = 0, topRow = 0, bottomRow = 0, lowerMidRow = 0, upperMidRow = 0;
        bool operator==(const SampledCells&) const = default;
    };
    SampledCells sampled_;

    // The snap of followSlope onto a slope of a known kind (rising to one side)
    // at foot position h inside the cell, and the landing on it.
    void snapToSlope(double kind, double h, double rising, double dx);
};

}  // namespace dumoGame::models
