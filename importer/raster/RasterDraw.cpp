// Painting of parsed shapes and of whole characters: fills, strokes, gradient
// and bitmap paints, sprites with their masks and colour transforms, outlines
// for clipping, and bounds.

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_log.h>

#include "HardEdges.h"
#include "Paint.h"
#include "RasterizerImpl.h"

namespace swfimport {

namespace {

// Cairo keeps path coordinates in 24.8 fixed point, which wraps around
// beyond about 8.4 million pixels; art that far out is pulled in instead.
constexpr double kCoordinateLimit = 4.0e6;

double cairoCoordinate(float v) {
    if (std::isnan(v)) return 0;
    return std::clamp(double(v), -kCoordinateLimit, kCoordinateLimit);
}

struct Point {
    double x, y;
};

// A point in stage pixels under the matrix, in single precision as the
// matrices are.
Point toImage(const Matrix& m, float x, float y) {
    return Point{cairoCoordinate(m.a * x + m.c * y + m.tx), cairoCoordinate(m.b * x + m.d * y + m.ty)};
}

// With `grid` above 0, the point is moved onto a grid of points that many
// pixels apart: to the first whose cell's centre it passes along each axis.
Point twipsToImage(const Matrix& m, int32_t x, int32_t y, double grid) {
    Point p = toImage(m, float(x / 20.0), float(y / 20.0));
    if (grid > 0) {
        p.x = cairoCoordinate(float(std::ceil(p.x / grid - 0.5) * grid));
        p.y = cairoCoordinate(float(std::ceil(p.y / grid - 0.5) * grid));
    }
    return p;
}

// Where a path's points go: Cairo's path, or with hard edges a HardEdges,
// which hands Cairo the pixels it covers.
struct PathSink {
    cairo_t* canvas;
    HardEdges* hardEdges = nullptr;

