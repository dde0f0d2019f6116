#pragma once
// text.json written for tests, with fonts whose glyphs are plain blocks: a
// glyph's cell is a rectangle of the page, so where it lands and in what
// colour can be read straight off the pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "Offscreen.h"

namespace testsupport {

struct GlyphEntry {
    uint32_t code = 0;
    float advance = 0;  // em-64 units
    float cellX = 0, cellY = 0, cellWidth = 0, cellHeight = 0, originX = 0, originY = 0;  // page pixels
};

struct FontEntry {
    uint16_t id = 1;
    std::string name;
    bool bold = false;
    float ascent = 0, descent = 0, leading = 0;
    std::vector<GlyphEntry> glyphs;
};

struct FieldEntry {
    uint16_t id = 1;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t font = 1;
    float height = 64;
    std::array<float, 4> color{0, 0, 0, 1};
    int align = 0;
    float left = 0, right = 0, indent = 0, leading = 0;
    bool wordWrap = false, html = false;
    std::string text;
    bool border = false;
};

// A font of blocks: each code gets `advance` and a cell `width` x `height`
// page pixels at the page's top-left corner, standing on the baseline.
FontEntry blockFont(uint16_t id, const std::string& name, const std::string& codes, float advance, float width,
                    float height);

// The text.json of an import at scale 2 (em 64) holding these entries;
// `texts` are static-text entries written out ("\"7\": {...}").
std::string textJson(const std::vector<FontEntry>& fonts, const std::vector<FieldEntry>& fields = {},
                     const std::vector<std::string>& texts = {});

// A glyph page that is opaque white all over.
RgbaImage whitePage(int width = 128, int height = 128);

}  // namespace testsupport
