#pragma once
// One value of a level row (a room's enemy, object or item rows), and the row
// shapes of the level data.

#include <string>
#include <utility>
#include <vector>

namespace dumoGame::data {

struct PropValue {
    int type = 1;        // 1 a number, 0 a text
    double number = 0;   // the value of a number; 0 for a text
    std::string text;    // the value of a text; empty for a number

    PropValue() = default;
    explicit PropValue(double value) : type(1), number(value) {}
    explicit PropValue(std::string value) : type(0), text(std::move(value)) {}
};

using PropRow = std::vector<PropValue>;
// Rows of plain numbers: door rectangles and links, event targets and sources.
using NumberRows = std::vector<std::vector<double>>;

}  // namespace dumoGame::data
