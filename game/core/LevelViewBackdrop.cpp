#include "LevelView.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_render.h>

#include "BitmapManager.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "RenderContext.h"
#include "SheetStore.h"

namespace dumoGame {

namespace {

// A remainder that is never negative.
double wrap(double value, double period) {
    double rest = std::fmod(value, period);
    if (rest < 0) rest += period;
    return rest;
}

}  // namespace

BackdropState LevelView::backdropState() const {
    BackdropState state;
    state.scrollX = scrollX;
    state.scrollY = scrollY;
    state.viewWidth = viewWidth;
    state.viewHeight = viewHeight;
    state.widescreenOffset = widescreenOffset;
    state.backgroundScroll = backgroundScroll();
    state.interpolating = interpolating;
    state.farBackground = farBackground;
    state.background = background;
    state.tileSheet = tileSheet;
    state.backgroundMode = backgroundMode;
    state.backgroundParallax = backgroundParallax;
    state.roomHeight = roomHeight;
    shownCells(std::floor(scrollX), std::floor(scrollY), viewWidth + 1, viewHeight + 1, state.cells);
    state.decals = spriteQueue;
    SDL_FRect output{};
    if (SDL_GetRenderLogicalPresentationRect(root->renderer, &output)) {
        state.outputX = output.x;
        state.outputY = output.y;
        state.outputWidth = output.w;
        state.outputHeight = output.h;
    }
    return state;
}

bool LevelView::backdropCacheable(float unitX, float unitY) const {
    // Only a copy of whole pixels onto whole pixels gives them as they are.
    SDL_Renderer* renderer = root->renderer;
    const BackdropState& state = backdropShown;
    if (SDL_GetRenderTarget(renderer) || SDL_RenderClipEnabled(renderer) ||
        unitX != std::floor(unitX) || unitY != std::floor(unitY) || !(unitX >= 1 && unitY >= 1) ||
        state.outputX != std::floor(state.outputX) || state.outputY != std::floor(state.outputY))
        return false;
    // A texture target's rows run the other way up from the window's, so an
    // edge that falls on a row of pixel centres (within the rasteriser's
    // precision) takes that row in one and leaves it in the other. The
    // backdrop's rows of edges: the tile layer's, the backgrounds' tops and
    // bottoms and the middle one's clear top.
    const auto onCentres = [unitY](double at) {
        const double pixels = at * unitY;
        return std::abs(pixels - std::floor(pixels) - 0.5) < 1.0 / 128;
    };
    if (onCentres(scrollY) || (farBackground && onCentres(farBackground->height))) return false;
    if (!background) return true;
    double left = 0, top = 0;
    if (backgroundMode != "static") middleBackgroundAt(left, top);
    const double h = background->height;
    for (const double edge : {top, top + h, top - h, top + background->clearTop, top - h + background->clearTop})
        if (onCentres(edge)) return false;
    return true;
}

bool LevelView::buildBackdrop(float unitX, float unitY, const std::function<void()>& layers) {
    SDL_Renderer* renderer = root->renderer;
    const int width = static_cast<int>(std::ceil(viewWidth * unitX));
    const int height = static_cast<int>(std::ceil(viewHeight * unitY));
    float madeWidth = 0, madeHeight = 0;
    if (backdrop && (!SDL_GetTextureSize(backdrop, &madeWidth, &madeHeight) || madeWidth != float(width) ||
                     madeHeight != float(height))) {
        SDL_DestroyTexture(backdrop);
        backdrop = nullptr;
    }
    if (!backdrop) {
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!backdrop) return false;
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(backdrop, SDL_SCALEMODE_NEAREST);
    }
    float previousScaleX = 1, previousScaleY = 1;
    SDL_GetRenderScale(renderer, &previousScaleX, &previousScaleY);
    SDL_SetRenderTarget(renderer, backdrop);
    SDL_SetRenderScale(renderer, unitX, unitY);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    layers();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderScale(renderer, previousScaleX, previousScaleY);
    return true;
}

void LevelView::addBackdrop() {
    const bool tiles = tileSheet && sheetStore() && sheetStore()->texture(*tileSheet);
    if (tiles) frameList.parts.push_back(TileLayerPart{});
    drawFarBackground();
    drawMiddleBackground();
    if (tiles) frameList.parts.push_back(TileLayerShownPart{});
}

