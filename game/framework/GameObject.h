#pragma once
// The base of the level objects: an activation state with a cycle per state,
// level-event signals, camera pans, trigger lists, tile stamping, riders and
// the object's saved row.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AnimDef.h"
#include "Character.h"
#include "EngineTypes.h"
#include "EventLinks.h"
#include "PropValue.h"

namespace dumoGame {
class TileManager;
}

namespace dumoGame::models {

class GameObject : public Character, public EventLinks {
public:
    // Copies the four state cycles from the base cycles; the object starts active.
    explicit GameObject(GameRoot* gameRoot);
    // Lets go of the characters that still ride the object.
    ~GameObject() override;

    // Animates while on screen.
    void update() override;
    // The cycle of the activation state.
    const AnimDef& currentCycle() override;
    // The end of the activating or deactivating cycle activates or deactivates.
    void onCycleComplete() override;

    // init, level arguments, the centre of the tile, the stamped tiles.
    virtual void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
                       const data::PropRow& params);
    // The level arguments of the object's row (the values from the fifth on).
    virtual void setParams(const data::PropRow& params);
    // Writes the object's row into the room's object rows; the base keeps the row it was made from.
    virtual void saveState();
    virtual void startActivating();
    virtual void startDeactivating();
    virtual void activate();
    virtual void deactivate();
    virtual void grab(Character* character);
    virtual void release();
    // How hard the player is thrown off when it lets go (0: it just drops).
    virtual double grabFactor();
    // The enemy linked to this object has left.
    virtual void onLinkedEnemyGone();
    virtual bool isOnScreen();
    // Drawn by the level view before (beforeSprite) and after the object's sprite.
    virtual void drawExtras(bool frontPass, bool beforeSprite);
    virtual void onResume();
    virtual void takeHit(double hitDamage);
    // The character lands on the object's top; an inactive object takes no rider.
    virtual void onRiderLand(Character* character);
    virtual void onRiderLeave(Character* character);
    // Asked every step for the object a character rides; lets it go when not.
    virtual bool carriesRider(Character* character);

    // A level-event signal from a source: adds delta to the total and acts by signalMode.
    void receiveSignal(double delta, bool withPan, bool instant);
    // The camera pan to the object has arrived.
    void runPendingCommand();
    bool acceptsTrigger(const std::string& kind, const std::string& triggerName) const;
    // Lands the rider on the object's top when it touches it.
    void checkLanding(Character* rider, bool wasRiding);
    void signalTargets(double delta, bool instant);
    void stampTiles();
    void unstampTiles();
    void requestActivate(bool withPan, bool instant);
    void requestDeactivate(bool withPan, bool instant);
    // The row the object is re-created from: type, column, row and signal
    // total, then `arguments`; stored in the current room at id - 1 (past the
    // rows' end only with grow).
    void writeRow(const data::PropRow& arguments, bool grow) const;
    // Makes the character a rider: it leaves the object it rode before, is
    // listed once with its x, and stands on this object.
    void addRider(Character* character);
    // Takes the character out of the rider lists, keeping the others' order.
    void dropRider(const Character* character);
    // Fills baseCycles from the "GameObject" entry of the object table.
    static void loadBaseCycles(const engine::JsonValue& entry);
    // True when an entry is "all" or equals the name.
    static bool containsName(const std::vector<std::string>& list, const std::string& triggerName);

    static CycleTable baseCycles;

    std::string displayName;
    double room = -1;
    double number = -1;  // placement number: the row of the room's object list + 1
    bool active = true;
    bool inactive = false;
    bool activating = false;
    bool deactivating = false;
    bool stampWhenActive = false;
    bool stampWhenInactive = false;
    std::string stampKind = "none";
    double stampOffsetX = 0;
    double stampOffsetY = 0;
    double stampWidth = 2;
    double stampHeight = 2;
    bool pushable = false;
    bool beingPushed = false;
    bool saveAtCheckpoint = false;  // saved by the object manager when a checkpoint is taken
    AnimDef activeCycle;
    AnimDef inactiveCycle;
    AnimDef activatingCycle;
    AnimDef deactivatingCycle;
    bool shakeOnChange = false;
    double shakeAmount = 10;
    double shakeFrames = 20;
    bool inFront = false;
    bool blocksBullets = false;
    bool savesOnChange = false;  // becoming active or inactive calls saveState
    bool panBackPending = false;
    bool waitingForPan = false;
    std::string pendingCommand;  // "activate" or "deactivate", run when the pan arrives
    bool grabbable = false;
    bool grabbed = false;
    double grabX = 0;  // the grab point from the object's position
    double grabY = 0;
    bool allowsJumpOff = true;  // a player hanging from it may jump off
    double signalTotal = 0;     // never below 0; compared with triggerCount
    bool signalsOnDeactivate = true;
    bool signalsOnActivate = false;
    double activateSignal = -1;
    double deactivateSignal = 1;
    double signalMode = 2;
    bool acceptsBullets = false;
    bool acceptsWeapons = false;
    bool acceptsObjects = false;
    std::vector<std::string> bulletTriggers{"all"};
    std::vector<std::string> weaponTriggers{"all"};
    std::vector<std::string> objectTriggers{"all"};
    bool areaTopBand = true;  // the first row of a pool takes its cells from areaTopY
    bool drawnAsPool = false;
    double spanWidth = 7;  // tiles
    std::uint32_t areaFillColour = 0xFFFF0000;  // 0xAARRGGBB below a pool
    bool areaFill = false;
    bool areaBottomBand = false;  // the last row of a pool takes its cells from areaBottomY
    double areaTopY = 0;
    double areaBodyY = 0;
    double areaBottomY = 0;
    bool drawnAsLadder = false;
    double spanHeight = 5;  // tiles
    double ladderTopFrame = 0;
    double ladderMiddleFrame = 0;
    double ladderBottomFrame = 0;
    double spawnY = 0;
    bool isPlatform = false;
    bool isMovingPlatform = false;
    std::vector<Character*> riders;  // not owned; each rides this object (ridingObject)
    std::vector<double> riderLandX;  // each rider's x when it landed
    double topSurfaceOffset = 0;     // depth of the top surface below y - anchorY
    double riderSpeed = 7;           // the player's base top speed while it rides the object
    bool noRide = false;             // nobody is carried by it
    bool armed = true;               // it reacts to the signals it receives

private:
    // The change to active (or inactive): the state, the stamped block, the
    // camera, the signal to the targets and the saved row.
    void settle(bool nowActive);
    // A change of state that waits for the camera to pan to the object.
    void waitForPan(const char* command);
    // Adds or removes the stamped kind at every cell of the block that lies in the room.
    void markStampedCells(void (TileManager::*mark)(double, double, std::string_view));
};

}  // namespace dumoGame::models
