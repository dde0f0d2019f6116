/*
 * Turns the bitmap tags of a movie into Bitmaps of packed ARGB pixels. decodeJpegBits cuts the
 * encoded picture and any separate alpha data out of its tag, has joinJpegStreams make one stream
 * of glued JPEG data, and picks a decoder by the first bytes; decodeLossless inflates palette
 * indices or raw pixels. Both hold a picture to kMaxBitmapPixels and charge it to the caller's
 * PixelBudget, and both return null when there is no picture to give.
 */
#include "Bitmaps.h"

#include <algorithm>

#include <SDL3/SDL_log.h>
#include <stb_image.h>

#include "JpegDecoder.h"
#include "PngDecoder.h"

namespace swfimport {

namespace {

// End of image, start of image: the seam between two glued JPEG streams. The
// caller has checked that four bytes exist.
bool isJpegSeam(const uint8_t* p) { return p[0] == 0xFF && p[1] == 0xD9 && p[2] == 0xFF && p[3] == 0xD8; }

bool isJpeg(const std::vector<uint8_t>& data) { return data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8; }

// An empty or reversed range gives an empty vector, so callers can pass a start clamped to the end
// of the tag.
std::vector<uint8_t> bytes(const uint8_t* from, const uint8_t* to) {
    return from < to ? std::vector<uint8_t>(from, to) : std::vector<uint8_t>{};
}

struct StbImage {
    unsigned char* pixels = nullptr;
    ~StbImage() { stbi_image_free(pixels); }
};

// With no budget every picture is admitted. A refusal is logged here, so callers need not report
// it again.
bool admitted(uint16_t id, uint64_t pixels, PixelBudget* budget) {
    if (!budget || budget->take(pixels) == PixelBudget::Grant::Granted) return true;
    SDL_Log("Import: bitmap %u left out: the bitmaps reached %llu pixels", unsigned(id),
            static_cast<unsigned long long>(budget->limits().total));
    return false;
}

}  // namespace

// Copies the header segments one by one, leaving out seams, fill bytes and repeated start-of-image
// markers. At the start of scan, or at anything it cannot step over, it stops and copies the rest
// unchanged.
std::vector<uint8_t> joinJpegStreams(const std::vector<uint8_t>& in) {
    if (!isJpeg(in)) return in;
    std::vector<uint8_t> out(in.begin(), in.begin() + 2);
    out.reserve(in.size());
    size_t p = 2;
    while (p + 1 < in.size() && in[p] == 0xFF) {
        const uint8_t marker = in[p + 1];
        if (marker == 0xD9) {
            if (p + 3 < in.size() && in[p + 2] == 0xFF && in[p + 3] == 0xD8) {
                p += 4;
                continue;
            }
            break;
        }
        if (marker == 0xFF || marker == 0xD8) {  // a fill byte, or a start-of-image already given
            p += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (p + 3 >= in.size()) break;
        const size_t length = size_t(in[p + 2] << 8 | in[p + 3]);
        // The length counts its own two bytes but not the marker's, so a segment takes 2 + length
        // bytes: a length of 16 moves `p` on by 18. Less than 2 is malformed, and more than what
        // remains would read past the end.
        if (length < 2 || length > in.size() - p - 2) break;
        out.insert(out.end(), in.begin() + ptrdiff_t(p), in.begin() + ptrdiff_t(p + 2 + length));
        p += 2 + length;
        if (marker == 0xDA) break;  // start of scan: what follows is the image itself
    }
    out.insert(out.end(), in.begin() + ptrdiff_t(p), in.end());
    return out;
}

std::unique_ptr<Bitmap> decodeJpegBits(uint16_t id, const Tag& tag, const std::vector<uint8_t>& jpegTables,
                                       PixelBudget* budget) {
    const uint8_t* body = tag.data;
    const uint8_t* end = tag.data + tag.length;
    std::vector<uint8_t> data;
    const uint8_t* alpha = nullptr;
    size_t alphaSize = 0;
    switch (tag.code) {
    case 6:
        // Four bytes are just a start and an end of image, so such tables add nothing and the
        // tag's data is used alone.
        if (jpegTables.size() > 4) {
            data = jpegTables;
            while (data.size() >= 2 && data[data.size() - 2] == 0xFF && data.back() == 0xD9) data.resize(data.size() - 2);
            // The picture starts after the two-byte id, or after a seam that follows the id. The
            // further 2 skipped below are its own start-of-image, since the tables already supply
            // one.
            const size_t m = tag.length > 6 && isJpegSeam(body + 2) ? 6 : 2;
            const std::vector<uint8_t> image = bytes(body + std::min<size_t>(m + 2, tag.length), end);
            data.insert(data.end(), image.begin(), image.end());
        } else {
            data = bytes(body + std::min<size_t>(2, tag.length), end);
        }
        break;
    case 21:
        data = bytes(body + std::min<size_t>(2, tag.length), end);
        break;
    case 35:
    case 90: {
        const size_t header = tag.code == 35 ? 6 : 8;
        if (tag.length < header) return nullptr;
        const size_t alphaOffset = readU32(body + 2);
        // The offset counts from the end of the header and is clamped to the tag. With a header of
        // 6 in a tag of 100 bytes, an offset of 80 puts the alpha data at 86; an offset of 500
        // gives 100, and so no alpha data.
        const size_t imageEnd = header + std::min<size_t>(alphaOffset, tag.length - header);
        data = bytes(body + header, body + imageEnd);
        if (imageEnd < tag.length) {
            alpha = body + imageEnd;
            alphaSize = tag.length - imageEnd;
        }
        break;
    }
    default:
        return nullptr;
    }
    if (data.size() > 4 && isJpegSeam(data.data())) data.erase(data.begin(), data.begin() + 4);
    // PNG and GIF data, which may be as large as the movie, is not copied.
    if (isJpeg(data)) data = joinJpegStreams(data);

    // Only JPEG data carries a separate alpha plane, with colours already
    // multiplied by it; PNG and GIF data hold their own straight alpha. Data
    // that begins with a marker's 0xFF is JPEG or nothing, and goes to
    // libjpeg; PNG data goes to the PNG decoder, GIF data to stb_image.
    const bool jpeg = !data.empty() && data[0] == 0xFF;
    const bool premultiplied = (tag.code == 35 || tag.code == 90) && jpeg;
    if (!jpeg) alphaSize = 0;

    int width = 0, height = 0;
    JpegPicture picture;
    StbImage decoded;
    // Stands when data too long for stb_image's int size passes every branch below.
    std::string reason = "too large";
    // Set when the budget turns the picture away, which has already been logged, so that the
    // decoding failure message is held back.
    bool refused = false;
    const auto admit = [&](uint64_t pixels) {
        refused = !admitted(id, pixels, budget);
        return !refused;
    };
    // Borrows from `picture`, `rgba` or `decoded`, which are declared out here so that they
    // outlive the branches.
    const unsigned char* pixels = nullptr;
    std::vector<uint8_t> rgba;
    if (jpeg) {
        // The player decodes the colours of a picture that comes with an
        // alpha plane otherwise than those of an opaque one.
        const ChromaUpsampling chroma = alphaSize > 0 ? ChromaUpsampling::AcrossBlocks : ChromaUpsampling::WithinBlocks;
        if (decodeJpeg(data.data(), data.size(), kMaxBitmapPixels, admit, chroma, picture, reason)) {
            width = picture.width;
            height = picture.height;
            pixels = picture.rgba.data();
        }
    } else if (isPng(data.data(), data.size())) {
        // The header that the picture is bounded and charged by is the one
        // it is decoded by; decoded a row at a time, whatever its depth, it
        // needs its pixels and nothing more.
        PngDecoder png;
        const bool opened = png.open(data.data(), data.size(), reason);
        const uint64_t count = uint64_t(png.width()) * png.height();
        if (opened && (png.width() > uint32_t(kMaxImageSide) || png.height() > uint32_t(kMaxImageSide) ||
                       count > kMaxBitmapPixels)) {
            reason = "too large";
        } else if (opened && admit(count)) {
            width = int(png.width());
            height = int(png.height());
            rgba.resize(size_t(width) * size_t(height) * 4);
            if (png.decode(rgba.data(), size_t(width) * 4, reason)) pixels = rgba.data();
        }
    } else if (data.size() <= size_t(INT32_MAX)) {
        int channels = 0;
        // Reads just the header, so that the size is bounded and charged before stb_image
        // allocates the pixels.
        if (!stbi_info_from_memory(data.data(), int(data.size()), &width, &height, &channels)) {
            reason = stbi_failure_reason();
        } else if (uint64_t(width) * uint64_t(height) > kMaxBitmapPixels) {
            reason = "too large";
        } else if (admit(uint64_t(width) * uint64_t(height))) {
            decoded.pixels = stbi_load_from_memory(data.data(), int(data.size()), &width, &height, &channels, 4);
            pixels = decoded.pixels;
            if (!pixels) reason = stbi_failure_reason();
        }
    }
    if (!pixels) {
        if (!refused) SDL_Log("Import: bitmap %u could not be decoded (%s)", unsigned(id), reason.c_str());
        return nullptr;
    }
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> plane;
    if (alphaSize > 0) plane = inflatePrefix(alpha, alphaSize, count);
    // A plane that inflates to fewer bytes than there are pixels is ignored whole, and the
    // decoder's own alpha is used.
    const bool usePlane = plane.size() == count;

    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* px = pixels + i * 4;
        const uint32_t a = usePlane ? plane[i] : px[3];
        uint32_t rgb[3];
        // Premultiplied colours are only capped at their alpha: 120 under alpha 100 becomes 100.
        // Straight ones are multiplied: 200 at alpha 128 gives 200 * 128 / 255 = 100.
        for (int c = 0; c < 3; ++c) rgb[c] = premultiplied ? std::min<uint32_t>(px[c], a) : px[c] * a / 255;
        bitmap->pixels[i] = packArgb(a, rgb[0], rgb[1], rgb[2]);
    }
    return bitmap;
}

std::unique_ptr<Bitmap> decodeLossless(const Tag& tag, PixelBudget* budget) {
    const uint8_t* body = tag.data;
    if (tag.length < 7) return nullptr;
    const bool withAlpha = tag.code == 36;
    const uint8_t format = body[2];
    const size_t width = readU16(body + 3), height = readU16(body + 5);
    if (width == 0 || height == 0 || uint64_t(width) * height > kMaxBitmapPixels) return nullptr;

    size_t start = 7, row = 0, table = 0, tableEntries = 0;
    const size_t entrySize = withAlpha ? 4 : 3;
    switch (format) {
    case 3:
        if (tag.length < 8) return nullptr;
        // The byte holds the count less one, so 0 means one entry and 255 means 256. The table
        // itself lies at the front of the compressed data.
        tableEntries = size_t(body[7]) + 1;
        table = tableEntries * entrySize;
        start = 8;
        // Rows are padded to a multiple of four bytes: a width of 5 takes 8.
        row = (width + 3) & ~size_t(3);
        break;
    case 4:
        row = (2 * width + 3) & ~size_t(3);
        break;
    case 5:
        row = 4 * width;
        break;
    default:
        return nullptr;
    }
    if (!admitted(readU16(body), uint64_t(width) * height, budget)) return nullptr;
    const size_t needed = table + height * row;
    const std::vector<uint8_t> data = inflatePrefix(body + start, tag.length - start, needed);
    // The loops below index without further checks, so they rely on all of `needed` being there.
    if (data.size() < needed) return nullptr;

    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = int(width);
    bitmap->height = int(height);
    bitmap->pixels.resize(width * height);
    uint32_t* out = bitmap->pixels.data();
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* src = data.data() + table + y * row;
        for (size_t x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (format == 3) {
                const size_t index = src[x];
                // An index past the table leaves the pixel at 0, fully transparent.
                if (index < tableEntries) {
                    const uint8_t* e = data.data() + index * entrySize;
                    argb = packArgb(withAlpha ? e[3] : 255, e[0], e[1], e[2]);
                }
            } else if (format == 4) {
                const uint32_t v = uint32_t(src[2 * x] << 8 | src[2 * x + 1]);
                // Widens five bits to eight, so that 31 becomes 255 and 16 becomes 131; the top
                // bit is ignored.
                argb = packArgb(255, ((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
            } else {
                const uint8_t* p = src + 4 * x;
                // Alpha comes first here, whereas a palette entry has it last.
                argb = packArgb(withAlpha ? p[0] : 255, p[1], p[2], p[3]);
            }
            *out++ = argb;
        }
    }
    return bitmap;
}

}  // namespace swfimport
