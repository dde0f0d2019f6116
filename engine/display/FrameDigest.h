#pragma once
// A fingerprint of a frame: a drawing pass given one draws nothing and adds
// what it would draw (pictures, texts, their transforms and colours) instead.
// Two passes with equal digests draw the same pixels, so a frame equal to the
// one on screen need not be drawn again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Transform.h"

namespace engine {

class FrameDigest {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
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
    // A run of plain records, with its length: two runs split elsewhere differ.
    template <typename T>
    void add(const std::vector<T>& run) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(run.size());
        add(run.data(), run.size() * sizeof(T));
    }

    uint64_t value() const { return value_; }

private:
    // 64-bit FNV-1a.
    static constexpr uint64_t kPrime = 0x100000001b3;
    uint64_t value_ = 0xcbf29ce484222325;
};

}  // namespace engine
