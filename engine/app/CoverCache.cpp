/*
 * Stores pictures as raw pixels behind a header that names what they were made from, and gives
 * them back only for an equal key. cacheCover builds the whole file in memory and hands it to
 * replaceFile. loadCachedPicture streams a file through a PictureReader, which checks the header
 * before it asks the caller for rows and then copies the pixels straight into them.
 * loadCachedCover does the same with a new surface as the target. The limits and formats the
 * writer checks are the ones the reader checks, so the two must change together.
 */
#include "CoverCache.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "FrameDigest.h"
#include "LittleEndian.h"
#include "Paths.h"
#include "SystemFiles.h"

namespace engine {

namespace {

// The file: this line, the key's length and the key, the width, the
// height and the SDL pixel format, then the rows of pixels from the top,
// each four bytes a pixel; every number an unsigned 32-bit little-endian
// one.
constexpr std::string_view kMagic = "Ombrin cover 1\n";
constexpr size_t kMaxManifestBytes = size_t(64) << 10;
// Room for the largest manifest, which coverKey puts into the key whole, and 16 KiB for the paths,
// stamps and sizes around it.
constexpr size_t kMaxKeyBytes = kMaxManifestBytes + (size_t(16) << 10);
constexpr uint32_t kMaxSide = 16384;

// Lowest byte first whatever the machine's own order: 0x0102 is written as 02 01 00 00.
void putU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

// Checks no length: the caller makes sure that four bytes follow `at`.
uint32_t getU32(std::string_view bytes, size_t at) {
    return swfimport::readU32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

// The formats of four bytes a pixel that SDL reads a renderer's pixels in.
constexpr SDL_PixelFormat kCachedFormats[] = {
    SDL_PIXELFORMAT_XRGB8888,    SDL_PIXELFORMAT_XBGR8888,    SDL_PIXELFORMAT_RGBX8888,    SDL_PIXELFORMAT_BGRX8888,
    SDL_PIXELFORMAT_ARGB8888,    SDL_PIXELFORMAT_ABGR8888,    SDL_PIXELFORMAT_RGBA8888,    SDL_PIXELFORMAT_BGRA8888,
    SDL_PIXELFORMAT_XRGB2101010, SDL_PIXELFORMAT_XBGR2101010, SDL_PIXELFORMAT_ARGB2101010, SDL_PIXELFORMAT_ABGR2101010,
};

// The format a file's word names, compared as a number: a word that names
// none is never made an SDL_PixelFormat, which holds no such value.
std::optional<SDL_PixelFormat> cachedFormat(uint32_t word) {
    for (const SDL_PixelFormat format : kCachedFormats)
        if (uint32_t(format) == word) return format;
    return std::nullopt;
}

// Reads a cached picture as it comes: the header first, then the rows straight
// into the pixels that `place` gives for its size and format.
class PictureReader {
public:
    PictureReader(const std::string& key, SDL_Point most, const PlacePixels& place)
        : key_(key), most_(most), place_(place) {}

    // Has to come before the first take(): readHeader holds this size against the one the header
    // implies. No size is refused here, as the header is not known yet.
    bool opened(uint64_t size) {
        fileSize_ = size;
        return true;
    }
    // A piece may end anywhere, even inside a number or a pixel, so header_ and done_ carry the
    // state from one call to the next. One piece may hold the header's end and the first pixels;
    // the loop then goes on with what is left of it.
    bool take(std::string_view bytes) {
        while (!bytes.empty()) {
            if (!rows_.pixels) {
                const size_t wanted = headerWanted();
                const size_t part = std::min(bytes.size(), wanted - header_.size());
                header_.append(bytes.substr(0, part));
                bytes.remove_prefix(part);
                if (header_.size() == wanted && !readHeader()) return false;
                continue;
            }
            // The size was compared when the header was read, but this check is what keeps the
            // copy inside the rows if more bytes come than were announced. done_ never passes the
            // total, so the subtraction cannot wrap.
            if (bytes.size() > rowBytes_ * height_ - done_) return refuse("longer than its pixels");
            while (!bytes.empty()) {
                // The file's rows are packed while the target's may be padded, so each copy stops
                // at a row's end. With 100 pixels a row is 400 bytes: at done_ 1000 the copy goes
                // to row 2, column 200, and takes 200 bytes at most.
                const size_t row = done_ / rowBytes_, column = done_ % rowBytes_;
                const size_t part = std::min(bytes.size(), rowBytes_ - column);
                std::memcpy(rows_.pixels + row * rows_.pitch + column, bytes.data(), part);
                done_ += part;
                bytes.remove_prefix(part);
            }
        }
        return true;
    }
    // Every pixel came.
    bool whole() const { return rows_.pixels && done_ == rowBytes_ * height_; }
    // Cached for another key: not a fault of the file.
    bool otherKey() const { return otherKey_; }
    const std::string& fault() const { return fault_; }

private:
    // The header's length is known in two stages: 19 bytes up to the key's length, then the key
    // and 12 bytes more. A key of 300 bytes makes it 331.
    size_t headerWanted() const {
        const size_t fixed = kMagic.size() + 4;
        if (header_.size() < fixed) return fixed;
        return fixed + getU32(header_, kMagic.size()) + 12;
    }
    bool refuse(const char* why) {
        fault_ = why;
        return false;
    }
    // Runs once at each of those two lengths. The first run checks the key's length before any of
    // the key is gathered, so a wrong number cannot make header_ grow past the limit.
    bool readHeader() {
        if (std::string_view(header_).substr(0, kMagic.size()) != kMagic) return refuse("not a kept cover");
        const size_t keySize = getU32(header_, kMagic.size());
        if (header_.size() == kMagic.size() + 4) {
            if (keySize > kMaxKeyBytes) return refuse("its origin is too long");
            return true;
        }
        // Compared before the size and format, so that a picture made from something else counts
        // as out of date and is not logged as a fault.
        if (std::string_view(header_).substr(kMagic.size() + 4, keySize) != key_) {
            otherKey_ = true;
            return false;
        }
        const size_t at = kMagic.size() + 4 + keySize;
        const uint32_t width = getU32(header_, at), height = getU32(header_, at + 4);
        const std::optional<SDL_PixelFormat> format = cachedFormat(getU32(header_, at + 8));
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || !format)
            return refuse("its size or format is not a cover's");
        // Its pixels are never allocated larger than what shows them.
        if (width > uint32_t(std::max(most_.x, 0)) || height > uint32_t(std::max(most_.y, 0)))
            return refuse("larger than what shows it");
        // Both sides are at most 16384 here, so the product is at most 2^30 and fits even a 32-bit
        // size_t.
        rowBytes_ = size_t(width) * 4;
        height_ = height;
        if (uint64_t(rowBytes_) * height_ > kMaxCachedCoverBytes) return refuse("larger than a kept cover may be");
        // Must match exactly, and before place_ is called: a file cut short or too long costs no
        // pixel memory.
        if (fileSize_ != header_.size() + rowBytes_ * height_) return refuse("its size is not its pixels'");
        rows_ = place_(int(width), int(height), *format);
        if (!rows_.pixels) return refuse("no memory for its pixels");
        return true;
    }

    // This and place_ refer to the caller's objects, which must outlive the reader.
    const std::string& key_;
    SDL_Point most_;
    const PlacePixels& place_;
    uint64_t fileSize_ = 0;
    std::string header_;
    PixelRows rows_;
    size_t rowBytes_ = 0, height_ = 0, done_ = 0;
    bool otherKey_ = false;
    std::string fault_;
};

}  // namespace

// A stamp of a real file starts with a digit, so "none" never equals one: a file that appears or
// goes changes the key.
std::string pathStamp(const std::string& path) {
    SDL_PathInfo info;
    if (!SDL_GetPathInfo(path.c_str(), &info)) return "none";
    return std::to_string(info.size) + " " + std::to_string(info.modify_time);
}

std::string coverKey(const std::string& gameDir, SDL_Renderer* renderer, int logicalWidth, int logicalHeight) {
    std::string manifest;
    // A manifest that cannot be loaded or is too long still gives a usable key, with "none" in its
    // place.
    if (loadFile(gameDir + "/manifest.json", kMaxManifestBytes, manifest) != LoadResult::Ok) manifest = "none";
    int width = 0, height = 0;
    SDL_GetRenderOutputSize(renderer, &width, &height);
    // May be null, which must not be added to a string; "none" stands in below.
    const char* rendererName = SDL_GetRendererName(renderer);
    return "game " + gameDir + "\nmanifest " + pathStamp(gameDir + "/manifest.json") + "\n" + manifest +
           "\nsymbols " + pathStamp(gameDir + "/symbols.bin") + "\nbuild " OMBRIN_VERSION " " OMBRIN_BUILD_ID
           "\nrenderer " + (rendererName ? rendererName : "none") + "\noutput " + std::to_string(width) + "x" +
           std::to_string(height) + "\nstage " + std::to_string(logicalWidth) + "x" + std::to_string(logicalHeight);
}

std::string screenKey(SDL_Renderer* renderer, const std::string& shown) {
    int width = 0, height = 0;
    SDL_GetRenderOutputSize(renderer, &width, &height);
    const char* rendererName = SDL_GetRendererName(renderer);
    return "picker screen\nbuild " OMBRIN_VERSION " " OMBRIN_BUILD_ID "\nrenderer " +
           std::string(rendererName ? rendererName : "none") + "\noutput " + std::to_string(width) + "x" +
           std::to_string(height) + "\n" + shown;
}

std::string digestOf(std::string_view text) {
    FrameDigest digest;
    digest.add(text);
    // Sixteen digits and the closing zero need 17 bytes. The zero padding keeps the length fixed:
    // 255 gives 00000000000000ff.
    char value[24];
    std::snprintf(value, sizeof value, "%016llx", static_cast<unsigned long long>(digest.value()));
    return value;
}

// The folder is joined without a separator, so prefDir has to end in one. The empty path is passed
// on as it is: loading then finds nothing and cacheCover reports an error.
std::string cachedCoverPath(const std::string& id) {
    const std::string folder = prefDir();
    return folder.empty() ? std::string() : folder + "covers/" + id + ".cover";
}

std::string cachedScreenPath() {
    const std::string folder = prefDir();
    return folder.empty() ? std::string() : folder + "covers/picker.screen";
}

bool loadCachedPicture(const std::string& path, const std::string& key, SDL_Point most, const PlacePixels& place) {
    if (path.empty()) return false;
    PictureReader reader(key, most, place);
    // The 16 bytes are the four numbers: the key's length, width, height and format.
    const uint64_t limit = kMagic.size() + 16 + kMaxKeyBytes + kMaxCachedCoverBytes;
    const swfimport::FileRead read = swfimport::readRegularFileInPieces(
        path, limit, [&](uint64_t size) { return reader.opened(size); },
        [&](std::string_view bytes) { return reader.take(bytes); });
    // Both are ordinary misses, so they leave no line in the log.
    if (read == swfimport::FileRead::Missing || reader.otherKey()) return false;
    if (read == swfimport::FileRead::Ok && reader.whole()) return true;
    // The reader's own reason comes first. A file that was read to its end without one stopped too
    // early, perhaps inside the header; otherwise the read itself failed and SDL's error tells
    // why.
    SDL_Log("Kept picture %s not used: %s", shownPath(path).c_str(),
            !reader.fault().empty()           ? reader.fault().c_str()
            : read == swfimport::FileRead::Ok ? "it ends before its pixels do"
                                              : SDL_GetError());
    return false;
}

SDL_Surface* loadCachedCover(const std::string& path, const std::string& key, SDL_Point most) {
    SDL_Surface* surface = nullptr;
    const bool read = loadCachedPicture(path, key, most, [&](int width, int height, SDL_PixelFormat format) {
        surface = SDL_CreateSurface(width, height, format);
        return surface ? PixelRows{static_cast<uint8_t*>(surface->pixels), size_t(surface->pitch)} : PixelRows{};
    });
    if (read) return surface;
    // The surface may exist already if the pixels failed after the header passed; null is fine
    // here too. On success the caller owns it.
    SDL_DestroySurface(surface);
    return nullptr;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format != b->format) return false;
    // Only the pixels of a row are compared, as the padding up to the pitch may hold anything.
    const size_t rowBytes = size_t(a->w) * size_t(SDL_BYTESPERPIXEL(a->format));
    for (int row = 0; row < a->h; ++row)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + size_t(row) * size_t(a->pitch),
                        static_cast<const uint8_t*>(b->pixels) + size_t(row) * size_t(b->pitch), rowBytes) != 0)
            return false;
    return true;
}

