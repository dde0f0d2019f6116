#include "LauncherBackdrop.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Four pixels at a time where the processor has AVX2, chosen as the program
// runs. Not on Windows: GCC does not align the stack there for the 32-byte
// registers it may spill.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define BACKDROP_WIDE 1
#include <immintrin.h>
#endif

#include "Launcher.h"
#include "Primitives.h"
#include "RenderContext.h"

namespace engine {

namespace {

// The card's colour from the top of the output to its bottom.
constexpr float kTopLight = 0.9f, kBottomLight = 0.3f;
// Black over it, from the top to the bottom, and from the left edge fading
// out at a part of the width; then the card's colour over everything.
constexpr float kTopShade = 0.42f, kBottomShade = 0.85f;
constexpr float kLeftShade = 0.45f, kLeftShadeWidth = 0.6f;
constexpr float kTint = 0.12f;
// Columns of the picture of the shades. Across the output they change by
// at most half the card's colour over the left shade's width: widened
// without filtering, a column's steps stay under a level.
constexpr int kShadeColumns = 128;

// The part of the colour below that the shades and the tint leave, at a
// point given in parts of the output: a part for its row times a part for
// its column.
float rowLeftOver(float fy) { return (1 - (kTopShade + (kBottomShade - kTopShade) * fy)) * (1 - kTint); }
float columnLeftOver(float fx) { return fx < kLeftShadeWidth ? 1 - kLeftShade * (1 - fx / kLeftShadeWidth) : 1; }

uint32_t level(float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

// The picture of the shades over a cover, or without one the backdrop
// itself, for an output `height` pixels high: a column for each of a few
// points across it, a row for each of its rows, each pixel coloured by the
// function `rowColours` gives for how far down its row is, from what the
// shades leave at the middle of the output's pixels it stands for. Its
// format is ARGB8888, or XRGB8888 when opaque. The pixels are written
// straight into the texture: the first screen waits for this picture, and a
// buffer of its size would be fresh memory to fault in first.
template <typename RowColours>
SDL_Texture* shadePicture(SDL_Renderer* renderer, int height, bool opaque, RowColours rowColours) {
    std::array<float, kShadeColumns> columns{};
    for (int column = 0; column < kShadeColumns; ++column)
        columns[size_t(column)] = columnLeftOver((float(column) + 0.5f) / float(kShadeColumns));
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, opaque ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_STREAMING, kShadeColumns, height);
    if (!picture) return nullptr;
    void* locked = nullptr;
    int pitch = 0;
    if (!SDL_LockTexture(picture, nullptr, &locked, &pitch)) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    for (int row = 0; row < height; ++row) {
        const float fy = (float(row) + 0.5f) / float(height);
        const float rowPart = rowLeftOver(fy);
        const auto colourAt = rowColours(fy);
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + size_t(row) * size_t(pitch));
        for (size_t column = 0; column < columns.size(); ++column, ++out) {
            // Right of the left shade every column leaves the same: the pixel before's colour.
            if (column > 0 && columns[column] == columns[column - 1]) {
                *out = out[-1];
                continue;
            }
            const SDL_FColor c = colourAt(rowPart * columns[column]);
            *out = level(opaque ? 1 : c.a) << 24 | level(c.r) << 16 | level(c.g) << 8 | level(c.b);
        }
    }
    SDL_UnlockTexture(picture);
    SDL_SetTextureScaleMode(picture, SDL_SCALEMODE_NEAREST);
    return picture;
}

SDL_FColor tintOf(const LauncherCard& card) {
    const SDL_FColor c = scaled(card.colour, 1);
    return {kTint * c.r, kTint * c.g, kTint * c.b, 1};
}

// The cover's colours are mixed in 16-bit fixed point, six bits below the
// level, which SSE2 works on eight at a time: the same sums either way.
constexpr int kFraction = 6;
// Mixing weights along a row, of 128; down a column, of 32768; the shades'
// parts, of 65536.
constexpr int kColumnWeightOne = 128;
constexpr int kRowWeightOne = 32768;

// The high half of the product of two 16-bit numbers, signed or not: what
// SSE2's multiplications keep.
inline int16_t highSigned(int16_t a, int16_t b) { return int16_t((int32_t(a) * int32_t(b)) >> 16); }
inline uint16_t highUnsigned(uint16_t a, uint16_t b) { return uint16_t((uint32_t(a) * uint32_t(b)) >> 16); }

#if defined(BACKDROP_WIDE)
// What mixAcross does for as many pixels as come in fours; the number done.
__attribute__((target("avx2"))) size_t mixAcrossWide(const uint32_t* from, const uint32_t* to,
                                                     const int16_t* weights, size_t count, int16_t* out) {
    const __m256i one = _mm256_set1_epi16(kColumnWeightOne);
    size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x)));
        const __m256i weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 4 * x));
        const __m256i sum =
            _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(one, weight)), _mm256_mullo_epi16(b, weight));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_srli_epi16(sum, 1));
    }
    return x;
}
#endif

