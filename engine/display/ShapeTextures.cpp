/*
 * Turns the shape pictures of a game directory into SDL textures the first time each is asked for,
 * and keeps them within a memory budget. A caller runs init first, has pictureFor choose among a
 * shape's pictures, places the choice with frameOf, and passes the same id and picture number to
 * one of the getters. Plain, white, gray and mask textures, and the surfaces that tints are made
 * from, go through held, which looks in a map, loads on a miss and remembers failures. Tinted
 * textures have a map of their own, keyed by colour as well, and leave a few textures behind for
 * reuse when evicted.
 */
#include "ShapeTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <SDL3/SDL.h>

#include "AssetLimits.h"
#include "ImageFile.h"
#include "Paths.h"
#include "Strings.h"

namespace engine {
namespace {

// The lists beside the pictures: a line or a few per shape, some 20 MB at
// most for 65536 shapes.
constexpr size_t kMaxPictureListSize = size_t(32) << 20;

// The weighted sum is cut, not rounded, to a byte: pure red, 255, gives 54.23 and so 54.
uint8_t grayOf(const uint8_t* rgb) { return uint8_t(0.212671 * rgb[0] + 0.71516 * rgb[1] + 0.072169 * rgb[2]); }

// The picture with `margin` transparent texels around it, in the same
// format; null when the surface cannot be made.
SDL_Surface* withMargin(const SDL_Surface* picture, int margin) {
    // SDL clears a new surface to zero, which is what makes the margin transparent; just the
    // picture's own rows are written below.
    SDL_Surface* framed = SDL_CreateSurface(picture->w + 2 * margin, picture->h + 2 * margin, picture->format);
    if (!framed) return nullptr;
    const size_t texel = size_t(SDL_BYTESPERPIXEL(picture->format));
    // Rows are copied one at a time because the two pitches differ. With a margin of 2, a 10 by 6
    // picture becomes 14 by 10, and its first row starts two rows down and two texels in.
    for (int y = 0; y < picture->h; ++y)
        std::memcpy(static_cast<uint8_t*>(framed->pixels) + size_t(y + margin) * size_t(framed->pitch) +
                        size_t(margin) * texel,
                    static_cast<const uint8_t*>(picture->pixels) + size_t(y) * size_t(picture->pitch),
                    size_t(picture->w) * texel);
    return framed;
}

// A channel byte through a multiplier and an offset, clamped.
uint8_t tintChannel(uint8_t value, float mul, float add) {
    // The clamp comes before the rounding, so the result fits a byte. Value 128 with multiplier
    // 0.5 and offset 0.25 comes to 127.75 and is stored as 128.
    return uint8_t(std::lround(std::clamp((float(value) / 255 * mul + add) * 255, 0.0f, 255.0f)));
}

}  // namespace

// Writes the tinted picture row by row to `to`, which must hold source.h rows of `pitch` bytes.
// The source must have four bytes a pixel, red first. Both ways of making a tint, in place and
// through a copy, come through here, so their pixels agree.
void ShapeTextures::tintRows(const SDL_Surface& source, const TintKey& key, uint8_t* to, size_t pitch) {
    // Each channel's 256 values tinted once, rather than at every pixel.
    uint8_t tinted[3][256];
    for (int c = 0; c < 3; ++c)
        for (int value = 0; value < 256; ++value)
            tinted[c][value] = tintChannel(uint8_t(value), key.mul[c], key.add[c]);
    // Bytes red, green, blue, alpha (as loaded); the alpha stays as drawn.
    for (int y = 0; y < source.h; ++y) {
        const auto* p = static_cast<const uint8_t*>(source.pixels) + size_t(y) * size_t(source.pitch);
        uint8_t* q = to + size_t(y) * pitch;
        for (int x = 0; x < source.w; ++x, p += 4, q += 4) {
            // Gray is taken before the tint, so each channel then looks up the same gray value in
            // its own table, and a gray picture can still come out coloured.
            const uint8_t gray = key.gray ? grayOf(p) : 0;
            for (int c = 0; c < 3; ++c) q[c] = tinted[c][key.gray ? gray : p[c]];
            q[3] = p[3];
        }
    }
}

// Floats are compared by their bits, in step with TintKeyHash, which hashes the same bits. A NaN
// thus finds its own entry again, while 0 and -0 count as two tints.
bool ShapeTextures::TintKey::operator==(const TintKey& other) const {
    return picture == other.picture && gray == other.gray && std::memcmp(mul, other.mul, sizeof mul) == 0 &&
           std::memcmp(add, other.add, sizeof add) == 0;
}

size_t ShapeTextures::TintKeyHash::operator()(const TintKey& key) const {
    // The shift leaves the lowest bit free for the gray flag, so the gray and the coloured tint of
    // a picture start from different values.
    size_t h = std::hash<uint64_t>()(uint64_t(key.picture) << 1 | uint64_t(key.gray));
    for (const float* values : {key.mul, key.add})
        for (int i = 0; i < 3; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &values[i], sizeof bits);
            h = h * 31 + std::hash<uint32_t>()(bits);
        }
    return h;
}

