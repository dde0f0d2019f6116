#include "StretchedCopies.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>

#include <SDL3/SDL.h>

#include "RenderContext.h"

namespace engine {

namespace {

// The property of a picture whose destruction drops its copies.
constexpr const char* kCopiesProperty = "ombrin.stretched";

// A texture's blend mode, colour and alpha, which a draw of it applies.
struct Look {
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    float r = 1, g = 1, b = 1, a = 1;

    explicit Look(SDL_Texture* texture) {
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_GetTextureColorModFloat(texture, &r, &g, &b);
        SDL_GetTextureAlphaModFloat(texture, &a);
    }
    Look(SDL_BlendMode mode, float red, float green, float blue, float alpha)
        : blend(mode), r(red), g(green), b(blue), a(alpha) {}
    void applyTo(SDL_Texture* texture) const {
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorModFloat(texture, r, g, b);
        SDL_SetTextureAlphaModFloat(texture, a);
    }
};

// Whether the software renderer, without a clip rectangle, stretches the
// region whole and only then cuts it to what the target shows, as drawing a
// stretched copy of it does. It does so for a draw that reaches past the
// target's edges; one inside the target that its viewport cuts it stretches
// from a part of the region instead, which places the pixels otherwise.
bool stretchedWhole(SDL_Renderer* renderer, const SDL_FRect& to, float unitX, float unitY, int width, int height) {
    if (SDL_RenderViewportSet(renderer)) return false;
    int outputW = 0, outputH = 0, logicalW = 0, logicalH = 0;
    SDL_RendererLogicalPresentation presentation = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (!SDL_GetCurrentRenderOutputSize(renderer, &outputW, &outputH) ||
        !SDL_GetRenderLogicalPresentation(renderer, &logicalW, &logicalH, &presentation))
        return false;
    SDL_FRect stage{0, 0, static_cast<float>(outputW), static_cast<float>(outputH)};
    if (presentation != SDL_LOGICAL_PRESENTATION_DISABLED && !SDL_GetRenderLogicalPresentationRect(renderer, &stage))
        return false;
    // The viewport in pixels, and the draw's place in the target, as the
    // renderer works them out.
    const int left = static_cast<int>(std::floor(stage.x)), top = static_cast<int>(std::floor(stage.y));
    const int x = static_cast<int>(to.x * unitX) + left, y = static_cast<int>(to.y * unitY) + top;
    if (x < 0 || y < 0 || x + width > outputW || y + height > outputH) return true;
    return x >= left && y >= top && x + width <= left + static_cast<int>(stage.w) &&
           y + height <= top + static_cast<int>(stage.h);
}

}  // namespace

std::size_t StretchedCopies::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<uint32_t>{}(key.source);
    for (const int value : {key.x, key.y, key.w, key.h, key.width, key.height})
        hash = hash * 1000003u ^ std::hash<int>{}(value);
    return hash;
}

StretchedCopies::~StretchedCopies() { clear(); }

