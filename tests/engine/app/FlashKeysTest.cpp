/*
 * Checks the lookups between Flash key codes and SDL scancodes in both directions. A fixed table
 * pins the actual values, then a sweep over codes 0 to 255 shows that the two directions agree
 * wherever a key exists. The other tests cover codes and scancodes without a partner, and second
 * keys that share a code with the first.
 */
#include "FlashKeys.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every Flash key code the game can bind, with the scancode SDL gives its key.
struct KeyCase {
    int32_t code;
    int scancode;
};

// Digit 0 has its own row because SDL puts it after 9: 49 to 57 give 30 to 38, but 48 gives 39.
constexpr KeyCase kKeys[] = {
    {8, 42},   {9, 43},   {13, 40},  {16, 225}, {17, 224}, {18, 226}, {20, 57},  {32, 44},  {33, 75},  {34, 78},
    {35, 77},  {36, 74},  {37, 80},  {38, 82},  {39, 79},  {40, 81},  {45, 73},  {46, 76},  {48, 39},  {49, 30},
    {50, 31},  {53, 34},  {57, 38},  {65, 4},   {66, 5},   {77, 16},  {87, 26},  {88, 27},  {90, 29},  {96, 98},
    {97, 89},  {101, 93}, {105, 97}, {106, 85}, {107, 87}, {109, 86}, {110, 99}, {111, 84}, {112, 58}, {117, 63},
    {123, 69}, {186, 51}, {187, 46}, {188, 54}, {189, 45}, {190, 55}, {191, 56}, {192, 53}, {219, 47}, {220, 49},
    {221, 48}, {222, 52},
};

}  // namespace

TEST(FlashKeys, CodesMapToTheirKeysAndBack) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(int(flashKeyToScancode(k.code)), k.scancode);
        EXPECT_EQ(scancodeToFlashKey(SDL_Scancode(k.scancode)), k.code);
    }
}

// Two codes sharing one scancode would fail here, since the way back can return only one of them.
TEST(FlashKeys, EveryCodeWithAKeyRoundTrips) {
    int mapped = 0;
    for (int32_t code = 0; code < 256; ++code) {
        const SDL_Scancode scancode = flashKeyToScancode(code);
        if (scancode == SDL_SCANCODE_UNKNOWN) continue;
        ++mapped;
        EXPECT_EQ(scancodeToFlashKey(scancode), code) << code;
    }
    // Digits and keypad digits 1 to 9, letters and F1 to F12 are runs; the
    // rest, 0 on both included, single keys.
    EXPECT_EQ(mapped, 9 + 26 + 9 + 12 + 36);
}

TEST(FlashKeys, CodesWithoutAKeyGiveNone) {
    // Several values sit just outside a run, such as 58 after the digits; 65 + 256 would pass for
    // 65 if cut to a byte.
    for (const int32_t code : {-1, 0, 1, 7, 10, 19, 21, 31, 41, 47, 58, 64, 91, 95, 108, 124, 185, 193, 218, 223, 255, 256,
                               65 + 256, 1 << 30}) {
        EXPECT_EQ(flashKeyToScancode(code), SDL_SCANCODE_UNKNOWN) << code;
    }
}

TEST(FlashKeys, KeysOfTheSecondKindReadAsTheFirst) {
    EXPECT_EQ(scancodeToFlashKey(SDL_SCANCODE_RSHIFT), 16);
    EXPECT_EQ(scancodeToFlashKey(SDL_SCANCODE_RCTRL), 17);
    EXPECT_EQ(scancodeToFlashKey(SDL_SCANCODE_RALT), 18);
    EXPECT_EQ(scancodeToFlashKey(SDL_SCANCODE_KP_ENTER), 13);
    EXPECT_EQ(flashKeyToScancode(16), SDL_SCANCODE_LSHIFT);
}

TEST(FlashKeys, KeysWithoutACodeGiveZero) {
    // SDL's scancodes end below 512, so 511 and 512 straddle the limit.
    for (const int scancode : {0, 1, 3, 41, 50, 70, 100, 101, 227, 231, 300, 511, 512, 1000}) {
        EXPECT_EQ(scancodeToFlashKey(SDL_Scancode(scancode)), 0) << scancode;
    }
}
