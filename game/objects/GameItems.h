#pragma once
// The ten pick-ups of a level. Each fixes its sheet, picture geometry and
// cycles in init and decides in collect what it is worth; the balloon bobs,
// the gold helmet pops up and bounces, the gummy worm crawls, and the heart
// stays in the room once taken.

#include "AnimDef.h"
#include "GameItem.h"

namespace dumoGame::models::items {

class GameItem_Coin : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
};

class GameItem_DumoCoin : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
};

class GameItem_SargeCoin : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
};

class GameItem_RadishCoin : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
};

class GameItem_Heart : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    // Heals once; a collected heart shows nothing and gives nothing more.
    void collect() override;
    const AnimDef& currentCycle() override;

    bool collected = false;
    AnimDef collectedCycle{"collected", 1, 0, 0, std::vector<double>{99}};
};

class GameItem_Daisy : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
};

class GameItem_Balloon : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
    // The bob swings around the tile centre the spawn gives.
    void spawn(double atCol, double atRow, double itemId, double itemRoom, const data::PropRow& params,
               bool startFalling) override;
    // Only the bob and the animation: no gravity.
    void update() override;

    double baseY = 0;
    double bobCounter = 0;
    double bobPeriod = 16;
    double bobAmplitude = 6;
};

class GameItem_FizzoCan : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
};

class GameItem_GummyWorm : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
    // Crawls only on the frames where the worm stretches.
    void update() override;
};

class GameItem_GoldHelmet : public GameItem {
public:
    using GameItem::GameItem;
    void init() override;
    void collect() override;
    // Pops upwards from where it is dropped.
    void spawn(double atCol, double atRow, double itemId, double itemRoom, const data::PropRow& params,
               bool startFalling) override;
    // The base step, and a drop sound at each bounce off the floor.
    void update() override;

    double dropCount = 0;
};

}  // namespace dumoGame::models::items
