#pragma once
// Masked drawing: the content keeps its pixels only where the mask has alpha
// (scaled by it), and the result lands in the target the caller was drawing
// to. The work covers the mask's bounds (clipped to the target), measured
// first by a pass of the mask that draws nothing, in buffers kept between
// frames: a pair of render targets per nesting level, grown to the largest
// bounds yet, where the renderer has the blend mode that multiplies by the
// mask's alpha; on SDL's software renderer, which has none, the window's own
// pixels, composed on the CPU. Main thread only.

#include <SDL3/SDL_rect.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "FrameDigest.h"
#include "RenderContext.h"
#include "Transform.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class MaskStack {
public:
    // Draws into whatever target is current; the argument maps the caller's
    // coordinates to that target's pixels.
    using Draw = std::function<void(const Affine&)>;

    struct Level {
        SDL_Texture* content = nullptr;     // premultiplied colour
        SDL_Texture* maskTarget = nullptr;  // drawn over content, multiplies it by its alpha
        int32_t width = 0, height = 0;      // of both targets
        SDL_Rect area{};                    // the bounds being drawn, in the pixels of the target below
        // The software renderer's: the window's pixels under the bounds
        // before the content, and the mask's coverage there.
        std::vector<uint32_t> under;
        std::vector<uint8_t> coverage;
    };

    std::vector<Level> levels;  // one per nesting level, made on first need
    uint64_t depth = 0;         // masks being drawn right now
    int32_t targetWidth = 0, targetHeight = 0;    // pixels: the presentation's output rectangle
    int32_t logicalWidth = 0, logicalHeight = 0;  // the renderer's logical presentation

    MaskStack() = default;
    ~MaskStack();
    MaskStack(const MaskStack&) = delete;
    MaskStack& operator=(const MaskStack&) = delete;

    // The content masked by the mask. Drawn unmasked when something else is
    // drawing into a texture of its own, when the window has no logical
    // presentation, or when the targets cannot be made; nothing is drawn
    // where the mask covers nothing.
    void drawMasked(SDL_Renderer* renderer, const Draw& content, const Draw& mask);

    // Destroys the targets of every level; call it before the renderer goes.
    void releaseTextures();
    // After a reset of the renderer that took every texture, drops the
    // targets, which are made again at the next mask. Their pixels live for
    // one mask only, so a reset of the render targets takes nothing.
    void recover(RenderReset reset) {
        if (reset == RenderReset::Device) releaseTextures();
    }

    // While a mask's bounds are measured, drawing calls draw nothing and
    // report here what they would cover instead.
    bool measuring() const { return measuring_; }
    void cover(const DigestBounds& bounds) { measured_.cover(bounds); }
    // Something whose extent is not known here (a text): the whole target.
    void coverAll() { coversAll_ = true; }

private:
    // Reads the window's logical presentation; false when it has none.
    bool readPresentation(SDL_Renderer* renderer);
    // The whole pixels that the mask drawn under `toTarget` covers, padded by
    // one and cut to `limit`; empty when it covers nothing there.
    std::optional<SDL_Rect> measure(const Draw& mask, const Affine& toTarget, const SDL_Rect& limit);
    void drawInTargets(SDL_Renderer* renderer, SDL_Texture* current, const Draw& content, const Draw& mask);
    void drawOnSurface(SDL_Renderer* renderer, SDL_Surface* surface, const Draw& content, const Draw& mask);
    // Makes the level's targets hold at least `width` x `height` pixels; false when they cannot be made.
    static bool prepare(SDL_Renderer* renderer, Level& level, int32_t width, int32_t height);

    SDL_FRect output_{};  // the presentation's output rectangle in window pixels
    bool measuring_ = false;
    bool coversAll_ = false;
    DigestBounds measured_;
};

}  // namespace engine