    void moveTo(const Point& p) const {
        if (hardEdges)
            hardEdges->moveTo(p.x, p.y);
        else
            cairo_move_to(canvas, p.x, p.y);
    }
    void lineTo(const Point& p) const {
        if (hardEdges)
            hardEdges->lineTo(p.x, p.y);
        else
            cairo_line_to(canvas, p.x, p.y);
    }
    void close() const {
        if (hardEdges)
            hardEdges->close();
        else
            cairo_close_path(canvas);
    }
};

// How far, in image pixels, a chord of a curve drawn at low quality may lie
// from the curve.
constexpr double kChordDeviation = 0.09;
// Chords a curve is cut into at most, whatever its size.
constexpr int kMaxChords = 1024;

// The quadratic curve from `from` through control point `c` to `to` as
// chords between points an equal step of the curve's parameter apart, as
// few as keep every chord within kChordDeviation of the curve: the curve's
// furthest point from its whole chord lies half the control point's
// distance from that chord, and N chords each lie N * N times nearer.
void emitChords(const PathSink& sink, const Point& from, const Point& c, const Point& to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const double controlDistance = length > 0 ? std::fabs((c.x - from.x) * dy - (c.y - from.y) * dx) / length
                                              : std::hypot(c.x - from.x, c.y - from.y);
    const double chords = std::clamp(std::ceil(std::sqrt(controlDistance / 2 / kChordDeviation)), 1.0,
                                     double(kMaxChords));
    for (int i = 1; i < int(chords); ++i) {
        const double t = i / chords, u = 1 - t;
        sink.lineTo(Point{u * u * from.x + 2 * t * u * c.x + t * t * to.x,
                          u * u * from.y + 2 * t * u * c.y + t * t * to.y});
    }
    sink.lineTo(to);
}

// The edges as a path under a matrix. With `grid` above 0 their points are
// moved onto a grid of points that many pixels apart; with `chords` their
// curves are cut into chords.
void emitEdges(const PathSink& sink, const EdgeList& edges, const Matrix& m, bool close, double grid, bool chords) {
    if (edges.empty()) return;
    Point last = twipsToImage(m, edges.front().x0, edges.front().y0, grid);
    sink.moveTo(last);
    for (const ShapeEdge& e : edges) {
        const Point end = twipsToImage(m, e.x1, e.y1, grid);
        if (e.curved && chords) {
            emitChords(sink, last, twipsToImage(m, e.cx, e.cy, grid), end);
        } else if (e.curved) {
            // The quadratic curve as the cubic that traces it.
            const Point c = twipsToImage(m, e.cx, e.cy, grid);
            cairo_curve_to(sink.canvas, last.x + 2.0 / 3 * (c.x - last.x), last.y + 2.0 / 3 * (c.y - last.y),
                           end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
        } else {
            sink.lineTo(end);
        }
        last = end;
    }
    if (close) sink.close();
}

// The whole image pixels that the current path can touch, within the clip.
PixelBox paintBox(cairo_t* canvas, PaintUse use) {
    double x1, y1, x2, y2;
    cairo_path_extents(canvas, &x1, &y1, &x2, &y2);
    if (x1 >= x2 && y1 >= y2) return {};
    if (use == PaintUse::Stroke) {
        const double reach = cairo_get_line_join(canvas) == CAIRO_LINE_JOIN_MITER
                                 ? std::max(std::sqrt(2.0), cairo_get_miter_limit(canvas))
                                 : std::sqrt(2.0);
        const double grow = cairo_get_line_width(canvas) / 2 * reach + 1;
        x1 -= grow;
        y1 -= grow;
        x2 += grow;
        y2 += grow;
    }
    double cx1, cy1, cx2, cy2;
    cairo_clip_extents(canvas, &cx1, &cy1, &cx2, &cy2);
    x1 = std::floor(std::max(x1, cx1));
    y1 = std::floor(std::max(y1, cy1));
    x2 = std::ceil(std::min(x2, cx2));
    y2 = std::ceil(std::min(y2, cy2));
    if (!(x1 < x2 && y1 < y2)) return {};
    return PixelBox{int(x1), int(y1), int(x2 - x1), int(y2 - y1)};
}

// A paint computed over `box`, handed to Cairo as an image at a whole-pixel
// offset so that no pattern matrix is involved.
template <typename Render>
bool setRenderedSource(cairo_t* canvas, const PixelBox& box, Render render) {
    SurfacePtr image = createUnclearedImage(box.width, box.height);
    if (!image) return false;
    cairo_surface_flush(image.get());
    render(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image.get())));
    cairo_surface_mark_dirty(image.get());
    cairo_set_source_surface(canvas, image.get(), box.x, box.y);
    return true;
}

uint16_t ratioOf(const TimelineKeyframe& k) { return k.hasRatio ? k.ratio : 0; }

// Image pixels per unit of what a matrix maps, on average over its axes.
float scaleOf(const Matrix& m) { return std::sqrt(std::fabs(m.a * m.d - m.c * m.b)); }

// A matrix that shows its art at its own size, moved to the nearest whole
// stage pixels of an image of `stagePixels` pixels per stage pixel; any
// other matrix as it is.
Matrix onWholeStagePixels(const Matrix& m, float stagePixels) {
    const auto isStageScale = [stagePixels](float v) { return std::fabs(v - stagePixels) <= stagePixels * 1e-6f; };
    if (m.b != 0 || m.c != 0 || !isStageScale(m.a) || !isStageScale(m.d) || !(stagePixels > 0)) return m;
    Matrix snapped = m;
    snapped.tx = std::round(m.tx / stagePixels) * stagePixels;
    snapped.ty = std::round(m.ty / stagePixels) * stagePixels;
    return snapped;
}

bool isKind(uint8_t kind, CharacterKind expected) { return kind == uint8_t(expected); }

}  // namespace

