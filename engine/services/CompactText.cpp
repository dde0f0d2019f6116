/*
 * Replaces a text's contents by move or by copy, freeing the old heap block before the 16 bytes
 * are overwritten; the last byte then tells release() whether there is a block to free.
 */
#include "CompactText.h"

#include <ostream>

namespace engine {

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    if (this != &other) {
        release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        // Both texts hold the same block pointer here; without this, both destructors would free
        // it.
        other.setEmpty();
    }
    return *this;
}

void CompactText::assign(std::string_view s) {
    if (s.size() <= kInline) {
        // Through a copy: `s` may be this text's own bytes.
        unsigned char held[kInline];
        std::memcpy(held, s.data(), s.size());
        release();
        std::memcpy(bytes_, held, s.size());
        bytes_[s.size()] = 0;
        // 3 bytes store 12 here; 15 store 0, which is also the terminator.
        bytes_[kInline] = static_cast<unsigned char>(kInline - s.size());
        return;
    }
    // The readers' files are far below 4 GB, the most a size here holds.
    const auto size = static_cast<uint32_t>(s.size());
    char* block = new char[size_t(size) + 1];
    std::memcpy(block, s.data(), size);
    block[size] = 0;
    // Freed only now: `s` may point into the old block, and a throwing `new` leaves the old text
    // intact.
    release();
    std::memcpy(bytes_, &block, sizeof block);
    std::memcpy(bytes_ + sizeof block, &size, sizeof size);
    bytes_[kInline] = kHeap;
}

std::string operator+(const std::string& a, const CompactText& b) { return a + b.str(); }
std::string operator+(const CompactText& a, const std::string& b) { return a.str() + b; }
std::string operator+(const char* a, const CompactText& b) { return a + b.str(); }
std::string operator+(const CompactText& a, const char* b) { return a.str() + b; }

std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.view(); }

}  // namespace engine
