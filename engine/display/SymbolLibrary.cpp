/*
 * Turns a little-endian binary symbols file and a line-based text of frame statements into lookup
 * tables, and answers queries on them. The binary reader goes through strings, characters, class
 * exports and timelines in that order, since exports and timeline labels refer to strings by
 * index. The frame statements name classes, so they resolve only against exports that are already
 * loaded: symbols come first, frame scripts after. Bounds queries then walk a timeline's tracks
 * and nested timelines, joining placements, character kinds and shape rectangles.
 */
#include "SymbolLibrary.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include <SDL3/SDL.h>

#include "CharacterKind.h"
#include "LittleEndian.h"
#include "Numbers.h"
#include "Paths.h"
#include "Strings.h"

namespace engine {
namespace {

using swfimport::CharacterKind;

constexpr uint32_t kSymbolsVersion = 1;

// Nine levels of nested timelines (0 to 8) count towards frame bounds, and
// at most this many placements in all: sprites that each place the next
// many times would make the walk grow exponentially with its depth.
constexpr int kMaxBoundsDepth = 8;
constexpr size_t kMaxBoundsVisits = 100000;

// Little-endian reads that never pass the end: past it they give zeros (an
// empty string) and set `truncated`, which ends every loop of the reader.
class Cursor {
public:
    // Borrows the bytes without copying them, so they must outlive the cursor.
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool truncated = false;

    uint8_t u8() { return uint8_t(take(1)); }
    uint16_t u16() { return uint16_t(take(2)); }
    uint32_t u32() { return uint32_t(take(4)); }
    float f32() { return std::bit_cast<float>(u32()); }

    // A 16-bit byte count, then that many bytes with no terminator.
    std::string string() {
        const uint16_t length = u16();
        if (!fits(length)) return {};
        std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return s;
    }

    void skip(size_t n) {
        if (fits(n)) pos_ += n;
    }

private:
    // Subtracting keeps the test free of overflow for a huge n, because pos_ never passes size_.
    // The flag is sticky: after one failed read even a shorter one that would fit fails, so no
    // later field is taken from the wrong place.
    bool fits(size_t n) {
        if (truncated || n > size_ - pos_) {
            truncated = true;
            return false;
        }
        return true;
    }

    uint64_t take(size_t n) {
        if (!fits(n)) return 0;
        const uint64_t v = swfimport::readLittleEndian(data_ + pos_, n);
        pos_ += n;
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A record is 27 bytes (frame, flags, six floats), with 32 more when flag 1 is set and 2 more when
// flag 2 is, so 61 with both. The order of the members in the two lists is their order in the
// file.
Keyframe readKeyframe(Cursor& in) {
    Keyframe k;
    k.frame = in.u16();
    const uint8_t flags = in.u8();
    Affine& m = k.matrix;
    for (float* v : {&m.a, &m.b, &m.c, &m.d, &m.tx, &m.ty}) *v = in.f32();
    if (flags & 1) {
        ColorTransform& c = k.colorTransform;
        for (float* v : {&c.rMul, &c.gMul, &c.bMul, &c.aMul, &c.rAdd, &c.gAdd, &c.bAdd, &c.aAdd}) *v = in.f32();
        k.hasColorTransform = true;
    }
    if (flags & 2) in.skip(2);  // the ratio of morph shapes, not used
    return k;
}

Track readTrack(Cursor& in) {
    Track t;
    t.depth = in.u16();
    t.characterId = in.u16();
    // The unsigned value is taken as signed, so 0xFFFFFFFF becomes -1, which instanceName answers
    // with null.
    t.nameIndex = int32_t(in.u32());
    t.clipDepth = in.u16();
    t.blendMode = in.u8();
    t.filterCount = in.u8();
    t.firstFrame = in.u16();
    t.lastFrame = in.u16();
    const uint32_t keyframes = in.u32();
    for (uint32_t i = 0; i < keyframes && !in.truncated; ++i) t.keyframes.push_back(readKeyframe(in));
    // keyframeAt takes the front element without a check, so a track must hold at least one
    // keyframe.
    if (t.keyframes.empty()) t.keyframes.emplace_back();
    return t;
}

Timeline readTimeline(Cursor& in, const std::vector<std::string>& strings) {
    Timeline t;
    t.id = in.u16();
    t.frameCount = std::max<uint16_t>(in.u16(), 1);
    const uint16_t labels = in.u16();
    for (uint16_t i = 0; i < labels && !in.truncated; ++i) {
        TimelineLabel label;
        const uint32_t name = in.u32();
        // An index past the string table leaves the label's name at its default; the frame is
        // still read, which keeps the next label aligned.
        if (name < strings.size()) label.name = strings[name];
        label.frame = in.u16();
        t.labels.push_back(std::move(label));
    }
    const uint32_t tracks = in.u32();
    for (uint32_t i = 0; i < tracks && !in.truncated; ++i) t.tracks.push_back(readTrack(in));
    return t;
}

// The position in the list is the code stored in FrameAction::op, so the order here has to agree
// with that type's codes. An unknown word gives 0xFF, which the caller drops as greater than
// Child.
uint8_t frameOpOf(const char* word) {
    static constexpr const char* kOps[] = {"stop", "play", "gotoAndPlay", "gotoAndStop", "child"};
    for (uint8_t op = 0; op < std::size(kOps); ++op)
        if (std::strcmp(word, kOps[op]) == 0) return op;
    return 0xFF;
}

}  // namespace

// Relies on keyframes being in ascending frame order, as the search stops at the first later one.
// With keyframes at 0, 5 and 9, frame 7 gives the one at 5; a frame before the first keyframe
// gives the first.
const Keyframe& Track::keyframeAt(int frame) const {
    const Keyframe* found = &keyframes.front();
    for (const Keyframe& k : keyframes) {
        if (k.frame > frame) break;
        found = &k;
    }
    return *found;
}

// When several labels share the name, the first one in file order wins.
int Timeline::frameForLabel(const std::string& name) const {
    for (const TimelineLabel& label : labels)
        if (label.name == name) return label.frame;
    return -1;
}

bool SymbolLibrary::loadSymbols(const std::string& path) {
    std::string bytes;
    if (loadFile(path, kMaxSymbolsFileSize, bytes) != LoadResult::Ok) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", shownPath(path).c_str(), SDL_GetError());
        return false;
    }
    return loadSymbolsFrom(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
}

// `source` serves only the log messages. The tables are filled as the data is read, so after a
// failure for truncation they still hold the entries read before it.
bool SymbolLibrary::loadSymbolsFrom(const uint8_t* data, size_t size, const std::string& source) {
    Cursor in(data, size);
    // The size is tested first so that memcmp has its four bytes; 8 covers the signature and the
    // version.
    if (size < 8 || std::memcmp(data, "DKSY", 4) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: not a v1 symbols file", shownPath(source).c_str());
        return false;
    }
    in.skip(4);
    if (in.u32() != kSymbolsVersion) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: not a v1 symbols file", shownPath(source).c_str());
        return false;
    }

