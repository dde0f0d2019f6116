#pragma once
// The rasteriser's images. A drawing target is a Cairo image surface in
// premultiplied ARGB32 (one native-endian word per pixel, A in the top byte);
// a decoded bitmap is the same pixel layout in plain memory, so that drawing
// threads can read it at once without sharing a Cairo object.

#include <cstdint>
#include <memory>
#include <vector>

#include <cairo.h>

namespace swfimport {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // premultiplied ARGB32, rows packed
};

inline uint32_t packArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

struct CairoDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_t* canvas) const { cairo_destroy(canvas); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CanvasPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// A transparent image; null when Cairo cannot make one of that size.
SurfacePtr createImage(int width, int height);

// An image whose pixels hold whatever their memory held, for a paint that
// writes every one of them: clearing them first would be wasted.
SurfacePtr createUnclearedImage(int width, int height);

// A canvas on `image`; its transformation stays the identity, so every point
// and paint is given in image pixels.
CanvasPtr createCanvas(cairo_surface_t* image);

// A surface of its own over a decoded bitmap's pixels, for one use on one
// thread. The bitmap must outlive it.
SurfacePtr surfaceOf(const Bitmap& bitmap);

}  // namespace swfimport
