/*
 * Encodes glyph outlines, font bodies and text bodies as the byte layouts of their SWF tags.
 * Fields are appended strictly in file order, and flag bytes are derived from the same optionals
 * and switches that decide whether a field follows, so the two agree. The functions share no
 * state. The tag code is not written into a body, so the caller has to put it in the tag around
 * it.
 */
#include "TextBuilder.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {

ByteList glyphPolygon(const std::vector<std::pair<int32_t, int32_t>>& points) {
    // An edge record holds deltas of at most 17 bits; longer sides are split.
    constexpr int64_t kLongest = 65535;
    ShapeRecords r(1, 0);
    if (!points.empty()) {
        r.change({points.front(), {}, uint32_t(1), {}});
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& from = points[i];
            // The modulo leads the last point back to the first, which closes the polygon without
            // the caller repeating a point.
            const auto& to = points[(i + 1) % points.size()];
            const int64_t dx = int64_t(to.first) - from.first, dy = int64_t(to.second) - from.second;
            // One more piece than the whole quotient keeps each within the limit: a side of 140000
            // gives 140000 / 65535 + 1 = 3 pieces.
            const int64_t pieces = std::max(std::llabs(dx), std::llabs(dy)) / kLongest + 1;
            int64_t doneX = 0, doneY = 0;
            for (int64_t k = 1; k <= pieces; ++k) {
                // Each end is computed from the whole side and the part already drawn is
                // subtracted, so rounding never adds up. For 140000 the pieces are 46666, 46667
                // and 46667, which sum to the exact side.
                const int64_t x = dx * k / pieces, y = dy * k / pieces;
                r.line(int32_t(x - doneX), int32_t(y - doneY));
                doneX = x;
                doneY = y;
            }
        }
    }
    return r.end().take();
}

ByteList fontBody(const FontFields& font) {
    Bytes b;
    b.u16(font.id);
    b.u8(uint8_t((font.layout ? 0x80 : 0) | (font.wideOffsets ? 0x08 : 0) | (font.wideCodes ? 0x04 : 0) |
                 (font.italic ? 0x02 : 0) | (font.bold ? 0x01 : 0)));
    b.u8(1);  // language
    b.u8(uint8_t(font.name.size()));
    b.data.insert(b.data.end(), font.name.begin(), font.name.end());
    b.u16(uint16_t(font.glyphs.size()));

    // Offsets count from the start of the offset table, which they follow.
    const size_t offsetSize = font.wideOffsets ? 4 : 2;
    // The table has one entry more than there are glyphs. Two glyphs with narrow offsets start at
    // 3 * 2 = 6; outlines of 10 and 12 bytes then give the offsets 6, 16 and 28.
    size_t at = (font.glyphs.size() + 1) * offsetSize;
    std::vector<size_t> offsets;
    for (const GlyphFields& g : font.glyphs) {
        offsets.push_back(at);
        at += g.outline.size();
    }
    // The extra entry is where the code table starts, just past the last outline.
    offsets.push_back(at);
    for (size_t offset : offsets) {
        if (font.wideOffsets)
            b.u32(uint32_t(offset));
        else
            b.u16(uint16_t(offset));
    }
    for (const GlyphFields& g : font.glyphs) b.raw(g.outline);
    for (const GlyphFields& g : font.glyphs) {
        if (font.wideCodes)
            b.u16(g.code);
        else
            b.u8(uint8_t(g.code));
    }
    if (font.layout) {
        b.u16(font.ascent).u16(font.descent).u16(uint16_t(font.leading));
        for (const GlyphFields& g : font.glyphs) b.u16(uint16_t(g.advance));
        // The layout holds a bounds rectangle for each glyph, so empty ones are written to keep
        // the fields after them in place.
        for (size_t i = 0; i < font.glyphs.size(); ++i) b.rect(0, 0, 0, 0);
        b.u16(0);  // no kerning pairs
    }
    return b.data;
}

ByteList staticTextBody(const StaticTextFields& text) {
    Bytes b;
    b.u16(text.id).rect(text.bounds.xMin, text.bounds.xMax, text.bounds.yMin, text.bounds.yMax).matrix(text.matrix);
    b.u8(uint8_t(text.glyphBits)).u8(uint8_t(text.advanceBits));
    for (const TextRecordFields& r : text.records) {
        // The high bit marks a text record and keeps this byte from being zero, which would end
        // the list.
        b.u8(uint8_t(0x80 | (r.font ? 0x08 : 0) | (r.rgba ? 0x04 : 0) | (r.y ? 0x02 : 0) | (r.x ? 0x01 : 0)));
        if (r.font) b.u16(*r.font);
        if (r.rgba) {
            b.u8(uint8_t(*r.rgba >> 24)).u8(uint8_t(*r.rgba >> 16)).u8(uint8_t(*r.rgba >> 8));
            if (text.tagCode == 33) b.u8(uint8_t(*r.rgba));
        }
        if (r.x) b.u16(uint16_t(*r.x));
        if (r.y) b.u16(uint16_t(*r.y));
        // The height shares the font's flag but comes after the offsets, so it can't be written
        // together with the font id.
        if (r.font) b.u16(r.heightTwips);
        b.u8(uint8_t(r.glyphs.size()));
        BitWriter w;
        for (const auto& [glyph, advance] : r.glyphs) {
            w.ub(glyph, text.glyphBits);
            w.sb(advance, text.advanceBits);
        }
        b.raw(w.take());
    }
    // A zero byte where the next record's flags would be ends the list.
    return b.u8(0).data;
}

ByteList editTextBody(const EditTextFields& f) {
    Bytes b;
    b.u16(f.id).rect(f.bounds.xMin, f.bounds.xMax, f.bounds.yMin, f.bounds.yMax);
    b.u8(uint8_t((f.text ? 0x80 : 0) | (f.wordWrap ? 0x40 : 0) | (f.multiline ? 0x20 : 0) | (f.password ? 0x10 : 0) |
                 (f.readOnly ? 0x08 : 0) | (f.rgba ? 0x04 : 0) | (f.maxLength ? 0x02 : 0) | (f.font ? 0x01 : 0)));
    b.u8(uint8_t((f.fontClass ? 0x80 : 0) | (f.autoSize ? 0x40 : 0) | (f.layout ? 0x20 : 0) | (f.noSelect ? 0x10 : 0) |
                 (f.border ? 0x08 : 0) | (f.wasStatic ? 0x04 : 0) | (f.html ? 0x02 : 0) | (f.useOutlines ? 0x01 : 0)));
    if (f.font) b.u16(*f.font);
    if (f.fontClass) b.str(*f.fontClass);
    // Either kind of font needs the height, and it is written once.
    if (f.font || f.fontClass) b.u16(f.heightTwips);
    if (f.rgba) b.u8(uint8_t(*f.rgba >> 24)).u8(uint8_t(*f.rgba >> 16)).u8(uint8_t(*f.rgba >> 8)).u8(uint8_t(*f.rgba));
    if (f.maxLength) b.u16(*f.maxLength);
    if (f.layout) b.u8(f.layout->align).u16(f.layout->left).u16(f.layout->right).u16(f.layout->indent)
                      .u16(uint16_t(f.layout->leading));
    // The variable name has no flag, so it is written even when empty.
    b.str(f.variable);
    if (f.text) b.str(*f.text);
    return b.data;
}

}  // namespace testsupport
