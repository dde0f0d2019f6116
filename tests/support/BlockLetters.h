#pragma once
// A small font of five by seven dots, for the test game's texts: capitals,
// digits and the signs the menus use. Small letters are drawn as capitals.

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

struct BlockLetter {
    uint32_t code = 0;
    std::array<const char*, 7> rows{};  // top to bottom, '#' for a dot
};

const std::vector<BlockLetter>& blockLetters();

}  // namespace testsupport
