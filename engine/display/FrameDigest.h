#pragma once
// A fingerprint of a frame: a drawing pass given one draws nothing and adds
// what it would draw (pictures, texts, their transforms and colours) instead.
// Two passes with equal digests draw the same pixels, so a frame equal to the
// one on screen need not be drawn again. A pass may also list the things it
// would draw, each with its own fingerprint and the rectangle it may cover:
// two such lists tell where two frames can differ, and a frame that differs
// from the one on screen in a small part need be drawn only there.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Transform.h"

struct SDL_Texture;

namespace engine {

// A rectangle in the units a pass draws in; empty when a maximum is below its minimum.
struct DigestBounds {
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;

    bool empty() const { return !(maxX >= minX && maxY >= minY); }
    void cover(const DigestBounds& other);
    bool operator==(const DigestBounds&) const = default;
};

// What the rectangle from (x0, y0) to (x1, y1) covers under `transform`.
DigestBounds boundsOf(const Affine& transform, float x0, float y0, float x1, float y1);

// One thing a pass draws: what it draws and where it may land, and whether
// it is a picture drawn stretched. SDL's software renderer stretches a
// picture cut by the clip rectangle from a part of it rounded to whole
// texels, which places its pixels otherwise than drawing it whole does.
struct DigestItem {
    uint64_t hash = 0;
    DigestBounds bounds;
    bool stretched = false;
    bool operator==(const DigestItem&) const = default;
};

class FrameDigest {
public:
    FrameDigest() = default;
    // Lists the things drawn in `items`, emptied first.
    explicit FrameDigest(std::vector<DigestItem>* items) : items_(items) {
        if (items_) items_->clear();
    }

    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * kPrime;
            item_ = (item_ ^ bytes[i]) * kPrime;
        }
        pending_ = true;
    }
    // Numbers, pointers and plain records of them, by their bytes.
    template <typename T>
    void add(const T& plain) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(&plain, sizeof plain);
    }
    void add(std::string_view text) {
        add(text.size());
        add(text.data(), text.size());
    }
    void add(const std::string& text) { add(std::string_view(text)); }
    // A texture by its address and its SDL properties, which SDL makes anew
    // for every texture: one made again at the same address (a sheet baked
    // again, a texture remade after a reset of the renderer) differs.
    void addTexture(SDL_Texture* texture);
    // A run of plain records, with its length: two runs split elsewhere differ.
    template <typename T>
    void add(const std::vector<T>& run) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(run.size());
        add(run.data(), run.size() * sizeof(T));
    }

    // Ends the thing added since the last one ended: it lands within `bounds`.
    void endItem(const DigestBounds& bounds, bool stretched = false);
    // Ends a thing whose extent is not known: it may land anywhere, and be
    // drawn in any way.
    void endItemAnywhere() {
        constexpr float far = DigestBounds::kFar;
        endItem(DigestBounds{-far, -far, far, far}, true);
    }
    // Ends what was added after the last thing ended; call it when the pass is over.
    void finish() {
        if (pending_) endItemAnywhere();
    }
    bool listsItems() const { return items_ != nullptr; }

    uint64_t value() const { return value_; }

private:
    // 64-bit FNV-1a.
    static constexpr uint64_t kPrime = 0x100000001b3;
    static constexpr uint64_t kBasis = 0xcbf29ce484222325;
    uint64_t value_ = kBasis;
    uint64_t item_ = kBasis;
    bool pending_ = false;
    std::vector<DigestItem>* items_ = nullptr;
};

// Where a frame drawn as `now` can differ from one drawn as `before`: what
// the things of either cover that the other does not draw alike at the same
// place in its order. Empty when the two draw the same.
DigestBounds changedArea(const std::vector<DigestItem>& before, const std::vector<DigestItem>& now);

}  // namespace engine
