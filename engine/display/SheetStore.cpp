#include "SheetStore.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include <SDL3/SDL.h>

#include "ImageFile.h"
#include "Paths.h"

namespace engine {
namespace {

// The composed tile sheet, in sheet units: 62 columns of 32-unit tiles, and
// one band per layer of a tile set.
constexpr float kTileSheetWidth = 1984, kTileSheetHeight = 1312;
constexpr float kTileSize = 32;

// A line per sheet: a game's index takes a few kilobytes.
constexpr size_t kMaxSheetIndexSize = size_t(4) << 20;

struct Band {
    const char* layer;
    float top, height;
};
constexpr Band kBands[] = {
    {"solid", 0, 384}, {"soft", 384, 384}, {"bridge", 768, 128}, {"blocks", 896, 96}, {"details", 992, 320},
};

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// Along a line of `count` pixels `step` apart, each whole cell of `cell`
// pixels takes its neighbours' colour into its first and last pixels where
// they are more opaque.
void bleedLine(uint32_t* line, int count, std::ptrdiff_t step, int cell) {
    for (int start = 0; start + cell <= count; start += cell) {
        uint32_t& first = line[start * step];
        const uint32_t second = line[(start + 1) * step];
        if (alphaOf(second) > alphaOf(first)) first = second;
        uint32_t& last = line[(start + cell - 1) * step];
        const uint32_t beforeLast = line[(start + cell - 2) * step];
        if (alphaOf(beforeLast) > alphaOf(last)) last = beforeLast;
    }
}

// The edges of the sheet's tiles of `cell` pixels are bled, rows first, so
// that scaled drawing does not pull in transparent pixels. ARGB8888 pixels.
void bleedTileEdges(SDL_Surface& pixels, int cell) {
    if (cell <= 3) return;
    auto* base = static_cast<uint32_t*>(pixels.pixels);
    const std::ptrdiff_t stride = pixels.pitch / 4;
    if (pixels.w >= cell)
        for (int y = 0; y < pixels.h; ++y) bleedLine(base + y * stride, pixels.w, 1, cell);
    if (pixels.h >= cell)
        for (int x = 0; x < pixels.w; ++x) bleedLine(base + x, pixels.h, stride, cell);
}

// Rows [top, bottom) of the sheet made transparent.
void clearRows(SDL_Surface& sheet, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
        std::memset(static_cast<uint8_t*>(sheet.pixels) + size_t(y) * size_t(sheet.pitch), 0, size_t(sheet.w) * 4);
}

// Straight-alpha RGBA bytes as premultiplied ARGB8888, rounded as SDL's
// premultiplication rounds.
uint32_t premultiplied(const uint8_t* rgba) {
    const uint32_t a = rgba[3];
    return a << 24 | (rgba[0] * a / 255) << 16 | (rgba[1] * a / 255) << 8 | rgba[2] * a / 255;
}

// Rows [top, bottom) of the sheet: the layer's picture drawn at `to` as the
// renderer would draw it over transparency, colour premultiplied by alpha,
// and transparency around it. A picture at the sheet's scale is converted
// row by row; another is scaled by SDL.
void composeBand(SDL_Surface& sheet, int top, int bottom, SDL_Surface& picture, const SDL_Rect& to) {
    if (to.w != picture.w || to.h != picture.h || picture.format != SDL_PIXELFORMAT_RGBA32) {
        clearRows(sheet, top, bottom);
        SDL_PremultiplySurfaceAlpha(&picture, false);
        SDL_SetSurfaceBlendMode(&picture, SDL_BLENDMODE_NONE);
        const SDL_Rect clip{0, top, sheet.w, bottom - top};
        SDL_SetSurfaceClipRect(&sheet, &clip);
        SDL_Rect scaledTo = to;
        SDL_BlitSurfaceScaled(&picture, nullptr, &sheet, &scaledTo, SDL_SCALEMODE_LINEAR);
        return;
    }
    const int left = std::clamp(to.x, 0, sheet.w), right = std::clamp(to.x + to.w, left, sheet.w);
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sheet.pixels) + size_t(y) * size_t(sheet.pitch));
        const int sourceY = y - to.y;
        if (sourceY < 0 || sourceY >= picture.h || left == right) {
            std::fill(row, row + sheet.w, 0u);
            continue;
        }
        std::fill(row, row + left, 0u);
        const uint8_t* source = static_cast<const uint8_t*>(picture.pixels) + size_t(sourceY) * size_t(picture.pitch) +
                                size_t(left - to.x) * 4;
        for (int x = left; x < right; ++x, source += 4) row[x] = premultiplied(source);
        std::fill(row + right, row + sheet.w, 0u);
    }
}

