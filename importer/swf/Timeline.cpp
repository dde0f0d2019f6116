/*
 * Turns display-list tags into tracks with keyframes. For a timeline, each tag goes in file order
 * to a builder that holds the current frame and the open track of each depth; placement tags are
 * decoded into a plain record first. Finishing the builder closes what is still open and hands the
 * result over, so it comes last. Buttons bypass the builder: their records name the states they
 * appear in, and tracks are made directly from those bits.
 */
#include "Timeline.h"

#include <algorithm>
#include <unordered_map>

namespace swfimport {
namespace {

constexpr uint16_t kShowFrame = 1;
constexpr uint16_t kRemoveObject = 5;
constexpr uint16_t kPlaceObject2 = 26;
constexpr uint16_t kRemoveObject2 = 28;
constexpr uint16_t kFrameLabel = 43;
constexpr uint16_t kPlaceObject3 = 70;
constexpr uint16_t kDefineButton2 = 34;

// Frame numbers are 16 bits wide in every format that stores them.
uint16_t frameNumber(int32_t f) { return uint16_t(std::clamp<int32_t>(f, 0, 0xFFFF)); }

// Reads little-endian fields of one tag body; past its end every byte is 0.
struct FieldReader {
    const uint8_t* data;
    uint64_t end;
    uint64_t pos = 0;

    uint8_t u8() {
        const uint8_t v = pos < end ? data[pos] : 0;
        // Advances even past the end, so `pos` may exceed `end`; whatever uses it next must allow
        // for that.
        ++pos;
        return v;
    }
    uint16_t u16() {
        // The low byte gets its own statement because the operands of | have no fixed evaluation
        // order.
        const uint8_t lo = u8();
        return uint16_t(lo | (u8() << 8));
    }
    std::string cstring() { return readCString(data, end, pos); }
};

// One PlaceObject2 or PlaceObject3 tag, as far as timelines use it.
struct Placement {
    // These flags tell an absent field from one whose value is zero; an absent field leaves the
    // track's value alone.
    bool move = false, hasCharacter = false, hasMatrix = false, hasCxform = false;
    bool hasRatio = false, hasName = false, hasClipDepth = false;
    uint16_t depth = 0, characterId = 0, ratio = 0, clipDepth = 0;
    Matrix matrix;
    Cxform cxform;
    std::string name;
    uint8_t blendMode = 0, filterCount = 0;
};

// Optional fields follow each other without offsets, so each must be consumed in exactly this
// order to find the next. Flags 0x26, for example, mean depth, character id, matrix, then name.
Placement readPlacement(const Tag& tag) {
    FieldReader r{tag.data, tag.length};
    Placement p;
    const uint8_t flags = r.u8();
    const uint8_t flags2 = tag.code == kPlaceObject3 ? r.u8() : 0;
    p.move = flags & 0x01;
    p.hasCharacter = flags & 0x02;
    p.hasMatrix = flags & 0x04;
    p.hasCxform = flags & 0x08;
    p.hasRatio = flags & 0x10;
    p.hasName = flags & 0x20;
    p.hasClipDepth = flags & 0x40;
    p.depth = r.u16();
    const bool hasClassName = flags2 & 0x08, hasImage = flags2 & 0x10;
    // The string is read only to move past it to the character id.
    if (hasClassName || (hasImage && p.hasCharacter)) r.cstring();
    if (p.hasCharacter) p.characterId = r.u16();
    if (p.hasMatrix) p.matrix = readMatrix(r.data, r.end, r.pos);
    if (p.hasCxform) p.cxform = readCxformWithAlpha(r.data, r.end, r.pos, true);
    if (p.hasRatio) p.ratio = r.u16();
    if (p.hasName) p.name = r.cstring();
    if (p.hasClipDepth) p.clipDepth = r.u16();
    if (tag.code == kPlaceObject3) {
        // The blend mode lies behind the filters, so the list has to be stepped over even though
        // only its count is kept.
        if (flags2 & 0x01) r.pos = skipFilterList(r.data, r.end, r.pos, p.filterCount);
        if ((flags2 & 0x02) && r.pos < r.end) p.blendMode = r.u8();
    }
    return p;
}

// Copies the track's full state, so the track must be updated before this is called.
TimelineKeyframe keyframeOf(const TimelineTrack& t, int32_t frame) {
    return TimelineKeyframe{frameNumber(frame), t.matrix, t.cxform, t.hasCxform, t.ratio, t.hasRatio};
}

// Holds at most one open track per depth. Tags must arrive in file order, since `frame_` is the
// only clock.
class TimelineBuilder {
public:
    explicit TimelineBuilder(uint16_t frameCount) { timeline_.frameCount = frameCount; }

