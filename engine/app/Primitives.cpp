/*
 * Draws flat-coloured shapes through an SDL renderer by two paths. Round shapes become triangle
 * lists, discs and capsules as fans around a centre and rings as strips, which end in one
 * SDL_RenderGeometry call; upright rectangles, frames and gradients are rounded to whole pixels
 * and filled with the draw colour, which is put back afterwards. Both paths blend with the
 * renderer's current draw blend mode, so the caller sets that first. The one state kept between
 * calls is a white texture stored in the renderer's properties.
 */
#include "Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "RenderContext.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// An odd count puts a point on the very tip of each end: of the points 0 to 20, point 10 lies
// halfway round.
constexpr int kCapsuleEndPoints = 21;

// The whole pixels a triangle of `rect` covers, as a rectangle that SDL
// fills alike on every renderer: SDL's software renderer cuts a triangle's
// corners to whole pixels, the others take the pixels whose middles it holds.
SDL_FRect coveredPixels(SDL_Renderer* renderer, const SDL_FRect& rect) {
    const bool software = isSoftwareRenderer(renderer);
    // An edge at 10.6 becomes 10 in software and ceil(10.1) = 11 elsewhere, since the middle of
    // pixel 10, at 10.5, lies outside.
    const auto edge = [software](float at) { return software ? std::trunc(at) : std::ceil(at - 0.5f); };
    const float left = edge(rect.x), top = edge(rect.y);
    // The size is the difference of the rounded edges, not a rounded size, so rectangles that
    // share an edge neither overlap nor leave a gap. It can be zero: 10.6 to 11.4 holds no pixel
    // middle.
    return {left, top, edge(rect.x + rect.w) - left, edge(rect.y + rect.h) - top};
}

// Draws with the draw colour `color`, then puts the renderer's back.
template <typename Draw>
void inDrawColour(SDL_Renderer* renderer, SDL_FColor color, Draw draw) {
    SDL_FColor before{};
    SDL_GetRenderDrawColorFloat(renderer, &before.r, &before.g, &before.b, &before.a);
    SDL_SetRenderDrawColorFloat(renderer, color.r, color.g, color.b, color.a);
    draw();
    SDL_SetRenderDrawColorFloat(renderer, before.r, before.g, before.b, before.a);
}

constexpr const char* kWhitePixel = "engine.white_pixel";

