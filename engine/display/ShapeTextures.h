#pragma once
// The pre-rendered pictures of an imported game's shapes as textures, loaded
// the first time each is drawn: as drawn, as a white silhouette (adds a
// colour transform's positive offsets) and in gray (clips drawn in
// grayscale). The importer drew them at N pixels per shape unit into
// shapes/<N>x/<id>.png. Main thread only.

#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class ShapeTextures {
public:
    SDL_Renderer* renderer = nullptr;
    std::string directory;  // <game>/shapes/<N>x/
    int32_t scale = 1;      // N

    ShapeTextures() = default;
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // Points the store at a game's pictures of scale N; loads nothing.
    void init(SDL_Renderer* renderer, const std::string& gameDirectory, int32_t scale);

    // Null when the picture is missing or unreadable; a failure is
    // remembered, so each file is tried once per variant, and `get` logs it.
    SDL_Texture* get(uint16_t id);
    SDL_Texture* getWhite(uint16_t id);
    SDL_Texture* getGray(uint16_t id);

    // Destroys every texture and forgets them all; call it before the
    // renderer goes or another game loads.
    void releaseTextures();

private:
    enum class Variant { White, Gray };
    SDL_Texture* variant(uint16_t id, Variant kind);
    std::string pathOf(uint16_t id) const;

    // Null entries record failed loads.
    std::unordered_map<uint16_t, SDL_Texture*> normal_;
    std::unordered_map<uint16_t, SDL_Texture*> white_;
    std::unordered_map<uint16_t, SDL_Texture*> gray_;
};

}  // namespace engine
