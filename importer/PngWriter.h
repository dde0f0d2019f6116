#pragma once
// Every image the importer writes goes out as a PNG of straight 8-bit RGBA.
// Transparent pixels next to visible ones take their neighbours' colour, so
// that a texture sampled with filtering does not darken at its edges.

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace swfimport {

// The pixels of a premultiplied ARGB32 image (rows `stride` bytes apart) as
// straight R, G, B, A bytes with packed rows, colour bled two pixels out
// from every visible pixel.
std::vector<uint8_t> straightRgba(const uint8_t* pixels, int width, int height, int stride);

// Writes a Cairo image surface (premultiplied ARGB32) as a PNG file; false
// when the image holds no pixels or the file cannot be written.
bool savePng(cairo_surface_t* image, const std::string& path);

}  // namespace swfimport
