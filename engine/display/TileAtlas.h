#pragma once
// A tile set's tiles packed into one texture. The tile sheet is 62 columns
// of 32-unit tiles in five bands, one per layer of the tile set; a level
// draws a few dozen of its 2542 tiles. Each tile is composed from its
// layer's picture the first time it is asked for, so a level's start reads
// only the layers it draws from and uploads only the tiles it draws, where
// composing the whole sheet cleared, filled and uploaded tens of megabytes.
// The texture and the layers' pictures are charged to the memory budget,
// which may evict either: a layer is read again when a tile is next composed
// from it, and the texture is made again, its tiles composed again as they
// are drawn. A tile whose layer (or texture) the budget has no room for is a
// hole: drawn as nothing, never from another tile's pixels, and composed
// when next asked for once there is room. Main thread only; the layers'
// pictures are decoded on threads of their own, several at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <SDL3/SDL_rect.h>

#include "MemoryBudget.h"
#include "SheetStore.h"

namespace engine {

struct EncodedImage;

class TileAtlas {
public:
    static constexpr int kColumns = 62, kRows = 41;
    static constexpr float kTileSize = 32;
    static constexpr float kWidth = kColumns * kTileSize, kHeight = kRows * kTileSize;

    // Reads a layer's picture file ("solid", "soft", "bridge", "blocks",
    // "details") and its header, with its placement; false when it cannot be
    // read.
    using ReadLayer = std::function<bool(const char* layer, Sheet& placement, EncodedImage& file)>;

    TileAtlas(SDL_Renderer* renderer, int32_t scale, MemoryBudget* budget, ReadLayer readLayer);
    ~TileAtlas();
    TileAtlas(const TileAtlas&) = delete;
    TileAtlas& operator=(const TileAtlas&) = delete;

    // Composes the numbered tiles that are not yet, so that drawing them
    // later does not wait; numbers that are not whole tiles of the sheet are
    // left to be composed when drawn. The texture is made on the first call:
    // false when it cannot be (for want of room in the budget it is made
    // when a tile is drawn, once there is).
    bool prepare(std::span<const double> tiles);

    // Draws the rectangle (sheet units, inside the sheet) with its top-left
    // corner at (dstX, dstY) into the current target, each tile's part from
    // its place in the texture. Transparent tiles draw nothing.
    void draw(float x0, float y0, float w, float h, float dstX, float dstY);
    // Whether every pixel the rectangle (sheet units) draws is opaque or
    // wholly transparent, so that blending it needs no premultiplication.
    bool binaryAlpha(float x0, float y0, float w, float h);
    // What the rectangle (sheet units) draws: nothing, only opaque pixels,
    // or anything else (also for a rectangle outside the sheet).
    enum class Cover : uint8_t { nothing, opaque, partly };
    Cover cover(float x0, float y0, float w, float h);

    // Makes the texture anew with the tiles placed so far, after a reset of
    // the renderer took every texture; false when it cannot be made.
    bool remakeTexture() { return makeTexture(std::max(textureRows_, 1)); }

    // The sheet record whose texture follows the atlas's when it grows.
    void attach(Sheet* sheet) { sheet_ = sheet; }
    SDL_Texture* texture() const { return texture_; }
    // The texture for drawing now, made again when the budget evicted it; it
    // stays until the budget's next use. Null when it cannot be made.
    SDL_Texture* ensureTexture();
    // Tiles with pixels in the texture.
    int packedTiles() const { return int(slotCells_.size()); }
    // Tiles asked for that were not drawn for want of room in the memory
    // budget, counted since the atlas was made; each is composed when next
    // asked for once there is room.
    uint64_t holes() const { return holes_; }
    // Whether a tile refused so may be composed now: true once, until one
    // is refused again. What drew the holes is then drawn again.
    bool roomForHoles();

private:
    struct Layer {
        bool read = false;
        Sheet placement;
        // Straight alpha at the sheet's scale, placed at `to` (sheet
        // pixels); or, premultiplied, the layer's whole band as SDL's scaled
        // blit draws a picture of another scale.
        SDL_Surface* picture = nullptr;
        bool premultiplied = false;
        SDL_Rect to{};
        MemoryBudget::Charge charge;
        size_t refusedBytes = 0;  // the bytes it needed when the budget had no room for it
    };
    static constexpr int kUnknown = -1, kEmpty = -2;
    static constexpr size_t kNoHole = SIZE_MAX;

    // The tile's place in the texture, composing it on first use; kEmpty
    // when it has no pixels or cannot be uploaded, or for now, when the
    // budget has no room for it.
    int placeOf(int cell);
    // Uploads the tile's composed pixels to its slot of `texture` and notes
    // how opaque they are; false when SDL cannot.
    bool placePixels(SDL_Texture* texture, int slot, int cell, const uint32_t* pixels);
    // What a tile that could not be composed is placed as: kUnknown, a hole
    // to be composed once its layer comes back, when the budget left its
    // layer out; else kEmpty.
    int missing(int cell);
    // A tile not drawn for want of `bytes` in the budget.
    void missTile(size_t bytes);
    // The layer's picture, read on first use.
    Layer& layerOf(size_t band);
    // Reads the layers that the numbered tiles take their pixels from and
    // that are not read yet.
    void readLayersOf(std::span<const double> tiles);
    // Reads the layer's picture into its record, at the atlas's scale.
    void readLayer(size_t band);
    // Whether the layer is to be read now: not read, and the budget has room.
    bool due(size_t band);
    // Reads the layer's file and charges the budget for decoding it; false
    // when it cannot be read or the budget has no room for it.
    bool readLayerFile(size_t band, EncodedImage& file);
    // Decodes the file into the layer's picture at the atlas's scale;
    // touches no other layer, on any thread.
    void decodeLayer(size_t band, EncodedImage& file);
    // The layer's charge brought down to the picture it keeps.
    void settleLayer(size_t band);
    void dropLayer(size_t band);
    void dropTexture();
    // The cell's pixels as the whole composed sheet holds them: premultiplied,
    // clipped to its band and bled at its edges; false when all transparent.
    bool compose(int cell, uint32_t* pixels);
    // A texture with room for `rows` rows of tiles, holding the tiles placed so far.
    bool makeTexture(int rows);
    SDL_Rect placeRect(int slot) const;
    size_t textureBytes(int rows) const;

    SDL_Renderer* renderer_;
    int32_t scale_;
    MemoryBudget* budget_;
    int cellPixels_;
    ReadLayer readLayer_;
    Layer layers_[5];
    std::vector<int> places_;     // per cell: a slot, kUnknown or kEmpty
    std::vector<int> slotCells_;  // per slot: its cell
    std::vector<bool> binary_;    // per cell: placed with every alpha 0 or 255
    std::vector<bool> opaque_;    // per cell: placed with every alpha 255
    std::vector<uint32_t> tilePixels_;
    SDL_Texture* texture_ = nullptr;
    MemoryBudget::Charge textureCharge_;
    int textureRows_ = 0;
    Sheet* sheet_ = nullptr;
    uint64_t holes_ = 0;
    size_t holeBytes_ = kNoHole;  // the fewest bytes a hole needs
};

}  // namespace engine
