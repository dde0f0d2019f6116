/*
 * Decodes SWF shape bodies into style groups and chains the edges of one fill into contours.
 * readShape reads the bounds, has readShapeStyles size a group's lists, then passes each edge from
 * ShapeRecordReader to fileEdge, which files it in the newest group. Styles are read by bytes and
 * records by bits, so the position changes hands whenever new style arrays turn up between
 * records. The byte readers do not report running over; their callers compare the position with
 * the end afterwards. Glyphs go through the same record reader but need no styles, and
 * buildContours works on any finished edge list.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace swfimport {

namespace {

// Corrupt records can walk the current point anywhere; it saturates instead of
// overflowing.
int32_t saturate(int64_t v) {
    // The sums are made in 64 bits, so they are still exact when they reach this clamp.
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float unit(uint8_t byte) { return float(byte / 255.0); }

int shapeVersion(uint16_t code) {
    switch (code) {
    case 2: return 1;
    case 22: return 2;
    case 32: return 3;
    // Any code other than the three above is read with the DefineShape4 layout.
    default: return 4;
    }
}

}  // namespace

uint8_t readByte(const uint8_t* data, uint64_t end, uint64_t& position) {
    const uint8_t v = position < end ? data[position] : 0;
    ++position;
    return v;
}

uint16_t readWord(const uint8_t* data, uint64_t end, uint64_t& position) {
    // The low byte is read in a statement of its own, which fixes the order: bytes 34 12 give
    // 0x1234.
    const uint16_t lo = readByte(data, end, position);
    return uint16_t(lo | (readByte(data, end, position) << 8));
}

Color readColor(const uint8_t* data, uint64_t end, uint64_t& position, bool alpha) {
    Color c;
    c.r = unit(readByte(data, end, position));
    c.g = unit(readByte(data, end, position));
    c.b = unit(readByte(data, end, position));
    c.a = alpha ? unit(readByte(data, end, position)) : 1.0f;
    return c;
}

void Bounds::add(float x, float y) {
    // Matrices at the limits of a float can overflow; such points measure nothing.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

void Bounds::unite(const Bounds& other) {
    // The corners of empty bounds are finite (1e30 and -1e30), so adding them would stretch these
    // bounds over everything.
    if (other.empty()) return;
    add(other.minX, other.minY);
    add(other.maxX, other.maxY);
}

// The control point stays as it is, since a quadratic curve run backwards has the same one.
ShapeEdge reversed(const ShapeEdge& e) {
    ShapeEdge r = e;
    r.x0 = e.x1;
    r.y0 = e.y1;
    r.x1 = e.x0;
    r.y1 = e.y0;
    return r;
}

void fileEdge(StyleGroup& group, const ShapeEdge& edge, uint32_t fill0, uint32_t fill1, uint32_t line,
              int64_t& currentPath) {
    // The indexes are checked against the style lists but used on fillEdges and linePaths, so each
    // pair must keep equal sizes, as readShapeStyles leaves them.
    const size_t fills = group.fillStyles.size();
    if (fill1 != 0 && fill1 <= fills) group.fillEdges[fill1 - 1].push_back(edge);
    if (fill0 != 0 && fill0 <= fills) group.fillEdges[fill0 - 1].push_back(reversed(edge));
    if (line != 0 && line <= group.lineStyles.size()) {
        std::vector<EdgeList>& paths = group.linePaths[line - 1];
        // An index that does not fit this line style's list also opens a new path, so a stale one
        // cannot reach outside it.
        if (currentPath < 0 || size_t(currentPath) >= paths.size()) {
            paths.emplace_back();
            currentPath = int64_t(paths.size() - 1);
        }
        paths[size_t(currentPath)].push_back(edge);
    }
}

ShapeRecordReader::ShapeRecordReader(const uint8_t* data, uint64_t end, uint64_t position) : end_(end) {
    bits_.data = data;
    bits_.size = end;
    restart(position);
}

// The current point is left alone, so edges after new style arrays go on from where the last one
// ended. The bit counts are read anew because indexes into the new arrays may have another width.
void ShapeRecordReader::restart(uint64_t position) {
    bits_.pos = position;
    bits_.bit = 0;
    fillBits_ = int(bits_.ub(4));
    lineBits_ = int(bits_.ub(4));
}

ShapeRecord ShapeRecordReader::next() {
    ShapeRecord rec;
    if (bits_.ub(1) == 0) {
        rec.flags = bits_.ub(5);
        if (rec.flags == 0) return rec;  // end of shape
        rec.type = ShapeRecord::Type::StyleChange;
        if (rec.flags & 0x01) {
            const int n = int(bits_.ub(5));
            // A move gives its target from the shape's origin, so it replaces the current point
            // instead of being added to it.
            x_ = rec.moveX = bits_.sb(n);
            y_ = rec.moveY = bits_.sb(n);
        }
        // The fields follow one another without gaps, so they must be read in this order, and a
        // field whose flag is clear takes up no bits.
        if (rec.flags & 0x02) rec.fill0 = bits_.ub(fillBits_);
        if (rec.flags & 0x04) rec.fill1 = bits_.ub(fillBits_);
        if (rec.flags & 0x08) rec.line = bits_.ub(lineBits_);
        return rec;
    }
    rec.type = ShapeRecord::Type::Edge;
    ShapeEdge& e = rec.edge;
    e.x0 = x_;
    e.y0 = y_;
    const bool straight = bits_.ub(1) != 0;
    // The width is stored less two: a stored 3 means deltas of 5 bits.
    const int n = int(bits_.ub(4)) + 2;
    if (straight) {
        int32_t dx = 0, dy = 0;
        // A first bit of 1 announces both deltas. Otherwise a second bit tells a vertical edge (1)
        // from a horizontal one (0), and the other delta stays 0.
        if (bits_.ub(1)) {
            dx = bits_.sb(n);
            dy = bits_.sb(n);
        } else if (bits_.ub(1)) {
            dy = bits_.sb(n);
        } else {
            dx = bits_.sb(n);
        }
        e.x1 = saturate(int64_t(x_) + dx);
        e.y1 = saturate(int64_t(y_) + dy);
        // The midpoint comes from the unsaturated sum: from x 100 with dx 30 it is (200 + 30) / 2
        // = 115. An odd sum loses its half.
        e.cx = saturate((2 * int64_t(x_) + dx) / 2);
        e.cy = saturate((2 * int64_t(y_) + dy) / 2);
    } else {
        const int32_t cdx = bits_.sb(n), cdy = bits_.sb(n);
        const int32_t adx = bits_.sb(n), ady = bits_.sb(n);
        e.cx = saturate(int64_t(x_) + cdx);
        e.cy = saturate(int64_t(y_) + cdy);
        // The end point is stored relative to the control point, not the start: from x 100, deltas
        // of 20 and 30 put the control at 120 and the end at 150.
        e.x1 = saturate(int64_t(e.cx) + adx);
        e.y1 = saturate(int64_t(e.cy) + ady);
        e.curved = true;
    }
    x_ = e.x1;
    y_ = e.y1;
    return rec;
}

bool readFillStyle(const uint8_t* data, uint64_t end, uint64_t& position, int version, FillStyle& fill) {
    fill.type = readByte(data, end, position);
    const bool alpha = version >= 3;
    switch (fill.type) {
    case kFillSolid:
        fill.color = readColor(data, end, position, alpha);
        break;
    case kFillLinear:
    case kFillRadial:
    case kFillFocal: {
        fill.matrix = readMatrix(data, end, position);
        // One byte packs three values: 0x93 gives spread 2, interpolation 1 and 3 stops.
        const uint8_t head = readByte(data, end, position);
        fill.spread = uint8_t(head >> 6);
        fill.interpolation = uint8_t((head >> 4) & 3);
        const int count = head & 0x0F;
        // Every stop the record holds is drawn, whatever the shape's version.
        for (int i = 0; i < count && position <= end; ++i) {
            GradientStop stop;
            stop.ratio = unit(readByte(data, end, position));
            const Color c = readColor(data, end, position, alpha);
            stop.r = c.r;
            stop.g = c.g;
            stop.b = c.b;
            stop.a = c.a;
            fill.stops.push_back(stop);
        }
        // Signed 8.8 fixed point; the cast to int16_t keeps the sign, so 0xFF80 becomes -0.5.
        if (fill.type == kFillFocal) fill.focal = float(int16_t(readWord(data, end, position)) / 256.0);
        break;
    }
    case kFillBitmapRepeat:
    case kFillBitmapClip:
    case kFillBitmapRepeatHard:
    case kFillBitmapClipHard:
        fill.bitmapId = readWord(data, end, position);
        fill.matrix = readMatrix(data, end, position);
        break;
    default:
        // The length of an unknown fill is unknown too, so nothing after it could be found.
        return false;
    }
    return position <= end;
}

// The range test relies on the four bitmap types having consecutive values, 0x40 to 0x43.
bool filledWithBitmap(const ParsedShape& shape) {
    for (const StyleGroup& group : shape.groups)
        for (const FillStyle& fill : group.fillStyles)
            if (fill.type >= kFillBitmapRepeat && fill.type <= kFillBitmapClipHard) return true;
    return false;
}

void readLineFlags(const uint8_t* data, uint64_t end, uint64_t& position, LineStyle& line) {
    const uint8_t flags1 = readByte(data, end, position);
    const uint8_t flags2 = readByte(data, end, position);
    line.startCap = uint8_t(flags1 >> 6);
    line.join = uint8_t((flags1 >> 4) & 3);
    line.hasFill = (flags1 & 0x08) != 0;
    line.noHScale = (flags1 & 0x04) != 0;
    line.noVScale = (flags1 & 0x02) != 0;
    line.endCap = uint8_t(flags2 & 3);
    // The word is present for miter joins alone; reading it for another join would shift
    // everything after it. 0x0300 gives 3.0.
    if (line.join == 2) line.miterLimit = float(readWord(data, end, position) / 256.0);
}

bool readShapeStyles(const uint8_t* data, uint64_t end, uint64_t& position, int version, StyleGroup& group) {
    size_t fills = readByte(data, end, position);
    // In version 1 a count of 0xFF means 255 fills; from version 2 on it announces a 16-bit count.
    if (fills == 0xFF && version >= 2) fills = readWord(data, end, position);
    if (position > end) return false;
    // Both lists are sized before any style is read, so after a failure the styles not reached
    // keep their defaults and the edge lists still match.
    group.fillStyles.resize(fills);
    group.fillEdges.resize(fills);
    for (FillStyle& fill : group.fillStyles)
        if (!readFillStyle(data, end, position, version, fill)) return false;

    size_t lines = readByte(data, end, position);
    if (lines == 0xFF) lines = readWord(data, end, position);
    if (position > end) return false;
    group.lineStyles.resize(lines);
    group.linePaths.resize(lines);
    for (LineStyle& line : group.lineStyles) {
        // Widths are stored in twips, 20 to a pixel: 30 becomes 1.5.
        line.width = float(readWord(data, end, position) / 20.0);
        if (version < 4) {
            line.color = readColor(data, end, position, version == 3);
        } else {
            readLineFlags(data, end, position, line);
            if (line.hasFill) {
                if (!readFillStyle(data, end, position, version, line.fill)) return false;
            } else {
                line.color = readColor(data, end, position, true);
            }
        }
        // Checked for each line, so a large count in a short body ends at the first style that
        // runs over.
        if (position > end) return false;
    }
    return true;
}

bool readShape(const Tag& tag, ParsedShape& shape) {
    const uint8_t* data = tag.data;
    const uint64_t end = tag.length;
    const int version = shapeVersion(tag.code);
    // The first two bytes hold the character's id.
    uint64_t position = 2;
    shape.bounds = readRect(data, end, position);
    if (version == 4) {
        // The second rectangle, the edge bounds, is read just to move the position to the flags
        // byte behind it.
        readRect(data, end, position);
        shape.nonZeroWinding = (readByte(data, end, position) & 0x04) != 0;
    }
    shape.groups.emplace_back();
    if (!readShapeStyles(data, end, position, version, shape.groups.back())) return false;

    ShapeRecordReader records(data, end, position);
    // The selected styles outlive a single record: a style change replaces those it flags, and the
    // rest stay in force for later edges.
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    int64_t currentPath = -1;
    while (!records.atEnd()) {
        const ShapeRecord rec = records.next();
        if (rec.type == ShapeRecord::Type::End) return true;
        if (rec.type == ShapeRecord::Type::Edge) {
            fileEdge(shape.groups.back(), rec.edge, fill0, fill1, line, currentPath);
            continue;
        }
        if (rec.flags & 0x01) currentPath = -1;
        if (rec.flags & 0x02) fill0 = rec.fill0;
        if (rec.flags & 0x04) fill1 = rec.fill1;
        if (rec.flags & 0x08) {
            line = rec.line;
            // currentPath indexes the list of one line style, so it means nothing once another is
            // selected.
            currentPath = -1;
        }
        // Handled last: the selections above were read with the old bit counts, yet they apply to
        // the new group, since edges go to the last one.
        if (rec.flags & 0x10) {
            uint64_t stylesAt = records.stylesPosition();
            shape.groups.emplace_back();
            if (!readShapeStyles(data, end, stylesAt, version, shape.groups.back())) return false;
            records.restart(stylesAt);
            currentPath = -1;
        }
    }
    // Data that stops without an end record still counts as a shape, with the edges read so far.
    return true;
}

EdgeList readGlyphEdges(const uint8_t* body, uint64_t length, uint64_t offset, uint64_t* stoppedAt) {
    EdgeList edges;
    ShapeRecordReader records(body, length, offset);
    uint32_t fill0 = 0, fill1 = 0;
    while (!records.atEnd()) {
        const ShapeRecord rec = records.next();
        if (rec.type == ShapeRecord::Type::End) break;
        if (rec.type == ShapeRecord::Type::StyleChange) {
            if (rec.flags & 0x02) fill0 = rec.fill0;
            if (rec.flags & 0x04) fill1 = rec.fill1;
            continue;
        }
        // A glyph has no style arrays to check against, so any index but 0 counts as filled. An
        // edge with both fills set goes in twice, once in each direction.
        if (fill1 != 0) edges.push_back(rec.edge);
        if (fill0 != 0) edges.push_back(reversed(rec.edge));
    }
    if (stoppedAt) *stoppedAt = records.position();
    return edges;
}

// Takes the first unused edge and keeps appending the earliest unused edge that starts where the
// last one ended, until the contour returns to its start or nothing fits. Edges (0,0)-(10,0),
// (10,0)-(10,10) and (10,10)-(0,0) make one contour.
std::vector<EdgeList> buildContours(const EdgeList& edges) {
    // The cast to uint32_t keeps a negative y from spreading its sign bits over the half that
    // holds x.
    auto key = [](int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); };
    // Per start point: the edges starting there in list order, and how many
    // of them from the front are known to be used.
    struct Candidates {
        std::vector<uint32_t> edges;
        size_t skip = 0;
    };
    std::unordered_map<uint64_t, Candidates> byStart;
    byStart.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) byStart[key(edges[i].x0, edges[i].y0)].edges.push_back(uint32_t(i));

    std::vector<bool> used(edges.size(), false);
    std::vector<EdgeList> contours;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        EdgeList contour{edges[first]};
        // Refers to the input list, because the contour's own storage may move as it grows.
        const ShapeEdge& head = edges[first];
        for (;;) {
            const ShapeEdge& last = contour.back();
            // Tested before the search, so a contour ends at its first return to the start; other
            // edges leaving that point begin contours of their own.
            if (last.x1 == head.x0 && last.y1 == head.y0) break;
            auto found = byStart.find(key(last.x1, last.y1));
            // With no edge to go on with, the contour is kept as it is, still open.
            if (found == byStart.end()) break;
            Candidates& c = found->second;
            while (c.skip < c.edges.size() && used[c.edges[c.skip]]) ++c.skip;
            // skip moves forward only, so used edges are passed once, however many contours meet
            // at this point.
            if (c.skip == c.edges.size()) break;
            const uint32_t next = c.edges[c.skip];
            used[next] = true;
            contour.push_back(edges[next]);
        }
        contours.push_back(std::move(contour));
    }
    return contours;
}

}  // namespace swfimport
