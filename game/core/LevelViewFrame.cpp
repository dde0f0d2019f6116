#include "LevelView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL3/SDL_render.h>

#include "FrameDigest.h"
#include "GameRoot.h"
#include "SheetStore.h"

namespace dumoGame {

namespace {

// Farther than any render target reaches, even scaled, in drawing units.
constexpr double kFillReach = double(1 << 24);

}  // namespace

bool LevelView::fillRect(SDL_Renderer* renderer, double x, double y, double width, double height) {
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height))) return false;
    const double left = std::max(x, -kFillReach), right = std::min(x + width, kFillReach);
    const double top = std::max(y, -kFillReach), bottom = std::min(y + height, kFillReach);
    if (!(right > left && bottom > top)) return false;
    const SDL_FRect rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                         static_cast<float>(bottom - top)};
    SDL_RenderFillRect(renderer, &rect);
    return true;
}

void LevelView::addSheet(engine::FrameDigest& digest, const engine::Sheet* sheet) {
    digest.add(sheet);
    SDL_Texture* texture = sheet ? sheet->texture : nullptr;
    digest.add(texture);
    digest.add(texture ? SDL_GetTextureProperties(texture) : 0);
}

void LevelView::drawQuad(double x1, double y1, double x2, double y2, double thickness, std::uint32_t colour) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!(length > 0) || !root->renderer) return;
    const double scale = thickness / 2 / length;
    const float nx = static_cast<float>(-(y2 - y1) * scale);
    const float ny = static_cast<float>((x2 - x1) * scale);
    const SDL_FColor tint{((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                          1.0f};
    const float ax = static_cast<float>(x1), ay = static_cast<float>(y1);
    const float bx = static_cast<float>(x2), by = static_cast<float>(y2);
    const SDL_Vertex corners[4] = {{{ax + nx, ay + ny}, tint, {0, 0}},
                                   {{ax - nx, ay - ny}, tint, {0, 0}},
                                   {{bx - nx, by - ny}, tint, {0, 0}},
                                   {{bx + nx, by + ny}, tint, {0, 0}}};
    if (frameDigest) {
        frameDigest->add('Q');
        frameDigest->add(corners);
        return;
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(root->renderer, nullptr, corners, 4, indices, 6);
}

void LevelView::drawRope(double x1, double y1, double x2, double y2, double length) {
    if (std::hypot(x2 - x1, y2 - y1) > 0.7 * length) {
        drawQuad(x1, y1, x2, y2, 1, 0x000000);
        return;
    }
    // A slack string sags toward the lower end: a quadratic curve whose control
    // point lies halfway across at the second point's height.
    const double controlX = (x1 + x2) / 2;
    double fromX = x1, fromY = y1;
    for (int segment = 1; segment <= 8; ++segment) {
        const double t = segment / 8.0, u = 1 - t;
        const double toX = u * u * x1 + 2 * u * t * controlX + t * t * x2;
        const double toY = u * u * y1 + 2 * u * t * y2 + t * t * y2;
        drawQuad(fromX, fromY, toX, toY, 1, 0x000000);
        fromX = toX;
        fromY = toY;
    }
}

void LevelView::countDrawn(double x, double y, double width, double height) {
    // The tile layer's own pictures are not the frame.
    const SDL_Texture* target = SDL_GetRenderTarget(root->renderer);
    if (target && (target == tileTarget || target == tileSpare || target == backdrop)) return;
    double left = 0, top = 0, right = viewWidth, bottom = viewHeight;
    SDL_Rect clip{};
    if (SDL_RenderClipEnabled(root->renderer) && SDL_GetRenderClipRect(root->renderer, &clip)) {
        left = std::max(left, double(clip.x));
        top = std::max(top, double(clip.y));
        right = std::min(right, double(clip.x) + clip.w);
        bottom = std::min(bottom, double(clip.y) + clip.h);
    }
    const double across = std::min(x + width, right) - std::max(x, left);
    const double down = std::min(y + height, bottom) - std::max(y, top);
    if (across > 0 && down > 0) drawnArea += across * down;
}

void LevelView::fillArea(double x, double y, double width, double height) {
    if (frameDigest) {
        SDL_Color colour{};
        SDL_GetRenderDrawColor(root->renderer, &colour.r, &colour.g, &colour.b, &colour.a);
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(root->renderer, &mode);
        frameDigest->add('F');
        frameDigest->add(std::array{x, y, width, height});
        frameDigest->add(colour);
        frameDigest->add(mode);
        return;
    }
    if (fillRect(root->renderer, x, y, width, height)) countDrawn(x, y, width, height);
}

void LevelView::drawSheet(const engine::SheetStore& sheets, const engine::Sheet& sheet, double srcX, double srcY,
                          double width, double height, double atX, double atY) {
    const std::array region{static_cast<float>(srcX),  static_cast<float>(srcY), static_cast<float>(width),
                            static_cast<float>(height), static_cast<float>(atX),  static_cast<float>(atY)};
    if (frameDigest) {
        frameDigest->add('D');
        addSheet(*frameDigest, &sheet);
        frameDigest->add(region);
        return;
    }
    countDrawn(atX, atY, width, height);
    sheets.drawRegion(sheet, region[0], region[1], region[2], region[3], region[4], region[5]);
}

void LevelView::drawTransition() {
    if (!transitionIn && !transitionOut) return;
    SDL_Renderer* renderer = root->renderer;
    const double atX = previousTransitionX + (transitionX - previousTransitionX) * alpha + widescreenOffset;
    engine::SheetStore* sheets = sheetStore();
    const engine::Sheet* wipe = sheets ? sheets->get(transitionSheetName(transitionIn)) : nullptr;
    if (wipe) drawSheet(*sheets, *wipe, 0, 0, wipe->width, wipe->height, atX, 0);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (transitionIn) {
        // The new room is uncovered from the left.
        const double edge = atX + (wipe ? wipe->width : 0);
        if (edge < viewWidth) fillArea(edge, 0, viewWidth - edge, viewHeight);
    } else if (atX < viewWidth) {
        fillArea(0, 0, atX, viewHeight);
    }
}

}  // namespace dumoGame
