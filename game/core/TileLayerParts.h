#pragma once
// Shows the cached tile layer as one premultiplied copy of it would, drawing
// less: a GPU without hardware, such as Mesa's llvmpipe, copies opaque pixels
// many times faster than it blends them, and most cells of a room are either
// solid ground or empty.

#include <cstdint>
#include <vector>

#include <SDL3/SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace dumoGame {

// What a cell of the layer holds: nothing, only opaque pixels, or anything
// else.
enum class CellFill : uint8_t { empty, opaque, mixed };

struct TileLayerShow {
    SDL_Texture* layer = nullptr;  // premultiplied colour, drawn with linear filtering
    float layerWidth = 0;          // its size in pixels
    float layerHeight = 0;
    SDL_FRect from{};  // the layer's pixels the whole copy takes
    SDL_FRect to{};    // where it puts them, in units of the current target
    float scale = 1;   // layer pixels per unit
    // The grid of cells, row by row, whose cell (0, 0) has its top-left
    // corner at (originX, originY) layer pixels; outside it the layer is
    // transparent.
    int cols = 0;
    int rows = 0;
    float cellPixels = 0;
    float originX = 0;
    float originY = 0;
    std::vector<CellFill> fills;
};

// Draws the copy of `show.from` to `show.to`: opaque cells without blending,
// empty ones not at all, and the rest, with the pixels that the filtering
// mixes across a cell's edge, blended. Only where a layer pixel is an output
// pixel (`unitX` and `unitY` output pixels per unit, equal to the scale);
// false, having drawn nothing, elsewhere. `drawn` gets the area drawn, in
// units.
bool drawTileLayerByFill(SDL_Renderer* renderer, const TileLayerShow& show, float unitX, float unitY, double& drawn);

}  // namespace dumoGame
