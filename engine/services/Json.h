#pragma once
// JSON values, a lenient reader and a compact writer. Every JSON document the
// game program reads goes through parseJson: the game tables, text.json, the
// built-in language tables and the save files.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CompactList.h"
#include "CompactText.h"

namespace engine {

enum class JsonType : int32_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

class JsonValue;

// The members of an object, ordered by key, byte by byte as unsigned
// characters (the source order is not kept): one block of (key, value) pairs
// instead of a heap node per member. Reads like the std::map it stands for.
class JsonMembers {
public:
    using value_type = std::pair<std::string, JsonValue>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    size_t size() const noexcept { return list_.size(); }
    bool empty() const noexcept { return list_.empty(); }
    iterator begin() noexcept { return list_.begin(); }
    iterator end() noexcept { return list_.end(); }
    const_iterator begin() const noexcept { return list_.begin(); }
    const_iterator end() const noexcept { return list_.end(); }
    void clear() noexcept { list_.clear(); }

    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }
    // The member under `key`, made null when there was none.
    JsonValue& operator[](std::string_view key);
    // Adds the member unless the key is taken; the bool tells which.
    std::pair<iterator, bool> emplace(std::string key, JsonValue value);
    std::pair<iterator, bool> insert_or_assign(std::string key, JsonValue value);
    size_t erase(std::string_view key);

    // Takes members in any order; of members with equal keys the last one
    // stays. Replaces what was there.
    void assignUnordered(CompactList<value_type>&& members);

    // Defaulted below JsonValue, which comparing the members needs whole.
    friend bool operator==(const JsonMembers&, const JsonMembers&);

private:
    // The first member whose key is not below `key`.
    iterator lowerBound(std::string_view key);

    CompactList<value_type> list_;
};

// Holds every kind of content at once; `type` says which one is meant and the
// others stay empty. The default value is null. Setting `type` alone
// re-labels a value without clearing the other fields. A number or a string
// of up to 15 bytes is held in the value itself (48 bytes), and an array's
// elements or an object's members in one block of their own.
class JsonValue {
public:
    JsonType type = JsonType::Null;
    bool boolean = false;
    double number = 0;
    CompactText text;             // UTF-8 after escape decoding; may hold NUL bytes
    CompactList<JsonValue> items;  // in document order
    JsonMembers members;

    JsonValue() = default;
    JsonValue(const JsonValue&) = default;
    JsonValue& operator=(const JsonValue&) = default;
    // Moving takes all six fields and leaves the source a null value.
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue() = default;

    // Field by field, so a value holding NaN is unequal to itself.
    bool operator==(const JsonValue&) const = default;

    // The member stored under exactly `key`, or null (always null for a value
    // that is not an object).
    const JsonValue* find(std::string_view key) const;
    JsonValue* find(std::string_view key);

    static JsonValue fromBool(bool b);
    static JsonValue fromNumber(double x);
    static JsonValue fromString(std::string_view s);
};

inline bool operator==(const JsonMembers&, const JsonMembers&) = default;

// Resets `out` to null and reads the one value of `text` into it, white
// space allowed before and after it and nothing else. A UTF-8 byte order mark
// before it is passed over (as by the two readers below), and text in UTF-16
// or UTF-32 is refused with that reason. Numbers are read by strtod, so +1,
// .5, 0x10, inf and nan are numbers too; at most 64 arrays or objects may
// enclose a value. After false, `out` holds whatever was read so far and is
// of no use, and `why` (when given) says what was wrong.
bool parseJson(std::string_view text, JsonValue& out, std::string* why = nullptr);

// What can be read of a damaged document that begins as an object: `out`
// becomes an object of the top-level members that stand whole before the
// first fault (none when the text is no object). True when the whole object
// was read and nothing but white space follows it.
bool salvageJsonObject(std::string_view text, JsonValue& out);

// The object that is the whole of `text` with only the members of `keys`
// read: `out` becomes an object of those it holds. The values of the others
// are passed over by their brackets and strings alone, so what lies between
// them is not looked at; they may nest as deep as parseJson allows. False,
// with `out` of no use, when the text is no object, breaks off or goes on
// after it; `why` as parseJson's.
bool parseJsonMembers(std::string_view text, std::initializer_list<std::string_view> keys, JsonValue& out,
                      std::string* why = nullptr);

// The compact text of a value: no white space, members in key order, numbers
// with 17 significant digits.
std::string writeJson(const JsonValue& value);

// Lists of numbers as the user data stores them.
JsonValue numbersToJson(const std::vector<double>& list);
JsonValue numberRowsToJson(const std::vector<std::vector<double>>& rows);

// A number gives its value, a bool 1 or 0, anything else (null included) 0.
double jsonToNumber(const JsonValue* value);
// An array gives one number per element (through jsonToNumber), anything else
// an empty list.
std::vector<double> jsonToNumbers(const JsonValue* value);
// An array gives one row per element: an array element its numbers, any
// other element an empty row. Anything else gives no rows.
std::vector<std::vector<double>> jsonToNumberRows(const JsonValue* value);

}  // namespace engine
