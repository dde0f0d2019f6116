// Which shapes the movie shows larger than their own size, and at which
// scales their pictures are drawn again: a shape magnified from its own
// picture comes out blurred, its thin parts fade and its strokes take the
// wrong width.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <SDL3/SDL_log.h>

#include "Paint.h"
#include "RasterizerImpl.h"

namespace swfimport {

namespace {

// The placements that one timeline holds, through its sprites, are kept to
// this many different scales, and the whole walk composes at most
// kMaxPlacementSteps of them, so that sprites that each place the next at
// many scales cannot multiply them without end.
constexpr size_t kMaxScalesPerTimeline = 4096;
constexpr uint64_t kMaxPlacementSteps = uint64_t(1) << 22;

// A scale above this shows a shape larger than its own picture.
constexpr double kLarger = 1 + 1.0 / 64;

// Scales are told apart in 64ths, rounded up, so that a picture is never
// smaller than the placement that asked for it.
double stepUp(double scale) { return std::ceil(scale * 64 - 1e-9) / 64; }

// A shape's placement under a timeline: the matrix from the shape's units
// to the timeline's.
struct ShapePlacement {
    uint16_t shape;
    Matrix matrix;
};

// The placements of shapes under each sprite, at any frame, worked out once
// per sprite.
class PlacementWalk {
public:
    explicit PlacementWalk(Rasterizer::Impl& raster) : raster_(raster) {}

    // A sprite nested deeper than drawing goes, or one that places itself
    // (directly or deeper), shows nothing more there; what it shows is worked
    // out where it is first met.
    const std::vector<ShapePlacement>& ofSprite(uint16_t id) {
        const auto found = done_.find(id);
        if (found != done_.end()) return found->second;
        std::vector<ShapePlacement> list;
        const TimelineData* timeline = raster_.spriteTimeline(id);
        if (timeline && open_.size() < size_t(kMaxNesting) && open_.insert(id).second) {
            list = ofTimeline(*timeline);
            open_.erase(id);
        }
        return done_[id] = std::move(list);
    }

    std::vector<ShapePlacement> ofTimeline(const TimelineData& timeline) {
        std::vector<ShapePlacement> list;
        std::set<std::tuple<uint16_t, int64_t, int64_t, int64_t, int64_t>> seen;
        const auto add = [&](uint16_t shape, const Matrix& m) {
            if (steps_ >= kMaxPlacementSteps) {
                logOnce("Import: shapes placed at more than %llu scales through sprites, the rest drawn at their "
                        "own size",
                        static_cast<unsigned long long>(kMaxPlacementSteps));
                return;
            }
            ++steps_;
            const auto q = [](float v) { return std::isfinite(v) ? std::llround(double(v) * 4096) : 0; };
            if (!seen.emplace(shape, q(m.a), q(m.b), q(m.c), q(m.d)).second) return;
            if (list.size() < kMaxScalesPerTimeline)
                list.push_back({shape, m});
            else
                logOnce("Import: a timeline shows shapes at more than %llu scales, the rest drawn at their own size",
                        static_cast<unsigned long long>(kMaxScalesPerTimeline));
        };
        for (const auto& track : timeline.tracks) {
            const uint16_t child = track->characterId;
            const auto found = raster_.index.kinds.find(child);
            const uint8_t kind = found == raster_.index.kinds.end() ? 0 : found->second;
            for (const TimelineKeyframe& key : track->keyframes) {
                if (kind == uint8_t(CharacterKind::Shape)) {
                    add(child, key.matrix);
                } else if (kind == uint8_t(CharacterKind::Sprite)) {
                    for (const ShapePlacement& inner : ofSprite(child))
                        add(inner.shape, concat(key.matrix, inner.matrix));
                }
            }
        }
        return list;
    }

private:
    void logOnce(const char* format, unsigned long long count) {
        if (logged_) return;
        logged_ = true;
        SDL_Log(format, count);
    }