// Has to run while the renderer still exists, since destroying an SDL renderer takes its textures
// with it.
ShapeTextures::~ShapeTextures() { releaseTextures(); }

// Sets where pictures come from and forgets the lists, which are read again at the next question
// about a shape. Textures already held stay, keyed by id and picture alone, so a change of
// directory or scale needs releaseTextures as well.
void ShapeTextures::init(SDL_Renderer* r, const std::string& gameDirectory, int32_t n) {
    renderer = r;
    scale = n;
    directory = gameDirectory + "/shapes/" + std::to_string(n) + "x/";
    listsRead_ = false;
    origins_.clear();
    scaled_.clear();
    snapped_.clear();
}

void ShapeTextures::readLists() {
    if (listsRead_) return;
    // Set before reading, so that a list that is not there is looked for once and not at every
    // drawn shape. Its map then stays empty and the callers use their defaults.
    listsRead_ = true;
    const auto eachLine = [this](const char* name, const auto& take) {
        const std::string path = directory + name;
        std::string text;
        if (!loadFileIfThere(path, kMaxPictureListSize, text)) return;
        for (size_t start = 0; start < text.size();) {
            // The last line may lack its newline: find then gives npos, which min turns into the
            // end of the text.
            const size_t end = std::min(text.find('\n', start), text.size());
            std::string_view fields(text.data() + start, end - start);
            start = end + 1;
            uint64_t shape = 0;
            // A larger number is skipped, as cutting it to 16 bits would give the line to another
            // shape.
            if (takeUint64(fields, shape) && shape <= 0xFFFF) take(uint16_t(shape), fields);
        }
    };
    eachLine("origins.txt", [this](uint16_t id, std::string_view fields) {
        Origin origin{};
        if (takeFloat(fields, origin.x) && takeFloat(fields, origin.y) && std::isfinite(origin.x) &&
            std::isfinite(origin.y))
            origins_[id] = origin;
    });
    // The fields after the shape are picture number, scale along x and y, then the picture's
    // corner x and y. Picture 0 stands for the shape's own picture and is refused here. Scales
    // below 1 are refused too, which also keeps the logarithms in pictureFor finite.
    eachLine("scaled.txt", [this](uint16_t id, std::string_view fields) {
        uint64_t picture = 0;
        Scaled scaled{};
        if (takeUint64(fields, picture) && picture >= 1 && picture <= 0xFFFF && takeFloat(fields, scaled.sx) &&
            takeFloat(fields, scaled.sy) && takeFloat(fields, scaled.x) && takeFloat(fields, scaled.y) &&
            scaled.sx >= 1 && scaled.sy >= 1 && std::isfinite(scaled.sx) && std::isfinite(scaled.sy) &&
            std::isfinite(scaled.x) && std::isfinite(scaled.y)) {
            // Each is looked at whenever the shape is drawn larger.
            std::vector<Scaled>& pictures = scaled_[id];
            scaled.picture = uint16_t(picture);
            if (pictures.size() < swfimport::kMaxScaledPerShape) pictures.push_back(scaled);
        }
    });
    eachLine("snapped.txt", [this](uint16_t id, std::string_view) { snapped_.insert(id); });
}

