/*
 * Draws tiles of a large layered sheet from one texture that holds only the tiles asked for so
 * far. A tile is composed in memory from its band's layer picture, uploaded into the next free
 * slot, and remembered by cell number in places_, so later draws are plain copies. Layers and
 * texture are charged to a memory budget that may evict either. An evicted or refused one is
 * marked so that the next request tries again, and tiles missed meanwhile are counted as holes.
 * Calling prepare first sizes the texture and decodes the needed layers in parallel; without it
 * the same work happens tile by tile in draw.
 */
#include "TileAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>

#include <SDL3/SDL.h>

#include "ImageFile.h"
#include "RenderContext.h"
#include "Threads.h"

namespace engine {
namespace {

// A horizontal strip of the sheet, drawn from one layer picture; top and height are in sheet
// units, before scaling.
struct Band {
    const char* layer;
    float top, height;
};
// Sorted by top and without gaps, which bandAt relies on. The index of an entry is also the index
// of its record in layers_.
constexpr Band kBands[] = {
    {"solid", 0, 384}, {"soft", 384, 384}, {"bridge", 768, 128}, {"blocks", 896, 96}, {"details", 992, 320},
};

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// Along a line of `count` pixels `step` apart, each whole cell of `cell`
// pixels takes its neighbours' colour into its first and last pixels where
// they are more opaque.
void bleedLine(uint32_t* line, int count, std::ptrdiff_t step, int cell) {
    // A cell of 4 pixels with alphas 0, 255, 255, 0 becomes 255 throughout, while an edge already
    // more opaque than its neighbour is kept.
    for (int start = 0; start + cell <= count; start += cell) {
        uint32_t& first = line[start * step];
        const uint32_t second = line[(start + 1) * step];
        if (alphaOf(second) > alphaOf(first)) first = second;
        uint32_t& last = line[(start + cell - 1) * step];
        const uint32_t beforeLast = line[(start + cell - 2) * step];
        if (alphaOf(beforeLast) > alphaOf(last)) last = beforeLast;
    }
}

// Straight-alpha RGBA bytes as premultiplied ARGB8888, rounded as SDL's
// premultiplication rounds.
uint32_t premultiplied(const uint8_t* rgba) {
    // The division truncates: red 200 at alpha 128 gives 25600 / 255 = 100. Alpha 0 gives the word
    // 0, so compose can tell an empty pixel by comparing with zero.
    const uint32_t a = rgba[3];
    return a << 24 | (rgba[0] * a / 255) << 16 | (rgba[1] * a / 255) << 8 | rgba[2] * a / 255;
}

// The band holding the tile row's top, in sheet units.
size_t bandAt(float top) {
    // Stops at the last band whose top is not below the given one: 400 lies past 384 but before
    // 768, so it gives band 1. Anything from 992 on gives the last band.
    size_t band = 0;
    while (band + 1 < std::size(kBands) && top >= kBands[band + 1].top) ++band;
    return band;
}

// The sheet's cell of a tile number, or -1 when the number is no whole tile of it.
int cellOf(double tile) {
    // The range test is negated as a whole so that NaN, which fails both comparisons, is turned
    // away before the conversion to int.
    if (!(tile >= 0 && tile < TileAtlas::kColumns * TileAtlas::kRows) || tile != std::trunc(tile)) return -1;
    return int(tile);
}

}  // namespace

TileAtlas::TileAtlas(SDL_Renderer* renderer, int32_t scale, MemoryBudget* budget, ReadLayer readLayer)
    : renderer_(renderer),
      scale_(scale),
      budget_(budget),
      cellPixels_(int(float(scale) * kTileSize)),
      readLayer_(std::move(readLayer)),
      places_(size_t(kColumns * kRows), kUnknown),
      binary_(size_t(kColumns * kRows), false),
      opaque_(size_t(kColumns * kRows), false),
      tilePixels_(size_t(cellPixels_) * size_t(cellPixels_)) {}

// The texture and the layer pictures are owned here; a layer that was not read has a null picture,
// which SDL accepts.
TileAtlas::~TileAtlas() {
    if (texture_) SDL_DestroyTexture(texture_);
    for (Layer& layer : layers_) SDL_DestroySurface(layer.picture);
}

// Returns false only when the first texture cannot be made although the budget seemed to have
// room. Tiles that could not be placed do not change the result.
bool TileAtlas::prepare(std::span<const double> tiles) {
    if (!texture_) {
        // Room for every tile asked for, in whole rows of the sheet's width.
        int wanted = 0;
        // Invalid numbers are left out, but repeated tiles count each time, so the texture may
        // start larger than needed.
        for (const double tile : tiles) wanted += cellOf(tile) >= 0;
        // Rounds up to whole rows: one tile more than a full row asks for two. A list without
        // valid tiles still gets one row.
        const int rows = std::clamp((wanted + kColumns - 1) / kColumns, 1, kRows);
        // Without room in the budget the tiles are composed as they are
        // drawn, once there is.
        if (!roomIn(budget_, textureBytes(rows))) {
            // The hole is recorded at the size of one row, because ensureTexture starts with a
            // single row when the tiles are drawn later.
            missTile(textureBytes(1));
            return true;
        }
        if (!makeTexture(rows)) return false;
    }
    readLayersOf(tiles);
    for (const double tile : tiles)
        if (const int cell = cellOf(tile); cell >= 0) placeOf(cell);
    return true;
}

void TileAtlas::readLayersOf(std::span<const double> tiles) {
    std::vector<size_t> bands;
    for (const double tile : tiles)
        if (const int cell = cellOf(tile); cell >= 0) {
            const size_t band = bandAt(float(cell / kColumns) * kTileSize);
            // Each band is listed once, since two threads decoding into the same layer record
            // would collide.
            if (due(band) && std::find(bands.begin(), bands.end(), band) == bands.end()) bands.push_back(band);
        }
    // The files are read, and charged, here; decoding a layer's picture is
    // most of a level's start, so the layers a level draws from are decoded
    // side by side, each into its own record.
    std::vector<size_t> read;
    std::vector<EncodedImage> files;
    for (const size_t band : bands) {
        EncodedImage file;
        if (!readLayerFile(band, file)) continue;
        read.push_back(band);
        files.push_back(std::move(file));
    }
    // One thread fewer than there are layers: the calling thread decodes the first itself. The
    // threads hold references into files, which must not grow from here on.
    std::vector<std::thread> decoders(read.empty() ? 0 : read.size() - 1);
    for (size_t i = 1; i < read.size(); ++i)
        startOrRun(decoders[i - 1], [this, band = read[i], &file = files[i]] { decodeLayer(band, file); });
    if (!read.empty()) decodeLayer(read.front(), files.front());
    for (std::thread& decoder : decoders)
        if (decoder.joinable()) decoder.join();
    // Charges are settled only after the joins, on the calling thread, so that the decoding
    // threads leave the budget alone.
    for (const size_t band : read) settleLayer(band);
}

// The source rectangle is in sheet units and may cross tiles or reach outside the sheet; it is cut
// into one piece per tile, since neighbours in the sheet need not be neighbours in the texture.
void TileAtlas::draw(float x0, float y0, float w, float h, float dstX, float dstY) {
    const float x1 = x0 + w, y1 = y0 + h;
    const int firstCol = std::max(0, int(std::floor(x0 / kTileSize)));
    // Rounding up and subtracting one keeps a rectangle that ends exactly on a tile's edge from
    // touching the next tile.
    const int lastCol = std::min(kColumns - 1, int(std::ceil(x1 / kTileSize)) - 1);
    const int firstRow = std::max(0, int(std::floor(y0 / kTileSize)));
    const int lastRow = std::min(kRows - 1, int(std::ceil(y1 / kTileSize)) - 1);
    const float n = float(scale_);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = firstCol; col <= lastCol; ++col) {
            const float cellX = float(col) * kTileSize, cellY = float(row) * kTileSize;
            const float left = std::max(x0, cellX), right = std::min(x1, cellX + kTileSize);
            const float top = std::max(y0, cellY), bottom = std::min(y1, cellY + kTileSize);
            if (left >= right || top >= bottom) continue;
            // Placing a tile can replace texture_ and renumber the slots, so both the slot and the
            // texture are used before the next tile is asked for.
            const int slot = placeOf(row * kColumns + col);
            if (slot < 0) continue;
            const SDL_Rect place = placeRect(slot);
            const SDL_FRect from{float(place.x) + (left - cellX) * n, float(place.y) + (top - cellY) * n,
                                 (right - left) * n, (bottom - top) * n};
            const SDL_FRect to = placedOnPixels(
                renderer_, {dstX + (left - x0), dstY + (top - y0), right - left, bottom - top});
            SDL_RenderTexture(renderer_, texture_, &from, &to);
        }
}