// Pixels `from` mixed `weights` (of kColumnWeightOne, one a byte) of the way
// to pixels `to`, `count` of them, a number a byte in fixed point; `wide`
// where the processor has AVX2.
void mixAcross(const uint32_t* from, const uint32_t* to, const int16_t* weights, size_t count, int16_t* out,
               bool wide) {
    size_t x = 0;
#if defined(BACKDROP_WIDE)
    if (wide) x = mixAcrossWide(from, to, weights, count, out);
#else
    (void)wide;
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(kColumnWeightOne);
    for (; x + 2 <= count; x += 2) {
        const __m128i a = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(from[x + 1]), int(from[x])), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(to[x + 1]), int(to[x])), zero);
        const __m128i weight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * x));
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(one, weight)), _mm_mullo_epi16(b, weight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_srli_epi16(sum, 1));
    }
#endif
    for (; x < count; ++x)
        for (size_t i = 0; i < 4; ++i) {
            const int a = int((from[x] >> (8 * i)) & 0xff), b = int((to[x] >> (8 * i)) & 0xff);
            const int weight = weights[4 * x + i];
            out[4 * x + i] = int16_t((a * (kColumnWeightOne - weight) + b * weight) >> 1);
        }
}

#if defined(BACKDROP_WIDE)
// What shadeRow does for as many pixels as come in fours; the number done.
__attribute__((target("avx2"))) size_t shadeRowWide(const int16_t* above, const int16_t* below, int16_t weight,
                                                    const uint16_t* across, uint16_t down, const int16_t* tint,
                                                    size_t count, uint32_t* out) {
    const __m256i mixWeight = _mm256_set1_epi16(weight), downPart = _mm256_set1_epi16(int16_t(down));
    const __m256i tints = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tint)));
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + 4 * x));
        const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + 4 * x));
        const __m256i twice = _mm256_slli_epi16(_mm256_sub_epi16(lower, upper), 1);
        __m256i value = _mm256_add_epi16(upper, _mm256_mulhi_epi16(twice, mixWeight));
        value = _mm256_mulhi_epu16(value, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(across + 4 * x)));
        value = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(value, downPart), tints), kFraction);
        // Packed within each half: the first two pixels, then the last two.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(value, value), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm256_castsi256_si128(packed), opaque));
    }
    return x;
}
#endif

// `count` opaque pixels: rows `above` and `below` (of mixAcross) mixed
// `weight` (of kRowWeightOne) of the way down, times the parts `across`
// (one a byte) and `down` (of 65536) that the shades leave, plus `tint`
// (one a byte, in fixed point with a half level added); `wide` where the
// processor has AVX2.
void shadeRow(const int16_t* above, const int16_t* below, int16_t weight, const uint16_t* across, uint16_t down,
              const int16_t* tint, size_t count, uint32_t* out, bool wide) {
    size_t x = 0;
#if defined(BACKDROP_WIDE)
    if (wide) x = shadeRowWide(above, below, weight, across, down, tint, count, out);
#else
    (void)wide;
#endif
#if defined(__SSE2__)
    const __m128i mixWeight = _mm_set1_epi16(weight), downPart = _mm_set1_epi16(int16_t(down));
    const __m128i tints = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tint));
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; x + 2 <= count; x += 2) {
        const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + 4 * x));
        const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + 4 * x));
        const __m128i twice = _mm_slli_epi16(_mm_sub_epi16(lower, upper), 1);
        __m128i value = _mm_add_epi16(upper, _mm_mulhi_epi16(twice, mixWeight));
        value = _mm_mulhi_epu16(value, _mm_loadu_si128(reinterpret_cast<const __m128i*>(across + 4 * x)));
        value = _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(value, downPart), tints), kFraction);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(value, value), opaque));
    }
