#include "SheetStore.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include <SDL3/SDL.h>

#include "ImageFile.h"

namespace engine {
namespace {

// The composed tile sheet, in sheet units: 62 columns of 32-unit tiles, and
// one band per layer of a tile set.
constexpr float kTileSheetWidth = 1984, kTileSheetHeight = 1312;
constexpr float kTileSize = 32;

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

// Whole tiles from the origin that cover `extent` units, within `limit`.
float wholeTiles(float extent, float limit) { return std::min(limit, std::ceil(extent / kTileSize) * kTileSize); }

}  // namespace

SheetStore::~SheetStore() { releaseTextures(); }

bool SheetStore::loadIndex(SDL_Renderer* r, const std::string& gameDirectory, int32_t n) {
    renderer = r;
    scale = n;
    directory = gameDirectory + "/sheets/";
    size_t size = 0;
    void* data = SDL_LoadFile((directory + "index.txt").c_str(), &size);
    if (!data) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No sheets index: %s", SDL_GetError());
        return false;
    }
    const std::string text(static_cast<const char*>(data), size);
    SDL_free(data);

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
    SDL_Surface* composed = SDL_CreateSurface(pixelsW, pixelsH, SDL_PIXELFORMAT_ARGB8888);
    for (size_t i = 0; i < std::size(kBands); ++i) {
        const Band& band = kBands[i];
        const Layer& layer = layers[i];
        if (!layer.picture) continue;
        if (composed) {
            // Drawn as the renderer would draw it over transparency: colour
            // premultiplied by alpha, clipped to the band.
            SDL_PremultiplySurfaceAlpha(layer.picture, false);
            SDL_SetSurfaceBlendMode(layer.picture, SDL_BLENDMODE_NONE);
            const SDL_Rect clip{0, int(band.top * n), pixelsW, int(band.height * n)};
            SDL_SetSurfaceClipRect(composed, &clip);
            const float k = n / layer.placement.scale;
            SDL_Rect to{int(std::lround(n * layer.placement.originX)),
                        int(std::lround((band.top + layer.placement.originY) * n)),
                        int(std::lround(float(layer.picture->w) * k)), int(std::lround(float(layer.picture->h) * k))};
            if (k == 1)
                SDL_BlitSurface(layer.picture, nullptr, composed, &to);
            else
                SDL_BlitSurfaceScaled(layer.picture, nullptr, composed, &to, SDL_SCALEMODE_LINEAR);
        }
        SDL_DestroySurface(layer.picture);
    }
    for (const Band& band : kBands) forget(tileSet + "_" + band.layer);
    if (!composed) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tilesheet %s: %s", tileSet.c_str(), SDL_GetError());
        return remember(tileSet, Sheet{});
    }
    SDL_SetSurfaceClipRect(composed, nullptr);
    bleedTileEdges(*composed, int(n * kTileSize));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, composed);
    SDL_DestroySurface(composed);
    if (!texture) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tilesheet %s: %s", tileSet.c_str(), SDL_GetError());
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
