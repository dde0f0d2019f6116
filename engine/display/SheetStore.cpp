/*
 * Loads a game's sheets, pictures placed by an origin and a scale, and draws regions of them.
 * loadIndex comes first: it sets the renderer and directory and fills the index in which
 * readPicture looks names up. get makes a record per name in sheets_, and held_ adds an entry,
 * keyed by the record's address, for a sheet whose texture the memory budget may evict. Eviction
 * takes only the texture, so the record stays valid and texture() loads the picture again when
 * next asked. Tile sheets differ: tileSheetTarget has a TileAtlas compose them from layer
 * pictures, and the atlas looks after their texture.
 */
#include "SheetStore.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include <SDL3/SDL.h>

#include "ImageFile.h"
#include "Paths.h"
#include "TileAtlas.h"

namespace engine {
namespace {

// A line per sheet: a game's index takes a few kilobytes.
constexpr size_t kMaxSheetIndexSize = size_t(4) << 20;

// Farther than any render target reaches, even scaled; the software renderer
// turns positions into whole pixels, which a NaN or a larger number has none of.
constexpr float kReach = float(1 << 24);

}  // namespace

SheetStore::SheetStore(MemoryBudget* budget) : budget_(budget), stretched_(StretchedCopies::kBudget, budget) {}

// The textures belong to the renderer, so the store must be destroyed, or releaseTextures called,
// while the renderer still exists.
SheetStore::~SheetStore() { releaseTextures(); }

bool SheetStore::loadIndex(SDL_Renderer* r, const std::string& gameDirectory, int32_t n) {
    renderer = r;
    scale = n;
    directory = gameDirectory + "/sheets/";
    std::string text;
    if (loadFile(directory + "index.txt", kMaxSheetIndexSize, text) != LoadResult::Ok) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No sheets index: %s", SDL_GetError());
        return false;
    }

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        char name[256] = {}, kind[16] = {};
        IndexEntry entry;
        // The size may be left out: "hero -12 -30 vector" gives 4 fields, and readPicture then
        // takes the size from the picture. The widths 255 and 15 leave each buffer its terminating
        // zero.
        const int fields = SDL_sscanf(line.c_str(), "%255s %f %f %15s %f %f", name, &entry.originX, &entry.originY,
                                      kind, &entry.width, &entry.height);
        if (fields <= 3) continue;
        entry.bitmap = std::strcmp(kind, "bitmap") == 0;
        // Of two lines with the same name, the later one counts.
        index[name] = entry;
    }
    SDL_Log("Sheets: %zu in index, vector scale %dx", index.size(), int(scale));
    return true;
}

// A record without a texture is stored all the same, and null returned: later lookups find it and
// do not try again.
Sheet* SheetStore::remember(const std::string& name, const Sheet& sheet) {
    Sheet& stored = sheets_[name] = sheet;
    return stored.texture ? &stored : nullptr;
}

// Pointers to the record are invalid afterwards. The texture of a tile sheet is left to its atlas,
// which goes last.
void SheetStore::forget(const std::string& name) {
    const auto found = sheets_.find(name);
    if (found == sheets_.end()) return;
    if (found->second.texture && !found->second.tiles) SDL_DestroyTexture(found->second.texture);
    // The key is the record's address, so this entry has to go before the record does.
    held_.erase(&found->second);
    sheets_.erase(found);
    atlases_.erase(name);
}

