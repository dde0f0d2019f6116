#pragma once
// The text of the game picker: drawn in the imported game's "Arial Black"
// when the text store has it, otherwise in SDL's built-in debug font.

#include <SDL3/SDL_render.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextRenderer;

enum class TextAlign { Left, Right, Centre };

// The imported game's font these texts are drawn in.
constexpr std::string_view kUiFontName = "Arial Black";

// Whether the text store holds the game's "Arial Black", in which these texts are drawn.
bool hasUiFont(TextRenderer* text);

// The text reduced to plain ASCII for the debug font: Spanish accented
// letters lose their accents, ¡ and ¿ are dropped, other bytes stay.
std::string toDebugAscii(std::string_view text);

// The width of `s` at pixel size `size`.
float measureUiText(SDL_Renderer* renderer, TextRenderer* text, const std::string& s, float size);
// `size`, shrunk so that `s` fits `maxWidth`; in the debug font, to its
// smallest size at most.
float fitUiText(SDL_Renderer* renderer, TextRenderer* text, const std::string& s, float size, float maxWidth);
// `s` broken at spaces into lines no wider than `maxWidth` at `size`; a word
// wider than that has a line of its own.
std::vector<std::string> wrapUiText(SDL_Renderer* renderer, TextRenderer* text, const std::string& s, float size,
                                    float maxWidth);
// Draws `s` with its baseline at y; x is its left end, right end or centre.
void drawUiText(SDL_Renderer* renderer, TextRenderer* text, const std::string& s, float x, float baseline,
                float size, TextAlign align, SDL_FColor colour);

}  // namespace engine
