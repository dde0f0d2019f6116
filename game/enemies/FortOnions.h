#pragma once
// The fort onion, an onion walker in armour: the first stomp knocks the
// armour off, after which it walks twice as fast, turns at ledges and raises
// dust; later stomps only replay a short stagger. One hit kills it. The gold
// onion is a fort onion whose kills count as the brown onion's and that drops
// its gold helmet as a pick-up when it dies.

#include "AnimDef.h"
#include "Enemy.h"
#include "EngineTypes.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

class Enemy3 : public Enemy {
public:
    explicit Enemy3(GameRoot* gameRoot);
    ~Enemy3() override;

    void init() override;
    void update() override;
    const AnimDef& currentCycle() override;
    // The end of "turn"; the end of a stomp leaves the onion without armour.
    void onCycleComplete() override;
    // The walker arguments: 0 direction, 1 stays dead, 2 the linked level object.
    void setParams(const data::PropRow& params) override;
    // Plays the stomp (or restarts it as the short restomp); no stun clock.
    void stun() override;
    // Armoured it hops in place; without armour it turns away from the player.
    void onHurtPlayer() override;
    void despawn() override;

    bool stomped = false;     // the armour has been knocked off
    bool stomping = false;    // a "stomp" or "restomp" cycle is playing
    double stompedSpeed = 4;  // base speed once stomped
};

// The gold onion.
class Enemy4 : public Enemy3 {
public:
    explicit Enemy4(GameRoot* gameRoot);
    ~Enemy4() override;

    void init() override;
    // Drops the gold helmet on its first death.
    void die(double direction) override;
};

}  // namespace dumoGame::models::enemies
