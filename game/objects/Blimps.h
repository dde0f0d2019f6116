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

// Types 4 and 5: they bob where they are placed, or settle on a target row
// after a delay (the end of a boss fight builds stairs from them).
class StaticBlimp : public Blimp {
public:
    using Blimp::Blimp;

    bool removalPuff = false;  // dust puffs when it is removed
    bool settling = false;
    double targetRow = 10;
    double settleCounter = 0;
    double settleDelay = 10;  // steps before it starts for its target row
};

// Types 6 to 9: back and forth between a start and an end column (6, 7) or row (8, 9).
class TravellingBlimp : public Blimp {
public:
    using Blimp::Blimp;

    double startPosition = 0;
    double endPosition = 0;
    bool waitsForPlayer = false;  // rests at its start until the player boards
    bool playerAboard = false;
    bool moving = false;
};

// Types 10 and 11: round a pivot, once started never stopping.
class CircularBlimp : public Blimp {
public:
    using Blimp::Blimp;

    double radius = 2;      // tiles
    double turnFactor = 1;  // a factor of the angular speed; its sign is the direction
    double angleCounter = 0;  // steps along the circle
    double startAngle = 0;    // radians
    bool drawsChain = false;
    bool waitsForPlayer = false;
    bool playerAboard = false;
    bool moving = false;
    double pivotX = 0;
    double pivotY = 0;
};

// Types 12 and 13: sink toward a target row while the player stands on them.
class DroppingBlimp : public Blimp {
public:
    using Blimp::Blimp;

    double startRow = 0;
    double targetRow = 0;
    bool playerAboard = false;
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
    void init() override;
};

class GameObject6 : public TravellingBlimp {
public:
    using TravellingBlimp::TravellingBlimp;
    void init() override;

    bool keepStart = false;  // it travels to a start column of its own first
    bool approachingStart = false;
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