    // Counts come from the file: entries are read one at a time, never reserved.
    const uint32_t stringCount = in.u32();
    for (uint32_t i = 0; i < stringCount && !in.truncated; ++i) {
        std::string s = in.string();
        if (!in.truncated) strings.push_back(std::move(s));
    }

    const uint32_t characterCount = in.u32();
    for (uint32_t i = 0; i < characterCount && !in.truncated; ++i) {
        const uint16_t id = in.u16();
        const uint8_t kind = in.u8();
        if (in.truncated) break;
        kinds[id] = kind;
        // Only a shape is followed by four floats: its entry takes 19 bytes, any other 3. Reading
        // them for another kind would shift every entry after it.
        if (CharacterKind(kind) != CharacterKind::Shape) continue;
        ShapeBounds bounds;
        bounds.x = in.f32();
        bounds.y = in.f32();
        bounds.width = in.f32();
        bounds.height = in.f32();
        if (!in.truncated) shapes[id] = bounds;
    }

    const uint32_t classCount = in.u32();
    for (uint32_t i = 0; i < classCount && !in.truncated; ++i) {
        const uint32_t name = in.u32();
        const uint16_t id = in.u16();
        // Both fields are read before the entry is skipped, so the next one starts at the right
        // byte.
        if (in.truncated || name >= strings.size()) continue;
        exports.push_back({strings[name], id});
        // For a name exported twice, the later id replaces the earlier here, while exports keeps
        // both.
        classIds[strings[name]] = id;
    }

    const uint32_t timelineCount = in.u32();
    for (uint32_t i = 0; i < timelineCount && !in.truncated; ++i) {
        Timeline timeline = readTimeline(in, strings);
        if (!in.truncated) timelines.insert_or_assign(timeline.id, std::move(timeline));
    }

