// Pre-rendered art: every shape as its own image, drawn on several threads,
// and the sprite and bitmap sheets of the classes a game bakes at run time.

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <SDL3/SDL.h>

#include "AssetLimits.h"
#include "Paint.h"
#include "PngWriter.h"
#include "RasterizerImpl.h"
#include "SystemFiles.h"

namespace swfimport {
namespace {

constexpr unsigned kMaxShapeWorkers = 8;
constexpr double kMaxSheetSide = kMaxImageSide;

// Sizes come from coordinates in the file; a side is judged as a double and
// only a side that passes becomes an int. This one is for log lines.
int saturated(double v) {
    // Tested first, as clamp passes a NaN through and converting that to int is undefined.
    if (std::isnan(v)) return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

bool sheetNotSaved(const std::string& name) {
    SDL_Log("Import: cannot write sheet %s: %s", name.c_str(), SDL_GetError());
    return false;
}


const Matrix kIdentity{};

}  // namespace

PictureBox pictureBox(const Rect& bounds, int scale) { return pictureBox(bounds, scale, StageOffset{}); }

// Works out each axis alone: it finds the first and last grid line around the bounds, counts the
// stage pixels between them, then scales. Bounds of 10 to 50 twips placed at 0.25, at scale 2, run
// from 0.75 to 2.75 on the stage: first is 0, count is 3, so left is (0 - 0.25) * 2 = -0.5 and
// size is 6.
PictureBox pictureBox(const Rect& bounds, int scale, const StageOffset& offset, double sx, double sy) {
    // In stage pixels, the grid that the placement puts on the stage's
    // pixels runs through -offset; a corner within a hair of a line of it
    // counts as on it.
    constexpr double kOnGrid = 1e-6;
    const auto axis = [scale](int32_t min, int32_t max, double placedAt, double along, double& left, double& size) {
        // Floor rather than truncation keeps the shift in 0 to 1 for negative placements too:
        // -0.25 gives 0.75.
        const double shift = placedAt - std::floor(placedAt);
        const double first = std::floor(min / 20.0 * along + shift + kOnGrid);
        // Bounds without extent still span one stage pixel, so no side of an image is zero.
        const double count = std::max(1.0, std::ceil(max / 20.0 * along + shift - first - kOnGrid));
        left = (first - shift) * scale;
        size = count * scale;
    };
    PictureBox box;
    axis(bounds.xMin, bounds.xMax, offset.x, sx, box.left, box.width);
    axis(bounds.yMin, bounds.yMax, offset.y, sy, box.top, box.height);
    return box;
}

void PictureList::add(uint64_t key, std::string line) {
    const std::lock_guard<std::mutex> lock(mutex);
    lines.emplace_back(key, std::move(line));
}

// Both sides must have passed a limit check before the call, since casting a NaN, negative or huge
// double to uint64_t is undefined.
bool Rasterizer::Impl::budgetImage(double width, double height, const std::string& what, uint64_t count) {
    switch (images.take(uint64_t(width) * uint64_t(height), count)) {
    case PixelBudget::Grant::Granted: return true;
    case PixelBudget::Grant::TooLarge:
        SDL_Log("Import: %s too large (%dx%d), skipped", what.c_str(), saturated(width), saturated(height));
        return false;
    case PixelBudget::Grant::Spent:
        SDL_Log("Import: %s left out: the images reached %llu pixels", what.c_str(),
                static_cast<unsigned long long>(images.limits().total));
        return false;
    }
    return false;
}

// hardware_concurrency may report 0 when it does not know; that becomes one worker.
unsigned shapeWorkerCount(unsigned hardwareThreads) { return std::clamp(hardwareThreads, 1u, kMaxShapeWorkers); }

bool Rasterizer::writeShapes(const std::string& gameFolder, int scale, const DrawProgress& progress) {
    return impl_->writeShapes(gameFolder, scale, progress, shapeWorkerCount(std::thread::hardware_concurrency()));
}

bool Rasterizer::writeSheets(const std::string& gameFolder, const std::vector<std::string>& classNames, int scale,
                             const DrawProgress& progress) {
    return impl_->writeSheets(gameFolder, classNames, scale, progress);
}

// A shape, its mask picture and a sheet all get their canvas here, so that their edges follow the
// same antialias setting.
CanvasPtr Rasterizer::Impl::pictureCanvas(cairo_surface_t* image) const {
    CanvasPtr canvas = createCanvas(image);
    if (!antialias) cairo_set_antialias(canvas.get(), CAIRO_ANTIALIAS_NONE);
    return canvas;
}

// Gathers all shared input on the calling thread, lets the workers draw until the ids run out or a
// stop is set, joins them, and then writes the lists that they filled. A stop asked for by
// `progress` shows in the result through the count of shapes done, a failed save through its own
// flag.
bool Rasterizer::Impl::writeShapes(const std::string& gameFolder, int scale, const DrawProgress& progress,
                                   unsigned workers) {
    const std::string folder = gameFolder + "/shapes/" + std::to_string(scale) + "x";
    SDL_CreateDirectory(folder.c_str());

    ShapeWork work;
    for (const auto& [id, kind] : index.kinds)
        if (kind == uint8_t(CharacterKind::Shape)) work.ids.push_back(id);
    // Found before the threads start: the timelines' cache is not locked.
    const TimelineData main = parseTimeline(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), swf.frameCount);
    // Must come before scaledPictures, which counts the outlines of these shapes towards its pixel
    // bound.
    work.maskShapes = maskShapes(main);
    work.placements = stagePlacements(main);
    work.scaled = scaledPictures(main, scale, work.maskShapes);
    work.scale = scale;
    work.scaleF = float(scale);
    work.folder = folder + "/";
    // Null for an empty function, so that the workers skip both the lock and the call.
    work.progress = progress ? &progress : nullptr;

