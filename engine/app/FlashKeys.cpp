/*
 * Translates between Flash key codes and SDL scancodes by looking them up in two tables built at
 * compile time. The lists of single keys and runs fill the first table, from code to scancode; the
 * second is that table turned round, with the aliases added. A new key therefore goes into one of
 * the lists, and both directions follow. In both tables 0 means that there is no counterpart.
 */
#include "FlashKeys.h"

#include <array>

namespace engine {

namespace {

struct KeyPair {
    uint8_t code;
    SDL_Scancode scancode;
};

constexpr KeyPair kSingleKeys[] = {
    {8, SDL_SCANCODE_BACKSPACE},      {9, SDL_SCANCODE_TAB},
    {13, SDL_SCANCODE_RETURN},        {16, SDL_SCANCODE_LSHIFT},
    {17, SDL_SCANCODE_LCTRL},         {18, SDL_SCANCODE_LALT},
    {20, SDL_SCANCODE_CAPSLOCK},      {32, SDL_SCANCODE_SPACE},
    {33, SDL_SCANCODE_PAGEUP},        {34, SDL_SCANCODE_PAGEDOWN},
    {35, SDL_SCANCODE_END},           {36, SDL_SCANCODE_HOME},
    {37, SDL_SCANCODE_LEFT},          {38, SDL_SCANCODE_UP},
    {39, SDL_SCANCODE_RIGHT},         {40, SDL_SCANCODE_DOWN},
    {45, SDL_SCANCODE_INSERT},        {46, SDL_SCANCODE_DELETE},
    {48, SDL_SCANCODE_0},             {96, SDL_SCANCODE_KP_0},
    {106, SDL_SCANCODE_KP_MULTIPLY},  {107, SDL_SCANCODE_KP_PLUS},
    {109, SDL_SCANCODE_KP_MINUS},     {110, SDL_SCANCODE_KP_PERIOD},
    {111, SDL_SCANCODE_KP_DIVIDE},    {186, SDL_SCANCODE_SEMICOLON},
    {187, SDL_SCANCODE_EQUALS},       {188, SDL_SCANCODE_COMMA},
    {189, SDL_SCANCODE_MINUS},        {190, SDL_SCANCODE_PERIOD},
    {191, SDL_SCANCODE_SLASH},        {192, SDL_SCANCODE_GRAVE},
    {219, SDL_SCANCODE_LEFTBRACKET},  {220, SDL_SCANCODE_BACKSLASH},
    {221, SDL_SCANCODE_RIGHTBRACKET}, {222, SDL_SCANCODE_APOSTROPHE},
};

// Runs of consecutive codes on consecutive keys.
struct KeyRun {
    // Both ends belong to the run.
    uint8_t first;
    uint8_t last;
    SDL_Scancode firstScancode;
};

// Works only where SDL numbers the keys in the same order. SDL puts 0 after 9, on the main keys
// and the keypad, so both zeros stand among the single keys.
constexpr KeyRun kKeyRuns[] = {
    {49, 57, SDL_SCANCODE_1},    // digits 1 to 9
    {65, 90, SDL_SCANCODE_A},    // letters
    {97, 105, SDL_SCANCODE_KP_1},
    {112, 123, SDL_SCANCODE_F1},
};

// The second key of a pair reads as the first.
constexpr KeyPair kAliases[] = {
    {13, SDL_SCANCODE_KP_ENTER},
    {16, SDL_SCANCODE_RSHIFT},
    {17, SDL_SCANCODE_RCTRL},
    {18, SDL_SCANCODE_RALT},
};

constexpr std::array<SDL_Scancode, 256> makeScancodeOfCode() {
    std::array<SDL_Scancode, 256> table{};
    for (const KeyPair& k : kSingleKeys) table[k.code] = k.scancode;
    // Code 67 in the run from 65 gives SDL_SCANCODE_A + 2, the C key.
    for (const KeyRun& run : kKeyRuns)
        for (int code = run.first; code <= run.last; ++code)
            table[code] = SDL_Scancode(run.firstScancode + (code - run.first));
    return table;
}

constexpr std::array<SDL_Scancode, 256> kScancodeOfCode = makeScancodeOfCode();

constexpr std::array<uint8_t, SDL_SCANCODE_COUNT> makeCodeOfScancode() {
    std::array<uint8_t, SDL_SCANCODE_COUNT> table{};
    // Downwards, so that the smallest code of a key is the one kept.
    for (int code = 255; code >= 1; --code)
        if (kScancodeOfCode[code] != SDL_SCANCODE_UNKNOWN) table[kScancodeOfCode[code]] = uint8_t(code);
    // These go one way only: the right shift gives 16, but 16 gives the left shift, so a right key
    // does not survive the round trip.
    for (const KeyPair& k : kAliases) table[k.scancode] = k.code;
    table[SDL_SCANCODE_UNKNOWN] = 0;
    return table;
}

constexpr std::array<uint8_t, SDL_SCANCODE_COUNT> kCodeOfScancode = makeCodeOfScancode();

}  // namespace

SDL_Scancode flashKeyToScancode(int32_t code) {
    // Codes may come from saved bindings, so the range is checked before the cast; -1 would
    // otherwise become a huge index.
    if (code < 0 || code >= int32_t(kScancodeOfCode.size())) return SDL_SCANCODE_UNKNOWN;
    return kScancodeOfCode[size_t(code)];
}

int32_t scancodeToFlashKey(SDL_Scancode scancode) {
    const int index = int(scancode);
    if (index < 0 || index >= int(kCodeOfScancode.size())) return 0;
    return kCodeOfScancode[size_t(index)];
}

}  // namespace engine