// Whole tiles from the origin that cover `extent` units, within `limit`.
float wholeTiles(float extent, float limit) { return std::min(limit, std::ceil(extent / kTileSize) * kTileSize); }

}  // namespace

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
        const int fields = SDL_sscanf(line.c_str(), "%255s %f %f %15s %f %f", name, &entry.originX, &entry.originY,
                                      kind, &entry.width, &entry.height);
        if (fields <= 3) continue;
        entry.bitmap = std::strcmp(kind, "bitmap") == 0;
        index[name] = entry;
    }
    SDL_Log("Sheets: %zu in index, vector scale %dx", index.size(), int(scale));
    return true;
}

Sheet* SheetStore::remember(const std::string& name, const Sheet& sheet) {
    Sheet& stored = sheets_[name] = sheet;
    return stored.texture ? &stored : nullptr;
}

void SheetStore::forget(const std::string& name) {
    const auto found = sheets_.find(name);
    if (found == sheets_.end()) return;
    if (found->second.texture) SDL_DestroyTexture(found->second.texture);
    sheets_.erase(found);
}

SDL_Surface* SheetStore::readPicture(const std::string& name, Sheet& sheet) const {
    const auto entry = index.find(name);
    if (entry == index.end()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available", name.c_str());
        return nullptr;
    }
    const IndexEntry& e = entry->second;
    SDL_Surface* picture = nullptr;
    if (e.bitmap) {
        picture = loadImageSurface(directory + "1x/" + name + ".png");
        if (!picture) picture = loadImageSurface(directory + "1x/" + name + ".jpg");
        sheet.scale = 1;
    } else {
        picture = loadImageSurface(directory + std::to_string(scale) + "x/" + name + ".png");
        sheet.scale = float(scale);
    }
    sheet.originX = e.originX;
    sheet.originY = e.originY;
    sheet.width = e.width;
    sheet.height = e.height;
    if (!picture) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available", name.c_str());
    } else if (sheet.width <= 0 || sheet.height <= 0) {
        sheet.width = float(picture->w) / sheet.scale;
        sheet.height = float(picture->h) / sheet.scale;
    }
    return picture;
}

Sheet* SheetStore::get(const std::string& name) {
    const auto known = sheets_.find(name);
    if (known != sheets_.end()) return known->second.texture ? &known->second : nullptr;

    Sheet sheet;
    if (SDL_Surface* picture = readPicture(name, sheet)) {
        sheet.texture = imageTexture(renderer, picture);
        SDL_DestroySurface(picture);
        if (!sheet.texture) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available", name.c_str());
    }
    return remember(name, sheet);
}

void SheetStore::drawRegion(const Sheet& sheet, float srcX, float srcY, float srcW, float srcH, float dstX,
                            float dstY) const {
    if (!sheet.texture) return;
    float x0 = srcX, y0 = srcY, w = srcW, h = srcH;
    if (sheet.width > 0 && sheet.height > 0) {
        x0 = std::max(0.0f, srcX);
        w = std::min(sheet.width, srcX + srcW) - x0;
        y0 = std::max(0.0f, srcY);
        h = std::min(sheet.height, srcY + srcH) - y0;
        if (w <= 0 || h <= 0) return;
        dstX += x0 - srcX;
        dstY += y0 - srcY;
    }
    float textureW = 0, textureH = 0;
    SDL_GetTextureSize(sheet.texture, &textureW, &textureH);
    const float px = (x0 - sheet.originX) * sheet.scale;
    const float left = std::max(0.0f, px), right = std::min(textureW, px + sheet.scale * w);
    if (left >= right) return;
    const float py = (y0 - sheet.originY) * sheet.scale;
    const float top = std::max(0.0f, py), bottom = std::min(textureH, py + sheet.scale * h);
    if (top >= bottom) return;
    const SDL_FRect from{left, top, right - left, bottom - top};
    const SDL_FRect to{dstX + (left - px) / sheet.scale, dstY + (top - py) / sheet.scale,
                       (right - left) / sheet.scale, (bottom - top) / sheet.scale};
    SDL_RenderTexture(renderer, sheet.texture, &from, &to);
}