// Picks the picture whose scale is nearest to the one needed, adding up both axes; 0 is the
// shape's own. For a need of 3 by 3 the own picture costs 6.34, one at 2 by 2 costs 2.34 and one
// at 4 by 4 costs 0.83, so the last is taken.
uint16_t ShapeTextures::pictureFor(uint16_t id, float sx, float sy) {
    // A placement shown smaller than the shape's own size needs no more
    // than its own picture.
    const float needX = std::max(sx, 1.0f), needY = std::max(sy, 1.0f);
    if (!(needX > 1 || needY > 1)) return 0;
    readLists();
    const auto found = scaled_.find(id);
    if (found == scaled_.end()) return 0;
    // The distance is in doublings, and a picture too small counts twice as much as one too large:
    // enlarging blurs, while shrinking keeps the detail.
    const auto offBy = [](float have, float need) {
        const float ratio = std::log2(have / need);
        return ratio < 0 ? -2 * ratio : ratio;
    };
    uint16_t best = 0;
    float bestCost = offBy(1, needX) + offBy(1, needY);
    for (const Scaled& scaled : found->second) {
        const float cost = offBy(scaled.sx, needX) + offBy(scaled.sy, needY);
        // On a tie the earlier one stays, and the shape's own picture comes before them all.
        if (cost < bestCost) {
            bestCost = cost;
            best = scaled.picture;
        }
    }
    return best;
}

// Gives the picture's upper-left corner in the shape's units and its texels per unit. A listed
// scaled picture comes first, then the shape's listed origin, then its bounds. At scale 2, a
// picture made at 1.5 has 3 texels a unit.
ShapeTextures::Frame ShapeTextures::frameOf(uint16_t id, uint16_t picture, float boundsX, float boundsY) {
    readLists();
    const float n = float(scale);
    if (picture != 0) {
        const auto found = scaled_.find(id);
        if (found != scaled_.end())
            for (const Scaled& scaled : found->second)
                if (scaled.picture == picture) return Frame{scaled.x, scaled.y, n * scaled.sx, n * scaled.sy};
    }
    const auto found = origins_.find(id);
    if (found != origins_.end()) return Frame{found->second.x, found->second.y, n, n};
    // Bounds are stored as float pixels: a corner on the grid may come back
    // a hair below it.
    constexpr float kOnGrid = 0.01f;
    // A corner stored as 11.995 gives 12 rather than 11, while -3.4 gives -4.
    return Frame{std::floor(boundsX + kOnGrid), std::floor(boundsY + kOnGrid), n, n};
}

bool ShapeTextures::snapsToPixels(uint16_t id) {
    readLists();
    return snapped_.count(id) != 0;
}

// The key holds the shape in its low 16 bits and the picture above them: 196620 is shape 12,
// picture 3, and its name starts with "12.3". Picture 0 adds no number.
std::string ShapeTextures::pathOf(Key key, const char* suffix) const {
    const uint16_t id = uint16_t(key), picture = uint16_t(key >> 16);
    return directory + std::to_string(id) + (picture ? "." + std::to_string(picture) : std::string()) + suffix;
}

// The source is left with null pointers, so its destructor frees nothing. held and getTinted rely
// on this when they move a finished record into a map.
ShapeTextures::Held::Held(Held&& other) noexcept
    : texture(std::exchange(other.texture, nullptr)),
      surface(std::exchange(other.surface, nullptr)),
      charge(std::move(other.charge)),
      refusedBytes(other.refusedBytes) {}

