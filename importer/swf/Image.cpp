/*
 * Creates the Cairo surfaces and canvases the rasteriser draws with, and wraps decoded bitmaps as
 * surfaces without copying them. Cairo reports failure through an object in an error state rather
 * than a null pointer, so the surface functions check the status and turn failure into null. They
 * differ in who owns the pixels: Cairo itself, the surface through attached user data, or the
 * caller's bitmap.
 */
#include "Image.h"

#include <cstdlib>

namespace swfimport {

SurfacePtr createImage(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return image;
}

SurfacePtr createUnclearedImage(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0) return nullptr;
    // Both factors are widened first, so the byte count isn't computed in int.
    void* pixels = std::malloc(size_t(stride) * size_t(height));
    if (!pixels) return nullptr;
    SurfacePtr image(cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                         width, height, stride));
    // The surface frees its pixels when its last user lets it go.
    static cairo_user_data_key_t ownedPixels;
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(image.get(), &ownedPixels, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        // Ownership passes to the surface only when attaching the user data succeeds, so on either
        // failure the block is still this function's to free.
        std::free(pixels);
        return nullptr;
    }
    return image;
}

// The context holds its own reference to the surface, so the caller may release `image` first.
CanvasPtr createCanvas(cairo_surface_t* image) { return CanvasPtr(cairo_create(image)); }

SurfacePtr surfaceOf(const Bitmap& bitmap) {
    // Cairo can't see the vector's length and would read width * height pixels regardless, so the
    // count has to match exactly.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() != size_t(bitmap.width) * size_t(bitmap.height))
        return nullptr;
    // Cairo only reads a surface that serves as a source.
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.pixels.data()));
    SurfacePtr surface(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height,
                                                           bitmap.width * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return surface;
}

}  // namespace swfimport
