#include "Json.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Strings.h"

namespace engine {

JsonMembers::iterator JsonMembers::lowerBound(std::string_view key) {
    return std::lower_bound(begin(), end(), key,
                            [](const value_type& member, std::string_view k) { return member.first < k; });
}

JsonMembers::iterator JsonMembers::find(std::string_view key) {
    const iterator at = lowerBound(key);
    return at != end() && at->first == key ? at : end();
}

JsonMembers::const_iterator JsonMembers::find(std::string_view key) const {
    return const_cast<JsonMembers*>(this)->find(key);
}

JsonValue& JsonMembers::operator[](std::string_view key) {
    const iterator at = lowerBound(key);
    if (at != end() && at->first == key) return at->second;
    return list_.insert(at, value_type(std::string(key), JsonValue()))->second;
}

std::pair<JsonMembers::iterator, bool> JsonMembers::emplace(std::string key, JsonValue value) {
    const iterator at = lowerBound(key);
    if (at != end() && at->first == key) return {at, false};
    return {list_.insert(at, value_type(std::move(key), std::move(value))), true};
}

std::pair<JsonMembers::iterator, bool> JsonMembers::insert_or_assign(std::string key, JsonValue value) {
    const iterator at = lowerBound(key);
    if (at != end() && at->first == key) {
        at->second = std::move(value);
        return {at, false};
    }
    return {list_.insert(at, value_type(std::move(key), std::move(value))), true};
}

size_t JsonMembers::erase(std::string_view key) {
    const iterator at = find(key);
    if (at == end()) return 0;
    list_.erase(at);
    return 1;
}

void JsonMembers::assignUnordered(CompactList<value_type>&& members) {
    const auto below = [&](uint32_t a, uint32_t b) { return members[a].first < members[b].first; };
    // Written in key order, as the importer and writeJson write them: taken
    // as they are.
    bool ordered = true;
    for (size_t i = 1; i < members.size() && ordered; ++i) ordered = below(uint32_t(i - 1), uint32_t(i));
    if (ordered) {
        list_ = std::move(members);
        return;
    }
    // Else the order is found first and each member moved once: a member
    // is large, its index small. Of members with equal keys, the last one
    // written stays.
    std::vector<uint32_t> order(members.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    std::stable_sort(order.begin(), order.end(), below);
    CompactList<value_type> sorted;
    sorted.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && members[order[i]].first == members[order[i + 1]].first) continue;
        sorted.emplace_back(std::move(members[order[i]]));
    }
    list_ = std::move(sorted);
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : type(std::exchange(other.type, JsonType::Null)),
      boolean(std::exchange(other.boolean, false)),
      number(std::exchange(other.number, 0.0)),
      text(std::move(other.text)),
      items(std::move(other.items)),
      members(std::move(other.members)) {}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other) return *this;
    // `other` may live inside this value (a member or an element): take it
    // out first, then drop the old content.
    JsonValue taken(std::move(other));
    std::swap(type, taken.type);
    std::swap(boolean, taken.boolean);
    std::swap(number, taken.number);
    std::swap(text, taken.text);
    items.swap(taken.items);
    std::swap(members, taken.members);
    return *this;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

