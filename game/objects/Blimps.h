#pragma once
// The blimps, types 4 to 13: riding platforms in five kinds (static,
// horizontal, vertical, circular, dropping), each large and small. They bob,
// travel, circle or sink, and keep their riders' feet on the deck.

#include <vector>

#include "AnimDef.h"
#include "GameObject.h"
#include "ObjectLook.h"

namespace dumoGame::models::objects {

// What every blimp carries: its four cycles, the deck's depth below the
// sprite top by sheet frame, and its bob (y = sin(counter / period) x
// amplitude around its base y).
class Blimp : public GameObject {
public:
    using GameObject::GameObject;

    // Someone standing on it: "startstand" once, then "stand"; nobody:
    // "stopstand" once, then "normal".
    const AnimDef& currentCycle() override;
    // The ends of "startstand" and "stopstand" set and clear standing.
    void onCycleComplete() override;
    // Its column within four of the view's; rows are not tested.
    bool isOnScreen() override;

    // One step of the bob around the base y; the static kinds round it.
    void bob(bool rounded);
    // The last part of every step: the deck's depth for the frame shown, and
    // every rider's feet on it.
    void followDeck();

    // Shown while nobody stands on it.
    AnimDef normalCycle = listCycle("normal", 0, frameRuns({{0, 8}, {1, 3}, {2, 3}, {3, 8}, {2, 3}, {1, 3}}));
    // A rider landed; its end makes the blimp standing.
    AnimDef startStandCycle = listCycle("startstand", -1, {4, 5, 6});
    AnimDef standCycle = listCycle("stand", 0, frameRuns({{7, 8}, {8, 3}, {9, 3}, {10, 8}, {9, 3}, {8, 3}}));
    // The last rider left; its end clears standing.
    AnimDef stopStandCycle = listCycle("stopstand", -1, {11, 12, 13});
    std::vector<double> deckOffsets = std::vector<double>(14, 32);
    bool standing = false;
    double bobCounter = 0;
    double bobPeriod = 16;
    double bobAmplitude = 6;
};

// A blimp that knows when the player boards and leaves it.
class BoardedBlimp : public Blimp {
public:
    using Blimp::Blimp;

    // The base landing; the player now riding this blimp is aboard.
    void onRiderLand(Character* character) override;
    // The base leave; the player leaving is no longer aboard.
    void onRiderLeave(Character* character) override;

    bool playerAboard = false;
};

// Types 4 and 5: they bob where they are placed, or settle on a target row
// after a delay (the end of a boss fight builds stairs from them).
class StaticBlimp : public Blimp {
public:
    using Blimp::Blimp;

    // 0: removal puff; 1: the target row, which starts the settling after a
    // random delay of 1 to 14 steps.
    void setParams(const data::PropRow& params) override;
    // A blimp placed at column 18 that settles starts at once.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    // Settles toward its target row, or bobs on whole pixels.
    void update() override;
    // With its removal puff, lets its riders go and puffs three clouds of dust.
    void onRemove() override;

    bool removalPuff = false;  // dust puffs when it is removed
    bool settling = false;
    double targetRow = 10;
    double settleCounter = 0;
    double settleDelay = 10;  // steps before it starts for its target row
};

// Types 6 to 9: back and forth between a start and an end column (6, 7) or row (8, 9).
class TravellingBlimp : public BoardedBlimp {
public:
    using BoardedBlimp::BoardedBlimp;

    // 0: waits for the player; 1: the end column or row (NaN when absent).
    void setParams(const data::PropRow& params) override;
    // Starts at its own column or row, heading for the end.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    void update() override;

    // Types 8 and 9 travel along rows.
    bool alongRows = false;
    double startPosition = 0;
    double endPosition = 0;
    bool waitsForPlayer = false;  // rests at its start until the player boards
    bool moving = false;

protected:
    // The start is the placed column or row.
    virtual void chooseStart();
    // The large horizontal blimp's way to a start column of its own: true
    // while it is still on that way (it then takes no bounds).
    virtual bool approachStep();

private:
    // Turns at the centre of the outer column or row; the tile follows.
    void keepWithinBounds();
};

// Types 10 and 11: round a pivot, once started never stopping.
class CircularBlimp : public BoardedBlimp {
public:
    using BoardedBlimp::BoardedBlimp;

    // 0: waits for the player; 1: radius; 2: turn factor; 3: start angle in
    // degrees; 4: draws its chain. The angle counter starts at the start angle.
    void setParams(const data::PropRow& params) override;
    // The placed tile's centre is the circle's.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    void update() override;
    // The chain to the pivot, before the sprite.
    void drawExtras(bool frontPass, bool beforeSprite) override;

    double radius = 2;        // tiles
    double turnFactor = 1;    // a factor of the angular speed; its sign is the direction
    double angleCounter = 0;  // steps along the circle
    double startAngle = 0;    // radians
    bool drawsChain = false;
    bool waitsForPlayer = false;
    bool moving = false;
    double pivotX = 0;
    double pivotY = 0;
    double chainDrop = 60;  // the chain hangs from this far below the blimp and the pivot
};

// Types 12 and 13: sink toward a target row while the player stands on them.
class DroppingBlimp : public BoardedBlimp {
public:
    using BoardedBlimp::BoardedBlimp;

    // 0: the target row.
    void setParams(const data::PropRow& params) override;
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    void update() override;

    double startRow = 0;
    double targetRow = 0;
    bool moving = false;
};

class GameObject4 : public StaticBlimp {
public:
    using StaticBlimp::StaticBlimp;
    void init() override;
};

class GameObject5 : public StaticBlimp {
public:
    using StaticBlimp::StaticBlimp;
    // Also starts its bob at a random point.
    void init() override;
};

class GameObject6 : public TravellingBlimp {
public:
    using TravellingBlimp::TravellingBlimp;
    void init() override;
    // As the small one's, then 2: keep start; 3: a start column of its own,
    // which it travels to first.
    void setParams(const data::PropRow& params) override;

    bool keepStart = false;  // it travels to a start column of its own first
    bool approachingStart = false;

protected:
    // With keep start, the start column of its arguments.
    void chooseStart() override;
    // Through walls, without bounds, until its column is the start column.
    bool approachStep() override;
};

class GameObject7 : public TravellingBlimp {
public:
    using TravellingBlimp::TravellingBlimp;
    void init() override;
};

class GameObject8 : public TravellingBlimp {
public:
    using TravellingBlimp::TravellingBlimp;
    void init() override;
};

class GameObject9 : public TravellingBlimp {
public:
    using TravellingBlimp::TravellingBlimp;
    void init() override;
};

class GameObject10 : public CircularBlimp {
public:
    using CircularBlimp::CircularBlimp;
    void init() override;
};

class GameObject11 : public CircularBlimp {
public:
    using CircularBlimp::CircularBlimp;
    void init() override;
};

class GameObject12 : public DroppingBlimp {
public:
    using DroppingBlimp::DroppingBlimp;
    void init() override;
};

class GameObject13 : public DroppingBlimp {
public:
    using DroppingBlimp::DroppingBlimp;
    void init() override;
};

}  // namespace dumoGame::models::objects
