#pragma once
// SDL's software renderer stretches a region of a texture anew at every
// draw that shows it at another size than its own: filtered into a surface
// made and cleared for that draw, then blended. Pictures whose pixels never
// change (the sheets read from files) are cached here stretched, each region
// at each size it is shown at, and drawn from there as a plain copy: the
// same pixels as SDL's own stretch gives, made once for as long as the
// window keeps its size. A copy takes the picture's blend mode, so that an
// opaque picture set to be copied unblended is copied so. Copies are known
// by their picture's SDL properties, which no later texture shares even at
// the same address, and go when their picture is destroyed, whoever
// destroys it. Each copy is charged to the memory budget lent to it, which
// may evict it: the region is stretched again when drawn. Other renderers
// draw as asked. Main thread only.

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "MemoryBudget.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class StretchedCopies {
public:
    // What the copies may take together, in bytes; the least recently drawn
    // go first.
    static constexpr std::size_t kBudget = std::size_t(96) << 20;

    explicit StretchedCopies(std::size_t budget = kBudget, MemoryBudget* memory = nullptr)
        : budget_(budget), memory_(memory) {}
    ~StretchedCopies();
    StretchedCopies(const StretchedCopies&) = delete;
    StretchedCopies& operator=(const StretchedCopies&) = delete;

    // Draws `from` of a static texture onto `to`, placed on the pixels of
    // its edges (placedOnPixels), as SDL_RenderTexture does without a clip
    // rectangle, cut to the clip rectangle when one is set:
    // the renderer's own stretch of a clipped draw takes its pixels from
    // other places. A region is cached stretched from the first time it is
    // drawn at one size on; making the copy costs what the renderer's own
    // stretch of that draw would.
    void draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& from, const SDL_FRect& to);
    // Destroys every copy, before the renderer goes.
    void clear();

    std::size_t count() const { return copies_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    // A region of a texture (by its properties) in its pixels, at a size in
    // target pixels.
    struct Key {
        uint32_t source;
        int x, y, w, h;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Copy {
        SDL_Texture* texture;
        std::size_t bytes;
        std::list<Key>::iterator age;
        MemoryBudget::Charge charge;
    };

    // The region stretched into a new texture; null when it cannot be made.
    static SDL_Texture* stretch(SDL_Renderer* renderer, SDL_Texture* texture, const Key& key);
    void evict(std::unordered_map<Key, Copy, KeyHash>::iterator copy);
    // Has the source's copies dropped when the source is destroyed; false
    // when SDL cannot.
    bool follow(uint32_t source);
    void dropCopiesOf(uint32_t source);

    std::size_t budget_;
    MemoryBudget* memory_;
    std::size_t bytes_ = 0;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::list<Key> recent_;  // most recently drawn first
    std::unordered_set<uint32_t> followed_;  // the sources whose destruction drops their copies
};

}  // namespace engine
