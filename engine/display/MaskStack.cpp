#include "MaskStack.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "RenderContext.h"

namespace engine {
namespace {

void destroyTargets(MaskStack::Level& level) {
    if (level.content) SDL_DestroyTexture(level.content);
    if (level.maskTarget) SDL_DestroyTexture(level.maskTarget);
    level.content = level.maskTarget = nullptr;
    level.width = level.height = 0;
}

// The pixels the software renderer draws into: the window's surface, or the
// surface it was made for.
SDL_Surface* outputSurface(SDL_Renderer* renderer) {
    if (auto* surface = static_cast<SDL_Surface*>(
            SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_SURFACE_POINTER, nullptr)))
        return surface;
    SDL_Window* window = SDL_GetRenderWindow(renderer);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_GetRectIntersection(&a, &b, &out)) return {};
    return out;
}

// Direct access to a surface's pixels, flushed of the renderer's queued
// drawing first.
class SurfacePixels {
public:
    SurfacePixels(SDL_Renderer* renderer, SDL_Surface* surface) : surface_(surface) {
        SDL_FlushRenderer(renderer);
        locked_ = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface);
    }
    ~SurfacePixels() {
        if (locked_) SDL_UnlockSurface(surface_);
    }
    SurfacePixels(const SurfacePixels&) = delete;
    SurfacePixels& operator=(const SurfacePixels&) = delete;

    uint32_t* row(int y, int x) const {
        auto* bytes = static_cast<uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
        return reinterpret_cast<uint32_t*>(bytes) + x;
    }
    void fill(const SDL_Rect& area, uint32_t value) const {
        for (int y = 0; y < area.h; ++y) std::fill_n(row(area.y + y, area.x), area.w, value);
    }
    void copyOut(const SDL_Rect& area, std::vector<uint32_t>& to) const {
        for (int y = 0; y < area.h; ++y)
            std::copy_n(row(area.y + y, area.x), area.w, to.data() + size_t(y) * size_t(area.w));
    }
    void copyIn(const SDL_Rect& area, const std::vector<uint32_t>& from) const {
        for (int y = 0; y < area.h; ++y)
            std::copy_n(from.data() + size_t(y) * size_t(area.w), area.w, row(area.y + y, area.x));
    }

private:
    SDL_Surface* surface_;
    bool locked_ = false;
};

// under + (over - under) x coverage / 255 in each byte, rounded.
uint32_t mix(uint32_t under, uint32_t over, uint32_t coverage) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int u = int((under >> shift) & 0xFF), o = int((over >> shift) & 0xFF);
        const int step = (o - u) * int(coverage);
        out |= uint32_t(u + (step + (step >= 0 ? 127 : -127)) / 255) << shift;
    }
    return out;
}

}  // namespace

MaskStack::~MaskStack() { releaseTextures(); }

void MaskStack::releaseTextures() {
    for (Level& level : levels) destroyTargets(level);
    levels.clear();
}

bool MaskStack::readPresentation(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode;
    if (!SDL_GetRenderLogicalPresentation(renderer, &w, &h, &mode) || w < 1 || h < 1 ||
        !SDL_GetRenderLogicalPresentationRect(renderer, &output_))
        return false;
    logicalWidth = w;
    logicalHeight = h;
    targetWidth = std::max(1, int(output_.w));
    targetHeight = std::max(1, int(output_.h));
    return true;
}

std::optional<SDL_Rect> MaskStack::measure(const Draw& mask, const Affine& toTarget, const SDL_Rect& limit) {
    measured_ = {};
    coversAll_ = false;
    measuring_ = true;
    mask(toTarget);
    measuring_ = false;
    if (coversAll_) return limit.w > 0 && limit.h > 0 ? std::optional(limit) : std::nullopt;
    if (measured_.empty()) return std::nullopt;
    // Far past the target the floats are cut before they become whole numbers.
    const auto whole = [](float v) { return int(std::clamp(v, -1e9f, 1e9f)); };
    const int x0 = whole(std::floor(measured_.minX)), y0 = whole(std::floor(measured_.minY));
    const SDL_Rect covered{x0 - 1, y0 - 1, whole(std::ceil(measured_.maxX)) - x0 + 2,
                           whole(std::ceil(measured_.maxY)) - y0 + 2};
    const SDL_Rect area = intersection(covered, limit);
    if (area.w <= 0 || area.h <= 0) return std::nullopt;
    return area;
}

