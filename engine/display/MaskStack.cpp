#include "MaskStack.h"

#include <algorithm>

#include <SDL3/SDL.h>

namespace engine {
namespace {

void destroyTargets(MaskStack::Level& level) {
    if (level.content) SDL_DestroyTexture(level.content);
    if (level.maskTarget) SDL_DestroyTexture(level.maskTarget);
    level.content = level.maskTarget = nullptr;
}

// The current target's pixels as SDL_PIXELFORMAT_RGBA8888, the format of the
// level targets; null when they cannot be read.
SDL_Surface* readTarget(SDL_Renderer* renderer) {
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    if (!read) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA8888);
    SDL_DestroySurface(read);
    return converted;
}

// What drawing the mask target over the content does where the renderer has
// the blend mode for it: every channel of the (premultiplied) content times
// the mask's alpha.
void multiplyByAlpha(SDL_Surface* content, const SDL_Surface* mask) {
    const int w = std::min(content->w, mask->w), h = std::min(content->h, mask->h);
    for (int y = 0; y < h; ++y) {
        auto* c = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(content->pixels) + size_t(y) * size_t(content->pitch));
        const auto* m =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(mask->pixels) + size_t(y) * size_t(mask->pitch));
        for (int x = 0; x < w; ++x) {
            const uint32_t a = m[x] & 0xFF;
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t channel = (c[x] >> shift) & 0xFF;
                out |= ((channel * a + 127) / 255) << shift;
            }
            c[x] = out;
        }
    }
}

}  // namespace

MaskStack::~MaskStack() { releaseTextures(); }

void MaskStack::releaseTextures() {
    for (Level& level : levels) destroyTargets(level);
    levels.clear();
}

bool MaskStack::prepare(SDL_Renderer* renderer, Level& level) const {
    if (level.content && level.maskTarget && level.width == targetWidth && level.height == targetHeight)
        return true;
    destroyTargets(level);
    level.content =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, targetWidth, targetHeight);
    level.maskTarget =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, targetWidth, targetHeight);
    if (!level.content || !level.maskTarget) {
        destroyTargets(level);
        return false;
    }
    level.width = targetWidth;
    level.height = targetHeight;
    // Drawn over the content, the mask multiplies colour and alpha below it by its own alpha.
    const SDL_BlendMode multiplyByMaskAlpha = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    level.maskOnCpu = !SDL_SetTextureBlendMode(level.maskTarget, multiplyByMaskAlpha);
    SDL_SetTextureBlendMode(level.content, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    return true;
}

void MaskStack::drawMasked(SDL_Renderer* renderer, const Draw& content, const Draw& mask) {
    SDL_Texture* current = SDL_GetRenderTarget(renderer);
    const bool nested = current && depth > 0;
    if (current && depth == 0) {
        content(Affine{});
        return;
    }
    if (!nested) {
        int w = 0, h = 0;
        SDL_RendererLogicalPresentation mode;
        SDL_FRect output;
        if (!SDL_GetRenderLogicalPresentation(renderer, &w, &h, &mode) || w < 1 || h < 1 ||
            !SDL_GetRenderLogicalPresentationRect(renderer, &output)) {
            content(Affine{});
            return;
        }
        logicalWidth = w;
        logicalHeight = h;
        targetWidth = std::max(1, int(output.w));
        targetHeight = std::max(1, int(output.h));
    }

    // Levels deeper down may grow the vector while the callbacks run: the
    // level is found again by its index after each of them.
    const size_t index = size_t(depth);
    if (levels.size() <= index) levels.resize(index + 1);
    if (!prepare(renderer, levels[index])) {
        content(Affine{});
        return;
    }
    const Affine toPixels = nested ? Affine{}
                                   : Affine{float(targetWidth) / float(logicalWidth), 0, 0,
                                            float(targetHeight) / float(logicalHeight), 0, 0};

    ++depth;
    SDL_SetRenderTarget(renderer, levels[index].maskTarget);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    mask(toPixels);
    SDL_Surface* maskPixels = levels[index].maskOnCpu ? readTarget(renderer) : nullptr;

    SDL_SetRenderTarget(renderer, levels[index].content);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    content(toPixels);
    const Level& level = levels[index];
    SDL_Surface* contentPixels = nullptr;
    if (!level.maskOnCpu)
        SDL_RenderTexture(renderer, level.maskTarget, nullptr, nullptr);
    else if (maskPixels)
        contentPixels = readTarget(renderer);

    --depth;
    SDL_SetRenderTarget(renderer, current);
    if (contentPixels) {
        multiplyByAlpha(contentPixels, maskPixels);
        SDL_UpdateTexture(level.content, nullptr, contentPixels->pixels, contentPixels->pitch);
        SDL_DestroySurface(contentPixels);
    }
    if (maskPixels) SDL_DestroySurface(maskPixels);
    if (nested) {
        SDL_RenderTexture(renderer, level.content, nullptr, nullptr);
    } else {
        const SDL_FRect stage{0, 0, float(logicalWidth), float(logicalHeight)};
        SDL_RenderTexture(renderer, level.content, nullptr, &stage);
    }
}

}  // namespace engine