// The charge is a member and goes after this body, so the budget gets its bytes back once the
// pixels are freed.
ShapeTextures::Held::~Held() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_DestroySurface(surface);
}

// Finds the record for a key, or has `make` fill one. Null means there is no picture to draw. The
// pointer belongs to the map and is good until the record is evicted or cleared, so callers take
// the texture or surface out at once.
template <typename Make>
ShapeTextures::Held* ShapeTextures::held(HeldMap& map, Key key, const Make& make) {
    const auto found = map.find(key);
    if (found != map.end()) {
        Held& known = found->second;
        if (known.texture || known.surface) {
            known.charge.touch();
            return &known;
        }
        // An empty record with no refused bytes is a load that failed for another reason, and is
        // not tried again while it stays in the map. One refused by the budget is tried again once
        // there is room for that many bytes.
        if (!known.refusedBytes || !roomIn(budget_, known.refusedBytes)) return nullptr;
        map.erase(found);
    }
    Held made;
    make(made, evictFrom(map, key));
    const bool has = made.texture || made.surface;
    // Failures are stored too, or a missing file would be opened again at every draw.
    Held& stored = map.emplace(key, std::move(made)).first->second;
    return has ? &stored : nullptr;
}

// Makes the function by which the budget takes a record back. It holds the key rather than an
// iterator, because it is made before the record is in the map; erasing a key that is not there
// does nothing.
MemoryBudget::Evict ShapeTextures::evictFrom(HeldMap& map, Key key) {
    return [&map, key] {
        map.erase(key);
        return true;
    };
}

SDL_Texture* ShapeTextures::get(uint16_t id, uint16_t picture) {
    const Key key = keyOf(id, picture);
    // The local variable hides the method of the same name, hence `this->`.
    const Held* held = this->held(normal_, key, [&](Held& made, MemoryBudget::Evict evict) {
        PictureCharge charge{budget_, std::move(evict)};
        made.texture = loadImageTexture(renderer, pathOf(key), &charge);
        made.refusedBytes = charge.refusedBytes;
        made.charge = std::move(charge.charge);
        // A refusal by the budget is not logged, since it may pass. Other failures are logged
        // once, as held then remembers them.
        if (!made.texture && !made.refusedBytes)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Shape %u: %s", unsigned(id), SDL_GetError());
    });
    return held ? held->texture : nullptr;
}

SDL_Texture* ShapeTextures::getWhite(uint16_t id, uint16_t picture) {
    return variant(keyOf(id, picture), Variant::White);
}

SDL_Texture* ShapeTextures::getGray(uint16_t id, uint16_t picture) { return variant(keyOf(id, picture), Variant::Gray); }

// Null when there is no mask picture; drawShape then falls back to the shape's ordinary one. The
// margin lets the mask's edges blend into transparent texels, and drawShape widens its quad by the
// same margin.
SDL_Texture* ShapeTextures::getMask(uint16_t id, uint16_t picture) {
    const Key key = keyOf(id, picture);
    const Held* held = this->held(masks_, key, [&](Held& made, MemoryBudget::Evict evict) {
        // The picture, the picture framed and its texture, at once.
        PictureCharge charge{budget_, std::move(evict), 3};
        if (SDL_Surface* picture = loadImageSurface(pathOf(key, ".mask.png"), &charge)) {
            if (SDL_Surface* framed = withMargin(picture, maskMargin())) {
                made.texture = imageTexture(renderer, framed);
                // Both surfaces are about to go, so just the framed texture stays charged.
                charge.charge.shrink(pixelBytes(framed->w, framed->h));
                SDL_DestroySurface(framed);
            }
            SDL_DestroySurface(picture);
        }
        made.refusedBytes = charge.refusedBytes;
        // Without a texture the charge stays in the local object and ends with it.
        if (made.texture) made.charge = std::move(charge.charge);
    });
    return held ? held->texture : nullptr;
}