    // What a thread throws (memory running out, say) stops every thread
    // and is thrown again on the caller's.
    std::exception_ptr thrown;
    std::mutex thrownMutex;
    // An exception that left a thread's function would end the process, so each worker runs inside
    // this wrapper. The first one caught is kept, and the others are dropped.
    const auto guardedWorker = [&] {
        try {
            shapeWorker(work);
        } catch (...) {
            work.stop.exchange(true);
            const std::lock_guard<std::mutex> lock(thrownMutex);
            if (!thrown) thrown = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too: eight workers mean seven new
    // threads, and one worker means none.
    for (unsigned i = 1; i < workers; ++i) {
        try {
            threads.emplace_back([&guardedWorker] {
                guardedWorker();
                SDL_CleanupTLS();  // SDL's error text of a failed save lives per thread
            });
        } catch (const std::system_error&) {
            break;  // the threads already started, and this one, share the work
        }
    }
    guardedWorker();
    for (std::thread& t : threads) t.join();
    // Thrown after the joins, as the threads use `work` and the wrapper on this stack, and
    // destroying a thread that was not joined ends the process. After them `thrown` can be read
    // without its mutex.
    if (thrown) std::rethrow_exception(thrown);
    // Written after a stop as well, for the pictures saved until then.
    const bool listed = writeList(work.folder + "origins.txt", work.origins) &&
                        writeList(work.folder + "scaled.txt", work.scaledList) &&
                        writeList(work.folder + "snapped.txt", work.snapped);
    // A shape whose save failed is counted in `done` too, so `failed` has to be asked separately.
    return listed && !work.failed.load() && work.done.load() == work.ids.size();
}

bool Rasterizer::Impl::writeList(const std::string& path, PictureList& list) const {
    if (list.lines.empty()) {
        SDL_RemovePath(path.c_str());  // left by an earlier import, if any
        return true;
    }
    // Threads add their lines in whatever order they finish; sorting by key gives the same file on
    // every run over the same pictures.
    std::sort(list.lines.begin(), list.lines.end());
    std::string text;
    for (const auto& [key, line] : list.lines) text += line;
    if (saveFile(path, text.data(), text.size(), writeRoom)) return true;
    SDL_Log("Import: cannot write %s", withSystemSeparators(path).c_str());
    return false;
}

// A refused image returns true with `written` false, and the import goes on; false is kept for a
// failure to create or save an image, which stops it. Callers therefore test both before they list
// a picture.
bool Rasterizer::Impl::writePicture(PngWriter& png, const ParsedShape& parsed, const PictureBox& box,
                                    const Matrix& matrix, float stagePixels, Outline outline,
                                    const std::string& path, const std::string& what, bool& written) {
    written = false;
    const double width = box.width, height = box.height;
    // Written as a negation so that a NaN side is refused too, and placed before the casts to
    // integers below.
    if (!(width <= kMaxShapeSide && height <= kMaxShapeSide)) {
        SDL_Log("Import: %s too large (%dx%d), skipped", what.c_str(), saturated(width), saturated(height));
        return true;
    }
    // Together asks for both images at once, so the picture cannot use up the room that its
    // outline needs. IfRoom pays for the picture here and asks for the mask after the save.
    if (!budgetImage(width, height, what, outline == Outline::Together ? 2 : 1)) return true;
    const PixelBudget::Hold hold(images, uint64_t(width) * uint64_t(height));
    const SurfacePtr image = createImage(int(width), int(height));
    if (!image) return false;
    {
        // The inner block releases the canvas before the image is saved.
        const CanvasPtr canvas = pictureCanvas(image.get());
        fillShape(canvas.get(), parsed, matrix, Cxform{}, stagePixels);
    }
    if (!png.save(image.get(), path + ".png")) return false;
    written = true;
    // Together has paid for the mask already. When IfRoom is refused here, the picture stands
    // alone and the result is still true.
    if (outline == Outline::Together || (outline == Outline::IfRoom && budgetImage(width, height, "mask of " + what)))
        return writeMaskPicture(png, parsed, box, matrix, stagePixels, path + ".mask.png");
    return true;
}

// Takes one shape at a time: parses it, draws its own picture, then its pictures at scale, adds
// their list lines and reports progress. The stop flag is read between shapes, so a shape once
// begun runs through to its count.
void Rasterizer::Impl::shapeWorker(ShapeWork& work) {
    const size_t total = work.ids.size();
    PngWriter png(writeRoom);
    while (!work.stop.load()) {
        // Running past the end does no harm: a thread that draws an index of `total` or more
        // leaves at once.
        const uint64_t i = work.next.fetch_add(1);
        if (i >= total) return;
        const uint16_t id = work.ids[size_t(i)];

        ParsedShape parsed;
        const auto tag = index.tags.find(id);
        if (tag == index.tags.end() || !readShape(tag->second, parsed))
            SDL_Log("Import: shape %u could not be read", unsigned(id));
        // A shape filled with a bitmap lands on whole stage pixels where it
        // is shown at its own size: its picture lies on their grid.
        const bool snaps = filledWithBitmap(parsed);
        const auto placed = work.placements.find(id);
        // The condition covers both tests, so placed->second is read only when the shape was
        // found. A shape that snaps ignores its placement and uses the unshifted grid.
        const PictureBox box = placed == work.placements.end() || snaps
                                   ? pictureBox(parsed.bounds, work.scale)
                                   : pictureBox(parsed.bounds, work.scale, placed->second);
        const float s = work.scaleF;
        // The shape's own picture is kept where its outline finds no room:
        // without it the shape would be missing wherever it is shown. A
        // picture at scale comes only with its outline, so that a mask drawn
        // at that scale never clips with the picture itself but falls back
        // to the shape's own outline.
        const bool mask = work.maskShapes.count(id) != 0;
        const std::string stem = work.folder + std::to_string(id);
        bool written = false;
        // The translation moves the box's corner to pixel 0: with scale 2 and left -0.5, the stage
        // position -0.25 becomes -0.5 + 0.5 = 0.
        bool saved = writePicture(png, parsed, box, Matrix{s, 0, 0, s, float(-box.left), float(-box.top)}, s,
                                  mask ? Outline::IfRoom : Outline::None, stem, "shape " + std::to_string(id),
                                  written);
        // When the shape's own picture was refused, its pictures at scale are passed over as well
        // and no list names it.
        if (saved && written) {
            // Just holds the longest line below: 5 digits of id, 20 of n, four numbers of 16
            // characters, 5 spaces and a newline make 95, and the terminator 96. A longer format
            // needs a larger buffer.
            char line[96];
            // An unshifted box has a whole multiple of the scale as its corner and is not listed.
            // A left of -0.5 at scale 2 gives -0.25 and is.
            if (box.left / s != std::floor(box.left / s) || box.top / s != std::floor(box.top / s)) {
                SDL_snprintf(line, sizeof line, "%u %.9g %.9g\n", unsigned(id), box.left / s, box.top / s);
                work.origins.add(id, line);
            }
            if (snaps) work.snapped.add(id, std::to_string(id) + "\n");
            const auto scaled = work.scaled.find(id);
            // Numbers follow the position in the vector, so a refused picture leaves a gap: with
            // the first refused, the second is still <id>.2.png. A failed save ends the loop.
            for (size_t n = 1; saved && scaled != work.scaled.end() && n <= scaled->second.size(); ++n) {
                const ScaledPicture& at = scaled->second[n - 1];
                const PictureBox large = pictureBox(parsed.bounds, work.scale, at.offset, at.sx, at.sy);
                const Matrix m{float(s * at.sx), 0, 0, float(s * at.sy), float(-large.left), float(-large.top)};
                // Passes s and not s * sx as the pixels per stage pixel: the enlargement counts as
                // part of the placement, which strokes that keep their stage width leave out.
                saved = writePicture(png, parsed, large, m, s, mask ? Outline::Together : Outline::None,
                                     stem + "." + std::to_string(n),
                                     "picture " + std::to_string(n) + " of shape " + std::to_string(id), written);
                if (saved && written) {
                    // Divides by the full scale to get back to the shape's units: with s 2 and sx
                    // 3, a left of -12 pixels is written as -2.
                    SDL_snprintf(line, sizeof line, "%u %zu %.9g %.9g %.9g %.9g\n", unsigned(id), n, at.sx, at.sy,
                                 large.left / (s * at.sx), large.top / (s * at.sy));
                    // Sorts by shape, then by number: picture 2 of shape 3 has the key 3 * 65536 +
                    // 2 = 196610.
                    work.scaledList.add(uint64_t(id) << 16 | n, line);
                }
            }
        }
        if (!saved) {
            SDL_Log("Import: cannot write shape %u", unsigned(id));
            // Kept apart from `stop`, which `progress` and exceptions set too.
            work.failed.exchange(true);
            work.stop.exchange(true);
        }

        // fetch_add returns the count before this shape, hence the 1. The count is taken ahead of
        // the lock, so `progress` may hear 6 before 5.
        const uint64_t done = work.done.fetch_add(1) + 1;
        if (work.progress) {
            std::lock_guard<std::mutex> lock(work.progressMutex);
            if (!(*work.progress)(size_t(done), total)) work.stop.exchange(true);
        }
    }
}

// Uses the box and matrix of the picture itself, so that the two match pixel for pixel. The caller
// has already taken its pixels from the budget.
bool Rasterizer::Impl::writeMaskPicture(PngWriter& png, const ParsedShape& parsed, const PictureBox& box,
                                        const Matrix& matrix, float stagePixels, const std::string& path) const {
    const SurfacePtr image = createImage(int(box.width), int(box.height));
    if (!image) return false;
    const CanvasPtr canvas = pictureCanvas(image.get());
    // With the winding rule, contours that overlap in the same direction stay covered; even-odd
    // would cut a hole where they cross.
    cairo_set_fill_rule(canvas.get(), CAIRO_FILL_RULE_WINDING);
    emitOutline(canvas.get(), parsed, matrix, maskRule(stagePixels, antialias));
    cairo_set_source_rgb(canvas.get(), 1, 1, 1);
    cairo_fill(canvas.get());
    return png.save(image.get(), path);
}

std::unordered_map<uint16_t, StageOffset> Rasterizer::Impl::stagePlacements(const TimelineData& main) {
    std::unordered_map<uint16_t, StageOffset> placements;
    ArtWalk walk(0);
    placeOnStage(main, Matrix{}, walk, placements);
    return placements;
}

// Descends through the sprites shown at frame 0, carrying the composed matrix down. A sprite at
// (10, 0) that holds a shape at (2.5, 0) records 12.5 for the shape.
void Rasterizer::Impl::placeOnStage(const TimelineData& timeline, const Matrix& matrix, ArtWalk& walk,
                                    std::unordered_map<uint16_t, StageOffset>& placements) {
    std::vector<const TimelineTrack*> tracks;
    for (const auto& track : timeline.tracks)
        if (showsAt(*track, 0)) tracks.push_back(track.get());
    // Lowest depth first, and stable so that tracks of equal depth keep their order; this decides
    // which placement of a shape counts as its first.
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const TimelineTrack* l, const TimelineTrack* r) { return l->depth < r->depth; });
    for (const TimelineTrack* track : tracks) {
        if (!walk.visit()) return;
        const Matrix placed = concat(matrix, keyframeAt(*track, 0).matrix);
        const uint8_t kind = kindOf(track->characterId);
        if (kind == uint8_t(CharacterKind::Sprite)) {
            const TimelineData* inner = spriteTimeline(track->characterId);
            // A sprite that was not entered must not be left, so `leave` is reached only past this
            // test.
            if (!inner || !walk.enter(track->characterId)) continue;
            placeOnStage(*inner, placed, walk, placements);
            walk.leave();
        } else if (kind == uint8_t(CharacterKind::Shape) && placed.a == 1 && placed.d == 1 && placed.b == 0 &&
                   placed.c == 0 && std::isfinite(placed.tx) && std::isfinite(placed.ty)) {
            // emplace leaves an existing entry alone, so the first placement wins.
            placements.emplace(track->characterId, StageOffset{placed.tx, placed.ty});
        }
    }
}

// Collects the characters that serve as masks on the main timeline and in every sprite of the
// index, placed or not, then works through that list, replacing each sprite by what it holds until
// shapes remain. Other kinds add nothing.
std::unordered_set<uint16_t> Rasterizer::Impl::maskShapes(const TimelineData& main) {
    std::unordered_set<uint16_t> shapes, seen;
    std::vector<uint16_t> pending;
    const auto masksOf = [&](const TimelineData& timeline) {
        for (const auto& track : timeline.tracks)
            if (track->clipDepth != 0) pending.push_back(track->characterId);
    };
    masksOf(main);
    for (const auto& [id, kind] : index.kinds)
        if (kind == uint8_t(CharacterKind::Sprite))
            if (const TimelineData* timeline = spriteTimeline(id)) masksOf(*timeline);
    // Whatever a mask shows, at any frame, counts towards its outline.
    while (!pending.empty()) {
        const uint16_t id = pending.back();
        pending.pop_back();
        // Expands each character once, which also ends the loop for sprites that hold each other.
        if (!seen.insert(id).second) continue;
        const uint8_t kind = kindOf(id);
        if (kind == uint8_t(CharacterKind::Shape)) {
            shapes.insert(id);
        } else if (kind == uint8_t(CharacterKind::Sprite)) {
            if (const TimelineData* timeline = spriteTimeline(id))
                for (const auto& track : timeline->tracks) pending.push_back(track->characterId);
        }
    }
    return shapes;
}

// Handles the classes in order on the calling thread. A bitmap is saved as decoded; a sprite is
// measured at its first and last frames and drawn at its first. The index is written once all are
// through.
bool Rasterizer::Impl::writeSheets(const std::string& gameFolder, const std::vector<std::string>& classNames,
                                   int scale, const DrawProgress& progress) {
    const std::string sheets = gameFolder + "/sheets/";
    const std::string vectorFolder = sheets + std::to_string(scale) + "x";
    // Bitmap sheets keep their own pixels, so they go to 1x whatever the scale; at scale 1 both
    // folders are the same.
    const std::string bitmapFolder = sheets + "1x";
    SDL_CreateDirectory(vectorFolder.c_str());
    SDL_CreateDirectory(bitmapFolder.c_str());
    std::string indexText;

    for (size_t i = 0; i < classNames.size(); ++i) {
        const std::string& name = classNames[i];
        const auto found = index.classes.find(name);
        if (found == index.classes.end()) {
            SDL_Log("Import: sheet class %s not found", name.c_str());
            continue;
        }
        const uint16_t id = found->second;
        const uint8_t kind = kindOf(id);
        if (kind == uint8_t(CharacterKind::Bitmap)) {
            if (const Bitmap* decoded = bitmap(id)) {
                const SurfacePtr image = surfaceOf(*decoded);
                if (!savePng(image.get(), bitmapFolder + "/" + name + ".png", writeRoom, PngWriter::Pixels::Keep))
                    return sheetNotSaved(name);
                // Fills the same six columns as a vector line, with zeros for the origin and the
                // last frame's size.
                indexText += name + " 0 0 bitmap 0 0\n";
            }
        } else if (kind == uint8_t(CharacterKind::Sprite)) {
            const TimelineData* timeline = spriteTimeline(id);
            // Frames count from 0: five frames give 4, while a single frame or a missing timeline
            // gives 0.
            const int lastFrame = timeline && timeline->frameCount >= 2 ? timeline->frameCount - 1 : 0;
            const Bounds last = characterBounds(id, lastFrame, kIdentity, 0, 0);
            const Bounds first = characterBounds(id, 0, kIdentity, 0, 0);
            // The sheet shows the first frame, so a sprite that is empty there gets neither image
            // nor index line.
            if (first.empty()) continue;
            const int lastWidth = last.empty() ? 0 : saturated(std::ceil(last.maxX - last.minX));
            const int lastHeight = last.empty() ? 0 : saturated(std::ceil(last.maxY - last.minY));
            // Rounded down so that the sheet starts on a whole stage pixel. With x from -3.4 to
            // 5.2 and scale 2, the origin is -4 and the width is ceil(9.2 * 2) = 19.
            const float originX = std::floor(first.minX), originY = std::floor(first.minY);
            const float s = float(scale);
            const double width = std::max(1.0f, std::ceil((first.maxX - originX) * s));
            const double height = std::max(1.0f, std::ceil((first.maxY - originY) * s));
            if (!(width <= kMaxSheetSide && height <= kMaxSheetSide)) {
                SDL_Log("Import: sheet %s too large (%dx%d), skipped", name.c_str(), saturated(width),
                        saturated(height));
                continue;
            }
            if (!budgetImage(width, height, "sheet " + name)) continue;
            if (const SurfacePtr image = createImage(int(width), int(height))) {
                const CanvasPtr canvas = pictureCanvas(image.get());
                const Matrix m{s, 0, 0, s, -originX * s, -originY * s};
                drawCharacter(canvas.get(), id, 0, m, Cxform{}, 0, 0);
                if (!savePng(image.get(), vectorFolder + "/" + name + ".png", writeRoom)) return sheetNotSaved(name);
            }
            char line[384];
            // Origin and last-frame size are in stage pixels, without the scale, so they read the
            // same at any scale.
            SDL_snprintf(line, sizeof line, "%s %g %g vector %d %d\n", name.c_str(), double(originX),
                         double(originY), lastWidth, lastHeight);
            indexText += line;
        }
        // A stop returns before the index is saved, though sheets saved so far stay on disk.
        if (progress && !progress(i + 1, classNames.size())) return false;
    }
    const std::string indexPath = sheets + "index.txt";
    return saveFile(indexPath, indexText.data(), indexText.size(), writeRoom);
}

}  // namespace swfimport