TimelineKeyframe keyframeAt(const TimelineTrack& track, int frame) {
    if (track.keyframes.empty()) return {};
    const TimelineKeyframe* inForce = &track.keyframes.front();
    for (const TimelineKeyframe& k : track.keyframes)
        if (k.frame <= frame) inForce = &k;
    return *inForce;
}

bool showsAt(const TimelineTrack& track, int frame) { return track.firstFrame <= frame && frame <= track.lastFrame; }

void emitContour(cairo_t* canvas, const EdgeList& contour, const Matrix& matrix, HardEdges* hardEdges) {
    emitEdges(PathSink{canvas, hardEdges}, contour, matrix, true, 0, hardEdges != nullptr);
}

void emitOutline(cairo_t* canvas, const ParsedShape& shape, const Matrix& matrix, const PathRule& rule) {
    HardEdges hardEdges;
    const PathSink sink{canvas, rule.hardEdges ? &hardEdges : nullptr};
    for (const StyleGroup& group : shape.groups)
        for (const EdgeList& edges : group.fillEdges)
            for (const EdgeList& contour : buildContours(edges))
                emitEdges(sink, contour, matrix, true, rule.grid, rule.hardEdges);
    if (rule.hardEdges) hardEdges.addPixels(canvas, CAIRO_FILL_RULE_WINDING);
}

PathRule maskRule(float stagePixels, bool antialias) {
    return PathRule{antialias ? double(stagePixels) / 4 : 0, !antialias};
}

void emitLinePath(cairo_t* canvas, const EdgeList& path, const Matrix& matrix, bool chords) {
    const bool returns = !path.empty() && path.back().x1 == path.front().x0 && path.back().y1 == path.front().y0;
    emitEdges(PathSink{canvas}, path, matrix, returns, 0, chords);
}

bool Rasterizer::Impl::setPaint(cairo_t* canvas, const FillStyle& fill, const Matrix& matrix, const Cxform& cx,
                                float stagePixels, PaintUse use) {
    switch (fill.type) {
    case kFillSolid: {
        const Color c = applyColorTransform(fill.color, cx);
        cairo_set_source_rgba(canvas, c.r, c.g, c.b, c.a);
        return true;
    }
    case kFillLinear:
    case kFillRadial:
    case kFillFocal: {
        if (fill.stops.empty()) return false;
        // Files often hold gradients squeezed to nothing; they paint nothing.
        const auto toGradient = invert(concat(toPrecise(matrix), toPrecise(fill.matrix)));
        if (!toGradient) return false;
        const PixelBox box = paintBox(canvas, use);
        if (box.empty()) return false;
        const auto ramp = gradientRamp(fill.stops, cx, fill.interpolation == 1);
        return setRenderedSource(canvas, box, [&](uint32_t* out) {
            renderGradient(out, box, fill, *toGradient, ramp, RampReading{stagePixels, antialias});
        });
    }
    case kFillBitmapRepeat:
    case kFillBitmapClip:
    case kFillBitmapRepeatHard:
    case kFillBitmapClipHard: {
        const Bitmap* image = bitmap(fill.bitmapId);
        if (!image) {
            cairo_set_source_rgba(canvas, 1, 0, 0, 1);
            return true;
        }
        // The fill matrix maps twips of the bitmap; one bitmap pixel is 20 of them.
        Matrix perPixel = fill.matrix;
        perPixel.a /= 20;
        perPixel.b /= 20;
        perPixel.c /= 20;
        perPixel.d /= 20;
        const bool repeat = fill.type == kFillBitmapRepeat || fill.type == kFillBitmapRepeatHard;
        return setBitmapPaint(canvas, *image, concat(matrix, perPixel), repeat, cx.aMul + cx.aAdd, use);
    }
    default:
        return false;
    }
}

