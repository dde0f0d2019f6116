#pragma once
// The pre-rendered pictures of an imported game's shapes as textures, loaded
// the first time each is drawn: as drawn, as a white silhouette (adds a
// colour transform's positive offsets) and in gray (clips drawn in
// grayscale), and tinted by colour transforms that blending alone cannot
// apply. The importer drew them at N pixels per shape unit into
// shapes/<N>x/<id>.png. Main thread only.

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "Transform.h"

struct SDL_Renderer;
struct SDL_Surface;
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
    // The coverage of the shape's outline as a mask clips, in white, from
    // <id>.mask.png: the importer draws it for the shapes that masks show.
    // Null, silently, when there is none.
    SDL_Texture* getMask(uint16_t id);

    // The stage point of the top-left corner of a shape's picture, whose
    // shape bounds start at (boundsX, boundsY): the whole pixel of scale N at
    // or before it, unless origins.txt beside the pictures lists the shape,
    // whose picture the importer drew on the pixel grid of where the movie
    // shows it.
    void pictureOrigin(uint16_t id, float boundsX, float boundsY, float& x, float& y);

    // The picture (in gray with `gray`) with every pixel's red, green and
    // blue turned into clamp(channel x multiplier + offset) and its alpha
    // kept, for ordinary alpha blending; the transform's alpha is not used.
    // The most recently used kTintedKept of them are kept. Null when the
    // picture cannot be loaded.
    SDL_Texture* getTinted(uint16_t id, const ColorTransform& color, bool gray);
    static constexpr size_t kTintedKept = 64;

    // Destroys every texture and forgets them all; call it before the
    // renderer goes or another game loads.
    void releaseTextures();

private:
    enum class Variant { White, Gray };
    SDL_Texture* variant(uint16_t id, Variant kind);
    std::string pathOf(uint16_t id) const;
    // The picture as loaded, kept for tinting; null when it cannot be loaded.
    SDL_Surface* picture(uint16_t id);

    struct TintKey {
        uint16_t id;
        bool gray;
        float mul[3], add[3];
        bool operator==(const TintKey& other) const;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& key) const;
    };
    struct Tinted {
        SDL_Texture* texture;
        std::list<TintKey>::iterator use;  // place in `tintUse_`
    };

    // Null entries record failed loads.
    std::unordered_map<uint16_t, SDL_Texture*> normal_;
    std::unordered_map<uint16_t, SDL_Texture*> white_;
    std::unordered_map<uint16_t, SDL_Texture*> gray_;
    std::unordered_map<uint16_t, SDL_Texture*> masks_;
    struct Origin {
        float x, y;
    };
    bool originsRead_ = false;
    std::unordered_map<uint16_t, Origin> origins_;
    std::unordered_map<uint16_t, SDL_Surface*> pictures_;
    std::unordered_map<TintKey, Tinted, TintKeyHash> tinted_;
    std::list<TintKey> tintUse_;  // most recently used first
};

}  // namespace engine