bool MaskStack::prepare(SDL_Renderer* renderer, Level& level, int32_t width, int32_t height) {
    if (level.content && level.maskTarget && level.width >= width && level.height >= height) return true;
    // Grown to hold the larger of the old and new bounds in each direction,
    // so that bounds changing shape do not make them again and again.
    width = std::max(width, level.width);
    height = std::max(height, level.height);
    destroyTargets(level);
    level.content = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
    level.maskTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
    // Drawn over the content, the mask multiplies colour and alpha below it by its own alpha.
    const SDL_BlendMode multiplyByMaskAlpha = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (!level.content || !level.maskTarget || !SDL_SetTextureBlendMode(level.maskTarget, multiplyByMaskAlpha)) {
        destroyTargets(level);
        return false;
    }
    SDL_SetTextureBlendMode(level.content, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    level.width = width;
    level.height = height;
    return true;
}

void MaskStack::drawMasked(SDL_Renderer* renderer, const Draw& content, const Draw& mask) {
    // Measuring an outer mask: what a mask inside it masks counts whole.
    if (measuring_) {
        content(Affine{});
        return;
    }
    // Drawn on the window only: a texture set as the target at the first
    // level is something else's (a capture, a baked sheet). The software
    // renderer composes them in the window's pixels.
    SDL_Texture* current = SDL_GetRenderTarget(renderer);
    const bool software = isSoftwareRenderer(renderer);
    SDL_Surface* surface = software && !current ? outputSurface(renderer) : nullptr;
    if ((current && depth == 0) || (depth == 0 && !readPresentation(renderer)) ||
        (software && (!surface || SDL_BYTESPERPIXEL(surface->format) != 4))) {
        content(Affine{});
        return;
    }
    if (surface)
        drawOnSurface(renderer, surface, content, mask);
    else
        drawInTargets(renderer, current, content, mask);
}

void MaskStack::drawInTargets(SDL_Renderer* renderer, SDL_Texture* current, const Draw& content, const Draw& mask) {
    const bool nested = depth > 0;
    // Nested, the caller draws in the pixels of the outer level's content already.
    const Affine toPixels = nested ? Affine{}
                                   : Affine{float(targetWidth) / float(logicalWidth), 0, 0,
                                            float(targetHeight) / float(logicalHeight), 0, 0};
    const SDL_Rect limit = nested ? SDL_Rect{0, 0, levels[depth - 1].area.w, levels[depth - 1].area.h}
                                  : SDL_Rect{0, 0, targetWidth, targetHeight};
    const std::optional<SDL_Rect> area = measure(mask, toPixels, limit);
    if (!area) return;

    // Levels deeper down may grow the vector while the callbacks run: the
    // level is found again by its index after each of them.
    const size_t index = size_t(depth);
    if (levels.size() <= index) levels.resize(index + 1);
    if (!prepare(renderer, levels[index], area->w, area->h)) {
        content(Affine{});
        return;
    }
    levels[index].area = *area;
    const Affine toArea = Affine{1, 0, 0, 1, -float(area->x), -float(area->y)} * toPixels;
    const SDL_FRect used{0, 0, float(area->w), float(area->h)};
    // Only the part the bounds use is cleared: the rest is never shown.
    const auto clearUsed = [&] {
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer, &blend);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer, &used);
        SDL_SetRenderDrawBlendMode(renderer, blend);
    };

    ++depth;
    SDL_SetRenderTarget(renderer, levels[index].maskTarget);
    clearUsed();
    mask(toArea);
    SDL_SetRenderTarget(renderer, levels[index].content);
    clearUsed();
    content(toArea);
    SDL_RenderTexture(renderer, levels[index].maskTarget, &used, &used);
    --depth;

    SDL_SetRenderTarget(renderer, current);
    const float toUnitsX = nested ? 1 : float(logicalWidth) / float(targetWidth);
    const float toUnitsY = nested ? 1 : float(logicalHeight) / float(targetHeight);
    const SDL_FRect shown{float(area->x) * toUnitsX, float(area->y) * toUnitsY, float(area->w) * toUnitsX,
                          float(area->h) * toUnitsY};
    SDL_RenderTexture(renderer, levels[index].content, &used, &shown);
}

