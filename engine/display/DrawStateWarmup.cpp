#include "DrawStateWarmup.h"

#include <SDL3/SDL.h>

#include "RenderContext.h"

namespace engine {

namespace {

// llvmpipe keys its programs on whether a picture's sides are powers of two:
// most pictures' are not, glyph pages' and tile strips' heights often are.
enum class Sides { other, powerOfTwoHigh };

struct DrawState {
    bool intoPicture;  // into a render target, else into the window
    bool solid;        // a solid colour, else a picture
    SDL_BlendMode blend;
    SDL_ScaleMode filter;
    Sides sides;
};

// What a level's start and frames draw with, each line once.
constexpr DrawState kStates[] = {
    // Baking sheets and composing masks: shapes blended.
    {true, false, SDL_BLENDMODE_BLEND, SDL_SCALEMODE_LINEAR, Sides::other},
    {true, false, SDL_BLENDMODE_BLEND, SDL_SCALEMODE_LINEAR, Sides::powerOfTwoHigh},
    // The tile layer: tiles copied unfiltered from the tile sheet.
    {true, false, SDL_BLENDMODE_BLEND_PREMULTIPLIED, SDL_SCALEMODE_NEAREST, Sides::other},
    {true, false, SDL_BLENDMODE_BLEND_PREMULTIPLIED, SDL_SCALEMODE_NEAREST, Sides::powerOfTwoHigh},
    // A kept backdrop: its fill and its backgrounds copied.
    {true, true, SDL_BLENDMODE_NONE, SDL_SCALEMODE_LINEAR, Sides::other},
    {true, false, SDL_BLENDMODE_NONE, SDL_SCALEMODE_LINEAR, Sides::other},
    {true, false, SDL_BLENDMODE_BLEND_PREMULTIPLIED, SDL_SCALEMODE_LINEAR, Sides::other},
    // The frame: fills, opaque copies, shapes and glyphs blended, sheets
    // and layers premultiplied.
    {false, true, SDL_BLENDMODE_NONE, SDL_SCALEMODE_LINEAR, Sides::other},
    {false, true, SDL_BLENDMODE_BLEND, SDL_SCALEMODE_LINEAR, Sides::other},
    {false, false, SDL_BLENDMODE_NONE, SDL_SCALEMODE_LINEAR, Sides::other},
    {false, false, SDL_BLENDMODE_NONE, SDL_SCALEMODE_LINEAR, Sides::powerOfTwoHigh},
    {false, false, SDL_BLENDMODE_BLEND, SDL_SCALEMODE_LINEAR, Sides::other},
    {false, false, SDL_BLENDMODE_BLEND, SDL_SCALEMODE_LINEAR, Sides::powerOfTwoHigh},
    {false, false, SDL_BLENDMODE_BLEND_PREMULTIPLIED, SDL_SCALEMODE_LINEAR, Sides::other},
    {false, false, SDL_BLENDMODE_BLEND_PREMULTIPLIED, SDL_SCALEMODE_LINEAR, Sides::powerOfTwoHigh},
};

void draw(SDL_Renderer* renderer, const DrawState& state, SDL_Texture* const (&pictures)[2]) {
    const SDL_FRect pixel{0, 0, 1, 1};
    if (state.solid) {
        SDL_SetRenderDrawBlendMode(renderer, state.blend);
        SDL_RenderFillRect(renderer, &pixel);
        return;
    }
    SDL_Texture* picture = pictures[state.sides == Sides::other ? 0 : 1];
    SDL_SetTextureBlendMode(picture, state.blend);
    SDL_SetTextureScaleMode(picture, state.filter);
    SDL_RenderTexture(renderer, picture, nullptr, &pixel);
}

SDL_Texture* transparentPicture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    const Uint32 texels[3 * 3] = {};
    if (picture) SDL_UpdateTexture(picture, nullptr, texels, width * int(sizeof(Uint32)));
    return picture;
}

}  // namespace

void warmDrawStates(SDL_Renderer* renderer) {
    if (!renderer || isSoftwareRenderer(renderer)) return;
    SDL_Texture* const pictures[2] = {transparentPicture(renderer, 3, 3), transparentPicture(renderer, 3, 2)};
    SDL_Texture* intoPicture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 3, 3);
    if (pictures[0] && pictures[1] && intoPicture) {
        SDL_Texture* const target = SDL_GetRenderTarget(renderer);
        const bool clipped = SDL_RenderClipEnabled(renderer);
        SDL_Rect clip{};
        SDL_GetRenderClipRect(renderer, &clip);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer, &blend);

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_SetRenderTarget(renderer, intoPicture);
        for (const DrawState& state : kStates)
            if (state.intoPicture) draw(renderer, state, pictures);
        SDL_SetRenderTarget(renderer, nullptr);
        const SDL_Rect corner{0, 0, 1, 1};
        SDL_SetRenderClipRect(renderer, &corner);
        for (const DrawState& state : kStates)
            if (!state.intoPicture) draw(renderer, state, pictures);
        // The programs are made when the draws run, not when they are queued.
        SDL_FlushRenderer(renderer);

        SDL_SetRenderClipRect(renderer, nullptr);
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderClipRect(renderer, clipped ? &clip : nullptr);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        SDL_SetRenderDrawBlendMode(renderer, blend);
    }
    SDL_DestroyTexture(intoPicture);
    for (SDL_Texture* picture : pictures) SDL_DestroyTexture(picture);
}

}  // namespace engine
