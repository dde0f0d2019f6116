#pragma once
// Gradient and bitmap paints, computed per pixel in double precision.
// Cairo's own gradient and texture patterns go through pixman's 16.16 fixed
// point: a thin gradient, or one whose centre lies far from the image, comes
// out blank or leaves the whole context in an error state. Rendering those
// paints here and handing Cairo a plain image at a whole-pixel offset keeps
// every matrix a SWF can hold drawable.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Image.h"
#include "Shape.h"

namespace swfimport {

// (a, b, c, d, tx, ty) in double precision, same mapping as Matrix.
struct PreciseMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

PreciseMatrix toPrecise(const Matrix& m);
// parent∘child: `child` is applied first.
Matrix concat(const Matrix& parent, const Matrix& child);
PreciseMatrix concat(const PreciseMatrix& parent, const PreciseMatrix& child);
// Empty when the matrix cannot be inverted (zero or non-finite determinant).
std::optional<PreciseMatrix> invert(const PreciseMatrix& m);

// Each channel c becomes c * multiplier + offset, clamped to 0..1.
Color applyColorTransform(const Color& color, const Cxform& cx);
// Child transform under a parent: multipliers multiply, and the child's
// offsets are scaled by the parent's multipliers before the parent's offsets
// are added.
Cxform concat(const Cxform& parent, const Cxform& child);

// A rectangle of image pixels.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The 256 premultiplied colours a gradient's parameter 0..1 maps to, after
// the colour transform, one entry per ratio, made as a Flash player makes
// them: blended in sRGB, or with `linearRgb` in linear light (kept to 8 bits
// there, as the player keeps them). Entry j blends the stop the table stands
// on towards the next one in file order; the table steps onto a stop at the
// first entry past its ratio, and at most one stop per entry, so that stops
// sharing a ratio each hold an entry in turn.
std::array<uint32_t, 256> gradientRamp(const std::vector<GradientStop>& stops, const Cxform& cx, bool linearRgb);

// How a gradient's pixels read its ramp, in an image of `stagePixels`
// pixels per stage pixel with a corner of the stage's pixel grid at its
// origin. As a Flash player draws at high quality (`stageEntries`), each
// stage pixel takes one entry, that of the parameter t at its top-left
// corner: entry floor(256 t). As it draws at low quality, each image pixel
// reads the ramp like a row of 256 texels at its centre, entry i centred at
// t = (i + 0.5) / 256, blended between the two nearest.
struct RampReading {
    double stagePixels = 1;
    bool stageEntries = true;
};

// Renders a gradient fill (linear, radial or focal) into `out`, which holds
// box.width x box.height pixels for the image pixels of `box`. `toGradient`
// maps image pixels to the gradient square (-819.2 to 819.2 on each axis).
void renderGradient(uint32_t* out, const PixelBox& box, const FillStyle& fill, const PreciseMatrix& toGradient,
                    const std::array<uint32_t, 256>& ramp, const RampReading& reading);

// Renders a bitmap, sampled bilinearly, into `out` as above. `toBitmap` maps
// image pixels to bitmap pixels; outside the bitmap the paint repeats it or is
// transparent. Every pixel is scaled by `opacity` (0..1).
void renderBitmap(uint32_t* out, const PixelBox& box, const Bitmap& bitmap, const PreciseMatrix& toBitmap, bool repeat,
                  float opacity);

// A bitmap shown a whole number of image pixels wide and high per bitmap
// pixel, unrotated and with its pixels' edges on image pixels' edges: bitmap
// pixel (i, j) covers the image pixels x = originX + i * kx ... and
// y = originY + j * ky ...
struct WholeMagnification {
    int kx = 1, ky = 1;
    int64_t originX = 0, originY = 0;
};

// The whole magnification that `toImage` (bitmap pixels to image pixels)
// shows a bitmap at, to within a 64th of a pixel over the bitmap; none when
// it shows it otherwise.
std::optional<WholeMagnification> wholeMagnification(const PreciseMatrix& toImage, const Bitmap& bitmap);

// Renders a bitmap at a whole magnification into `out`, as renderBitmap does.
// Each bitmap pixel becomes a block whose pixels follow the slope between
// the pixel's neighbours, as bilinear sampling does where the colours change
// evenly, and whose average is the bitmap pixel itself: the picture, shrunk
// back to one pixel per bitmap pixel, shows the bitmap as it is, as a Flash
// player shows a bitmap at its own size.
void renderMagnifiedBitmap(uint32_t* out, const PixelBox& box, const Bitmap& bitmap, const WholeMagnification& scale,
                           bool repeat, float opacity);

}  // namespace swfimport