// Fills in the sheet's placement and reads its encoded file, without decoding it. With a null
// charge nothing is charged here and no refusal can be reported.
bool SheetStore::readPicture(const std::string& name, Sheet& sheet, EncodedImage& file, PictureCharge* charge) const {
    const auto entry = index.find(name);
    if (entry == index.end()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available: it is not in the sheet index",
                    name.c_str());
        return false;
    }
    const IndexEntry& e = entry->second;
    bool read = false;
    if (e.bitmap) {
        const std::string png = directory + "1x/" + name + ".png";
        read = readImageFile(png, file, charge);
        // A picture is kept as .png or else as .jpg: the .jpg is looked for
        // only where there is no .png, whose failure would otherwise be
        // told as the .jpg's absence.
        SDL_PathInfo info;
        // A refusal by the budget says nothing about the file, so it does not lead to the .jpg
        // either.
        if (!read && !(charge && charge->refusedBytes) && !SDL_GetPathInfo(png.c_str(), &info))
            read = readImageFile(directory + "1x/" + name + ".jpg", file, charge);
        sheet.scale = 1;
    } else {
        read = readImageFile(directory + std::to_string(scale) + "x/" + name + ".png", file, charge);
        sheet.scale = float(scale);
    }
    // Set even when reading failed: a sheet refused by the budget is still handed out by get, with
    // its placement from the index.
    sheet.originX = e.originX;
    sheet.originY = e.originY;
    sheet.width = e.width;
    sheet.height = e.height;
    if (!read) {
        // A refusal is not logged, since the sheet is tried again once there is room.
        if (!(charge && charge->refusedBytes))
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available: %s", name.c_str(), SDL_GetError());
    } else if (sheet.width <= 0 || sheet.height <= 0) {
        // Pixels become sheet units: a picture 300 pixels wide at scale 2 is 150 wide. One missing
        // dimension is enough for both to be taken from the picture.
        sheet.width = float(file.width) / sheet.scale;
        sheet.height = float(file.height) / sheet.scale;
    }
    return read;
}

namespace {

// The picture's opaque and clear parts as `sheet` records them.
void measureCover(SDL_Surface* picture, Sheet& sheet) {
    const SDL_PixelFormatDetails* details = SDL_GetPixelFormatDetails(picture->format);
    if (!details) return;
    // A format without alpha bits has no clear pixels, so no row needs reading.
    if (details->Amask == 0) {
        sheet.opaque = true;
        return;
    }
    if (details->bytes_per_pixel != 4 || !SDL_LockSurface(picture)) return;
    const auto alphaOf = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(picture->pixels) + size_t(y) * size_t(picture->pitch);
        uint32_t pixel;
        SDL_memcpy(&pixel, row + size_t(x) * 4, 4);
        return (pixel & details->Amask) >> details->Ashift;
    };
    const uint32_t full = details->Amask >> details->Ashift;
    bool opaque = true;
    int firstSeen = picture->h;
    // Runs from the top until both a pixel that is not opaque and one that is not clear have been
    // met.
    for (int y = 0; y < picture->h && (opaque || firstSeen == picture->h); ++y)
        for (int x = 0; x < picture->w; ++x) {
            const uint32_t alpha = alphaOf(x, y);
            opaque = opaque && alpha == full;
            if (alpha != 0 && firstSeen == picture->h) firstSeen = y;
        }
    int lastMixed = -1;  // the lowest row with a pixel not opaque
    // Runs from the bottom up and stops at the first row that is not wholly opaque.
    for (int y = picture->h - 1; y >= 0 && !opaque && lastMixed < 0; --y) {
        int x = 0;
        while (x < picture->w && alphaOf(x, y) == full) ++x;
        if (x < picture->w) lastMixed = y;
    }
    SDL_UnlockSurface(picture);
    sheet.opaque = opaque;
    // One row is given away on either side of the edge. With scale 1, a first visible row 12 gives
    // clearTop 11, and a last mixed row 40 gives opaqueFrom 42 rather than 41, capped at the
    // sheet's height.
    sheet.clearTop = std::floor(float(std::max(0, firstSeen - 1)) / sheet.scale);
    sheet.opaqueFrom = opaque ? 0 : std::min(std::ceil(float(lastMixed + 2) / sheet.scale), sheet.height);
}

}  // namespace

