/*
 * Keeps a running byte count of charged things and evicts old ones when a new charge needs room.
 * Each charge points at an entry in one of two lists: `recent_`, ordered by last use, or
 * `unevictable_`. The sums held_, evictableBytes_ and latelyBytes_ follow every change to an
 * entry, so fits can answer without walking the lists. nextUse moves the clock on, which turns
 * bytes used lately into bytes that may be evicted.
 */
#include "MemoryBudget.h"

#include <algorithm>
#include <utility>

#include <SDL3/SDL_log.h>

namespace engine {

namespace {

constexpr size_t kMegabyte = size_t(1) << 20;

// Rounds up, so one byte shows as 1 MB.
size_t inMegabytes(size_t bytes) { return (bytes + kMegabyte - 1) / kMegabyte; }

}  // namespace

// The source loses its budget pointer, so its destructor releases nothing and the entry has one
// owner.
MemoryBudget::Charge::Charge(Charge&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), entry_(other.entry_) {}

MemoryBudget::Charge& MemoryBudget::Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        entry_ = other.entry_;
    }
    return *this;
}

size_t MemoryBudget::Charge::bytes() const { return budget_ ? entry_->bytes : 0; }

void MemoryBudget::Charge::touch() {
    if (budget_) budget_->touch(entry_);
}

void MemoryBudget::Charge::shrink(size_t bytes) {
    if (!budget_ || bytes >= entry_->bytes) return;
    const size_t freed = entry_->bytes - bytes;
    // Taken out at the old size and put back below at the new one; otherwise the slot would later
    // subtract bytes that are no longer there.
    if (entry_->recent) budget_->uncountLately(*entry_);
    entry_->bytes = bytes;
    budget_->held_ -= freed;
    if (entry_->recent) {
        budget_->evictableBytes_ -= freed;
        budget_->countLately(*entry_);
    }
}

void MemoryBudget::Charge::release() {
    // The pointer is cleared before the call, so releasing twice does nothing.
    if (budget_) std::exchange(budget_, nullptr)->release(entry_);
}

// At least one protected use, as the slots are indexed modulo that number.
MemoryBudget::MemoryBudget(size_t limit, uint64_t protectedUses)
    : limit_(limit), protectedUses_(std::max<uint64_t>(protectedUses, 1)), usedIn_(size_t(protectedUses_), 0) {}

MemoryBudget::Charge MemoryBudget::charge(size_t bytes, std::string_view what, Evict evict) {
    if (!makeRoom(bytes)) {
        if (refused_++ == 0)
            SDL_Log("Memory budget of %zu MB: %.*s left out: it needs %zu MB, and what is in use holds %zu MB",
                    inMegabytes(limit_), int(what.size()), what.data(), inMegabytes(bytes), inMegabytes(pinned()));
        waiting_ = std::min(waiting_, bytes);
        return Charge();
    }
    held_ += bytes;
    peak_ = std::max(peak_, held_);
    chargedThisUse_ += bytes;
    const bool recent = bool(evict);
    std::list<Entry>& list = recent ? recent_ : unevictable_;
    list.push_front(Entry{bytes, use_, std::move(evict), recent});
    if (recent) {
        evictableBytes_ += bytes;
        countLately(list.front());
    }
    return Charge(this, list.begin());
}

// Comparing with the limit first keeps the subtraction from wrapping. With a limit of 100 and 70
// pinned, 30 fits and 31 does not.
bool MemoryBudget::fits(size_t bytes) const { return bytes <= limit_ && pinned() <= limit_ - bytes; }

bool MemoryBudget::roomFor(size_t bytes) {
    if (fits(bytes)) return true;
    waiting_ = std::min(waiting_, bytes);
    return false;
}

bool MemoryBudget::takeRoomForWaiting() {
    if (waiting_ == kNothingWaits || !fits(waiting_)) return false;
    waiting_ = kNothingWaits;
    return true;
}

