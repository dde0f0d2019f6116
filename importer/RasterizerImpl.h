#pragma once
// The rasteriser's record: the SWF and its index, the caches of parsed art,
// and the drawing operations that the shape, sheet and font writers call.
//
// Drawing goes through Cairo. A canvas's transformation stays the identity:
// every point and every paint is given in image pixels through the matrices
// here, which map stage pixels (a twip divided by 20) into the image.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>

#include "Fonts.h"
#include "Image.h"
#include "PixelBudget.h"
#include "Rasterizer.h"
#include "Shape.h"
#include "Swf.h"
#include "SwfIndex.h"
#include "Timeline.h"

namespace swfimport {

// A paint covers the area that the current path will touch, which is larger
// for a stroke than for a fill.
enum class PaintUse { Fill, Stroke };

// What the shape-drawing threads share while writing the shapes. Each takes
// the next index from `next`, so every shape is drawn by exactly one thread.
struct ShapeWork {
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> next{0};
    std::vector<uint16_t> ids;
    int scale = 1;
    float scaleF = 1;
    std::string folder;  // ends with a slash
    std::atomic<bool> failed{false};
    std::atomic<uint64_t> done{0};
    const DrawProgress* progress = nullptr;
    std::mutex progressMutex;  // one progress call at a time
};

// One walk down a character's tree: drawing it, its outline or its bounds.
// A sprite already on the path from the root is not entered again, as it
// would place itself without end, and the walk visits at most kMaxPlacements
// placements in all, as sprites that each place the next several times make
// a tree that grows exponentially with its depth. Each limit is logged once
// per walk; what lies beyond it is left out.
class ArtWalk {
public:
    static constexpr size_t kMaxPlacements = 100000;
    static constexpr int kMaxNesting = 32;

    // `nesting` levels above the root count as already walked.
    explicit ArtWalk(int nesting) : nesting_(nesting) {}

    // Counts one placement; false once the walk has visited its share or
    // lies too deep.
    bool visit();
    // Enters sprite `id`; false when it is on the path already.
    bool enter(uint16_t id);
    void leave();

private:
    int nesting_;
    std::vector<uint16_t> path_;
    size_t visited_ = 0;
    bool cycleLogged_ = false;
    bool spentLogged_ = false;
};

// Threads that draw the shapes for a platform that reports this many
// hardware threads: at least one, at most eight.
unsigned shapeWorkerCount(unsigned hardwareThreads);

struct Rasterizer::Impl {
    Impl(const Swf& swf, const SwfIndex& index, const PixelLimits& imageLimits = drawnImageLimits());

    const Swf& swf;
    const SwfIndex& index;
    PixelBudget images;   // shapes, sheets and glyph pages
    PixelBudget bitmaps;  // decoded bitmaps, kept in bitmapCache
    size_t maxTextJsonSize = kMaxTextJsonSize;
    std::vector<uint8_t> jpegTables;  // body of the first non-empty JPEGTables tag
    // Parsed once, on first use. Not locked: only the caller's thread reads
    // them; the shape-drawing threads parse their own shapes.
    std::unordered_map<uint16_t, ParsedShape> shapeCache;
    std::unordered_map<uint32_t, ParsedShape> morphCache;  // (id << 16) | ratio
    // Null where decoding failed. Shared by the drawing threads, under the mutex.
    std::unordered_map<uint16_t, std::unique_ptr<Bitmap>> bitmapCache;
    std::unordered_map<uint16_t, TimelineData> spriteCache;
    std::mutex bitmapMutex;

    // Parsed art, cached. An unreadable shape is logged once and has no style
    // groups, only the bounds that were read.
    const ParsedShape& shape(uint16_t id);
    const ParsedShape& morphShape(uint16_t id, uint16_t ratio);
    // Null when the sprite's tag is missing or too short.
    const TimelineData* spriteTimeline(uint16_t id);
    // Decoded at most once, also when several threads ask at the same time;
    // null when it cannot be decoded.
    const Bitmap* bitmap(uint16_t id);
    std::unique_ptr<Bitmap> decodeBitmap(uint16_t id);

    // The writers behind Rasterizer's; `workers` threads draw the shapes,
    // the caller's among them.
    bool writeShapes(const std::string& gameFolder, int scale, const DrawProgress& progress, unsigned workers);
    void shapeWorker(ShapeWork& work);
    bool writeSheets(const std::string& gameFolder, const std::vector<std::string>& classNames, int scale,
                     const DrawProgress& progress);
    bool writeFonts(const std::string& gameFolder, int scale, const DrawProgress& progress = {});

    // Takes the pixels of an image of `what` from the budget of images;
    // false, with a log line naming it, when they are refused.
    bool budgetImage(double width, double height, const std::string& what);

    // Paints a parsed shape: its fills with the even-odd rule, then its lines.
    void fillShape(cairo_t* canvas, const ParsedShape& shape, const Matrix& matrix, const Cxform& cx);
    // Sets the canvas's source for a fill style and the current path; false
    // when there is nothing to paint (no gradient stops, a matrix that cannot
    // be inverted, a path outside the image).
    bool setPaint(cairo_t* canvas, const FillStyle& fill, const Matrix& matrix, const Cxform& cx,
                  PaintUse use = PaintUse::Fill);
    // Any character at a frame, with its children, masks and colour
    // transforms. A top-level call passes nesting 0 and ratio 0.
    void drawCharacter(cairo_t* canvas, uint16_t id, int frame, const Matrix& matrix, const Cxform& cx, int nesting,
                       uint16_t ratio);
    // The tracks of a timeline at a frame, by depth, with their masks; what a
    // sprite draws, and what a movie's main timeline draws.
    void drawTimeline(cairo_t* canvas, const TimelineData& timeline, int frame, const Matrix& matrix, const Cxform& cx,
                      int nesting);
    // Appends the fill contours of a character to the current path, for clipping.
    void addOutline(cairo_t* canvas, uint16_t id, const Matrix& matrix, int nesting, uint16_t ratio);
    // Pixels covered at a frame under a matrix, from the stored shape bounds.
    Bounds characterBounds(uint16_t id, int frame, const Matrix& matrix, int nesting, uint16_t ratio);

private:
    void drawCharacter(cairo_t* canvas, uint16_t id, int frame, const Matrix& matrix, const Cxform& cx, ArtWalk& walk,
                       uint16_t ratio);
    void drawTimeline(cairo_t* canvas, const TimelineData& timeline, int frame, const Matrix& matrix, const Cxform& cx,
                      ArtWalk& walk);
    void addOutline(cairo_t* canvas, uint16_t id, const Matrix& matrix, ArtWalk& walk, uint16_t ratio);
    Bounds characterBounds(uint16_t id, int frame, const Matrix& matrix, ArtWalk& walk, uint16_t ratio);
    bool setBitmapPaint(cairo_t* canvas, const Bitmap& bitmap, const Matrix& toImage, bool repeat, float opacity,
                        PaintUse use);
    // The character's CharacterKind, 0 when the index has none.
    uint8_t kindOf(uint16_t id) const;
};

// Adds a contour to the canvas's path under a matrix, closed whether or not
// it returns to its start.
void emitContour(cairo_t* canvas, const EdgeList& contour, const Matrix& matrix);
// Adds a line path, closed only where it returns to its first point.
void emitLinePath(cairo_t* canvas, const EdgeList& path, const Matrix& matrix);

}  // namespace swfimport
