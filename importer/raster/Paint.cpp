#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace swfimport {

namespace {

constexpr double kGradientHalf = 819.2;  // the gradient square, in pixels, is -819.2 to 819.2

float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// std::lround inlined, for the paint loops: their values are small enough
// that the part after the point comes out exact.
int64_t roundNearest(double v) {
    const auto whole = int64_t(v);
    const double rest = v - double(whole);
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

uint32_t toByte(double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Spreads the parameter of a gradient into 0..1. It is first limited to
// -1e9..1e9, so that spreading stays exact enough and never meets an
// infinity; matrices near the limits of a double can still produce a NaN.
double spread(double t, uint8_t mode) {
    t = std::isnan(t) ? 0 : std::clamp(t, -1e9, 1e9);
    switch (mode) {
    case 1: {  // reflect
        const double u = t - 2 * std::floor(t / 2);
        return u > 1 ? 2 - u : u;
    }
    case 2:  // repeat
        return t - std::floor(t);
    default:  // pad
        return std::clamp(t, 0.0, 1.0);
    }
}

// Focal radial gradient in unit space: the circle of parameter t has its
// centre at focal * (1 - t) on the x axis and radius t.
double focalParameter(double x, double y, double focal) {
    const double dx = x - focal;
    const double a = focal * focal - 1;  // < 0: the focal point lies inside the circle
    const double b = 2 * dx * focal;
    const double c = dx * dx + y * y;
    return (b + std::sqrt(b * b - 4 * a * c)) / (-2 * a);
}

uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The sRGB transfer curve and its inverse, on 0..1.
float srgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float linearToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }

// A colour in linear light as a Flash player keeps it between blending and
// turning it back into sRGB: in 8 bits, cut down.
float linearByte(float c) { return std::floor(c * 255) / 255; }

// A parameter is computed through the inverse of the gradient's matrix, off
// by a rounding error where the player's own arithmetic is exact: one that
// falls on the boundary between two entries (as at every pixel's corner of a
// gradient scaled to one entry a pixel) takes the upper one, as the player's.
constexpr double kEntrySlack = 1.0 / (1 << 20);

// The ramp's colour at a parameter 0..1: the entry floor(256 t), or with
// `blended` the two entries nearest t blended, entry i centred at
// (i + 0.5) / 256. Inlined into the loops over a gradient's pixels, where a
// call per pixel cost a third of the time.
template <bool blended>
[[gnu::always_inline]] inline uint32_t rampAt(const std::array<uint32_t, 256>& ramp, double t) {
    if constexpr (!blended) {
        return ramp[size_t(std::min(int(t * 256 + kEntrySlack), 255))];
    } else {
        const double position = std::clamp(t * 256 - 0.5, 0.0, 255.0);
        const int i = std::min(int(position), 254);
        const uint32_t f = uint32_t(roundNearest((position - double(i)) * 256));
        const uint32_t left = ramp[size_t(i)], right = ramp[size_t(i) + 1];
        // Two channels at a time, each in 16 bits of its own, which hold a
        // channel's blend before it is brought back to 8 bits.
        constexpr uint32_t kEven = 0x00FF00FF;
        const auto blend = [f](uint32_t l, uint32_t r) { return ((l * (256 - f) + r * f + 0x00800080) >> 8) & kEven; };
        return blend(left & kEven, right & kEven) | blend(left >> 8 & kEven, right >> 8 & kEven) << 8;
    }
}

}  // namespace

PreciseMatrix toPrecise(const Matrix& m) { return PreciseMatrix{m.a, m.b, m.c, m.d, m.tx, m.ty}; }

Matrix concat(const Matrix& p, const Matrix& c) {
    Matrix m;
    m.a = p.a * c.a + p.c * c.b;
    m.b = p.b * c.a + p.d * c.b;
    m.c = p.a * c.c + p.c * c.d;
    m.d = p.b * c.c + p.d * c.d;
    m.tx = p.a * c.tx + p.c * c.ty + p.tx;
    m.ty = p.b * c.tx + p.d * c.ty + p.ty;
    return m;
}

PreciseMatrix concat(const PreciseMatrix& p, const PreciseMatrix& c) {
    return PreciseMatrix{p.a * c.a + p.c * c.b,          p.b * c.a + p.d * c.b,          p.a * c.c + p.c * c.d,
                         p.b * c.c + p.d * c.d,          p.a * c.tx + p.c * c.ty + p.tx, p.b * c.tx + p.d * c.ty + p.ty};
}

std::optional<PreciseMatrix> invert(const PreciseMatrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    PreciseMatrix r;
    r.a = m.d / det;
    r.b = -m.b / det;
    r.c = -m.c / det;
    r.d = m.a / det;
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    for (double v : {r.a, r.b, r.c, r.d, r.tx, r.ty})
        if (!std::isfinite(v)) return std::nullopt;
    return r;
}

Color applyColorTransform(const Color& color, const Cxform& cx) {
    return Color{clamp01(color.r * cx.rMul + cx.rAdd), clamp01(color.g * cx.gMul + cx.gAdd),
                 clamp01(color.b * cx.bMul + cx.bAdd), clamp01(color.a * cx.aMul + cx.aAdd)};
}

Cxform concat(const Cxform& p, const Cxform& c) {
    Cxform r;
    r.rMul = p.rMul * c.rMul;
    r.gMul = p.gMul * c.gMul;
    r.bMul = p.bMul * c.bMul;
    r.aMul = p.aMul * c.aMul;
    r.rAdd = p.rMul * c.rAdd + p.rAdd;
    r.gAdd = p.gMul * c.gAdd + p.gAdd;
    r.bAdd = p.bMul * c.bAdd + p.bAdd;
    r.aAdd = p.aMul * c.aAdd + p.aAdd;
    return r;
}

std::array<uint32_t, 256> gradientRamp(const std::vector<GradientStop>& stops, const Cxform& cx, bool linearRgb) {
    std::array<uint32_t, 256> ramp{};
    if (stops.empty()) return ramp;
    // The colour transform applies to the stops as stored; a linear-RGB
    // gradient then blends them in linear light and turns every position
    // back into sRGB.
    std::vector<Color> colors;
    colors.reserve(stops.size());
    for (const GradientStop& s : stops) {
        Color c = applyColorTransform(Color{s.r, s.g, s.b, s.a}, cx);
        if (linearRgb) c = Color{srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b), c.a};
        colors.push_back(c);
    }
    // The table stands on no stop before the first one's ratio, and holds
    // its colour there; it steps onto stop k + 1 at the first entry past its
    // ratio (but never onto two stops at one entry) and blends from the stop
    // it stands on towards the next. Stops that share a ratio so each hold
    // one entry in turn before the blend towards the stop after them goes
    // on, and two stops on ratio 255 pad with the first.
    const ptrdiff_t count = ptrdiff_t(stops.size());
    ptrdiff_t k = -1;  // the stop the table stands on
    for (int j = 0; j < 256; ++j) {
        const float t = float(j / 255.0);
        if (k + 1 < count && stops[size_t(k + 1)].ratio < t) ++k;
        Color c;
        if (k < 0) {
            c = colors.front();
        } else if (k + 1 == count) {
            c = colors.back();
        } else {
            const float from = stops[size_t(k)].ratio, to = stops[size_t(k + 1)].ratio;
            // Towards a stop of the same or a lower ratio the blend stays at
            // its start.
            const float f = to > from ? std::min((t - from) / (to - from), 1.0f) : 0.0f;
            const Color& l = colors[size_t(k)];
            const Color& r = colors[size_t(k + 1)];
            c = Color{l.r + (r.r - l.r) * f, l.g + (r.g - l.g) * f, l.b + (r.b - l.b) * f, l.a + (r.a - l.a) * f};
        }
        if (linearRgb)
            c = Color{linearToSrgb(linearByte(c.r)), linearToSrgb(linearByte(c.g)), linearToSrgb(linearByte(c.b)), c.a};
        ramp[size_t(j)] = packArgb(toByte(c.a), toByte(c.r * c.a), toByte(c.g * c.a), toByte(c.b * c.a));
    }
    return ramp;
}

