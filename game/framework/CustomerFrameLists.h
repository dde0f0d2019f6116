#pragma once
// Which timeline frames of a customer puppet are baked, and in which order.
// The order numbers the cells of the baked sheets: every frame number of the
// player's cycles in customerchar.json is a position in this list, so a
// change to any list, or to the order they are joined in, moves every later
// pose.

#include <vector>

namespace dumoGame::data {
class CustomerDataFile;
}

namespace dumoGame::managers {

// The 1-based timeline frames to bake for the customer, in cell order; empty
// when there is no customer. A caged customer shows the sixteen trapped poses
// whoever it is.
std::vector<double> customerFrameList(const data::CustomerDataFile* customer, bool caged);

}  // namespace dumoGame::managers