SDL_Texture* ShapeTextures::variant(Key key, Variant kind) {
    HeldMap& map = kind == Variant::White ? white_ : gray_;
    const Held* held = this->held(map, key, [&](Held& made, MemoryBudget::Evict evict) {
        // The picture and its texture, at once.
        PictureCharge charge{budget_, std::move(evict), 2};
        if (SDL_Surface* surface = loadImageSurface(pathOf(key), &charge)) {
            // Bytes red, green, blue, alpha; the alpha stays as drawn.
            for (int y = 0; y < surface->h; ++y) {
                auto* p = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
                for (int x = 0; x < surface->w; ++x, p += 4) {
                    // White keeps just the silhouette, in the alpha, for drawShape to colour with
                    // the offsets.
                    const uint8_t v = kind == Variant::White ? uint8_t(255) : grayOf(p);
                    p[0] = p[1] = p[2] = v;
                }
            }
            made.texture = SDL_CreateTextureFromSurface(renderer, surface);
            charge.charge.shrink(pixelBytes(surface->w, surface->h));
            SDL_DestroySurface(surface);
        }
        if (made.texture) {
            SDL_SetTextureScaleMode(made.texture, SDL_SCALEMODE_LINEAR);
            // The white quad is added over the picture tinted by the multipliers. With c 0.4,
            // multiplier 0.5, offset 0.3 and alpha 0.5 over a background of 0.2, the first quad
            // gives 0.2 and the second adds 0.15: 0.35, the same as blending 0.5 at half alpha.
            SDL_SetTextureBlendMode(made.texture, kind == Variant::White ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            made.charge = std::move(charge.charge);
        }
        made.refusedBytes = charge.refusedBytes;
    });
    return held ? held->texture : nullptr;
}

// Keeps the decoded picture in main memory, so that a shape whose colours change from frame to
// frame is tinted anew without reading its file again.
SDL_Surface* ShapeTextures::loadedPicture(Key key) {
    const Held* held = this->held(pictures_, key, [&](Held& made, MemoryBudget::Evict evict) {
        PictureCharge charge{budget_, std::move(evict)};
        made.surface = loadImageSurface(pathOf(key), &charge);
        made.refusedBytes = charge.refusedBytes;
        made.charge = std::move(charge.charge);
    });
    return held ? held->surface : nullptr;
}

// The key leaves out alpha, which drawShape applies when drawing, so a fade alone reuses one
// texture. A failure stores nothing here, and the next draw tries again.
SDL_Texture* ShapeTextures::getTinted(uint16_t id, uint16_t picture, const ColorTransform& color, bool gray) {
    const TintKey key{keyOf(id, picture), gray, {color.rMul, color.gMul, color.bMul},
                      {color.rAdd, color.gAdd, color.bAdd}};
    const auto found = tinted_.find(key);
    if (found != tinted_.end()) {
        found->second.charge.touch();
        return found->second.texture;
    }
    SDL_Surface* source = loadedPicture(key.picture);
    if (!source) return nullptr;
    const size_t bytes = pixelBytes(source->w, source->h);
    // On the software renderer the tint is written into its texture's own
    // pixels; elsewhere a tinted copy is made, and its texture from it.
    const bool inPlace = inPlaceFormat(renderer) != SDL_PIXELFORMAT_UNKNOWN;
    Held made;
    if (!chargeTo(budget_, made.charge, (inPlace ? 1 : 2) * bytes, "a tinted " + pathOf(key.picture),
                  [this, key] {
                      const auto gone = tinted_.find(key);
                      // The texture may outlive its record as a spare. The charge does not go with
                      // it: spares are outside the budget and held down by their own limits.
                      if (gone != tinted_.end()) keepSpare(gone->second);
                      tinted_.erase(key);
                      return true;
                  }))
        return nullptr;
    made.texture = inPlace ? tintInPlace(*source, key) : tintThroughCopy(*source, key);
    // The copy, if there was one, is gone by now, so one picture's bytes remain charged.
    made.charge.shrink(bytes);
    if (!made.texture) return nullptr;
    SDL_Texture* texture = made.texture;
    tinted_.emplace(key, std::move(made));
    return texture;
}

// Takes the texture out of the record if the spares, this one included, stay within both the count
// and the byte limit. Otherwise it stays in the record and is destroyed with it.
void ShapeTextures::keepSpare(Held& tint) {
    if (!tint.texture || spareTints_.size() >= kSpareTints) return;
    size_t bytes = pixelBytes(tint.texture->w, tint.texture->h);
    for (const SDL_Texture* spare : spareTints_) bytes += pixelBytes(spare->w, spare->h);
    if (bytes > kSpareTintBytes) return;
    spareTints_.push_back(std::exchange(tint.texture, nullptr));
}

// Size and format must match exactly, as the whole texture is written over. The caller owns what
// it gets.
SDL_Texture* ShapeTextures::takeSpare(int width, int height, SDL_PixelFormat format) {
    const auto spare = std::find_if(spareTints_.begin(), spareTints_.end(), [&](const SDL_Texture* texture) {
        return texture->w == width && texture->h == height && texture->format == format;
    });
    if (spare == spareTints_.end()) return nullptr;
    SDL_Texture* texture = *spare;
    spareTints_.erase(spare);
    return texture;
}

SDL_Texture* ShapeTextures::tintInPlace(const SDL_Surface& source, const TintKey& key) {
    SDL_Texture* spare = takeSpare(source.w, source.h, inPlaceFormat(renderer));
    LockedPixels locked = lockedPixels(renderer, source.w, source.h, spare);
    if (!locked.texture) return nullptr;
    tintRows(source, key, locked.pixels, locked.pitch);
    // tintRows writes red first, so a texture in the other order is rearranged while its pixels
    // are still locked.
    if (locked.argb) rgbaToArgb(locked.pixels, size_t(source.w), size_t(source.h), locked.pitch);
    return unlockWritten(locked, true, {});
}

SDL_Texture* ShapeTextures::tintThroughCopy(const SDL_Surface& source, const TintKey& key) {
    SDL_Surface* copy = SDL_CreateSurface(source.w, source.h, source.format);
    if (!copy) return nullptr;
    tintRows(source, key, static_cast<uint8_t*>(copy->pixels), size_t(copy->pitch));
    SDL_Texture* texture = takeSpare(copy->w, copy->h, copy->format);
    // A spare that cannot be written is destroyed and this draw goes without the tint; a new
    // texture is made just when there was no spare.
    if (texture && !SDL_UpdateTexture(texture, nullptr, copy->pixels, copy->pitch)) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    } else if (!texture) {
        texture = imageTexture(renderer, copy);
    }
    SDL_DestroySurface(copy);
    return texture;
}

void ShapeTextures::dropSpares() {
    for (SDL_Texture* spare : spareTints_) SDL_DestroyTexture(spare);
    spareTints_.clear();
}

// A loss of render targets leaves these textures whole, so nothing is done for it. After a device
// reset the maps are emptied, remembered failures included, and each picture is loaded again when
// next drawn.
void ShapeTextures::recover(RenderReset reset) {
    if (reset != RenderReset::Device) return;
    // Each record destroys its texture and returns its charge; the pictures
    // kept for tinting are surfaces, which a reset does not touch.
    for (HeldMap* map : {&normal_, &white_, &gray_, &masks_}) map->clear();
    tinted_.clear();
    dropSpares();
}

// Unlike recover, this drops the decoded surfaces too; the lists stay until init.
void ShapeTextures::releaseTextures() {
    recover(RenderReset::Device);
    pictures_.clear();
}

}  // namespace engine