    if (in.truncated) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: truncated file", shownPath(source).c_str());
        return false;
    }
    SDL_Log("Symbols: %zu characters, %zu shapes, %zu timelines, %zu classes", kinds.size(), shapes.size(),
            timelines.size(), exports.size());
    return true;
}

void SymbolLibrary::loadFrameScripts(const std::string& path) {
    // Cleared before the file is read, so a missing or unreadable one leaves no statements from an
    // earlier load.
    frameScripts.clear();
    std::string text;
    switch (loadFile(path, kMaxFrameScriptsFileSize, text)) {
    case LoadResult::Missing: return;  // a game without frame scripts
    case LoadResult::Unreadable:
    case LoadResult::TooLarge:
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", shownPath(path).c_str(), SDL_GetError());
        return;
    case LoadResult::Ok: break;
    }
    loadFrameScriptsText(text);
}

void SymbolLibrary::loadFrameScriptsText(std::string_view text) {
    frameScripts.clear();

    // A class name outside every package resolves to the one export whose
    // name ends in "." and that name; -1 marks a name that several share.
    std::unordered_map<std::string, int> byShortName;
    for (const SymbolExport& e : exports) {
        const size_t dot = e.name.rfind('.');
        if (dot == std::string::npos) continue;
        const auto [it, added] = byShortName.try_emplace(e.name.substr(dot + 1), e.id);
        if (!added) it->second = -1;
    }

    size_t count = 0;
    for (const std::string& line : split(text, '\n')) {
        // Each array is one longer than its width in the sscanf format, for the terminator; change
        // the two together.
        char className[256], op[32], target[256];
        unsigned frame = 0;
        double number = 0;
        if (std::sscanf(line.c_str(), "%255s %u %31s %255s %lf", className, &frame, op, target, &number) != 5)
            continue;
        // The full name is tried first; the short name counts only when that fails.
        int id = findClassId(className);
        if (id < 0) {
            const auto it = byShortName.find(className);
            if (it == byShortName.end() || it->second < 0) continue;
            id = it->second;
        }
        FrameAction action;
        action.op = frameOpOf(op);
        if (action.op > FrameAction::Child) continue;
        // A lone "-" means no target, since sscanf cannot read an empty field.
        if (std::strcmp(target, "-") != 0) action.target = target;
        action.number = toInteger<int32_t>(number);
        // The id fills the upper 16 bits and the frame the lower 16, the same key findFrameScript
        // builds. Statements of one frame keep their order in the text.
        frameScripts[(uint32_t(id) << 16) | (frame & 0xFFFF)].push_back(std::move(action));
        ++count;
    }
    SDL_Log("Frame scripts: %zu statements", count);
}

// Ids are read as 16-bit values, so -1 cannot be mistaken for one.
int SymbolLibrary::findClassId(std::string_view name) const {
    const auto it = classIds.find(std::string(name));
    return it == classIds.end() ? -1 : it->second;
}

const Timeline* SymbolLibrary::findTimeline(uint16_t id) const {
    const auto it = timelines.find(id);
    return it == timelines.end() ? nullptr : &it->second;
}

const ShapeBounds* SymbolLibrary::findShape(uint16_t id) const {
    const auto it = shapes.find(id);
    return it == shapes.end() ? nullptr : &it->second;
}

uint8_t SymbolLibrary::kindOf(uint16_t id) const {
    const auto it = kinds.find(id);
    return it == kinds.end() ? 0 : it->second;
}

const std::vector<FrameAction>* SymbolLibrary::findFrameScript(int id, int frame) const {
    const auto it = frameScripts.find((uint32_t(id) << 16) | (uint32_t(frame) & 0xFFFF));
    return it == frameScripts.end() ? nullptr : &it->second;
}

const std::string* SymbolLibrary::instanceName(const Track& track) const {
    if (track.nameIndex < 0 || size_t(track.nameIndex) >= strings.size()) return nullptr;
    return &strings[size_t(track.nameIndex)];
}

// Only widens the bounds passed in, so the caller sets their starting values; they stay unchanged
// when nothing on the frame has a shape.
void SymbolLibrary::frameBounds(const Timeline& timeline, int frame, const Affine& transform, float& minX,
                                float& minY, float& maxX, float& maxY, int depth) const {
    size_t visits = kMaxBoundsVisits;
    frameBoundsWithin(timeline, frame, transform, minX, minY, maxX, maxY, depth, visits);
}

// `visits` is shared by reference through the whole recursion, so it limits the total of
// placements, not those of one branch. When it runs out, the bounds cover just what was visited.
void SymbolLibrary::frameBoundsWithin(const Timeline& timeline, int frame, const Affine& transform, float& minX,
                                      float& minY, float& maxX, float& maxY, int depth, size_t& visits) const {
    if (depth > kMaxBoundsDepth) return;
    for (const Track& track : timeline.tracks) {
        // The last frame is inclusive, and a track with a clip depth adds nothing to the bounds.
        if (frame < track.firstFrame || frame > track.lastFrame || track.clipDepth != 0) continue;
        if (visits == 0) return;
        --visits;
        const Affine child = transform * track.keyframeAt(frame).matrix;
        const auto kind = CharacterKind(kindOf(track.characterId));
        if (kind == CharacterKind::Sprite || kind == CharacterKind::Button) {
            // Nested timelines are measured at their frame 0, whatever frame was asked for;
            // `frame` applies to the outermost one only.
            if (const Timeline* nested = findTimeline(track.characterId))
                frameBoundsWithin(*nested, 0, child, minX, minY, maxX, maxY, depth + 1, visits);
            continue;
        }
        if (const ShapeBounds* shape = findShape(track.characterId))
            widenBounds(*shape, child, minX, minY, maxX, maxY);
    }
}

void widenBounds(const ShapeBounds& shape, const Affine& transform, float& minX, float& minY, float& maxX,
                 float& maxY) {
    // All four corners are needed once the transform turns or skews. A 10 by 10 square at the
    // origin turned by 45 degrees has corners at about (0, 0), (7.07, 7.07), (-7.07, 7.07) and (0,
    // 14.14); the first and last alone would give it no width.
    const float corners[4][2] = {{shape.x, shape.y},
                                 {shape.x + shape.width, shape.y},
                                 {shape.x, shape.y + shape.height},
                                 {shape.x + shape.width, shape.y + shape.height}};
    for (const auto& corner : corners) {
        float x, y;
        transform.map(corner[0], corner[1], x, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
}

}  // namespace engine