JsonValue* JsonValue::find(std::string_view key) {
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

JsonValue JsonValue::fromBool(bool b) {
    JsonValue v;
    v.type = JsonType::Bool;
    v.boolean = b;
    return v;
}

JsonValue JsonValue::fromNumber(double x) {
    JsonValue v;
    v.type = JsonType::Number;
    v.number = x;
    return v;
}

JsonValue JsonValue::fromString(std::string_view s) {
    JsonValue v;
    v.type = JsonType::String;
    v.text = s;
    return v;
}

namespace {

constexpr int kMaxDepth = 64;
constexpr size_t kMaxNumberText = 64;

void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        // Each \u escape stands alone (surrogate halves are not paired). Only
        // a minus sign in the four digits gives more than 16 bits; those are
        // dropped.
        out += char(0xE0 | ((code >> 12) & 0x0F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

class Reader {
public:
    // Text as other programs write it: a UTF-8 byte order mark before the
    // value is passed over; of text in another encoding nothing is read.
    explicit Reader(std::string_view text)
        : text_(withoutByteOrderMark(text)), otherEncoding_(otherUnicodeEncoding(text_)) {
        if (otherEncoding_) text_ = {};
        countContainers();
    }

    bool value(JsonValue& out, int depth) {
        skipSpace();
        if (atEnd() || depth > kMaxDepth) return false;
        const char c = text_[pos_];
        if ((c >= '0' && c <= '9') || c == '-') return number(out);
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.type = JsonType::String;
            buffer_.clear();
            if (!string(buffer_)) return false;
            out.text = buffer_;
            return true;
        }
        if (word("true")) {
            out.type = JsonType::Bool;
            out.boolean = true;
            return true;
        }
        if (word("false")) {
            out.type = JsonType::Bool;
            out.boolean = false;
            return true;
        }
        if (word("null")) return true;
        return number(out);
    }

    // Whether the document was read whole: its value read, and nothing but
    // white space after it, since a document with more is not the one its
    // writer meant. Says why not.
    bool whole(bool read, std::string* why) {
        if (read) skipSpace();
        if (read && atEnd()) return true;
        if (!why) return false;
        if (otherEncoding_)
            *why = otherEncoding_;
        else
            *why = read ? "more than white space after its JSON value" : "not valid JSON";
        return false;
    }

    // The members of the object at the start of the text that stand whole,
    // each followed by a comma or the closing brace; false at the first fault.
    bool wholeMembers(JsonValue& out) {
        out.type = JsonType::Object;
        skipSpace();
        if (atEnd() || text_[pos_] != '{') return false;
        CompactList<JsonMembers::value_type> whole;
        whole.reserve(nextCount());
        ++pos_;
        if (take('}')) return true;
        bool complete = false;
        for (;;) {
            skipSpace();
            std::string key;
            if (atEnd() || text_[pos_] != '"' || !string(key) || !take(':')) break;
            JsonValue member;
            if (!value(member, 1)) break;
            // A value is whole only when what follows it says so: the digits
            // of a number cut short read as a number too.
            const bool more = take(',');
            if (!more && !take('}')) break;
            whole.emplace_back(std::move(key), std::move(member));
            if (!more) {
                complete = true;
                break;
            }
        }
        out.members.assignUnordered(std::move(whole));
        return complete;
    }

    // The object at the start of the text with only the members of `keys`
    // read; the other members' values are passed over.
    bool selectedMembers(JsonValue& out, std::initializer_list<std::string_view> keys) {
        out.type = JsonType::Object;
        skipSpace();
        if (atEnd() || text_[pos_] != '{') return false;
        nextCount();
        ++pos_;
        if (take('}')) return true;
        CompactList<JsonMembers::value_type> kept;
        do {
            skipSpace();
            std::string key;
            if (atEnd() || text_[pos_] != '"' || !string(key) || !take(':')) return false;
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                if (!pass(1)) return false;
            } else if (!value(kept.emplace_back(std::move(key), JsonValue()).second, 1)) {
                return false;
            }
        } while (take(','));
        if (!take('}')) return false;
        out.members.assignUnordered(std::move(kept));
        return true;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }

    // From just inside a string's opening quote to just past its closing
    // one, as countContainers reads strings; npos when the text ends first.
    size_t stringEnd(size_t p) const {
        while (p < text_.size()) {
            const char s = text_[p++];
            if (s == '"') return p;
            if (s != '\\' || p == text_.size()) continue;
            if (text_[p++] == 'u' && text_.size() - p >= 4) p += 4;
        }
        return std::string_view::npos;
    }

    // Moves past the value at the reading position without keeping it: an
    // array or object by its brackets and strings alone (whether its
    // brackets match and what lies between them is not looked at), taking
    // the counts of the containers it holds; anything else is read. False
    // where the text ends inside it or it nests deeper than a value may.
    bool pass(int depth) {
        skipSpace();
        if (atEnd()) return false;
        if (text_[pos_] != '[' && text_[pos_] != '{') {
            JsonValue passed;
            return value(passed, depth);
        }
        int open = 0;
        while (!atEnd()) {
            const char c = text_[pos_++];
            if (c == '"') {
                pos_ = stringEnd(pos_);
            } else if (c == '[' || c == '{') {
                if (depth + open > kMaxDepth) return false;
                ++open;
                nextCount();
            } else if ((c == ']' || c == '}') && --open == 0) {
                return true;
            }
        }
        return false;
    }

    void skipSpace() {
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos_;
        }
    }

    // Matches a word as a prefix; nothing is required of the byte after it.
    bool word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    bool number(JsonValue& out) {
        if (wholeNumber(out)) return true;
        // strtod needs a terminated string.
        char copy[kMaxNumberText + 1] = {};
        const std::string_view digits = text_.substr(pos_, kMaxNumberText);
        std::memcpy(copy, digits.data(), digits.size());
        char* end = nullptr;
        const double x = std::strtod(copy, &end);
        if (end == copy) return false;
        out.type = JsonType::Number;
        out.number = x;
        pos_ += size_t(end - copy);
        return true;
    }

    // Most numbers of the game's files are whole and short: read here, they
    // are exactly what strtod gives (a minus sign and up to 15 digits stand
    // exactly in a double, -0 included). Anything else is left to strtod.
    bool wholeNumber(JsonValue& out) {
        constexpr size_t kExactDigits = 15;
        size_t p = pos_;
        const bool negative = p < text_.size() && text_[p] == '-';
        if (negative) ++p;
        const size_t first = p;
        uint64_t whole = 0;
        while (p < text_.size() && p - first <= kExactDigits && text_[p] >= '0' && text_[p] <= '9')
            whole = whole * 10 + uint64_t(text_[p++] - '0');
        if (p == first || p - first > kExactDigits) return false;
        if (p < text_.size()) {
            const char after = text_[p];
            if (after == '.' || after == 'e' || after == 'E' || after == 'x' || after == 'X') return false;
        }
        out.type = JsonType::Number;
        out.number = negative ? -double(whole) : double(whole);
        pos_ = p;
        return true;
    }

    // After white space: true when the next byte is `c`, which is then consumed.
    bool take(char c) {
        skipSpace();
        if (atEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // The number of elements or members of the next container to open, as
    // counted ahead: each gets a block of its exact size.
    uint32_t nextCount() { return next_ < counts_.size() ? counts_[next_++] : 0; }

    // One pass over the text ahead of the reading, which mirrors its strings
    // and brackets: the elements or members of every array and object, in the
    // order they open. Nesting deeper than the reader allows ends the count
    // there, as it ends the reading.
    void countContainers() {
        // The innermost open container (its index into counts_, and whether
        // it holds something yet) and those around it.
        struct Open {
            uint32_t index = 0;
            bool filled = false;
        };
        std::vector<Open> outer;
        Open current;
        bool inside = false;
        for (size_t p = 0; p < text_.size();) {
            const char c = text_[p++];
            switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r': continue;
            case ']':
            case '}':
                if (!inside) return;
                if (current.filled) ++counts_[current.index];
                inside = !outer.empty();
                if (inside) {
                    current = outer.back();
                    outer.pop_back();
                }
                continue;
            case ',':
                if (inside) {
                    ++counts_[current.index];
                    continue;
                }
                break;
            default: break;
            }
            if (inside) current.filled = true;
            if (c == '[' || c == '{') {
                if (outer.size() + (inside ? 1 : 0) > size_t(kMaxDepth)) return;
                if (inside) outer.push_back(current);
                current = {uint32_t(counts_.size()), false};
                inside = true;
                counts_.push_back(0);
            } else if (c == '"') {
                p = std::min(stringEnd(p), text_.size());
            }
        }
    }

    bool object(JsonValue& out, int depth) {
        out.type = JsonType::Object;
        CompactList<JsonMembers::value_type> members;
        members.reserve(nextCount());
        ++pos_;
        if (take('}')) return true;
        do {
            skipSpace();
            std::string key;
            if (atEnd() || text_[pos_] != '"' || !string(key) || !take(':')) return false;
            if (!value(members.emplace_back(std::move(key), JsonValue()).second, depth + 1)) return false;
        } while (take(','));
        if (!take('}')) return false;
        // A repeated key: the later member replaces the earlier one.
        out.members.assignUnordered(std::move(members));
        return true;
    }

    bool array(JsonValue& out, int depth) {
        out.type = JsonType::Array;
        out.items.reserve(nextCount());
        ++pos_;
        if (take(']')) return true;
        do {
            if (!value(out.items.emplace_back(), depth + 1)) return false;
        } while (take(','));
        return take(']');
    }

    // At a double quote; appends the decoded bytes to `out`.
    bool string(std::string& out) {
        ++pos_;
        for (;;) {
            if (atEnd()) return false;
            // The bytes up to a quote or an escape, at once.
            const size_t plain = pos_;
            while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\') ++pos_;
            out.append(text_.data() + plain, pos_ - plain);
            if (atEnd()) return false;
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (atEnd()) {
                out += '\\';
                continue;
            }
            const char e = text_[pos_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u':
                if (text_.size() - pos_ >= 4) {
                    // The four bytes, whatever they are, read as strtoul reads them.
                    char digits[5] = {};
                    std::memcpy(digits, text_.data() + pos_, 4);
                    pos_ += 4;
                    appendUtf8(out, std::strtoul(digits, nullptr, 16));
                } else {
                    out += 'u';
                }
                break;
            default: out += e; break;
            }
        }
    }

    std::string_view text_;
    const char* otherEncoding_;  // why the text is not read, or null
    size_t pos_ = 0;
    std::string buffer_;            // a string value being decoded
    std::vector<uint32_t> counts_;  // see countContainers
    size_t next_ = 0;               // the next container's entry in counts_
};

void writeString(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void write(std::string& out, const JsonValue& v) {
    switch (v.type) {
    case JsonType::Null: out += "null"; break;
    case JsonType::Bool: out += v.boolean ? "true" : "false"; break;
    case JsonType::Number: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", v.number);
        out += buffer;
        break;
    }
    case JsonType::String: writeString(out, v.text); break;
    case JsonType::Array: {
        out += '[';
        bool first = true;
        for (const JsonValue& item : v.items) {
            if (!first) out += ',';
            first = false;
            write(out, item);
        }
        out += ']';
        break;
    }
    case JsonType::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : v.members) {
            if (!first) out += ',';
            first = false;
            writeString(out, key);
            out += ':';
            write(out, member);
        }
        out += '}';
        break;
    }
    }
}

}  // namespace

