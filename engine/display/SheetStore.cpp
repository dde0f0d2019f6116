#include "SheetStore.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

Sheet* SheetStore::get(const std::string& name) {
    const auto known = sheets_.find(name);
    if (known != sheets_.end()) return known->second.texture ? &known->second : nullptr;

    const auto entry = index.find(name);
    if (entry == index.end()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available", name.c_str());
        return remember(name, Sheet{});
    }
    const IndexEntry& e = entry->second;
    Sheet sheet;
    if (e.bitmap) {
        sheet.texture = loadImageTexture(renderer, directory + "1x/" + name + ".png");
        if (!sheet.texture) sheet.texture = loadImageTexture(renderer, directory + "1x/" + name + ".jpg");
        sheet.scale = 1;
    } else {
        sheet.texture = loadImageTexture(renderer, directory + std::to_string(scale) + "x/" + name + ".png");
        sheet.scale = float(scale);
    }
    sheet.originX = e.originX;
    sheet.originY = e.originY;
    sheet.width = e.width;
    sheet.height = e.height;
    if (!sheet.texture) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sheet '%s' not available", name.c_str());
    } else if (sheet.width <= 0 || sheet.height <= 0) {
        float w = 0, h = 0;
        SDL_GetTextureSize(sheet.texture, &w, &h);
        sheet.width = w / sheet.scale;
        sheet.height = h / sheet.scale;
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

    const float n = float(scale);
    const int pixelsW = int(n * kTileSheetWidth), pixelsH = int(n * kTileSheetHeight);
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, pixelsW, pixelsH);
    if (!target) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Tilesheet target: %s", SDL_GetError());
        return remember(tileSet, Sheet{});
    }
    Sheet sheet{target, 0, 0, n, kTileSheetWidth, kTileSheetHeight, true};
    SDL_SetTextureScaleMode(target, SDL_SCALEMODE_LINEAR);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);

    for (const Band& band : kBands) {
        const Sheet* layer = get(tileSet + "_" + band.layer);
        if (!layer) continue;
        const SDL_Rect clip{0, int(band.top * n), pixelsW, int(band.height * n)};
        SDL_SetRenderClipRect(renderer, &clip);
        float w = 0, h = 0;
        SDL_GetTextureSize(layer->texture, &w, &h);
        const SDL_FRect to{n * layer->originX, (band.top + layer->originY) * n, w * n / layer->scale,
                           h * n / layer->scale};
        SDL_RenderTexture(renderer, layer->texture, nullptr, &to);
    }
    SDL_SetRenderClipRect(renderer, nullptr);
    bleedTileEdges(sheet);
    SDL_SetRenderTarget(renderer, previous);

    for (const Band& band : kBands) forget(tileSet + "_" + band.layer);
    return remember(tileSet, sheet);
}

void SheetStore::bleedTileEdges(Sheet& sheet) const {
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    if (!read) return;
    SDL_Surface* pixels = SDL_ConvertSurface(read, SDL_PIXELFORMAT_ARGB8888);
    SDL_DestroySurface(read);
    if (!pixels) return;

    const int cell = int(sheet.scale * kTileSize);
    if (cell > 3) {
        auto* base = static_cast<uint32_t*>(pixels->pixels);
        const std::ptrdiff_t stride = pixels->pitch / 4;
        if (pixels->w >= cell)
            for (int y = 0; y < pixels->h; ++y) bleedLine(base + y * stride, pixels->w, 1, cell);
        if (pixels->h >= cell)
            for (int x = 0; x < pixels->w; ++x) bleedLine(base + x, pixels->h, stride, cell);
    }
    SDL_Texture* copy = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_DestroySurface(pixels);
    if (!copy) return;
    SDL_SetTextureScaleMode(copy, SDL_SCALEMODE_LINEAR);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(sheet.texture);
    sheet.texture = copy;
}

void SheetStore::releaseTextures() {
    for (const auto& [name, sheet] : sheets_)
        if (sheet.texture) SDL_DestroyTexture(sheet.texture);
    sheets_.clear();
}

}  // namespace engine
