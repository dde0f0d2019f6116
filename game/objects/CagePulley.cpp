/*
 * Runs a handle that slides down a rope with a character hanging on it and lets go at the bottom.
 * A grab stores the rider and starts the deactivating cycle; update then draws the rider to the
 * handle and lowers it by the frame shown, until the bottom frame calls release.
 */
#include "CagePulley.h"

#include <cmath>

#include "CustomerChar.h"
#include "Numbers.h"
#include "ObjectLook.h"
#include "ObjectSteps.h"

namespace dumoGame::models::objects {

namespace {

// The frame at the bottom of the rope, where the handle lets go.
constexpr double kBottomFrame = 29;

}  // namespace

void GameObject1::init() {
    applyLook(*this, {.type = 1, .displayName = "Cage Pulley", .sheetName = "object_cagepulley", .cellWidth = 104,
                      .cellHeight = 184, .sheetColumns = 30, .sheetRows = 1, .cellCenterX = 52, .cellCenterY = 92,
                      .anchorX = 16, .anchorY = 22, .hitBox = {.x = -16, .y = -16, .width = 104, .height = 60}});
    maxHealth = health = 3;
    inFront = false;
    grabbable = true;
    grabX = 39;
    grabY = 116;
    // The beam is solid whatever the handle does.
    stampKind = "collision";
    stampOffsetX = stampOffsetY = 0;
    stampWidth = 3;
    stampHeight = 1;
    stampWhenActive = stampWhenInactive = true;
    active = true;
    acceptsBullets = acceptsWeapons = acceptsObjects = false;
    activeCycle = AnimDef("active", 1, 0, 0, 0, 0);
    deactivatingCycle = listCycle("deactivating", -1, {1});
    std::vector<double> down;
    for (double f = 2; f <= kBottomFrame; ++f) down.push_back(f);
    // The list holds frames 2 to 29, 28 entries, so looping from index 27 holds the last one,
    // kBottomFrame.
    inactiveCycle = listCycle("inactive", 27, down);
    std::vector<double> up;
    for (double f = 28; f >= 1; --f) up.push_back(f);
    activatingCycle = listCycle("activating", -1, up);
}

// Whatever goes first lets go of the other: a player removed or deleted
// releases the pulley it hangs on, and a pulley removed releases its rider.
GameObject1::~GameObject1() {
    if (rider) release();
}

void GameObject1::grab(Character* character) {
    grabbed = true;
    rider = character;
    startDeactivating();
}

// Also works without a rider, as the cast of a null pointer gives null. The rider is cleared last
// because both blocks read it, and its fall starts from rest.
void GameObject1::release() {
    grabbed = false;
    if (auto* player = dynamic_cast<characters::CustomerChar*>(rider)) {
        player->hanging = false;
        player->grabbedObject = nullptr;
    }
    if (rider) {
        rider->airborne = true;
        rider->vy = 0;
    }
    rider = nullptr;
}

double GameObject1::grabFactor() { return 0; }

void GameObject1::update() {
    if (hurt) return;
    animate();
    // Clearing grabbable makes this happen once, although the frame stays at the bottom.
    if (frame == kBottomFrame && grabbable) {
        release();
        grabbable = false;
    }
    if (!grabbed || !rider) return;
    const double tile = tileSizeOf(*this);
    const double d = x + grabX - rider->x;
    // Halves the sideways gap each step: 10 becomes 5, 2.5, 1.25, 0.625, and a gap of 1 or less
    // closes at once.
    rider->x += d / 2;
    if (std::fabs(d) <= 1) rider->x = x + grabX;
    // A frame outside the offsets counts as no drop.
    const auto at = engine::toIndexInRange(frame, pulleyDropOffsets.size());
    rider->y = y + grabY + (at ? pulleyDropOffsets[*at] : 0);
    rider->col = std::floor(rider->x / tile);
    rider->row = std::floor(rider->y / tile);
}

bool GameObject1::isOnScreen() { return inColumnWindow(5); }

void GameObject1::saveState() { writeRow({}, true); }

}  // namespace dumoGame::models::objects
