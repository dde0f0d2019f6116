#pragma once
// What the level-object classes share in their steps: the tile size they
// place themselves by, their level arguments read as flags, the depth of a
// top surface looked up by sheet frame, and riders kept on that top.

#include <cstddef>
#include <vector>

#include "GameObject.h"
#include "PropValue.h"

namespace dumoGame::models::objects {

// The level view's tile size, 32 without a view.
double tileSizeOf(const GameObject& object);

// The argument at `index` reads as exactly 1; false past the list's end.
bool argumentIsOne(const data::PropRow& params, size_t index);

// The entry of `offsets` for the sheet frame, or `previous` when the frame
// names no entry (a frame outside the table, or NaN).
double offsetAtFrame(const std::vector<double>& offsets, double frame, double previous);

// Every rider, last to first, stands on the object's top: y = the object's y
// - anchor y - the rider's feet + topSurfaceOffset, its tile row following.
void keepRidersOnTop(GameObject& object);

// Lets every rider go, last to first, so that none keeps the object as the
// one it rides.
void releaseRiders(GameObject& object);

}  // namespace dumoGame::models::objects
