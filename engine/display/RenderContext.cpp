#include "RenderContext.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <SDL3/SDL.h>

#include "FrameDigest.h"
#include "MaskStack.h"
#include "ShapeTextures.h"
#include "SymbolLibrary.h"

namespace engine {

namespace {

float roundedTo(float v, float pixelsPerUnit) { return pixelEdge(v, pixelsPerUnit) / pixelsPerUnit; }

// One axis of a rectangle from `from` to `to` (units; either way round), as
// SDL's software renderer is to be given it to cover the pixels between its
// edges' pixel edges. That renderer cuts the place and the length, each in
// pixels, towards zero: each is given half a pixel beyond the whole pixel it
// is to come to, away from zero, so that no rounding of a float moves it.
void placeAxis(float& from, float& to, float perUnit) {
    const float first = pixelEdge(std::min(from, to), perUnit);
    const float last = pixelEdge(std::max(from, to), perUnit);
    const float place = (first + (first < 0 ? -0.5f : 0.5f)) / perUnit;
    const float end = place + (last - first + 0.5f) / perUnit;
    if (from <= to) {
        from = place;
        to = end;
    } else {
        from = end;
        to = place;
    }
}

// How far a quad may reach beyond the clip rectangle before it is cut to it.
constexpr float kFarBeyondClip = 4096;
// What a cut quad keeps round the clip rectangle, so that the pixels at its
// edges still sample the texels beyond them.
constexpr float kKeptBeyondClip = 8;

// Cuts one axis of an unrotated quad's vertices to lo ... hi, moving each
// cut corner's texture coordinate along with it: `from` and `to` are the
// corners' places along the axis at the quad's two edges, `texFrom` and
// `texTo` their texture coordinates.
void cutAxis(float& place, float& tex, float from, float to, float texFrom, float texTo, float lo, float hi) {
    const float cut = std::clamp(place, lo, hi);
    if (cut == place || from == to) return;
    tex = texFrom + (cut - from) / (to - from) * (texTo - texFrom);
    place = cut;
}

// SDL's software renderer rasterises triangles in fixed point and leaves out
// one whose corners lie tens of thousands of pixels away, as a HUD's bottom
// bar does when its column at the seam is stretched over a widened stage's
// gap: an unrotated quad reaching that far beyond the clip rectangle is cut
// to it, which changes no pixel inside. False when nothing of it is left.
bool cutToClip(SDL_Renderer* renderer, const Affine& transform, SDL_Vertex (&v)[4]) {
    if (transform.b != 0 || transform.c != 0 || !SDL_RenderClipEnabled(renderer)) return true;
    SDL_Rect clip{};
    if (!SDL_GetRenderClipRect(renderer, &clip)) return true;
    const float left = float(clip.x), top = float(clip.y), right = left + float(clip.w), bottom = top + float(clip.h);
    const float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[2].position.y;
    const bool far = std::min(x0, x1) < left - kFarBeyondClip || std::max(x0, x1) > right + kFarBeyondClip ||
                     std::min(y0, y1) < top - kFarBeyondClip || std::max(y0, y1) > bottom + kFarBeyondClip;
    if (!far) return true;
    const float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, v0 = v[0].tex_coord.y, v1 = v[2].tex_coord.y;
    for (SDL_Vertex& corner : v) {
        cutAxis(corner.position.x, corner.tex_coord.x, x0, x1, u0, u1, left - kKeptBeyondClip, right + kKeptBeyondClip);
        cutAxis(corner.position.y, corner.tex_coord.y, y0, y1, v0, v1, top - kKeptBeyondClip, bottom + kKeptBeyondClip);
    }
    return v[0].position.x != v[1].position.x && v[0].position.y != v[2].position.y;
}

}  // namespace

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    const char* name = SDL_GetRendererName(renderer);
    return name && SDL_strcmp(name, SDL_SOFTWARE_RENDERER) == 0;
}

bool isOpenGlRenderer(SDL_Renderer* renderer) {
    const char* name = SDL_GetRendererName(renderer);
    return name && (SDL_strcmp(name, "opengl") == 0 || SDL_strcmp(name, "opengles2") == 0);
}

void submitDrawing(SDL_Renderer* renderer) {
    SDL_FlushRenderer(renderer);
    if (!isOpenGlRenderer(renderer)) return;
#ifdef _WIN32
    using GlFlush = void(__stdcall*)();
#else
    using GlFlush = void (*)();
#endif
    if (const auto flush = reinterpret_cast<GlFlush>(SDL_GL_GetProcAddress("glFlush"))) flush();
}

void finishDrawing(SDL_Renderer* renderer) {
    // Reading a pixel back waits for the drawing queued before it.
    const SDL_Rect pixel{0, 0, 1, 1};
    SDL_DestroySurface(SDL_RenderReadPixels(renderer, &pixel));
}