bool Rasterizer::Impl::setBitmapPaint(cairo_t* canvas, const Bitmap& image, const Matrix& toImage, bool repeat,
                                      float opacity, PaintUse use) {
    const auto toBitmap = invert(toPrecise(toImage));
    if (!toBitmap) return false;
    const PixelBox box = paintBox(canvas, use);
    if (box.empty()) return false;
    if (const auto whole = wholeMagnification(toPrecise(toImage), image))
        return setRenderedSource(
            canvas, box, [&](uint32_t* out) { renderMagnifiedBitmap(out, box, image, *whole, repeat, opacity); });
    return setRenderedSource(canvas, box,
                             [&](uint32_t* out) { renderBitmap(out, box, image, *toBitmap, repeat, opacity); });
}

double strokeWidth(const LineStyle& line, const Matrix& matrix, float stagePixels) {
    double factor;
    if (line.noHScale && line.noVScale) {
        factor = stagePixels;
    } else if (line.noHScale || line.noVScale) {
        // Only the scale along the other axis counts: the length that the
        // matrix gives the unit vector of that axis.
        factor = line.noHScale ? std::hypot(double(matrix.c), double(matrix.d))
                               : std::hypot(double(matrix.a), double(matrix.b));
    } else {
        factor = std::sqrt(std::fabs(double(matrix.a) * matrix.d - double(matrix.c) * matrix.b));
    }
    const double width = factor * line.width;
    // A hairline, and any stroke thinner than a pixel, is one pixel wide.
    return std::isfinite(width) ? std::clamp(width, 1.0, kCoordinateLimit) : 1.0;
}

