#include "LevelView.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_render.h>

#include "DataManager.h"
#include "GameRoot.h"
#include "RenderContext.h"
#include "Room.h"
#include "SheetStore.h"
#include "TileAtlas.h"
#include "TileLayerParts.h"

namespace dumoGame {

namespace {

// What the tile layer holds around the view, in units on each side: a
// scrolling view moves inside it for a number of frames before the layer is
// shifted, a whole copy of it. The GPU renderers pay for every pixel of that
// copy many times over. The software renderer copies it at the cost of
// showing it once and keeps half a tile, which a running view crosses in a
// few frames: a larger layer costs more to build and clear, and once the
// frame's pictures outgrow the processor's cache, more to show.
constexpr double kTileLayerMargin = 96;
constexpr double kSoftwareTileLayerMargin = 16;

// Each cell of `cells` that a decal touches, with a unit around it for its
// corners cut to pixels, by its index.
template <typename Visit>
void forEachDecalCell(const TileLayerCells& cells, const std::vector<QueuedSprite>& decals, double tileSize,
                      Visit visit) {
    for (const QueuedSprite& decal : decals) {
        if (!decal.sheet) continue;
        const double left = std::max(std::floor((decal.x - 1) / tileSize) - cells.firstCol, 0.0);
        const double right =
            std::min(std::floor((decal.x + decal.width + 1) / tileSize) - cells.firstCol, cells.cols - 1);
        const double top = std::max(std::floor((decal.y - 1) / tileSize) - cells.firstRow, 0.0);
        const double bottom =
            std::min(std::floor((decal.y + decal.height + 1) / tileSize) - cells.firstRow, cells.rows - 1);
        for (double r = top; r <= bottom; ++r)
            for (double c = left; c <= right; ++c) visit(static_cast<std::size_t>(r * cells.cols + c));
    }
}

}  // namespace

std::span<const double> TileLayerCells::stack(double col, double row) const {
    const double c = col - firstCol, r = row - firstRow;
    if (!(c >= 0 && c < cols && r >= 0 && r < rows)) return {};
    const auto cell = static_cast<std::size_t>(r * cols + c);
    return {tiles.data() + starts[cell], starts[cell + 1] - starts[cell]};
}

bool LevelView::prepareTileLayer() {
    engine::SheetStore* sheets = sheetStore();
    if (!tileSheet || !sheets || !sheets->texture(*tileSheet)) return false;
    SDL_Renderer* renderer = root->renderer;
    const float scale = tileSheet->scale;
    const double margin = engine::isSoftwareRenderer(renderer) ? kSoftwareTileLayerMargin : kTileLayerMargin;
    if (tileTarget && (tileTargetScale != scale || tileTargetWidth != viewWidth || tileTargetHeight != viewHeight ||
                       tileLayerMargin != margin)) {
        SDL_DestroyTexture(tileTarget);
        tileTarget = nullptr;
    }
    if (!tileTarget) {
        if (tileSpare) SDL_DestroyTexture(tileSpare);
        tileSpare = nullptr;
        tileTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                       static_cast<int>((viewWidth + 2 + 2 * margin) * scale),
                                       static_cast<int>((viewHeight + 2 + 2 * margin) * scale));
        if (!tileTarget) return false;
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        SDL_SetTextureScaleMode(tileTarget, SDL_SCALEMODE_LINEAR);
        tileTargetScale = scale;
        tileTargetWidth = viewWidth;
        tileTargetHeight = viewHeight;
        tileLayerMargin = margin;
        tileLayerValid = false;
    }
    // Tiles the budget had no room for are holes in the layer: once they may
    // be composed, the layer is drawn again whole.
    engine::TileAtlas* atlas = tileSheet->tiles;
    if (tileLayerHoles && atlas && atlas->roomForHoles()) tileLayerValid = false;
    const uint64_t holesBefore = atlas ? atlas->holes() : 0;
    // The layer is built on whole pixels and shifted by the fractional scroll,
    // so that tiles never show seams. Its corner stays while the view's
    // whole-unit corner, and the unit after the view, lie inside it; else the
    // view is put in its middle.
    const double bx = std::floor(scrollX);
    const double by = std::floor(scrollY);
    const auto corner = [&](double at, double layerAt) {
        return tileLayerValid && at >= layerAt && at + 1 <= layerAt + 2 * margin ? layerAt : at - margin;
    };
    const double layerX = corner(bx, tileLayerX), layerY = corner(by, tileLayerY);
    TileLayerCells cells;
    // The view shows its whole-unit corner's layer from a fraction of a unit
    // in: up to a unit after its width and height.
    shownCells(layerX, layerY, viewWidth + 1 + 2 * margin, viewHeight + 1 + 2 * margin, cells);
    // Decals are only ever added after those before them (shots leave their
    // marks): the new ones go over the layer, last, where drawing it whole
    // puts them.
    const bool decalsAdded = spriteQueue.size() >= tileLayerDecals.size() &&
                             std::equal(tileLayerDecals.begin(), tileLayerDecals.end(), spriteQueue.begin());
    if (!tileLayerValid || !decalsAdded ||
        !updateTileLayer(*sheets, cells, layerX, layerY,
                         std::span<const QueuedSprite>(spriteQueue).subspan(tileLayerDecals.size()))) {
        tileLayerHoles = false;
        buildTileLayer(*sheets, cells, layerX, layerY);
    }
    tileLayerHoles = tileLayerHoles || (atlas && atlas->holes() != holesBefore);
    tileLayerDecals = spriteQueue;
    tileLayerValid = true;
    tileLayerX = layerX;
    tileLayerY = layerY;
    tileLayerCells = std::move(cells);
    return true;
}

