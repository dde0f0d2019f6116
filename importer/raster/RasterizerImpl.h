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
#include <unordered_set>
#include <vector>

#include <cairo.h>

#include "AssetLimits.h"
#include "HardEdges.h"
#include "Image.h"
#include "PixelBudget.h"
#include "PngWriter.h"
#include "Rasterizer.h"
#include "Shape.h"
#include "Swf.h"
#include "SwfIndex.h"
#include "TextJson.h"
#include "Timeline.h"

namespace swfimport {

// A paint covers the area that the current path will touch, which is larger
// for a stroke than for a fill.
enum class PaintUse { Fill, Stroke };

// Where a shape's picture lies, in pixels of its scale: its top-left pixel
// sits on the pixel grid, at the whole pixel at or before the bounds' corner,
// so that a picture drawn one texel per pixel is copied rather than
// resampled; its sides reach the whole pixel at or past the far corner, and
// are at least one pixel.
struct PictureBox {
    double left = 0, top = 0;
    double width = 1, height = 1;
};
PictureBox pictureBox(const Rect& bounds, int scale);

// A stage pixel's translation (x, y).
struct StageOffset {
    double x = 0, y = 0;
};

// The picture of a shape that a movie shows at `offset` from the stage's
// origin, scaled by `sx` and `sy` stage pixels per shape unit along the
// shape's axes (its own size: 1): its pixel grid is shifted so that, placed
// there, it lies on the stage's pixel grid and every pixel is sampled where
// a Flash player samples it. It spans whole stage pixels of that grid, so
// that drawn at one pixel per stage pixel every pixel of the screen averages
// whole pixels of the picture. Its top-left corner is then not a whole pixel
// of its scale.
PictureBox pictureBox(const Rect& bounds, int scale, const StageOffset& offset, double sx = 1, double sy = 1);

// Images are at most this many pixels a side.
constexpr double kMaxShapeSide = 8192;

// A picture of a shape for placements that show it larger than its own
// size: `sx` by `sy` stage pixels per shape unit, on the pixel grid of a
// placement at `offset`.
struct ScaledPicture {
    double sx = 1, sy = 1;
    StageOffset offset;
};

// Bounds of the pictures at scale of one import: at most kMaxScaledPerShape
// different scales per shape, each picture at most kMaxScaledPicturePixels
// pixels (its scale brought down to fit, and to kMaxShapeSide a side, never
// below the shape's own size along either axis), all of them together, with
// the outlines of the shapes that masks show, at most kMaxScaledPixels (what
// does not fit is left out, and drawn from the nearest picture there is).
constexpr uint64_t kMaxScaledPicturePixels = uint64_t(1) << 22;
constexpr uint64_t kMaxScaledPixels = uint64_t(1) << 27;

// Lines of a text file beside the pictures, gathered from the drawing
// threads and written in the order of their keys.
struct PictureList {
    std::mutex mutex;
    std::vector<std::pair<uint64_t, std::string>> lines;
    void add(uint64_t key, std::string line);
};

// What the shape-drawing threads share while writing the shapes. Each takes
// the next index from `next`, so every shape is drawn by exactly one thread.
struct ShapeWork {
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> next{0};
    std::vector<uint16_t> ids;
    int scale = 1;
    float scaleF = 1;
    std::string folder;  // ends with a slash
    std::unordered_set<uint16_t> maskShapes;  // shapes that also get a mask picture
    std::unordered_map<uint16_t, StageOffset> placements;  // see Rasterizer::Impl::stagePlacements
    std::unordered_map<uint16_t, std::vector<ScaledPicture>> scaled;  // see Rasterizer::Impl::scaledPictures
    PictureList origins;  // pictures whose corner is off their pixel grid: origins.txt
    PictureList scaledList;  // scaled.txt
    PictureList snapped;     // snapped.txt
    std::atomic<bool> failed{false};
    std::atomic<uint64_t> done{0};
    const DrawProgress* progress = nullptr;
    std::mutex progressMutex;  // one progress call at a time
};

// Characters nested deeper than this draw nothing.
constexpr int kMaxNesting = 32;

// One walk down a character's tree: drawing it, its outline, its bounds or
// where it places its shapes. A sprite already on the path from the root is
// not entered again, as it would place itself without end, and the walk
// visits at most kMaxPlacements placements in all, none deeper than
// kMaxNesting, as sprites that each place the next several times make a tree
// that grows exponentially with its depth. Each limit is logged once per
// walk; what lies beyond it is left out.
class ArtWalk {
public:
    static constexpr size_t kMaxPlacements = 100000;

