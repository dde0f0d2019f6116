/*
 * Reads a level value as a number or as text: type 1 marks a stored number, and a value of another
 * type is taken from its text.
 */
#include "PropValueToNumber.h"

#include <limits>

#include "LevelText.h"
#include "Numbers.h"

namespace dumoGame::managers {

double propValueToNumber(const data::PropValue& value) {
    return value.type == 1 ? value.number : data::parseNumber(value.text);
}

double propNumberAt(const data::PropRow& list, size_t index) {
    if (index >= list.size()) return std::numeric_limits<double>::quiet_NaN();
    return propValueToNumber(list[index]);
}

std::string propValueToString(const data::PropValue& value) {
    return value.type == 1 ? engine::numberToString(value.number) : value.text;
}

}  // namespace dumoGame::managers