void LevelView::drawBackdrop() {
    const auto layers = [this] { drawParts(0, frameList.backdropParts); };
    // The software renderer has its tile layer and no use for a cached
    // backdrop, so it does not work out the state one depends on at every
    // frame.
    if (engine::isSoftwareRenderer(root->renderer)) {
        layers();
        return;
    }
    // A backdrop is cached from the second frame that shows it on: one that
    // changes at every frame, as a scrolling view's, costs no more than
    // drawing it.
    BackdropState state = backdropState();
    const bool same = state == backdropShown;
    backdropShown = std::move(state);
    float unitX = 0, unitY = 0;
    engine::pixelsPerUnit(root->renderer, unitX, unitY);
    if (!same || !backdropCacheable(unitX, unitY) || !backdropWhole()) {
        backdropValid = false;
        layers();
        return;
    }
    if (!backdropValid && !buildBackdrop(unitX, unitY, layers)) {
        layers();
        return;
    }
    backdropValid = true;
    const SDL_FRect to{0, 0, static_cast<float>(viewWidth), static_cast<float>(viewHeight)};
    SDL_RenderTexture(root->renderer, backdrop, nullptr, &to);
    countDrawn(0, 0, viewWidth, viewHeight);
}

bool LevelView::backdropWhole() const {
    // What the budget refused comes back when it has room: a backdrop
    // without it is not cached.
    const engine::SheetStore* sheets = sheetStore();
    const auto held = [sheets](const engine::Sheet* sheet) { return !sheet || !sheets || sheets->texture(*sheet); };
    return !tileLayerHoles && held(farBackground) && held(background);
}

double LevelView::backgroundScroll() const {
    const bool drifting = root->dataManager && root->dataManager->isLevel9();
    return scrollX + (drifting ? autoScrollNow : 0);
}

void LevelView::drawFarBackground() {
    engine::SheetStore* sheets = sheetStore();
    // A picture the budget refused for now hides nothing.
    const bool drawn = farBackground && sheets && farBackground->width >= 1 && sheets->texture(*farBackground);
    const double w = drawn ? farBackground->width : 0;
    const double h = drawn ? farBackground->height : 0;
    const auto draw = [&] {
        // An opaque picture that covers the view hides the fill.
        // Opaque: written, not blended, which is the same and far cheaper.
        if (!(drawn && farBackground->opaque && h >= viewHeight && (w >= viewWidth || widescreenExtra > 0)))
            fillArea(0, 0, viewWidth, viewHeight, {255, 204, 0, 255}, SDL_BLENDMODE_NONE);
        if (drawn) {
            double a = backgroundScroll() * 0.125;
            if (!interpolating) a = std::floor(a + 0.5);
            if (w < a) a = std::fmod(a, w);
            double e = w - a;
            if (widescreenExtra > 0) e = wrap(e, w);
            // An opaque picture is copied, not blended.
            const bool unblended = farBackground->opaque;
            // The image wraps horizontally, shifted left by a. The software
            // renderer draws one as wide as the view whole twice, the view
            // cutting it, so that every frame shows the one picture
            // stretched to the window, which the sheets keep, rather than
            // parts of a new size.
            if (engine::isSoftwareRenderer(root->renderer) && w >= viewWidth) {
                drawSheet(*farBackground, 0, 0, w, h, e, 0, unblended);
                if (e > 0) drawSheet(*farBackground, 0, 0, w, h, e - w, 0, unblended);
            } else {
                drawSheet(*farBackground, 0, 0, w - e, h, e, 0, unblended);
                if (e > 0) drawSheet(*farBackground, w - e, 0, e, h, 0, 0, unblended);
            }
            if (widescreenExtra > 0)
                for (; e < viewWidth; e += w) drawSheet(*farBackground, 0, 0, w, h, e, 0, unblended);
        }
    };
    // Nothing of it shows under the middle background's opaque rows.
    double top = 0, bottom = 0;
    if (middleOpaqueRows(top, bottom))
        drawOutsideRows(0, top, bottom, draw);
    else
        draw();
}

bool LevelView::middleBackgroundAt(double& left, double& top) const {
    const double w = background->width;
    const double h = background->height;
    const double a = backgroundScroll();
    double s = 0;
    if (backgroundMode == "attached" || (backgroundMode == "scroll" && backgroundParallax == 0)) {
        s = std::fmod(a, w);
    } else if (backgroundMode == "scroll") {
        s = a / backgroundParallax;
        if (!interpolating) s = std::floor(s + 0.5);
        if (s > w) s = std::fmod(s, w);
    } else {
        return false;
    }
    left = w - s;
    if (widescreenExtra > 0) left = wrap(left, w);
    // The image rises slower than the room and meets its bottom edge with the room's.
    const double ratio = std::min(scrollY / std::max(viewHeight, roomHeight - viewHeight), 1.0);
    top = (roomHeight - h) * ratio - scrollY;
    if (!interpolating) top = std::floor(top);
    return true;
}

