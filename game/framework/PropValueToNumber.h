#pragma once
// The readers of a level row's values, which the room spawners and the
// actors' level arguments go through.

#include <cstddef>
#include <string>

#include "PropValue.h"

namespace dumoGame::managers {

// The number a level value stands for: a number as it is; a text trimmed of
// white space, 0 when empty, else parsed whole, NaN when not a number.
double propValueToNumber(const data::PropValue& value);

// The number at a position of an argument list, read as propValueToNumber
// reads it; NaN past the end of the list.
double propNumberAt(const data::PropRow& list, size_t index);

// A text value as it is; a number as the game writes it (see
// engine::numberToString: "3", "-2", "2.5", "1e+15", "NaN").
std::string propValueToString(const data::PropValue& value);

}  // namespace dumoGame::managers
