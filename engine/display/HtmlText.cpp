/*
 * Turns a field's markup into plain text in one pass from left to right, while the style settings
 * met on the way collect in the caller's HtmlStyle. Text outside tags and entities is copied byte
 * by byte; a tag's inside goes to readTag, which changes the style or appends a line feed and
 * pulls quoted values out through htmlAttribute. The style is not reset at the start, so whatever
 * it already holds counts as set and beats the tags.
 */
#include "HtmlText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>

namespace engine {
namespace {

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest decimal number at the start of `text` (a sign, digits, a
// fraction); 0 when none starts there.
float leadingNumber(std::string_view text) {
    size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    const size_t digits = end;
    while (end < text.size() && isDigit(text[end])) ++end;
    // A point counts only with a digit after it: "12.5px" gives 12.5, "12." gives 12 and ".5"
    // gives 0.5.
    if (end < text.size() && text[end] == '.' && end + 1 < text.size() && isDigit(text[end + 1])) {
        ++end;
        while (end < text.size() && isDigit(text[end])) ++end;
    }
    // Covers empty text and a lone sign too, so text[0] below exists.
    if (end == digits) return 0;
    // from_chars takes no '+'.
    const size_t from = text[0] == '+' ? 1 : 0;
    double value = 0;
    std::from_chars(text.data() + from, text.data() + end, value);
    // Keeps the narrowing to float in range; a number too large even for a double leaves value at
    // 0.
    return float(std::clamp(value, -double(FLT_MAX), double(FLT_MAX)));
}

// The hexadecimal digits at the start of `text` (six at most are given) as a number.
uint32_t leadingHex(std::string_view text) {
    uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

struct Entity {
    std::string_view name;
    char replacement;
};

constexpr Entity kEntities[] = {{"&amp;", '&'},   {"&lt;", '<'},    {"&gt;", '>'},
                                {"&quot;", '"'},  {"&apos;", '\''}, {"&nbsp;", ' '}};

void readTag(std::string_view tag, HtmlStyle& style, std::string& out) {
    const std::string lower = asciiLower(tag);
    if (lower == "b") {
        style.bold = true;
    } else if (lower.starts_with("p ")) {
        // The first "p " tag settles the alignment even without an align attribute, as 0; later
        // ones change nothing.
        if (style.align >= 0) return;
        const std::string align = htmlAttribute(lower, "align");
        style.align = align == "right" ? 1 : align == "center" ? 2 : align == "justify" ? 3 : 0;
    } else if (lower.starts_with("font ")) {
        const std::string size = htmlAttribute(lower, "size");
        if (!size.empty() && style.size < 0) style.size = leadingNumber(size);
        const std::string color = htmlAttribute(lower, "color");
        // Seven characters are a mark and six digits: "#ff8000" gives red 1, green 128/255 and
        // blue 0. The mark itself is not compared.
        if (color.size() == 7 && !style.hasColor) {
            const uint32_t rgb = leadingHex(std::string_view(color).substr(1));
            style.color = {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                           float(rgb & 0xFF) / 255.0f, 1};
            style.hasColor = true;
        }
        // The face keeps its case, so the attribute is looked for in the tag as written.
        const std::string face = htmlAttribute(tag, "face");
        if (!face.empty() && style.face.empty()) style.face = face;
    } else if (lower == "br" || lower == "/p") {
        // Breaks before the first character of text are dropped, so the text never starts with a
        // line feed made by a tag.
        if (!out.empty()) out += '\n';
    }
}

}  // namespace

std::string parseHtmlText(std::string_view input, HtmlStyle& style) {
    std::string out;
    for (size_t i = 0; i < input.size();) {
        const char c = input[i];
        if (c == '<') {
            const size_t close = input.find('>', i + 1);
            if (close == std::string_view::npos) break;
            readTag(input.substr(i + 1, close - i - 1), style, out);
            i = close + 1;
        } else if (c == '&') {
            const std::string_view rest = input.substr(i);
            const Entity* entity = nullptr;
            for (const Entity& e : kEntities)
                if (rest.starts_with(e.name)) {
                    entity = &e;
                    break;
                }
            // An unknown entity yields its '&' alone and the rest follows as ordinary text. A
            // replacement is not scanned again: "&amp;lt;" becomes "&lt;".
            out += entity ? entity->replacement : '&';
            i += entity ? entity->name.size() : 1;
        } else {
            out += c;
            ++i;
        }
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string htmlAttribute(std::string_view tag, std::string_view name) {
    std::string key(name);
    key += '=';
    const size_t at = tag.find(key);
    if (at == std::string_view::npos) return {};
    const size_t open = at + key.size();
    if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return {};
    const size_t close = tag.find(tag[open], open + 1);
    // The value ends at the same kind of quote that opened it, or at the tag's end when none
    // follows.
    return std::string(tag.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

}  // namespace engine
