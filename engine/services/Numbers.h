#pragma once
// The game's numbers are doubles, as in the original ActionScript. Every place
// that needs one as an integer or an index goes through these checked
// conversions: a plain cast of NaN, of an infinity or of a value outside the
// target's range is undefined behaviour in C++, where ActionScript gave a
// harmless result.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace engine {

// `x` truncated toward zero; `fallback` when that is not a value of T (NaN,
// infinities, out of range).
template <std::integral T>
T toInteger(double x, T fallback = 0) {
    // Both bounds are powers of two (or zero), so they are exact as doubles.
    constexpr double low = double(std::numeric_limits<T>::min());
    constexpr double high = 2.0 * double(std::numeric_limits<T>::max() / 2 + 1);
    const double t = std::trunc(x);
    if (!(t >= low && t < high)) return fallback;  // also false for NaN
    return static_cast<T>(t);
}

inline int toInt(double x, int fallback = 0) { return toInteger<int>(x, fallback); }
inline int64_t toInt64(double x, int64_t fallback = 0) { return toInteger<int64_t>(x, fallback); }

// The element of a list of `size` elements that the game number `x` names
// (truncated toward zero), or nothing when it names none.
inline std::optional<size_t> toIndex(double x, size_t size) {
    const size_t index = toInteger<size_t>(x, std::numeric_limits<size_t>::max());
    if (index >= size) return std::nullopt;
    return index;
}

// As toIndex, for the game's checks written 0 <= x < size: a value between
// -1 and 0 names nothing there, where toIndex truncates it to element 0.
inline std::optional<size_t> toIndexInRange(double x, size_t size) {
    // Inside 0 <= x < size a cast truncates as toIndex does, and through a
    // signed integer (no list is larger) each conversion is one instruction:
    // the tile probes of a room's actors come here thousands of times a step.
    if (!(x >= 0 && x < double(static_cast<int64_t>(size)))) return std::nullopt;
    return static_cast<size_t>(static_cast<int64_t>(x));
}

// Lists that a number from a file or a save may lengthen (a write past the
// end grows the list to the index) stop short of this many elements, and
// lists read from such files keep no more than this many, so that a value
// like 1e12 never asks for terabytes.
constexpr size_t kMaxListSize = 65536;

// The index a write past a list's end may grow the list to, or nothing when
// the number names no element below kMaxListSize.
inline std::optional<size_t> toGrowIndex(double x) { return toIndexInRange(x, kMaxListSize); }

// A game number as the game shows it: integral values of magnitude below
// 10^15 as plain integers ("-0" is "0"), NaN as "NaN", anything else with 15
// significant digits ("%.15g").
std::string numberToString(double x);

}  // namespace engine
