#pragma once
// The text forms of the level data in levels.xml: numbers, rows of numbers,
// and the field splitting every other form of it is built on.

#include <cstddef>
#include <string_view>
#include <vector>

#include "Numbers.h"
#include "PropValue.h"

namespace dumoGame::data {

// The number a text of the level data stands for: trimmed of white space,
// 0 when nothing is left, NaN unless strtod reads the whole rest.
double parseNumber(std::string_view text);

// Calls visit(field) for each field between occurrences of `delimiter`, empty
// ones included (an empty text is one empty field), for at most
// engine::kMaxListSize fields; the rest of the text is dropped.
template <typename Visit>
void forEachField(std::string_view text, char delimiter, Visit&& visit) {
    size_t start = 0;
    for (size_t count = 1;; ++count) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        if (count == engine::kMaxListSize) return;
        start = end + 1;
    }
}

// Numbers separated by `delimiter`: "1,,2" is 1, 0, 2.
std::vector<double> parseNumbers(std::string_view text, char delimiter = ',');
// Rows separated by "|" of numbers separated by ","; an empty text is one row
// holding 0.
NumberRows parseNumberRows(std::string_view text);

}  // namespace dumoGame::data