#endif
    for (; x < count; ++x) {
        uint32_t pixel = 0xff000000u;
        for (size_t i = 0; i < 3; ++i) {
            const int16_t upper = above[4 * x + i];
            const int16_t value =
                int16_t(upper + highSigned(int16_t((below[4 * x + i] - upper) * 2), weight));
            const int level =
                (highUnsigned(highUnsigned(uint16_t(value), across[4 * x + i]), down) + tint[i]) >> kFraction;
            pixel |= uint32_t(std::min(level, 255)) << (8 * i);
        }
        out[x] = pixel;
    }
}

// The picture of a cover under its shades, worked out in one pass from the
// cover's pixels: `source` of them scaled over the width x height output,
// each pixel mixed from the four nearest as a filtering scale mixes them,
// times what the shades leave there, plus the tint. SDL's software renderer
// would scale the cover and then blend the shades' picture over it, both
// pixel by pixel in general code, which took the first screen longer than
// the rest of it; an OpenGL renderer would compile the programs of a render
// target's drawing first, for the first screen alone. The picture keeps the
// cover's order of red and blue. Null for a cover whose bytes are not blue,
// green, red and one more, or red, green, blue and one more.
SDL_Texture* workedOutPicture(SDL_Renderer* renderer, SDL_Surface* cover, const SDL_FRect& source, SDL_FColor tint,
                              int width, int height) {
    const bool blueFirst = cover->format == SDL_PIXELFORMAT_BGRX32 || cover->format == SDL_PIXELFORMAT_BGRA32;
    const bool redFirst = cover->format == SDL_PIXELFORMAT_RGBX32 || cover->format == SDL_PIXELFORMAT_RGBA32;
    if ((!blueFirst && !redFirst) || cover->w <= 0 || cover->h <= 0) return nullptr;
    // The software renderer's texture is its own pixels, written where they
    // lie; another renderer's streaming texture would keep a copy for its life.
    const bool software = isSoftwareRenderer(renderer);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, blueFirst ? SDL_PIXELFORMAT_BGRX32 : SDL_PIXELFORMAT_RGBX32,
                          software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!picture) return nullptr;
    void* locked = nullptr;
    int pitch = width * 4;
    const bool writable = software ? SDL_LockTexture(picture, nullptr, &locked, &pitch)
                                   : (locked = SDL_malloc(size_t(pitch) * size_t(height))) != nullptr;
    if (!writable) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    // Where a pixel's centre falls among the cover's, clamped to its edges.
    const auto sampled = [](float start, float span, int count, int at, int sourceCount, int& first, int& second) {
        const float position = std::clamp(start + (float(at) + 0.5f) * span / float(count) - 0.5f, 0.0f,
                                          float(sourceCount - 1));
        first = int(position);
        second = std::min(first + 1, sourceCount - 1);
        return position - float(first);
    };
    const size_t w = static_cast<size_t>(width);
    const bool wide = SDL_HasAVX2();
    // A column's two cover columns, its weight and the part its shade
    // leaves, the last two once for each byte of a pixel.
    std::vector<uint32_t> firstColumn(w), secondColumn(w);
    std::vector<int16_t> columnWeights(4 * w);
    std::vector<uint16_t> columnParts(4 * w);
    for (size_t x = 0; x < w; ++x) {
        int first = 0, second = 0;
        const float weight = sampled(source.x, source.w, width, int(x), cover->w, first, second);
        firstColumn[x] = uint32_t(first);
        secondColumn[x] = uint32_t(second);
        const float part = columnLeftOver((float(x) + 0.5f) / float(width));
        for (size_t i = 0; i < 4; ++i) {
            columnWeights[4 * x + i] = int16_t(std::lround(weight * kColumnWeightOne));
            columnParts[4 * x + i] = uint16_t(std::lround(part * 65535));
        }
    }
    // The two cover rows that a row of the output is mixed from, each scaled
    // across first: enlarged, an output row mostly shares them with the one
    // before.
    struct Row {
        int source = -1;
        std::vector<int16_t> values;
    };
    Row upper{-1, std::vector<int16_t>(4 * w)}, lower{-1, std::vector<int16_t>(4 * w)};
    std::vector<uint32_t> firstPixels(w), secondPixels(w);
    const auto widen = [&](int source, Row& into) {
        into.source = source;
        const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cover->pixels) +
                                                               size_t(source) * size_t(cover->pitch));
        for (size_t x = 0; x < w; ++x) {
            firstPixels[x] = pixels[firstColumn[x]];
            secondPixels[x] = pixels[secondColumn[x]];
        }
        mixAcross(firstPixels.data(), secondPixels.data(), columnWeights.data(), w, into.values.data(), wide);
    };
    // In the pixels' byte order, for two pixels; half a level added, so
    // that the levels are rounded.
    const auto tinted = [&](float channel) { return int16_t(std::lround(channel * 255 * (1 << kFraction)) + 32); };
    const int16_t before = tinted(blueFirst ? tint.b : tint.r), after = tinted(blueFirst ? tint.r : tint.b);
    const int16_t tint8[8] = {before, tinted(tint.g), after, 0, before, tinted(tint.g), after, 0};
    for (int y = 0; y < height; ++y) {
        int first = 0, second = 0;
        const float weight = sampled(source.y, source.h, height, y, cover->h, first, second);
        if (first == lower.source) std::swap(upper, lower);
        if (first != upper.source) widen(first, upper);
        if (second != lower.source) widen(second, lower);
        const auto down = uint16_t(std::lround(rowLeftOver((float(y) + 0.5f) / float(height)) * 65535));
        const auto mixWeight = int16_t(std::min(std::lround(weight * kRowWeightOne), long(kRowWeightOne - 1)));
        shadeRow(upper.values.data(), lower.values.data(), mixWeight, columnParts.data(), down, tint8, w,
                 reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + size_t(y) * size_t(pitch)), wide);
    }
    if (software) {
        SDL_UnlockTexture(picture);
    } else {
        const bool updated = SDL_UpdateTexture(picture, nullptr, locked, pitch);
        SDL_free(locked);
        if (!updated) {
            SDL_DestroyTexture(picture);
            return nullptr;
        }
    }
    return picture;
}

}  // namespace