void requestPlainWindowSurface() {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

void pixelsPerUnit(SDL_Renderer* renderer, float& x, float& y) {
    x = y = 1;
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    SDL_FRect output;
    if (SDL_GetRenderLogicalPresentation(renderer, &w, &h, &mode) && mode != SDL_LOGICAL_PRESENTATION_DISABLED &&
        w > 0 && h > 0 && SDL_GetRenderLogicalPresentationRect(renderer, &output) && output.w > 0 && output.h > 0) {
        x = output.w / float(w);
        y = output.h / float(h);
    }
    float scaleX = 1, scaleY = 1;
    if (SDL_GetRenderScale(renderer, &scaleX, &scaleY) && scaleX > 0 && scaleY > 0) {
        x *= scaleX;
        y *= scaleY;
    }
}

float pixelEdge(float place, float perUnit) { return std::ceil(place * perUnit - 0.5f); }

SDL_FRect placedOnPixels(SDL_Renderer* renderer, const SDL_FRect& to) {
    if (!isSoftwareRenderer(renderer)) return to;
    float unitX = 1, unitY = 1;
    pixelsPerUnit(renderer, unitX, unitY);
    return placedOnPixels(to, unitX, unitY);
}

SDL_FRect placedOnPixels(const SDL_FRect& to, float unitX, float unitY) {
    float x0 = to.x, x1 = to.x + to.w, y0 = to.y, y1 = to.y + to.h;
    placeAxis(x0, x1, unitX);
    placeAxis(y0, y1, unitY);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool drawnStretched(SDL_Renderer* renderer, const Affine& transform, const Quad& quad, float textureWidth,
                    float textureHeight) {
    if (!renderer) return true;
    if (transform.b != 0 || transform.c != 0) return false;
    float unitX = 1, unitY = 1;
    pixelsPerUnit(renderer, unitX, unitY);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    transform.map(quad.x0, quad.y0, x0, y0);
    transform.map(quad.x1, quad.y1, x1, y1);
    // The corners as the software renderer's drawQuad puts them, on whole pixels.
    const float width = std::abs(pixelEdge(x1, unitX) - pixelEdge(x0, unitX));
    const float height = std::abs(pixelEdge(y1, unitY) - pixelEdge(y0, unitY));
    return width != std::round(std::abs(quad.u1 - quad.u0) * textureWidth) ||
           height != std::round(std::abs(quad.v1 - quad.v0) * textureHeight);
}

void drawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Affine& transform, const Quad& quad, float r,
              float g, float b, float a) {
    const SDL_FColor color{std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                           std::clamp(a, 0.0f, 1.0f)};
    SDL_Vertex v[4];
    const float xs[4] = {quad.x0, quad.x1, quad.x1, quad.x0};
    const float ys[4] = {quad.y0, quad.y0, quad.y1, quad.y1};
    const float us[4] = {quad.u0, quad.u1, quad.u1, quad.u0};
    const float vs[4] = {quad.v0, quad.v0, quad.v1, quad.v1};
    for (int i = 0; i < 4; ++i) {
        transform.map(xs[i], ys[i], v[i].position.x, v[i].position.y);
        v[i].color = color;
        v[i].tex_coord = {us[i], vs[i]};
    }
    // SDL's software renderer draws a textured quad at its corners cut to
    // whole pixels, where OpenGL samples it where it lies: the corners put on
    // the pixels nearest them first put a text or a picture on the same pixel
    // rows and columns on both. An upright picture within its texture it
    // copies as a rectangle, placed from its edges (so that pictures drawn
    // edge to edge meet); anything else it fills as triangles, from their
    // corners, which meet where their corners are the same.
    if (isSoftwareRenderer(renderer)) {
        float unitX = 1, unitY = 1;
        pixelsPerUnit(renderer, unitX, unitY);
        const auto within = [](float from, float to) { return from >= 0 && from <= 1 && to >= 0 && to <= 1; };
        if (texture && transform.b == 0 && transform.c == 0 && within(quad.u0, quad.u1) &&
            within(quad.v0, quad.v1)) {
            placeAxis(v[0].position.x, v[1].position.x, unitX);
            placeAxis(v[0].position.y, v[2].position.y, unitY);
            v[2].position.x = v[1].position.x;
            v[3].position.x = v[0].position.x;
            v[1].position.y = v[0].position.y;
            v[3].position.y = v[2].position.y;
        } else {
            for (SDL_Vertex& corner : v) {
                corner.position.x = roundedTo(corner.position.x, unitX);
                corner.position.y = roundedTo(corner.position.y, unitY);
            }
        }
    }
    if (!cutToClip(renderer, transform, v)) return;
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
}

namespace {

// One colour channel of a transform: clamp(c x mul + add) for c in 0 ... 1.
struct Channel {
    float mul, add;
};

// Half a level of slack, for multipliers and offsets that add up to one in
// the file and a hair more in floats.
constexpr float kSlack = 1.0f / 512;

// A channel that comes to one value whatever the picture's colour is that
// value, with no multiplier.
Channel settled(Channel c) {
    const float low = std::min(c.add, c.mul + c.add), high = std::max(c.add, c.mul + c.add);
    if (low >= 1 - kSlack) return {0, 1};
    if (high <= kSlack) return {0, 0};
    return c;
}

// Blending draws c x mul + add exactly, without a clamp, when the sum can
// never leave 0 ... 1.
bool blendsExactly(const Channel& c) { return c.mul >= 0 && c.add >= 0 && c.mul + c.add <= 1 + kSlack; }

// A picture in its frame, drawn without rotation with
// square texels (at its own size, or scaled evenly), is moved to the nearest
// place where its corner, and so every texel, falls on a grid of texels from
// the origin: where that grid is the pixel grid, every texel is copied to a
// pixel instead of being blended with its neighbours, and every renderer
// draws the same pixels. A corner halfway between two places goes to the
// upper-left one.
Affine onTexelGrid(const Affine& transform, const ShapeTextures::Frame& frame) {
    if (transform.b != 0 || transform.c != 0 || !(transform.a > 0) || !(transform.d > 0)) return transform;
    const float texelX = transform.a / frame.texelsX, texelY = transform.d / frame.texelsY;
    if (texelX != texelY) return transform;
    float x = 0, y = 0;
    transform.map(frame.x, frame.y, x, y);
    Affine snapped = transform;
    snapped.tx += std::ceil(x / texelX - 0.5f) * texelX - x;
    snapped.ty += std::ceil(y / texelY - 0.5f) * texelY - y;
    return snapped;
}

// A shape filled with a bitmap, drawn without rotation and scaled evenly,
// lands on whole pixels of the target, as a Flash player puts it.
Affine onWholePixels(SDL_Renderer* renderer, const Affine& transform) {
    if (transform.b != 0 || transform.c != 0 || transform.a != transform.d || !(transform.a > 0)) return transform;
    float unitX = 1, unitY = 1;
    pixelsPerUnit(renderer, unitX, unitY);
    Affine snapped = transform;
    snapped.tx = std::round(transform.tx * unitX) / unitX;
    snapped.ty = std::round(transform.ty * unitY) / unitY;
    return snapped;
}

// A mask's quad, whose texture is framed by `frameX` by `frameY` units of
// transparent texels, as SDL's software renderer is to draw it: that
// renderer cuts a quad's corners to whole pixels, which would move a mask
// half a pixel off its picture's grid by that half pixel and clip whole
// pixels or none along its edges. Cut instead to the whole pixels within
// where it lands, with its texture coordinates cut alike, it loses only
// transparent texels of the frame and keeps every other texel where it lies,
// so that the pixels along its edges hold the part of the mask they cover.
// Any other quad, a quad whose frame is narrower than that, and any quad on
// another renderer, as it is.
Quad onPixelsWithin(SDL_Renderer* renderer, const Affine& transform, const Quad& quad, float frameX, float frameY) {
    if (!isSoftwareRenderer(renderer) || transform.b != 0 || transform.c != 0 || !(transform.a > 0) ||
        !(transform.d > 0) || !(quad.x1 > quad.x0) || !(quad.y1 > quad.y0))
        return quad;
    float unitX = 1, unitY = 1;
    pixelsPerUnit(renderer, unitX, unitY);
    // Within a thousandth of a pixel a corner is taken as on the pixel.
    constexpr float kOnPixel = 1.0f / 1024;
    Quad cut = quad;
    const auto within = [&](float& from, float& to, float& texFrom, float& texTo, float scale, float shift,
                            float unit, float frame) {
        const float first = std::ceil((from * scale + shift) * unit - kOnPixel) / unit;
        const float last = std::floor((to * scale + shift) * unit + kOnPixel) / unit;
        const float cutFrom = (first - shift) / scale, cutTo = (last - shift) / scale;
        if (!(cutFrom - from <= frame && to - cutTo <= frame && cutTo > cutFrom)) return false;
        const float texPerUnit = (texTo - texFrom) / (to - from);
        texFrom += (cutFrom - from) * texPerUnit;
        texTo += (cutTo - to) * texPerUnit;
        from = cutFrom;
        to = cutTo;
        return true;
    };
    if (!within(cut.x0, cut.x1, cut.u0, cut.u1, transform.a, transform.tx, unitX, frameX) ||
        !within(cut.y0, cut.y1, cut.v0, cut.v1, transform.d, transform.ty, unitY, frameY))
        return quad;
    return cut;
}

}  // namespace

RenderContext RenderContext::forMask() const {
    RenderContext mask = *this;
    mask.maskCoverage = true;
    return mask;
}

void RenderContext::drawMasked(const std::function<void(const Affine&)>& content,
                               const std::function<void(const Affine&)>& mask) const {
    if (!digest) {
        masks->drawMasked(renderer, content, mask);
        return;
    }
    digest->add('M');
    content(Affine{});
    digest->add('m');
    mask(Affine{});
}

void RenderContext::drawShape(uint16_t id, const Affine& transform, const ColorTransform& color) const {
    if (!library || !shapes) return;
    const ShapeBounds* bounds = library->findShape(id);
    if (!bounds) return;
    if (digest) {
        digest->add('S');
        digest->add(id);
        digest->add(transform);
        digest->add(color);
        digest->add(grayscale);
        digest->add(maskCoverage);
    }
    // A shape shown larger than its own size is drawn from a picture made at
    // about that size, when the import drew one.
    const uint16_t picture =
        shapes->pictureFor(id, std::hypot(transform.a, transform.b), std::hypot(transform.c, transform.d));
    SDL_Texture* outline = maskCoverage ? shapes->getMask(id, picture) : nullptr;
    SDL_Texture* texture = outline ? outline : grayscale ? shapes->getGray(id, picture) : shapes->get(id, picture);
    if (!texture) {
        if (digest) digest->endItem(DigestBounds{});
        return;
    }
    float w = 0, h = 0;
    SDL_GetTextureSize(texture, &w, &h);
    // The picture may reach past the bounds: its size, not the bounds' width
    // and height, sets the quad, which takes in a mask's margin too.
    const ShapeTextures::Frame frame = shapes->frameOf(id, picture, bounds->x, bounds->y);
    const float margin = outline ? float(shapes->maskMargin()) : 0;
    const Quad quad{frame.x - margin / frame.texelsX, frame.y - margin / frame.texelsY,
                    frame.x + (w - margin) / frame.texelsX, frame.y + (h - margin) / frame.texelsY};
    const Affine shown = shapes->snapsToPixels(id) ? onWholePixels(renderer, transform) : transform;
    const Affine placed = onTexelGrid(shown, frame);
    // A digest pass, and the measuring of a mask, take where it would land.
    if (digest || (masks && masks->measuring())) {
        const DigestBounds covered = boundsOf(placed, quad.x0, quad.y0, quad.x1, quad.y1);
        if (digest)
            digest->endItem(covered, drawnStretched(renderer, placed, quad, w, h));
        else
            masks->cover(covered);
        return;
    }
    if (outline) {
        const Quad cut = onPixelsWithin(renderer, placed, quad, margin / frame.texelsX, margin / frame.texelsY);
        drawQuad(renderer, outline, placed, cut, 1, 1, 1, std::clamp(color.aMul + color.aAdd, 0.0f, 1.0f));
        return;
    }

    // The alpha multiplier and offset scale the shape's coverage.
    const float alpha = std::clamp(color.aMul + color.aAdd, 0.0f, 1.0f);
    // Each colour channel becomes clamp(c x multiplier + offset) before it is
    // blended. Where that sum stays within 0 ... 1, the picture tinted by the
    // multipliers and then its white silhouette tinted by the offsets, added,
    // give it exactly, on the GPU. Otherwise the sum must be clamped per
    // pixel before blending, which no blend mode does (and SDL's software
    // renderer has no custom blend modes at all): the picture is tinted once
    // on the CPU and kept for as long as the transform is in use.
    const Channel channels[3] = {settled({color.rMul, color.rAdd}), settled({color.gMul, color.gAdd}),
                                 settled({color.bMul, color.bAdd})};
    if (!std::all_of(std::begin(channels), std::end(channels), blendsExactly)) {
        ColorTransform settledColor = color;
        settledColor.rMul = channels[0].mul;
        settledColor.gMul = channels[1].mul;
        settledColor.bMul = channels[2].mul;
        settledColor.rAdd = channels[0].add;
        settledColor.gAdd = channels[1].add;
        settledColor.bAdd = channels[2].add;
        if (SDL_Texture* tinted = shapes->getTinted(id, picture, settledColor, grayscale))
            drawQuad(renderer, tinted, placed, quad, 1, 1, 1, alpha);
        return;
    }
    drawQuad(renderer, texture, placed, quad, channels[0].mul, channels[1].mul, channels[2].mul, alpha);
    if (channels[0].add > 0 || channels[1].add > 0 || channels[2].add > 0)
        if (SDL_Texture* white = shapes->getWhite(id, picture))
            drawQuad(renderer, white, placed, quad, channels[0].add, channels[1].add, channels[2].add, alpha);
}

}  // namespace engine