// A white pixel of the renderer's own, made on first need; the renderer
// destroys it with its other textures.
SDL_Texture* whitePixel(SDL_Renderer* renderer) {
    // Kept in the renderer's properties, the texture is found again by later calls, and each
    // renderer has its own.
    const SDL_PropertiesID properties = SDL_GetRendererProperties(renderer);
    auto* texture = static_cast<SDL_Texture*>(SDL_GetPointerProperty(properties, kWhitePixel, nullptr));
    if (texture) return texture;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 white = 0xffffffff;
    // The property is set last, so a half-prepared texture is not stored. After a failure the
    // caller draws without a texture, and the next call tries again.
    if (!texture || !SDL_UpdateTexture(texture, nullptr, &white, sizeof white) ||
        !SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST) ||
        !SDL_SetPointerProperty(properties, kWhitePixel, texture)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

void drawTriangles(SDL_Renderer* renderer, const SDL_Vertex* vertices, int count, const int* indices,
                   int indexCount) {
    SDL_Texture* white = isSoftwareRenderer(renderer) ? nullptr : whitePixel(renderer);
    if (white) {
        // With a texture, SDL_RenderGeometry blends by the texture's mode and ignores the draw
        // blend mode, so the mode is copied at every call. White leaves the vertex colours as they
        // are.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer, &mode);
        SDL_SetTextureBlendMode(white, mode);
    }
    SDL_RenderGeometry(renderer, white, vertices, count, indices, indexCount);
}

void forgetWhitePixel(SDL_Renderer* renderer) {
    const SDL_PropertiesID properties = SDL_GetRendererProperties(renderer);
    SDL_DestroyTexture(static_cast<SDL_Texture*>(SDL_GetPointerProperty(properties, kWhitePixel, nullptr)));
    // Without this, whitePixel would find the destroyed texture's pointer and return it instead of
    // making a new one.
    SDL_ClearProperty(properties, kWhitePixel);
}

SDL_Vertex vertex(float x, float y, SDL_FColor color) { return SDL_Vertex{{x, y}, color, {0, 0}}; }

// Replaces the alpha rather than multiplying it.
SDL_FColor withAlpha(SDL_FColor color, float alpha) {
    color.a = alpha;
    return color;
}

SDL_FColor scaled(SDL_FColor color, float factor) {
    // Brightening stops at full: 0.6 by a factor of 2 gives 1, not 1.2. Alpha is not scaled.
    return SDL_FColor{std::min(color.r * factor, 1.0f), std::min(color.g * factor, 1.0f),
                      std::min(color.b * factor, 1.0f), color.a};
}

void drawFan(SDL_Renderer* renderer, SDL_FPoint centre, std::span<const SDL_FPoint> rim, bool closed,
             SDL_FColor color) {
    const int n = int(rim.size());
    // A triangle needs the centre and two rim points.
    if (n < 2) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(size_t(n) + 1);
    vertices.push_back(vertex(centre.x, centre.y, color));
    for (const SDL_FPoint& p : rim) vertices.push_back(vertex(p.x, p.y, color));
    const int edges = closed ? n : n - 1;
    std::vector<int> indices;
    indices.reserve(size_t(3 * edges));
    for (int i = 0; i < edges; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        // Vertex 0 is the centre, so rim point i is vertex 1 + i. The remainder matters for a
        // closed fan's last edge: with 4 points, i = 3 gives 1 + 4 % 4 = 1, back to the first.
        indices.push_back(1 + (i + 1) % n);
    }
    drawTriangles(renderer, vertices.data(), n + 1, indices.data(), int(indices.size()));
}

// The sides run inside the true circle, by up to radius x (1 - cos(pi / segments)): about 2% of
// the radius with 16 segments, 0.3% with 40.
void drawDisc(SDL_Renderer* renderer, float cx, float cy, float radius, int segments, SDL_FColor color) {
    std::vector<SDL_FPoint> rim(size_t(segments) + 1);
    // The last point meets the first, closing the fan.
    for (int i = 0; i <= segments; ++i) {
        const float angle = float(i) * kTwoPi / float(segments);
        rim[size_t(i)] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    }
    drawFan(renderer, {cx, cy}, rim, false, color);
}

void drawRing(SDL_Renderer* renderer, float cx, float cy, float radius, float thickness, int segments,
              SDL_FColor color) {
    // The thickness grows inwards, so `radius` stays the outer edge.
    const float inner = radius - thickness;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(2 * (size_t(segments) + 1));
    for (int i = 0; i <= segments; ++i) {
        const float angle = float(i) * kTwoPi / float(segments);
        const float c = std::cos(angle), s = std::sin(angle);
        vertices.push_back(vertex(cx + radius * c, cy + radius * s, color));
        vertices.push_back(vertex(cx + inner * c, cy + inner * s, color));
    }
    std::vector<int> indices;
    indices.reserve(6 * size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const int o = 2 * i;
        // Even vertices are outer, odd ones inner. Segment 1 has o = 2 and gives the triangles 2,
        // 3, 4 and 3, 5, 4, which share the edge from 3 to 4.
        for (int index : {o, o + 1, o + 2, o + 1, o + 3, o + 2}) indices.push_back(index);
    }
    drawTriangles(renderer, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

void drawCapsule(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_FColor color) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // Half the shorter side makes the ends full half circles; in a square both share one centre
    // and the capsule is a circle.
    const float r = std::min(rect.w, rect.h) / 2;
    const float cx = rect.x + rect.w / 2;
    const float cy = rect.y + rect.h / 2;
    std::vector<SDL_FPoint> rim;
    rim.reserve(2 * kCapsuleEndPoints);
    const float pi = std::numbers::pi_v<float>;
    if (rect.w >= rect.h) {
        // Right end from top to bottom, then the left end from bottom to top.
        const float right = rect.x + rect.w - r, left = rect.x + r;
        for (int i = 0; i < kCapsuleEndPoints; ++i) {
            const float a = -pi / 2 + pi * float(i) / float(kCapsuleEndPoints - 1);
            rim.push_back({right + r * std::cos(a), cy + r * std::sin(a)});
        }
        for (int i = 0; i < kCapsuleEndPoints; ++i) {
            const float a = pi / 2 + pi * float(i) / float(kCapsuleEndPoints - 1);
            rim.push_back({left + r * std::cos(a), cy + r * std::sin(a)});
        }
    } else {
        // With y pointing down, angles 0 to pi trace the bottom end from right to left, then pi to
        // 2 pi the top end from left to right. The straight sides come from joining the two ends,
        // the second by the closed fan.
        const float bottom = rect.y + rect.h - r, top = rect.y + r;
        for (int i = 0; i < kCapsuleEndPoints; ++i) {
            const float a = pi * float(i) / float(kCapsuleEndPoints - 1);
            rim.push_back({cx + r * std::cos(a), bottom + r * std::sin(a)});
        }
        for (int i = 0; i < kCapsuleEndPoints; ++i) {
            const float a = pi + pi * float(i) / float(kCapsuleEndPoints - 1);
            rim.push_back({cx + r * std::cos(a), top + r * std::sin(a)});
        }
    }
    drawFan(renderer, {cx, cy}, rim, true, color);
}

void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_FColor color) {
    if (rect.w <= 0 || rect.h <= 0) return;
    const SDL_FRect pixels = coveredPixels(renderer, rect);
    // A thin rectangle may have rounded to nothing.
    if (pixels.w <= 0 || pixels.h <= 0) return;
    inDrawColour(renderer, color, [&] { SDL_RenderFillRect(renderer, &pixels); });
}

void fillVerticalGradient(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_FColor top, SDL_FColor bottom) {
    if (rect.w <= 0 || rect.h <= 0) return;
    const SDL_FRect pixels = coveredPixels(renderer, rect);
    if (pixels.w <= 0) return;
    for (float row = pixels.y; row < pixels.y + pixels.h; ++row) {
        // The colour is taken at the row's middle and measured against the unrounded rectangle:
        // from y = 10 with height 4, the rows get 0.125, 0.375, 0.625 and 0.875.
        const float t = (row + 0.5f - rect.y) / rect.h;
        const SDL_FColor color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                               top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        const SDL_FRect line{pixels.x, row, pixels.w, 1};
        inDrawColour(renderer, color, [&] { SDL_RenderFillRect(renderer, &line); });
    }
}

void drawFrame(SDL_Renderer* renderer, const SDL_FRect& rect, float thickness, SDL_FColor color) {
    // Bars thicker than half a side would overlap: a 10 x 4 frame of thickness 3 gets bars of 2,
    // and its side bars, left with no height, are skipped by fillRect.
    const float t = std::min({thickness, rect.w / 2, rect.h / 2});
    fillRect(renderer, {rect.x, rect.y, rect.w, t}, color);
    fillRect(renderer, {rect.x, rect.y + rect.h - t, rect.w, t}, color);
    // The side bars run between the top and bottom ones, so that a translucent colour is not
    // blended twice at the corners.
    fillRect(renderer, {rect.x, rect.y + t, t, rect.h - 2 * t}, color);
    fillRect(renderer, {rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, color);
}

}  // namespace engine
