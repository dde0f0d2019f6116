#pragma once
// The sprite sheets of an imported game: large images from the sheets folder,
// found through sheets/index.txt and loaded the first time each is asked for
// by name. Actors, tiles and backgrounds are drawn from clipped regions of
// them, and a world's five tile-layer sheets are composed into one tile
// sheet. Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "RenderContext.h"
#include "StretchedCopies.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TileAtlas;

struct Sheet {
    SDL_Texture* texture = nullptr;  // null when the sheet could not be loaded
    float originX = 0, originY = 0;  // sheet coordinates of the texture's top-left pixel
    float scale = 1;                 // texture pixels per sheet unit
    float width = 0, height = 0;     // extent in sheet units; 0 = no clipping
    bool composed = false;           // a tile sheet made by tileSheetTarget
    TileAtlas* tiles = nullptr;      // a tile sheet's packed tiles, owning the texture; owned by the store
    // What its pixels cover, so that drawing can leave out or copy without
    // blending what it would not change: every pixel opaque; the rows (sheet
    // units) at its top in which every pixel is transparent, less one for
    // the filtering of a scaled draw; and the row from which down to its
    // bottom every pixel is opaque, one more for the filtering (its height
    // when none is).
    bool opaque = false;
    float clearTop = 0;
    float opaqueFrom = 0;
};

class SheetStore {
public:
    struct IndexEntry {
        float originX = 0, originY = 0, width = 0, height = 0;
        bool bitmap = false;  // stored at 1x, else at the vector scale
    };

    SDL_Renderer* renderer = nullptr;
    std::string directory;  // <game>/sheets/
    int32_t scale = 1;      // N: pixels per unit of the vector sheets
    std::unordered_map<std::string, IndexEntry> index;

    SheetStore();
    ~SheetStore();
    SheetStore(const SheetStore&) = delete;
    SheetStore& operator=(const SheetStore&) = delete;

    // Reads the game's sheets/index.txt; false, and logged, when it is missing.
    bool loadIndex(SDL_Renderer* renderer, const std::string& gameDirectory, int32_t scale);

    // The named sheet, loaded on first use; null when it is not in the index
    // or its file cannot be loaded (logged once per name).
    Sheet* get(const std::string& name);

    // Draws the source rectangle (sheet units) with its top-left corner at
    // (dstX, dstY), one sheet unit to one render unit, into the current
    // target. What lies outside the sheet or its texture is not drawn, nor is
    // a region placed at no position (NaN) or out of every target's reach.
    void drawRegion(const Sheet& sheet, float srcX, float srcY, float srcW, float srcH, float dstX,
                    float dstY) const;

    // The tile set's solid, soft, bridge, blocks and details layers composed
    // as bands of one sheet, with the edges of its tiles bled so that scaled
    // drawing does not pull in transparent pixels. Its texture holds the
    // tiles drawn so far: the numbered `tiles` are composed now, any other
    // when it is first drawn. The five layer sheets are unloaded when it is
    // made. Null when the texture cannot be made.
    Sheet* tileSheetTarget(const std::string& tileSet, std::span<const double> tiles = {});

    // Destroys every loaded texture and forgets the sheets; the index stays.
    void releaseTextures();
    // Makes again what a reset of the renderer took: the stretched copies,
    // and after a device reset every sheet's texture, each in its own
    // record, so that the sheets handed out stay valid.
    void recover(RenderReset reset);

private:
    Sheet* remember(const std::string& name, const Sheet& sheet);
    void forget(const std::string& name);
    // The named sheet's picture as its file holds it, with its placement
    // from the index set on `sheet`; null, and logged, when it cannot be read.
    SDL_Surface* readPicture(const std::string& name, Sheet& sheet) const;
    // Reads the named sheet's picture into `sheet`, its texture made from
    // it; the texture stays null, and is logged, when it cannot be.
    void load(const std::string& name, Sheet& sheet) const;

    // Every name asked for, failures included; the map keeps its values in
    // place, so the pointers handed out stay valid until they are forgotten.
    std::unordered_map<std::string, Sheet> sheets_;
    std::unordered_map<std::string, std::unique_ptr<TileAtlas>> atlases_;
    // Sheets shown at another scale than their pictures', kept at the scale
    // shown on the software renderer.
    mutable StretchedCopies stretched_;
};

}  // namespace engine