    void showFrame() { ++frame_; }

    // The character is already gone in the current frame: placed in frame 0 and removed after
    // three frames were shown, it ends at frame 2.
    void remove(uint16_t depth) {
        const auto it = open_.find(depth);
        if (it == open_.end()) return;
        it->second->lastFrame = frame_ - 1;
        open_.erase(it);
    }

    void label(const std::string& name) {
        // A repeated name keeps its first position in the list but takes the latest frame.
        const auto [it, added] = labelIndex_.try_emplace(name, timeline_.labels.size());
        if (added) timeline_.labels.push_back(TimelineLabel{name, frameNumber(frame_)});
        else timeline_.labels[it->second].frame = frameNumber(frame_);
    }

    // Starts a track when a character is given, unless the tag moves that same character already
    // at the depth; that case, and a tag without a character, update the open track. With nothing
    // open and no character, the tag is ignored.
    void place(const Placement& p) {
        const auto it = open_.find(p.depth);
        TimelineTrack* t = it == open_.end() ? nullptr : it->second;
        if (p.hasCharacter && !(t && p.move && p.characterId == t->characterId)) {
            t = startTrack(p, t);
        } else if (!t) {
            return;
        }
        if (p.hasMatrix) t->matrix = p.matrix;
        if (p.hasCxform) {
            t->cxform = p.cxform;
            t->hasCxform = true;
        }
        if (p.hasRatio) {
            t->ratio = p.ratio;
            t->hasRatio = true;
        }
        if (p.hasName) t->name = p.name;
        if (p.blendMode != 0) t->blendMode = p.blendMode;
        // Several placements in one frame collapse into one keyframe with their combined state.
        // Frames past 65535 share that clamped number, so they collapse too.
        if (!t->keyframes.empty() && t->keyframes.back().frame == frameNumber(frame_)) t->keyframes.pop_back();
        t->keyframes.push_back(keyframeOf(*t, frame_));
    }

    TimelineData finish() {
        for (const auto& t : timeline_.tracks) {
            if (t->lastFrame != -1) continue;
            const auto it = open_.find(t->depth);
            // A track removed in frame 0 also has -1 as its last frame, so only the map tells
            // whether it is really open.
            if (it != open_.end() && it->second == t.get())
                t->lastFrame = std::max<int32_t>(t->firstFrame, int32_t(timeline_.frameCount) - 1);
        }
        // A track removed or replaced in the frame it was placed in keeps that one frame.
        for (const auto& t : timeline_.tracks) t->lastFrame = std::max(t->lastFrame, t->firstFrame);
        // A member is not moved implicitly, and the tracks' unique_ptrs rule out a copy. The
        // builder is spent afterwards.
        return std::move(timeline_);
    }

private:
    // Replaces `previous` (the track open at the depth, or null) with a new one.
    TimelineTrack* startTrack(const Placement& p, TimelineTrack* previous) {
        auto track = std::make_unique<TimelineTrack>();
        track->depth = p.depth;
        track->characterId = p.characterId;
        track->firstFrame = frame_;
        track->clipDepth = p.hasClipDepth ? p.clipDepth : 0;
        track->blendMode = p.blendMode;
        track->filterCount = p.filterCount;
        if (p.hasName) track->name = p.name;
        if (previous) {
            previous->lastFrame = frame_ - 1;
            // A move that swaps the character inherits the old placement, and `place` then
            // overlays the fields the tag gives. Clip depth, blend mode and filter count come from
            // the new tag alone.
            if (p.move) {
                track->matrix = previous->matrix;
                track->cxform = previous->cxform;
                track->hasCxform = previous->hasCxform;
                track->ratio = previous->ratio;
                track->hasRatio = previous->hasRatio;
                if (!p.hasName) track->name = previous->name;
            }
        }
        TimelineTrack* t = track.get();
        // Overwriting the entry is what closes the previous track at this depth.
        open_[p.depth] = t;
        timeline_.tracks.push_back(std::move(track));
        return t;
    }

