/*
 * Evaluates script expressions on constant values: conversions, addition, comparisons, Math
 * functions, global functions and built-in constants. Operators first reduce arrays and objects to
 * their text, then work on strings or numbers. A result that cannot be told for certain comes back
 * as an unknown value, an empty optional or Order::Unknown, and callers here pass that on instead
 * of guessing. The Heap holds the strings and nodes that are created, and its bytes and work
 * counters are only added to here, never compared with a limit.
 */
#include "EvalValue.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Abc.h"

namespace swfimport::eval {
namespace {

// Whole numbers up to this are exact in a double, and so in every printing.
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53

// Every printing of a number agrees up to this many significant digits;
// beyond them some print more digits and some fewer.
constexpr int kCertainDigits = 15;

// A string read as a number is rounded exactly only up to this many digits.
constexpr int kMaxReadDigits = 20;

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The UTF-16 code units of a UTF-8 string; false for a malformed one.
bool toUtf16(std::string_view s, std::u16string& out) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        size_t n = 0;
        if (b < 0x80) cp = b, n = 1;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, n = 2;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, n = 3;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, n = 4;
        else return false;
        // The whole sequence must fit before its continuation bytes are read, or the loop below
        // would run past the end.
        if (i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values past Unicode's end and lone surrogates. The bytes C0 80
        // decode to 0 with n = 2, which is below 0x80, so they are malformed.
        if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give 0xD83D and lower bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += n;
    }
    return true;
}

// The string an array or object gives when it is converted: its elements
// joined with commas, or "[object Object]".
std::optional<std::string> nodeToString(const Value& v, Heap& heap, int depth);

// Calls nodeToString for arrays and objects, which calls back here for each element that is not
// undefined or null; depth counts the arrays entered so far. Class references, the object itself
// and the global object have no certain text.
std::optional<std::string> convertToString(const Value& v, Heap& heap, int depth) {
    switch (v.kind) {
    case Value::Undefined: return "undefined";
    case Value::Null: return "null";
    case Value::Boolean: return v.number != 0 ? "true" : "false";
    case Value::Number: return numberToString(v.number);
    case Value::String: return std::string(v.text);
    case Value::Array:
    case Value::Object: return nodeToString(v, heap, depth);
    default: return std::nullopt;
    }
}

std::optional<std::string> nodeToString(const Value& v, Heap& heap, int depth) {
    const Node& node = *v.node;
    // The depth limit also ends the recursion for an array that contains itself.
    if (node.opaque || node.constructed || depth > kMaxNesting) return std::nullopt;
    if (v.kind == Value::Object) return "[object Object]";
    std::string out;
    for (size_t i = 0; i < node.items.size(); ++i) {
        ++heap.work;
        if (i > 0) out += ',';
        const Value& item = node.items[i];
        // Undefined and null add no text but keep their comma, so [1, null, 2] gives "1,,2".
        if (item.kind == Value::Undefined || item.kind == Value::Null) continue;
        const std::optional<std::string> s = convertToString(item, heap, depth + 1);
        if (!s || s->size() > kMaxString - out.size()) return std::nullopt;
        out += *s;
    }
    heap.work += out.size();
    return out;
}

// The primitive an array or object stands for in arithmetic and comparisons.
Value toPrimitive(const Value& v, Heap& heap) {
    // Values that are not nodes pass through unchanged, even unknown ones and class references, so
    // callers still have to test the result.
    if (!v.isNode()) return v;
    std::optional<std::string> s = toString(v, heap);
    return s ? string(std::move(*s), heap) : unknown();
}

bool isPrimitive(const Value& v) {
    return v.kind == Value::Undefined || v.kind == Value::Null || v.kind == Value::Boolean ||
           v.kind == Value::Number || v.kind == Value::String;
}

// Math.round: the nearest whole number, halves toward +Infinity.
double roundHalfUp(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= kExactIntegers) return x;
    const double down = std::floor(x);
    // Comparing the fraction avoids adding 0.5 to x, which can round up: 0.49999999999999994 + 0.5
    // is 1 in a double. For -2.5, floor gives -3 and the fraction is 0.5, so the result is -2.
    const double rounded = x - down >= 0.5 ? down + 1 : down;
    // The sign of zero survives: -0.2 rounds to -0, not +0.
    return rounded == 0 && std::signbit(x) ? -0.0 : rounded;
}

