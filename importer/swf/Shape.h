#pragma once
// Vector art as a SWF stores it: fill and line styles, edges filed under the
// styles that draw them, and the contours a fill is painted from. Points in
// these records are twips; widths, colours and matrices are pixels and 0..1.

#include <cstdint>
#include <vector>

#include "Swf.h"

namespace swfimport {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

struct ShapeEdge {
    int32_t x0 = 0, y0 = 0;  // start
    int32_t cx = 0, cy = 0;  // control; a straight edge keeps its midpoint here for morphing
    int32_t x1 = 0, y1 = 0;  // end
    bool curved = false;
};

using EdgeList = std::vector<ShapeEdge>;

struct GradientStop {
    float ratio = 0;  // 0..1
    float r = 0, g = 0, b = 0, a = 0;
};

// Fill style types as stored.
enum FillType : uint8_t {
    kFillSolid = 0x00,
    kFillLinear = 0x10,
    kFillRadial = 0x12,
    kFillFocal = 0x13,
    kFillBitmapRepeat = 0x40,
    kFillBitmapClip = 0x41,
    kFillBitmapRepeatHard = 0x42,
    kFillBitmapClipHard = 0x43,
};

struct FillStyle {
    uint8_t type = kFillSolid;
    Color color;
    Matrix matrix;  // gradient and bitmap fills
    std::vector<GradientStop> stops;
    uint8_t spread = 0;         // 0 pad, 1 reflect, 2 repeat
    uint8_t interpolation = 0;  // 0 between sRGB colours, 1 in linear RGB
    float focal = 0;            // focal point as a fraction of the radius
    uint16_t bitmapId = 0;
};

struct LineStyle {
    float width = 0;  // pixels
    Color color;
    uint8_t startCap = 0;  // 0 round, 1 none, 2 square; drawn at both ends
    uint8_t endCap = 0;
    uint8_t join = 0;  // 0 round, 1 bevel, 2 miter
    float miterLimit = 3.0f;
    // A stroke keeps its width where the placement scales the shape along x
    // (noHScale) or y (noVScale); with both it is as wide on the stage
    // whatever the placement.
    bool noHScale = false, noVScale = false;
    bool hasFill = false;
    FillStyle fill;  // used in place of `color` when `hasFill`
};

// One style array of a shape and the edges drawn with it.
struct StyleGroup {
    std::vector<FillStyle> fillStyles;
    std::vector<LineStyle> lineStyles;
    std::vector<EdgeList> fillEdges;               // per fill style
    std::vector<std::vector<EdgeList>> linePaths;  // per line style: paths in drawing order
};

struct ParsedShape {
    Rect bounds;
    std::vector<StyleGroup> groups;
    // A DefineShape4 may ask for the non-zero rule; every other shape fills
    // with the even-odd rule.
    bool nonZeroWinding = false;
};

// Pixels. Empty when min > max on either axis.
struct Bounds {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;

    bool empty() const { return minX > maxX || minY > maxY; }
    // Widens the bounds to hold a point; a point that is not finite is passed over.
    void add(float x, float y);
    void unite(const Bounds& other);
};

// Whether any fill of the shape paints a bitmap. A Flash player puts such a
// shape, shown at its own size, on whole stage pixels.
bool filledWithBitmap(const ParsedShape& shape);

// Reads a DefineShape, DefineShape2, DefineShape3 or DefineShape4 body. On
// failure `shape` keeps whatever was read before it.
bool readShape(const Tag& tag, ParsedShape& shape);

// The fill and line style arrays at `position` into a fresh group; `version`
// is 1 to 4 (the DefineShape number).
bool readShapeStyles(const uint8_t* data, uint64_t end, uint64_t& position, int version, StyleGroup& group);
bool readFillStyle(const uint8_t* data, uint64_t end, uint64_t& position, int version, FillStyle& fill);
// The two flag bytes of a LINESTYLE2 and the miter limit that follows them
// for miter joins.
void readLineFlags(const uint8_t* data, uint64_t end, uint64_t& position, LineStyle& line);

// The edges of the glyph whose SHAPE record starts at `offset` of a
// DefineFont2 or DefineFont3 body, all in one list. `stoppedAt`, when given,
// receives the byte where reading stopped.
EdgeList readGlyphEdges(const uint8_t* body, uint64_t length, uint64_t offset, uint64_t* stoppedAt = nullptr);

// Chains the edges of one fill style into contours, in the order of their
// first edges; each edge is used once.
std::vector<EdgeList> buildContours(const EdgeList& edges);

// Files an edge the way a shape record draws it: as it is for fill1, reversed
// for fill0, and appended to the current line path. Indexes are 1-based, 0 or
// beyond the group's styles means none. `currentPath` is the index of the open
// path in the line style's list, or -1 when a new one must be started.
void fileEdge(StyleGroup& group, const ShapeEdge& edge, uint32_t fill0, uint32_t fill1, uint32_t line,
              int64_t& currentPath);

ShapeEdge reversed(const ShapeEdge& edge);

// Byte reads for style arrays: 0 past `end`, while `position` still advances
// so that the reader can tell afterwards that it ran over.
uint8_t readByte(const uint8_t* data, uint64_t end, uint64_t& position);
uint16_t readWord(const uint8_t* data, uint64_t end, uint64_t& position);
// R, G, B and, with `alpha`, A bytes (alpha 1 otherwise).
Color readColor(const uint8_t* data, uint64_t end, uint64_t& position, bool alpha);

// One decoded SHAPERECORD, points absolute.
struct ShapeRecord {
    enum class Type { End, StyleChange, Edge } type = Type::End;
    uint32_t flags = 0;  // style change: 0x01 move, 0x02 fill0, 0x04 fill1, 0x08 line, 0x10 new styles
    int32_t moveX = 0, moveY = 0;
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    ShapeEdge edge;
};

// Walks the records of a SHAPE from its bit-count byte, keeping the current
// point. Zero bits past the end of the data, as every bit field of a SWF.
class ShapeRecordReader {
public:
    ShapeRecordReader(const uint8_t* data, uint64_t end, uint64_t position);

    bool atEnd() const { return bits_.pos >= end_; }
    uint64_t position() const { return bits_.pos; }
    ShapeRecord next();
    // After a new-styles record: the byte where its style arrays begin.
    uint64_t stylesPosition() { return bits_.align(); }
    // Goes on at `position` with the bit counts stored there.
    void restart(uint64_t position);

private:
    BitReader bits_;
    uint64_t end_;
    int fillBits_ = 0, lineBits_ = 0;
    int32_t x_ = 0, y_ = 0;
};

}  // namespace swfimport
