/*
 * Turns a movie file into a flat picture and measures how far two pictures differ. A render loads
 * and indexes the file, parses its timeline, paints the background, draws frame 0 enlarged in
 * Cairo, then averages the result down to stage size. The blank stage uses the same background
 * lookup and size rounding, so both pictures can go through the same comparison. Load failures
 * come back as an error string or an empty image, not as exceptions raised here. The two settings
 * readers scan a text file line by line and fall back to a default.
 */
#include "ReferenceRender.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "Fixtures.h"
#include "RasterizerImpl.h"
#include "Swf.h"
#include "SwfIndex.h"
#include "Timeline.h"

namespace reference {

using namespace swfimport;

namespace {

// Averages each scale x scale block of premultiplied pixels and returns
// straight RGBA.
RgbaImage boxDownscale(cairo_surface_t* surface, int scale) {
    // Cairo may still hold drawing back, so it must be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    RgbaImage out;
    out.width = w / scale;
    out.height = h / scale;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    const uint32_t n = uint32_t(scale * scale);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint32_t sum[4] = {};
            for (int dy = 0; dy < scale; ++dy) {
                // The stride is in bytes and may exceed the row's pixels, so rows are found
                // through it. Each pixel is read as a whole 32-bit word with alpha in the top
                // byte, which makes the shifts below independent of byte order.
                const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y * scale + dy) * size_t(stride));
                for (int dx = 0; dx < scale; ++dx) {
                    const uint32_t p = row[x * scale + dx];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                    sum[3] += p >> 24;
                }
            }
            uint8_t* o = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            // Adding half the divisor rounds to nearest: at scale 2, a sum of 510 gives (510 + 2)
            // / 4 = 128.
            const uint32_t a = (sum[3] + n / 2) / n;
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (sum[c] + n / 2) / n;
                // Undoes the premultiplication: colour 64 under alpha 128 becomes (64 * 255 + 64)
                // / 128 = 128. Zero alpha gives black instead of a division by zero, and the cap
                // keeps the cast from wrapping.
                o[c] = uint8_t(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
            }
            o[3] = uint8_t(a);
        }
    }
    return out;
}

}  // namespace

uint32_t backgroundRgb(const Swf& swf) {
    uint32_t rgb = 0xFFFFFF;
    bool found = false;
    forEachTag(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), [&](const Tag& tag) {
        // The length check keeps the three byte reads inside the tag; the first tag that passes
        // wins.
        if (tag.code == 9 && tag.length >= 3 && !found) {
            rgb = uint32_t(tag.data[0]) << 16 | uint32_t(tag.data[1]) << 8 | tag.data[2];
            found = true;
        }
    });
    return rgb;
}

RgbaImage blankStage(const std::filesystem::path& swfPath) {
    Swf swf;
    std::string error;
    if (!swf.load(testsupport::readFile(swfPath), error)) return {};
    const uint32_t rgb = backgroundRgb(swf);
    const Rect& stage = swf.frameRect;
    // Stage bounds are in twips, 20 to a pixel, so a width of 8800 gives 440.
    const int width = int(std::lround((stage.xMax - stage.xMin) / 20.0));
    const int height = int(std::lround((stage.yMax - stage.yMin) / 20.0));
    return RgbaImage(width, height, {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255});
}

Render renderFirstFrame(const std::filesystem::path& swfPath, int scale, bool antialias) {
    Render render;
    Swf swf;
    if (!swf.load(testsupport::readFile(swfPath), render.error)) return render;
    const SwfIndex index = indexSwf(swf);
    Rasterizer::Impl rasterizer(swf, index);
    rasterizer.antialias = antialias;
    const TimelineData timeline = parseTimeline(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), swf.frameCount);

    const Rect& stage = swf.frameRect;
    const int width = int(std::lround((stage.xMax - stage.xMin) / 20.0));
    const int height = int(std::lround((stage.yMax - stage.yMin) / 20.0));
    // The size is rounded before it is scaled, so the downscale divides evenly and loses no edge
    // pixels.
    SurfacePtr image = createImage(width * scale, height * scale);
    if (!image) {
        render.error = "no image of the stage's size";
        return render;
    }
    CanvasPtr canvas = createCanvas(image.get());
    if (!antialias) cairo_set_antialias(canvas.get(), CAIRO_ANTIALIAS_NONE);
    const uint32_t rgb = backgroundRgb(swf);
    cairo_set_source_rgb(canvas.get(), (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(canvas.get());

    const float s = float(scale);
    // The translation brings the stage's top-left corner to the image's origin: an xMin of -200
    // twips at scale 2 shifts the drawing right by 20 image pixels.
    const Matrix toImage{s, 0, 0, s, float(-stage.xMin / 20.0 * scale), float(-stage.yMin / 20.0 * scale)};
    rasterizer.drawTimeline(canvas.get(), timeline, 0, toImage, Cxform{}, 0);
    // A Cairo context keeps its first error, so one check after the drawing covers the calls
    // before it.
    render.canvasOk = cairo_status(canvas.get()) == CAIRO_STATUS_SUCCESS;
    render.image = boxDownscale(image.get(), scale);
    return render;
}

Comparison compare(const RgbaImage& actual, const RgbaImage& expected, int tolerance, int offsetX, int offsetY,
                   RgbaImage* difference) {
    Comparison result;
    if (difference) {
        difference->width = actual.width;
        difference->height = actual.height;
        // Also sets alpha to 255, which the loop below leaves alone.
        difference->rgba.assign(size_t(actual.width) * size_t(actual.height) * 4, 255);
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            ++result.total;
            const int ex = x + offsetX, ey = y + offsetY;
            const uint8_t* a = &actual.rgba[(size_t(y) * size_t(actual.width) + size_t(x)) * 4];
            // A pixel with no counterpart in the expected image counts as an outlier, and its null
            // pointer is never read.
            const bool inside = ex >= 0 && ey >= 0 && ex < expected.width && ey < expected.height;
            const uint8_t* e = inside ? &expected.rgba[(size_t(ey) * size_t(expected.width) + size_t(ex)) * 4] : nullptr;
            bool outlier = !inside;
            // A difference equal to the tolerance passes: at 8, 100 against 108 is fine and 109 is
            // not.
            for (int c = 0; c < 4 && inside; ++c) outlier |= std::abs(int(a[c]) - int(e[c])) > tolerance;
            result.outside += outlier;
            if (difference) {
                uint8_t* d = &difference->rgba[(size_t(y) * size_t(actual.width) + size_t(x)) * 4];
                if (outlier) {
                    d[0] = 255;
                    d[1] = d[2] = 0;
                } else {
                    // Squeezes 0..255 into 191..254, pale enough for the red to stand out.
                    for (int c = 0; c < 3; ++c) d[c] = uint8_t(191 + e[c] / 4);
                }
            }
        }
    }
    return result;
}

int tomlTolerance(const std::filesystem::path& toml) {
    std::ifstream in(toml);
    std::string key, equals;
    int value = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        // Fields split at whitespace, so the equals sign must stand apart from key and number. The
        // first matching line decides.
        if (fields >> key >> equals >> value && key == "tolerance" && equals == "=") return value;
    }
    return 0;
}

bool tomlLowQuality(const std::filesystem::path& toml) {
    std::ifstream in(toml);
    for (std::string line; std::getline(in, line);) {
        const size_t key = line.find("quality");
        if (key == std::string::npos) continue;
        const size_t value = line.find('"', key);
        // Comparing both quotes means a longer word starting with low does not match.
        if (value != std::string::npos && line.compare(value, 5, "\"low\"") == 0) return true;
    }
    return false;
}

}  // namespace reference
