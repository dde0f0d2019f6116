#pragma once
// Reads the synthetic game's block-letter texts back from captured frames, so
// that a program run can be checked by what its screens say.

#include <array>
#include <cstdint>
#include <string>

#include "RgbaImage.h"

namespace testsupport {

// The text that the pixels of `colour` spell in the box [left, right) x
// [top, bottom) of the image: one line of block letters (BlockLetters.h) in
// cells of six dots, the first and the last cell holding ink; "" when the
// box holds no ink, and '~' for a cell that is no letter.
std::string readBlockText(const RgbaImage& image, int left, int top, int right, int bottom,
                          std::array<uint8_t, 4> colour);

}  // namespace testsupport
