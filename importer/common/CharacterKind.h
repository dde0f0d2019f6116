#pragma once
// The kinds of character of a movie, as an import indexes them and as
// symbols.bin stores them for the game program.

#include <cstdint>

namespace swfimport {

// The same byte is stored in symbols.bin and read back by the engine.
enum class CharacterKind : uint8_t {
    Shape = 1,
    Sprite = 2,
    MorphShape = 3,
    StaticText = 4,
    EditText = 5,
    Button = 6,
    Bitmap = 7,
    Sound = 8,
    Font = 9,
};

}  // namespace swfimport
