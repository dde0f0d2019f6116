#pragma once
// The engine draws every text itself. For that each embedded font becomes a
// glyph page, fonts/<N>x/<id>.png (every glyph in white at 64 x N pixels per
// em), and text.json describes the fonts, the static texts and the text
// fields of the movie.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AssetLimits.h"
#include "JsonWriting.h"
#include "Shape.h"
#include "Swf.h"

namespace swfimport {

// Units of the em that text.json gives font metrics in.
constexpr int kTextEm = 64;
// The game program decodes no taller image.
constexpr int kMaxGlyphPageHeight = kMaxImageSide;
// The largest text.json written, as the game program reads none larger: a
// game's texts take a small part of it.
constexpr size_t kMaxTextJsonSize = size_t(8) << 20;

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

// The entries of text.json, each a quoted character id, a colon and an object.
std::string fontEntry(uint16_t id, const FontRecord& font, const GlyphPage& page);
// A static text's entry stops growing once it is larger than kMaxTextJsonSize.
std::string staticTextEntry(uint16_t id, const Tag& tag);
std::string editTextEntry(uint16_t id, const Tag& tag);

// The start of an entry of text.json: the id as a quoted key, a colon and a space.
std::string entryKey(uint16_t id);

}  // namespace swfimport