void LevelView::showTileLayer() {
    const float scale = tileSheet->scale;
    const double bx = std::floor(scrollX), by = std::floor(scrollY);
    const SDL_FRect from{static_cast<float>((bx - tileLayerX) * scale), static_cast<float>((by - tileLayerY) * scale),
                         static_cast<float>((viewWidth + 1) * scale), static_cast<float>((viewHeight + 1) * scale)};
    const SDL_FRect to{static_cast<float>(bx - scrollX), static_cast<float>(by - scrollY),
                       static_cast<float>(viewWidth + 1), static_cast<float>(viewHeight + 1)};
    if (showTileLayerByFill(from, to)) return;
    countDrawn(to.x, to.y, to.w, to.h);
    // On the pixels of its edges, as the pictures drawn over it.
    const SDL_FRect placed = engine::placedOnPixels(root->renderer, to);
    if (!showTileLayerInParts(from, placed)) SDL_RenderTexture(root->renderer, tileTarget, &from, &placed);
}

bool LevelView::showTileLayerByFill(const SDL_FRect& from, const SDL_FRect& to) {
    // The software renderer has a cheaper way of its own.
    engine::TileAtlas* atlas = tileSheet->tiles;
    if (!atlas || engine::isSoftwareRenderer(root->renderer)) return false;
    const TileLayerCells& cells = tileLayerCells;
    const float scale = tileSheet->scale;
    TileLayerShow show;
    show.layer = tileTarget;
    SDL_GetTextureSize(tileTarget, &show.layerWidth, &show.layerHeight);
    show.from = from;
    show.to = to;
    show.scale = scale;
    show.cols = static_cast<int>(cells.cols);
    show.rows = static_cast<int>(cells.rows);
    show.cellPixels = static_cast<float>(tileSize * scale);
    show.originX = static_cast<float>((cells.firstCol * tileSize - tileLayerX) * scale);
    show.originY = static_cast<float>((cells.firstRow * tileSize - tileLayerY) * scale);
    show.fills.assign(static_cast<std::size_t>(cells.cols * cells.rows), CellFill::empty);
    for (double r = 0; r < cells.rows; ++r)
        for (double c = 0; c < cells.cols; ++c) {
            CellFill& fill = show.fills[static_cast<std::size_t>(r * cells.cols + c)];
            for (const double tile : cells.stack(cells.firstCol + c, cells.firstRow + r)) {
                // A tile that is not a whole cell of the sheet is drawn some
                // other way: taken as mixed.
                const double sheetRow = std::floor(tile / tilesPerSheetRow);
                const engine::TileAtlas::Cover cover =
                    tile >= 0 && tile == std::floor(tile)
                        ? atlas->cover(static_cast<float>((tile - sheetRow * tilesPerSheetRow) * tileSize),
                                       static_cast<float>(sheetRow * tileSize), static_cast<float>(tileSize),
                                       static_cast<float>(tileSize))
                        : engine::TileAtlas::Cover::partly;
                // An opaque tile hides what the stack drew before it.
                if (cover == engine::TileAtlas::Cover::opaque)
                    fill = CellFill::opaque;
                else if (cover == engine::TileAtlas::Cover::partly && fill == CellFill::empty)
                    fill = CellFill::mixed;
            }
        }
    // A decal's pixels are not known here: the cells it touches are taken
    // as mixed unless opaque already.
    forEachDecalCell(cells, tileLayerDecals, tileSize, [&](std::size_t cell) {
        if (show.fills[cell] == CellFill::empty) show.fills[cell] = CellFill::mixed;
    });
    float unitX = 0, unitY = 0;
    engine::pixelsPerUnit(root->renderer, unitX, unitY);
    double drawn = 0;
    if (!drawTileLayerByFill(root->renderer, show, unitX, unitY, drawn)) return false;
    drawnArea += drawn;
    return true;
}

