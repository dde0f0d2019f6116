#pragma once
// The access rules of the user data's number lists: a read outside the list
// gives 0, a write beyond its end grows it with zeros. Indexes are game
// numbers, truncated toward zero; they may come from save files and tables,
// so a write never grows a list past engine::kMaxListSize entries.

#include <vector>

#include "Numbers.h"

namespace dumoGame::data {

// Entry `index`, or 0 when the list has none.
double numberAt(const std::vector<double>& list, double index);
// Stores `value` at `index`, growing the list with zeros first; an index that
// is negative, not a number or at least engine::kMaxListSize stores nothing.
void setNumberAt(std::vector<double>& list, double index, double value);

}  // namespace dumoGame::data
