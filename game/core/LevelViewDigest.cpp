#include "LevelView.h"

#include <array>
#include <cmath>

#include <SDL3/SDL_render.h>

#include "FrameDigest.h"
#include "GameHUD.h"
#include "MovieClip.h"
#include "RenderContext.h"

namespace dumoGame {

namespace {

// A sheet as a digest tells it apart: its place and its texture.
void addSheet(engine::FrameDigest& digest, const engine::Sheet* sheet) {
    digest.add(sheet);
    digest.addTexture(sheet ? sheet->texture : nullptr);
}

}  // namespace

void LevelView::digestFrame(engine::FrameDigest& digest) {
    engine::RenderContext context = overlayContext();
    context.digest = &digest;
    const PartVisitor add{
        [&](const SheetPart& part) {
            digest.add('D');
            addSheet(digest, part.sheet);
            digest.add(std::array{part.srcX, part.srcY, part.width, part.height, part.atX, part.atY});
        },
        [&](const FillPart& part) {
            digest.add('F');
            digest.add(std::array{part.x, part.y, part.width, part.height});
            digest.add(part.colour);
            digest.add(part.mode);
        },
        [&](const QuadPart& part) {
            digest.add('Q');
            digest.add(part.corners());
        },
        [&](const RowsPart& part) {
            digest.add('R');
            digest.add(part.cut);
            digest.add(part.rows);
        },
        [&](const TileLayerPart&) { addTileLayer(digest); },
        // The layer shown is the one brought up to date, at the view's
        // scroll, both in the digest already: what is added is that it shows.
        [&](const TileLayerShownPart&) { digest.add('S'); },
        [&](const ClipPart& part) { part.clip->render(context, part.at, engine::ColorTransform{}); },
        [&](const HudPart& part) { part.hud->render(context, part.margin); },
    };
    for (const FramePart& part : frameList.parts) std::visit(add, part);
}

void LevelView::addTileLayer(engine::FrameDigest& digest) const {
    // What the layer shows follows from its cells and decals, wherever the
    // built layer is kept and however it is shown.
    const double bx = std::floor(scrollX);
    const double by = std::floor(scrollY);
    TileLayerCells cells;
    shownCells(bx, by, viewWidth + 1, viewHeight + 1, cells);
    digest.add('T');
    addSheet(digest, tileSheet);
    digest.add(tileSheet->scale);
    digest.add(std::array{bx, by, scrollX, scrollY, viewWidth, viewHeight, tileSize, tilesPerSheetRow, cells.firstCol,
                          cells.firstRow, cells.cols, cells.rows});
    digest.add(cells.starts);
    digest.add(cells.tiles);
    digest.add(spriteQueue.size());
    for (const QueuedSprite& decal : spriteQueue) {
        addSheet(digest, decal.sheet);
        digest.add(std::array{decal.srcX, decal.srcY, decal.width, decal.height, decal.x, decal.y});
    }
}

}  // namespace dumoGame