// max and min: NaN wins, and +0 is larger than -0.
double extreme(const std::vector<double>& values, bool largest) {
    // These starting values are also the results for an empty list: -Infinity for max, Infinity
    // for min.
    double result = largest ? -INFINITY : INFINITY;
    for (double v : values) {
        if (std::isnan(v)) return NAN;
        if (v == result) {
            // Equal values with different signs can only be zeros. Max replaces a -0 it holds with
            // +0, and min replaces a +0 with -0.
            if (std::signbit(v) != std::signbit(result) && std::signbit(result) == largest) result = v;
        } else if (largest ? v > result : v < result) {
            result = v;
        }
    }
    return result;
}

double power(double x, double y) {
    // Where C's pow and the machine's differ: pow(1, NaN) and pow(±1, ±Infinity) are NaN.
    if (std::isnan(y)) return NAN;
    if (std::fabs(x) == 1 && std::isinf(y)) return NAN;
    return std::pow(x, y);
}

}  // namespace

Value unknown() { return {}; }

Value undefinedValue() {
    Value v;
    v.kind = Value::Undefined;
    return v;
}

Value nullValue() {
    Value v;
    v.kind = Value::Null;
    return v;
}

Value boolean(bool b) {
    Value v;
    v.kind = Value::Boolean;
    // Kept as 1 or 0 in the number field, so that toNumber, toBoolean and strictEquals can treat
    // booleans and numbers alike.
    v.number = b ? 1 : 0;
    return v;
}

Value number(double n) {
    Value v;
    v.kind = Value::Number;
    v.number = n;
    return v;
}

Value string(std::string s, Heap& heap) {
    // Tested before anything is charged or stored, so a string that is too long leaves the heap as
    // it was.
    if (s.size() > kMaxString) return unknown();
    heap.bytes += s.size() + sizeof(std::string);
    heap.work += s.size();
    Value v;
    v.kind = Value::String;
    v.text = heap.strings.emplace_back(std::move(s));
    return v;
}

// Makes a string value without a heap, so neither bytes nor work are charged for it. The length
// limit is the same as in string().
Value stringView(std::string_view s) {
    if (s.size() > kMaxString) return unknown();
    Value v;
    v.kind = Value::String;
    v.text = s;
    return v;
}

Value classRef(std::string_view name) {
    Value v;
    v.kind = Value::ClassRef;
    v.text = name;
    return v;
}

Value newArray(std::vector<Value> items, Heap& heap) {
    // Sizes are read here because items is moved from below. The extra unit of work makes an empty
    // array cost something too.
    heap.bytes += sizeof(Node) + items.size() * sizeof(Value);
    heap.work += items.size() + 1;
    Value v;
    v.kind = Value::Array;
    // The value points at the node inside the heap, so the heap must outlive it and must not move
    // its nodes when more are added. Equality of arrays and objects rests on this address.
    v.node = &heap.nodes.emplace_back();
    v.node->items = std::move(items);
    return v;
}

Value newObject(std::vector<std::pair<std::string, Value>> members, Heap& heap) {
    heap.bytes += sizeof(Node);
    heap.work += members.size() + 1;
    Value v;
    v.kind = Value::Object;
    v.node = &heap.nodes.emplace_back();
    for (auto& member : members) {
        // Charged before the name is moved away, and also for a repeated name that adds no new
        // member.
        heap.bytes += sizeof(member) + member.first.size();
        auto& kept = v.node->members;
        // A repeated name keeps its first place in the order: a=1, b=2, a=3 ends as a=3, b=2.
        const auto same =
            std::find_if(kept.begin(), kept.end(), [&](const auto& m) { return m.first == member.first; });
        // A name given twice holds the later value.
        if (same != kept.end()) same->second = std::move(member.second);
        else kept.push_back(std::move(member));
    }
    return v;
}