    // `nesting` levels above the root count as already walked; the walk
    // draws into an image of `stagePixels` pixels per stage pixel.
    explicit ArtWalk(int nesting, float stagePixels = 1) : nesting_(nesting), stagePixels_(stagePixels) {}

    float stagePixels() const { return stagePixels_; }

    // Counts one placement; false once the walk has visited its share or
    // lies too deep.
    bool visit();
    // Enters sprite `id`; false when it is on the path already.
    bool enter(uint16_t id);
    void leave();

private:
    int nesting_;
    float stagePixels_;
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
    WriteRoom* writeRoom = nullptr;  // where the files take their room from; null: the disk alone
    std::vector<uint8_t> jpegTables;  // body of the first non-empty JPEGTables tag
    // Parsed once, on first use. Not locked: only the caller's thread reads
    // them; the shape-drawing threads parse their own shapes.
    std::unordered_map<uint16_t, ParsedShape> shapeCache;
    std::unordered_map<uint32_t, ParsedShape> morphCache;  // (id << 16) | ratio
    // Null where decoding failed. Shared by the drawing threads, under the mutex.
    std::unordered_map<uint16_t, std::unique_ptr<Bitmap>> bitmapCache;
    std::unordered_map<uint16_t, TimelineData> spriteCache;
    std::mutex bitmapMutex;
    // Shape and sheet pictures drawn as a Flash player draws at high quality:
    // with anti-aliased edges, and gradients one ramp entry a stage pixel;
    // without, as at low quality: every pixel wholly in or out, gradients
    // blended between entries (RampReading).
    bool antialias = true;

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
    // The shapes that masks show: those placed as masks on any timeline, and
    // those inside sprites placed as masks, at any frame. Each gets a second
    // picture, <id>.mask.png, of the coverage of its fills' outlines as a
    // mask clips (strokes, fill colours and alpha left out), in white.
    std::unordered_set<uint16_t> maskShapes(const TimelineData& main);
    // Where the first frame shows shapes at their own size: for each shape
    // so shown, the translation of its first such placement, composed
    // through the sprites that hold it (at their first frame). Its picture is
    // drawn on that placement's pixel grid, and the picture's corner is
    // listed in origins.txt beside the pictures as "<id> <x> <y>" in stage
    // pixels. A shape filled with a bitmap is put on whole stage pixels
    // wherever it is shown at its own size, and its picture drawn on their
    // grid; such shapes are listed in snapped.txt, one id a line.
    std::unordered_map<uint16_t, StageOffset> stagePlacements(const TimelineData& main);
    // Where placements, at any frame and through the sprites that hold
    // them, show shapes larger than their own size: for each such shape, the
    // pictures to draw at scale, within the bounds above. Sprites count as
    // placed on the stage at their own size too, as code may place them.
    // Each picture is <id>.<n>.png (n from 1) beside the shape's own, with
    // <id>.<n>.mask.png for the shapes in `masks` (counted with the
    // pictures), listed in scaled.txt as "<id> <n> <sx> <sy> <x> <y>": its
    // scale along each axis, at least 1, and its top-left corner in the
    // shape's units.
    std::unordered_map<uint16_t, std::vector<ScaledPicture>> scaledPictures(const TimelineData& main, int scale,
                                                                            const std::unordered_set<uint16_t>& masks);
    // Writes a list beside the pictures, or removes an earlier import's when
    // it is empty; false when it cannot be written.
    bool writeList(const std::string& path, PictureList& list) const;
    bool writeMaskPicture(PngWriter& png, const ParsedShape& parsed, const PictureBox& box, const Matrix& matrix,
                          float stagePixels, const std::string& path) const;
    // Whether a picture of a shape comes with the picture of its outline
    // that masks clip with: not at all, as far as the budget has room for it
    // once the picture is written, or only together with the picture.
    enum class Outline { None, IfRoom, Together };
    // One picture of a shape, and its mask picture as `outline` says; false
    // when one cannot be saved. Nothing is drawn, and true returned, when
    // the image is refused as too large or past the budget.
    bool writePicture(PngWriter& png, const ParsedShape& parsed, const PictureBox& box, const Matrix& matrix,
                      float stagePixels, Outline outline, const std::string& path, const std::string& what,
                      bool& written);
    bool writeSheets(const std::string& gameFolder, const std::vector<std::string>& classNames, int scale,
                     const DrawProgress& progress);
    bool writeFonts(const std::string& gameFolder, int scale, const DrawProgress& progress = {});