bool LevelView::showTileLayerInParts(const SDL_FRect& from, const SDL_FRect& to) {
    // A premultiplied blend is the software renderer's slowest copy, done
    // pixel by pixel in plain C, where its straight-alpha blend has a vector
    // path. The two agree exactly on a pixel that is opaque or wholly
    // transparent (and so black, being premultiplied), which most tile
    // pixels are. The other renderers draw the layer whole.
    SDL_Renderer* renderer = root->renderer;
    engine::TileAtlas* atlas = tileSheet->tiles;
    if (!atlas || !engine::isSoftwareRenderer(renderer)) return false;
    // Only where the layer's pixels land one to one on the target's: a
    // scaled copy filters, making alphas in between.
    const float scale = tileSheet->scale;
    float unitX = 0, unitY = 0;
    engine::pixelsPerUnit(renderer, unitX, unitY);
    if (unitX != scale || unitY != scale) return false;

    // Each shown cell: 0 draws nothing, 1 only opaque or transparent pixels,
    // 2 needs the premultiplied blend.
    enum : std::uint8_t { kNothing, kBinary, kBlended };
    const TileLayerCells& cells = tileLayerCells;
    std::vector<std::uint8_t> kinds(static_cast<std::size_t>(cells.cols * cells.rows), kNothing);
    bool anyBlended = false;
    for (double r = 0; r < cells.rows; ++r)
        for (double c = 0; c < cells.cols; ++c) {
            std::uint8_t& kind = kinds[static_cast<std::size_t>(r * cells.cols + c)];
            for (const double tile : cells.stack(cells.firstCol + c, cells.firstRow + r)) {
                const double sheetRow = std::floor(tile / tilesPerSheetRow);
                const bool binary =
                    tile >= 0 && tile == std::floor(tile) &&
                    atlas->binaryAlpha(static_cast<float>((tile - sheetRow * tilesPerSheetRow) * tileSize),
                                       static_cast<float>(sheetRow * tileSize), static_cast<float>(tileSize),
                                       static_cast<float>(tileSize));
                kind = binary && kind != kBlended ? kBinary : kBlended;
            }
            anyBlended = anyBlended || kind == kBlended;
        }
    // A decal's pixels are not known here: the cells it touches are blended.
    forEachDecalCell(cells, tileLayerDecals, tileSize, [&](std::size_t cell) {
        kinds[cell] = kBlended;
        anyBlended = true;
    });
    if (!anyBlended) {
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND);
        SDL_RenderTexture(renderer, tileTarget, &from, &to);
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        return true;
    }

    // Runs of cells of one kind along each row, in layer pixels within the
    // part of the layer shown, put where the whole part's copy puts them:
    // its corner on the whole pixel it is placed on.
    struct Part {
        SDL_FRect from, to;
        std::uint8_t kind;
    };
    std::vector<Part> parts;
    const int originX = static_cast<int>(to.x * unitX), originY = static_cast<int>(to.y * unitY);
    for (double r = 0; r < cells.rows; ++r) {
        const double top = std::max(((cells.firstRow + r) * tileSize - tileLayerY) * scale, double(from.y));
        const double bottom =
            std::min(((cells.firstRow + r + 1) * tileSize - tileLayerY) * scale, double(from.y) + from.h);
        for (double c = 0; c < cells.cols;) {
            const std::uint8_t kind = kinds[static_cast<std::size_t>(r * cells.cols + c)];
            double end = c + 1;
            while (end < cells.cols && kinds[static_cast<std::size_t>(r * cells.cols + end)] == kind) ++end;
            const double left = std::max(((cells.firstCol + c) * tileSize - tileLayerX) * scale, double(from.x));
            const double right =
                std::min(((cells.firstCol + end) * tileSize - tileLayerX) * scale, double(from.x) + from.w);
            c = end;
            if (kind == kNothing || right <= left || bottom <= top) continue;
            const SDL_FRect part{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                                 static_cast<float>(bottom - top)};
            const double inX = left - from.x, inY = top - from.y;
            const SDL_FRect at = engine::placedOnPixels(
                renderer, {static_cast<float>(originX + inX) / unitX, static_cast<float>(originY + inY) / unitY,
                           part.w / unitX, part.h / unitY});
            // Each part must land on exactly the pixels it has in the whole copy.
            if (static_cast<int>(at.x * unitX) != originX + static_cast<int>(inX) ||
                static_cast<int>(at.y * unitY) != originY + static_cast<int>(inY) ||
                static_cast<int>(at.w * unitX) != static_cast<int>(part.w) ||
                static_cast<int>(at.h * unitY) != static_cast<int>(part.h))
                return false;
            parts.push_back({part, at, kind});
        }
    }
    for (const std::uint8_t kind : {kBinary, kBlended}) {
        SDL_SetTextureBlendMode(tileTarget, kind == kBinary ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        for (const Part& part : parts)
            if (part.kind == kind) SDL_RenderTexture(renderer, tileTarget, &part.from, &part.to);
    }
    return true;
}

