#pragma once
// A byte string in 16 bytes: up to 15 bytes are held in place, longer ones in
// one heap block of exactly their size. The readers of JSON and XML keep a
// string in every value and element, most of them short or empty, so a
// document holds no heap block per short string and no spare capacity.
// Reads like a std::string_view and converts to a std::string.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class CompactText {
public:
    CompactText() noexcept { setEmpty(); }
    CompactText(std::string_view s) { setEmpty(); assign(s); }
    CompactText(const char* s) : CompactText(std::string_view(s)) {}
    CompactText(const std::string& s) : CompactText(std::string_view(s)) {}
    CompactText(const CompactText& other) : CompactText(other.view()) {}
    CompactText(CompactText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setEmpty();
    }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept;
    CompactText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    CompactText& operator=(const char* s) { return *this = std::string_view(s); }
    CompactText& operator=(const std::string& s) { return *this = std::string_view(s); }
    ~CompactText() { release(); }

    // The bytes are copied first, so `s` may lie inside this text.
    void assign(std::string_view s);
    void clear() noexcept {
        release();
        setEmpty();
    }

    size_t size() const noexcept { return onHeap() ? heapSize() : kInline - size_t(bytes_[kInline]); }
    size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    // Always followed by a zero byte.
    const char* data() const noexcept { return onHeap() ? heapData() : reinterpret_cast<const char*>(bytes_); }
    const char* c_str() const noexcept { return data(); }
    std::string_view view() const noexcept { return {data(), size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](size_t i) const noexcept { return data()[i]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }
    size_t find(std::string_view s, size_t from = 0) const noexcept { return view().find(s, from); }
    size_t find(char c, size_t from = 0) const noexcept { return view().find(c, from); }
    std::string_view substr(size_t from, size_t count = std::string_view::npos) const {
        return view().substr(from, count);
    }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
    int compare(std::string_view s) const noexcept { return view().compare(s); }

    friend bool operator==(const CompactText& a, const CompactText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText& a, const std::string& b) noexcept { return a.view() == b; }
    friend auto operator<=>(const CompactText& a, const CompactText& b) noexcept { return a.view() <=> b.view(); }
    friend auto operator<=>(const CompactText& a, std::string_view b) noexcept { return a.view() <=> b; }

private:
    static constexpr size_t kInline = 15;
    // bytes_[15]: the unused inline capacity (0 to 15, so that a full inline
    // text ends with a zero byte), or kHeap; on the heap, bytes 0 to 7 hold
    // the block and 8 to 11 the size.
    static constexpr unsigned char kHeap = 0xFF;

    bool onHeap() const noexcept { return bytes_[kInline] == kHeap; }
    char* heapData() const noexcept {
        char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    size_t heapSize() const noexcept {
        uint32_t n;
        std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
        return n;
    }
    void setEmpty() noexcept {
        bytes_[0] = 0;
        bytes_[kInline] = kInline;
    }
    void release() noexcept {
        if (onHeap()) delete[] heapData();
    }

    alignas(8) unsigned char bytes_[16];
};

std::string operator+(const std::string& a, const CompactText& b);
std::string operator+(const CompactText& a, const std::string& b);
std::string operator+(const char* a, const CompactText& b);
std::string operator+(const CompactText& a, const char* b);
std::ostream& operator<<(std::ostream& out, const CompactText& text);

}  // namespace engine

template <>
struct std::hash<engine::CompactText> {
    size_t operator()(const engine::CompactText& text) const noexcept { return std::hash<std::string_view>()(text); }
};