namespace {

enum class GradientKind { Linear, Radial, Focal };

// The cells that the image pixels from `first` on lie in, `cell` image
// pixels wide with a corner at the image's origin: each image pixel lies in
// the cell that holds its centre. Calls `paint(corner, from, to)` for each
// run of image pixels [from, to) that one cell holds, with the cell's first
// edge in image pixels.
template <typename Paint>
void cellRuns(int first, int count, double cell, Paint paint) {
    int from = 0;
    while (from < count) {
        const double index = std::floor((first + from + 0.5) / cell);
        // The first image pixel whose centre lies in the next cell.
        const double next = std::ceil((index + 1) * cell - 0.5) - first;
        const int to = next >= count ? count : std::max(from + 1, int(next));
        paint(index * cell, from, to);
        from = to;
    }
}

// The gradient's parameter at a point of the unit square.
template <GradientKind kind>
[[gnu::always_inline]] inline double gradientParameter(double gx, double gy, double focal) {
    if constexpr (kind == GradientKind::Linear)
        return (gx + 1) / 2;
    else if constexpr (kind == GradientKind::Focal)
        return focalParameter(gx, gy, focal);
    else
        return std::sqrt(gx * gx + gy * gy);
}

// The gradient's rows, made for one kind, one spread and one reading of the
// ramp so that the loop over a row holds no choice between them: each stage
// pixel at its top-left corner, or each image pixel at its centre with the
// ramp blended. Every row of cells has the same columns, found once; a row's
// parameters are computed in a loop of their own, whose square roots and
// divisions overlap, before its colours are looked up.
template <GradientKind kind, uint8_t spreadMode, bool blended>
void gradientRows(uint32_t* out, const PixelBox& box, double focal, const PreciseMatrix& toGradient,
                  const std::array<uint32_t, 256>& ramp, double stagePixels) {
    // Work in the unit square so that the radius is 1.
    const double k = 1 / kGradientHalf;
    const double cell = blended ? 1 : stagePixels, within = blended ? 0.5 : 0;
    const size_t width = size_t(box.width);
    std::vector<double> centres;
    std::vector<int> ends;
    cellRuns(box.x, box.width, cell, [&](double left, int, int to) {
        centres.push_back(left + within);
        ends.push_back(to);
    });
    const size_t cells = centres.size();
    std::vector<double> parameters(cells);
    cellRuns(box.y, box.height, cell, [&](double top, int firstRow, int endRow) {
        const double py = top + within;
        uint32_t* const first = out + size_t(firstRow) * width;
        const double* const px = centres.data();
        double* const t = parameters.data();
        for (size_t i = 0; i < cells; ++i) {
            const double gx = (toGradient.a * px[i] + toGradient.c * py + toGradient.tx) * k;
            const double gy = (toGradient.b * px[i] + toGradient.d * py + toGradient.ty) * k;
            t[i] = gradientParameter<kind>(gx, gy, focal);
        }
        int from = 0;
        for (size_t i = 0; i < cells; ++i) {
            std::fill(first + from, first + ends[i], rampAt<blended>(ramp, spread(t[i], spreadMode)));
            from = ends[i];
        }
        for (int row = firstRow + 1; row < endRow; ++row)
            std::memcpy(out + size_t(row) * width, first, width * sizeof(uint32_t));
    });
}

template <GradientKind kind, bool blended>
void gradientRows(uint32_t* out, const PixelBox& box, uint8_t spreadMode, double focal,
                  const PreciseMatrix& toGradient, const std::array<uint32_t, 256>& ramp, double stagePixels) {
    switch (spreadMode) {
    case 1:
        return gradientRows<kind, 1, blended>(out, box, focal, toGradient, ramp, stagePixels);
    case 2:
        return gradientRows<kind, 2, blended>(out, box, focal, toGradient, ramp, stagePixels);
    default:
        return gradientRows<kind, 0, blended>(out, box, focal, toGradient, ramp, stagePixels);
    }
}

template <GradientKind kind>
void gradientRows(uint32_t* out, const PixelBox& box, const FillStyle& fill, double focal,
                  const PreciseMatrix& toGradient, const std::array<uint32_t, 256>& ramp, const RampReading& reading) {
    const double stagePixels =
        reading.stagePixels > 0 && std::isfinite(reading.stagePixels) ? reading.stagePixels : 1;
    if (reading.stageEntries)
        gradientRows<kind, false>(out, box, fill.spread, focal, toGradient, ramp, stagePixels);
    else
        gradientRows<kind, true>(out, box, fill.spread, focal, toGradient, ramp, stagePixels);
}

}  // namespace

