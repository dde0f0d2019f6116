/*
 * Formats a double as text; infinities equal their floor but fail the 1e15 test, so snprintf
 * prints them.
 */
#include "Numbers.h"

#include <cstdio>

namespace engine {

std::string numberToString(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::floor(x) == x && std::fabs(x) < 1e15) return std::to_string(toInt64(x));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", x);
    return buffer;
}

}  // namespace engine
