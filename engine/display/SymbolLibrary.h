#pragma once
// The dictionary of one imported game: the characters of symbols.bin with
// their kinds and shape bounds, every timeline with its labels and tracks,
// the exported class names, and the frame actions of framescripts.txt.
// Filled once, then read-only; main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Transform.h"

namespace engine {

// A shape's bounds in pixels, in its own coordinates.
struct ShapeBounds {
    float x = 0, y = 0, width = 0, height = 0;
};

struct SymbolExport {
    std::string name;
    uint16_t id = 0;
};

// The whole placement of a track from `frame` on.
struct Keyframe {
    uint16_t frame = 0;
    bool hasColorTransform = false;
    Affine matrix;                  // tx, ty in pixels
    ColorTransform colorTransform;  // the identity when the file gives none
};

// One character placed at one depth over a range of frames.
struct Track {
    uint16_t depth = 0;
    uint16_t characterId = 0;
    int32_t nameIndex = -1;  // instance name in SymbolLibrary::strings; -1: none
    uint16_t clipDepth = 0;  // non-zero: a mask over the depths up to this one
    uint8_t blendMode = 0;   // kept, not used
    uint8_t filterCount = 0; // kept, not used
    uint16_t firstFrame = 0;
    uint16_t lastFrame = 0;
    std::vector<Keyframe> keyframes;  // never empty

    // The last keyframe at or before `frame`; the first when all lie later.
    const Keyframe& keyframeAt(int frame) const;
};

struct TimelineLabel {
    std::string name;
    uint16_t frame = 0;
};

struct Timeline {
    uint16_t id = 0;
    uint16_t frameCount = 1;  // at least 1
    std::vector<TimelineLabel> labels;
    std::vector<Track> tracks;

    // The frame of the first label of exactly that name, -1 when none.
    int frameForLabel(const std::string& name) const;
};

// One timeline call of a frame script; frames in `number` count from 1.
struct FrameAction {
    static constexpr uint8_t Stop = 0, Play = 1, GotoAndPlay = 2, GotoAndStop = 3, Child = 4;

    uint8_t op = Stop;
    std::string target;  // label or child instance name; empty for none
    int32_t number = 0;
};

// The largest symbols.bin and framescripts.txt read, far above any game's.
constexpr size_t kMaxSymbolsFileSize = size_t(64) << 20;
constexpr size_t kMaxFrameScriptsFileSize = size_t(16) << 20;

// The display-list entries that the clips made from one library hold
// together, and whether passing their bound was logged.
struct PlacementCount {
    size_t placements = 0;
    bool logged = false;
};

class SymbolLibrary {
public:
    std::vector<std::string> strings;
    std::unordered_map<uint16_t, uint8_t> kinds;  // character id -> kind (the importer's CharacterKind)
    std::unordered_map<uint16_t, ShapeBounds> shapes;
    std::unordered_map<uint16_t, Timeline> timelines;  // id 0 is the main timeline
    std::vector<SymbolExport> exports;                 // file order
    std::unordered_map<std::string, uint16_t> classIds;
    std::unordered_map<uint32_t, std::vector<FrameAction>> frameScripts;  // (id << 16) | frame
    // Shared by every clip made from the library, which keeps it as long as
    // it lives: the bound of placements holds for all the game's clips at
    // once, so that no part of a game (or a clip built many times over) can
    // multiply it.
    std::shared_ptr<PlacementCount> placementCount = std::make_shared<PlacementCount>();

    SymbolLibrary() = default;

    // Reads symbols.bin into this empty library. False when the file cannot be
    // read, is larger than kMaxSymbolsFileSize, is no symbols file, or ends
    // early (what was read before the cut stays). Logs why.
    bool loadSymbols(const std::string& path);
    // The same from bytes in memory; `source` names them in the log.
    bool loadSymbolsFrom(const uint8_t* data, size_t size, const std::string& source);

    // Replaces the frame scripts with those of framescripts.txt; a missing
    // file, or one larger than kMaxFrameScriptsFileSize, gives none. Class
    // names resolve through the loaded exports.
    void loadFrameScripts(const std::string& path);
    void loadFrameScriptsText(std::string_view text);

    int findClassId(std::string_view name) const;  // -1 when none
    const Timeline* findTimeline(uint16_t id) const;
    const ShapeBounds* findShape(uint16_t id) const;
    uint8_t kindOf(uint16_t id) const;  // 0 when unknown
    const std::vector<FrameAction>* findFrameScript(int id, int frame) const;

    // The instance name of a track, or null when it has none.
    const std::string* instanceName(const Track& track) const;

    // Widens the bounds by the shapes shown on `frame` of `timeline` under
    // `transform`; nested sprites and buttons count with their frame 0, nine
    // levels deep and 100000 placements at most. Start from an empty box and
    // depth 0.
    void frameBounds(const Timeline& timeline, int frame, const Affine& transform, float& minX, float& minY,
                     float& maxX, float& maxY, int depth) const;

private:
    void frameBoundsWithin(const Timeline& timeline, int frame, const Affine& transform, float& minX, float& minY,
                           float& maxX, float& maxY, int depth, size_t& visits) const;
};

// The box that bounds accumulate into: every minimum above every maximum.
constexpr float kEmptyBoundsMin = 3.4028235e38f;
constexpr float kEmptyBoundsMax = -3.4028235e38f;

// Widens the bounds by the four corners of a shape's box under `transform`.
void widenBounds(const ShapeBounds& shape, const Affine& transform, float& minX, float& minY, float& maxX,
                 float& maxY);

}  // namespace engine