// Empty when the number cannot be told, which differs from NaN, a certain result. Arrays and
// objects go through their text: [] becomes "" and then 0, [5] becomes 5, while [1,2] becomes
// "1,2" and then NaN.
std::optional<double> toNumber(const Value& v, Heap& heap) {
    switch (v.kind) {
    case Value::Undefined: return NAN;
    case Value::Null: return 0.0;
    case Value::Boolean:
    case Value::Number: return v.number;
    case Value::String:
        heap.work += v.text.size();
        return stringToNumber(v.text);
    case Value::Array:
    case Value::Object: {
        const std::optional<std::string> s = toString(v, heap);
        if (!s) return std::nullopt;
        return stringToNumber(*s);
    }
    default: return std::nullopt;
    }
}

std::optional<std::string> toString(const Value& v, Heap& heap) { return convertToString(v, heap, 0); }

// Needs no heap because arrays and objects are never converted: an empty array is true although
// its text is empty. Both zeros and NaN are false.
std::optional<bool> toBoolean(const Value& v) {
    switch (v.kind) {
    case Value::Unknown: return std::nullopt;
    case Value::Undefined:
    case Value::Null: return false;
    case Value::Boolean:
    case Value::Number: return v.number != 0 && !std::isnan(v.number);
    case Value::String: return !v.text.empty();
    default: return true;  // every object is true, whatever it holds
    }
}

std::optional<int32_t> toInt32(const Value& v, Heap& heap) {
    const std::optional<double> n = toNumber(v, heap);
    if (!n) return std::nullopt;
    return truncateToInt32(*n);
}

std::optional<uint32_t> toUint32(const Value& v, Heap& heap) {
    const std::optional<int32_t> n = toInt32(v, heap);
    if (!n) return std::nullopt;
    // The same 32 bits read without a sign, so -1 becomes 4294967295.
    return uint32_t(*n);
}

// Takes the shortest digits that read back as the same double, then places the decimal point
// itself. Empty when there are too many digits or the value would need an exponent.
std::optional<std::string> numberToString(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    // Covers -0 as well, which prints without its sign.
    if (n == 0) return "0";
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::scientific);
    const std::string_view text(buffer, size_t(r.ptr - buffer));
    const size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    // from_chars does not accept a leading plus, so that is stepped over; a minus is left for it
    // to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    const int k = int(digits.size());
    // For example, 0.1 + 0.2 needs the 17 digits of 0.30000000000000004 and is given up.
    if (k > kCertainDigits) return std::nullopt;
    const int point = exponent + 1;  // the value is 0.<digits> x 10^point
    std::string out = n < 0 ? "-" : "";
    // A whole number, padded with zeros: 1200 has digits "12" and point 4, so two zeros follow.
    if (point >= k && point <= 21) {
        out += digits;
        out.append(size_t(point - k), '0');
    } else if (point > 0 && point <= 21) {
        out += digits.substr(0, size_t(point));
        out += '.';
        out += digits.substr(size_t(point));
    } else if (point > -6 && point <= 0) {
        out += "0.";
        out.append(size_t(-point), '0');
        out += digits;
    } else {
        return std::nullopt;  // the exponent forms are printed differently by different players
    }
    return out;
}