void renderGradient(uint32_t* out, const PixelBox& box, const FillStyle& fill, const PreciseMatrix& toGradient,
                    const std::array<uint32_t, 256>& ramp, const RampReading& reading) {
    const double focal = fill.type == kFillFocal ? std::clamp(double(fill.focal), -255 / 256.0, 255 / 256.0) : 0;
    if (fill.type == kFillLinear)
        gradientRows<GradientKind::Linear>(out, box, fill, focal, toGradient, ramp, reading);
    else if (focal != 0)
        gradientRows<GradientKind::Focal>(out, box, fill, focal, toGradient, ramp, reading);
    else
        gradientRows<GradientKind::Radial>(out, box, fill, focal, toGradient, ramp, reading);
}

void renderBitmap(uint32_t* out, const PixelBox& box, const Bitmap& bitmap, const PreciseMatrix& toBitmap, bool repeat,
                  float opacity) {
    const int w = bitmap.width, h = bitmap.height;
    const uint32_t* src = bitmap.pixels.data();
    const uint32_t scale = uint32_t(std::lround(clamp01(opacity) * 256));
    auto texel = [&](int64_t x, int64_t y) -> uint32_t {
        if (repeat) {
            x %= w;
            y %= h;
            if (x < 0) x += w;
            if (y < 0) y += h;
        } else if (x < 0 || y < 0 || x >= w || y >= h) {
            return 0;
        }
        return src[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int row = 0; row < box.height; ++row) {
        const double py = box.y + row + 0.5;
        uint32_t* dst = out + size_t(row) * size_t(box.width);
        for (int col = 0; col < box.width; ++col) {
            const double px = box.x + col + 0.5;
            // Texel centres sit at half-pixel positions.
            double sx = toBitmap.a * px + toBitmap.c * py + toBitmap.tx - 0.5;
            double sy = toBitmap.b * px + toBitmap.d * py + toBitmap.ty - 0.5;
            if (repeat) {
                sx -= std::floor(sx / w) * w;
                sy -= std::floor(sy / h) * h;
            }
            if (!(sx > -2 && sy > -2 && sx < w + 1 && sy < h + 1)) {
                dst[col] = 0;
                continue;
            }
            const double fx0 = std::floor(sx), fy0 = std::floor(sy);
            const int64_t x0 = int64_t(fx0), y0 = int64_t(fy0);
            const uint32_t fx = uint32_t(roundNearest((sx - fx0) * 256)), fy = uint32_t(roundNearest((sy - fy0) * 256));
            const uint32_t p00 = texel(x0, y0), p10 = texel(x0 + 1, y0);
            const uint32_t p01 = texel(x0, y0 + 1), p11 = texel(x0 + 1, y0 + 1);
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t top = channel(p00, shift) * (256 - fx) + channel(p10, shift) * fx;
                const uint32_t bottom = channel(p01, shift) * (256 - fx) + channel(p11, shift) * fx;
                const uint32_t v = (top * (256 - fy) + bottom * fy + (1u << 15)) >> 16;
                result |= (((v * scale + 128) >> 8) & 0xFF) << shift;
            }
            dst[col] = result;
        }
    }
}

