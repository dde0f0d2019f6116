/*
 * Encodes the parts of SWF vector shapes as byte lists that nest: fill and line styles go into
 * counted style arrays, and those go with the shape records into a shape or morph body. Whole-byte
 * fields pass through a local Bytes, while ShapeRecords keeps one bit stream across calls, so
 * records land in call order. It also holds the current index widths, which later style changes
 * use until newStyles() replaces them. take() moves the bytes out, so it comes last.
 */
#include "ShapeBuilder.h"

#include <algorithm>

namespace testsupport {

namespace {

// The top byte of rgba goes first: 0x11223344 gives 11 22 33, and 44 follows only with alpha.
void color(Bytes& b, uint32_t rgba, bool alpha) {
    b.u8(uint8_t(rgba >> 24)).u8(uint8_t(rgba >> 16)).u8(uint8_t(rgba >> 8));
    if (alpha) b.u8(uint8_t(rgba));
}

}  // namespace

ByteList solidFill(uint32_t rgba, bool alpha) {
    Bytes b;
    b.u8(0x00);
    color(b, rgba, alpha);
    return b.data;
}

ByteList gradientFill(uint8_t type, const Bytes& matrix, const std::vector<Stop>& stops, uint8_t spread, bool alpha,
                      int16_t focal8_8, uint8_t interpolation) {
    Bytes b;
    // Spread sits in the top two bits, interpolation in the next two and the stop count in the low
    // four: spread 1, interpolation 1 and 3 stops give 0x53. The count therefore holds for at most
    // 15 stops.
    b.u8(type).raw(matrix.data).u8(uint8_t(spread << 6 | interpolation << 4 | (stops.size() & 0x0F)));
    for (const Stop& s : stops) {
        b.u8(s.ratio);
        color(b, s.rgba, alpha);
    }
    // Just the focal type has this trailing field; focal8_8 is ignored for the others. It is 8.8
    // fixed point, so 0x0080 means 0.5.
    if (type == 0x13) b.u16(uint16_t(focal8_8));
    return b.data;
}

ByteList bitmapFill(uint8_t type, uint16_t bitmapId, const Bytes& matrix) {
    Bytes b;
    b.u8(type).u16(bitmapId).raw(matrix.data);
    return b.data;
}

ByteList lineStyle(uint16_t widthTwips, uint32_t rgba, bool alpha) {
    Bytes b;
    b.u16(widthTwips);
    color(b, rgba, alpha);
    return b.data;
}

ByteList lineStyle2(const LineStyle2& s) {
    Bytes b;
    b.u16(s.widthTwips);
    // Start cap 1 with join 2 and a fill packs to 0x40 | 0x20 | 0x08 = 0x68. The 0x08 bit tells a
    // reader whether a fill or a colour follows, so it must agree with the branch below.
    b.u8(uint8_t(s.startCap << 6 | s.join << 4 | (s.fill ? 0x08 : 0) | (s.noHScale ? 0x04 : 0) |
                 (s.noVScale ? 0x02 : 0)));
    b.u8(s.endCap);
    // The miter limit is present for join 2 alone; written for another join, it would be read as
    // the start of the colour or fill.
    if (s.join == 2) b.u16(s.miter8_8);
    if (s.fill)
        b.raw(*s.fill);
    else
        color(b, s.rgba, true);
    return b.data;
}

ByteList styleArrays(const std::vector<ByteList>& fills, const std::vector<ByteList>& lines) {
    Bytes b;
    for (const auto* list : {&fills, &lines}) {
        // 0xFF is the escape marker itself, so 255 styles already need the long form: 254 gives
        // FE, 255 gives FF FF 00.
        if (list->size() >= 0xFF)
            b.u8(0xFF).u16(uint16_t(list->size()));
        else
            b.u8(uint8_t(list->size()));
        for (const ByteList& style : *list) b.raw(style);
    }
    return b.data;
}

ShapeRecords::ShapeRecords(int fillBits, int lineBits) : fillBits_(fillBits), lineBits_(lineBits) {
    // Each width has a four-bit field, so neither can exceed 15.
    bits_.ub(uint32_t(fillBits), 4);
    bits_.ub(uint32_t(lineBits), 4);
}

ShapeRecords& ShapeRecords::change(const Change& c) {
    const uint32_t flags =
        (c.moveTo ? 0x01 : 0) | (c.fill0 ? 0x02 : 0) | (c.fill1 ? 0x04 : 0) | (c.line ? 0x08 : 0);
    // A leading 0 marks a record that is not an edge. With no flag set the record is six zero
    // bits, the same as end(), so an empty Change closes the shape.
    bits_.ub(0, 1);
    bits_.ub(flags, 5);
    if (c.moveTo) {
        // Both coordinates share one width: for (100, -20), 100 needs 8 bits, so -20 takes 8 as
        // well.
        const int n = signedBits({c.moveTo->first, c.moveTo->second});
        bits_.ub(uint32_t(n), 5);
        bits_.sb(c.moveTo->first, n);
        bits_.sb(c.moveTo->second, n);
    }
    // The fields follow in fixed order, and an index must fit the current width because ub() drops
    // higher bits.
    if (c.fill0) bits_.ub(*c.fill0, fillBits_);
    if (c.fill1) bits_.ub(*c.fill1, fillBits_);
    if (c.line) bits_.ub(*c.line, lineBits_);
    return *this;
}

ShapeRecords& ShapeRecords::newStyles(const ByteList& styles, int fillBits, int lineBits) {
    bits_.ub(0, 1);
    bits_.ub(0x10, 5);
    // Styles start on a byte boundary. The flush pads the flag bits and moves them out first;
    // without it the style bytes would land ahead of bits still pending.
    flush();
    bytes_.insert(bytes_.end(), styles.begin(), styles.end());
    fillBits_ = fillBits;
    lineBits_ = lineBits;
    bits_.ub(uint32_t(fillBits), 4);
    bits_.ub(uint32_t(lineBits), 4);
    return *this;
}

ShapeRecords& ShapeRecords::line(int32_t dx, int32_t dy) {
    // The field stores the width less 2, hence the minimum of 2. Its four bits reach 15, so a
    // delta can have at most 17 bits.
    const int n = std::max(2, signedBits({dx, dy}));
    bits_.ub(1, 1);
    bits_.ub(1, 1);
    bits_.ub(uint32_t(n - 2), 4);
    // A line along one axis stores a single delta: (100, 0) writes width field 6, a 0 for not
    // general, a 0 for horizontal, then 100 in 8 bits. A line of zero length goes out as a
    // vertical one.
    if (dx != 0 && dy != 0) {
        bits_.ub(1, 1);
        bits_.sb(dx, n);
        bits_.sb(dy, n);
    } else {
        bits_.ub(0, 1);
        bits_.ub(dx == 0 ? 1 : 0, 1);
        bits_.sb(dx == 0 ? dy : dx, n);
    }
    return *this;
}

ShapeRecords& ShapeRecords::curve(int32_t controlDx, int32_t controlDy, int32_t anchorDx, int32_t anchorDy) {
    const int n = std::max(2, signedBits({controlDx, controlDy, anchorDx, anchorDy}));
    bits_.ub(1, 1);
    // This 0 is what tells a curve from a straight edge, where line() writes 1.
    bits_.ub(0, 1);
    bits_.ub(uint32_t(n - 2), 4);
    bits_.sb(controlDx, n);
    bits_.sb(controlDy, n);
    bits_.sb(anchorDx, n);
    bits_.sb(anchorDy, n);
    return *this;
}

ShapeRecords& ShapeRecords::end() {
    bits_.ub(0, 6);
    return *this;
}

ShapeRecords& ShapeRecords::bits(uint32_t value, int count) {
    bits_.ub(value, count);
    return *this;
}

void ShapeRecords::flush() {
    const ByteList b = bits_.take();
    bytes_.insert(bytes_.end(), b.begin(), b.end());
}

ByteList ShapeRecords::take() {
    flush();
    return std::move(bytes_);
}

ByteList shapeBody(uint16_t code, uint16_t id, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax,
                     const ByteList& styles, const ByteList& records, uint8_t flags) {
    Bytes b;
    b.u16(id).rect(xMin, xMax, yMin, yMax);
    // Code 83 has a second rectangle, for the edge bounds, ahead of its flags; here it repeats the
    // shape bounds.
    if (code == 83) b.rect(xMin, xMax, yMin, yMax).u8(flags);
    return b.raw(styles).raw(records).data;
}

ByteList morphSolidFill(uint32_t startRgba, uint32_t endRgba) {
    Bytes b;
    b.u8(0x00);
    color(b, startRgba, true);
    color(b, endRgba, true);
    return b.data;
}

ByteList morphGradientFill(uint8_t type, const Bytes& startMatrix, const Bytes& endMatrix,
                           const std::vector<std::pair<Stop, Stop>>& stops, uint8_t head) {
    Bytes b;
    // The low four bits of head are replaced by the count: head 0x50 with 2 stops gives 0x52.
    b.u8(type).raw(startMatrix.data).raw(endMatrix.data).u8(uint8_t((head & 0xF0) | (stops.size() & 0x0F)));
    for (const auto& [from, to] : stops) {
        b.u8(from.ratio);
        color(b, from.rgba, true);
        b.u8(to.ratio);
        color(b, to.rgba, true);
    }
    if (type == 0x13) b.u16(uint16_t(-128)).u16(0x0080);  // start and end focal points
    return b.data;
}

ByteList morphLineStyle(uint16_t startWidth, uint16_t endWidth, uint32_t startRgba, uint32_t endRgba) {
    Bytes b;
    b.u16(startWidth).u16(endWidth);
    color(b, startRgba, true);
    color(b, endRgba, true);
    return b.data;
}

ByteList morphShapeBody(uint16_t code, uint16_t id, TwipsRect start, TwipsRect end, const ByteList& styles,
                          const ByteList& startRecords, const ByteList& endRecords) {
    Bytes b;
    b.u16(id).rect(start.xMin, start.xMax, start.yMin, start.yMax).rect(end.xMin, end.xMax, end.yMin, end.yMax);
    if (code == 84)
        b.rect(start.xMin, start.xMax, start.yMin, start.yMax).rect(end.xMin, end.xMax, end.yMin, end.yMax).u8(0);
    // The offset runs from the end of this field to the end records: 30 bytes of styles and 50 of
    // start records give 80.
    b.u32(uint32_t(styles.size() + startRecords.size()));
    return b.raw(styles).raw(startRecords).raw(endRecords).data;
}

}  // namespace testsupport