// NaN means the text is certainly not a number; an empty result means its reading is not certain.
// The syntax is checked by hand first and only the accepted text reaches strtod.
std::optional<double> stringToNumber(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;  // which spaces count is not certain
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    // Blank text counts as zero, not as NaN.
    if (s.empty()) return 0.0;
    if (s == "Infinity" || s == "+Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double value = 0;
        for (char c : s.substr(2)) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            // One wrong digit spoils the whole text, so "0x1G" is NaN.
            if (digit < 0) return NAN;
            value = value * 16 + digit;
            if (value > kExactIntegers) return std::nullopt;
        }
        return value;
    }
    // [+-] (digits [. digits] | . digits) [(e|E) [+-] digits]
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    // Reached by signed hexadecimal such as "-0x10" and by a bare "0x", which the branch above
    // does not take.
    if (s.substr(i).starts_with("0x") || s.substr(i).starts_with("0X")) return std::nullopt;
    int significant = 0;
    bool anyDigit = false;
    bool leadingZero = false;
    // Reads a run of digits and moves i past it. The integer and fraction parts share the
    // counters, so the digit limit applies to both together.
    const auto digitsAt = [&](bool fraction) {
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Flags a zero followed by another digit in the integer part, as in "010"; "0.5" and
            // "0" do not count.
            if (!fraction && i == start && s[i] == '0' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')
                leadingZero = true;
            // Zeros before the first other digit are not significant: "0.0025" counts 2.
            if (significant > 0 || s[i] != '0') ++significant;
            ++i;
        }
        anyDigit = anyDigit || i > start;
    };
    digitsAt(false);
    if (i < s.size() && s[i] == '.') {
        ++i;
        digitsAt(true);
    }
    // At least one digit is needed on either side of the point, so "5." and ".5" pass while "."
    // and "+" are NaN.
    if (!anyDigit) return NAN;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start) return NAN;
    }
    if (i != s.size()) return NAN;
    // Comes after the syntax checks, so "010" is uncertain but "010x" is still plainly NaN.
    if (leadingZero || significant > kMaxReadDigits) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise. By itself it would
    // also accept "inf" or stop quietly at trailing text, hence the checks above.
    const std::string terminated(s);
    return std::strtod(terminated.c_str(), nullptr);
}

// Counts code units, not characters or bytes: U+1F600 takes four bytes in UTF-8 and counts as 2.
// Malformed text has no length.
std::optional<size_t> utf16Length(std::string_view s) {
    std::u16string units;
    if (!toUtf16(s, units)) return std::nullopt;
    return units.size();
}

Value add(const Value& a, const Value& b, Heap& heap) {
    const Value pa = toPrimitive(a, heap);
    const Value pb = toPrimitive(b, heap);
    if (!isPrimitive(pa) || !isPrimitive(pb)) return unknown();
    // An array or object has become a string by now, so it always joins as text: [1,2] + 3 gives
    // "1,23". Without a string both sides add as numbers, so null + 1 is 1.
    if (pa.kind == Value::String || pb.kind == Value::String) {
        const std::optional<std::string> left = toString(pa, heap);
        const std::optional<std::string> right = toString(pb, heap);
        // Capping the left size keeps the subtraction from wrapping below zero. The joined string
        // is built only after its size is known to fit or the right side is empty.
        if (!left || !right || right->size() > kMaxString - std::min(left->size(), kMaxString)) return unknown();
        return string(*left + *right, heap);
    }
    const std::optional<double> left = toNumber(pa, heap);
    const std::optional<double> right = toNumber(pb, heap);
    if (!left || !right) return unknown();
    return number(*left + *right);
}

std::optional<bool> looseEquals(const Value& a, const Value& b, Heap& heap) {
    if (!a.known() || !b.known()) return std::nullopt;
    const auto nothing = [](const Value& v) { return v.kind == Value::Undefined || v.kind == Value::Null; };
    const auto special = [](const Value& v) {
        return v.kind == Value::ClassRef || v.kind == Value::Self || v.kind == Value::Global;
    };
    // Undefined and null equal each other and nothing else, so null == 0 is false. This must come
    // before the conversion to numbers, where null would become 0.
    if (nothing(a) || nothing(b)) return nothing(a) && nothing(b);
    if (special(a) || special(b)) {
        // Two class references match by name. A different name or kind is left undecided instead
        // of being called unequal.
        if (a.kind == b.kind && (a.kind != Value::ClassRef || a.text == b.text)) return true;
        return std::nullopt;
    }
    // Two nodes are compared by identity, so separate arrays with the same items are not equal.
    if (a.isNode() && b.isNode()) return a.node == b.node;
    if (a.kind == Value::String && b.kind == Value::String) {
        heap.work += std::min(a.text.size(), b.text.size());
        return a.text == b.text;
    }
    // Booleans, numbers and strings meet as numbers; an object as its primitive.
    const Value pa = toPrimitive(a, heap);
    const Value pb = toPrimitive(b, heap);
    if (!pa.known() || !pb.known()) return std::nullopt;
    // Here at least one side was an array or object and is now text. The second call ends at the
    // string comparison above, so this recurses only once.
    if (pa.kind == Value::String && pb.kind == Value::String) return looseEquals(pa, pb, heap);
    const std::optional<double> na = toNumber(pa, heap);
    const std::optional<double> nb = toNumber(pb, heap);
    if (!na || !nb) return std::nullopt;
    return *na == *nb;
}

