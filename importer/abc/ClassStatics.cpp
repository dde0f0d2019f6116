// The evaluator of static initialisers and constructors: a stack machine
// over the bytecode that constant field initialisers compile to. It computes
// what the code stores in the class's fields the way the virtual machine
// would, or gives up on a field: a field whose value it cannot be sure of is
// left null, never given a guess.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "Abc.h"
#include "ClassEvaluation.h"

namespace swfimport {
namespace {

using eval::ClassEvaluation;
using eval::constructedClass;
using eval::isMethod;
using eval::kMaxNesting;
using eval::Node;
using eval::Value;

// Enough for any initialiser; a loop in one ends here instead of hanging the import.
constexpr int kMaxSteps = 999999;

// Setting an array element this far past its end is no table's doing.
constexpr size_t kMaxArrayGrowth = size_t(1) << 16;

// Registers from this index up are not held: reading one gives unknown, setlocal to one escapes
// the value, and kill and the local steps leave it alone.
constexpr size_t kRegisters = 256;

// Deeper class hierarchies than this are not followed for inherited fields.
constexpr size_t kMaxBaseClasses = 64;

// The runtime parts a multiname takes from the stack: a namespace, a name, or both.
int runtimeParts(uint8_t kind) {
    switch (kind) {
    case 0x0F: case 0x10: return 1;  // RTQName: the namespace
    case 0x11: case 0x12: return 2;  // RTQNameL: the name and the namespace
    case 0x1B: case 0x1C: return 1;  // MultinameL: the name
    default: return 0;
    }
}

// For the kinds that carry no value of their own, such as Global and Self in the code below.
Value kindOnly(Value::Kind kind) {
    Value v;
    v.kind = kind;
    return v;
}

// The kinds whose name itself is on the stack. 0x0F and 0x10 are left out: they take a namespace
// at run time, but their name is in the constant pool.
bool takesRuntimeName(uint8_t kind) { return kind == 0x11 || kind == 0x12 || kind == 0x1B || kind == 0x1C; }

// The position an array index names, when the name is one.
std::optional<size_t> arrayIndex(const Value& name) {
    double n = 0;
    if (name.kind == Value::Number) {
        n = name.number;
    } else if (name.kind == Value::String) {
        // Only the canonical spelling of a whole number names an element.
        const std::optional<double> parsed = eval::stringToNumber(name.text);
        // The number is spelled back and compared with the text. "3" parses to 3 and spells "3",
        // so it is element 3; "03" also parses to 3 but spells "3", so it is an ordinary property
        // name and gives nullopt.
        if (!parsed || eval::numberToString(*parsed) != std::string(name.text)) return std::nullopt;
        n = *parsed;
    } else {
        return std::nullopt;
    }
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused too. The largest index let through is 4294967294, one below the greatest length
    // an array can have; a fraction such as 1.5 fails the floor test.
    if (!(n >= 0 && n < 4294967295.0) || n != std::floor(n)) return std::nullopt;
    return size_t(n);
}

// The property name an instruction works on: its multiname's, or the one
// taken from the stack.
struct PropertyName {
    // False when the name came from the stack and could not be turned into a string. text is then
    // empty and stands for nothing, so callers must test this first.
    bool known = true;
    std::string text;
    // arrayIndex reads this and not text, so a number used as a key keeps its kind. popName fills
    // it for a constant name as well.
    Value runtime;  // the name as given at run time, when there is one
};

// One run of one method's code.
class MethodRun {
public:
    // Both arguments are kept by reference, and the reader points into the bytes of code, so they
    // must outlive the run.
    MethodRun(ClassEvaluation& cls, const std::vector<uint8_t>& code);
    void run();

private:
    // Go carries on at the reader's position. End stops and leaves the fields as the code has set
    // them so far. GiveUp stops through giveUp, because what would run next depends on a value
    // that is not known.
    enum class Next { Go, End, GiveUp };

    void giveUp(uint64_t at);
    Next execute(uint8_t op, uint64_t at);
    Next branch(bool taken, int32_t offset);
    Next jumpTo(int64_t target);
    Next conditional(uint8_t op, int32_t offset);
    Next lookupSwitch(uint64_t at);

    void push(Value v) { stack_.push_back(std::move(v)); }
    Value pop();
    std::vector<Value> popValues(uint32_t count);
    PropertyName popName(uint32_t multiname);

    Next arithmetic(uint8_t op);
    Next convert(uint8_t op);
    Next coerceTo(uint32_t type);
    Next localStep(uint32_t reg, bool increment, bool integer);
    Next getProperty(uint32_t multiname);
    Next setProperty(uint32_t multiname);
    Next callProperty(uint32_t multiname, uint32_t argc, bool pushResult);
    Next constructProperty(uint32_t multiname, uint32_t argc);
    Next newObject(uint32_t pairs);

    Value getFrom(const Value& receiver, const PropertyName& name);
    void setOn(const Value& receiver, const PropertyName& name, Value value);
    Value callOn(const Value& receiver, const std::string& name, std::vector<Value> args);

