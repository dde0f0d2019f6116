#include "FrameText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "BlockLetters.h"
#include "Offscreen.h"

namespace testsupport {

namespace {

// Cells are five dots of ink and one of gap; a line is seven dots high.
constexpr int kCellDots = 6;
constexpr int kGlyphDots = 5;
constexpr int kRows = 7;
// Stands for a cell that is no letter.
constexpr char kUnreadable = '~';

struct Ink {
    const RgbaImage& image;
    std::array<uint8_t, 4> colour;
    int left, top, right, bottom;

    bool at(double x, double y) const {
        const int px = int(std::floor(x)), py = int(std::floor(y));
        if (px < left || px >= right || py < top || py >= bottom) return false;
        return near(image.at(px, py), colour, 40);
    }
};

// The letter whose dots are those of the cell at `x`; none when no letter's are.
std::optional<char> letterAt(const Ink& ink, double x, double y, double dot) {
    std::array<std::string, kRows> rows;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kGlyphDots; ++column)
            rows[size_t(row)] += ink.at(x + (column + 0.5) * dot, y + (row + 0.5) * dot) ? '#' : '.';
    for (const BlockLetter& letter : blockLetters()) {
        bool same = true;
        for (int row = 0; row < kRows && same; ++row) same = rows[size_t(row)] == letter.rows[size_t(row)];
        if (same) return char(letter.code);
    }
    return std::nullopt;
}

}  // namespace

std::string readBlockText(const RgbaImage& image, int left, int top, int right, int bottom,
                          std::array<uint8_t, 4> colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width);
    bottom = std::min(bottom, image.height);
    const Ink ink{image, colour, left, top, right, bottom};
    int inkLeft = right, inkRight = left - 1, inkTop = bottom, inkBottom = top - 1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (ink.at(x, y)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    if (inkRight < inkLeft) return "";
    // The line's height is that of its tallest letters, seven dots; the
    // rounding of the letters' edges makes that a guess of the dot within a
    // pixel, and the first letter's ink may begin in any of its five
    // columns: the cells lie where every one of them reads as a letter, the
    // dot nearest the guess first.
    const double guess = double(inkBottom - inkTop + 1) / kRows;
    std::string best;
    for (int step = 0; step <= 60; ++step) {
        const double dot = guess + (step % 2 == 0 ? 1 : -1) * ((step + 1) / 2) * 0.01;
        for (int shift = 0; shift < kGlyphDots; ++shift) {
            const double origin = inkLeft - shift * dot;
            std::string text;
            bool readable = true;
            for (double x = origin; x <= inkRight; x += kCellDots * dot) {
                const std::optional<char> letter = letterAt(ink, x, inkTop, dot);
                readable = readable && letter.has_value();
                text += letter.value_or(kUnreadable);
            }
            if (readable) return text;
            if (best.empty()) best = text;
        }
    }
    return best;
}

}  // namespace testsupport