std::optional<bool> strictEquals(const Value& a, const Value& b) {
    // Must come first: two unknown values have the same kind and would otherwise reach the default
    // case as equal.
    if (!a.known() || !b.known()) return std::nullopt;
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case Value::Boolean:
    case Value::Number: return a.number == b.number;
    case Value::String: return a.text == b.text;
    case Value::Array:
    case Value::Object: return a.node == b.node;
    case Value::ClassRef: return a.text == b.text;
    default: return true;  // undefined, null, the object itself, the global object
    }
}

// Two strings compare as text and other pairs as numbers, so "10" is less than "9" but 10 is not
// less than "9". NaN gives Unordered, apart from NotLess, so that a caller that negates the answer
// for >= can still make it false.
Order compareLess(const Value& a, const Value& b, Heap& heap) {
    const Value pa = toPrimitive(a, heap);
    const Value pb = toPrimitive(b, heap);
    if (!isPrimitive(pa) || !isPrimitive(pb)) return Order::Unknown;
    if (pa.kind == Value::String && pb.kind == Value::String) {
        // Strings are ordered by their UTF-16 code units.
        std::u16string left, right;
        heap.work += pa.text.size() + pb.text.size();
        // Byte order would differ: U+FF5E sorts before U+1F600 in UTF-8, but 0xFF5E is larger than
        // the surrogate 0xD83D.
        if (!toUtf16(pa.text, left) || !toUtf16(pb.text, right)) return Order::Unknown;
        return left < right ? Order::Less : Order::NotLess;
    }
    const std::optional<double> na = toNumber(pa, heap);
    const std::optional<double> nb = toNumber(pb, heap);
    if (!na || !nb) return Order::Unknown;
    if (std::isnan(*na) || std::isnan(*nb)) return Order::Unordered;
    return *na < *nb ? Order::Less : Order::NotLess;
}

// Converts the arguments in order before looking at the name, so a single one that cannot be
// converted makes the result unknown, even one the function would ignore.
Value mathCall(std::string_view name, const std::vector<Value>& args, Heap& heap) {
    std::vector<double> x;
    for (const Value& a : args) {
        const std::optional<double> n = toNumber(a, heap);
        if (!n) return unknown();
        x.push_back(*n);
    }
    // Has to run before the padding below: an added NaN would win, and max(3) would no longer be
    // 3.
    if (name == "max" || name == "min") return number(extreme(x, name == "max"));
    // Missing arguments are undefined, which is NaN.
    while (x.size() < 2) x.push_back(NAN);
    using Unary = double (*)(double);
    // Plain function pointers; the lambdas pick the double overload of each library function. Only
    // the first argument is passed on.
    static constexpr std::pair<std::string_view, Unary> kUnary[] = {
        {"abs", [](double v) { return std::fabs(v); }},   {"acos", [](double v) { return std::acos(v); }},
        {"asin", [](double v) { return std::asin(v); }},  {"atan", [](double v) { return std::atan(v); }},
        {"ceil", [](double v) { return std::ceil(v); }},  {"cos", [](double v) { return std::cos(v); }},
        {"exp", [](double v) { return std::exp(v); }},    {"floor", [](double v) { return std::floor(v); }},
        {"log", [](double v) { return std::log(v); }},    {"round", roundHalfUp},
        {"sin", [](double v) { return std::sin(v); }},    {"sqrt", [](double v) { return std::sqrt(v); }},
        {"tan", [](double v) { return std::tan(v); }},
    };
    for (const auto& [fn, f] : kUnary)
        if (name == fn) return number(f(x[0]));
    if (name == "atan2") return number(std::atan2(x[0], x[1]));
    if (name == "pow") return number(power(x[0], x[1]));
    return unknown();  // random, and anything Math does not have
}

