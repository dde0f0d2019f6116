/*
 * Splits and joins text, reads numbers off its front and turns outside text into one printable
 * piece. The take functions share a contract: only on success do they store the value and shorten
 * the caller's view, so calls can follow one another through a format and a failed one changes
 * neither argument. The scan functions hand their by-value view to the same readers, so the
 * caller's view stays whole. Integers go through from_chars, floating-point numbers through strtod
 * and strtof.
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
    // The white space skipped plus the length of the number: in "  12.5,3" the copy holds 6 of the
    // 8 bytes and the number 4 of those, so 2 + 4 = 6 bytes go and ",3" is left.
    text.remove_prefix(text.size() - copy.size() + size_t(end - copy.c_str()));
    return true;
}

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong form, no surrogate, nothing above U+10FFFF); 0 for none.
size_t utf8Length(std::string_view text) {
    // Bytes past the end read as 0, which is no continuation byte, so a sequence cut short fails
    // the tests below. An empty text would come out as length 1; escapeForLog asks only while text
    // is left.
    const auto at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte alone tells overlong forms and surrogates: E0 A0 80 is U+0800, the first
        // letter that needs three bytes, and ED 9F BF is U+D7FF, the last before the surrogates.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at(1) < low || at(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!isContinuation(at(i))) return 0;
    return length;
}

}  // namespace

std::vector<std::string> split(std::string_view text, char delimiter) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) break;
        fields.emplace_back(text.substr(start, end - start));
        // After a delimiter at the very end `start` equals the size, which find and substr accept:
        // "a," gives "a" and an empty field.
        start = end + 1;
    }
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
        if (!rest.empty() && rest[0] == '-') return false;
    }
    int32_t result = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), result);
    if (error != std::errc()) return false;
    value = result;
    // `end` points into the same buffer as `text`, so the distance takes in white space and sign:
    // " +42x" loses 4 bytes and keeps "x".
    text.remove_prefix(size_t(end - text.data()));
    return true;
}

bool takeNumber(std::string_view& text, double& value) { return takeConverted(text, value, std::strtod); }

bool takeFloat(std::string_view& text, float& value) { return takeConverted(text, value, std::strtof); }

// A '-' needs no test here: from_chars takes a minus only for signed types, so "-1" and "+-1" fail
// as having no digits.
bool takeUint64(std::string_view& text, uint64_t& value) {
    std::string_view rest = skipSpace(text);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    uint64_t result = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), result);
    if (error != std::errc()) return false;
    value = result;
    text.remove_prefix(size_t(end - text.data()));
    return true;
}

bool takeChar(std::string_view& text, char c) {
    if (text.empty() || text[0] != c) return false;
    text.remove_prefix(1);
    return true;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
    return text;
}

const char* otherUnicodeEncoding(std::string_view text) {
    if (text.size() < 2) return nullptr;
    // Bytes past the end read as 0xFF, not 0, so that the two bytes 41 00 count as UTF-16 and not
    // as UTF-32.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0xFFu; };
    // UTF-32, big-endian (a mark 00 00 FE FF, or 00 00 00 xx) or little-endian
    // (FF FE 00 00, or xx 00 00 00), is looked for first: its little-endian
    // mark begins as UTF-16's does.
    const bool utf32 = (byte(0) == 0 && byte(1) == 0) || (byte(1) == 0 && byte(2) == 0 && byte(3) == 0) ||
                       (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0);
    if (utf32) return "UTF-32 text, not UTF-8";
    if (byte(0) == 0 || byte(1) == 0 || (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))
        return "UTF-16 text, not UTF-8";
    return nullptr;
}

std::string escapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = utf8Length(text);
        const auto lead = static_cast<unsigned char>(text[0]);
        // C1 controls are U+0080 to U+009F: 0xC2 0x80 to 0xC2 0x9F.
        const bool control = lead < 0x20 || lead == 0x7F ||
                             (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F);
        if (length == 0 || control) {
            // A bad byte is escaped alone and reading resumes at the next one, so C3 41 becomes
            // \xc3 and then A; a C1 control goes with both its bytes, U+0085 as \xc2\x85.
            const size_t bytes = length == 0 ? 1 : length;
            for (size_t i = 0; i < bytes; ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            text.remove_prefix(bytes);
            continue;
        }
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace engine
