#pragma once
// Values that the tables of cases of many tests write.

#include <limits>

namespace testsupport {

// The game's numbers are ActionScript's: NaN stands for a missing or broken value.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace testsupport