void Rasterizer::Impl::fillShape(cairo_t* canvas, const ParsedShape& shape, const Matrix& matrix, const Cxform& cx,
                                 float stagePixels) {
    const cairo_fill_rule_t fillRule = shape.nonZeroWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    cairo_set_fill_rule(canvas, fillRule);
    for (const StyleGroup& group : shape.groups) {
        for (size_t i = 0; i < group.fillStyles.size() && i < group.fillEdges.size(); ++i) {
            if (group.fillEdges[i].empty()) continue;
            cairo_new_path(canvas);
            HardEdges hardEdges;
            for (const EdgeList& contour : buildContours(group.fillEdges[i]))
                emitContour(canvas, contour, matrix, antialias ? nullptr : &hardEdges);
            if (!antialias) hardEdges.addPixels(canvas, fillRule);
            if (setPaint(canvas, group.fillStyles[i], matrix, cx, stagePixels))
                cairo_fill(canvas);
            else
                cairo_new_path(canvas);
        }
        for (size_t i = 0; i < group.lineStyles.size() && i < group.linePaths.size(); ++i) {
            if (group.linePaths[i].empty()) continue;
            const LineStyle& line = group.lineStyles[i];
            cairo_new_path(canvas);
            for (const EdgeList& path : group.linePaths[i]) emitLinePath(canvas, path, matrix, !antialias);
            cairo_set_line_width(canvas, strokeWidth(line, matrix, stagePixels));
            cairo_set_line_cap(canvas, line.startCap == 1   ? CAIRO_LINE_CAP_BUTT
                                       : line.startCap == 2 ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(canvas, line.join == 1   ? CAIRO_LINE_JOIN_BEVEL
                                        : line.join == 2 ? CAIRO_LINE_JOIN_MITER
                                                         : CAIRO_LINE_JOIN_ROUND);
            cairo_set_miter_limit(canvas, line.miterLimit);
            bool paint = true;
            if (line.hasFill) {
                paint = setPaint(canvas, line.fill, matrix, cx, stagePixels, PaintUse::Stroke);
            } else {
                const Color c = applyColorTransform(line.color, cx);
                cairo_set_source_rgba(canvas, c.r, c.g, c.b, c.a);
            }
            if (paint)
                cairo_stroke(canvas);
            else
                cairo_new_path(canvas);
        }
    }
    cairo_new_path(canvas);
}

bool ArtWalk::visit() {
    if (nesting_ + int(path_.size()) > kMaxNesting) return false;
    if (visited_ < kMaxPlacements) {
        ++visited_;
        return true;
    }
    if (!spentLogged_) {
        spentLogged_ = true;
        SDL_Log("Import: art of more than %zu placements, the rest left out", kMaxPlacements);
    }
    return false;
}

bool ArtWalk::enter(uint16_t id) {
    if (std::find(path_.begin(), path_.end(), id) != path_.end()) {
        if (!cycleLogged_) {
            cycleLogged_ = true;
            SDL_Log("Import: sprite %u places itself, left out there", unsigned(id));
        }
        return false;
    }
    path_.push_back(id);
    return true;
}

void ArtWalk::leave() { path_.pop_back(); }

void Rasterizer::Impl::drawCharacter(cairo_t* canvas, uint16_t id, int frame, const Matrix& matrix, const Cxform& cx,
                                     int nesting, uint16_t ratio) {
    ArtWalk walk(nesting, scaleOf(matrix));
    drawCharacter(canvas, id, frame, matrix, cx, walk, ratio);
}

void Rasterizer::Impl::drawTimeline(cairo_t* canvas, const TimelineData& timeline, int frame, const Matrix& matrix,
                                    const Cxform& cx, int nesting) {
    ArtWalk walk(nesting, scaleOf(matrix));
    drawTimeline(canvas, timeline, frame, matrix, cx, walk);
}

void Rasterizer::Impl::addOutline(cairo_t* canvas, uint16_t id, const Matrix& matrix, int nesting, uint16_t ratio) {
    ArtWalk walk(nesting, scaleOf(matrix));
    addOutline(canvas, id, matrix, walk, ratio);
}

Bounds Rasterizer::Impl::characterBounds(uint16_t id, int frame, const Matrix& matrix, int nesting, uint16_t ratio) {
    ArtWalk walk(nesting);
    return characterBounds(id, frame, matrix, walk, ratio);
}

void Rasterizer::Impl::drawCharacter(cairo_t* canvas, uint16_t id, int frame, const Matrix& matrix, const Cxform& cx,
                                     ArtWalk& walk, uint16_t ratio) {
    if (!walk.visit()) return;
    const uint8_t kind = kindOf(id);
    if (isKind(kind, CharacterKind::Shape)) {
        const ParsedShape& parsed = shape(id);
        const Matrix placed = filledWithBitmap(parsed) ? onWholeStagePixels(matrix, walk.stagePixels()) : matrix;
        fillShape(canvas, parsed, placed, cx, walk.stagePixels());
    } else if (isKind(kind, CharacterKind::MorphShape)) {
        fillShape(canvas, morphShape(id, ratio), matrix, cx, walk.stagePixels());
    } else if (isKind(kind, CharacterKind::Bitmap)) {
        const Bitmap* image = bitmap(id);
        if (!image) return;
        // One bitmap pixel is one stage pixel before the matrix.
        const float w = float(image->width), h = float(image->height);
        cairo_new_path(canvas);
        const Point corners[] = {toImage(matrix, 0, 0), toImage(matrix, w, 0), toImage(matrix, w, h),
                                 toImage(matrix, 0, h)};
        cairo_move_to(canvas, corners[0].x, corners[0].y);
        for (int i = 1; i < 4; ++i) cairo_line_to(canvas, corners[i].x, corners[i].y);
        cairo_close_path(canvas);
        if (setBitmapPaint(canvas, *image, matrix, false, cx.aMul, PaintUse::Fill))
            cairo_fill(canvas);
        else
            cairo_new_path(canvas);
    } else if (isKind(kind, CharacterKind::Sprite)) {
        const TimelineData* timeline = spriteTimeline(id);
        if (!timeline || !walk.enter(id)) return;
        drawTimeline(canvas, *timeline, frame, matrix, cx, walk);
        walk.leave();
    }
}

void Rasterizer::Impl::drawTimeline(cairo_t* canvas, const TimelineData& timeline, int frame, const Matrix& matrix,
                                    const Cxform& cx, ArtWalk& walk) {
    std::vector<const TimelineTrack*> tracks;
    for (const auto& track : timeline.tracks)
        if (showsAt(*track, frame)) tracks.push_back(track.get());
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const TimelineTrack* l, const TimelineTrack* r) { return l->depth < r->depth; });

    std::vector<uint16_t> clips;  // depths up to which the open masks clip, innermost last
    for (const TimelineTrack* track : tracks) {
        while (!clips.empty() && clips.back() < track->depth) {
            cairo_restore(canvas);
            clips.pop_back();
        }
        const TimelineKeyframe key = keyframeAt(*track, frame);
        const Matrix childMatrix = concat(matrix, key.matrix);
        if (track->clipDepth != 0) {
            cairo_save(canvas);
            cairo_new_path(canvas);
            cairo_set_fill_rule(canvas, CAIRO_FILL_RULE_WINDING);
            addOutline(canvas, track->characterId, childMatrix, walk, ratioOf(key));
            cairo_clip(canvas);
            cairo_new_path(canvas);
            clips.push_back(track->clipDepth);
            continue;
        }
        const Cxform childCx = key.hasCxform ? concat(cx, key.cxform) : cx;
        if (childCx.aMul <= 0 && childCx.aAdd <= 0) continue;
        drawCharacter(canvas, track->characterId, 0, childMatrix, childCx, walk, ratioOf(key));
    }
    for (size_t i = 0; i < clips.size(); ++i) cairo_restore(canvas);
}