void StretchedCopies::draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& from,
                           const SDL_FRect& asked) {
    if (!isSoftwareRenderer(renderer)) {
        SDL_RenderTexture(renderer, texture, &from, &asked);
        return;
    }
    float unitX = 1, unitY = 1;
    pixelsPerUnit(renderer, unitX, unitY);
    const SDL_FRect to = placedOnPixels(asked, unitX, unitY);
    const auto asAsked = [&] { SDL_RenderTexture(renderer, texture, &from, &to); };
    // Only pictures that never change are kept; the copies are made as the
    // renderer stretches with linear filtering.
    SDL_ScaleMode scaleMode = SDL_SCALEMODE_NEAREST;
    if (!texture || !SDL_GetTextureScaleMode(texture, &scaleMode) || scaleMode != SDL_SCALEMODE_LINEAR ||
        SDL_GetNumberProperty(SDL_GetTextureProperties(texture), SDL_PROP_TEXTURE_ACCESS_NUMBER, -1) !=
            SDL_TEXTUREACCESS_STATIC)
        return asAsked();
    // The region and its size in the target's pixels, cut to whole pixels
    // as the renderer cuts them.
    SDL_FRect region{0, 0, static_cast<float>(texture->w), static_cast<float>(texture->h)};
    if (!SDL_GetRectIntersectionFloat(&from, &region, &region)) return asAsked();
    const Key key{SDL_GetTextureProperties(texture),
                  static_cast<int>(region.x),
                  static_cast<int>(region.y),
                  static_cast<int>(region.w),
                  static_cast<int>(region.h),
                  static_cast<int>(to.w * unitX),
                  static_cast<int>(to.h * unitY)};
    if (key.source == 0 || (key.w == key.width && key.h == key.height) || key.w <= 0 || key.h <= 0 ||
        key.width <= 0 || key.height <= 0 || !stretchedWhole(renderer, to, unitX, unitY, key.width, key.height))
        return asAsked();

    auto found = copies_.find(key);
    if (found == copies_.end()) {
        const std::size_t bytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
        if (bytes > budget_ || !follow(key.source)) return asAsked();
        MemoryBudget::Charge charge;
        if (!chargeTo(memory_, charge, bytes, "a stretched copy of a sheet", [this, key] {
                evict(copies_.find(key));
                return true;
            }))
            return asAsked();
        SDL_Texture* copy = stretch(renderer, texture, key);
        if (!copy) return asAsked();
        while (bytes_ + bytes > budget_ && !recent_.empty()) evict(copies_.find(recent_.back()));
        recent_.push_front(key);
        found = copies_.emplace(key, Copy{copy, bytes, recent_.begin(), std::move(charge)}).first;
        bytes_ += bytes;
    } else {
        recent_.splice(recent_.begin(), recent_, found->second.age);
        found->second.charge.touch();
    }
    SDL_Texture* copy = found->second.texture;
    Look(texture).applyTo(copy);
    SDL_RenderTexture(renderer, copy, nullptr, &to);
}

SDL_Texture* StretchedCopies::stretch(SDL_Renderer* renderer, SDL_Texture* texture, const Key& key) {
    // Of the texture's own format, so that the renderer stretches into it
    // directly, as it stretches into a surface of its own for a draw.
    SDL_Texture* copy = SDL_CreateTexture(renderer, texture->format, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (!copy) return nullptr;
    const Look look(texture);
    Look(SDL_BLENDMODE_NONE, 1, 1, 1, 1).applyTo(texture);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    const SDL_FRect region{static_cast<float>(key.x), static_cast<float>(key.y), static_cast<float>(key.w),
                           static_cast<float>(key.h)};
    const bool drawn = SDL_SetRenderTarget(renderer, copy) && SDL_RenderTexture(renderer, texture, &region, nullptr);
    SDL_SetRenderTarget(renderer, target);
    look.applyTo(texture);
    if (drawn) return copy;
    SDL_DestroyTexture(copy);
    return nullptr;
}

void StretchedCopies::evict(std::unordered_map<Key, Copy, KeyHash>::iterator copy) {
    SDL_DestroyTexture(copy->second.texture);
    bytes_ -= copy->second.bytes;
    recent_.erase(copy->second.age);
    copies_.erase(copy);
}

bool StretchedCopies::follow(uint32_t source) {
    if (followed_.count(source)) return true;
    // SDL runs the cleanup when the source's properties go with it; a
    // failed setting runs it at once.
    const auto gone = [](void* copies, void* value) {
        static_cast<StretchedCopies*>(copies)->dropCopiesOf(uint32_t(reinterpret_cast<std::uintptr_t>(value)));
    };
    followed_.insert(source);
    if (SDL_SetPointerPropertyWithCleanup(source, kCopiesProperty, reinterpret_cast<void*>(std::uintptr_t(source)),
                                          gone, this))
        return true;
    followed_.erase(source);
    return false;
}

void StretchedCopies::dropCopiesOf(uint32_t source) {
    followed_.erase(source);
    for (auto copy = copies_.begin(); copy != copies_.end();) {
        const auto next = std::next(copy);
        if (copy->first.source == source) evict(copy);
        copy = next;
    }
}

void StretchedCopies::clear() {
    for (const auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
    copies_.clear();
    recent_.clear();
    bytes_ = 0;
    // The sources that live on no longer call back here; clearing the
    // property runs the cleanup, which now finds nothing to drop.
    for (const uint32_t source : std::exchange(followed_, {})) SDL_ClearProperty(source, kCopiesProperty);
}

}  // namespace engine
