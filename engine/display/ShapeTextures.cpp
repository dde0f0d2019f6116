#include "ShapeTextures.h"

#include <SDL3/SDL.h>

#include "ImageFile.h"

namespace engine {

ShapeTextures::~ShapeTextures() { releaseTextures(); }

void ShapeTextures::init(SDL_Renderer* r, const std::string& gameDirectory, int32_t n) {
    renderer = r;
    scale = n;
    directory = gameDirectory + "/shapes/" + std::to_string(n) + "x/";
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
                const uint8_t v = kind == Variant::White
                                      ? uint8_t(255)
                                      : uint8_t(0.212671 * p[0] + 0.71516 * p[1] + 0.072169 * p[2]);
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

void ShapeTextures::releaseTextures() {
    for (auto* map : {&normal_, &white_, &gray_}) {
        for (const auto& [id, texture] : *map)
            if (texture) SDL_DestroyTexture(texture);
        map->clear();
    }
}

}  // namespace engine
