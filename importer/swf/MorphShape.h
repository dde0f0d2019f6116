#pragma once
// Morph shapes (DefineMorphShape, DefineMorphShape2): a start and an end shape
// with the same edges, read at one ratio into an ordinary parsed shape.

#include <cstdint>
#include <vector>

#include "Shape.h"

namespace swfimport {

// One record of the start or the end list; points are absolute twips.
struct MorphRecord {
    bool isEdge = false;
    bool curved = false;
    bool hasMove = false;
    bool hasFill0 = false;
    bool hasFill1 = false;
    bool hasLine = false;
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    int32_t controlX = 0, controlY = 0;
    int32_t anchorX = 0, anchorY = 0;  // an edge's end point, a move's target
};

// Reads a morph shape interpolated at t (0 start, 1 end) into one style group.
// On failure `shape` keeps the bounds and whatever else was read.
bool readMorphShape(const Tag& tag, double t, ParsedShape& shape);

// The records of one SHAPE from its bit-count byte at `position`; fails on a
// new-styles record and when the data ends before the end record.
bool readMorphRecords(const uint8_t* data, uint64_t end, uint64_t position, std::vector<MorphRecord>& records);

// `version` is 1 for DefineMorphShape, 2 for DefineMorphShape2.
bool readMorphStyles(const uint8_t* data, uint64_t end, uint64_t& position, int version, double t,
                     StyleGroup& group);
bool readMorphFillStyle(const uint8_t* data, uint64_t end, uint64_t& position, double t, FillStyle& fill);

}  // namespace swfimport
