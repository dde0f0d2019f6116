/*
 * Builds the rasteriser's record and answers its lookups by character id. A request goes to a
 * cache first, then to the tag index, and what is parsed or decoded is kept for the next caller.
 * Results are references and pointers into those maps; unordered_map leaves its elements in place
 * when it grows, so they survive later lookups. Bitmap lookups take a lock, while those of shapes,
 * morph shapes and sprites need a single calling thread.
 */
#include "Rasterizer.h"

#include <SDL3/SDL_log.h>

#include "Bitmaps.h"
#include "MorphShape.h"
#include "RasterizerImpl.h"

namespace swfimport {

Rasterizer::Rasterizer(const Swf& swf, const SwfIndex& index, const PixelLimits& imageLimits, WriteRoom* room)
    : impl_(std::make_unique<Impl>(swf, index, imageLimits)) {
    impl_->writeRoom = room;
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the public header only
// declares it.
Rasterizer::~Rasterizer() = default;

Rasterizer::Impl::Impl(const Swf& swf, const SwfIndex& index, const PixelLimits& imageLimits)
    : swf(swf), index(index), images(imageLimits), bitmaps(bitmapLimits()) {
    forEachTag(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), [&](const Tag& tag) {
        if (tag.code == 8 && jpegTables.empty()) jpegTables.assign(tag.data, tag.data + tag.length);
    });
}

uint8_t Rasterizer::Impl::kindOf(uint16_t id) const {
    const auto found = index.kinds.find(id);
    return found == index.kinds.end() ? 0 : found->second;
}

const ParsedShape& Rasterizer::Impl::shape(uint16_t id) {
    if (auto found = shapeCache.find(id); found != shapeCache.end()) return found->second;
    ParsedShape parsed;
    const auto tag = index.tags.find(id);
    if (tag == index.tags.end() || !readShape(tag->second, parsed)) {
        SDL_Log("Import: shape %u could not be read", unsigned(id));
        // Groups read before a failure are dropped, so that half a shape is not drawn.
        parsed.groups.clear();
    }
    return shapeCache.emplace(id, std::move(parsed)).first->second;
}

const ParsedShape& Rasterizer::Impl::morphShape(uint16_t id, uint16_t ratio) {
    // Widened before the shift, which could overflow the int that a 16-bit id promotes to. Id 5 at
    // ratio 32768 gives 5 * 65536 + 32768 = 360448.
    const uint32_t key = uint32_t(id) << 16 | ratio;
    if (auto found = morphCache.find(key); found != morphCache.end()) return found->second;
    ParsedShape parsed;
    const auto tag = index.tags.find(id);
    if (tag == index.tags.end() || !readMorphShape(tag->second, ratio / 65535.0, parsed)) {
        SDL_Log("Import: morph shape %u could not be read", unsigned(id));
        parsed.groups.clear();
    }
    return morphCache.emplace(key, std::move(parsed)).first->second;
}

const TimelineData* Rasterizer::Impl::spriteTimeline(uint16_t id) {
    if (auto found = spriteCache.find(id); found != spriteCache.end()) return &found->second;
    const auto tag = index.tags.find(id);
    if (tag == index.tags.end() || tag->second.code != 39 || tag->second.length < 4) return nullptr;
    const Tag& sprite = tag->second;
    // The sprite's own tags start at byte 4, behind its frame count in bytes 2 and 3; hence the
    // length check above.
    TimelineData timeline = parseTimeline(sprite.data, 4, sprite.length, readU16(sprite.data + 2));
    return &spriteCache.emplace(id, std::move(timeline)).first->second;
}

const Bitmap* Rasterizer::Impl::bitmap(uint16_t id) {
    // Held through the decode, so that no bitmap is decoded twice.
    std::lock_guard<std::mutex> lock(bitmapMutex);
    auto found = bitmapCache.find(id);
    if (found == bitmapCache.end()) found = bitmapCache.emplace(id, decodeBitmap(id)).first;
    // Still valid once the lock is released, as the map owns the Bitmap through a unique_ptr.
    return found->second.get();
}

std::unique_ptr<Bitmap> Rasterizer::Impl::decodeBitmap(uint16_t id) {
    const auto tag = index.tags.find(id);
    if (tag == index.tags.end()) return nullptr;
    switch (tag->second.code) {
    case 20:
    case 36:
        return decodeLossless(tag->second, &bitmaps);
    case 6:
    case 21:
    case 35:
    case 90:
        return decodeJpegBits(id, tag->second, jpegTables, &bitmaps);
    default:
        return nullptr;
    }
}

}  // namespace swfimport
