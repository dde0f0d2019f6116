/*
 * Reads and writes number lists through engine::toIndex(), bounding a read's index by the list's
 * size but a write's by engine::kMaxListSize, so only writes can grow a list.
 */
#include "NumberLists.h"

#include "Numbers.h"

namespace dumoGame::data {

double numberAt(const std::vector<double>& list, double index) {
    const auto position = engine::toIndex(index, list.size());
    return position ? list[*position] : 0;
}

void setNumberAt(std::vector<double>& list, double index, double value) {
    const auto position = engine::toIndex(index, engine::kMaxListSize);
    if (!position) return;
    if (list.size() <= *position) list.resize(*position + 1, 0.0);
    list[*position] = value;
}

}  // namespace dumoGame::data
