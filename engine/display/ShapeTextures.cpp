#include "ShapeTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL3/SDL.h>

#include "ImageFile.h"
#include "Strings.h"

namespace engine {
namespace {

uint8_t grayOf(const uint8_t* rgb) { return uint8_t(0.212671 * rgb[0] + 0.71516 * rgb[1] + 0.072169 * rgb[2]); }

// A channel byte through a multiplier and an offset, clamped.
uint8_t tintChannel(uint8_t value, float mul, float add) {
    return uint8_t(std::lround(std::clamp((float(value) / 255 * mul + add) * 255, 0.0f, 255.0f)));
}

}  // namespace

bool ShapeTextures::TintKey::operator==(const TintKey& other) const {
    return id == other.id && gray == other.gray && std::memcmp(mul, other.mul, sizeof mul) == 0 &&
           std::memcmp(add, other.add, sizeof add) == 0;
}

size_t ShapeTextures::TintKeyHash::operator()(const TintKey& key) const {
    size_t h = std::hash<uint32_t>()(uint32_t(key.id) << 1 | uint32_t(key.gray));
    for (const float* values : {key.mul, key.add})
        for (int i = 0; i < 3; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &values[i], sizeof bits);
            h = h * 31 + std::hash<uint32_t>()(bits);
        }
    return h;
}

ShapeTextures::~ShapeTextures() { releaseTextures(); }

void ShapeTextures::init(SDL_Renderer* r, const std::string& gameDirectory, int32_t n) {
    renderer = r;
    scale = n;
    directory = gameDirectory + "/shapes/" + std::to_string(n) + "x/";
    originsRead_ = false;
    origins_.clear();
}

void ShapeTextures::pictureOrigin(uint16_t id, float boundsX, float boundsY, float& x, float& y) {
    if (!originsRead_) {
        originsRead_ = true;
        size_t size = 0;
        if (char* text = static_cast<char*>(SDL_LoadFile((directory + "origins.txt").c_str(), &size))) {
            for (const std::string& line : split(std::string_view(text, size), '\n')) {
                std::string_view fields = line;
                uint64_t shape = 0;
                Origin origin{};
                if (takeUint64(fields, shape) && takeFloat(fields, origin.x) && takeFloat(fields, origin.y) &&
                    shape <= 0xFFFF && std::isfinite(origin.x) && std::isfinite(origin.y))
                    origins_[uint16_t(shape)] = origin;
            }
            SDL_free(text);
        }
    }
    const auto found = origins_.find(id);
    if (found != origins_.end()) {
        x = found->second.x;
        y = found->second.y;
        return;
    }
    // Bounds are stored as float pixels: a corner on the grid may come back
    // a hair below it.
    constexpr float kOnGrid = 0.01f;
    const float n = float(scale);
    x = std::floor(boundsX * n + kOnGrid) / n;
    y = std::floor(boundsY * n + kOnGrid) / n;
}

std::string ShapeTextures::pathOf(uint16_t id) const { return directory + std::to_string(id) + ".png"; }

SDL_Texture* ShapeTextures::get(uint16_t id) {
    const auto found = normal_.find(id);
    if (found != normal_.end()) return found->second;
    SDL_Texture* texture = loadImageTexture(renderer, pathOf(id));
    if (!texture) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Shape %u: %s", unsigned(id), SDL_GetError());
    normal_.emplace(id, texture);
    return texture;
}

SDL_Texture* ShapeTextures::getWhite(uint16_t id) { return variant(id, Variant::White); }

SDL_Texture* ShapeTextures::getGray(uint16_t id) { return variant(id, Variant::Gray); }

SDL_Texture* ShapeTextures::getMask(uint16_t id) {
    const auto found = masks_.find(id);
    if (found != masks_.end()) return found->second;
    SDL_Texture* texture = loadImageTexture(renderer, directory + std::to_string(id) + ".mask.png");
    masks_.emplace(id, texture);
    return texture;
}

SDL_Texture* ShapeTextures::variant(uint16_t id, Variant kind) {
    auto& map = kind == Variant::White ? white_ : gray_;
    const auto found = map.find(id);
    if (found != map.end()) return found->second;

    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = loadImageSurface(pathOf(id))) {
        // Bytes red, green, blue, alpha; the alpha stays as drawn.
        for (int y = 0; y < surface->h; ++y) {
            auto* p = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
            for (int x = 0; x < surface->w; ++x, p += 4) {
                const uint8_t v = kind == Variant::White ? uint8_t(255) : grayOf(p);
                p[0] = p[1] = p[2] = v;
            }
        }
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_DestroySurface(surface);
    }
    if (texture) {
        SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
        SDL_SetTextureBlendMode(texture, kind == Variant::White ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    map.emplace(id, texture);
    return texture;
}

SDL_Surface* ShapeTextures::picture(uint16_t id) {
    const auto found = pictures_.find(id);
    if (found != pictures_.end()) return found->second;
    SDL_Surface* surface = loadImageSurface(pathOf(id));
    pictures_.emplace(id, surface);
    return surface;
}

SDL_Texture* ShapeTextures::getTinted(uint16_t id, const ColorTransform& color, bool gray) {
    const TintKey key{id, gray, {color.rMul, color.gMul, color.bMul}, {color.rAdd, color.gAdd, color.bAdd}};
    const auto found = tinted_.find(key);
    if (found != tinted_.end()) {
        tintUse_.splice(tintUse_.begin(), tintUse_, found->second.use);
        return found->second.texture;
    }
    SDL_Surface* source = picture(id);
    if (!source) return nullptr;
    SDL_Surface* surface = SDL_DuplicateSurface(source);
    if (!surface) return nullptr;
    // Bytes red, green, blue, alpha (as loaded); the alpha stays as drawn.
    for (int y = 0; y < surface->h; ++y) {
        auto* p = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        for (int x = 0; x < surface->w; ++x, p += 4) {
            if (gray) p[0] = p[1] = p[2] = grayOf(p);
            for (int c = 0; c < 3; ++c) p[c] = tintChannel(p[c], key.mul[c], key.add[c]);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_DestroySurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    if (tinted_.size() >= kTintedKept) {
        const auto oldest = tinted_.find(tintUse_.back());
        SDL_DestroyTexture(oldest->second.texture);
        tinted_.erase(oldest);
        tintUse_.pop_back();
    }
    tintUse_.push_front(key);
    tinted_.emplace(key, Tinted{texture, tintUse_.begin()});
    return texture;
}

void ShapeTextures::releaseTextures() {
    for (auto* map : {&normal_, &white_, &gray_, &masks_}) {
        for (const auto& [id, texture] : *map)
            if (texture) SDL_DestroyTexture(texture);
        map->clear();
    }
    for (const auto& [key, tinted] : tinted_) SDL_DestroyTexture(tinted.texture);
    tinted_.clear();
    tintUse_.clear();
    for (const auto& [id, surface] : pictures_)
        if (surface) SDL_DestroySurface(surface);
    pictures_.clear();
}

}  // namespace engine