void MaskStack::drawOnSurface(SDL_Renderer* renderer, SDL_Surface* surface, const Draw& content, const Draw& mask) {
    const SDL_PixelFormatDetails* format = SDL_GetPixelFormatDetails(surface->format);
    if (!format) {
        content(Affine{});
        return;
    }
    // Everything is drawn where it shows, in the window's logical units, and
    // kept inside the mask's bounds by the clip rectangle.
    const bool clipping = SDL_RenderClipEnabled(renderer);
    SDL_Rect callerClip{0, 0, logicalWidth, logicalHeight};
    if (clipping) SDL_GetRenderClipRect(renderer, &callerClip);
    const std::optional<SDL_Rect> units =
        measure(mask, Affine{}, intersection(callerClip, SDL_Rect{0, 0, logicalWidth, logicalHeight}));
    if (!units) return;
    const float scaleX = output_.w / float(logicalWidth), scaleY = output_.h / float(logicalHeight);
    const int x0 = int(std::floor(output_.x + float(units->x) * scaleX)) - 1;
    const int y0 = int(std::floor(output_.y + float(units->y) * scaleY)) - 1;
    const int x1 = int(std::ceil(output_.x + float(units->x + units->w) * scaleX)) + 1;
    const int y1 = int(std::ceil(output_.y + float(units->y + units->h) * scaleY)) + 1;
    const SDL_Rect area = intersection(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, SDL_Rect{0, 0, surface->w, surface->h});
    if (area.w <= 0 || area.h <= 0) return;

    const size_t index = size_t(depth);
    if (levels.size() <= index) levels.resize(index + 1);
    const size_t pixels = size_t(area.w) * size_t(area.h);
    levels[index].area = area;
    levels[index].under.resize(std::max(levels[index].under.size(), pixels));
    levels[index].coverage.resize(std::max(levels[index].coverage.size(), pixels));
    const uint32_t greenShift = format->Gshift;
    const auto green = [greenShift](uint32_t pixel) { return int((pixel >> greenShift) & 0xFF); };

    SDL_SetRenderClipRect(renderer, &*units);
    ++depth;
    SurfacePixels(renderer, surface).copyOut(area, levels[index].under);
    // The mask drawn over black and over white: where it covers c, what
    // shows of the white below is 1 - c, whatever the mask's colours.
    SurfacePixels(renderer, surface).fill(area, 0);
    mask(Affine{});
    {
        const SurfacePixels onBlack(renderer, surface);
        for (int y = 0; y < area.h; ++y) {
            const uint32_t* row = onBlack.row(area.y + y, area.x);
            uint8_t* coverage = levels[index].coverage.data() + size_t(y) * size_t(area.w);
            for (int x = 0; x < area.w; ++x) coverage[x] = uint8_t(green(row[x]));
        }
        onBlack.fill(area, 0xFFFFFFFF);
    }
    mask(Affine{});
    {
        const SurfacePixels onWhite(renderer, surface);
        for (int y = 0; y < area.h; ++y) {
            const uint32_t* row = onWhite.row(area.y + y, area.x);
            uint8_t* coverage = levels[index].coverage.data() + size_t(y) * size_t(area.w);
            for (int x = 0; x < area.w; ++x)
                coverage[x] = uint8_t(std::clamp(255 - (green(row[x]) - coverage[x]), 0, 255));
        }
        onWhite.copyIn(area, levels[index].under);
    }
    content(Affine{});
    --depth;
    SDL_SetRenderClipRect(renderer, clipping ? &callerClip : nullptr);

    const SurfacePixels drawn(renderer, surface);
    const Level& level = levels[index];
    for (int y = 0; y < area.h; ++y) {
        uint32_t* row = drawn.row(area.y + y, area.x);
        const uint32_t* under = level.under.data() + size_t(y) * size_t(area.w);
        const uint8_t* coverage = level.coverage.data() + size_t(y) * size_t(area.w);
        for (int x = 0; x < area.w; ++x) {
            if (coverage[x] == 255) continue;
            row[x] = coverage[x] == 0 ? under[x] : mix(under[x], row[x], coverage[x]);
        }
    }
}

}  // namespace engine