    Rasterizer::Impl& raster_;
    std::unordered_map<uint16_t, std::vector<ShapePlacement>> done_;
    std::unordered_set<uint16_t> open_;
    uint64_t steps_ = 0;
    bool logged_ = false;
};

// The length that a matrix gives a unit step along x, and along y.
double scaleX(const Matrix& m) { return std::hypot(double(m.a), double(m.b)); }
double scaleY(const Matrix& m) { return std::hypot(double(m.c), double(m.d)); }

bool sameScaleIn(const std::vector<ScaledPicture>& list, const ScaledPicture& picture) {
    return std::any_of(list.begin(), list.end(), [&](const ScaledPicture& other) {
        return other.sx == picture.sx && other.sy == picture.sy;
    });
}

// Brings a picture's scale down to the bounds of one picture, for a shape
// whose own picture is `width` x `height` pixels: each axis to the side's
// bound, then both alike, keeping its shape, to the bound of its pixels,
// unless that would take an axis below the shape's own size, which then
// stays at it while the other takes what is left. False when even that does
// not fit: the shape's own size along one axis is already too much.
bool fitPicture(ScaledPicture& picture, double width, double height, int scale) {
    // A picture on a placement's grid may reach a stage pixel further on
    // each side.
    const double side = kMaxShapeSide - 2 * scale;
    double sx = std::min(picture.sx, side / width), sy = std::min(picture.sy, side / height);
    const double room = double(kMaxScaledPicturePixels) / (width * height);  // for sx * sy
    if (sx * sy > room) {
        const double even = std::sqrt(room / (sx * sy));
        if (sx * even >= 1 && sy * even >= 1) {
            sx *= even;
            sy *= even;
        } else if (sx < sy) {
            sx = 1;
            sy = room;
        } else {
            sx = room;
            sy = 1;
        }
    }
    // In whole 64ths, rounded down so that the bounds hold.
    picture.sx = std::floor(sx * 64) / 64;
    picture.sy = std::floor(sy * 64) / 64;
    return picture.sx >= 1 && picture.sy >= 1;
}

StageOffset fractionOf(const Matrix& m) {
    const auto fraction = [](float v) { return std::isfinite(v) ? double(v) - std::floor(double(v)) : 0.0; };
    return StageOffset{fraction(m.tx), fraction(m.ty)};
}

}  // namespace

std::unordered_map<uint16_t, std::vector<ScaledPicture>> Rasterizer::Impl::scaledPictures(
    const TimelineData& main, int scale, const std::unordered_set<uint16_t>& masks) {
    PlacementWalk walk(*this);
    std::map<uint16_t, std::vector<ScaledPicture>> wanted;  // by id, for a budget spent in the same order each time
    const auto consider = [&](const std::vector<ShapePlacement>& placements) {
        for (const ShapePlacement& p : placements) {
            const double sx = scaleX(p.matrix), sy = scaleY(p.matrix);
            if (!(std::max(sx, sy) > kLarger) || !std::isfinite(sx) || !std::isfinite(sy)) continue;
            std::vector<ScaledPicture>& list = wanted[p.shape];
            const ScaledPicture picture{stepUp(std::max(sx, 1.0)), stepUp(std::max(sy, 1.0)), fractionOf(p.matrix)};
            if (!sameScaleIn(list, picture)) list.push_back(picture);
        }
    };
    consider(walk.ofTimeline(main));
    for (const auto& [id, kind] : index.kinds)
        if (kind == uint8_t(CharacterKind::Sprite)) consider(walk.ofSprite(id));

    std::unordered_map<uint16_t, std::vector<ScaledPicture>> pictures;
    uint64_t total = 0;
    bool spentLogged = false;
    for (auto& [id, list] : wanted) {
        // The largest first: a placement whose own picture is left out is
        // drawn from the next larger one.
        std::stable_sort(list.begin(), list.end(), [](const ScaledPicture& l, const ScaledPicture& r) {
            return l.sx * l.sy > r.sx * r.sy;
        });
        const Rect& bounds = shape(id).bounds;
        const double width = std::max(1.0, (double(bounds.xMax) - bounds.xMin) / 20 * scale);
        const double height = std::max(1.0, (double(bounds.yMax) - bounds.yMin) / 20 * scale);
        const uint64_t copies = masks.count(id) != 0 ? 2 : 1;  // the picture, and the mask's outline
        std::vector<ScaledPicture>& kept = pictures[id];
        for (ScaledPicture picture : list) {
            if (kept.size() == kMaxScaledPerShape) break;
            if (!fitPicture(picture, width, height, scale) || !(std::max(picture.sx, picture.sy) > kLarger) ||
                sameScaleIn(kept, picture))
                continue;
            const PictureBox box = pictureBox(bounds, scale, picture.offset, picture.sx, picture.sy);
            const uint64_t taken = copies * uint64_t(box.width) * uint64_t(box.height);
            if (taken > kMaxScaledPixels - total) {
                if (!spentLogged) {
                    spentLogged = true;
                    SDL_Log("Import: pictures at scale past %llu pixels left out",
                            static_cast<unsigned long long>(kMaxScaledPixels));
                }
                continue;
            }
            total += taken;
            kept.push_back(picture);
        }
        if (kept.empty()) pictures.erase(id);
    }
    return pictures;
}

}  // namespace swfimport