bool cacheCover(const std::string& path, const std::string& key, SDL_Surface* cover) {
    if (path.empty()) return SDL_SetError("no preference folder");
    if (!cover || cover->w <= 0 || cover->h <= 0 || uint32_t(cover->w) > kMaxSide || uint32_t(cover->h) > kMaxSide ||
        !cachedFormat(uint32_t(cover->format)))
        return SDL_SetError("not a cover of four bytes a pixel");
    const size_t rowBytes = size_t(cover->w) * 4;
    if (uint64_t(rowBytes) * uint64_t(cover->h) > kMaxCachedCoverBytes)
        return SDL_SetError("larger than a kept cover may be");
    if (key.size() > kMaxKeyBytes) return SDL_SetError("its origin is too long");
    std::string bytes(kMagic);
    putU32(bytes, uint32_t(key.size()));
    bytes += key;
    putU32(bytes, uint32_t(cover->w));
    putU32(bytes, uint32_t(cover->h));
    putU32(bytes, uint32_t(cover->format));
    bytes.reserve(bytes.size() + rowBytes * size_t(cover->h));
    // SDL allows the pixels of some surfaces to be read only while locked. The rows are then
    // copied without their padding, as the reader expects them.
    if (!SDL_LockSurface(cover)) return false;
    for (int row = 0; row < cover->h; ++row)
        bytes.append(static_cast<const char*>(cover->pixels) + size_t(row) * size_t(cover->pitch), rowBytes);
    SDL_UnlockSurface(cover);
    const std::string folder = path.substr(0, path.rfind('/'));
    // The result is not looked at: a folder already there is no failure, and replaceFile's result
    // is what the caller gets.
    SDL_CreateDirectory(folder.c_str());
    removeLeftTemporaries(folder);
    return replaceFile(path, bytes);
}

}  // namespace engine
