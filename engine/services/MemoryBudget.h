#pragma once
// One budget of bytes for what a loaded game makes the program hold: its
// decoded pictures (shape pictures and their variants, sprite sheets and
// their stretched copies, glyph pages, the baked sprites) and its decoded
// sounds, whatever the game folder holds. A texture counts as its pixels'
// bytes, whether the renderer keeps them on the GPU or in a surface.
//
// A store charges what it is about to make and keeps the charge for as long
// as it holds it. What a store can make again (from the game's files) it
// charges with a way to let it go, and the budget lets the least recently
// used of those go to make room; what was used since the last nextUse (in
// the frame being drawn) stays, so that a pointer handed out for it stays
// good. What cannot be made room for is left out. The first let go and the
// first left out each say so in the log, once. Main thread only; the budget
// outlives every charge.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <utility>

namespace engine {

class MemoryBudget {
    struct Entry;

public:
    // What the default budget holds: six times what a real-sized level
    // holds, three times all that the synthetic game holds played through
    // (docs/limitations.md says why).
    static constexpr size_t kDefaultLimit = size_t(256) << 20;

    // Lets a charged thing go: its owner destroys it, which releases the
    // charge. False when the owner cannot let it go now (another holder
    // still uses it): it then counts as used now.
    using Evict = std::function<bool()>;

    // The bytes of one thing, held until released or destroyed. Empty when
    // the budget had no room (or none was asked).
    class Charge {
    public:
        Charge() = default;
        Charge(Charge&& other) noexcept;
        Charge& operator=(Charge&& other) noexcept;
        ~Charge() { release(); }
        Charge(const Charge&) = delete;
        Charge& operator=(const Charge&) = delete;

        explicit operator bool() const { return budget_ != nullptr; }
        size_t bytes() const;
        // Used now: the last to be let go, and not before the next nextUse.
        void touch();
        // Fewer bytes held from now on (a decoding's surface gone, say).
        void shrink(size_t bytes);
        void release();

    private:
        friend class MemoryBudget;
        Charge(MemoryBudget* budget, std::list<Entry>::iterator entry) : budget_(budget), entry_(entry) {}
        MemoryBudget* budget_ = nullptr;
        std::list<Entry>::iterator entry_{};
    };

    explicit MemoryBudget(size_t limit = kDefaultLimit) : limit_(limit) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Charges `bytes`, letting go of the least recently used things not used
    // since nextUse until they fit; with `evict`, the charged thing may be
    // let go in its turn. Empty, and nothing let go, when they cannot fit:
    // the caller leaves the thing out. `what` names it in the log.
    Charge charge(size_t bytes, std::string_view what, Evict evict = {});
    // Whether `bytes` could be charged now, letting go of what may be.
    bool fits(size_t bytes) const;
    // Starts a new use (a pass of the main loop): what was used before may
    // be let go from now on.
    void nextUse() { ++use_; touchedBytes_ = 0; }
    // Called after things were let go to make room, before more is made:
    // a renderer that keeps what it drew until it has finished drawing it
    // (OpenGL in software keeps destroyed textures so) is made to finish.
    void whenLetGo(std::function<void()> settle) { settle_ = std::move(settle); }

    size_t limit() const { return limit_; }
    size_t held() const { return held_; }
    size_t peak() const { return peak_; }
    // Things let go, and things left out, so far.
    uint64_t evictions() const { return evictions_; }
    uint64_t leftOut() const { return leftOut_; }

private:
    struct Entry {
        size_t bytes = 0;
        uint64_t use = 0;  // when last used
        Evict evict;       // empty for what cannot be let go
        bool recent = false;  // in `recent_`, else in `kept_`
    };

    // Lets go of the least recently used, not used now, until `bytes` more
    // fit; false when they do not.
    bool makeRoom(size_t bytes);
    void touch(std::list<Entry>::iterator entry);
    void release(std::list<Entry>::iterator entry);
    // Bytes that cannot be let go now: kept for good, or used since nextUse.
    size_t pinned() const { return held_ - (evictableBytes_ - touchedBytes_); }

    size_t limit_;
    size_t held_ = 0, peak_ = 0;
    size_t evictableBytes_ = 0;  // of `recent_`
    size_t touchedBytes_ = 0;    // of `recent_`, used since nextUse
    uint64_t use_ = 1;
    uint64_t evictions_ = 0, leftOut_ = 0;
    std::list<Entry> recent_;  // what may be let go, most recently used first
    std::list<Entry> kept_;    // what may not
    std::function<void()> settle_;
};

// The bytes of `width` x `height` pixels of four bytes, as a texture or a
// surface of them is charged.
inline size_t pixelBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

// Charges `bytes` to `budget` when there is one (a store lent none keeps no
// account). True when the thing may be made: always without a budget.
bool chargeTo(MemoryBudget* budget, MemoryBudget::Charge& charge, size_t bytes, std::string_view what,
              MemoryBudget::Evict evict = {});

}  // namespace engine
