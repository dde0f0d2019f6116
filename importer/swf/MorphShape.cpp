/*
 * Builds the shape a morph shows at ratio `t`, blending its start and end states into one ordinary
 * parsed shape. Bounds and styles are stored as start and end values side by side and are blended
 * while being read; the outlines are two separate record lists, read in full and then paired. The
 * start list drives the pairing and supplies the style selections, while the end list contributes
 * coordinates and curvedness. The readers share one position, which running past `end` marks as a
 * body cut short, so it is tested after the reads and before sizes taken from the file are used.
 */
#include "MorphShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace swfimport {

namespace {

int32_t lerp(int32_t a, int32_t b, double t) {
    // The difference is taken in double because two int32 values can lie further apart than an
    // int32 holds. From 1 to 2 at 0.5 gives 1.5, rounded to 2; the clamp keeps the cast defined
    // for a `t` outside 0 to 1.
    const double v = std::round(a + (double(b) - a) * t);  // halves away from zero
    return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

float lerp(float a, float b, double t) { return float(a + (b - a) * t); }

Color lerp(const Color& a, const Color& b, double t) {
    return Color{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

Matrix lerp(const Matrix& a, const Matrix& b, double t) {
    return Matrix{lerp(a.a, b.a, t), lerp(a.b, b.b, t), lerp(a.c, b.c, t),
                  lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
}

Color readMorphColor(const uint8_t* data, uint64_t end, uint64_t& position, double t) {
    // The start colour is read in a statement of its own: C++ doesn't fix the order in which
    // arguments are evaluated, and two reads within one call could swap start and end.
    const Color start = readColor(data, end, position, true);
    return lerp(start, readColor(data, end, position, true), t);
}

// A morph style count: one byte, or a 16-bit count after 0xFF.
size_t readCount(const uint8_t* data, uint64_t end, uint64_t& position) {
    size_t n = readByte(data, end, position);
    if (n == 0xFF) n = readWord(data, end, position);
    return n;
}

}  // namespace

// Reads one fill, each value's start directly followed by its end, and leaves `position` behind
// it. Line styles with a fill use it too. False means an unknown type or a body that ended early;
// `fill` may then be partly filled in.
bool readMorphFillStyle(const uint8_t* data, uint64_t end, uint64_t& position, double t, FillStyle& fill) {
    fill.type = readByte(data, end, position);
    switch (fill.type) {
    case kFillSolid:
        fill.color = readMorphColor(data, end, position, t);
        break;
    case kFillLinear:
    case kFillRadial:
    case kFillFocal: {
        const Matrix start = readMatrix(data, end, position);
        fill.matrix = lerp(start, readMatrix(data, end, position), t);
        // The same head byte as a static gradient's: spread, interpolation
        // and the record count.
        const uint8_t head = readByte(data, end, position);
        // A head of 0x52 gives spread 1, interpolation 1 and 2 records.
        fill.spread = uint8_t(head >> 6);
        fill.interpolation = uint8_t((head >> 4) & 3);
        const int count = head & 0x0F;
        // The position test ends the loop once the data has run out, rather than adding stops that
        // no record describes.
        for (int i = 0; i < count && position <= end; ++i) {
            const float startRatio = float(readByte(data, end, position) / 255.0);
            const Color startColor = readColor(data, end, position, true);
            const float endRatio = float(readByte(data, end, position) / 255.0);
            const Color c = lerp(startColor, readColor(data, end, position, true), t);
            fill.stops.push_back(GradientStop{lerp(startRatio, endRatio, t), c.r, c.g, c.b, c.a});
        }
        // A focal gradient's start and end focal points (8.8 fixed point)
        // follow the records.
        if (fill.type == kFillFocal) {
            // The cast to int16_t keeps the sign: 0xFF80 is -128, a focal point of -0.5.
            const float startFocal = float(int16_t(readWord(data, end, position)) / 256.0);
            fill.focal = lerp(startFocal, float(int16_t(readWord(data, end, position)) / 256.0), t);
        }
        break;
    }
    case kFillBitmapRepeat:
    case kFillBitmapClip:
    case kFillBitmapRepeatHard:
    case kFillBitmapClipHard: {
        fill.bitmapId = readWord(data, end, position);
        const Matrix start = readMatrix(data, end, position);
        fill.matrix = lerp(start, readMatrix(data, end, position), t);
        break;
    }
    default:
        // The size of an unknown style can't be told, so nothing after it could be located.
        return false;
    }
    return position <= end;
}

bool readMorphStyles(const uint8_t* data, uint64_t end, uint64_t& position, int version, double t,
                     StyleGroup& group) {
    const size_t fills = readCount(data, end, position);
    if (position > end) return false;
    // `fillEdges` runs parallel to `fillStyles`, as `linePaths` does to `lineStyles` below; each
    // pair must keep the same size.
    group.fillStyles.resize(fills);
    group.fillEdges.resize(fills);
    for (FillStyle& fill : group.fillStyles)
        if (!readMorphFillStyle(data, end, position, t, fill)) return false;

    const size_t lines = readCount(data, end, position);
    if (position > end) return false;
    group.lineStyles.resize(lines);
    group.linePaths.resize(lines);
    for (LineStyle& line : group.lineStyles) {
        // Widths are stored in twentieths of a pixel: 20 and 60 become 1.0 and 3.0, which is 2.0
        // at `t` = 0.5.
        const float startWidth = float(readWord(data, end, position) / 20.0);
        const float endWidth = float(readWord(data, end, position) / 20.0);
        line.width = lerp(startWidth, endWidth, t);
        if (version >= 2) {
            // The flags have to be read before the paint, since `hasFill` decides whether a fill
            // style or a colour pair follows.
            readLineFlags(data, end, position, line);
            if (line.hasFill) {
                if (!readMorphFillStyle(data, end, position, t, line.fill)) return false;
            } else {
                line.color = readMorphColor(data, end, position, t);
            }
        } else {
            line.color = readMorphColor(data, end, position, t);
        }
        if (position > end) return false;
    }
    return true;
}

// Collects one outline up to its end record. `position` is a copy, so the caller's doesn't move.
// False when the data stops before an end record, or when a record brings new styles.
bool readMorphRecords(const uint8_t* data, uint64_t end, uint64_t position, std::vector<MorphRecord>& records) {
    ShapeRecordReader reader(data, end, position);
    while (!reader.atEnd()) {
        const ShapeRecord rec = reader.next();
        if (rec.type == ShapeRecord::Type::End) return true;
        MorphRecord m;
        if (rec.type == ShapeRecord::Type::Edge) {
            m.isEdge = true;
            m.curved = rec.edge.curved;
            m.controlX = rec.edge.cx;
            m.controlY = rec.edge.cy;
            m.anchorX = rec.edge.x1;
            m.anchorY = rec.edge.y1;
        } else {
            // Bit 0x10 announces new style tables. A morph has a single set, read before the
            // outlines, so such a record is refused.
            if (rec.flags & 0x10) return false;
            m.hasMove = (rec.flags & 0x01) != 0;
            m.hasFill0 = (rec.flags & 0x02) != 0;
            m.hasFill1 = (rec.flags & 0x04) != 0;
            m.hasLine = (rec.flags & 0x08) != 0;
            m.fill0 = rec.fill0;
            m.fill1 = rec.fill1;
            m.line = rec.line;
            m.anchorX = rec.moveX;
            m.anchorY = rec.moveY;
        }
        records.push_back(m);
    }
    return false;
}

bool readMorphShape(const Tag& tag, double t, ParsedShape& shape) {
    const uint8_t* data = tag.data;
    const uint64_t end = tag.length;
    const int version = tag.code == 84 ? 2 : 1;
    // The first two bytes hold the character id.
    uint64_t position = 2;
    const Rect start = readRect(data, end, position);
    const Rect finish = readRect(data, end, position);
    shape.bounds = Rect{lerp(start.xMin, finish.xMin, t), lerp(start.xMax, finish.xMax, t),
                        lerp(start.yMin, finish.yMin, t), lerp(start.yMax, finish.yMax, t)};
    if (version == 2) {
        // The second version carries two more rectangles and a byte here; they are read only to
        // move past them.
        readRect(data, end, position);
        readRect(data, end, position);
        ++position;
    }
    // `readU32` gets a bare pointer and no end, so the four bytes are checked here. `position >
    // end` comes first because the subtraction would wrap otherwise.
    if (position > end || end - position < 4) return false;
    // The offset counts from just behind its own four bytes: with the field at 30 and a value of
    // 200, the end outline starts at 234. The sum is 64-bit and can't wrap.
    const uint64_t endRecordsAt = position + 4 + readU32(data + position);
    position += 4;

    shape.groups.emplace_back();
    // This reference stays valid because no further group is added: records with new styles were
    // refused.
    StyleGroup& group = shape.groups.back();
    if (!readMorphStyles(data, end, position, version, t, group)) return false;
    if (endRecordsAt >= end) return false;
    std::vector<MorphRecord> from, to;
    if (!readMorphRecords(data, end, position, from) || !readMorphRecords(data, end, endRecordsAt, to)) return false;

    int32_t x = 0, y = 0;
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    int64_t currentPath = -1;
    size_t j = 0;
    // `j` only moves forward through `to`. An edge takes the next end edge and a move the next end
    // style record, skipping records of the other kind, so the lists needn't hold style changes at
    // the same places. When `to` runs out, the start record is paired with itself and stays
    // unmorphed.
    for (const MorphRecord& s : from) {
        if (s.isEdge) {
            while (j < to.size() && !to[j].isEdge) ++j;
            const MorphRecord& e = j < to.size() ? to[j++] : s;
            ShapeEdge edge;
            // Each edge begins where the previous blended one ended, not at a blend of its own, so
            // rounding can't open gaps in the outline.
            edge.x0 = x;
            edge.y0 = y;
            edge.cx = lerp(s.controlX, e.controlX, t);
            edge.cy = lerp(s.controlY, e.controlY, t);
            edge.x1 = lerp(s.anchorX, e.anchorX, t);
            edge.y1 = lerp(s.anchorY, e.anchorY, t);
            // A straight edge may morph into a curve, so one curved side is enough.
            edge.curved = s.curved || e.curved;
            x = edge.x1;
            y = edge.y1;
            fileEdge(group, edge, fill0, fill1, line, currentPath);
            continue;
        }
        if (s.hasMove) {
            while (j < to.size() && to[j].isEdge) ++j;
            const MorphRecord& e = j < to.size() ? to[j++] : s;
            // The paired end record may only change styles and carry no position; the start's move
            // is then kept as it is.
            x = e.hasMove ? lerp(s.anchorX, e.anchorX, t) : s.anchorX;
            y = e.hasMove ? lerp(s.anchorY, e.anchorY, t) : s.anchorY;
            currentPath = -1;
        }
        // A selection holds until a later record replaces it, so only the flagged ones are
        // updated.
        if (s.hasFill0) fill0 = s.fill0;
        if (s.hasFill1) fill1 = s.fill1;
        if (s.hasLine) {
            line = s.line;
            // A new line style, like a move, resets the path to its initial -1, so following edges
            // aren't added to the path in use until now.
            currentPath = -1;
        }
    }
    return true;
}

}  // namespace swfimport