void LevelView::shownCells(double bx, double by, double width, double height, TileLayerCells& cells) const {
    cells.firstCol = std::floor(bx / tileSize);
    cells.firstRow = std::floor(by / tileSize);
    cells.cols = std::floor((bx + width - 1) / tileSize) - cells.firstCol + 1;
    cells.rows = std::floor((by + height - 1) / tileSize) - cells.firstRow + 1;
    cells.starts.assign(1, 0);
    cells.tiles.clear();
    const data::Room* room = root->dataManager ? root->dataManager->currentRoom : nullptr;
    for (double r = 0; r < cells.rows; ++r) {
        const double row = cells.firstRow + r;
        const bool inGrid = room && row >= 0 && row < static_cast<double>(room->tileArray.size());
        for (double c = 0; c < cells.cols; ++c) {
            const double col = cells.firstCol + c;
            if (inGrid) {
                const auto& line = room->tileArray[static_cast<std::size_t>(row)];
                if (col >= 0 && col < static_cast<double>(line.size())) {
                    const auto& stack = line[static_cast<std::size_t>(col)];
                    cells.tiles.insert(cells.tiles.end(), stack.begin(), stack.end());
                }
            }
            cells.starts.push_back(cells.tiles.size());
        }
    }
}

void LevelView::buildTileLayer(const engine::SheetStore& sheets, const TileLayerCells& cells, double bx, double by) {
    SDL_Renderer* renderer = root->renderer;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    float previousScaleX = 1, previousScaleY = 1;
    SDL_GetRenderScale(renderer, &previousScaleX, &previousScaleY);
    SDL_SetRenderTarget(renderer, tileTarget);
    SDL_SetRenderScale(renderer, tileSheet->scale, tileSheet->scale);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    redrawTileArea(sheets, cells, spriteQueue, bx, by,
                   SDL_Rect{0, 0, static_cast<int>(viewWidth + 2 + 2 * tileLayerMargin),
                            static_cast<int>(viewHeight + 2 + 2 * tileLayerMargin)});
    SDL_SetRenderTarget(renderer, previousTarget);
    SDL_SetRenderScale(renderer, previousScaleX, previousScaleY);
}

