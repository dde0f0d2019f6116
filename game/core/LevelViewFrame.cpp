/*
 * Builds the frame as a list of parts and later replays that list on the renderer. buildFrame
 * empties the list and fills it back to front through drawSheet, fillArea and drawQuad; drawFrame
 * then sends the backdrop's parts through drawBackdrop and the rest through drawParts. buildFrame
 * has to run first, and the sheets, clips and HUD that the parts point to have to stay alive for
 * as long as the list is used. drawnArea adds up the area covered along the way.
 */
#include "LevelView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL3/SDL_render.h>

#include "CustomerChar.h"
#include "GameHUD.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "RenderContext.h"
#include "SheetStore.h"

namespace dumoGame {

namespace {

// Farther than any render target reaches, even scaled, in drawing units.
constexpr double kFillReach = double(1 << 24);
constexpr SDL_Color kOpaqueBlack{0, 0, 0, 255};

}  // namespace

void LevelView::buildFrame() {
    frameList.clear();
    addBackdrop();
    // Marks where the backdrop ends: drawBackdrop replays the parts below this index and may cache
    // their result, so actors must not be queued before it is taken.
    frameList.backdropParts = frameList.parts.size();

    drawEffects(false);
    drawObjects(false);
    drawItems(false);
    drawEnemies(false);
    const models::characters::CustomerChar* player = root->player.get();
    const bool hasSprites = player && player->blitter;
    // Front objects otherwise cover the player. When riding one of them, the player is queued
    // after them, or the platform would be painted over its rider.
    if (hasSprites && player->riding && player->ridingObject && player->ridingObject->inFront) {
        drawObjects(true);
        drawPlayer();
    } else {
        if (hasSprites) drawPlayer();
        drawObjects(true);
    }
    drawEnemies(true);
    drawEffects(true);
    drawItems(true);
    drawBullets();

    drawTransition();
    if (whiteFlash) fillArea(0, 0, viewWidth, viewHeight, {255, 255, 255, 255}, drawMode());
    if (irisClip) {
        engine::Affine at;
        at.tx = static_cast<float>(widescreenOffset + irisX);
        at.ty = static_cast<float>(irisY);
        frameList.parts.push_back(ClipPart{irisClip.get(), at});
        if (widescreenExtra > 0) {
            // Outside the stage the iris has nothing to show: the strips go black.
            fillArea(0, 0, widescreenOffset, viewHeight, kOpaqueBlack, drawMode());
            fillArea(widescreenOffset + kStageWidth, 0, viewWidth - widescreenOffset - kStageWidth, viewHeight,
                     kOpaqueBlack, drawMode());
        }
    }
    if (root->hud) frameList.parts.push_back(HudPart{root->hud.get(), widescreenExtra});
}

void LevelView::drawTransition() {
    if (!transitionIn && !transitionOut) return;
    // Slides between the last two transition positions: from 100 to 140 with alpha at 0.25 the
    // wipe is at 110, plus the widescreen offset.
    const double atX = previousTransitionX + (transitionX - previousTransitionX) * alpha + widescreenOffset;
    engine::SheetStore* sheets = sheetStore();
    const engine::Sheet* wipe = sheets ? sheets->get(transitionSheetName(transitionIn)) : nullptr;
    if (wipe) drawSheet(*wipe, 0, 0, wipe->width, wipe->height, atX, 0);
    if (transitionIn) {
        // The new room is uncovered from the left.
        const double edge = atX + (wipe ? wipe->width : 0);
        if (edge < viewWidth) fillArea(edge, 0, viewWidth - edge, viewHeight, kOpaqueBlack, drawMode());
    } else if (atX < viewWidth) {
        fillArea(0, 0, atX, viewHeight, kOpaqueBlack, drawMode());
    }
}

// Read while the frame is built and stored in the part. drawParts restores the renderer's mode
// after each fill, so a fill does not alter what is read here for the next frame.
SDL_BlendMode LevelView::drawMode() const {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(root->renderer, &mode);
    return mode;
}

void LevelView::drawSheet(const engine::Sheet& sheet, double srcX, double srcY, double width, double height,
                          double atX, double atY, bool unblended) {
    frameList.parts.push_back(SheetPart{&sheet, static_cast<float>(srcX), static_cast<float>(srcY),
                                        static_cast<float>(width), static_cast<float>(height),
                                        static_cast<float>(atX), static_cast<float>(atY), unblended});
}

void LevelView::fillArea(double x, double y, double width, double height, SDL_Color colour, SDL_BlendMode mode) {
    frameList.parts.push_back(FillPart{x, y, width, height, colour, mode});
}

// Stores the centre line and a normal half the thickness long. From (0, 0) to (30, 40) with
// thickness 2, the length is 50, the scale 0.02 and the normal (-0.8, 0.6). A line of no length
// has no direction and is dropped. The colour's top byte is ignored, as alpha is fixed at 1.
void LevelView::drawQuad(double x1, double y1, double x2, double y2, double thickness, std::uint32_t colour) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!(length > 0) || !root->renderer) return;
    const double scale = thickness / 2 / length;
    QuadPart quad;
    quad.normalX = static_cast<float>(-(y2 - y1) * scale);
    quad.normalY = static_cast<float>((x2 - x1) * scale);
    quad.tint = {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f, 1.0f};
    quad.ax = static_cast<float>(x1);
    quad.ay = static_cast<float>(y1);
    quad.bx = static_cast<float>(x2);
    quad.by = static_cast<float>(y2);
    frameList.parts.push_back(quad);
}

