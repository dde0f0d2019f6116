#pragma once

#include "PropValue.h"

namespace dumoGame::managers {

// The number a level value stands for: a number as it is; a text trimmed of
// white space, 0 when empty, else parsed whole, NaN when not a number.
double propValueToNumber(const data::PropValue& value);

}  // namespace dumoGame::managers