// True when the tiles touched have only alphas 0 and 255. Whole tiles are judged, even where the
// rectangle covers just a part of them; a rectangle not fully inside the sheet gives false.
bool TileAtlas::binaryAlpha(float x0, float y0, float w, float h) {
    if (!(x0 >= 0 && y0 >= 0 && w > 0 && h > 0 && x0 + w <= kWidth && y0 + h <= kHeight)) return false;
    const int lastCol = int(std::ceil((x0 + w) / kTileSize)) - 1, lastRow = int(std::ceil((y0 + h) / kTileSize)) - 1;
    for (int row = int(std::floor(y0 / kTileSize)); row <= lastRow; ++row)
        for (int col = int(std::floor(x0 / kTileSize)); col <= lastCol; ++col) {
            // placeOf has to run before binary_ is read, because placing the tile is what fills in
            // its flag.
            const int cell = row * kColumns + col;
            // A transparent tile draws nothing.
            if (placeOf(cell) >= 0 && !binary_[size_t(cell)]) return false;
        }
    return true;
}

TileAtlas::Cover TileAtlas::cover(float x0, float y0, float w, float h) {
    if (!(x0 >= 0 && y0 >= 0 && w > 0 && h > 0 && x0 + w <= kWidth && y0 + h <= kHeight)) return Cover::partly;
    const int lastCol = int(std::ceil((x0 + w) / kTileSize)) - 1, lastRow = int(std::ceil((y0 + h) / kTileSize)) - 1;
    bool anything = false, allOpaque = true;
    for (int row = int(std::floor(y0 / kTileSize)); row <= lastRow; ++row)
        for (int col = int(std::floor(x0 / kTileSize)); col <= lastCol; ++col) {
            const int cell = row * kColumns + col;
            // Not drawn means that draw would put nothing there now, be the tile transparent or
            // merely missed for want of memory.
            const bool drawn = placeOf(cell) >= 0;
            anything = anything || drawn;
            allOpaque = allOpaque && drawn && opaque_[size_t(cell)];
        }
    if (!anything) return Cover::nothing;
    return allOpaque ? Cover::opaque : Cover::partly;
}

