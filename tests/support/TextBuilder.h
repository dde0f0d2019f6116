#pragma once
// Builds the font and text tags of a SWF for tests: DefineFont2 and
// DefineFont3 bodies with their glyph outlines, DefineText and DefineText2,
// and DefineEditText.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ShapeBuilder.h"
#include "Swf.h"

namespace testsupport {

// The SHAPE records of a closed polygon through `points` (font units), filled
// on its right-hand side, as a glyph stores it.
ByteList glyphPolygon(const std::vector<std::pair<int32_t, int32_t>>& points);

struct GlyphFields {
    uint16_t code = 0;
    int16_t advance = 0;
    ByteList outline = ShapeRecords(1, 0).end().take();  // no edges
};

struct FontFields {
    uint16_t tagCode = 48;  // DefineFont2, or 75 for DefineFont3
    uint16_t id = 1;
    std::string name = "Font";  // stored as it is, trailing zeros included
    bool bold = false, italic = false;
    bool layout = true;
    bool wideOffsets = false, wideCodes = true;
    uint16_t ascent = 0, descent = 0;
    int16_t leading = 0;
    std::vector<GlyphFields> glyphs;
};
ByteList fontBody(const FontFields& font);

struct TextRecordFields {
    std::optional<uint16_t> font;  // the height is written with it
    uint16_t heightTwips = 0;
    std::optional<uint32_t> rgba;  // 0xRRGGBBAA; the alpha only in a DefineText2
    std::optional<int16_t> x, y;   // twips
    std::vector<std::pair<uint32_t, int32_t>> glyphs;  // glyph index, advance in twips
};

struct StaticTextFields {
    uint16_t tagCode = 33;  // DefineText2, or 11 for DefineText
    uint16_t id = 1;
    swfimport::Rect bounds;  // twips
    swfimport::Matrix matrix;
    int glyphBits = 8, advanceBits = 16;
    std::vector<TextRecordFields> records;
};
ByteList staticTextBody(const StaticTextFields& text);

struct EditTextFields {
    uint16_t id = 1;
    swfimport::Rect bounds;  // twips
    std::optional<uint16_t> font;
    std::optional<std::string> fontClass;
    uint16_t heightTwips = 240;  // written with a font or a font class
    std::optional<uint32_t> rgba;
    std::optional<uint16_t> maxLength;
    struct Layout {
        uint8_t align = 0;
        uint16_t left = 0, right = 0, indent = 0;  // twips
        int16_t leading = 0;
    };
    std::optional<Layout> layout;
    std::string variable;
    std::optional<std::string> text;
    bool wordWrap = false, multiline = false, password = false, readOnly = false;
    bool autoSize = false, noSelect = false, border = false, wasStatic = false, html = false, useOutlines = false;
};
ByteList editTextBody(const EditTextFields& field);

}  // namespace testsupport