void MemoryBudget::nextUse(uint64_t steps) {
    mostInOneUse_ = std::max(mostInOneUse_, chargedThisUse_);
    chargedThisUse_ = 0;
    // With 30 protected uses, going from use 30 to 31 empties slot 1, which held the bytes of use
    // 1. After 30 steps every slot is empty, so a longer jump only advances the clock.
    for (uint64_t step = 0; step < std::min(steps, protectedUses_); ++step) {
        ++use_;
        // What was last used protectedUses uses ago is no longer used lately.
        size_t& leaving = usedIn_[size_t(use_ % protectedUses_)];
        latelyBytes_ -= leaving;
        leaving = 0;
    }
    if (steps > protectedUses_) use_ += steps - protectedUses_;
}

void MemoryBudget::countLately(const Entry& entry) {
    if (!usedLately(entry)) return;
    usedIn_[size_t(entry.use % protectedUses_)] += entry.bytes;
    latelyBytes_ += entry.bytes;
}

void MemoryBudget::uncountLately(const Entry& entry) {
    // An older entry's bytes already left the sum in nextUse, and its slot may now belong to a
    // newer use.
    if (!usedLately(entry)) return;
    usedIn_[size_t(entry.use % protectedUses_)] -= entry.bytes;
    latelyBytes_ -= entry.bytes;
}

bool MemoryBudget::makeRoom(size_t bytes) {
    if (!fits(bytes)) return false;
    bool evicted = false;
    // Whatever was used lately lies in front of whatever was not.
    while (held_ > limit_ - bytes && !recent_.empty() && !usedLately(recent_.back())) {
        const auto oldest = std::prev(recent_.end());
        // Moved out of the entry first, because a successful call destroys the entry while the
        // function is still running.
        Evict evict = std::move(oldest->evict);
        oldest->recent = false;
        evictableBytes_ -= oldest->bytes;
        // Splicing keeps the owner's iterator valid. Its release then takes the unevictable branch
        // and does not subtract the evictable bytes a second time.
        unevictable_.splice(unevictable_.end(), recent_, oldest);
        if (evictions_++ == 0)
            SDL_Log("Memory budget of %zu MB reached: what was used least lately is let go, and made again when "
                    "needed",
                    inMegabytes(limit_));
        // The owner evicts it, which releases `oldest`; one that keeps it
        // has it back among what may be evicted, as used now.
        if (evict()) {
            evicted = true;
        } else {
            oldest->evict = std::move(evict);
            oldest->recent = true;
            evictableBytes_ += oldest->bytes;
            recent_.splice(recent_.begin(), unevictable_, oldest);
            oldest->use = use_;
            countLately(*oldest);
        }
    }
    if (evicted && settle_) settle_();
    // Checked again, since owners that declined may leave too little room.
    return held_ <= limit_ - bytes;
}

void MemoryBudget::touch(std::list<Entry>::iterator entry) {
    if (!entry->recent || entry->use == use_) return;
    // Must come before `use` changes, as the slot is found from it.
    uncountLately(*entry);
    entry->use = use_;
    countLately(*entry);
    recent_.splice(recent_.begin(), recent_, entry);
}

void MemoryBudget::release(std::list<Entry>::iterator entry) {
    held_ -= entry->bytes;
    if (entry->recent) {
        evictableBytes_ -= entry->bytes;
        uncountLately(*entry);
        recent_.erase(entry);
    } else {
        unevictable_.erase(entry);
    }
}

bool chargeTo(MemoryBudget* budget, MemoryBudget::Charge& charge, size_t bytes, std::string_view what,
              MemoryBudget::Evict evict) {
    if (!budget) return true;
    // A charge already held in `charge` is released only by this assignment, so it still counts
    // while room is sought for the new one.
    charge = budget->charge(bytes, what, std::move(evict));
    return bool(charge);
}

}  // namespace engine
