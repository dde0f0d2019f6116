#pragma once
// Masked drawing through pairs of render targets, one pair per nesting level:
// the mask is drawn into one target, the content into the other, the content
// keeps its pixels only where the mask has alpha (scaled by it), and the
// result lands in the target the caller was drawing to. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "Transform.h"

struct SDL_Renderer;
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
        int32_t width = 0, height = 0;
        // The renderer refused the mask's blend mode (SDL's software renderer
        // does): the content is multiplied by the mask's alpha on the CPU.
        bool maskOnCpu = false;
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
    // presentation, or when the targets cannot be made.
    void drawMasked(SDL_Renderer* renderer, const Draw& content, const Draw& mask);

    // Destroys the targets of every level; call it before the renderer goes.
    void releaseTextures();

private:
    // Makes the level's targets at the current target size; false when they cannot be made.
    bool prepare(SDL_Renderer* renderer, Level& level) const;
};

}  // namespace engine
