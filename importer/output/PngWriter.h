#pragma once
// Every image the importer writes goes out as a PNG of straight 8-bit RGBA.
// Transparent pixels next to visible ones take their neighbours' colour, so
// that a texture sampled with filtering does not darken at its edges.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "OutputFile.h"

namespace swfimport {

// Writes images one after another and keeps its buffers between them: a
// drawing thread saves hundreds of images, and fresh buffers for each cost
// more in page faults than the encoding itself. An image is made straight in
// its own memory and compressed a few rows at a time into the file, so that
// saving it takes little memory besides the image itself.
class PngWriter {
public:
    // The files take their room from `room`, when given.
    explicit PngWriter(WriteRoom* room = nullptr);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // What saving does to the image: UseUp makes its own pixels straight,
    // which saves memory, and leaves them so; Keep works on a copy, for an
    // image over pixels that are still in use.
    enum class Pixels { UseUp, Keep };

    // Writes a Cairo image surface (premultiplied ARGB32) as a PNG file;
    // false when the image holds no pixels or the file cannot be written
    // whole, which then is not left behind.
    bool save(cairo_surface_t* image, const std::string& path, Pixels pixels = Pixels::UseUp);

    // The pixels of a premultiplied ARGB32 image (rows `stride` bytes apart)
    // as straight R, G, B, A bytes with packed rows, colour bled two pixels
    // out from every visible pixel. Valid until the next call.
    const std::vector<uint8_t>& straighten(const uint8_t* pixels, int width, int height, int stride);

private:
    // Straight bytes into `rgba` (packed rows), which may be `pixels` itself
    // when its rows are packed.
    void straightenInto(uint8_t* rgba, const uint8_t* pixels, int width, int height, int stride);
    void bleed(uint8_t* rgba, int width, int height);
    // Lets go of buffers that a large image left behind.
    void trim();

    struct Deflater;

    WriteRoom* room_;
    std::unique_ptr<Deflater> deflater_;
    std::vector<uint8_t> rgba_;
    // One bit per pixel, rows of whole 64-bit words: visible, or coloured by
    // bleeding; and the same after a bleeding pass.
    std::vector<uint64_t> known_, knownAfter_;
    std::vector<uint64_t> near_[3];  // bits of three rows: a known pixel at or beside it
    std::vector<uint8_t> rows_;     // filtered rows for one deflate call
    std::vector<uint8_t> packed_;   // compressed bytes waiting for their chunk
};

std::vector<uint8_t> straightRgba(const uint8_t* pixels, int width, int height, int stride);
bool savePng(cairo_surface_t* image, const std::string& path, WriteRoom* room = nullptr,
             PngWriter::Pixels pixels = PngWriter::Pixels::UseUp);

}  // namespace swfimport
