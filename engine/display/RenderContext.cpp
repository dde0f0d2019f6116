#include "RenderContext.h"

#include <algorithm>

#include <SDL3/SDL.h>

#include "ShapeTextures.h"
#include "SymbolLibrary.h"

namespace engine {

void drawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Affine& transform, const Quad& quad, float r,
              float g, float b, float a) {
    const SDL_FColor color{std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                           std::clamp(a, 0.0f, 1.0f)};
    SDL_Vertex v[4];
    const float xs[4] = {quad.x0, quad.x1, quad.x1, quad.x0};
    const float ys[4] = {quad.y0, quad.y0, quad.y1, quad.y1};
    const float us[4] = {quad.u0, quad.u1, quad.u1, quad.u0};
    const float vs[4] = {quad.v0, quad.v0, quad.v1, quad.v1};
    for (int i = 0; i < 4; ++i) {
        transform.map(xs[i], ys[i], v[i].position.x, v[i].position.y);
        v[i].color = color;
        v[i].tex_coord = {us[i], vs[i]};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
}

void RenderContext::drawShape(uint16_t id, const Affine& transform, const ColorTransform& color) const {
    if (!library || !shapes) return;
    const ShapeBounds* bounds = library->findShape(id);
    if (!bounds) return;
    SDL_Texture* texture = grayscale ? shapes->getGray(id) : shapes->get(id);
    if (!texture) return;
    float w = 0, h = 0;
    SDL_GetTextureSize(texture, &w, &h);
    // The picture may reach past the bounds by up to a pixel: its size, not
    // the bounds' width and height, sets the quad.
    const float n = float(shapes->scale);
    const Quad quad{bounds->x, bounds->y, bounds->x + w / n, bounds->y + h / n};
    drawQuad(renderer, texture, transform, quad, color.rMul, color.gMul, color.bMul, color.aMul);
    if (color.rAdd > 0 || color.gAdd > 0 || color.bAdd > 0)
        if (SDL_Texture* white = shapes->getWhite(id))
            drawQuad(renderer, white, transform, quad, color.rAdd, color.gAdd, color.bAdd, color.aMul);
}

}  // namespace engine