bool parseJson(std::string_view text, JsonValue& out, std::string* why) {
    out = JsonValue();
    Reader reader(text);
    return reader.whole(reader.value(out, 0), why);
}

bool salvageJsonObject(std::string_view text, JsonValue& out) {
    out = JsonValue();
    Reader reader(text);
    return reader.whole(reader.wholeMembers(out), nullptr);
}

bool parseJsonMembers(std::string_view text, std::initializer_list<std::string_view> keys, JsonValue& out,
                      std::string* why) {
    out = JsonValue();
    Reader reader(text);
    return reader.whole(reader.selectedMembers(out, keys), why);
}

std::string writeJson(const JsonValue& value) {
    std::string out;
    write(out, value);
    return out;
}

JsonValue numbersToJson(const std::vector<double>& list) {
    JsonValue v;
    v.type = JsonType::Array;
    v.items.reserve(list.size());
    for (const double x : list) v.items.push_back(JsonValue::fromNumber(x));
    return v;
}

JsonValue numberRowsToJson(const std::vector<std::vector<double>>& rows) {
    JsonValue v;
    v.type = JsonType::Array;
    v.items.reserve(rows.size());
    for (const auto& row : rows) v.items.push_back(numbersToJson(row));
    return v;
}

double jsonToNumber(const JsonValue* value) {
    if (!value) return 0;
    if (value->type == JsonType::Number) return value->number;
    if (value->type == JsonType::Bool) return value->boolean ? 1 : 0;
    return 0;
}

std::vector<double> jsonToNumbers(const JsonValue* value) {
    std::vector<double> list;
    if (!value || value->type != JsonType::Array) return list;
    list.reserve(value->items.size());
    for (const JsonValue& item : value->items) list.push_back(jsonToNumber(&item));
    return list;
}

std::vector<std::vector<double>> jsonToNumberRows(const JsonValue* value) {
    std::vector<std::vector<double>> rows;
    if (!value || value->type != JsonType::Array) return rows;
    rows.reserve(value->items.size());
    for (const JsonValue& item : value->items) rows.push_back(jsonToNumbers(&item));
    return rows;
}

}  // namespace engine
