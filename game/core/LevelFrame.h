#pragma once
// What one frame of a level draws, in drawing order. The level view builds
// the list once per frame from its layers (the backdrop, the actors and the
// player, the wipe, the flash, the iris and the HUD) and then either draws
// it or adds it to a digest: a layer puts parts into the list and knows
// nothing of the two, and a kind of part that either of them does not
// handle does not compile.

#include <array>
#include <cstddef>
#include <variant>
#include <vector>

#include <SDL3/SDL_blendmode.h>
#include <SDL3/SDL_pixels.h>
#include <SDL3/SDL_rect.h>
#include <SDL3/SDL_render.h>

#include "EngineTypes.h"
#include "Transform.h"

namespace dumoGame::models {
class GameHUD;
}

namespace dumoGame {

// A region of a sheet (sheet units) at a place of the view, in the
// precision the renderer takes.
struct SheetPart {
    const engine::Sheet* sheet = nullptr;
    float srcX = 0;
    float srcY = 0;
    float width = 0;
    float height = 0;
    float atX = 0;
    float atY = 0;
    // An opaque picture copied without blending: the same pixels, and on a
    // GPU without hardware a third of the time.
    bool unblended = false;
};

// A rectangle of the view in one colour.
struct FillPart {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    SDL_Color colour{};
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
};

// An untextured band from a to b, two triangles over its four corners;
// (normalX, normalY) is half its thickness across it.
struct QuadPart {
    float ax = 0;
    float ay = 0;
    float bx = 0;
    float by = 0;
    float normalX = 0;
    float normalY = 0;
    SDL_FColor tint{};

    std::array<SDL_Vertex, 4> corners() const {
        return {SDL_Vertex{{ax + normalX, ay + normalY}, tint, {0, 0}},
                SDL_Vertex{{ax - normalX, ay - normalY}, tint, {0, 0}},
                SDL_Vertex{{bx - normalX, by - normalY}, tint, {0, 0}},
                SDL_Vertex{{bx + normalX, by + normalY}, tint, {0, 0}}};
    }
};

// The rows of the view that the parts after it are cut to, up to the next
// such part; one that cuts nothing ends the cut. Only the backdrop's layers
// are cut, to draw their opaque rows apart.
struct RowsPart {
    bool cut = false;
    SDL_Rect rows{};
};

// The room's tiles and decals brought up to date in a layer of their own,
// before anything of the frame is drawn: drawing into the layer between two
// parts would cut the frame's drawing in two.
struct TileLayerPart {};

// That layer, shown at the view's scroll.
struct TileLayerShownPart {};

// A movie clip (the death iris) under a translation.
struct ClipPart {
    engine::MovieClip* clip = nullptr;
    engine::Affine at{};
};

// The HUD over the view widened by `margin` on each side.
struct HudPart {
    models::GameHUD* hud = nullptr;
    double margin = 0;
};

using FramePart =
    std::variant<SheetPart, FillPart, QuadPart, RowsPart, TileLayerPart, TileLayerShownPart, ClipPart, HudPart>;

// What is done with each kind of part, one overload a kind: std::visit
// refuses a visitor that leaves one out.
template <typename... ForKind>
struct PartVisitor : ForKind... {
    using ForKind::operator()...;
};
// Spelled out for compilers that deduce no aggregate's arguments (clang
// before 17).
template <typename... ForKind>
PartVisitor(ForKind...) -> PartVisitor<ForKind...>;

struct LevelFrame {
    // Kept from frame to frame, so that building one allocates nothing once
    // the list has grown to a room's size.
    std::vector<FramePart> parts;
    // The first parts, the backdrop: the fill, the backgrounds and the tile
    // layer, which a still view keeps drawn between frames.
    std::size_t backdropParts = 0;

    void clear() {
        parts.clear();
        backdropParts = 0;
    }
};

}  // namespace dumoGame