// Returns the cell's slot, placing the tile first if needed, or kEmpty when there is nothing to
// draw now. What is stored may differ from what is returned: a cell left at kUnknown is tried
// again at the next call, one stored as kEmpty is not until the texture is dropped.
int TileAtlas::placeOf(int cell) {
    int& place = places_[size_t(cell)];
    if (place != kUnknown) return place;
    // Without a texture now, the tile is tried again when next asked for.
    if (!ensureTexture()) {
        missTile(textureBytes(1));
        return kEmpty;
    }
    if (!compose(cell, tilePixels_.data())) {
        place = missing(cell);
        return kEmpty;
    }
    // Full: the texture doubles its rows, up to the sheet's own. A cell takes at most one slot, so
    // a texture of kRows rows has room for them all.
    if (int(slotCells_.size()) == textureRows_ * kColumns) {
        const int rows = std::min(kRows, textureRows_ * 2);
        // So too a tile that a texture without room for it cannot grow for:
        // the budget says why, once.
        if (!roomIn(budget_, textureBytes(rows))) {
            missTile(textureBytes(rows));
            return kEmpty;
        }
        // The new tile waits in tilePixels_ meanwhile; makeTexture composes the old ones in a
        // buffer of its own.
        if (!makeTexture(rows)) {
            place = kEmpty;
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tile %d not drawn: %s", cell, SDL_GetError());
            return kEmpty;
        }
    }
    // The tiles moved over may be fewer than before: the next free slot.
    const int slot = int(slotCells_.size());
    // Marked empty before the upload, so that a failure is logged once and not at each draw.
    place = kEmpty;
    if (!placePixels(texture_, slot, cell, tilePixels_.data())) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tile %d not drawn: %s", cell, SDL_GetError());
        return kEmpty;
    }
    slotCells_.push_back(cell);
    return place = slot;
}

