#pragma once
// What every drawing call of the engine gets: where to draw, the stores of
// the loaded game, and how this pass draws (interpolation, masks, gray).

#include <cstdint>
#include <functional>

#include "Transform.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FrameDigest;
class MaskStack;
class ShapeTextures;
class SymbolLibrary;
class TextRenderer;

// What a reset of the renderer took: the pixels of every render target (the
// textures stay), or every texture, which is then to be made anew. The
// stores make again what they keep before the next frame, or drop it to be
// made when next drawn.
enum class RenderReset : uint8_t { Targets, Device };

struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    SymbolLibrary* library = nullptr;
    ShapeTextures* shapes = nullptr;
    TextRenderer* text = nullptr;  // null: no text is drawn
    bool interpolate = false;      // placements blend the previous and current frame
    float alpha = 1;               // fraction of the logic step elapsed since the last tick
    MaskStack* masks = nullptr;    // null: masked content is drawn plainly, mask layers not at all
    bool grayscale = false;        // shapes are drawn with their gray textures
    // Drawing a mask: shapes give the coverage of their outlines, as a Flash
    // player's masks clip, where the import has it.
    bool maskCoverage = false;
    // Raised when something drawn lay between its previous and current
    // frame, so that the pass would draw otherwise at another alpha; null:
    // not asked.
    bool* interpolated = nullptr;
    // Set: the pass draws nothing and adds what it would draw to the digest.
    FrameDigest* digest = nullptr;

    // This context for drawing a mask.
    RenderContext forMask() const;

    // The content drawn where the mask covers, through `masks`. Each is given
    // the map from the caller's coordinates to the target it draws into.
    void drawMasked(const std::function<void(const Affine&)>& content,
                    const std::function<void(const Affine&)>& mask) const;

    // One pre-rendered shape under `transform`. Its red, green and blue
    // become clamp(channel x multiplier + offset) before blending, and the
    // alpha multiplier plus offset (clamped) scales its coverage. Missing
    // bounds or textures draw nothing.
    void drawShape(uint16_t id, const Affine& transform, const ColorTransform& color) const;
};

// A texture quad: the rectangle from (x0, y0) to (x1, y1) mapped by
// `transform`, showing the texture rectangle from (u0, v0) to (u1, v1) in
// texture coordinates (0 ... 1), every corner coloured (r, g, b, a), each
// clamped to 0 ... 1.
struct Quad {
    float x0, y0, x1, y1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
void drawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Affine& transform, const Quad& quad, float r,
              float g, float b, float a);
// The pixel edge at which an edge that lands `place` units into the target
// is drawn, at `perUnit` pixels a unit: that of the first pixel whose centre
// lies at or past it, as OpenGL fills (a half goes up and to the left).
float pixelEdge(float place, float perUnit);
// Where SDL's software renderer is to be told to draw the upright rectangle
// `to` (units of its current target), so that it covers the pixels from its
// left and top edges' pixel edges to its right and bottom edges': that
// renderer cuts the corner and the size each to whole pixels on its own,
// towards zero, so that a rectangle drawn from the right edge of another
// could leave a line of pixels between them, or cover one of the other's.
// Placed from its edges, rectangles drawn edge to edge meet at any scale.
// Other renderers place `to` where it lies: it is given as it is.
SDL_FRect placedOnPixels(SDL_Renderer* renderer, const SDL_FRect& to);
// The same on the software renderer at `unitX` by `unitY` pixels a unit.
SDL_FRect placedOnPixels(const SDL_FRect& to, float unitX, float unitY);
// Whether SDL's software renderer draws the quad of a texture of that size
// as a stretched picture: upright, its texels not one to one on the pixels
// of the renderer's current target. (It draws a turned quad as triangles,
// pixel by pixel.) True without a renderer.
bool drawnStretched(SDL_Renderer* renderer, const Affine& transform, const Quad& quad, float textureWidth,
                    float textureHeight);

// Asks for windows whose OpenGL surface has no depth or stencil buffer,
// before a window is made: no drawing uses them, and Mesa's software
// rasteriser (llvmpipe) takes its fast paths, many times faster for opaque
// copies and fills, only without them.
void requestPlainWindowSurface();

// SDL's software renderer, whose copies place and filter pixels otherwise
// than the GPU renderers'.
bool isSoftwareRenderer(SDL_Renderer* renderer);

// SDL's OpenGL renderers, whose context SDL keeps current on the thread
// that made them.
bool isOpenGlRenderer(SDL_Renderer* renderer);

// Hands what was drawn so far to the renderer's device. On OpenGL that ends
// the batch the driver collects: Mesa's llvmpipe keeps tens of kilobytes of
// state for each change of picture in a batch, in memory it takes anew from
// the system until the batch is drawn.
void submitDrawing(SDL_Renderer* renderer);

// Waits until the renderer has drawn all it was given. OpenGL in software
// (Mesa's llvmpipe) keeps the textures a drawing used, destroyed or not,
// until then.
void finishDrawing(SDL_Renderer* renderer);

// Output pixels per unit of drawing on the renderer's current target, along
// x and y: its logical presentation and render scale.
void pixelsPerUnit(SDL_Renderer* renderer, float& x, float& y);

}  // namespace engine