LauncherBackdrop::~LauncherBackdrop() { dropAll(); }

bool LauncherBackdrop::ownerLives() const { return owner && SDL_GetRendererProperties(owner) == ownerId; }

void LauncherBackdrop::dropAll() {
    // A renderer destroys its textures with it.
    if (ownerLives())
        for (const CachedPicture& each : cache) SDL_DestroyTexture(each.texture);
    cache.clear();
}

void LauncherBackdrop::forget(const std::string& id) {
    if (!ownerLives()) {
        dropAll();
        return;
    }
    std::erase_if(cache, [&](const CachedPicture& each) {
        if (each.id != id) return false;
        SDL_DestroyTexture(each.texture);
        return true;
    });
}

void LauncherBackdrop::draw(SDL_Renderer* renderer, const LauncherCard& card, float alpha, int width,
                            int height) {
    if (alpha <= 0 || width <= 0 || height <= 0) return;
    SDL_Texture* shown = picture(renderer, card, width, height);
    if (!shown) {
        // Filled, not cleared: a frame's part keeps its clip.
        if (alpha >= 1) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            fillRect(renderer, {0, 0, float(width), float(height)}, withAlpha(scaled(card.colour, kBottomLight), 1));
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }
        return;
    }
    SDL_SetTextureBlendMode(shown, alpha < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaModFloat(shown, alpha);
    const SDL_FRect all{0, 0, float(width), float(height)};
    SDL_RenderTexture(renderer, shown, nullptr, &all);
}