// A returned sheet may have no texture for now, when the budget had no room; null stands for a
// failure remembered from an earlier load or met in this one.
Sheet* SheetStore::get(const std::string& name) {
    const auto known = sheets_.find(name);
    if (known != sheets_.end()) {
        Sheet& sheet = known->second;
        // A record with neither tiles nor an entry in held_ is not loaded again: what it has now
        // is the answer.
        if (!sheet.tiles && !held_.count(&sheet)) return sheet.texture ? &sheet : nullptr;
        texture(sheet);
        return &sheet;
    }
    Sheet& sheet = sheets_[name];
    Held& held = held_.emplace(&sheet, Held{&sheet, name, {}, 0}).first->second;
    load(held);
    if (sheet.texture || held.refusedBytes) return &sheet;
    // A failure is remembered by the record alone.
    held_.erase(&sheet);
    return nullptr;
}

// Used for the first load and for each one after an eviction, so it writes placement and texture
// into the existing record.
void SheetStore::load(Held& held) const {
    Sheet& sheet = *held.sheet;
    // The picture and its texture, at once.
    PictureCharge charge{budget_,
                         [this, record = held.sheet] {
                             // Eviction finds the entry by the record's address, so it does
                             // nothing if that entry has gone meanwhile.
                             drop(record);
                             return true;
                         },
                         2};
    EncodedImage file;
    if (readPicture(held.name, sheet, file, &charge)) {
        if (SDL_Surface* picture = decodeImage(file)) {
            // Only pictures (backgrounds among them) are measured: the actors'
            // large sheets would take long and gain nothing.
            if (index.at(held.name).bitmap) measureCover(picture, sheet);
            sheet.texture = imageTexture(renderer, picture);
            // The decoded picture is about to go, so the charge falls to one copy, the texture's.
            charge.charge.shrink(pixelBytes(picture->w, picture->h));
            SDL_DestroySurface(picture);
        }
        if (!sheet.texture)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available: %s", held.name.c_str(),
                        SDL_GetError());
    }
    held.refusedBytes = charge.refusedBytes;
    if (sheet.texture) held.charge = std::move(charge.charge);
}

// Keeps the entry in held_, so references and iterators into it survive an eviction during another
// sheet's load.
void SheetStore::drop(const Sheet* record) const {
    const auto found = held_.find(record);
    if (found == held_.end()) return;
    Sheet& sheet = *found->second.sheet;
    if (sheet.texture) {
        SDL_DestroyTexture(sheet.texture);
        sheet.texture = nullptr;
    }
    found->second.charge.release();
}

SDL_Texture* SheetStore::texture(const Sheet& sheet) const {
    if (sheet.tiles) return sheet.tiles->ensureTexture();
    const auto found = held_.find(&sheet);
    if (found == held_.end()) return sheet.texture;
    Held& held = found->second;
    if (sheet.texture) {
        // Tells the budget that the texture is in use.
        held.charge.touch();
        return sheet.texture;
    }
    // Without this test a refused sheet would have its file tried again at every draw.
    if (held.refusedBytes && !roomIn(budget_, held.refusedBytes)) return nullptr;
    load(held);
    // A file that fails now is remembered as a failure, as on first use.
    if (!sheet.texture && !held.refusedBytes) held_.erase(found);
    return sheet.texture;
}