    TimelineData timeline_;
    int32_t frame_ = 0;
    // Points at tracks owned by `timeline_`; they stay put when its vector grows, because only the
    // unique_ptrs move.
    std::unordered_map<uint16_t, TimelineTrack*> open_;
    std::unordered_map<std::string, size_t> labelIndex_;
};

}  // namespace

TimelineData parseTimeline(const uint8_t* data, uint64_t offset, uint64_t size, uint16_t frameCount) {
    TimelineBuilder builder(frameCount);
    forEachTag(data, offset, size, [&](const Tag& tag) {
        switch (tag.code) {
            case kShowFrame: builder.showFrame(); break;
            case kRemoveObject:
                // The character id comes first here, so the depth is at byte 2; the later form
                // holds the depth alone.
                if (tag.length >= 4) builder.remove(readU16(tag.data + 2));
                break;
            case kRemoveObject2:
                if (tag.length >= 2) builder.remove(readU16(tag.data));
                break;
            case kFrameLabel: {
                uint64_t pos = 0;
                builder.label(readCString(tag.data, tag.length, pos));
                break;
            }
            case kPlaceObject2:
            case kPlaceObject3: builder.place(readPlacement(tag)); break;
            default: break;
        }
    });
    return builder.finish();
}

TimelineData parseButton(const Tag& tag) {
    TimelineData timeline;
    timeline.frameCount = 4;
    const bool v2 = tag.code == kDefineButton2;
    const uint8_t* data = tag.data;
    const uint64_t end = tag.length;
    // Records start after the button id, and in the newer form also after a flag byte and a 16-bit
    // action offset.
    uint64_t pos = v2 ? 5 : 2;
    // A zero flag byte ends the records; five bytes cover flags, character id and depth.
    while (pos < end && end - pos >= 5 && data[pos] != 0) {
        const uint8_t flags = data[pos];
        const uint16_t characterId = readU16(data + pos + 1);
        const uint16_t depth = readU16(data + pos + 3);
        pos += 5;
        const Matrix matrix = readMatrix(data, end, pos);
        Cxform cxform;
        uint8_t filterCount = 0, blendMode = 0;
        if (v2) {
            cxform = readCxformWithAlpha(data, end, pos, true);
            if (flags & 0x10) pos = skipFilterList(data, end, pos, filterCount);
            if ((flags & 0x20) && pos < end) blendMode = data[pos++];
        }
        // Each run of consecutive states (up, over, down, hit) is one track.
        for (int first = 0; first < 4;) {
            // Flags 0x0B set bits 0, 1 and 3, which gives one track over frames 0 to 1 and another
            // over frame 3.
            if (!(flags & (1 << first))) {
                ++first;
                continue;
            }
            int last = first;
            while (last + 1 < 4 && (flags & (1 << (last + 1)))) ++last;
            auto t = std::make_unique<TimelineTrack>();
            t->depth = depth;
            t->characterId = characterId;
            t->blendMode = blendMode;
            t->filterCount = filterCount;
            t->firstFrame = first;
            t->lastFrame = last;
            t->matrix = matrix;
            t->cxform = cxform;
            t->hasCxform = v2;
            t->keyframes.push_back(keyframeOf(*t, first));
            timeline.tracks.push_back(std::move(t));
            first = last + 1;
        }
    }
    return timeline;
}

// Sizes below include the type byte, which is still unread when a filter is measured. `count` is
// the declared number even if the data ends sooner.
uint64_t skipFilterList(const uint8_t* data, uint64_t end, uint64_t position, uint8_t& count) {
    count = 0;
    if (position >= end) return position;
    count = data[position++];
    for (int i = 0; i < count && position < end; ++i) {
        const uint64_t left = end - position;
        uint64_t size = 0;
        switch (data[position]) {
            case 0: size = 24; break;  // DropShadow
            case 1: size = 10; break;  // Blur
            case 2: size = 16; break;  // Glow
            case 3: size = 28; break;  // Bevel
            case 4:                    // GradientGlow
            case 7:                    // GradientBevel
                // Each gradient colour adds four colour bytes and one ratio byte: two colours make
                // 31 bytes.
                size = 21 + (left > 1 ? 5 * uint64_t(data[position + 1]) : 0);
                break;
            case 5:  // Convolution
                if (left < 3) return end;
                // One 4-byte value per matrix cell, so a 3 by 3 matrix makes 52 bytes.
                size = 16 + 4 * uint64_t(data[position + 1]) * data[position + 2];
                break;
            case 6: size = 81; break;  // ColorMatrix
            default: return end;
        }
        // Clamped so that a filter cut short leaves the position at `end`, not past it.
        position += std::min(size, left);
    }
    return position;
}

}  // namespace swfimport