bool LevelView::updateTileLayer(const engine::SheetStore& sheets, const TileLayerCells& cells, double bx,
                                double by, std::span<const QueuedSprite> addedDecals) {
    const float scale = tileSheet->scale;
    const double width = viewWidth + 2 + 2 * tileLayerMargin, height = viewHeight + 2 + 2 * tileLayerMargin;
    const double dx = bx - tileLayerX, dy = by - tileLayerY;
    // A shift by a part of a pixel, or past the whole layer, draws it whole.
    if (scale != std::floor(scale) || std::abs(dx) >= width || std::abs(dy) >= height) return false;
    std::vector<SDL_Rect> areas;
    if (dx != 0) areas.push_back({static_cast<int>(dx > 0 ? width - dx : 0), 0, static_cast<int>(std::abs(dx)),
                                  static_cast<int>(height)});
    if (dy != 0) areas.push_back({0, static_cast<int>(dy > 0 ? height - dy : 0), static_cast<int>(width),
                                  static_cast<int>(std::abs(dy))});
    // Cells shown before or now whose stacks differ, among them those that
    // entered or left the window.
    const double fromCol = std::min(cells.firstCol, tileLayerCells.firstCol);
    const double toCol = std::max(cells.firstCol + cells.cols, tileLayerCells.firstCol + tileLayerCells.cols);
    const double fromRow = std::min(cells.firstRow, tileLayerCells.firstRow);
    const double toRow = std::max(cells.firstRow + cells.rows, tileLayerCells.firstRow + tileLayerCells.rows);
    for (double row = fromRow; row < toRow; ++row)
        for (double col = fromCol; col < toCol; ++col) {
            const std::span<const double> before = tileLayerCells.stack(col, row), now = cells.stack(col, row);
            if (std::equal(before.begin(), before.end(), now.begin(), now.end())) continue;
            const double x = std::max(col * tileSize - bx, 0.0), y = std::max(row * tileSize - by, 0.0);
            const double right = std::min((col + 1) * tileSize - bx, width);
            const double bottom = std::min((row + 1) * tileSize - by, height);
            if (right > x && bottom > y)
                areas.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(right - x),
                                 static_cast<int>(bottom - y)});
        }
    if (dx == 0 && dy == 0 && areas.empty() && addedDecals.empty()) return true;

    SDL_Renderer* renderer = root->renderer;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    float previousScaleX = 1, previousScaleY = 1;
    SDL_GetRenderScale(renderer, &previousScaleX, &previousScaleY);
    SDL_BlendMode previousMode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previousMode);
    if (dx != 0 || dy != 0) {
        if (!tileSpare) {
            tileSpare = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                          static_cast<int>(width * scale), static_cast<int>(height * scale));
            if (!tileSpare) return false;
            SDL_SetTextureBlendMode(tileSpare, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
            SDL_SetTextureScaleMode(tileSpare, SDL_SCALEMODE_LINEAR);
        }
        // The pixels that stay in view move by whole pixels, as they are.
        SDL_SetRenderTarget(renderer, tileSpare);
        SDL_SetRenderScale(renderer, 1, 1);
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(tileTarget, SDL_SCALEMODE_NEAREST);
        const SDL_FRect to{static_cast<float>(-dx * scale), static_cast<float>(-dy * scale),
                           static_cast<float>(width * scale), static_cast<float>(height * scale)};
        SDL_RenderTexture(renderer, tileTarget, nullptr, &to);
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        SDL_SetTextureScaleMode(tileTarget, SDL_SCALEMODE_LINEAR);
        std::swap(tileTarget, tileSpare);
    }
    SDL_SetRenderTarget(renderer, tileTarget);
    SDL_SetRenderScale(renderer, scale, scale);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& area : areas) {
        SDL_SetRenderClipRect(renderer, &area);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        fillRect(renderer, area.x, area.y, area.w, area.h);
        redrawTileArea(sheets, cells, tileLayerDecals, bx, by, area);
    }
    SDL_SetRenderClipRect(renderer, nullptr);
    drawDecals(sheets, addedDecals, bx, by, SDL_Rect{0, 0, static_cast<int>(width), static_cast<int>(height)});
    SDL_SetRenderDrawBlendMode(renderer, previousMode);
    SDL_SetRenderTarget(renderer, previousTarget);
    SDL_SetRenderScale(renderer, previousScaleX, previousScaleY);
    return true;
}

