/*
 * Measures, fits, wraps and draws interface text with the UI font when the text renderer has it,
 * and with SDL's debug font otherwise. The choice is made anew at each call, so a layout measured
 * with one font holds only while that font remains the choice. The debug path first turns accented
 * letters into plain ones, then counts 8 pixels per character times a whole scale; measuring and
 * drawing must keep to the same arithmetic for alignment to hold.
 */
#include "UiText.h"

#include <algorithm>
#include <cmath>

#include "TextRenderer.h"

namespace engine {

namespace {

// The debug font's scale for a text size: whole multiples of its 8 pixels.
float debugScale(float size) { return std::max(1.0f, std::floor(size / 10)); }

// Counts the bytes that do not continue a UTF-8 sequence, so a letter of two bytes counts once.
size_t codePoints(const std::string& s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool hasUiFont(TextRenderer* text) { return text && text->fontByName(kUiFontName); }

std::string toDebugAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t lead = uint8_t(text[i]);
        // These two lead bytes begin U+0080 to U+00FF. The length check keeps the look at the next
        // byte inside the text.
        if (i + 1 < text.size() && (lead == 0xC2 || lead == 0xC3)) {
            const uint8_t next = uint8_t(text[i + 1]);
            char plain = 0;
            bool drop = false;
            if (lead == 0xC2) {
                drop = next == 0xA1 || next == 0xBF;  // ¡ ¿
            } else {
                switch (next) {
                case 0x81: plain = 'A'; break;
                case 0x89: plain = 'E'; break;
                case 0x8D: plain = 'I'; break;
                case 0x91: plain = 'N'; break;
                case 0x93: plain = 'O'; break;
                case 0x9A: plain = 'U'; break;
                case 0x9C: plain = 'U'; break;
                case 0xA1: plain = 'a'; break;
                case 0xA9: plain = 'e'; break;
                case 0xAD: plain = 'i'; break;
                case 0xB1: plain = 'n'; break;
                case 0xB3: plain = 'o'; break;
                case 0xBA: plain = 'u'; break;
                case 0xBC: plain = 'u'; break;
                default: break;
                }
            }
            // Only a replaced or dropped character skips its second byte; others are copied whole,
            // so "ñ" (C3 B1) becomes "n" while "ç" stays as it was.
            if (drop || plain) {
                if (plain) out += plain;
                ++i;
                continue;
            }
        }
        out += char(lead);
    }
    return out;
}

float measureUiText(SDL_Renderer*, TextRenderer* text, const std::string& s, float size) {
    if (hasUiFont(text)) return text->drawString(kUiFontName, size, s, 0, 0, nullptr, 0, Affine{}, false);
    // At size 24 the scale is floor(2.4) = 2, so "Año" measures 8 * 2 * 3 = 48 pixels.
    return 8 * debugScale(size) * float(codePoints(toDebugAscii(s)));
}

float fitUiText(SDL_Renderer* renderer, TextRenderer* text, const std::string& s, float size, float maxWidth) {
    const float width = measureUiText(renderer, text, s, size);
    // A width of 0, as for an empty text, must leave here, before the divisions below.
    if (width <= maxWidth || width <= 0) return size;
    if (hasUiFont(text)) return size * maxWidth / width;
    // The debug font grows in whole steps: the largest step that fits, else its smallest.
    const float step = std::floor(maxWidth / (width / debugScale(size)));
    // Ten characters at size 40 are 320 pixels wide, or 80 per step; for 200 pixels the step is 2
    // and the size 20. For 50 pixels the step stays at 1, and the text is wider than asked.
    return std::min(size, 10 * std::max(1.0f, step));
}

std::vector<std::string> wrapUiText(SDL_Renderer* renderer, TextRenderer* text, const std::string& s, float size,
                                    float maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    // The end itself is still a valid start, giving an empty last word; `start` then passes the
    // size and ends the loop.
    for (size_t start = 0; start <= s.size();) {
        const size_t end = std::min(s.find(' ', start), s.size());
        const std::string word = s.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word too wide by itself is not broken: with the line empty it is taken whole, and the
        // next word starts a new line.
        if (!line.empty() && measureUiText(renderer, text, longer, size) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void drawUiText(SDL_Renderer* renderer, TextRenderer* text, const std::string& s, float x, float baseline, float size,
                TextAlign align, SDL_FColor colour) {
    if (hasUiFont(text)) {
        const Rgba rgba{colour.r, colour.g, colour.b, colour.a};
        const int32_t fontAlign = align == TextAlign::Right ? 1 : align == TextAlign::Centre ? 2 : 0;
        text->drawString(kUiFontName, size, s, x, baseline, &rgba, fontAlign, Affine{}, true);
        return;
    }
    const std::string plain = toDebugAscii(s);
    const float scale = debugScale(size);
    const float width = 8 * scale * float(codePoints(plain));
    if (align == TextAlign::Right) x -= width;
    if (align == TextAlign::Centre) x -= width / 2;
    float oldX = 1, oldY = 1;
    SDL_GetRenderScale(renderer, &oldX, &oldY);
    // The render scale enlarges the glyphs but multiplies positions too, so the coordinates below
    // are divided by it.
    SDL_SetRenderScale(renderer, scale, scale);
    SDL_SetRenderDrawColorFloat(renderer, colour.r, colour.g, colour.b, colour.a);
    // The debug text is placed by its top edge, 7 of its 8 rows above the baseline: at scale 2 a
    // baseline of 100 puts the top at pixel 86, passed as 43.
    SDL_RenderDebugText(renderer, x / scale, (baseline - 7 * scale) / scale, plain.c_str());
    SDL_SetRenderScale(renderer, oldX, oldY);
}

}  // namespace engine