std::optional<WholeMagnification> wholeMagnification(const PreciseMatrix& toImage, const Bitmap& bitmap) {
    constexpr double kSlack = 1.0 / 64;
    constexpr double kLargest = 1 << 16;
    const double extent = std::max(1, std::max(bitmap.width, bitmap.height));
    const auto whole = [&](double v, double per) {
        return std::isfinite(v) && std::fabs(v) < kLargest && std::fabs(v - std::round(v)) * per <= kSlack;
    };
    if (std::fabs(toImage.b) * extent > kSlack || std::fabs(toImage.c) * extent > kSlack) return std::nullopt;
    if (!whole(toImage.a, extent) || !whole(toImage.d, extent) || std::round(toImage.a) < 1 ||
        std::round(toImage.d) < 1 || !whole(toImage.tx, 1) || !whole(toImage.ty, 1))
        return std::nullopt;
    return WholeMagnification{int(std::round(toImage.a)), int(std::round(toImage.d)), int64_t(std::round(toImage.tx)),
                              int64_t(std::round(toImage.ty))};
}

void renderMagnifiedBitmap(uint32_t* out, const PixelBox& box, const Bitmap& bitmap, const WholeMagnification& scale,
                           bool repeat, float opacity) {
    if (box.empty()) return;
    const int64_t w = bitmap.width, h = bitmap.height;
    const uint32_t* src = bitmap.pixels.data();
    const uint32_t opacityScale = uint32_t(std::lround(clamp01(opacity) * 256));
    // A neighbour beyond the bitmap's edge is the edge pixel again (the
    // edge's colour holds flat) unless the bitmap repeats.
    const auto wrap = [&](int64_t i, int64_t n) {
        return repeat ? ((i % n) + n) % n : std::clamp<int64_t>(i, 0, n - 1);
    };
    const auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // The offset of a pixel's centre from its block's centre, in bitmap
    // pixels; offsets come in opposite pairs, so their slopes cancel out in
    // the block's average.
    const auto offset = [](int64_t within, int k) { return (double(within) + 0.5) / k - 0.5; };
    const double reachX = offset(scale.kx - 1, scale.kx), reachY = offset(scale.ky - 1, scale.ky);

    // What a row of blocks gives each of its pixel rows: per block, per
    // channel, the centre and the slope down; per column, the whole steps
    // that the slope across adds there. They are worked out once per bitmap
    // row; each pixel row then adds its own step down to a block's centre
    // and the steps across to that, in loops over plain arrays of channels
    // that the compiler vectorises.
    struct Block {
        bool outside = false;
        int32_t centre[4] = {};
        double slopeY[4] = {}, keep[4] = {}, across[4] = {};
    };
    const int64_t firstBlock = floorDiv(box.x - scale.originX, scale.kx);
    const int64_t lastBlock = floorDiv(int64_t(box.x) + box.width - 1 - scale.originX, scale.kx);
    std::vector<Block> blocks(size_t(lastBlock - firstBlock + 1));
    const size_t channels = size_t(box.width) * 4;
    std::vector<int32_t> across(channels), base(channels);
    std::vector<uint8_t> values(channels);
    // The columns of block b of a row: from `col` (the previous block's
    // end) to the returned end; `first` is the first column's place in it.
    const auto blockColumns = [&](size_t b, int col, int64_t& first) {
        first = std::max<int64_t>(0, box.x + col - scale.originX - (firstBlock + int64_t(b)) * scale.kx);
        return int(std::min<int64_t>(box.width, col + scale.kx - first));
    };
    // A repeated bitmap's row of blocks repeats every `period` columns: what
    // they hold is worked out up to there, and copied on.
    const int period = int(std::min<int64_t>(box.width, repeat ? w * scale.kx : box.width));
    const auto repeatOn = [&](std::vector<int32_t>& perColumn) {
        for (int start = period; start < box.width; start += period)
            std::memcpy(&perColumn[size_t(start) * 4], perColumn.data(),
                        size_t(std::min(period, box.width - start)) * 4 * sizeof(int32_t));
    };
    const auto blockRow = [&](int64_t j) {
        int col = 0;
        for (size_t b = 0; col < period; ++b) {
            Block& block = blocks[b];
            const int64_t i = firstBlock + int64_t(b);
            int64_t first;
            const int end = blockColumns(b, col, first);
            block.outside = !repeat && (i < 0 || j < 0 || i >= w || j >= h);
            if (block.outside) {
                std::fill(across.begin() + 4 * col, across.begin() + 4 * end, 0);
                col = end;
                continue;
            }
            if (repeat && b >= size_t(w)) {
                block = blocks[b - size_t(w)];  // the same bitmap pixel
            } else {
                const int64_t x = wrap(i, w), y = wrap(j, h);
                const uint32_t p = src[y * w + x];
                const uint32_t left = src[y * w + wrap(i - 1, w)], right = src[y * w + wrap(i + 1, w)];
                const uint32_t up = src[wrap(j - 1, h) * w + x], down = src[wrap(j + 1, h) * w + x];
                for (int c = 0; c < 4; ++c) {
                    const int shift = 8 * c;
                    const double centre = channel(p, shift);
                    const double slopeX = (double(channel(right, shift)) - double(channel(left, shift))) / 2;
                    const double slopeY = (double(channel(down, shift)) - double(channel(up, shift))) / 2;
                    // The block's pixels stay within 0..255 about the centre,
                    // so that none is cut off and the average holds.
                    const double reach = std::fabs(slopeX * reachX) + std::fabs(slopeY * reachY);
                    const double room = std::min(centre, 255 - centre);
                    const double keep = reach > room ? room / reach : 1;
                    block.centre[c] = int32_t(centre);
                    block.slopeY[c] = slopeY;
                    block.keep[c] = keep;
                    block.across[c] = slopeX * keep;
                }
            }
            for (int64_t within = first; col < end; ++col, ++within) {
                const double ox = offset(within, scale.kx);
                for (int c = 0; c < 4; ++c)
                    across[size_t(col) * 4 + size_t(c)] = int32_t(roundNearest(block.across[c] * ox));
            }
        }
        repeatOn(across);
    };

    int64_t tableRow = 0;
    for (int row = 0; row < box.height; ++row) {
        const int64_t py = box.y + row - scale.originY;
        const int64_t j = floorDiv(py, scale.ky);
        if (row == 0 || j != tableRow) {
            blockRow(j);
            tableRow = j;
        }
        const double oy = offset(py - j * scale.ky, scale.ky);
        int col = 0;
        for (size_t b = 0; col < period; ++b) {
            const Block& block = blocks[b];
            int64_t first;
            const int end = blockColumns(b, col, first);
            // Outside the bitmap every channel comes out 0.
            int32_t rowValue[4] = {-256, -256, -256, -256};
            if (!block.outside)
                for (int c = 0; c < 4; ++c)
                    rowValue[c] = block.centre[c] + int32_t(roundNearest(block.slopeY[c] * oy * block.keep[c]));
            for (; col < end; ++col) std::memcpy(&base[size_t(col) * 4], rowValue, sizeof rowValue);
        }
        repeatOn(base);
        const int32_t* const baseValues = base.data();
        const int32_t* const acrossValues = across.data();
        uint8_t* const v = values.data();
        for (size_t n = 0; n < channels; ++n) v[n] = uint8_t(std::clamp(baseValues[n] + acrossValues[n], 0, 255));
        // Colours stay premultiplied: none above the alpha.
        uint32_t* dst = out + size_t(row) * size_t(box.width);
        if (opacityScale == 256) {
            size_t x = 0;
#if defined(__SSE2__)
            // Four pixels at a time: each byte no larger than its pixel's
            // alpha, which is spread to all four of the pixel's bytes.
            for (; x + 4 <= size_t(box.width); x += 4) {
                const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4 * x));
                __m128i alphas = _mm_srli_epi32(pixels, 24);
                alphas = _mm_or_si128(alphas, _mm_slli_epi32(alphas, 8));
                alphas = _mm_or_si128(alphas, _mm_slli_epi32(alphas, 16));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_min_epu8(pixels, alphas));
            }
#endif
            for (; x < size_t(box.width); ++x) {
                const uint32_t a = v[4 * x + 3];
                dst[x] = uint32_t(std::min<uint8_t>(v[4 * x], a)) | uint32_t(std::min<uint8_t>(v[4 * x + 1], a)) << 8 |
                         uint32_t(std::min<uint8_t>(v[4 * x + 2], a)) << 16 | a << 24;
            }
        } else {
            for (size_t x = 0; x < size_t(box.width); ++x) {
                uint32_t result = 0;
                for (int c = 0; c < 4; ++c)
                    result |= (((std::min(v[4 * x + size_t(c)], v[4 * x + 3]) * opacityScale + 128) >> 8) & 0xFF)
                              << (8 * c);
                dst[x] = result;
            }
        }
    }
}

}  // namespace swfimport
