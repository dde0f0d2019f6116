/*
 * Turns text into a number, a list of numbers or rows of numbers, each parser applying the simpler
 * one to every field.
 */
#include "LevelText.h"

#include <limits>

#include "Strings.h"

namespace dumoGame::data {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double parseNumber(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0;
    double value = 0;
    // Anything left after the number spoils the whole field: "12x" gives NaN, not 12, while a
    // blank field gives 0.
    if (!engine::takeNumber(text, value) || !text.empty()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

std::vector<double> parseNumbers(std::string_view text, char delimiter) {
    std::vector<double> numbers;
    forEachField(text, delimiter, [&](std::string_view field) { numbers.push_back(parseNumber(field)); });
    return numbers;
}

// '|' separates rows; within a row parseNumbers splits at its default delimiter.
NumberRows parseNumberRows(std::string_view text) {
    NumberRows rows;
    forEachField(text, '|', [&](std::string_view row) { rows.push_back(parseNumbers(row)); });
    return rows;
}

}  // namespace dumoGame::data
