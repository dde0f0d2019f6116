/*
 * Splits and joins text and reads numbers from its front. The take functions advance the caller's
 * view past what they read, so several can be chained over one text; on failure both the view and
 * the value stay as they were. The scan functions run the same readers on their own copy of the
 * view, so the caller's text stays whole and whatever follows the number is ignored.
 */
#include "Strings.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

// The white space of the C library's isspace in the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view skipSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return text.substr(i);
}

// A number read by a C library converter (strtod, strtof) from the front of
// `text`, which loses what was read.
template <typename T>
bool takeConverted(std::string_view& text, T& value, T (*convert)(const char*, char**)) {
    const std::string copy(skipSpace(text));  // the converters need a terminated string
    char* end = nullptr;
    const T result = convert(copy.c_str(), &end);
    if (end == copy.c_str()) return false;
    value = result;
    // The difference in sizes is the blanks skipped: for "  1.5,2" it is 7 - 5 = 2, plus 3
    // characters converted, which leaves ",2".
    text.remove_prefix(text.size() - copy.size() + size_t(end - copy.c_str()));
    return true;
}

}  // namespace

std::vector<std::string> split(std::string_view text, char delimiter) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) break;
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The piece after the last delimiter counts even when empty: "a," gives "a" and "", and an
    // empty text gives one empty field.
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string join(const std::vector<std::string>& texts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) joined += separator;
        joined += texts[i];
    }
    return joined;
}

bool scanInt(std::string_view text, int32_t& value) { return takeInt(text, value); }

bool scanNumber(std::string_view text, double& value) { return takeNumber(text, value); }

bool takeInt(std::string_view& text, int32_t& value) {
    std::string_view rest = skipSpace(text);
    // from_chars takes a minus sign but not a plus sign.
    if (!rest.empty() && rest[0] == '+') {
        rest.remove_prefix(1);
        // from_chars would accept the minus sign left here and read "+-5" as -5.
        if (!rest.empty() && rest[0] == '-') return false;
    }
    int32_t result = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), result);
    // A number outside 32 bits fails here too, not only a text without digits.
    if (error != std::errc()) return false;
    value = result;
    // `rest` views the same characters as `text`, so this distance includes the blanks and the
    // plus sign.
    text.remove_prefix(size_t(end - text.data()));
    return true;
}

bool takeNumber(std::string_view& text, double& value) { return takeConverted(text, value, std::strtod); }

bool takeFloat(std::string_view& text, float& value) { return takeConverted(text, value, std::strtof); }

bool takeUint64(std::string_view& text, uint64_t& value) {
    std::string_view rest = skipSpace(text);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    uint64_t result = 0;
    // For an unsigned type from_chars takes no minus sign, so "-1" and "+-1" fail without a check
    // of their own.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), result);
    if (error != std::errc()) return false;
    value = result;
    text.remove_prefix(size_t(end - text.data()));
    return true;
}

// Blanks are not skipped here, unlike in the number readers.
bool takeChar(std::string_view& text, char c) {
    if (text.empty() || text[0] != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace engine
