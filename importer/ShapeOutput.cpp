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

#include "PngWriter.h"
#include "RasterizerImpl.h"

namespace swfimport {
namespace {

// Upper bound on drawing threads, the caller's own included.
constexpr unsigned kMaxShapeWorkers = 8;
constexpr double kMaxShapeSide = 8192;
constexpr double kMaxSheetSide = 16384;

// Sizes come from coordinates in the file; a side is judged as a double and
// only a side that passes becomes an int. This one is for log lines.
int saturated(double v) {
    // A NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(v)) return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// The image side that covers `span` stage pixels at `scale`: at least one pixel.
double imageSide(double span, double scale) { return std::max(1.0, std::ceil(span * scale)); }

// Sheet bounds are measured under this, so they come out in stage pixels before any scale is
// applied.
const Matrix kIdentity{};

}  // namespace

// Both sides must already have passed a side limit: the product is taken in uint64_t, and a
// negative, NaN or huge double has no defined conversion to it.
bool Rasterizer::Impl::budgetImage(double width, double height, const std::string& what) {
    switch (images.take(uint64_t(width) * uint64_t(height))) {
    case PixelBudget::Grant::Granted: return true;
    case PixelBudget::Grant::TooLarge:
        SDL_Log("Import: %s too large (%dx%d), skipped", what.c_str(), saturated(width), saturated(height));
        return false;
    case PixelBudget::Grant::Spent:
        SDL_Log("Import: %s left out: the images reached %llu pixels", what.c_str(),
                static_cast<unsigned long long>(images.limits().total));
        return false;
    }
    // Reached only by a value outside the cases above, which all return.
    return false;
}

// The hardware count may be reported as 0 when unknown, which becomes 1 here; 16 becomes 8.
unsigned shapeWorkerCount(unsigned hardwareThreads) { return std::clamp(hardwareThreads, 1u, kMaxShapeWorkers); }

bool Rasterizer::writeShapes(const std::string& gameFolder, int scale, const DrawProgress& progress) {
    return impl_->writeShapes(gameFolder, scale, progress, shapeWorkerCount(std::thread::hardware_concurrency()));
}

bool Rasterizer::writeSheets(const std::string& gameFolder, const std::vector<std::string>& classNames, int scale,
                             const DrawProgress& progress) {
    return impl_->writeSheets(gameFolder, classNames, scale, progress);
}

// Lists the shape ids, then lets the workers pull from that list until it runs out or `stop` is
// set. True needs every listed shape counted as done and no failed save, so a run stopped with
// shapes left over is false, while a shape skipped for its size is not a failure.
bool Rasterizer::Impl::writeShapes(const std::string& gameFolder, int scale, const DrawProgress& progress,
                                   unsigned workers) {
    const std::string folder = gameFolder + "/shapes/" + std::to_string(scale) + "x";
    SDL_CreateDirectory(folder.c_str());

    ShapeWork work;
    for (const auto& [id, kind] : index.kinds)
        if (kind == uint8_t(CharacterKind::Shape)) work.ids.push_back(id);
    work.scale = scale;
    work.scaleF = float(scale);
    work.folder = folder + "/";
    // Points at the caller's function, which stays valid because all threads are joined before
    // this returns.
    work.progress = progress ? &progress : nullptr;

    // What a thread throws (memory running out, say) stops every thread
    // and is thrown again on the caller's.
    std::exception_ptr thrown;
    std::mutex thrownMutex;
    // An exception that left a thread's function would end the program, so each worker runs inside
    // this wrapper. Only the first exception is kept.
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
    // Starts at 1 because the calling thread is a worker too: 8 workers mean 7 new threads.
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
    // The threads hold references to `work`, `thrown` and the wrapper on this stack, so they must
    // end before it unwinds. After the joins `thrown` can be read without its mutex.
    for (std::thread& t : threads) t.join();
    if (thrown) std::rethrow_exception(thrown);
    return !work.failed.load() && work.done.load() == work.ids.size();
}

void Rasterizer::Impl::shapeWorker(ShapeWork& work) {
    const size_t total = work.ids.size();
    // One writer per thread, as it keeps its pixel buffers from save to save and has no lock.
    PngWriter png;
    // `stop` is looked at only between shapes; one already begun is finished and counted.
    while (!work.stop.load()) {
        const uint64_t i = work.next.fetch_add(1);
        if (i >= total) return;
        const uint16_t id = work.ids[size_t(i)];

        // Parsed into a local because `shapeCache` is not locked. An unreadable shape is logged
        // and still goes on with whatever bounds were read.
        ParsedShape parsed;
        const auto tag = index.tags.find(id);
        if (tag == index.tags.end() || !readShape(tag->second, parsed))
            SDL_Log("Import: shape %u could not be read", unsigned(id));
        const Rect& r = parsed.bounds;
        // Bounds are in twips: xMin -100 and xMax 300 span 20 stage pixels, so 40 image pixels at
        // scale 2. Subtracting as doubles keeps distant coordinates from overflowing.
        const double width = imageSide((double(r.xMax) - r.xMin) / 20.0, work.scale);
        const double height = imageSide((double(r.yMax) - r.yMin) / 20.0, work.scale);
        // Written as a negated test so that a NaN side is refused too.
        if (!(width <= kMaxShapeSide && height <= kMaxShapeSide)) {
            SDL_Log("Import: shape %u too large (%dx%d), skipped", unsigned(id), saturated(width), saturated(height));
        } else if (budgetImage(width, height, "shape " + std::to_string(id))) {
            const std::string path = work.folder + std::to_string(id) + ".png";
            const PixelBudget::Hold hold(images, uint64_t(width) * uint64_t(height));
            const SurfacePtr image = createImage(int(width), int(height));
            bool saved = false;
            if (image) {
                const float s = work.scaleF;
                // Moves the shape's top left corner to the image's origin: with xMin -100 at scale
                // 2 the shift is 10, and stage x -5 lands on 0.
                const Matrix m{s, 0, 0, s, float(-r.xMin / 20.0) * s, float(-r.yMin / 20.0) * s};
                const CanvasPtr canvas = createCanvas(image.get());
                fillShape(canvas.get(), parsed, m, Cxform{});
                saved = png.save(image.get(), path);
            }
            // Also reached when no image could be created. Unlike a skipped shape, this fails the
            // whole run and stops the other threads.
            if (!saved) {
                SDL_Log("Import: cannot write shape %u", unsigned(id));
                work.failed.exchange(true);
                work.stop.exchange(true);
            }
        }

        const uint64_t done = work.done.fetch_add(1) + 1;
        if (work.progress) {
            // The count is taken before the lock, so the callback may see 6 before 5.
            std::lock_guard<std::mutex> lock(work.progressMutex);
            if (!(*work.progress)(size_t(done), total)) work.stop.exchange(true);
        }
    }
}

// Writes a PNG per class and gathers index.txt, one line each: name, origin x and y, kind, then
// the last frame's width and height. Unknown classes are logged and passed over.
bool Rasterizer::Impl::writeSheets(const std::string& gameFolder, const std::vector<std::string>& classNames,
                                   int scale, const DrawProgress& progress) {
    const std::string sheets = gameFolder + "/sheets/";
    const std::string vectorFolder = sheets + std::to_string(scale) + "x";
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
            // Bitmaps go to the 1x folder whatever the scale, with zeros for origin and last size.
            if (const Bitmap* decoded = bitmap(id)) {
                const SurfacePtr image = surfaceOf(*decoded);
                savePng(image.get(), bitmapFolder + "/" + name + ".png", PngWriter::Pixels::Keep);
                indexText += name + " 0 0 bitmap 0 0\n";
            }
        } else if (kind == uint8_t(CharacterKind::Sprite)) {
            const TimelineData* timeline = spriteTimeline(id);
            // Frames count from 0, so 10 frames give 9; a missing or single-frame timeline gives
            // 0.
            const int lastFrame = timeline && timeline->frameCount >= 2 ? timeline->frameCount - 1 : 0;
            const Bounds last = characterBounds(id, lastFrame, kIdentity, 0, 0);
            const Bounds first = characterBounds(id, 0, kIdentity, 0, 0);
            // Nothing visible on the first frame means neither an image nor an index line.
            if (first.empty()) continue;
            const int lastWidth = last.empty() ? 0 : saturated(std::ceil(last.maxX - last.minX));
            const int lastHeight = last.empty() ? 0 : saturated(std::ceil(last.maxY - last.minY));
            // Rounded down to whole stage pixels, so the origin stays exact at any integer scale.
            // With minX -3.4, maxX 10.2 and scale 2 the origin is -4 and the width ceil(28.4) =
            // 29.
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
                const CanvasPtr canvas = createCanvas(image.get());
                const Matrix m{s, 0, 0, s, -originX * s, -originY * s};
                drawCharacter(canvas.get(), id, 0, m, Cxform{}, 0, 0);
                savePng(image.get(), vectorFolder + "/" + name + ".png");
            }
            char line[384];
            // Origin and last size are in stage pixels, not multiplied by `scale`.
            SDL_snprintf(line, sizeof line, "%s %g %g vector %d %d\n", name.c_str(), double(originX),
                         double(originY), lastWidth, lastHeight);
            indexText += line;
        }
        // A cancel returns before index.txt is written, though images saved so far remain.
        if (progress && !progress(i + 1, classNames.size())) return false;
    }
    const std::string indexPath = sheets + "index.txt";
    return SDL_SaveFile(indexPath.c_str(), indexText.data(), indexText.size());
}

}  // namespace swfimport