bool TileAtlas::placePixels(SDL_Texture* texture, int slot, int cell, const uint32_t* pixels) {
    const SDL_Rect rect = placeRect(slot);
    if (!SDL_UpdateTexture(texture, &rect, pixels, cellPixels_ * 4)) return false;
    const uint32_t* end = pixels + size_t(cellPixels_) * size_t(cellPixels_);
    // The flags are kept by cell, not by slot, so they stay right when tiles move to other slots.
    binary_[size_t(cell)] =
        std::all_of(pixels, end, [](uint32_t p) { return alphaOf(p) == 0 || alphaOf(p) == 255; });
    opaque_[size_t(cell)] = std::all_of(pixels, end, [](uint32_t p) { return alphaOf(p) == 255; });
    return true;
}

int TileAtlas::missing(int cell) {
    // Without a refusal the tile is transparent or its layer could not be read or decoded, and
    // asking again would give the same.
    const Layer& layer = layers_[bandAt(float(cell / kColumns) * kTileSize)];
    // A layer the budget had no room for is read again once it has.
    if (!layer.refusedBytes) return kEmpty;
    missTile(layer.refusedBytes);
    return kUnknown;
}

void TileAtlas::missTile(size_t bytes) {
    ++holes_;
    // The smallest need is kept, so that roomForHoles answers as soon as at least one missed tile
    // could be served: after misses of 4000 and 1000 bytes it waits for 1000.
    holeBytes_ = std::min(holeBytes_, bytes);
}

bool TileAtlas::roomForHoles() {
    if (holeBytes_ == kNoHole || !roomIn(budget_, holeBytes_)) return false;
    // Cleared so that one miss is reported once; a tile that fails again records its need anew.
    holeBytes_ = kNoHole;
    return true;
}

// The layer's record, read first when due. Its picture can still be null, after a failure or a
// refusal.
TileAtlas::Layer& TileAtlas::layerOf(size_t band) {
    if (due(band)) readLayer(band);
    layers_[band].charge.touch();
    return layers_[band];
}

bool TileAtlas::due(size_t band) {
    const Layer& layer = layers_[band];
    // A layer whose file failed counts as read and is not retried. One that was refused waits
    // until its recorded bytes fit.
    return !layer.read && (!layer.refusedBytes || roomIn(budget_, layer.refusedBytes));
}

void TileAtlas::readLayer(size_t band) {
    EncodedImage file;
    if (!readLayerFile(band, file)) return;
    decodeLayer(band, file);
    settleLayer(band);
}

bool TileAtlas::readLayerFile(size_t band, EncodedImage& file) {
    Layer& layer = layers_[band];
    // Set before reading, so that a file that cannot be read is not tried for each of its tiles.
    layer.read = true;
    layer.refusedBytes = 0;
    if (!readLayer_(kBands[band].layer, layer.placement, file)) return false;
    const float n = float(scale_);
    // Output pixels per picture pixel: tiles at scale 2 from a picture at scale 4 give 0.5, and a
    // picture 1024 wide covers 512. The rectangle is in pixels of the whole scaled sheet, hence
    // the band's top in its y.
    const float k = n / layer.placement.scale;
    layer.to = SDL_Rect{int(std::lround(n * layer.placement.originX)),
                        int(std::lround((kBands[band].top + layer.placement.originY) * n)),
                        int(std::lround(float(file.width) * k)), int(std::lround(float(file.height) * k))};
    // The file, its picture and, for a picture of another scale, the band
    // it is scaled into, all at once.
    size_t bytes = file.bytes.size() + pixelBytes(file.width, file.height);
    if (layer.to.w != file.width || layer.to.h != file.height)
        bytes += pixelBytes(kColumns * cellPixels_, int(kBands[band].height * n));
    const std::string what = std::string("tile layer ") + kBands[band].layer;
    if (!chargeTo(budget_, layer.charge, bytes, what, [this, band] {
            dropLayer(band);
            return true;
        })) {
        // Refused, not failed: due lets the layer through again once this many bytes fit.
        layer.read = false;
        layer.refusedBytes = bytes;
        file = EncodedImage{};
        return false;
    }
    return true;
}