    // Takes the pixels of an image of `what` (of `count` such images, all or
    // none) from the budget of images; false, with a log line naming it,
    // when they are refused.
    bool budgetImage(double width, double height, const std::string& what, uint64_t count = 1);

    // Paints a parsed shape: its fills with its fill rule, then its lines.
    // `matrix` maps the shape into an image of `stagePixels` pixels per
    // stage pixel; the rest of it is where the shape is placed, which
    // strokes that keep their width on the stage leave out.
    void fillShape(cairo_t* canvas, const ParsedShape& shape, const Matrix& matrix, const Cxform& cx,
                   float stagePixels);
    // Sets the canvas's source for a fill style and the current path; false
    // when there is nothing to paint (no gradient stops, a matrix that cannot
    // be inverted, a path outside the image). The image has `stagePixels`
    // pixels per stage pixel, on the stage's pixel grid.
    bool setPaint(cairo_t* canvas, const FillStyle& fill, const Matrix& matrix, const Cxform& cx, float stagePixels,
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
    // A canvas on a picture of the shape or sheet writer.
    CanvasPtr pictureCanvas(cairo_surface_t* image) const;
    void drawCharacter(cairo_t* canvas, uint16_t id, int frame, const Matrix& matrix, const Cxform& cx, ArtWalk& walk,
                       uint16_t ratio);
    void drawTimeline(cairo_t* canvas, const TimelineData& timeline, int frame, const Matrix& matrix, const Cxform& cx,
                      ArtWalk& walk);
    void addOutline(cairo_t* canvas, uint16_t id, const Matrix& matrix, ArtWalk& walk, uint16_t ratio);
    Bounds characterBounds(uint16_t id, int frame, const Matrix& matrix, ArtWalk& walk, uint16_t ratio);
    void placeOnStage(const TimelineData& timeline, const Matrix& matrix, ArtWalk& walk,
                      std::unordered_map<uint16_t, StageOffset>& placements);
    bool setBitmapPaint(cairo_t* canvas, const Bitmap& bitmap, const Matrix& toImage, bool repeat, float opacity,
                        PaintUse use);
    // The character's CharacterKind, 0 when the index has none.
    uint8_t kindOf(uint16_t id) const;
};

// The last keyframe of a track at or before the frame, else its first one.
TimelineKeyframe keyframeAt(const TimelineTrack& track, int frame);
bool showsAt(const TimelineTrack& track, int frame);

// Image pixels a stroke is wide under a matrix into an image of
// `stagePixels` pixels per stage pixel: scaled with the matrix, or along one
// axis of it, or not at all, as the line style's flags ask, and never below
// one pixel; a hairline (width 0) is one pixel.
double strokeWidth(const LineStyle& line, const Matrix& matrix, float stagePixels);

// How a mask's outline is put into a picture. With `grid` above 0 its
// points are moved onto a grid of points that many pixels apart; with
// `hardEdges` its curves are cut into chords and it covers the pixels whose
// centres it covers (HardEdges).
struct PathRule {
    double grid = 0;
    bool hardEdges = false;
};

// Adds the fill contours of every style group of a parsed shape to the
// canvas's path under a matrix: the outline that a mask clips with.
void emitOutline(cairo_t* canvas, const ParsedShape& shape, const Matrix& matrix, const PathRule& rule);
// The rule of a mask's outline in an image of `stagePixels` pixels per
// stage pixel, on the stage's pixel grid, as a Flash player clips: at high
// quality on a grid of a quarter of a stage pixel, as it takes 4 x 4 points
// of each stage pixel (a mask's straight edge 0.95 of a pixel across clips
// the whole pixel, 0.45 of it half); at low quality with hard edges, as its
// fills.
PathRule maskRule(float stagePixels, bool antialias);
// Adds a contour to the canvas's path under a matrix, closed whether or not
// it returns to its start. With `hardEdges`, as a Flash player fills at low
// quality, its curves are cut into chords (as few as keep each within a
// tenth of a pixel of its curve) and its points go there instead, to be
// added as the pixels they cover.
void emitContour(cairo_t* canvas, const EdgeList& contour, const Matrix& matrix, HardEdges* hardEdges = nullptr);
// Adds a line path, closed only where it returns to its first point; with
// `chords`, its curves are cut into chords as a fill's at low quality.
void emitLinePath(cairo_t* canvas, const EdgeList& path, const Matrix& matrix, bool chords);

}  // namespace swfimport
