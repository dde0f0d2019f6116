#pragma once
// The game picker's background over the whole output: the selected card's
// colour, lighter at the top, or its cover, under shades that darken it
// towards the bottom and the left, tinted with the card's colour.
//
// It covers every pixel of every frame of the picker, the first screen
// among them, so it is drawn in one pass and its colours are worked out
// once and cached: without a cover, a picture of every row of the output and
// a few columns, which a stretch without filtering widens to within a level
// of the colours at each pixel; with a cover, a picture of the cover and
// its shades at the output's size, worked out here from the cover's pixels
// where the card has them.

#include <SDL3/SDL_render.h>

#include <string>
#include <vector>

namespace engine {

struct LauncherCard;

class LauncherBackdrop {
public:
    LauncherBackdrop() = default;
    ~LauncherBackdrop();
    LauncherBackdrop(const LauncherBackdrop&) = delete;
    LauncherBackdrop& operator=(const LauncherBackdrop&) = delete;

    // Draws the backdrop of `card` over the width x height output, opaque at
    // `alpha` 1 and blended over what is there below it. Opaque, it covers
    // every pixel: where its picture cannot be made, with the card's colour.
    void draw(SDL_Renderer* renderer, const LauncherCard& card, float alpha, int width, int height);
    // The card's cover changed: a picture cached of the old one is dropped.
    void forget(const std::string& id);

private:
    struct CachedPicture {
        std::string id;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
    };
    // The picture of `card` cached for that output, made when missing.
    SDL_Texture* picture(SDL_Renderer* renderer, const LauncherCard& card, int width, int height);
    // Drops every picture; those of a renderer still alive are destroyed.
    void dropAll();
    bool ownerLives() const;
    SDL_Texture* coverPicture(SDL_Renderer* renderer, const LauncherCard& card, int width, int height);
    // The pictures of the two cards a change of selection fades between,
    // and the renderer they were made for: its address and the number of
    // its properties, which no later renderer has.
    std::vector<CachedPicture> cache;
    SDL_Renderer* owner = nullptr;
    SDL_PropertiesID ownerId = 0;
};

}  // namespace engine