// May run on a thread of its own, so it touches only this band's record and file. The picture ends
// up either straight RGBA at its own place or, with premultiplied set, as the whole band in ARGB.
void TileAtlas::decodeLayer(size_t band, EncodedImage& file) {
    Layer& layer = layers_[band];
    layer.picture = decodeImage(file);
    if (!layer.picture) return;
    if (layer.to.w == layer.picture->w && layer.to.h == layer.picture->h &&
        layer.picture->format == SDL_PIXELFORMAT_RGBA32)
        return;
    // Another scale: SDL scales the premultiplied picture into its band once,
    // and tiles are copied from that.
    const float n = float(scale_);
    const int bandTop = int(kBands[band].top * n);
    SDL_Surface* composed = SDL_CreateSurface(kColumns * cellPixels_, int(kBands[band].height * n),
                                              SDL_PIXELFORMAT_ARGB8888);
    if (composed) {
        // Premultiplying comes before scaling, so that the filter does not mix in the colour of
        // transparent pixels. Blending is off so that the pixels are copied with their alpha.
        SDL_PremultiplySurfaceAlpha(layer.picture, false);
        SDL_SetSurfaceBlendMode(layer.picture, SDL_BLENDMODE_NONE);
        SDL_Rect scaledTo = layer.to;
        // The surface begins at the band's top, not at the sheet's.
        scaledTo.y -= bandTop;
        SDL_BlitSurfaceScaled(layer.picture, nullptr, composed, &scaledTo, SDL_SCALEMODE_LINEAR);
    } else {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tile layer %s: %s", kBands[band].layer, SDL_GetError());
    }
    SDL_DestroySurface(layer.picture);
    layer.picture = composed;
    layer.premultiplied = true;
}

void TileAtlas::settleLayer(size_t band) {
    Layer& layer = layers_[band];
    // The charge covered the file and the working copies too; only the kept picture remains, or
    // nothing when decoding failed.
    if (layer.picture)
        layer.charge.shrink(pixelBytes(layer.picture->w, layer.picture->h));
    else
        layer.charge.release();
}

// Called when the budget evicts the layer. Tiles already in the texture stay valid, and clearing
// read lets the next compose load the picture again.
void TileAtlas::dropLayer(size_t band) {
    Layer& layer = layers_[band];
    SDL_DestroySurface(layer.picture);
    layer.picture = nullptr;
    layer.premultiplied = false;
    layer.read = false;
    layer.charge.release();
}

// Fills `pixels` with one tile, premultiplied. False when the layer has no picture, leaving the
// buffer as it was, or when the tile is wholly transparent.
bool TileAtlas::compose(int cell, uint32_t* pixels) {
    const int c = cellPixels_;
    const int sheetX = cell % kColumns * c, sheetY = cell / kColumns * c;
    const size_t band = bandAt(float(cell / kColumns) * kTileSize);
    const Layer& layer = layerOf(band);
    const SDL_Surface* picture = layer.picture;
    if (!picture) return false;
    const auto* bytes = static_cast<const uint8_t*>(picture->pixels);
    const int bandTop = int(kBands[band].top * float(scale_));
    for (int y = 0; y < c; ++y) {
        uint32_t* row = pixels + size_t(y) * size_t(c);
        if (layer.premultiplied) {
            // The band surface spans the sheet's full width, so only the row needs shifting.
            std::memcpy(row, bytes + size_t(sheetY + y - bandTop) * size_t(picture->pitch) + size_t(sheetX) * 4,
                        size_t(c) * 4);
            continue;
        }
        // In 64 bits: an index can place a picture anywhere.
        const int64_t sourceY = int64_t(sheetY) + y - layer.to.y;
        // A picture need not fill its band; what lies outside it is transparent.
        if (sourceY < 0 || sourceY >= picture->h) {
            std::fill(row, row + c, 0u);
            continue;
        }
        const uint8_t* source = bytes + size_t(sourceY) * size_t(picture->pitch);
        for (int x = 0; x < c; ++x) {
            const int64_t sourceX = int64_t(sheetX) + x - layer.to.x;
            row[x] = sourceX >= 0 && sourceX < picture->w ? premultiplied(source + size_t(sourceX) * 4) : 0u;
        }
    }
    // The tile's edges are bled, rows first, so that scaled drawing does not
    // pull in transparent pixels.
    if (c > 3) {
        // Columns run over the already bled rows, so a corner pixel can take colour from the
        // diagonal. Cells of 3 pixels or fewer are left alone, as their two edges would share
        // neighbours.
        for (int y = 0; y < c; ++y) bleedLine(pixels + size_t(y) * size_t(c), c, 1, c);
        for (int x = 0; x < c; ++x) bleedLine(pixels + x, c, c, c);
    }
    return std::any_of(pixels, pixels + size_t(c) * size_t(c), [](uint32_t p) { return p != 0; });
}