void LevelView::redrawTileArea(const engine::SheetStore& sheets, const TileLayerCells& cells,
                               std::span<const QueuedSprite> decals, double bx, double by, const SDL_Rect& area) {
    const double fromCol = std::max(std::floor((bx + area.x) / tileSize), cells.firstCol);
    const double toCol = std::min(std::floor((bx + area.x + area.w - 1) / tileSize), cells.firstCol + cells.cols - 1);
    const double fromRow = std::max(std::floor((by + area.y) / tileSize), cells.firstRow);
    const double toRow = std::min(std::floor((by + area.y + area.h - 1) / tileSize), cells.firstRow + cells.rows - 1);
    SDL_SetTextureScaleMode(sheets.texture(*tileSheet), SDL_SCALEMODE_NEAREST);
    for (double row = fromRow; row <= toRow; ++row)
        for (double col = fromCol; col <= toCol; ++col) {
            // A cell stacks its tiles in drawing order.
            for (const double tile : cells.stack(col, row)) {
                const double sheetRow = std::floor(tile / tilesPerSheetRow);
                drawRegion(sheets, *tileSheet, (tile - sheetRow * tilesPerSheetRow) * tileSize, sheetRow * tileSize,
                           tileSize, tileSize, col * tileSize - bx, row * tileSize - by);
            }
        }
    SDL_SetTextureScaleMode(tileSheet->texture, SDL_SCALEMODE_LINEAR);
    drawDecals(sheets, decals, bx, by, area);
}

void LevelView::drawDecals(const engine::SheetStore& sheets, std::span<const QueuedSprite> decals, double bx,
                           double by, const SDL_Rect& area) {
    for (const QueuedSprite& decal : decals) {
        if (!decal.sheet || decal.x - bx >= area.x + area.w || decal.x - bx + decal.width <= area.x ||
            decal.y - by >= area.y + area.h || decal.y - by + decal.height <= area.y)
            continue;
        drawRegion(sheets, *decal.sheet, decal.srcX, decal.srcY, decal.width, decal.height, decal.x - bx,
                   decal.y - by);
    }
}

}  // namespace dumoGame
