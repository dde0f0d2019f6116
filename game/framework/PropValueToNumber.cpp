#include "PropValueToNumber.h"

#include "LevelText.h"

namespace dumoGame::managers {

double propValueToNumber(const data::PropValue& value) {
    return value.type == 1 ? value.number : data::parseNumber(value.text);
}

}  // namespace dumoGame::managers