bool LevelView::middleOpaqueRows(double& top, double& bottom) const {
    // Only where its pictures wrap across the whole width.
    double left = 0, at = 0;
    if (!background || !sheetStore() || background->width < 1 || !sheetStore()->texture(*background) ||
        SDL_RenderClipEnabled(root->renderer) || !middleBackgroundAt(left, at) ||
        !(background->width >= viewWidth || widescreenExtra > 0))
        return false;
    top = std::clamp(std::ceil(at + background->opaqueFrom), 0.0, viewHeight);
    bottom = std::clamp(std::floor(at + background->height), 0.0, viewHeight);
    return bottom > top;
}

void LevelView::drawMiddleBackground() {
    engine::SheetStore* sheets = sheetStore();
    if (!background || !sheets || background->width < 1 || !sheets->texture(*background)) return;
    const double w = background->width;
    const double h = background->height;
    if (backgroundMode == "static") {
        drawSheet(*background, 0, 0, w, h, widescreenOffset, 0);
        return;
    }
    double l = 0, t = 0;
    if (!middleBackgroundAt(l, t)) return;
    // The clear rows at the picture's top are left out where that changes
    // nothing: not on the software renderer, whose scaled copy of a part of
    // a picture places its pixels otherwise than the whole copy.
    const double clear = engine::isSoftwareRenderer(root->renderer) ? 0 : background->clearTop;
    bool unblended = false;
    const auto rows = [&](double srcX, double srcY, double width, double height, double atX, double atY) {
        const double skip = std::clamp(clear - srcY, 0.0, height);
        if (height - skip > 0)
            drawSheet(*background, srcX, srcY + skip, width, height - skip, atX, atY + skip, unblended);
    };
    // The software renderer draws whole pictures, as the far background,
    // where they cover what the parts cover.
    const bool pictures = engine::isSoftwareRenderer(root->renderer) && w >= viewWidth && t <= 0;
    const auto drawWhole = [&] {
        if (pictures) {
            drawSheet(*background, 0, 0, w, h, l, t, unblended);
            if (l > 0) drawSheet(*background, 0, 0, w, h, l - w, t, unblended);
        } else {
            rows(0, 0, w - l, h - t, l, t);
            if (l > 0) rows(w - l, 0, l, h - t, 0, t);
            if (t > 0) {
                rows(0, h - t, w - l, t, l, 0);
                if (l > 0) rows(w - l, h - t, l, t, 0, 0);
            }
        }
        if (widescreenExtra <= 0) return;
        for (double at = l; at < viewWidth; at += w) {
            rows(0, 0, w, h, at, t);
            rows(0, 0, w, h, at, t - h);
        }
    };
    double top = 0, bottom = 0;
    const bool opaqueRows = middleOpaqueRows(top, bottom);
    // The software renderer's whole pictures leave their clear rows out by
    // a cut of the rows drawn, which keeps every other pixel where it was.
    const double clearRows =
        pictures && !SDL_RenderClipEnabled(root->renderer)
            ? std::clamp(std::floor(t + background->clearTop), 0.0, opaqueRows ? top : std::ceil(viewHeight))
            : 0;
    if (!opaqueRows) {
        if (clearRows <= 0) {
            drawWhole();
            return;
        }
        clipToRows(clearRows, std::ceil(viewHeight));
        drawWhole();
        endRowsCut();
        return;
    }
    // Its opaque rows are copied, not blended.
    unblended = true;
    clipToRows(top, bottom);
    drawWhole();
    endRowsCut();
    unblended = false;
    drawOutsideRows(clearRows, top, bottom, drawWhole);
}

void LevelView::clipToRows(double top, double bottom) {
    const SDL_Rect rows{0, static_cast<int>(top), static_cast<int>(std::ceil(viewWidth)),
                        static_cast<int>(bottom - top)};
    frameList.parts.push_back(RowsPart{true, rows});
}

void LevelView::endRowsCut() { frameList.parts.push_back(RowsPart{}); }

void LevelView::drawOutsideRows(double from, double top, double bottom, const std::function<void()>& draw) {
    if (top > from) {
        clipToRows(from, top);
        draw();
    }
    if (bottom < viewHeight) {
        clipToRows(bottom, std::ceil(viewHeight));
        draw();
    }
    endRowsCut();
}

}  // namespace dumoGame