SDL_Texture* LauncherBackdrop::picture(SDL_Renderer* renderer, const LauncherCard& card, int width, int height) {
    if (const SDL_PropertiesID id = SDL_GetRendererProperties(renderer); renderer != owner || id != ownerId) {
        dropAll();
        owner = renderer;
        ownerId = id;
    }
    for (const CachedPicture& each : cache)
        if (each.id == card.id && each.width == width && each.height == height) return each.texture;
    SDL_Texture* made = nullptr;
    if (card.cover) {
        made = coverPicture(renderer, card, width, height);
    } else {
        // Opaque, in the window's usual format: SDL's software renderer
        // stretches it straight into the window's pixels.
        const SDL_FColor top = scaled(card.colour, kTopLight), bottom = scaled(card.colour, kBottomLight);
        const SDL_FColor tint = tintOf(card);
        made = shadePicture(renderer, height, true, [&](float fy) {
            const SDL_FColor row{top.r + (bottom.r - top.r) * fy, top.g + (bottom.g - top.g) * fy,
                                 top.b + (bottom.b - top.b) * fy, 1};
            return [row, tint](float k) {
                return SDL_FColor{row.r * k + tint.r, row.g * k + tint.g, row.b * k + tint.b, 1};
            };
        });
    }
    if (!made) return nullptr;
    // A fade shows two cards at most: the one cached longest is evicted.
    if (cache.size() >= 2) {
        SDL_DestroyTexture(cache.front().texture);
        cache.erase(cache.begin());
    }
    cache.push_back({card.id, width, height, made});
    return made;
}

SDL_Texture* LauncherBackdrop::coverPicture(SDL_Renderer* renderer, const LauncherCard& card, int width,
                                            int height) {
    // The whole cover where the card has its pixels, else its face.
    float tw = 0, th = 0;
    if (card.coverPixels) {
        tw = float(card.coverPixels->w);
        th = float(card.coverPixels->h);
    } else {
        SDL_GetTextureSize(card.cover, &tw, &th);
    }
    if (tw <= 0 || th <= 0) return nullptr;
    // The cover scaled to cover the output, cropped to its middle.
    const float w = float(width), h = float(height);
    SDL_FRect source{0, 0, tw, th};
    if (tw / th > w / h) {
        source.w = th * w / h;
        source.x = (tw - source.w) / 2;
    } else {
        source.h = tw * h / w;
        source.y = (th - source.h) / 2;
    }
    const SDL_FColor tint = tintOf(card);
    if (card.coverPixels) {
        // The software renderer draws the picture at the output's size as it
        // is; another renderer is handed it at the cover's own size, which it
        // enlarges with filtering as it draws: the picture it is handed costs
        // it more than the enlarging does. The shades, which change across
        // the whole output, want half its size at least.
        const bool software = isSoftwareRenderer(renderer);
        const auto handed = [&](float cover, int output) {
            return software ? output : std::clamp(int(std::ceil(cover)), (output + 1) / 2, output);
        };
        const int pictureWidth = handed(source.w, width), pictureHeight = handed(source.h, height);
        if (SDL_Texture* worked =
                workedOutPicture(renderer, card.coverPixels, source, tint, pictureWidth, pictureHeight)) {
            SDL_SetTextureScaleMode(worked, software ? SDL_SCALEMODE_NEAREST : SDL_SCALEMODE_LINEAR);
            return worked;
        }
    }
    // The shades and the tint as one layer: what they leave of the cover
    // shows through it, and the tint is its colour.
    SDL_Texture* shades = shadePicture(renderer, height, false, [&](float) {
        return [tint](float k) {
            const float cover = 1 - k;
            return SDL_FColor{tint.r / cover, tint.g / cover, tint.b / cover, cover};
        };
    });
    SDL_Texture* picture =
        shades ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
               : nullptr;
    if (!picture) {
        SDL_DestroyTexture(shades);
        return nullptr;
    }
    SDL_SetTextureScaleMode(picture, SDL_SCALEMODE_NEAREST);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, picture);
    const SDL_FRect all{0, 0, w, h};
    SDL_BlendMode coverMode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(card.cover, &coverMode);
    SDL_SetTextureBlendMode(card.cover, SDL_BLENDMODE_NONE);
    SDL_RenderTexture(renderer, card.cover, &source, &all);
    SDL_SetTextureBlendMode(card.cover, coverMode);
    SDL_SetTextureBlendMode(shades, SDL_BLENDMODE_BLEND);
    SDL_RenderTexture(renderer, shades, nullptr, &all);
    SDL_SetRenderTarget(renderer, target);
    SDL_DestroyTexture(shades);
    return picture;
}

}  // namespace engine
