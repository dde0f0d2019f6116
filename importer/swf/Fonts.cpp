// Embedded fonts as read, and their glyphs laid out in a page.

#include "Fonts.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

namespace swfimport {
namespace {

constexpr uint16_t kDefineFont3 = 75;

// Glyph records may point anywhere in the body, every one at the same long
// outline; reading is bounded by twice the body, which no font that lays its
// glyphs side by side comes near.
uint64_t glyphReadBudget(uint64_t length) { return 2 * length + 64; }

// Joins two 16-bit words, low word first, when `wide`: 0x0002 then 0x0001 give 0x00010002.
// `position` is a copy, so the second read follows the first while the caller's own position stays
// put.
uint64_t readSized(const uint8_t* data, uint64_t end, uint64_t position, bool wide) {
    if (!wide) return readWord(data, end, position);
    const uint64_t low = readWord(data, end, position);
    return low | (uint64_t(readWord(data, end, position)) << 16);
}

}  // namespace

FontRecord readFont(uint16_t id, const Tag& tag) {
    const uint8_t* body = tag.data;
    const uint64_t length = tag.length;
    FontRecord font;
    // DefineFont3 outlines are twenty times finer, 20 * 1024 units, so the page scale has to be
    // derived from this field.
    font.em = tag.code == kDefineFont3 ? 20480 : 1024;
    uint64_t position = 2;
    const uint8_t flags = readByte(body, length, position);
    const bool hasLayout = flags & 0x80, wideOffsets = flags & 0x08, wideCodes = flags & 0x04;
    font.italic = flags & 0x02;
    font.bold = flags & 0x01;
    position = 4;
    const uint64_t nameLength = readByte(body, length, position);
    if (length > 5) {
        // The name is cut at the end of the body when its length byte claims more; the test above
        // keeps `length - 5` from wrapping round.
        font.name.assign(reinterpret_cast<const char*>(body) + 5, size_t(std::min(nameLength, length - 5)));
        while (!font.name.empty() && font.name.back() == '\0') font.name.pop_back();
    }
    position = 5 + nameLength;
    const uint64_t count = readWord(body, length, position);
    const uint64_t table = 7 + nameLength;
    const uint64_t offsetSize = wideOffsets ? 4 : 2, codeSize = wideCodes ? 2 : 1;
    // The entry after the last glyph offset locates the code table, counted from `table` like the
    // glyph offsets. With no name, 3 glyphs and 2-byte offsets, `table` is 7 and the entry lies at
    // 13; a value of 50 there puts the codes at 57.
    const uint64_t codes = table + readSized(body, length, table + count * offsetSize, wideOffsets);

    font.codes.resize(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = codes + i * codeSize;
        font.codes[size_t(i)] = wideCodes ? readWord(body, length, at) : readByte(body, length, at);
    }
    font.advances.assign(size_t(count), 0);
    const uint64_t layout = codes + count * codeSize;
    // The layout block directly follows the codes. If its six fixed bytes don't fit, the metrics
    // keep their defaults; if the body ends among the advances, the remaining ones stay 0.
    if (hasLayout && layout + 6 <= length) {
        uint64_t at = layout;
        font.ascent = readWord(body, length, at);
        font.descent = readWord(body, length, at);
        font.leading = int16_t(readWord(body, length, at));
        for (uint64_t i = 0; i < count && at + 2 <= length; ++i)
            font.advances[size_t(i)] = int16_t(readWord(body, length, at));
    }

    font.glyphs.resize(size_t(count));
    uint64_t budget = glyphReadBudget(length);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t start = table + readSized(body, length, table + i * offsetSize, wideOffsets);
        uint64_t stop = start;
        EdgeList edges = readGlyphEdges(body, length, start, &stop);
        // What counts is the outline's length in bytes, not its offset, so glyphs sharing one
        // outline are each charged for it. A 1000-byte body allows 2064 bytes in total.
        const uint64_t used = stop > start ? stop - start : 0;
        if (used > budget) {
            SDL_Log("Import: font %u glyph records overlap, glyphs from %u on left empty", unsigned(id), unsigned(i));
            break;
        }
        budget -= used;
        font.glyphs[size_t(i)] = std::move(edges);
    }
    return font;
}

GlyphPage layoutGlyphs(uint16_t fontId, std::vector<EdgeList> glyphs, float unit, int pageWidth, int maxHeight) {
    GlyphPage page;
    page.width = pageWidth;
    page.cells.resize(glyphs.size());
    int x = 1, y = 1, rowHeight = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EdgeList& edges = glyphs[i];
        if (edges.empty()) continue;
        Bounds extent;
        // Control points are included because a quadratic curve stays within the hull of its three
        // points, so the box can be larger than the curve but never cuts it.
        for (const ShapeEdge& e : edges) {
            extent.add(float(e.x0) * unit, float(e.y0) * unit);
            extent.add(float(e.cx) * unit, float(e.cy) * unit);
            extent.add(float(e.x1) * unit, float(e.y1) * unit);
        }
        const float x0 = std::floor(extent.minX), x1 = std::ceil(extent.maxX);
        const float y0 = std::floor(extent.minY), y1 = std::ceil(extent.maxY);
        // Judged as floats, so that a glyph of any size is refused before a
        // size becomes an int: it must fit a row of its own, and its cell
        // alone must keep the page within the largest image.
        const float spanX = x1 - x0, spanY = y1 - y0;
        bool fits = !extent.empty() && 1 + spanX + 3 <= float(pageWidth) &&
                    1 + spanY + 2 + 1 <= float(maxHeight);
        if (fits) {
            const int glyphWidth = int(spanX), cellHeight = int(spanY) + 2;
            // The row position is worked out on copies and stored only once the glyph fits, so a
            // refused glyph leaves the row as it was and a smaller one after it may still be
            // placed.
            int cellX = x, cellY = y, height = rowHeight;
            // The 3 is a one-pixel margin on both sides plus the gap. On a 100-pixel page a
            // 40-pixel glyph at x = 1 moves x to 44; a 60-pixel one would then need 107, so it
            // starts a new row.
            if (pageWidth < cellX + glyphWidth + 3) {
                cellY += height + 1;
                cellX = 1;
                height = 0;
            }
            height = std::max(height, cellHeight);
            fits = int64_t(cellY) + height + 1 <= maxHeight;
            if (fits) {
                GlyphCell& cell = page.cells[i];
                cell.x = cellX;
                cell.y = cellY;
                cell.width = glyphWidth + 2;
                cell.height = cellHeight;
                // Puts the rounded-down left edge at pixel 1, inside the margin: a `minX` of -2.3
                // gives x0 = -3 and origin 4, so the leftmost point lands at 1.7.
                cell.originX = 1 - x0;
                cell.originY = 1 - y0;
                cell.edges = std::move(edges);
                x = cellX + glyphWidth + 3;
                y = cellY;
                rowHeight = height;
            }
        }
        if (!fits) SDL_Log("Import: font %u glyph %zu too large for its page, left empty", unsigned(fontId), i);
    }
    page.height = std::max(1, y + rowHeight + 1);
    return page;
}

}  // namespace swfimport