// Source coordinates are in sheet units, and the region is drawn at its own size with its top-left
// corner at (dstX, dstY).
void SheetStore::drawRegion(const Sheet& sheet, float srcX, float srcY, float srcW, float srcH, float dstX,
                            float dstY) const {
    if (!(std::abs(dstX) < kReach && std::abs(dstY) < kReach)) return;
    SDL_Texture* texture = this->texture(sheet);
    if (!texture) return;
    float x0 = srcX, y0 = srcY, w = srcW, h = srcH;
    // Clips to the sheet and moves the target by what was cut: srcX -10 and srcW 50 on a sheet 30
    // wide give x0 0, w 30 and dstX 10 further right.
    if (sheet.width > 0 && sheet.height > 0) {
        x0 = std::max(0.0f, srcX);
        w = std::min(sheet.width, srcX + srcW) - x0;
        y0 = std::max(0.0f, srcY);
        h = std::min(sheet.height, srcY + srcH) - y0;
        if (w <= 0 || h <= 0) return;
        dstX += x0 - srcX;
        dstY += y0 - srcY;
    }
    if (sheet.tiles) {
        sheet.tiles->draw(x0, y0, w, h, dstX, dstY);
        return;
    }
    float textureW = 0, textureH = 0;
    SDL_GetTextureSize(texture, &textureW, &textureH);
    // The texture may cover only part of the sheet. With origin 5, scale 2, x0 0 and w 30, px is
    // -10, so texels 0 to 50 are drawn, 5 units right of dstX.
    const float px = (x0 - sheet.originX) * sheet.scale;
    const float left = std::max(0.0f, px), right = std::min(textureW, px + sheet.scale * w);
    if (left >= right) return;
    const float py = (y0 - sheet.originY) * sheet.scale;
    const float top = std::max(0.0f, py), bottom = std::min(textureH, py + sheet.scale * h);
    if (top >= bottom) return;
    const SDL_FRect from{left, top, right - left, bottom - top};
    const SDL_FRect to{dstX + (left - px) / sheet.scale, dstY + (top - py) / sheet.scale,
                       (right - left) / sheet.scale, (bottom - top) / sheet.scale};
    stretched_.draw(renderer, texture, from, to);
}

Sheet* SheetStore::tileSheetTarget(const std::string& tileSet, std::span<const double> tiles) {
    const auto known = sheets_.find(tileSet);
    if (known != sheets_.end()) {
        // Either an earlier failure or an ordinary sheet of that name; no atlas is built over it.
        if (!known->second.tiles) return nullptr;
        known->second.tiles->prepare(tiles);
        return &known->second;
    }

    // Layers loaded earlier as sheets of their own are released, along with their records, before
    // the atlas reads them itself.
    for (const char* layer : {"solid", "soft", "bridge", "blocks", "details"}) forget(tileSet + "_" + layer);
    auto atlas = std::make_unique<TileAtlas>(
        renderer, scale, budget_, [this, tileSet](const char* layer, Sheet& placement, EncodedImage& file) {
            return readPicture(tileSet + "_" + layer, placement, file, nullptr);
        });
    if (!atlas->prepare(tiles)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tilesheet %s: %s", tileSet.c_str(), SDL_GetError());
        // Remembered as a failure, so later calls return null without building the atlas again.
        return remember(tileSet, Sheet{});
    }
    // Its texture may wait for room in the budget: the record stays.
    Sheet* sheet = &(sheets_[tileSet] = Sheet{.texture = atlas->texture(), .originX = 0, .originY = 0,
                                               .scale = float(scale), .width = TileAtlas::kWidth,
                                               .height = TileAtlas::kHeight, .composed = true, .tiles = atlas.get()});
    atlas->attach(sheet);
    // Moving the pointer leaves the atlas where it is, so the record's tiles pointer stays good.
    // Record and atlas must be removed together, as forget and releaseTextures do.
    atlases_[tileSet] = std::move(atlas);
    return sheet;
}

// Any reset clears the stretched copies; only a device reset costs the sheets their textures too.
void SheetStore::recover(RenderReset reset) {
    stretched_.clear();
    if (reset != RenderReset::Device) return;
    // Each sheet's texture is made again from its file when next drawn, as
    // after the budget evicted it; its record stays.
    for (const auto& [record, held] : held_) drop(record);
    for (const auto& [name, atlas] : atlases_)
        if (!atlas->remakeTexture())
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tilesheet %s: %s", name.c_str(), SDL_GetError());
}

// Invalidates every Sheet pointer handed out. Textures of tile sheets are skipped in the loop, as
// they are their atlases' to destroy; the index stays.
void SheetStore::releaseTextures() {
    stretched_.clear();
    for (const auto& [name, sheet] : sheets_)
        if (sheet.texture && !sheet.tiles) SDL_DestroyTexture(sheet.texture);
    held_.clear();
    sheets_.clear();
    atlases_.clear();
}

}  // namespace engine