// Makes a texture of `rows` rows and moves the placed tiles into it. Until all uploads succeed the
// members are untouched, so on failure the old texture and its slots go on working.
bool TileAtlas::makeTexture(int rows) {
    // The texture it replaces stays while the tiles move over.
    textureCharge_.touch();
    MemoryBudget::Charge charge;
    if (!chargeTo(budget_, charge, textureBytes(rows), "the tile sheet", [this] {
            dropTexture();
            return true;
        })) {
        // Set by hand because callers report SDL_GetError.
        SDL_SetError("no room for it in the memory budget");
        return false;
    }
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          kColumns * cellPixels_, rows * cellPixels_);
    if (!made) return false;
    SDL_ScaleMode scaleMode = SDL_SCALEMODE_LINEAR;
    SDL_BlendMode blendMode = SDL_BLENDMODE_BLEND_PREMULTIPLIED;
    if (texture_) {
        // A replacement keeps the modes of the old texture, which may have been changed since it
        // was made.
        SDL_GetTextureScaleMode(texture_, &scaleMode);
        SDL_GetTextureBlendMode(texture_, &blendMode);
    }
    SDL_SetTextureScaleMode(made, scaleMode);
    SDL_SetTextureBlendMode(made, blendMode);
    // The tiles placed so far move over, composed again from their layers;
    // one whose layer is gone now is placed again when it is back.
    std::vector<uint32_t> pixels(size_t(cellPixels_) * size_t(cellPixels_));
    std::vector<int> moved;
    std::vector<int> missed;
    for (const int cell : slotCells_) {
        if (!compose(cell, pixels.data())) {
            missed.push_back(cell);
            continue;
        }
        // Slots are packed again: of cells 7, 9 and 12 with 9 missed, 7 takes slot 0 and 12 moves
        // from slot 2 to 1.
        if (!placePixels(made, int(moved.size()), cell, pixels.data())) {
            SDL_DestroyTexture(made);
            return false;
        }
        moved.push_back(cell);
    }
    for (size_t slot = 0; slot < moved.size(); ++slot) places_[size_t(moved[slot])] = int(slot);
    for (const int cell : missed) places_[size_t(cell)] = missing(cell);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = made;
    textureCharge_ = std::move(charge);
    textureRows_ = rows;
    slotCells_ = std::move(moved);
    // The sheet holds a copy of the pointer, which would otherwise name the destroyed texture.
    if (sheet_) sheet_->texture = made;
    return true;
}

SDL_Texture* TileAtlas::ensureTexture() {
    if (!texture_ && !makeTexture(1)) return nullptr;
    textureCharge_.touch();
    return texture_;
}

void TileAtlas::dropTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureRows_ = 0;
    slotCells_.clear();
    // Empty cells are forgotten too, so a tile whose upload failed gets another try. The vector
    // keeps its size, so placeOf's reference into it holds.
    std::fill(places_.begin(), places_.end(), kUnknown);
    if (sheet_) sheet_->texture = nullptr;
    textureCharge_.release();
}

size_t TileAtlas::textureBytes(int rows) const { return pixelBytes(kColumns * cellPixels_, rows * cellPixels_); }

SDL_Rect TileAtlas::placeRect(int slot) const {
    // Slots run row by row: with cells of 64 pixels, slot kColumns + 2 lies at 128, 64.
    return SDL_Rect{slot % kColumns * cellPixels_, slot / kColumns * cellPixels_, cellPixels_, cellPixels_};
}

}  // namespace engine
