#pragma once
// Flat shapes drawn with SDL's geometry calls in output pixels, for the
// program's own interface (launcher, options overlay, touch buttons): discs,
// rings, capsules, gradients and frames in RGBA colours of 0 to 1.

#include <SDL3/SDL_render.h>

#include <span>

namespace engine {

inline constexpr SDL_FColor kWhite{1, 1, 1, 1};

// An untextured vertex.
SDL_Vertex vertex(float x, float y, SDL_FColor color);

SDL_FColor withAlpha(SDL_FColor color, float alpha);
// Each of red, green and blue times `factor`, at most 1; alpha kept.
SDL_FColor scaled(SDL_FColor color, float factor);

// Untextured triangles (`indices` may be null), in the draw blend mode. On a
// renderer that makes a program for each kind of drawing when a draw first
// asks for it (Mesa's llvmpipe compiles each with LLVM in milliseconds, and
// its shader cache on disk keeps only a part of that), they are drawn from a
// white pixel: the program of textured triangles, which a screen's pictures
// make anyway, draws them in the same colours.
void drawTriangles(SDL_Renderer* renderer, const SDL_Vertex* vertices, int count, const int* indices,
                   int indexCount);
// The device lost every texture: the white pixel is made again when next
// drawn from.
void forgetWhitePixel(SDL_Renderer* renderer);

// The triangles from `centre` to each pair of neighbouring points of `rim`,
// and from the last point back to the first when `closed`.
void drawFan(SDL_Renderer* renderer, SDL_FPoint centre, std::span<const SDL_FPoint> rim, bool closed,
             SDL_FColor color);
// A fan of `segments` triangles.
void drawDisc(SDL_Renderer* renderer, float cx, float cy, float radius, int segments, SDL_FColor color);
// A strip of `segments` quads inside the circle of `radius`.
void drawRing(SDL_Renderer* renderer, float cx, float cy, float radius, float thickness, int segments,
              SDL_FColor color);
// A rectangle with semicircular ends whose radius is half its smaller side:
// a fan from its centre through 21 points on each end.
void drawCapsule(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_FColor color);

// Rectangles fill the pixels their triangles would, as SDL's rectangles:
// SDL's software renderer fills those straight into the target, where it
// blends a triangle through a buffer of its size and works its colours out
// pixel by pixel.
void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_FColor color);
// From `top` at the upper edge to `bottom` at the lower one, a flat line of
// each row's colour.
void fillVerticalGradient(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_FColor top, SDL_FColor bottom);
// Four filled rectangles of `thickness` inside the rectangle's edge.
void drawFrame(SDL_Renderer* renderer, const SDL_FRect& rect, float thickness, SDL_FColor color);

// Runs `draw` in output pixels: the logical presentation is switched off
// around it. SDL sends a viewport to the renderer only when one is set, not
// when the presentation changes: without setting it, drawing after the
// stage's would stay offset by the letterbox and clipped to the stage.
template <typename Draw>
inline void inOutputPixels(SDL_Renderer* renderer, Draw&& draw) {
    int width = 0;
    int height = 0;
    SDL_RendererLogicalPresentation presentation = SDL_LOGICAL_PRESENTATION_DISABLED;
    SDL_GetRenderLogicalPresentation(renderer, &width, &height, &presentation);
    SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    SDL_SetRenderViewport(renderer, nullptr);
    draw();
    SDL_SetRenderLogicalPresentation(renderer, width, height, presentation);
    SDL_SetRenderViewport(renderer, nullptr);
}

}  // namespace engine