void LevelView::drawRope(double x1, double y1, double x2, double y2, double length) {
    // For a rope of length 100, ends more than 70 apart give one straight line; nearer ones give
    // the curve.
    if (std::hypot(x2 - x1, y2 - y1) > 0.7 * length) {
        drawQuad(x1, y1, x2, y2, 1, 0x000000);
        return;
    }
    // A slack string sags toward the lower end: a quadratic curve whose control
    // point lies halfway across at the second point's height.
    const double controlX = (x1 + x2) / 2;
    double fromX = x1, fromY = y1;
    // From (0, 0) to (40, 20) the control point is (20, 20), and segment 4 ends at (20, 15), 5
    // lower than the straight line. The last segment has t at 1 and so ends on the second point.
    for (int segment = 1; segment <= 8; ++segment) {
        const double t = segment / 8.0, u = 1 - t;
        const double toX = u * u * x1 + 2 * u * t * controlX + t * t * x2;
        const double toY = u * u * y1 + 2 * u * t * y2 + t * t * y2;
        drawQuad(fromX, fromY, toX, toY, 1, 0x000000);
        fromX = toX;
        fromY = toY;
    }
}

void LevelView::drawFrame() {
    drawnArea = 0;
    drawBackdrop();
    drawParts(frameList.backdropParts, frameList.parts.size());
}

