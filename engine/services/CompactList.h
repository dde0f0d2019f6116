#pragma once
// A list in 8 bytes: a pointer to one heap block holding the size, the
// capacity and the elements, or null while the list is empty. The readers of
// JSON and XML keep a list in every value and element, nearly all of them
// empty, and fill the others once at their final size. Reads like a
// std::vector; the element type may be incomplete where the list is declared.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

template <typename T>
class CompactList {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    CompactList() noexcept = default;
    CompactList(const CompactList& other) {
        reserve(other.size());
        for (const T& x : other) emplace_back(x);
    }
    CompactList(CompactList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    CompactList& operator=(const CompactList& other) {
        if (this != &other) {
            CompactList copy(other);
            swap(copy);
        }
        return *this;
    }
    // `other` may live inside this list: it is taken out before the old
    // elements go.
    CompactList& operator=(CompactList&& other) noexcept {
        if (this != &other) {
            CompactList taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    ~CompactList() { clear(); }

    void swap(CompactList& other) noexcept { std::swap(block_, other.block_); }

    size_t size() const noexcept { return block_ ? block_->size : 0; }
    size_t capacity() const noexcept { return block_ ? block_->capacity : 0; }
    bool empty() const noexcept { return size() == 0; }

    T* data() noexcept { return block_ ? elements(block_) : nullptr; }
    const T* data() const noexcept { return block_ ? elements(block_) : nullptr; }
    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + size(); }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + size(); }
    T& operator[](size_t i) noexcept { return data()[i]; }
    const T& operator[](size_t i) const noexcept { return data()[i]; }
    T& front() noexcept { return data()[0]; }
    const T& front() const noexcept { return data()[0]; }
    T& back() noexcept { return data()[size() - 1]; }
    const T& back() const noexcept { return data()[size() - 1]; }

    // Room for `n` elements in all, exactly: a list filled to a known size
    // keeps no spare.
    void reserve(size_t n) {
        if (n > capacity()) moveTo(allocate(n));
    }

    template <typename... Args>
    T& emplace_back(Args&&... args) {
        const size_t n = size();
        if (n < capacity()) {
            T* at = ::new (static_cast<void*>(elements(block_) + n)) T(std::forward<Args>(args)...);
            ++block_->size;
            return *at;
        }
        // The new element first: the arguments may be elements of this list.
        Block* grown = allocate(std::max<size_t>(4, n * 2));
        T* at = ::new (static_cast<void*>(elements(grown) + n)) T(std::forward<Args>(args)...);
        moveTo(grown);
        ++block_->size;
        return *at;
    }
    void push_back(const T& x) { emplace_back(x); }
    void push_back(T&& x) { emplace_back(std::move(x)); }
    void pop_back() noexcept {
        back().~T();
        --block_->size;
    }
    T* insert(const T* at, T x) {
        const size_t index = size_t(at - begin());
        emplace_back(std::move(x));
        std::rotate(begin() + index, end() - 1, end());
        return begin() + index;
    }
    T* erase(const T* at) {
        const size_t index = size_t(at - begin());
        std::move(begin() + index + 1, end(), begin() + index);
        pop_back();
        return begin() + index;
    }
    // Drops the elements and the block.
    void clear() noexcept {
        if (!block_) return;
        std::destroy(begin(), end());
        ::operator delete(block_);
        block_ = nullptr;
    }

    friend bool operator==(const CompactList& a, const CompactList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    struct Block {
        uint32_t size;
        uint32_t capacity;
    };
    static constexpr size_t offset() { return (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T); }
    static T* elements(Block* b) noexcept {
        return std::launder(reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(b) + offset()));
    }
    static const T* elements(const Block* b) noexcept { return elements(const_cast<Block*>(b)); }
    static Block* allocate(size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        // Sizes count in 32 bits: the readers' files hold far fewer elements.
        void* raw = ::operator new(offset() + n * sizeof(T));
        return ::new (raw) Block{0, static_cast<uint32_t>(n)};
    }
    // Moves the elements into `next`, which becomes the block.
    void moveTo(Block* next) noexcept {
        if (block_) {
            std::uninitialized_move(begin(), end(), elements(next));
            next->size = block_->size;
            std::destroy(begin(), end());
            ::operator delete(block_);
        }
        block_ = next;
    }

    Block* block_ = nullptr;
};

}  // namespace engine
