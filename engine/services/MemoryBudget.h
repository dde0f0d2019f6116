#pragma once
// One budget of bytes for what a loaded game makes the program hold: its
// decoded pictures (shape pictures and their variants, sprite sheets and
// their stretched copies, glyph pages, the baked sprites) and its decoded
// sounds, whatever the game folder holds. A texture counts as its pixels'
// bytes, whether the renderer keeps them on the GPU or in a surface.
//
// A store charges what it is about to make and holds the charge for as long
// as it holds the thing: the stores are caches of what the game's files
// decode to. What a store can make again (from the game's files) it charges
// with a way to evict it, and the budget evicts the least recently used of
// those to make room, but only what was not used in the last protectedUses
// uses (logic steps of the main loop): a pointer handed out for what the
// frame being drawn uses stays good, and a set of things used in turn that
// the budget cannot hold all at once does not evict one another at every
// use. What cannot be made room for so is refused: it waits, and is made once
// there is room (takeRoomForWaiting tells when there may be). The first
// eviction and the first refusal each say so in the log, once. Main thread
// only; the budget outlives every charge.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MemoryBudget {
    struct Entry;

public:
    // What the default budget holds: six times what a real-sized level
    // holds, three times all that the synthetic game holds played through
    // (docs/limitations.md says why).
    static constexpr size_t kDefaultLimit = size_t(256) << 20;
    // The program's uses for which what was used stays: a second of its
    // thirty logic steps, whatever the frame rate and however long a frame
    // that makes a large picture takes.
    static constexpr uint64_t kDefaultProtectedUses = 30;

    // Evicts a charged thing: its owner destroys it, which releases the
    // charge. False when the owner cannot evict it now (another holder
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
        // Used now: the last to be evicted, and not within the next protectedUses uses.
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

    // A budget of `limit` bytes that holds what was used in the last
    // `protectedUses` uses (at least the current one).
    explicit MemoryBudget(size_t limit = kDefaultLimit, uint64_t protectedUses = kDefaultProtectedUses);
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Charges `bytes`, evicting the least recently used things not used in
    // the last protectedUses uses until they fit; with `evict`, the charged
    // thing may be evicted in its turn. Empty when they cannot fit: the
    // charge is refused, the caller does without the thing, and it waits for
    // room. Nothing is evicted for what could not fit even with all of that
    // gone; an owner that declines to evict its thing when asked (a sound
    // that plays) may still leave a charge short after others were evicted
    // for it. `what` names it in the log.
    Charge charge(size_t bytes, std::string_view what, Evict evict = {});
    // Whether `bytes` could be charged now, evicting what may be.
    bool fits(size_t bytes) const;
    // The same, for a refused thing that is asked for again: when it does
    // not fit it still waits for room.
    bool roomFor(size_t bytes);
    // Whether something refused may fit now (the smallest that waits does):
    // true once, and what is still refused waits again when next asked for.
    // The caller then draws whatever may show it.
    bool takeRoomForWaiting();
    // Starts a new use (a pass of the main loop) `steps` uses on from the
    // last: what was used in the uses before the last protectedUses may be
    // evicted from now on. A pass counts its logic steps: one that runs none
    // (a frame drawn between two steps) uses what the step before used.
    void nextUse(uint64_t steps = 1);
    // Called after things were evicted to make room, before more is made:
    // a renderer that keeps what it drew until it has finished drawing it
    // (OpenGL in software keeps destroyed textures so) is made to finish.
    void onEvict(std::function<void()> settle) { settle_ = std::move(settle); }

    size_t limit() const { return limit_; }
    size_t held() const { return held_; }
    size_t peak() const { return peak_; }
    // Things evicted, and charges refused, so far.
    uint64_t evictions() const { return evictions_; }
    uint64_t refused() const { return refused_; }
    // The most bytes charged in one use: the most made (decoded, drawn)
    // for one frame.
    size_t mostInOneUse() const { return std::max(mostInOneUse_, chargedThisUse_); }

private:
    struct Entry {
        size_t bytes = 0;
        uint64_t use = 0;  // when last used
        Evict evict;       // empty for what cannot be evicted
        bool recent = false;  // in `recent_`, else in `unevictable_`
    };
    static constexpr size_t kNothingWaits = std::numeric_limits<size_t>::max();

    // Evicts the least recently used, not used lately, until `bytes`
    // more fit; false when they do not.
    bool makeRoom(size_t bytes);
    // Whether the entry was used in the last protectedUses uses.
    bool usedLately(const Entry& entry) const { return entry.use + protectedUses_ > use_; }
    // The entry's bytes counted among, or taken from, those used lately.
    void countLately(const Entry& entry);
    void uncountLately(const Entry& entry);
    void touch(std::list<Entry>::iterator entry);
    void release(std::list<Entry>::iterator entry);
    // Bytes that cannot be evicted now: held for good, or used lately.
    size_t pinned() const { return held_ - (evictableBytes_ - latelyBytes_); }

    size_t limit_;
    uint64_t protectedUses_;
    size_t held_ = 0, peak_ = 0;
    size_t evictableBytes_ = 0;  // of `recent_`
    size_t latelyBytes_ = 0;     // of `recent_`, used in the last protectedUses uses
    // Per use of the last protectedUses (by use modulo protectedUses): the bytes of
    // `recent_` last used in it.
    std::vector<size_t> usedIn_;
    uint64_t use_ = 1;
    uint64_t evictions_ = 0, refused_ = 0;
    size_t chargedThisUse_ = 0, mostInOneUse_ = 0;
    size_t waiting_ = kNothingWaits;  // the fewest bytes of a refused thing
    std::list<Entry> recent_;  // what may be evicted, most recently used first
    std::list<Entry> unevictable_;    // what may not
    std::function<void()> settle_;
};

// The bytes of `width` x `height` pixels of four bytes, as a texture or a
// surface of them is charged.
inline size_t pixelBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

// Charges `bytes` to `budget` when there is one (a store lent none keeps no
// account). True when the thing may be made: always without a budget.
bool chargeTo(MemoryBudget* budget, MemoryBudget::Charge& charge, size_t bytes, std::string_view what,
              MemoryBudget::Evict evict = {});

// Whether a refused thing of `bytes` may be made now (MemoryBudget::roomFor);
// always without a budget.
inline bool roomIn(MemoryBudget* budget, size_t bytes) { return !budget || budget->roomFor(bytes); }

}  // namespace engine