void LevelView::drawParts(std::size_t from, std::size_t to) {
    SDL_Renderer* renderer = root->renderer;
    const engine::SheetStore* sheets = sheetStore();
    // Lives for one call, so the part that prepares the tile layer and the part that shows it have
    // to fall within the same range; addBackdrop puts both in the backdrop's.
    bool tileLayerReady = false;
    const PartVisitor draw{
        [&](const SheetPart& part) {
            if (!sheets) return;
            SDL_Texture* texture = sheets->texture(*part.sheet);
            SDL_BlendMode pictureMode = SDL_BLENDMODE_BLEND;
            // The blend mode belongs to the texture, which other parts may share, so it is put
            // back after the copy; otherwise later pictures from it would lose their transparency.
            if (part.unblended) {
                SDL_GetTextureBlendMode(texture, &pictureMode);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            }
            drawRegion(*sheets, *part.sheet, part.srcX, part.srcY, part.width, part.height, part.atX, part.atY);
            if (part.unblended) SDL_SetTextureBlendMode(texture, pictureMode);
        },
        [&](const FillPart& part) {
            SDL_BlendMode previousMode = SDL_BLENDMODE_NONE;
            SDL_GetRenderDrawBlendMode(renderer, &previousMode);
            SDL_SetRenderDrawColor(renderer, part.colour.r, part.colour.g, part.colour.b, part.colour.a);
            SDL_SetRenderDrawBlendMode(renderer, part.mode);
            if (fillRect(renderer, part.x, part.y, part.width, part.height))
                countDrawn(part.x, part.y, part.width, part.height);
            SDL_SetRenderDrawBlendMode(renderer, previousMode);
        },
        [&](const QuadPart& part) {
            const std::array<SDL_Vertex, 4> corners = part.corners();
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer, nullptr, corners.data(), 4, indices, 6);
        },
        [&](const RowsPart& part) { SDL_SetRenderClipRect(renderer, part.cut ? &part.rows : nullptr); },
        [&](const TileLayerPart&) { tileLayerReady = prepareTileLayer(); },
        [&](const TileLayerShownPart&) {
            if (tileLayerReady) showTileLayer();
        },
        [&](const ClipPart& part) { part.clip->render(overlayContext(), part.at, engine::ColorTransform{}); },
        [&](const HudPart& part) {
            engine::RenderContext context = overlayContext();
            part.hud->render(context, part.margin);
        },
    };
    for (std::size_t i = from; i < to; ++i) std::visit(draw, frameList.parts[i]);
}

void LevelView::drawRegion(const engine::SheetStore& sheets, const engine::Sheet& sheet, float srcX, float srcY,
                           float width, float height, float atX, float atY) {
    countDrawn(atX, atY, width, height);
    sheets.drawRegion(sheet, srcX, srcY, width, height, atX, atY);
}

void LevelView::countDrawn(double x, double y, double width, double height) {
    // The tile layer's own pictures are not the frame.
    const SDL_Texture* target = SDL_GetRenderTarget(root->renderer);
    // Without the first test, the window's null target would equal a tile or backdrop texture that
    // has not been made, and nothing would be counted.
    if (target && (target == tileTarget || target == tileSpare || target == backdrop)) return;
    double left = 0, top = 0, right = viewWidth, bottom = viewHeight;
    SDL_Rect clip{};
    if (SDL_RenderClipEnabled(root->renderer) && SDL_GetRenderClipRect(root->renderer, &clip)) {
        left = std::max(left, double(clip.x));
        top = std::max(top, double(clip.y));
        right = std::min(right, double(clip.x) + clip.w);
        bottom = std::min(bottom, double(clip.y) + clip.h);
    }
    // In a 320 by 240 view with no clip, a 50 by 30 rectangle at (-10, 220) counts as 40 by 20, or
    // 800. Both extents are tested, since two negative ones would multiply to a positive area.
    const double across = std::min(x + width, right) - std::max(x, left);
    const double down = std::min(y + height, bottom) - std::max(y, top);
    if (across > 0 && down > 0) drawnArea += across * down;
}

bool LevelView::fillRect(SDL_Renderer* renderer, double x, double y, double width, double height) {
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height))) return false;
    // The edges are clamped, not the size, so a rectangle reaching far past one side keeps its
    // other edge where it was.
    const double left = std::max(x, -kFillReach), right = std::min(x + width, kFillReach);
    const double top = std::max(y, -kFillReach), bottom = std::min(y + height, kFillReach);
    if (!(right > left && bottom > top)) return false;
    // On the pixels of its edges, as the pictures drawn beside it.
    const SDL_FRect rect = engine::placedOnPixels(
        renderer, {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                   static_cast<float>(bottom - top)});
    SDL_RenderFillRect(renderer, &rect);
    return true;
}

// Returns a new context on each call, so digestFrame can attach its digest without affecting what
// drawParts renders with.
engine::RenderContext LevelView::overlayContext() const {
    engine::RenderContext context;
    context.renderer = root->renderer;
    context.library = root->symbols;
    context.shapes = root->shapes;
    context.text = root->text;
    return context;
}

}  // namespace dumoGame
