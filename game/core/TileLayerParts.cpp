#include "TileLayerParts.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_render.h>

namespace dumoGame {

namespace {

// A rectangle of layer pixels.
struct LayerRect {
    float x0, y0, x1, y1;
};

// Rectangles to draw in one blend mode, each joined to the one before it
// when they make one rectangle.
class PartBatch {
public:
    void add(const LayerRect& rect) {
        if (!(rect.x1 > rect.x0 && rect.y1 > rect.y0)) return;
        if (!rects_.empty()) {
            LayerRect& last = rects_.back();
            if (last.y0 == rect.y0 && last.y1 == rect.y1 && last.x1 == rect.x0) {
                last.x1 = rect.x1;
                return;
            }
        }
        rects_.push_back(rect);
    }

    // Every corner is placed by the same sums for every rectangle that
    // shares it, so that neighbours meet without a gap or an overlap.
    // The area of the rectangles, in layer pixels.
    double area() const {
        double sum = 0;
        for (const LayerRect& r : rects_) sum += double(r.x1 - r.x0) * double(r.y1 - r.y0);
        return sum;
    }

    void draw(SDL_Renderer* renderer, const TileLayerShow& show, SDL_BlendMode mode) const {
        if (rects_.empty()) return;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        vertices.reserve(rects_.size() * 4);
        indices.reserve(rects_.size() * 6);
        const float toX = show.to.w / show.from.w, toY = show.to.h / show.from.h;
        const auto vertex = [&](float x, float y) {
            SDL_Vertex v;
            v.position = {show.to.x + (x - show.from.x) * toX, show.to.y + (y - show.from.y) * toY};
            v.color = {1, 1, 1, 1};
            v.tex_coord = {x / show.layerWidth, y / show.layerHeight};
            return v;
        };
        for (const LayerRect& r : rects_) {
            const int first = int(vertices.size());
            vertices.push_back(vertex(r.x0, r.y0));
            vertices.push_back(vertex(r.x1, r.y0));
            vertices.push_back(vertex(r.x1, r.y1));
            vertices.push_back(vertex(r.x0, r.y1));
            for (const int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(first + corner);
        }
        SDL_BlendMode previous = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(show.layer, &previous);
        SDL_SetTextureBlendMode(show.layer, mode);
        SDL_RenderGeometry(renderer, show.layer, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        SDL_SetTextureBlendMode(show.layer, previous);
    }

private:
    std::vector<LayerRect> rects_;
};

}  // namespace

bool drawTileLayerByFill(SDL_Renderer* renderer, const TileLayerShow& show, float unitX, float unitY, double& drawn) {
    if (unitX != show.scale || unitY != show.scale || show.cols <= 0 || show.rows <= 0 ||
        show.fills.size() != size_t(show.cols) * size_t(show.rows) || !(show.from.w > 0 && show.from.h > 0))
        return false;
    // A copy that falls on whole output pixels takes each layer pixel as it
    // is; one between them mixes each output pixel from the layer pixels
    // around it, so a cell's outermost pixels take in its neighbours'.
    const float shiftX = show.to.x * unitX, shiftY = show.to.y * unitY;
    const float margin = shiftX == std::floor(shiftX) && shiftY == std::floor(shiftY) ? 0.0f : 1.0f;
    const auto fillAt = [&](int col, int row) {
        if (col < 0 || row < 0 || col >= show.cols || row >= show.rows) return CellFill::empty;
        return show.fills[size_t(row) * size_t(show.cols) + size_t(col)];
    };
    const float left = show.from.x, top = show.from.y, right = show.from.x + show.from.w,
                bottom = show.from.y + show.from.h;
    // The side of a cell whose neighbours (along it and at its corners)
    // hold something else keeps its outermost pixels blended.
    const auto differs = [&](int col, int row, int dc, int dr) {
        const CellFill fill = fillAt(col, row);
        for (int i = -1; i <= 1; ++i)
            if (fillAt(col + (dc ? dc : i), row + (dr ? dr : i)) != fill) return true;
        return false;
    };
    // Row by row of cells, in three bands (its top and bottom pixels and
    // the rest), each cut along x into runs of one kind; the ring of cells
    // around the grid is empty, but its pixels next to the grid's may take
    // in some of theirs.
    PartBatch copied, blended;
    for (int row = -1; row <= show.rows; ++row) {
        const float cellTop = show.originY + float(row) * show.cellPixels;
        const float y0 = std::max(cellTop, top), y1 = std::min(cellTop + show.cellPixels, bottom);
        if (!(y1 > y0)) continue;
        const float inner0 = std::min(y1, std::max(y0, cellTop + margin));
        const float inner1 = std::max(inner0, std::min(y1, cellTop + show.cellPixels - margin));
        const struct {
            float y0, y1;
            int side;  // -1 top, 1 bottom, 0 the rest
        } bands[] = {{y0, inner0, -1}, {inner0, inner1, 0}, {inner1, y1, 1}};
        for (const auto& band : bands) {
            if (!(band.y1 > band.y0)) continue;
            for (int col = -1; col <= show.cols; ++col) {
                const float cellLeft = show.originX + float(col) * show.cellPixels;
                const float x0 = std::max(cellLeft, left), x1 = std::min(cellLeft + show.cellPixels, right);
                if (!(x1 > x0)) continue;
                const CellFill fill = fillAt(col, row);
                if (fill == CellFill::mixed || (band.side != 0 && differs(col, row, 0, band.side))) {
                    blended.add({x0, band.y0, x1, band.y1});
                    continue;
                }
                const float core0 = differs(col, row, -1, 0) ? std::min(x1, std::max(x0, cellLeft + margin)) : x0;
                const float core1 = differs(col, row, 1, 0)
                                        ? std::max(core0, std::min(x1, cellLeft + show.cellPixels - margin))
                                        : x1;
                blended.add({x0, band.y0, core0, band.y1});
                if (fill == CellFill::opaque) copied.add({core0, band.y0, core1, band.y1});
                blended.add({core1, band.y0, x1, band.y1});
            }
        }
    }
    copied.draw(renderer, show, SDL_BLENDMODE_NONE);
    blended.draw(renderer, show, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    drawn = (copied.area() + blended.area()) * double(show.to.w / show.from.w) * double(show.to.h / show.from.h);
    return true;
}

}  // namespace dumoGame
