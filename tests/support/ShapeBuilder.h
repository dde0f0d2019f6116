#pragma once
// Builds the vector-art records of a SWF for tests: style arrays, SHAPE
// records and whole DefineShape and DefineMorphShape bodies.

#include <cstdint>
#include <optional>
#include <vector>

#include "SwfBuilder.h"

namespace testsupport {

using ByteList = std::vector<uint8_t>;

struct Stop {
    uint8_t ratio;
    uint32_t rgba;  // 0xRRGGBBAA
};

// One FILLSTYLE. `alpha` writes RGBA colours (DefineShape3 and 4).
ByteList solidFill(uint32_t rgba, bool alpha = true);
ByteList gradientFill(uint8_t type, const Bytes& matrix, const std::vector<Stop>& stops, uint8_t spread = 0,
                      bool alpha = true, int16_t focal8_8 = 0, uint8_t interpolation = 0);
ByteList bitmapFill(uint8_t type, uint16_t bitmapId, const Bytes& matrix);

// One LINESTYLE (versions 1 to 3) and one LINESTYLE2 (version 4).
ByteList lineStyle(uint16_t widthTwips, uint32_t rgba, bool alpha = true);
struct LineStyle2 {
    uint16_t widthTwips = 20;
    uint8_t startCap = 0, join = 0, endCap = 0;
    uint16_t miter8_8 = 0x0300;
    uint32_t rgba = 0x000000FF;
    std::optional<ByteList> fill;  // a FILLSTYLE in place of the colour
    bool noHScale = false, noVScale = false;
};
ByteList lineStyle2(const LineStyle2& style);

// Counted fill and line style arrays; counts above 254 use the 0xFF escape.
ByteList styleArrays(const std::vector<ByteList>& fills, const std::vector<ByteList>& lines);

// SHAPE records, starting with the fill and line index bit counts.
class ShapeRecords {
public:
    explicit ShapeRecords(int fillBits = 4, int lineBits = 4);

    struct Change {
        std::optional<std::pair<int32_t, int32_t>> moveTo;
        std::optional<uint32_t> fill0, fill1, line;
    };
    ShapeRecords& change(const Change& c);
    ShapeRecords& moveTo(int32_t x, int32_t y) { return change({std::pair{x, y}, {}, {}, {}}); }
    // New style arrays, then new bit counts.
    ShapeRecords& newStyles(const ByteList& styles, int fillBits = 4, int lineBits = 4);
    ShapeRecords& line(int32_t dx, int32_t dy);
    ShapeRecords& curve(int32_t controlDx, int32_t controlDy, int32_t anchorDx, int32_t anchorDy);
    // A style change with no flags: the end of the shape.
    ShapeRecords& end();
    // Raw bits, for records a writer would never make.
    ShapeRecords& bits(uint32_t value, int count);
    ByteList take();

private:
    void flush();
    ByteList bytes_;
    BitWriter bits_;
    int fillBits_, lineBits_;
};

// A DefineShape body (code 2, 22, 32 or 83): id, bounds, style arrays,
// records; `flags` is DefineShape4's flags byte (0x04: the non-zero rule).
ByteList shapeBody(uint16_t code, uint16_t id, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax,
                     const ByteList& styles, const ByteList& records, uint8_t flags = 0);

// Morph styles: start and end values side by side. A focal gradient gets
// the focal points -0.5 and 0.5. `head` holds the spread and interpolation
// bits of the gradient's count byte.
ByteList morphSolidFill(uint32_t startRgba, uint32_t endRgba);
ByteList morphGradientFill(uint8_t type, const Bytes& startMatrix, const Bytes& endMatrix,
                           const std::vector<std::pair<Stop, Stop>>& stops, uint8_t head = 0);
ByteList morphLineStyle(uint16_t startWidth, uint16_t endWidth, uint32_t startRgba, uint32_t endRgba);

struct TwipsRect {
    int32_t xMin, xMax, yMin, yMax;
};

// A DefineMorphShape (46) or DefineMorphShape2 (84) body; the offset to the
// end records is computed. The styles must match the tag (LINESTYLE2 flags
// for 84).
ByteList morphShapeBody(uint16_t code, uint16_t id, TwipsRect start, TwipsRect end, const ByteList& styles,
                          const ByteList& startRecords, const ByteList& endRecords);

}  // namespace testsupport