// An empty optional means the name is not a global function; an unknown value means the function
// exists but its result cannot be told.
std::optional<Value> globalCall(std::string_view name, const std::vector<Value>& args, Heap& heap) {
    const Value arg = args.empty() ? undefinedValue() : args[0];
    const auto numeric = [&](auto convert) -> Value {
        // No argument is not the same as undefined: Number() is 0, while Number(undefined) is NaN.
        if (args.empty()) return number(0);
        const auto n = convert(arg, heap);
        return n ? number(double(*n)) : unknown();
    };
    if (name == "int") return numeric(toInt32);
    if (name == "uint") return numeric(toUint32);
    if (name == "Number") return numeric(toNumber);
    if (name == "String") {
        // Likewise String() is empty, while String(undefined) is "undefined".
        if (args.empty()) return stringView("");
        std::optional<std::string> s = toString(arg, heap);
        return s ? string(std::move(*s), heap) : unknown();
    }
    if (name == "Boolean") {
        const std::optional<bool> b = toBoolean(arg);
        return b ? boolean(*b) : unknown();
    }
    if (name == "isNaN" || name == "isFinite") {
        const std::optional<double> n = toNumber(arg, heap);
        if (!n) return unknown();
        return boolean(name == "isNaN" ? std::isnan(*n) : std::isfinite(*n));
    }
    if (name == "trace") return undefinedValue();
    return std::nullopt;
}

// Holds the same names that globalCall handles; a name added to one must be added to the other.
bool isGlobalFunction(std::string_view name) {
    return name == "int" || name == "uint" || name == "Number" || name == "String" || name == "Boolean" ||
           name == "isNaN" || name == "isFinite" || name == "trace";
}

std::optional<double> builtinConstant(std::string_view className, std::string_view name) {
    struct Constant {
        std::string_view className;
        std::string_view name;
        double value;
    };
    // Looked up by class and name together, since MAX_VALUE and MIN_VALUE occur in several
    // classes. Number's MIN_VALUE is the smallest positive double, not the most negative number as
    // it is for int.
    static constexpr Constant kConstants[] = {
        {"Math", "E", 2.718281828459045},
        {"Math", "LN10", 2.302585092994046},
        {"Math", "LN2", 0.6931471805599453},
        {"Math", "LOG10E", 0.4342944819032518},
        {"Math", "LOG2E", 1.4426950408889634},
        {"Math", "PI", 3.141592653589793},
        {"Math", "SQRT1_2", 0.7071067811865476},
        {"Math", "SQRT2", 1.4142135623730951},
        {"Number", "MAX_VALUE", DBL_MAX},
        {"Number", "MIN_VALUE", 4.9406564584124654e-324},
        {"Number", "NaN", NAN},
        {"Number", "NEGATIVE_INFINITY", -INFINITY},
        {"Number", "POSITIVE_INFINITY", INFINITY},
        {"int", "MAX_VALUE", 2147483647.0},
        {"int", "MIN_VALUE", -2147483648.0},
        {"uint", "MAX_VALUE", 4294967295.0},
        {"uint", "MIN_VALUE", 0.0},
    };
    for (const Constant& c : kConstants)
        if (c.className == className && c.name == name) return c.value;
    return std::nullopt;
}

// The classes that have entries in the constant table above; keep the two in step.
bool isBuiltinClass(std::string_view name) {
    return name == "Math" || name == "Number" || name == "int" || name == "uint";
}

}  // namespace swfimport::eval