void Rasterizer::Impl::addOutline(cairo_t* canvas, uint16_t id, const Matrix& matrix, ArtWalk& walk, uint16_t ratio) {
    if (!walk.visit()) return;
    const uint8_t kind = kindOf(id);
    if (isKind(kind, CharacterKind::Shape) || isKind(kind, CharacterKind::MorphShape)) {
        emitOutline(canvas, isKind(kind, CharacterKind::Shape) ? shape(id) : morphShape(id, ratio), matrix,
                    maskRule(walk.stagePixels(), antialias));
    } else if (isKind(kind, CharacterKind::Sprite)) {
        const TimelineData* timeline = spriteTimeline(id);
        if (!timeline || !walk.enter(id)) return;
        for (const auto& track : timeline->tracks) {
            if (!showsAt(*track, 0) || track->clipDepth != 0) continue;
            const TimelineKeyframe key = keyframeAt(*track, 0);
            addOutline(canvas, track->characterId, concat(matrix, key.matrix), walk, ratioOf(key));
        }
        walk.leave();
    }
}

Bounds Rasterizer::Impl::characterBounds(uint16_t id, int frame, const Matrix& matrix, ArtWalk& walk,
                                         uint16_t ratio) {
    Bounds result;
    if (!walk.visit()) return result;
    const uint8_t kind = kindOf(id);
    if (isKind(kind, CharacterKind::Shape) || isKind(kind, CharacterKind::MorphShape)) {
        const Rect& r = (isKind(kind, CharacterKind::Shape) ? shape(id) : morphShape(id, ratio)).bounds;
        for (int32_t x : {r.xMin, r.xMax})
            for (int32_t y : {r.yMin, r.yMax}) {
                const float px = float(x / 20.0), py = float(y / 20.0);
                result.add(matrix.a * px + matrix.c * py + matrix.tx, matrix.b * px + matrix.d * py + matrix.ty);
            }
    } else if (isKind(kind, CharacterKind::Sprite)) {
        const TimelineData* timeline = spriteTimeline(id);
        if (!timeline || !walk.enter(id)) return result;
        for (const auto& track : timeline->tracks) {
            if (!showsAt(*track, frame) || track->clipDepth != 0) continue;
            const TimelineKeyframe key = keyframeAt(*track, frame);
            result.unite(characterBounds(track->characterId, 0, concat(matrix, key.matrix), walk, ratioOf(key)));
        }
        walk.leave();
    }
    return result;
}

}  // namespace swfimport