    ClassEvaluation& cls_;
    const std::vector<uint8_t>& code_;
    // Its position is the program counter: reading operands moves it on, and jumpTo sets it.
    AbcReader r_;
    // Operand stack, top at the back. Nodes in it can be shared with fields, registers and scopes,
    // so a change made through one holder shows in the others.
    std::vector<Value> stack_;
    // Innermost scope at the back; getscopeobject counts from the front, the outermost.
    std::vector<Value> scopes_;
    std::array<Value, kRegisters> registers_{};
};

MethodRun::MethodRun(ClassEvaluation& cls, const std::vector<uint8_t>& code) : cls_(cls), code_(code) {
    r_.data = code.data();
    r_.size = code.size();
    // Register 0 holds the object the code runs on; the others hold the
    // arguments, which are not known.
    registers_[0].kind = Value::Self;
}

// One instruction per turn. The step limit and the budget are tested before an instruction starts,
// and `at` is noted before execute moves the reader, so giveUp is told the position of the
// instruction itself and not a place among its operands.
void MethodRun::run() {
    for (int step = 0;; ++step) {
        if (r_.pos >= r_.size) return;
        const uint64_t at = r_.pos;
        if (step == kMaxSteps || cls_.overBudget()) return giveUp(at);
        // Every instruction costs one unit of work. Those that scan or copy more add their own
        // share, so a short loop over a long array also uses up the budget.
        ++cls_.heap().work;
        // An instruction whose operands are cut off is never run.
        AbcReader operands{r_.data, r_.size, at + 1};
        // The operands are walked on a second reader, which leaves r_ on the opcode. If they run
        // past the end of the code the run just stops, as it does at the end, and the fields keep
        // what was stored.
        operands.skipOperands(r_.data[at]);
        if (!operands.ok) return;
        // Reading the opcode here puts r_ on the first operand, which is where execute and the
        // handlers expect it.
        const Next next = execute(r_.readU8(), at);
        if (next == Next::GiveUp) return giveUp(at);
        if (next == Next::End || !r_.ok) return;
    }
}

// Cut short at `at`: what the rest of the code would do to the fields, and
// to the values it still holds, cannot be known.
void MethodRun::giveUp(uint64_t at) {
    cls_.giveUpAt(code_, at);
    for (const Value& v : stack_) cls_.escape(v);
    for (const Value& v : scopes_) cls_.escape(v);
    for (const Value& v : registers_) cls_.escape(v);
}

// An empty stack yields unknown and not an error. Code that pops more than it pushed therefore
// goes on with values that are not trusted as results.
Value MethodRun::pop() {
    if (stack_.empty()) return eval::unknown();
    Value v = std::move(stack_.back());
    stack_.pop_back();
    return v;
}

// In pushed order; values the stack does not hold are unknown, and a
// damaged count never makes more of them than the code could have pushed.
std::vector<Value> MethodRun::popValues(uint32_t count) {
    // With 3 values on the stack and 40 bytes of code, a count of a billion is cut to 43. The work
    // is charged after the cut, for what is really popped.
    const size_t n = std::min<size_t>(count, stack_.size() + code_.size());
    cls_.heap().work += n;
    std::vector<Value> values(n);
    // Filled from the back because the last value pushed comes off first: after pushing 1, 2, 3
    // the result is 1, 2, 3. When the stack is short, the gaps fall at the front, so two values
    // for a count of three give unknown, first, second.
    for (size_t i = n; i > 0; --i) values[i - 1] = pop();
    return values;
}

// Takes the runtime parts of the name off the stack, the name first and the namespace under it.
// Callers must already have popped what lies above, the arguments or the value to store, and must
// pop the receiver afterwards. An index outside the pool counts as kind 0, which takes nothing
// from the stack.
PropertyName MethodRun::popName(uint32_t multiname) {
    PropertyName name;
    const Abc& abc = cls_.abc();
    const uint8_t kind = multiname < abc.multinames.size() ? abc.multinames[multiname].kind : 0;
    const int parts = runtimeParts(kind);
    if (takesRuntimeName(kind)) {
        name.runtime = pop();
        if (parts == 2) pop();  // the namespace
        // The conversion may fail for a value that is not known. The parts have been popped by
        // then, so the stack depth is right whether or not the name is.
        std::optional<std::string> text = eval::toString(name.runtime, cls_.heap());
        name.known = text.has_value();
        if (text) name.text = std::move(*text);
    } else {
        if (parts == 1) pop();  // the namespace
        name.text = abc.multinameName(multiname);
        // Needed for arrays: arrayIndex looks at runtime alone, and a constant name has to reach
        // it as a string.
        name.runtime = eval::stringView(abc.multinameName(multiname));
    }
    return name;
}

MethodRun::Next MethodRun::jumpTo(int64_t target) {
    // A target equal to the size is let through; run then finds nothing left to read and returns,
    // as if the code had ended there.
    if (target < 0 || uint64_t(target) > r_.size) return Next::End;  // no verified code jumps there
    r_.pos = uint64_t(target);
    return Next::Go;
}

// The offset counts from the end of the instruction, so r_ must already be past the operands. A
// branch at 10 takes one byte of opcode and three of offset; with an offset of 6 it lands at 14 +
// 6 = 20.
MethodRun::Next MethodRun::branch(bool taken, int32_t offset) {
    return taken ? jumpTo(int64_t(r_.pos) + offset) : Next::Go;
}

// Pops the operands and decides the branch. When the outcome cannot be known the run gives up:
// taking either path could store values that the real code would not.
MethodRun::Next MethodRun::conditional(uint8_t op, int32_t offset) {
    eval::Heap& heap = cls_.heap();
    if (op == 0x11 || op == 0x12) {  // iftrue, iffalse
        const std::optional<bool> truth = eval::toBoolean(pop());
        if (!truth) return Next::GiveUp;
        // iftrue jumps on true and iffalse on false, so the branch is taken when the value equals
        // "this is iftrue".
        return branch(*truth == (op == 0x11), offset);
    }
    // The right operand was pushed last and so comes off first. Swapping these two lines would
    // turn every ordering test round.
    const Value right = pop();
    const Value left = pop();
    std::optional<bool> result;
    const auto less = [&](const Value& a, const Value& b) -> std::optional<bool> {
        const eval::Order o = eval::compareLess(a, b, heap);
        if (o == eval::Order::Unknown) return std::nullopt;
        return o == eval::Order::Less;
    };
    // a <= b is "not b < a", and a >= b "not a < b", both false when unordered.
    const auto notLess = [&](const Value& a, const Value& b) -> std::optional<bool> {
        const eval::Order o = eval::compareLess(a, b, heap);
        if (o == eval::Order::Unknown) return std::nullopt;
        return o == eval::Order::NotLess;
    };
    // ifnlt and ifge are not the same test. With 1 and NaN, less is false, so ifnlt, which negates
    // it, jumps; for ifge, notLess is false as well, because the pair is unordered, and it does
    // not jump. The other three pairs differ in the same way.
    switch (op) {
    case 0x0C: result = less(left, right); break;      // ifnlt
    case 0x0D: result = notLess(right, left); break;   // ifnle
    case 0x0E: result = less(right, left); break;      // ifngt
    case 0x0F: result = notLess(left, right); break;   // ifnge
    case 0x13: case 0x14: result = eval::looseEquals(left, right, heap); break;
    case 0x15: result = less(left, right); break;      // iflt
    case 0x16: result = notLess(right, left); break;   // ifle
    case 0x17: result = less(right, left); break;      // ifgt
    case 0x18: result = notLess(left, right); break;   // ifge
    default: result = eval::strictEquals(left, right); break;  // 0x19, 0x1A
    }
    if (!result) return Next::GiveUp;
    const bool negated = op == 0x0C || op == 0x0D || op == 0x0E || op == 0x0F || op == 0x14 || op == 0x1A;
    // The inequality works as an exclusive or, turning the result round for the negated opcodes.
    // For ifne with 1 and 1, result and negated are both true, so there is no jump; with 1 and 2
    // the result is false and the jump is taken.
    return branch(*result != negated, offset);
}

// Its offsets count from the instruction's own position.
MethodRun::Next MethodRun::lookupSwitch(uint64_t at) {
    // The count read after the default offset is the index of the last entry, not the number of
    // entries, so a count of 2 is followed by three offsets.
    const int32_t fallback = r_.readS24();
    const uint32_t cases = r_.readU30();
    if (!r_.ok) return Next::End;
    const Value index = pop();
    if (index.kind != Value::Number) return Next::GiveUp;
    int32_t offset = fallback;
    // The count itself is a valid index, hence <=. A negative, fractional or too large index, or
    // NaN, fails the test and takes the default offset; that is a known outcome and no reason to
    // give up.
    if (index.number >= 0 && index.number <= double(cases) && index.number == std::floor(index.number)) {
        // Entries are three bytes each and start at the reader's present position. For index 1 the
        // entry begins 3 bytes on. Reading it moves r_, which does not matter, as the jump below
        // is made from `at`.
        const uint64_t entry = r_.pos + uint64_t(index.number) * 3;
        if (entry + 3 > r_.size) return Next::End;
        r_.pos = entry;
        offset = r_.readS24();
    }
    return jumpTo(int64_t(at) + offset);
}

// Pops two operands and pushes one result. An operand that cannot be converted makes the result
// unknown but does not end the run, since the path through the code does not depend on it yet; a
// later branch on that result gives up.
MethodRun::Next MethodRun::arithmetic(uint8_t op) {
    eval::Heap& heap = cls_.heap();
    const Value b = pop();
    const Value a = pop();
    const auto numbers = [&](auto f) {
        const std::optional<double> x = eval::toNumber(a, heap);
        const std::optional<double> y = eval::toNumber(b, heap);
        push(x && y ? eval::number(f(*x, *y)) : eval::unknown());
        return Next::Go;
    };
    // For the operators that work on 32-bit integers. The result of f is widened to double from
    // its own type, which is what lets the unsigned shift return values above 2147483647.
    const auto ints = [&](auto f) {
        const std::optional<int32_t> x = eval::toInt32(a, heap);
        const std::optional<int32_t> y = eval::toInt32(b, heap);
        push(x && y ? eval::number(double(f(*x, *y))) : eval::unknown());
        return Next::Go;
    };
    const auto truth = [&](std::optional<bool> result) {
        push(result ? eval::boolean(*result) : eval::unknown());
        return Next::Go;
    };
    // Unknown is kept apart from false: it pushes unknown. An unordered pair, one with NaN, equals
    // neither Less nor NotLess and so gives false for all four orderings.
    const auto order = [&](const Value& x, const Value& y, bool wantLess) {
        const eval::Order o = eval::compareLess(x, y, heap);
        if (o == eval::Order::Unknown) return truth(std::nullopt);
        return truth(wantLess ? o == eval::Order::Less : o == eval::Order::NotLess);
    };
    // Keeps the low 32 bits, as the integer instructions do. The sum or product is worked out in
    // 64 bits first, because signed overflow in 32 bits is undefined in C++: 2147483647 + 1
    // becomes 2147483648 and wraps to -2147483648.
    const auto wrap = [](int64_t v) { return int32_t(uint32_t(uint64_t(v))); };
    switch (op) {
    case 0xA0: push(eval::add(a, b, heap)); return Next::Go;
    case 0xA1: return numbers([](double x, double y) { return x - y; });
    case 0xA2: return numbers([](double x, double y) { return x * y; });
    case 0xA3: return numbers([](double x, double y) { return x / y; });
    // fmod keeps the sign of the dividend, as the language's % does: -7 % 3 is -1. A zero divisor
    // gives NaN.
    case 0xA4: return numbers([](double x, double y) { return std::fmod(x, y); });
    // The count is taken modulo 32, so 1 << 33 is 1 << 1, or 2. The shift is done unsigned so that
    // bits may move into the sign bit, and wrap then reads them as signed.
    case 0xA5: return ints([&](int32_t x, int32_t y) { return wrap(int64_t(uint32_t(x) << (uint32_t(y) & 31))); });
    case 0xA6: return ints([](int32_t x, int32_t y) { return x >> (uint32_t(y) & 31); });
    // Unsigned result: -1 >>> 0 is 4294967295, where the signed shift above gives -1.
    case 0xA7: return ints([](int32_t x, int32_t y) { return uint32_t(x) >> (uint32_t(y) & 31); });
    case 0xA8: return ints([](int32_t x, int32_t y) { return x & y; });
    case 0xA9: return ints([](int32_t x, int32_t y) { return x | y; });
    case 0xAA: return ints([](int32_t x, int32_t y) { return x ^ y; });
    case 0xAB: return truth(eval::looseEquals(a, b, heap));
    case 0xAC: return truth(eval::strictEquals(a, b));
    case 0xAD: return order(a, b, true);   // lessthan
    case 0xAE: return order(b, a, false);  // lessequals: not b < a
    case 0xAF: return order(b, a, true);   // greaterthan: b < a
    case 0xB0: return order(a, b, false);  // greaterequals: not a < b
    case 0xC5: return ints([&](int32_t x, int32_t y) { return wrap(int64_t(x) + y); });
    case 0xC6: return ints([&](int32_t x, int32_t y) { return wrap(int64_t(x) - y); });
    // The 64-bit product cannot overflow for 32-bit factors: 65536 * 65536 is 4294967296, whose
    // low 32 bits are 0.
    default: return ints([&](int32_t x, int32_t y) { return wrap(int64_t(x) * y); });  // 0xC7 multiply_i
    }
}

// The one-operand conversions and operators.
MethodRun::Next MethodRun::convert(uint8_t op) {
    eval::Heap& heap = cls_.heap();
    const Value v = pop();
    const bool nothing = v.kind == Value::Undefined || v.kind == Value::Null;
    // Takes the converter as an argument so that the signed, unsigned and floating conversions
    // share one path; each result fits in a double exactly.
    const auto asNumber = [&](auto convert) {
        const auto n = convert(v, heap);
        push(n ? eval::number(double(*n)) : eval::unknown());
        return Next::Go;
    };
    // f works on 64 bits and its result is cut to 32 afterwards. negate_i of -2147483648 makes
    // 2147483648, which wraps back to -2147483648 without overflowing on the way.
    const auto asInt = [&](auto f) {
        const std::optional<int32_t> n = eval::toInt32(v, heap);
        push(n ? eval::number(double(int32_t(uint32_t(f(int64_t(*n)))))) : eval::unknown());
        return Next::Go;
    };
    const auto asString = [&]() {
        std::optional<std::string> s = eval::toString(v, heap);
        push(s ? eval::string(std::move(*s), heap) : eval::unknown());
        return Next::Go;
    };
    switch (op) {
    case 0x70:  // convert_s
        return asString();
    case 0x85:  // coerce_s: null and undefined stay null
        // This test has to come before asString. convert_s, just above, has no such case and sends
        // null and undefined to toString like other values.
        if (nothing) {
            push(eval::nullValue());
            return Next::Go;
        }
        return asString();
    case 0x73:  // convert_i
    case 0x83:  // coerce_i
        return asNumber(eval::toInt32);
    case 0x74:  // convert_u
    case 0x88:  // coerce_u
        return asNumber(eval::toUint32);
    case 0x75:  // convert_d
    case 0x84:  // coerce_d
        return asNumber(eval::toNumber);
    case 0x76:  // convert_b
    case 0x81:  // coerce_b
    case 0x96: {  // not
        const std::optional<bool> b = eval::toBoolean(v);
        // Three opcodes share this case: the two conversions push the truth value as it is, and
        // `not` pushes its opposite.
        push(b ? eval::boolean(op == 0x96 ? !*b : *b) : eval::unknown());
        return Next::Go;
    }
    case 0x77:  // convert_o: null and undefined throw
        push(nothing ? eval::unknown() : v);
        return Next::Go;
    case 0x89:  // coerce_o
        push(v.kind == Value::Undefined ? eval::nullValue() : v);
        return Next::Go;
    case 0x82:  // coerce_a
        push(v);
        return Next::Go;
    case 0x90: {  // negate
        const std::optional<double> n = eval::toNumber(v, heap);
        push(n ? eval::number(-*n) : eval::unknown());
        return Next::Go;
    }
    case 0x91:  // increment
    case 0x93: {  // decrement
        const std::optional<double> n = eval::toNumber(v, heap);
        // Done on doubles and so not wrapped: 2147483647 becomes 2147483648 here, while
        // increment_i below makes it -2147483648.
        push(n ? eval::number(*n + (op == 0x91 ? 1 : -1)) : eval::unknown());
        return Next::Go;
    }
    case 0x97: return asInt([](int64_t x) { return ~x; });       // bitnot
    case 0xC0: return asInt([](int64_t x) { return x + 1; });    // increment_i
    case 0xC1: return asInt([](int64_t x) { return x - 1; });    // decrement_i
    case 0xC4: return asInt([](int64_t x) { return -x; });       // negate_i
    // The sign extensions read the low 1, 8 or 16 bits as a signed number. For one bit, 1 becomes
    // -1 and 0 stays 0; for eight bits, 255 becomes -1 and 127 stays 127.
    case 0x50: return asInt([](int64_t x) { return -(x & 1); });            // sxi1
    case 0x51: return asInt([](int64_t x) { return int64_t(int8_t(x)); });  // sxi8
    case 0x52: return asInt([](int64_t x) { return int64_t(int16_t(x)); }); // sxi16
    default: {  // typeof
        const char* name = nullptr;
        switch (v.kind) {
        case Value::Undefined: name = "undefined"; break;
        case Value::Boolean: name = "boolean"; break;
        case Value::Number: name = "number"; break;
        case Value::String: name = "string"; break;
        case Value::Null: case Value::Array: case Value::Object: name = "object"; break;
        // The object the code runs on, class references, the global object and unknown values have
        // no case; name stays null for them and the result is unknown.
        default: break;
        }
        push(name ? eval::stringView(name) : eval::unknown());
        return Next::Go;
    }
    }
}

// Coerces the top of the stack to a named type. The built-in types are handed to convert under the
// opcode that does the same coercion, which then does the popping itself; the other types are
// dealt with below.
MethodRun::Next MethodRun::coerceTo(uint32_t type) {
    const Abc& abc = cls_.abc();
    const std::string_view name = abc.multinameName(type);
    // Without this test a class named "int" or "String" in some package would be taken for the
    // built-in type.
    if (abc.multinameNamespace(type).empty()) {
        if (name == "int") return convert(0x83);
        if (name == "uint") return convert(0x88);
        if (name == "Number") return convert(0x84);
        if (name == "Boolean") return convert(0x81);
        if (name == "String") return convert(0x85);
        if (name == "Object") return convert(0x89);
    }
    Value v = pop();
    // Null and undefined become null for a class type. Other values pass when their class is known
    // to bear the type's name: an array literal for Array, or a constructed object for its own
    // class. Class hierarchies are not looked at here, so an object coerced to one of its base
    // classes becomes unknown.
    if (v.kind == Value::Undefined || v.kind == Value::Null) push(eval::nullValue());
    else if (v.kind == Value::Array && !v.node->constructed && name == "Array") push(std::move(v));
    else if (!constructedClass(v).empty() && constructedClass(v) == name) push(std::move(v));
    else push(eval::unknown());
    return Next::Go;
}

// Steps a register in place and leaves the stack alone. The integer form wraps at 32 bits; the
// other works on a double and does not.
MethodRun::Next MethodRun::localStep(uint32_t reg, bool increment, bool integer) {
    if (reg >= kRegisters) return Next::Go;
    Value& slot = registers_[reg];
    if (integer) {
        const std::optional<int32_t> n = eval::toInt32(slot, cls_.heap());
        slot = n ? eval::number(double(int32_t(uint32_t(int64_t(*n) + (increment ? 1 : -1))))) : eval::unknown();
    } else {
        const std::optional<double> n = eval::toNumber(slot, cls_.heap());
        slot = n ? eval::number(*n + (increment ? 1 : -1)) : eval::unknown();
    }
    return Next::Go;
}

// Reads a property, or gives unknown where the value cannot be told. The name must already be off
// the stack, and the receiver is not changed by the lookup itself.
Value MethodRun::getFrom(const Value& receiver, const PropertyName& name) {
    eval::Heap& heap = cls_.heap();
    if (!name.known) return eval::unknown();
    switch (receiver.kind) {
    case Value::Self:
        // Reading through a getter runs code that may change fields, so callMethods has to come
        // before the field is read.
        if (cls_.findTrait(name.text, [](const Abc::Trait& t) { return t.type() == Abc::Getter; }))
            cls_.callMethods(name.text);
        return cls_.isField(name.text) ? cls_.readField(name.text) : eval::unknown();
    case Value::ClassRef:
        // A reference to the class under evaluation reads the same fields as the object itself, so
        // static and instance fields share one lookup by name.
        if (cls_.isClassName(receiver.text)) return cls_.isField(name.text) ? cls_.readField(name.text) : eval::unknown();
        // The constants of a built-in class hold only while the block has no class of that name;
        // one that does shadows the built-in and is looked up below.
        if (eval::isBuiltinClass(receiver.text) && !cls_.definesClass(receiver.text)) {
            const std::optional<double> constant = eval::builtinConstant(receiver.text, name.text);
            return constant ? eval::number(*constant) : eval::unknown();
        }
        return cls_.otherClassConstant(receiver.text, name.text);
    case Value::String:
        if (name.text == "length") {
            heap.work += receiver.text.size();
            // The length is counted in UTF-16 units, so it cannot be taken from the size of text;
            // the work charged is for scanning the text.
            const std::optional<size_t> length = eval::utf16Length(receiver.text);
            return length ? eval::number(double(*length)) : eval::unknown();
        }
        return eval::unknown();
    case Value::Array: {
        const Node& node = *receiver.node;
        // A constructed node stands for an object of some class. The array that a Rectangle
        // becomes holds its arguments, so its length and elements must not be read as if the code
        // had an array.
        if (node.opaque || node.constructed) return eval::unknown();
        if (name.text == "length") return eval::number(double(node.items.size()));
        const std::optional<size_t> index = arrayIndex(name.runtime);
        if (!index) return eval::unknown();
        // An index past the end reads as undefined, which is a known value; a name that is no
        // index gives unknown above.
        return *index < node.items.size() ? node.items[*index] : eval::undefinedValue();
    }
    case Value::Object: {
        const Node& node = *receiver.node;
        if (node.opaque || node.constructed) return eval::unknown();
        heap.work += node.members.size();
        for (const auto& [member, value] : node.members)
            if (member == name.text) return value;
        return eval::unknown();  // it may be one the object inherits
    }
    default:
        return eval::unknown();
    }
}

// Stores a property. A store on the class or its object goes to the fields, one on a literal whose
// contents are followed changes its node in place, and one on anything else escapes both receiver
// and value.
void MethodRun::setOn(const Value& receiver, const PropertyName& name, Value value) {
    eval::Heap& heap = cls_.heap();
    const bool own = receiver.kind == Value::Self || (receiver.kind == Value::ClassRef && cls_.isClassName(receiver.text));
    if (own) {
        if (!name.known) {
            // The store may have hit any field, so none of them can keep its value.
            cls_.forgetAllFields();  // this[name] with a name that cannot be known
            cls_.escape(value);
            return;
        }
        // A setter is code and may change other fields, so it is accounted for before the value is
        // stored under the name.
        if (cls_.findTrait(name.text, [](const Abc::Trait& t) { return t.type() == Abc::Setter; }))
            cls_.callMethods(name.text);
        cls_.storeField(name.text, std::move(value));
        return;
    }
    if (receiver.isNode() && !receiver.node->opaque && !receiver.node->constructed && name.known) {
        Node& node = *receiver.node;
        if (receiver.kind == Value::Array) {
            const std::optional<size_t> index = arrayIndex(name.runtime);
            // The limit counts from the present end: an array of 3 accepts an index up to 3 +
            // 65536 = 65539. A larger index, or a name that is no index, falls through to the
            // escapes at the end.
            if (index && *index <= node.items.size() + kMaxArrayGrowth) {
                if (*index >= node.items.size()) {
                    // Storing at index 5 in an array of 3 adds 5 + 1 - 3 = 3 elements, filled with
                    // undefined. Both charges have to be made before the resize, which changes the
                    // size they are worked out from.
                    heap.bytes += (*index + 1 - node.items.size()) * sizeof(Value);
                    heap.work += *index + 1 - node.items.size();
                    node.items.resize(*index + 1, eval::undefinedValue());
                }
                node.items[*index] = std::move(value);
                return;
            }
        } else {
            heap.work += node.members.size();
            for (auto& [member, held] : node.members) {
                if (member == name.text) {
                    held = std::move(value);
                    return;
                }
            }
            // sizeof does not evaluate its operand, so members[0] is fine here even when the
            // object has no members yet.
            heap.bytes += sizeof(node.members[0]) + name.text.size();
            node.members.emplace_back(name.text, std::move(value));
            return;
        }
    }
    // Anything else: the receiver or the value may now hold what is not followed.
    cls_.escape(receiver);
    cls_.escape(value);
}

// Works out a call whose name is known. Branches that can compute the result return it; all others
// reach the end, where the arguments escape, since the code called may keep or change them, and
// the result is unknown.
Value MethodRun::callOn(const Value& receiver, const std::string& name, std::vector<Value> args) {
    eval::Heap& heap = cls_.heap();
    const bool own = receiver.kind == Value::Self || (receiver.kind == Value::ClassRef && cls_.isClassName(receiver.text));
    if (own && cls_.findTrait(name, isMethod)) {
        // The method's effect on the fields is accounted for, but its return value is not
        // followed.
        cls_.callMethods(name);
    } else if (receiver.kind == Value::Global) {
        // Without a result from globalCall the call is treated like any other unknown one, and the
        // arguments escape below.
        if (std::optional<Value> result = eval::globalCall(name, args, heap)) return *result;
    } else if (receiver.kind == Value::ClassRef && receiver.text == "Math" && !cls_.definesClass("Math")) {
        return eval::mathCall(name, args, heap);
    } else if (receiver.kind == Value::Array && !receiver.node->opaque && !receiver.node->constructed && name == "push") {
        Node& node = *receiver.node;
        heap.bytes += args.size() * sizeof(Value);
        heap.work += args.size();
        for (Value& a : args) node.items.push_back(std::move(a));
        // The new length, which is what push returns in the language.
        return eval::number(double(node.items.size()));
    } else {
        cls_.escape(receiver);
    }
    for (const Value& a : args) cls_.escape(a);
    return eval::unknown();
}

MethodRun::Next MethodRun::getProperty(uint32_t multiname) {
    // The name lies above the receiver, so it must come off first, with any runtime parts it has.
    const PropertyName name = popName(multiname);
    const Value receiver = pop();
    push(getFrom(receiver, name));
    return Next::Go;
}

MethodRun::Next MethodRun::setProperty(uint32_t multiname) {
    // The stack holds receiver, name parts and value, the value on top; the three pops have to
    // follow that order.
    Value value = pop();
    const PropertyName name = popName(multiname);
    const Value receiver = pop();
    setOn(receiver, name, std::move(value));
    return Next::Go;
}

MethodRun::Next MethodRun::callProperty(uint32_t multiname, uint32_t argc, bool pushResult) {
    // Arguments lie on top, then the name parts, then the receiver.
    std::vector<Value> args = popValues(argc);
    const PropertyName name = popName(multiname);
    const Value receiver = pop();
    // The arguments are moved out only when the name is known, so in the other case they are still
    // here for the loop below to escape.
    Value result = name.known ? callOn(receiver, name.text, std::move(args)) : eval::unknown();
    if (!name.known) {
        cls_.escape(receiver);
        for (const Value& a : args) cls_.escape(a);
        // An unknown name called on the object itself may be any of its methods, and these may
        // store to any field.
        if (receiver.kind == Value::Self) cls_.forgetAllFields();
    }
    // callpropvoid leaves nothing on the stack; a value pushed for it would shift everything the
    // code uses afterwards.
    if (pushResult) push(std::move(result));
    return Next::Go;
}

// new C(args): a Rectangle of numbers is the array of its four numbers, an
// Array or Object the literal it makes, any other class an object naming
// the class and its arguments.
MethodRun::Next MethodRun::constructProperty(uint32_t multiname, uint32_t argc) {
    eval::Heap& heap = cls_.heap();
    // Has to be worked out before popValues takes the arguments away. With fewer values than argc
    // some arguments would be made up, and then no object is built from them.
    const bool complete = argc <= stack_.size();
    std::vector<Value> args = popValues(argc);
    const PropertyName name = popName(multiname);
    pop();  // the receiver
    if (!name.known || !complete) {
        for (const Value& a : args) cls_.escape(a);
        push(eval::unknown());
        return Next::Go;
    }
    const std::string& className = name.text;
    // A class of this name in the block replaces the built-in one, and its constructor may do
    // something else entirely.
    const bool global = !cls_.definesClass(className);
    if (global && className == "Array") {
        // A single number is a length and not an element: new Array(3) makes three undefined
        // elements, while new Array(3, 4) makes the array 3, 4.
        if (args.size() == 1 && args[0].kind == Value::Number) {
            const double n = args[0].number;
            // Negative, fractional and very large lengths give unknown. NaN passes the first two
            // tests but differs from its own floor, so it is caught by the third.
            if (n < 0 || n > double(kMaxArrayGrowth) || n != std::floor(n)) push(eval::unknown());
            else push(eval::newArray(std::vector<Value>(size_t(n), eval::undefinedValue()), heap));
            return Next::Go;
        }
        push(eval::newArray(std::move(args), heap));
        return Next::Go;
    }
    if (global && className == "Object" && args.empty()) {
        push(eval::newObject({}, heap));
        return Next::Go;
    }
    Value made;
    if (className == "Rectangle") {
        bool numbers = true;
        for (const Value& a : args) numbers = numbers && a.kind == Value::Number;
        if (!numbers) {
            push(eval::unknown());
            return Next::Go;
        }
        made = eval::newArray(std::move(args), heap);
    } else {
        // new Point(1, 2) becomes an object with "new" set to "Point" and "args" to the array 1,
        // 2.
        std::vector<std::pair<std::string, Value>> members;
        members.emplace_back("new", eval::string(className, heap));
        members.emplace_back("args", eval::newArray(std::move(args), heap));
        made = eval::newObject(std::move(members), heap);
    }
    // The mark keeps getFrom and setOn from treating the node as a literal. Without it, reading
    // the property "args" of the object would return the list made up above.
    made.node->constructed = true;
    push(std::move(made));
    return Next::Go;
}

MethodRun::Next MethodRun::newObject(uint32_t pairs) {
    eval::Heap& heap = cls_.heap();
    // The doubling would overflow for a count above half the range, so such a count is replaced by
    // the largest one, which popValues then cuts down.
    std::vector<Value> values = popValues(pairs > UINT32_MAX / 2 ? UINT32_MAX : pairs * 2);
    // A count that was cut down can be odd. Padding at the front keeps the pairs lined up with the
    // top of the stack, where the real values are: name "a" and value 1 stay together, and the
    // stray value gets an unknown name.
    if (values.size() % 2 != 0) values.insert(values.begin(), eval::unknown());
    std::vector<std::pair<std::string, Value>> members;
    for (size_t i = 0; i < values.size(); i += 2) {
        std::optional<std::string> name = eval::toString(values[i], heap);
        if (!name) {
            for (const Value& v : values) cls_.escape(v);
            push(eval::unknown());
            return Next::Go;
        }
        members.emplace_back(std::move(*name), std::move(values[i + 1]));
    }
    push(eval::newObject(std::move(members), heap));
    return Next::Go;
}

// Runs one instruction, with r_ on its first operand. Instructions whose result is not followed
// still read their operands and pop and push as many values as they should; otherwise the next
// opcode would be read from the wrong byte, or later instructions would take the wrong values.
MethodRun::Next MethodRun::execute(uint8_t op, uint64_t at) {
    const auto u30 = [&] { return r_.readU30(); };
    switch (op) {
    case 0x02: case 0x09: case 0x01:  // nop, label, bkpt
    case 0xEF: case 0xF0: case 0xF1:  // debug, debugline, debugfile
    case 0x06:                        // dxns
        r_.skipOperands(op);
        return Next::Go;
    case 0x03:  // throw
    case 0x47:  // returnvoid
    case 0x48:  // returnvalue
        return Next::End;
    case 0x24: {  // pushbyte
        // The operand byte is signed: 0xFF pushes -1.
        const int8_t value = int8_t(r_.readU8());
        push(eval::number(value));
        return Next::Go;
    }
    case 0x25: {  // pushshort
        // The operand is stored as a variable-length number, of which the low 16 bits count, read
        // as signed: 65535 pushes -1.
        const int16_t value = int16_t(uint16_t(u30()));
        push(eval::number(value));
        return Next::Go;
    }
    case 0x26: case 0x27: push(eval::boolean(op == 0x26)); return Next::Go;  // pushtrue, pushfalse
    case 0x20: push(eval::nullValue()); return Next::Go;                     // pushnull
    case 0x21: push(eval::undefinedValue()); return Next::Go;                // pushundefined
    case 0x28: push(eval::number(NAN)); return Next::Go;                     // pushnan
    case 0x2C: {  // pushstring
        const uint32_t index = u30();
        const Abc& abc = cls_.abc();
        // An index outside the string pool pushes unknown, so the stack keeps its depth.
        push(index < abc.strings.size() ? eval::stringView(abc.strings[index]) : eval::unknown());
        return Next::Go;
    }
    case 0x2D: case 0x2E: case 0x2F: {  // pushint, pushuint, pushdouble
        const AbcValue v = cls_.abc().constantValue(u30(), op == 0x2D ? 0x03 : op == 0x2E ? 0x04 : 0x06);
        push(v.kind == AbcValue::Number ? eval::number(v.number) : eval::unknown());
        return Next::Go;
    }
    // The operand is read though it is not used, because r_ must end up on the next opcode.
    case 0x31: u30(); push(eval::unknown()); return Next::Go;  // pushnamespace
    case 0x29: pop(); return Next::Go;                         // pop
    case 0x2A:                                                 // dup: the same value, shared
        push(stack_.empty() ? eval::unknown() : stack_.back());
        return Next::Go;
    case 0x2B: {  // swap
        Value top = pop();
        Value under = pop();
        push(std::move(top));
        push(std::move(under));
        return Next::Go;
    }
    case 0x30: case 0x1C: scopes_.push_back(pop()); return Next::Go;  // pushscope, pushwith
    case 0x1D: if (!scopes_.empty()) scopes_.pop_back(); return Next::Go;  // popscope
    case 0x64: push(kindOnly(Value::Global)); return Next::Go;  // getglobalscope
    case 0x65: {  // getscopeobject
        const uint32_t index = u30();
        push(index < scopes_.size() ? scopes_[index] : eval::unknown());
        return Next::Go;
    }
    case 0x62: {  // getlocal
        const uint32_t index = u30();
        push(index < kRegisters ? registers_[index] : eval::unknown());
        return Next::Go;
    }
    case 0xD0: case 0xD1: case 0xD2: case 0xD3: push(registers_[op - 0xD0]); return Next::Go;
    case 0x63: {  // setlocal
        const uint32_t index = u30();
        Value v = pop();
        // A value put in a register that is not held can no longer be followed, so it escapes.
        if (index < kRegisters) registers_[index] = std::move(v);
        else cls_.escape(v);
        return Next::Go;
    }
    case 0xD4: case 0xD5: case 0xD6: case 0xD7: registers_[op - 0xD4] = pop(); return Next::Go;
    case 0x08: {  // kill
        const uint32_t index = u30();
        if (index < kRegisters) registers_[index] = eval::undefinedValue();
        return Next::Go;
    }
    case 0x92: return localStep(u30(), true, false);   // inclocal
    case 0x94: return localStep(u30(), false, false);  // declocal
    case 0xC2: return localStep(u30(), true, true);    // inclocal_i
    case 0xC3: return localStep(u30(), false, true);   // declocal_i
    case 0x5D: case 0x5E: {  // findpropstrict, findproperty
        const uint32_t multiname = u30();
        const PropertyName name = popName(multiname);
        // A name of the class's own, or one it inherits from outside the
        // block, is found on the object itself; a class or global function
        // on the global object.
        const bool global = name.known && !cls_.isField(name.text) &&
                            (cls_.definesClass(name.text) || eval::isBuiltinClass(name.text) ||
                             eval::isGlobalFunction(name.text) || name.text == "Rectangle" || name.text == "Array" ||
                             name.text == "Object");
        push(global ? kindOnly(Value::Global) : kindOnly(Value::Self));
        return Next::Go;
    }
    case 0x60: {  // getlex
        const std::string_view name = cls_.abc().multinameName(u30());
        // The order matters: a field comes before the global constants of the same name. What is
        // left is taken as a class and becomes a reference by name, which getFrom and callOn
        // resolve when it is used.
        if (cls_.isField(name)) push(cls_.readField(name));
        else if (name == "Infinity") push(eval::number(INFINITY));
        else if (name == "NaN") push(eval::number(NAN));
        else if (name == "undefined") push(eval::undefinedValue());
        else push(eval::classRef(name));
        return Next::Go;
    }
    case 0x66: return getProperty(u30());
    case 0x61: case 0x68: return setProperty(u30());  // setproperty, initproperty
    case 0x6A: {  // deleteproperty
        const PropertyName name = popName(u30());
        const Value receiver = pop();
        // Deleting is treated as storing an unknown value, so the property cannot keep its old
        // one.
        setOn(receiver, name, eval::unknown());
        push(eval::unknown());
        return Next::Go;
    }
    case 0x6C: {  // getslot
        const uint32_t slot = u30();
        const Value receiver = pop();
        // Slots are followed on the object itself and nowhere else; findSlotField turns the slot
        // number into the index of the field's multiname.
        const std::optional<uint32_t> field = receiver.kind == Value::Self ? cls_.findSlotField(slot) : std::nullopt;
        push(field ? cls_.readField(cls_.abc().multinameName(*field)) : eval::unknown());
        return Next::Go;
    }
    case 0x6D: {  // setslot
        const uint32_t slot = u30();
        Value value = pop();
        const Value receiver = pop();
        if (receiver.kind != Value::Self) {
            cls_.escape(receiver);
            cls_.escape(value);
        } else if (const std::optional<uint32_t> field = cls_.findSlotField(slot)) {
            cls_.storeField(cls_.abc().multinameName(*field), std::move(value));
        } else {
            // The slot belongs to no field that can be named, so any of them may have been the one
            // written.
            cls_.forgetAllFields();
            cls_.escape(value);
        }
        return Next::Go;
    }
    case 0x6E: u30(); push(eval::unknown()); return Next::Go;  // getglobalslot
    case 0x6F: u30(); cls_.escape(pop()); return Next::Go;     // setglobalslot
    case 0x56: {  // newarray
        std::vector<Value> items = popValues(u30());
        push(eval::newArray(std::move(items), cls_.heap()));
        return Next::Go;
    }
    case 0x55: return newObject(u30());
    case 0x4A: {  // constructprop
        // Read into a variable first: C++ does not fix the order in which arguments are evaluated,
        // and two reads in one call could come out swapped.
        const uint32_t multiname = u30();
        return constructProperty(multiname, u30());
    }
    case 0x46: case 0x4C: case 0x4F: {  // callproperty, callproplex, callpropvoid
        const uint32_t multiname = u30();
        return callProperty(multiname, u30(), op != 0x4F);
    }
    case 0x45: case 0x4E: {  // callsuper, callsupervoid: a base class's method
        const uint32_t multiname = u30();
        std::vector<Value> args = popValues(u30());
        const PropertyName name = popName(multiname);
        pop();
        if (name.known) cls_.callMethods(name.text);
        else cls_.forgetAllFields();
        for (const Value& a : args) cls_.escape(a);
        if (op == 0x45) push(eval::unknown());
        return Next::Go;
    }
    case 0x49: {  // constructsuper
        std::vector<Value> args = popValues(u30());
        pop();
        // Made at the place of the call, so that stores which follow super() in the constructor
        // land on top of what the base constructor did.
        cls_.callBaseConstructor();
        for (const Value& a : args) cls_.escape(a);
        return Next::Go;
    }
    case 0x41: case 0x42: case 0x43: case 0x44: case 0x53: {  // call, construct, callmethod, callstatic, applytype
        // callmethod and callstatic have an index operand in front of the argument count; the
        // other three start with the count.
        if (op == 0x43 || op == 0x44) u30();
        std::vector<Value> args = popValues(u30());
        cls_.escape(pop());          // the function, object or method's receiver
        if (op == 0x41) cls_.escape(pop());  // call: the function and its receiver
        for (const Value& a : args) cls_.escape(a);
        push(eval::unknown());
        return Next::Go;
    }
    case 0x04: {  // getsuper
        const PropertyName name = popName(u30());
        pop();
        push(eval::unknown());
        // The value pushed is unknown, yet it may be the very array or object the field holds.
        // Changes made through it would go unseen, so the field's value escapes.
        if (name.known && cls_.isField(name.text)) cls_.escape(cls_.readField(name.text));
        return Next::Go;
    }
    case 0x05: {  // setsuper
        Value value = pop();
        const PropertyName name = popName(u30());
        pop();
        // The base class may store something other than the value given, so the field becomes
        // unknown and does not take the value.
        if (name.known) cls_.storeField(name.text, eval::unknown());
        else cls_.forgetAllFields();
        cls_.escape(value);
        return Next::Go;
    }
    case 0x59: {  // getdescendants
        popName(u30());
        cls_.escape(pop());
        push(eval::unknown());
        return Next::Go;
    }
    case 0x40: case 0x5A: case 0x5F:  // newfunction, newcatch, finddef
        u30();
        push(eval::unknown());
        return Next::Go;
    case 0x57: push(eval::unknown()); return Next::Go;  // newactivation
    case 0x58: u30(); pop(); push(eval::unknown()); return Next::Go;  // newclass
    case 0x32: {  // hasnext2: two registers change
        for (int i = 0; i < 2; ++i) {
            const uint32_t index = u30();
            // Both operands are register indexes, and the instruction writes to both registers, so
            // their old values cannot stand.
            if (index < kRegisters) registers_[index] = eval::unknown();
        }
        push(eval::unknown());
        return Next::Go;
    }
    case 0x1E: case 0x1F: case 0x23:  // nextname, hasnext, nextvalue
    case 0xB1: case 0xB3: case 0xB4:  // instanceof, istypelate, in
    case 0x87:                        // astypelate
        pop();
        pop();
        push(eval::unknown());
        return Next::Go;
    case 0x86: case 0xB2: u30(); pop(); push(eval::unknown()); return Next::Go;  // astype, istype
    case 0x07: pop(); return Next::Go;  // dxnslate
    case 0x71: case 0x72: case 0x78: pop(); push(eval::unknown()); return Next::Go;  // esc_xelem, esc_xattr, checkfilter
    case 0x35: case 0x36: case 0x37: case 0x38: case 0x39:  // the domain memory loads
        pop();
        push(eval::unknown());
        return Next::Go;
    case 0x3A: case 0x3B: case 0x3C: case 0x3D: case 0x3E:  // the domain memory stores
        pop();
        pop();
        return Next::Go;
    case 0x80: return coerceTo(u30());
    case 0x70: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
    case 0x81: case 0x82: case 0x83: case 0x84: case 0x85: case 0x88: case 0x89:
    case 0x90: case 0x91: case 0x93: case 0x95: case 0x96: case 0x97:
    case 0xC0: case 0xC1: case 0xC4: case 0x50: case 0x51: case 0x52:
        return convert(op);
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5: case 0xA6: case 0xA7:
    case 0xA8: case 0xA9: case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF: case 0xB0:
    case 0xC5: case 0xC6: case 0xC7:
        return arithmetic(op);
    case 0x10: {  // jump
        // Read into a variable before r_.pos is used, since the offset counts from the position
        // after it.
        const int32_t offset = r_.readS24();
        return r_.ok ? jumpTo(int64_t(r_.pos) + offset) : Next::End;
    }
    case 0x11: case 0x12: case 0x0C: case 0x0D: case 0x0E: case 0x0F:
    case 0x13: case 0x14: case 0x15: case 0x16: case 0x17: case 0x18: case 0x19: case 0x1A: {
        const int32_t offset = r_.readS24();
        return r_.ok ? conditional(op, offset) : Next::End;
    }
    case 0x1B: return lookupSwitch(at);
    default:
        // No verified method holds another instruction: the code cannot run.
        return Next::End;
    }
}

}  // namespace

// Each call starts with an empty stack and fresh registers; what carries over from one method to
// the next is held in cls.
void eval::runMethod(ClassEvaluation& cls, const std::vector<uint8_t>& code) { MethodRun(cls, code).run(); }

// The traits must be known before the code runs, because the run looks up every field and method
// by name in the evaluation. finish comes last, once the code has had its effect on the fields.
void Abc::evalStaticInit(const std::vector<Trait>& traits, uint32_t method, Statics& statics) const {
    ClassEvaluation evaluation(*this, statics, {});
    evaluation.addTraits(traits);
    evaluation.declare(traits);
    evaluation.run(method);
    evaluation.finish();
}

Abc::Statics Abc::classStatics(const std::string& package, const std::string& className, size_t& leftOut) const {
    BytecodeBudget budget;
    return classStatics(package, className, leftOut, budget);
}

// Evaluates one class: its own traits first, then those of the bases found in the block, then the
// static initialiser and after it the constructor. Both run in the same evaluation, so the
// constructor sees what the static code stored. leftOut is added to and not reset, so a caller can
// sum it over several classes.
Abc::Statics Abc::classStatics(const std::string& package, const std::string& className, size_t& leftOut,
                               BytecodeBudget& budget) const {
    Statics statics;
    for (size_t i = 0; i < instances.size(); ++i) {
        const Instance& instance = instances[i];
        if (multinameName(instance.name) != className || multinameNamespace(instance.name) != package) continue;
        // With the shared budget used up the class is counted and an empty result returned.
        if (budget.evalSpent()) {
            ++budget.classesNotEvaluated;
            break;
        }
        // The class gets the usual limit or what is left of the shared budget, whichever is
        // smaller, so one costly class cannot spend more than its share.
        ClassEvaluation evaluation(*this, statics, multinameName(instance.name),
                                   std::min(eval::kMaxWork, budget.evalWork), std::min(eval::kMaxBytes, budget.evalBytes));
        // Static so that the reference below can bind to it without copying, and stays valid, when
        // there is no class entry for the instance.
        static const std::vector<Trait> none;
        const std::vector<Trait>& classTraits = i < classes.size() ? classes[i].traits : none;
        evaluation.addTraits(classTraits);
        evaluation.addTraits(instance.traits);
        // The base classes found in the block, nearest first, for the fields
        // and methods the class inherits.
        std::set<size_t> seen{i};
        // seen starts with the class itself, so up to 64 bases are followed. Skipping those
        // already in it ends the walk on a hierarchy that loops back on itself. A superName of 0
        // means there is no base.
        for (uint32_t base = instance.superName; base != 0 && seen.size() <= kMaxBaseClasses;) {
            size_t found = instances.size();
            for (size_t k = 0; k < instances.size() && found == instances.size(); ++k)
                if (!seen.count(k) && multinameName(instances[k].name) == multinameName(base) &&
                    multinameNamespace(instances[k].name) == multinameNamespace(base))
                    found = k;
            // The base is not in the block, and neither its fields nor its own base can be found
            // from here.
            if (found == instances.size()) break;
            seen.insert(found);
            evaluation.addBase(instances[found]);
            base = instances[found].superName;
        }
        // Classes and instances go by the same index; without an entry there is no static
        // initialiser to run, but the constructor still is.
        if (i < classes.size()) {
            evaluation.declare(classTraits);
            evaluation.run(classes[i].cinit);
        }
        evaluation.declare(instance.traits);
        evaluation.run(instance.iinit);
        leftOut += evaluation.finish();
        // The smaller of the two is taken off so that the remainder stops at zero. With 300 left
        // and 500 spent, 300 is subtracted; a plain subtraction would wrap to a huge budget if the
        // count is unsigned.
        budget.evalWork -= std::min(budget.evalWork, evaluation.heap().work);
        budget.evalBytes -= std::min(budget.evalBytes, evaluation.heap().bytes);
        break;
    }
    return statics;
}

Abc::Statics Abc::classStatics(const std::string& package, const std::string& className) const {
    size_t leftOut = 0;
    return classStatics(package, className, leftOut);
}

}  // namespace swfimport
