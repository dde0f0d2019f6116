#pragma once
// The base of the enemy classes, bosses included: spawning from a level row,
// hits, stuns and deaths, the kill record, level-event signals and despawning.

#include <string>
#include <vector>

#include "Character.h"
#include "EngineTypes.h"
#include "EventLinks.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::models {

class Enemy : public Character, public EventLinks {
public:
    explicit Enemy(GameRoot* gameRoot);
    ~Enemy() override;

    // Gravity, a walking step that turns at walls and ledges, animation on
    // screen, removal once far out of the view.
    void update() override;
    // Records the kill of a dead enemy.
    void onRemove() override;
    // Knock-out launch; re-hits of a dead enemy juggle it and score again.
    void die(double direction) override;
    const AnimDef& currentCycle() override;
    void animate() override;
    // The gravity step; a living enemy below the room's last row dies.
    void applyGravity(bool collideWithTiles) override;

    // init, level parameters, placement; placed is 1 for enemies of level rows.
    virtual void spawn(double atCol, double atRow, double enemyId, double enemyRoom, double placed,
                       double placementNumber, const data::PropRow& params);
    virtual void setParams(const data::PropRow& params);
    // Stands the enemy on the centre of the tile.
    virtual void placeAt(double atCol, double atRow);
    virtual void stun();
    // Right after the enemy's touch hurt the player.
    virtual void onHurtPlayer();
    // True when the hit killed the enemy; a dead enemy is not hit.
    virtual bool hit(double hitDamage, double direction, bool fromBullet, const std::string& weapon);
    // A level object or a boss signals the enemy.
    virtual void onSignal(double amount, bool flag, bool flag2);
    virtual bool isOnScreen();
    // Drawn by the level view just before the enemy's sprite.
    virtual void drawExtras();
    // Signals the linked level objects and leaves the room.
    virtual void despawn();
    virtual void onChildRemoved(double childType, double childId);
    // The walking speed scaled for the slope underfoot.
    virtual double slopeSpeed(double walkSpeed);
    virtual void onGroupMessage(const std::string& message, double senderId);

    // Fills the class-wide chase rectangles from the "Enemy" entry of the table.
    static void loadChaseRects(const engine::JsonValue& enemyEntry);
    // The kill record, dead or alive; onRemove calls it only for a dead enemy.
    void recordKill();

    // The chase rectangles every enemy starts from.
    static Rect sharedLookForPlayerRect;
    static Rect sharedKeepChasingPlayerRect;

    double room = -1;
    double number = -1;  // placement number: the 1-based row of the room's enemy list
    bool inFront = false;
    bool stunnable = false;  // stomps, ground pounds and stunning shots stun it
    bool unstunning = false;
    bool hopping = false;
    double knockOutVy = -24;
    double knockOutSpeed = 3;
    double juggleCount = 0;
    bool staysDead = true;
    double tallyType = -1;  // type the kill is recorded under; -1 = its own type
    std::vector<std::string> weaponsHit;
    double points = 100;
    Rect lookForPlayerRect = sharedLookForPlayerRect;
    Rect keepChasingPlayerRect = sharedKeepChasingPlayerRect;
    bool hurtsOnTouch = true;
    double stompBounceGravity = 2;  // given to the player by a stomp
    double stompBounceVy = -16;
    double touchPushSpeed = 0;  // the player's push-back speed at a touch that does not hurt
    bool candleStun = true;
    double linkedNumber = -1;  // level object or parent boss it is linked to
    double group = -1;
    std::string kindName;  // "onion", "tomato" ...: given with every kill record

    // State that only some enemy classes set, read by the player's and the bullets' passes.
    Rect stompBox;              // relative to the position
    bool useStompBox = false;   // a stomp counts only when the feet overlap stompBox
    bool stunTagSent = false;
    bool untouchable = false;   // bullets pass a living enemy that has it
    bool refusesLanding = false;  // an attack that hits it does not count as landed

private:
    // The first death of an enemy that stays dead strikes its row from the
    // current room, so that the room no longer places it.
    void strikeRow() const;
};

}  // namespace dumoGame::models
