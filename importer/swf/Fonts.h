#pragma once
// The engine draws every text itself. For that each embedded font becomes a
// glyph page, fonts/<N>x/<id>.png (every glyph in white at 64 x N pixels per
// em), and text.json describes the fonts, the static texts and the text
// fields of the movie. Here: the fonts as read, and where each glyph lies in
// its page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AssetLimits.h"
#include "Shape.h"
#include "Swf.h"

namespace swfimport {

// The game program decodes no taller image.
constexpr int kMaxGlyphPageHeight = kMaxImageSide;

// One glyph's place in its page, in page pixels; all zero for a glyph
// without edges, which takes no room.
struct GlyphCell {
    int x = 0, y = 0;
    int width = 0, height = 0;
    float originX = 0, originY = 0;  // where the outline's (0, 0) lies inside the cell
    EdgeList edges;
};

// A DefineFont2 (48) or DefineFont3 (75) body as far as the engine needs it.
// Whatever lies past the end of the body reads as zero.
struct FontRecord {
    std::string name;  // trailing zero bytes removed
    bool bold = false;
    bool italic = false;
    int em = 1024;  // font units per em: 20480 for DefineFont3
    uint16_t ascent = 0, descent = 0;
    int16_t leading = 0;
    std::vector<uint16_t> codes;     // per glyph
    std::vector<int16_t> advances;   // per glyph, font units; 0 without layout
    std::vector<EdgeList> glyphs;    // per glyph, outlines in font units
};

// `id` names the font in log lines.
FontRecord readFont(uint16_t id, const Tag& tag);

struct GlyphPage {
    int width = 0, height = 0;
    std::vector<GlyphCell> cells;  // one per glyph, in glyph order
};

// Lays the glyphs out row by row, one pixel apart, from (1, 1). `unit` is
// page pixels per font unit. A glyph too wide for the page, or one that would
// make the page taller than `maxHeight`, keeps an empty cell and is logged.
GlyphPage layoutGlyphs(uint16_t fontId, std::vector<EdgeList> glyphs, float unit, int pageWidth,
                       int maxHeight = kMaxGlyphPageHeight);

}  // namespace swfimport