Sheet* SheetStore::tileSheetTarget(const std::string& tileSet) {
    const auto known = sheets_.find(tileSet);
    if (known != sheets_.end()) return known->second.texture ? &known->second : nullptr;

    // The layers are composed and bled as pictures and become one texture:
    // no render target to clear and read back, no texture per layer.
    struct Layer {
        Sheet placement;
        SDL_Surface* picture = nullptr;
    };
    Layer layers[std::size(kBands)];
    float contentW = 0, contentH = 0;
    for (size_t i = 0; i < std::size(kBands); ++i) {
        const Band& band = kBands[i];
        Layer& layer = layers[i];
        layer.picture = readPicture(tileSet + "_" + band.layer, layer.placement);
        if (!layer.picture) continue;
        // Only the part of the sheet that the layers cover gets pixels: the
        // rest is transparent, and drawing clips to the texture as it does
        // to the sheet.
        contentW = std::max(contentW, layer.placement.originX + layer.placement.width);
        const float bottom = std::min(band.height, layer.placement.originY + layer.placement.height);
        if (bottom > 0) contentH = std::max(contentH, band.top + bottom);
    }
    const float n = float(scale);
    const int pixelsW = std::max(1, int(n * wholeTiles(contentW, kTileSheetWidth)));
    const int pixelsH = std::max(1, int(n * wholeTiles(contentH, kTileSheetHeight)));
    // The software renderer draws from its texture's own pixels, so the sheet
    // is composed straight into them; other renderers get it uploaded from a
    // buffer. Every pixel is written once below: nothing is cleared first.
    const bool inPlace = SDL_strcmp(SDL_GetRendererName(renderer), SDL_SOFTWARE_RENDERER) == 0;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             inPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                             pixelsW, pixelsH);
    void* pixels = nullptr;
    void* buffer = nullptr;
    int pitch = pixelsW * 4;
    if (texture && inPlace) {
        if (!SDL_LockTexture(texture, nullptr, &pixels, &pitch)) pixels = nullptr;
    } else if (texture) {
        pixels = buffer = SDL_malloc(size_t(pixelsW) * size_t(pixelsH) * 4);
    }
    SDL_Surface* composed =
        pixels ? SDL_CreateSurfaceFrom(pixelsW, pixelsH, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) : nullptr;
    for (size_t i = 0; i < std::size(kBands); ++i) {
        const Band& band = kBands[i];
        const Layer& layer = layers[i];
        if (composed) {
            const int top = std::min(pixelsH, int(band.top * n));
            const int bottom = std::min(pixelsH, int((band.top + band.height) * n));
            if (layer.picture) {
                const float k = n / layer.placement.scale;
                const SDL_Rect to{int(std::lround(n * layer.placement.originX)),
                                  int(std::lround((band.top + layer.placement.originY) * n)),
                                  int(std::lround(float(layer.picture->w) * k)),
                                  int(std::lround(float(layer.picture->h) * k))};
                composeBand(*composed, top, bottom, *layer.picture, to);
            } else {
                clearRows(*composed, top, bottom);
            }
        }
        SDL_DestroySurface(layer.picture);
    }
    for (const Band& band : kBands) forget(tileSet + "_" + band.layer);
    bool made = composed != nullptr;
    if (composed) {
        bleedTileEdges(*composed, int(n * kTileSize));
        if (inPlace)
            SDL_UnlockTexture(texture);
        else
            made = SDL_UpdateTexture(texture, nullptr, pixels, pitch);
    }
    SDL_DestroySurface(composed);
    SDL_free(buffer);
    if (!made) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tilesheet %s: %s", tileSet.c_str(), SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return remember(tileSet, Sheet{});
    }
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    return remember(tileSet, Sheet{texture, 0, 0, n, kTileSheetWidth, kTileSheetHeight, true});
}

void SheetStore::releaseTextures() {
    for (const auto& [name, sheet] : sheets_)
        if (sheet.texture) SDL_DestroyTexture(sheet.texture);
    sheets_.clear();
}

}  // namespace engine
