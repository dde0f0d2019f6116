#pragma once
// Timelines as the engine plays them: each character placed at a depth
// becomes a track over a range of frames, with a keyframe wherever its
// placement changes. Frames are numbered from 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Swf.h"

namespace swfimport {

// The whole placement that holds from `frame` on, not a change.
struct TimelineKeyframe {
    uint16_t frame = 0;
    Matrix matrix;
    Cxform cxform;
    bool hasCxform = false;
    uint16_t ratio = 0;
    bool hasRatio = false;
};

// One character placed at one depth over a range of frames.
struct TimelineTrack {
    uint16_t depth = 0;
    uint16_t characterId = 0;
    std::string name;        // instance name, empty when none
    uint16_t clipDepth = 0;  // 0 when the placement masks nothing
    uint8_t blendMode = 0;   // 0 when none was given
    uint8_t filterCount = 0; // filters are counted, not kept
    int32_t firstFrame = 0;
    int32_t lastFrame = -1;  // -1 while the track is open

    // The placement as of the latest tag; a new track starts from the identity.
    Matrix matrix;
    Cxform cxform;
    bool hasCxform = false;
    uint16_t ratio = 0;
    bool hasRatio = false;

    std::vector<TimelineKeyframe> keyframes;
};

struct TimelineLabel {
    std::string name;
    uint16_t frame = 0;
};

struct TimelineData {
    uint16_t frameCount = 0;                             // as declared; 4 for a button
    std::vector<TimelineLabel> labels;                   // first appearance order, one per name
    std::vector<std::unique_ptr<TimelineTrack>> tracks;  // creation order
};

// The tags of a timeline from `offset` up to `size`: a sprite's body from 4
// with its own frame count, or the movie's bytes from its first tag.
TimelineData parseTimeline(const uint8_t* data, uint64_t offset, uint64_t size, uint16_t frameCount);

// The four frames of a button (DefineButton or DefineButton2): up, over, down, hit.
TimelineData parseButton(const Tag& tag);

// Passes over the filter list at `position` and reports how many filters it
// declares; returns the position after it. An unknown filter ends the list
// at `end`.
uint64_t skipFilterList(const uint8_t* data, uint64_t end, uint64_t position, uint8_t& count);

}  // namespace swfimport
