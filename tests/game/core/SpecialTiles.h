#pragma once
// The special tile numbers that the core tests give the data manager, apart
// from any tile a room draws with.

namespace testsupport {

inline constexpr double kCollision = 900, kThru = 901, kGrab = 902, kLadder = 903, kSlope = 904;

}  // namespace testsupport
