#pragma once
// The sprite sheets of an imported game: large images from the sheets folder,
// found through sheets/index.txt and loaded the first time each is asked for
// by name. Actors, tiles and backgrounds are drawn from clipped regions of
// them, and a world's five tile-layer sheets are composed into one tile
// sheet. Their pixels are charged to the memory budget lent to the store,
// which may let a sheet's texture go while the sheet's record stays: it is
// read again when the sheet is next drawn (or asked for by name), and a
// sheet for which the budget has no room draws nothing until it has. Main
// thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "MemoryBudget.h"
#include "RenderContext.h"
#include "StretchedCopies.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TileAtlas;
struct EncodedImage;
struct PictureCharge;

struct Sheet {
    SDL_Texture* texture = nullptr;  // null when the sheet could not be loaded, or is not held now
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

    explicit SheetStore(MemoryBudget* budget = nullptr);
    ~SheetStore();
    SheetStore(const SheetStore&) = delete;
    SheetStore& operator=(const SheetStore&) = delete;

    // Reads the game's sheets/index.txt; false, and logged, when it is missing.
    bool loadIndex(SDL_Renderer* renderer, const std::string& gameDirectory, int32_t scale);

    // The named sheet, loaded on first use (and again when the budget let
    // it go); null when it is not in the index or its file cannot be loaded
    // (logged once per name). A sheet for which the budget has no room now
    // comes without its texture.
    Sheet* get(const std::string& name);

    // The sheet's texture for drawing it now: one the budget evicted is read
    // again, and it stays until the budget's next use. Null when the sheet
    // has none (or the budget has no room for it). Sheets the store did not
    // read (those baked by the game) are given as they are.
    SDL_Texture* texture(const Sheet& sheet) const;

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
    // made. Null when the texture cannot be made; one for which the budget
    // has no room now comes without it.
    Sheet* tileSheetTarget(const std::string& tileSet, std::span<const double> tiles = {});

    // Destroys every loaded texture and forgets the sheets; the index stays.
    void releaseTextures();
    // Makes again what a reset of the renderer took: the stretched copies,
    // and after a device reset every sheet's texture, each in its own
    // record, so that the sheets handed out stay valid.
    void recover(RenderReset reset);

private:
    // A sheet read from its file, with its pixels' charge to the budget.
    struct Held {
        Sheet* sheet;
        std::string name;
        MemoryBudget::Charge charge;
        size_t refusedBytes = 0;  // the bytes it needed when the budget had no room for it
    };

    Sheet* remember(const std::string& name, const Sheet& sheet);
    void forget(const std::string& name);
    // Reads the named sheet's file and its header, with its placement from
    // the index set on `sheet`; false, and logged, when it cannot be read
    // (or, silently, when the budget has no room for it).
    bool readPicture(const std::string& name, Sheet& sheet, EncodedImage& file, PictureCharge* charge) const;
    // Makes the sheet's texture from its file, charged to the budget.
    void load(Held& held) const;
    // Lets the sheet's texture go to make room; its record stays.
    void drop(const Sheet* sheet) const;

    MemoryBudget* budget_;
    // Every name asked for, failures included; the map keeps its values in
    // place, so the pointers handed out stay valid until they are forgotten.
    std::unordered_map<std::string, Sheet> sheets_;
    std::unordered_map<std::string, std::unique_ptr<TileAtlas>> atlases_;
    // The sheets read from files (failures aside), by record: what drawing
    // makes again lives here.
    mutable std::unordered_map<const Sheet*, Held> held_;
    // Sheets shown at another scale than their pictures', kept at the scale
    // shown on the software renderer.
    mutable StretchedCopies stretched_;
};

}  // namespace engine
