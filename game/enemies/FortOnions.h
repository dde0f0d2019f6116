#pragma once
// The fort onion, whose armour a stomp knocks off, and the gold onion, a fort
// onion whose helmet is a pick-up. Until their own behaviour is built they
// act as plain enemies.

#include "Enemy.h"
#include "EngineTypes.h"

namespace dumoGame::models::enemies {

class Enemy3 : public Enemy {
public:
    explicit Enemy3(GameRoot* gameRoot);
    ~Enemy3() override;

    bool stomped = false;     // the armour has been knocked off
    bool stomping = false;    // a "stomp" or "restomp" cycle is playing
    double stompedSpeed = 4;  // base speed once stomped
};

// The gold onion: a fort onion whose kills count as the brown onion's.
class Enemy4 : public Enemy3 {
public:
    explicit Enemy4(GameRoot* gameRoot);
    ~Enemy4() override;
};

}  // namespace dumoGame::models::enemies
