#pragma once
// The values of the class-statics evaluator and what the bytecode's
// operators do to them. Each operation gives the result the virtual machine
// gives, or Unknown where the result cannot be known for sure (an operand is
// unknown, or the machine's result depends on details the evaluator does not
// reproduce); Unknown never turns into a known value again.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace swfimport::eval {

struct Node;

struct Value {
    enum Kind : uint8_t {
        Unknown,
        Undefined,
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object,
        ClassRef,  // a class named by getlex; `text` is its name
        Self,      // the class object in a static initialiser, the instance in a constructor
        Global,    // the global object: what findproperty gives for a global name
    };

    Kind kind = Unknown;
    double number = 0;      // Number; Boolean as 1 or 0
    std::string_view text;  // String, ClassRef: bytes of the block or of the heap
    Node* node = nullptr;   // Array, Object: held by the heap

    bool known() const { return kind != Unknown; }
    bool isNode() const { return kind == Array || kind == Object; }
};

// An array or an object. Nodes are shared as the machine shares them: a dup
// or a register holds the same node, and a change made through one is seen
// through all. They may nest without end and hold themselves.
struct Node {
    bool constructed = false;  // made by `new` of a class: holds its constructor's arguments
    bool opaque = false;       // possibly changed by code that was not followed: contents unknown
    std::vector<Value> items;                            // Array
    std::vector<std::pair<std::string, Value>> members;  // Object, in insertion order
};

// What the operations of one evaluation have made and done: it holds every
// node and computed string until the evaluation ends, and counts the work
// so that the evaluation can be bounded.
struct Heap {
    uint64_t work = 0;   // elements touched, bytes compared or copied
    uint64_t bytes = 0;  // memory made for nodes and strings
    std::deque<Node> nodes;
    std::deque<std::string> strings;
};

// Longer strings are never made: no table holds one.
constexpr size_t kMaxString = size_t(1) << 20;
// Arrays and objects nested deeper than this are never looked into.
constexpr int kMaxNesting = 48;

Value unknown();
Value undefinedValue();
Value nullValue();
Value boolean(bool b);
Value number(double n);
// A string kept by the heap, or a view of bytes that outlive the evaluation.
Value string(std::string s, Heap& heap);
Value stringView(std::string_view s);
Value classRef(std::string_view name);
Value newArray(std::vector<Value> items, Heap& heap);
Value newObject(std::vector<std::pair<std::string, Value>> members, Heap& heap);

// The conversions of the machine.
std::optional<double> toNumber(const Value& v, Heap& heap);
std::optional<std::string> toString(const Value& v, Heap& heap);
std::optional<bool> toBoolean(const Value& v);
std::optional<int32_t> toInt32(const Value& v, Heap& heap);
std::optional<uint32_t> toUint32(const Value& v, Heap& heap);

// A number as the machine prints it, where every printing of it agrees.
std::optional<std::string> numberToString(double n);
// A string read as a number, where the reading is certain.
std::optional<double> stringToNumber(std::string_view s);
// The length of a UTF-8 string in UTF-16 units.
std::optional<size_t> utf16Length(std::string_view s);

// add: concatenation when either side is (or converts to) a string, else the sum.
Value add(const Value& a, const Value& b, Heap& heap);
// == and ===.
std::optional<bool> looseEquals(const Value& a, const Value& b, Heap& heap);
std::optional<bool> strictEquals(const Value& a, const Value& b);

// a < b as the machine orders values: Unordered when either is NaN.
enum class Order { Unknown, Less, NotLess, Unordered };
Order compareLess(const Value& a, const Value& b, Heap& heap);

// Math.<name>(args) for the constant functions of Math; Unknown otherwise.
Value mathCall(std::string_view name, const std::vector<Value>& args, Heap& heap);
// The global conversion functions (int, uint, Number, String, Boolean, isNaN,
// isFinite) and trace; nullopt for any other name.
std::optional<Value> globalCall(std::string_view name, const std::vector<Value>& args, Heap& heap);
bool isGlobalFunction(std::string_view name);
// Math.PI, Number.MAX_VALUE, int.MIN_VALUE and the like.
std::optional<double> builtinConstant(std::string_view className, std::string_view name);
// Whether `name` is a class whose members the two functions above know.
bool isBuiltinClass(std::string_view name);

}  // namespace swfimport::eval
