/*
 * Turns an indexed movie into the bytes of symbols.bin. Sections refer to strings by number, yet
 * the string table stands before them in the output, so characters, classes and timelines first go
 * to buffers of their own while one shared StringTable collects the names. The buffers are joined
 * behind the finished table at the end. The order in which the sections are filled decides the
 * string numbers, so changing it changes the output.
 */
#include "SymbolsWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "Timeline.h"

namespace swfimport {
namespace {

constexpr uint32_t kVersion = 1;
constexpr uint32_t kNoString = 0xFFFFFFFF;
// The format's length and count fields are 16 bits wide.
constexpr size_t kMaxString = 0xFFFF;
constexpr size_t kMaxLabels = 0xFFFF;

class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        // Shifting, rather than copying memory, gives the low byte first on any machine:
        // 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i) u8(uint8_t(v >> (8 * i)));
    }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void raw(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    void append(const Writer& other) { bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end()); }

    std::vector<uint8_t> bytes;
};

// Gives each distinct string the number of its first use: asking for "a", "b", "a" returns 0, 1,
// 0.
class StringTable {
public:
    // A string longer than the format allows is cut to its first 65535 bytes.
    uint32_t indexOf(const std::string& s) {
        // The cut comes before the lookup, so two strings that differ only after the limit share
        // one number.
        const std::string_view kept = std::string_view(s).substr(0, kMaxString);
        const auto [it, added] = index_.try_emplace(std::string(kept), uint32_t(strings_.size()));
        if (added) strings_.push_back(&it->first);
        return it->second;
    }

    void write(Writer& out) const {
        out.u32(uint32_t(strings_.size()));
        for (const std::string* s : strings_) {
            out.u16(uint16_t(s->size()));
            out.raw(*s);
        }
    }

private:
    std::unordered_map<std::string, uint32_t> index_;  // node-based: the pointers below stay valid
    std::vector<const std::string*> strings_;
};

// Clamping keeps out-of-range frames at the nearest end: -1 becomes 0 and 70000 becomes 65535,
// where a bare cast would wrap 65536 round to 0.
uint16_t frameField(int32_t frame) { return uint16_t(std::clamp<int32_t>(frame, 0, 0xFFFF)); }

std::map<uint16_t, TimelineData> buildTimelines(const Swf& swf, const SwfIndex& index) {
    std::map<uint16_t, TimelineData> timelines;
    for (const auto& [id, tag] : index.tags) {
        const auto kind = CharacterKind(index.kinds.at(id));
        // The sprite's id and frame count take the first four bytes, and its own tags start at
        // offset 4. A shorter sprite gets no timeline.
        if (kind == CharacterKind::Sprite && tag.length > 3)
            timelines[id] = parseTimeline(tag.data, 4, tag.length, readU16(tag.data + 2));
        else if (kind == CharacterKind::Button)
            timelines[id] = parseButton(tag);
    }
    // Set last, so the movie holds entry 0 even if a character has that id.
    timelines[0] = parseTimeline(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), swf.frameCount);
    return timelines;
}

void writeCharacters(Writer& out, const SwfIndex& index) {
    out.u32(uint32_t(index.kinds.size()));
    for (const auto& [id, kind] : index.kinds) {
        out.u16(id);
        out.u8(kind);
        if (CharacterKind(kind) != CharacterKind::Shape) continue;
        const Tag& tag = index.tags.at(id);
        uint64_t pos = 2;
        const Rect r = readRect(tag.data, tag.length, pos);
        out.f32(float(r.xMin / 20.0));
        out.f32(float(r.yMin / 20.0));
        // Coordinates are twentieths of a pixel: xMin -20 and xMax 180 give x -1 and width 10. The
        // subtraction is done in double so that the coordinates' own type does not limit the span.
        out.f32(float((double(r.xMax) - r.xMin) / 20.0));
        out.f32(float((double(r.yMax) - r.yMin) / 20.0));
    }
}

void writeKeyframe(Writer& out, const TimelineKeyframe& k) {
    out.u16(k.frame);
    // The flags tell a reader which optional blocks follow, so they must agree with the two
    // conditions below; both together give 3.
    out.u8(uint8_t((k.hasCxform ? 1 : 0) | (k.hasRatio ? 2 : 0)));
    for (float v : {k.matrix.a, k.matrix.b, k.matrix.c, k.matrix.d, k.matrix.tx, k.matrix.ty}) out.f32(v);
    if (k.hasCxform) {
        const Cxform& c = k.cxform;
        for (float v : {c.rMul, c.gMul, c.bMul, c.aMul, c.rAdd, c.gAdd, c.bAdd, c.aAdd}) out.f32(v);
    }
    if (k.hasRatio) out.u16(k.ratio);
}

void writeTimeline(Writer& out, StringTable& strings, uint16_t id, const TimelineData& timeline) {
    std::vector<TimelineLabel> labels = timeline.labels;
    // Stable, so labels on the same frame keep their order. Sorting before the cut means that the
    // labels dropped are those of the latest frames.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const TimelineLabel& a, const TimelineLabel& b) { return a.frame < b.frame; });
    if (labels.size() > kMaxLabels) labels.resize(kMaxLabels);
    out.u16(id);
    out.u16(timeline.frameCount);
    out.u16(uint16_t(labels.size()));
    for (const TimelineLabel& label : labels) {
        out.u32(strings.indexOf(label.name));
        out.u16(label.frame);
    }
    out.u32(uint32_t(timeline.tracks.size()));
    for (const auto& t : timeline.tracks) {
        out.u16(t->depth);
        out.u16(t->characterId);
        out.u32(t->name.empty() ? kNoString : strings.indexOf(t->name));
        out.u16(t->clipDepth);
        out.u8(t->blendMode);
        out.u8(t->filterCount);
        out.u16(frameField(t->firstFrame));
        out.u16(frameField(t->lastFrame));
        out.u32(uint32_t(t->keyframes.size()));
        for (const TimelineKeyframe& k : t->keyframes) writeKeyframe(out, k);
    }
}

}  // namespace

std::vector<uint8_t> writeSymbols(const Swf& swf, const SwfIndex& index) {
    StringTable strings;
    Writer characters, classes, timelines;

    writeCharacters(characters, index);

    classes.u32(uint32_t(index.classes.size()));
    for (const auto& [name, id] : index.classes) {
        classes.u32(strings.indexOf(name));
        classes.u16(id);
    }

    const std::map<uint16_t, TimelineData> built = buildTimelines(swf, index);
    timelines.u32(uint32_t(built.size()));
    for (const auto& [id, timeline] : built) writeTimeline(timelines, strings, id, timeline);

    Writer out;
    out.raw("DKSY");
    out.u32(kVersion);
    // Only now has every section asked for its strings; written earlier, the table would lack
    // names that the timelines refer to.
    strings.write(out);
    out.append(characters);
    out.append(classes);
    out.append(timelines);
    // `bytes` is a member, which a plain return would copy.
    return std::move(out.bytes);
}

}  // namespace swfimport
