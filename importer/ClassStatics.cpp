// The evaluator of static initialisers and constructors: a stack machine over
// the few instructions that constant field initialisers compile to. What it
// cannot compute it leaves as null, and a null is never stored, so the field
// keeps its declared default or stays unknown.
#include <array>
#include <cmath>
#include <cstring>

#include "Abc.h"

namespace swfimport {
namespace {

// Enough for any initialiser; a loop in one ends here instead of hanging the import.
constexpr int kMaxSteps = 999999;

// The values one run may hold at once (stack, registers and what it stored),
// counted as one AbcValue per node plus its text. Real tables hold far less;
// copies of copies in a few bytes of code would otherwise grow without end.
constexpr size_t kMaxHeldBytes = size_t(32) << 20;

// Arrays and objects nested deeper than this are not kept: nothing in the
// game's tables comes close, and every reader of the tables can take this
// plus the table's own two levels.
constexpr int kMaxNesting = 48;

constexpr size_t kRegisters = 256;

// getlex leaves a class reference: a null whose text is this mark and the
// class name. Only getproperty looks at it.
constexpr char kClassMark = '\x01';

// A value on the stack or in a register, with what it costs and how deep it nests.
struct Held {
    AbcValue value;
    size_t bytes = 0;
    int depth = 0;
};

size_t nodeBytes(const AbcValue& v) { return sizeof(AbcValue) + v.text.size(); }

Held scalar(AbcValue v) {
    Held h;
    h.bytes = nodeBytes(v);
    h.value = std::move(v);
    return h;
}

Held number(double value) {
    AbcValue v;
    v.kind = AbcValue::Number;
    v.number = value;
    return scalar(std::move(v));
}

Held text(const std::string& s) {
    AbcValue v;
    v.kind = AbcValue::String;
    v.text = s;
    return scalar(std::move(v));
}

// An array of the given elements, or null when it would nest too deep.
Held arrayOf(std::vector<Held> elements) {
    Held h;
    h.value.kind = AbcValue::Array;
    h.bytes = sizeof(AbcValue);
    h.value.items.reserve(elements.size());
    for (Held& e : elements) {
        h.bytes += e.bytes;
        h.depth = std::max(h.depth, e.depth + 1);
        h.value.items.push_back(std::move(e.value));
    }
    if (h.depth > kMaxNesting) return {};
    return h;
}

// An object of the given members in their order, or null when it would nest too deep.
Held objectOf(std::vector<std::pair<std::string, Held>> members) {
    Held h;
    h.value.kind = AbcValue::Object;
    h.bytes = sizeof(AbcValue);
    h.value.members.reserve(members.size());
    for (auto& [name, member] : members) {
        h.bytes += name.size() + member.bytes;
        h.depth = std::max(h.depth, member.depth + 1);
        h.value.members.emplace_back(std::move(name), std::move(member.value));
    }
    if (h.depth > kMaxNesting) return {};
    return h;
}

bool isClassReference(const AbcValue& v) {
    return v.kind == AbcValue::Null && v.text.size() > 1 && v.text[0] == kClassMark;
}

bool truth(double value) { return value != 0 && !std::isnan(value); }

// Whether a two-operand conditional branch is taken for numbers a and b, with
// the comparisons that AVM2 makes (an unordered comparison takes only the
// negated forms, ifne and ifstrictne).
bool compare(uint8_t op, double a, double b) {
    switch (op) {
    case 0x0C: return !(a < b);   // ifnlt
    case 0x0D: return !(a <= b);  // ifnle
    case 0x0E: return !(a > b);   // ifngt
    case 0x0F: return !(a >= b);  // ifnge
    case 0x13: return a == b;     // ifeq
    case 0x14: return !(a == b);  // ifne
    case 0x15: return a < b;      // iflt
    case 0x16: return a <= b;     // ifle
    case 0x17: return a > b;      // ifgt
    case 0x18: return a >= b;     // ifge
    case 0x19: return a == b;     // ifstricteq
    default: return !(a == b);    // 0x1A ifstrictne
    }
}

class StaticEvaluator {
public:
    StaticEvaluator(const Abc& abc, const std::vector<uint8_t>& code, Abc::Statics& statics)
        : abc_(abc), statics_(statics) {
        r_.data = code.data();
        r_.size = code.size();
    }

    void run() {
        for (int step = 0; step < kMaxSteps && r_.pos < r_.size; ++step)
            if (!execute(r_.readU8())) return;
    }

private:
    // False ends the run: a read past the end, a branch out of the code, or
    // more held values than the budget allows.
    bool execute(uint8_t op) {
        switch (op) {
        case 0x24: {  // pushbyte
            const int8_t value = int8_t(r_.readU8());
            return r_.ok && push(number(value));
        }
        case 0x25: {  // pushshort
            const int16_t value = int16_t(uint16_t(r_.readU30()));
            return r_.ok && push(number(value));
        }
        case 0x26:  // pushtrue
        case 0x27:  // pushfalse
            return push(number(op == 0x26 ? 1 : 0));
        case 0x20:  // pushnull
        case 0x28:  // pushnan
        case 0xD0:  // getlocal_0
            return push(Held{});
        case 0x2C:    // pushstring
        case 0x2D:    // pushint
        case 0x2E:    // pushuint
        case 0x2F: {  // pushdouble
            const uint8_t kind = op == 0x2C ? 0x01 : op == 0x2D ? 0x03 : op == 0x2E ? 0x04 : 0x06;
            const uint32_t index = r_.readU30();
            return r_.ok && push(scalar(abc_.constantValue(index, kind)));
        }
        case 0x29:  // pop
            pop();
            return true;
        case 0x2A:  // dup
            return stack_.empty() || pushCopy(stack_.back());
        case 0x62: {  // getlocal
            const uint32_t index = r_.readU30();
            if (!r_.ok) return false;
            return index < kRegisters ? pushCopy(registers_[index]) : push(Held{});
        }
        case 0xD1: case 0xD2: case 0xD3:  // getlocal_1 to getlocal_3
            return pushCopy(registers_[op - 0xD0]);
        case 0x63: {  // setlocal
            const uint32_t index = r_.readU30();
            if (!r_.ok) return false;
            Held value = pop();
            return index >= kRegisters || keep(registers_[index], std::move(value));
        }
        case 0xD4: case 0xD5: case 0xD6: case 0xD7:  // setlocal_0 to setlocal_3
            return keep(registers_[op - 0xD4], pop());
        case 0x5D:  // findpropstrict
        case 0x5E:  // findproperty
            r_.readU30();
            return r_.ok && push(Held{});
        case 0x60: {  // getlex
            const uint32_t name = r_.readU30();
            if (!r_.ok) return false;
            AbcValue reference;
            reference.text = kClassMark + abc_.multinameName(name);
            return push(scalar(std::move(reference)));
        }
        case 0x66:  // getproperty
            return getProperty();
        case 0x61:  // setproperty
        case 0x68:  // initproperty
            return setProperty();
        case 0x56:  // newarray
            return newArray();
        case 0x55:  // newobject
            return newObject();
        case 0x4A:  // constructprop
            return constructProperty();
        case 0x10: {  // jump
            const int32_t offset = r_.readS24();
            return r_.ok && branchBy(offset);
        }
        case 0x11:    // iftrue
        case 0x12: {  // iffalse
            const int32_t offset = r_.readS24();
            if (!r_.ok) return false;
            const Held value = pop();
            if (value.value.kind != AbcValue::Number) return true;
            return truth(value.value.number) != (op == 0x11) || branchBy(offset);
        }
        case 0x0C: case 0x0D: case 0x0E: case 0x0F:
        case 0x13: case 0x14: case 0x15: case 0x16: case 0x17: case 0x18: case 0x19: case 0x1A: {
            const int32_t offset = r_.readS24();
            if (!r_.ok) return false;
            const Held right = pop();
            const Held left = pop();
            if (left.value.kind != AbcValue::Number || right.value.kind != AbcValue::Number) return true;
            return !compare(op, left.value.number, right.value.number) || branchBy(offset);
        }
        default:
            r_.skipOperands(op);
            return r_.ok;
        }
    }

    bool branchBy(int32_t offset) {
        const int64_t target = int64_t(r_.pos) + offset;
        if (target < 0 || uint64_t(target) > r_.size) return false;
        r_.pos = uint64_t(target);
        return true;
    }

    bool fits(size_t bytes) const { return bytes <= kMaxHeldBytes - held_; }

    bool push(Held h) {
        if (!fits(h.bytes)) return false;
        held_ += h.bytes;
        stack_.push_back(std::move(h));
        return true;
    }

    // Checked before copying, so that an oversized copy is never made.
    bool pushCopy(const Held& h) { return fits(h.bytes) && push(Held(h)); }

    // An empty stack gives null.
    Held pop() {
        if (stack_.empty()) return {};
        Held h = std::move(stack_.back());
        stack_.pop_back();
        held_ -= h.bytes;
        return h;
    }

    // Pops `count` values in the order they were pushed, but never more than
    // the stack holds: a verified method never asks for more, and a damaged
    // count must not make millions of nulls.
    std::vector<Held> popValues(uint32_t count) {
        const size_t n = std::min<size_t>(count, stack_.size());
        std::vector<Held> values(n);
        for (size_t i = n; i > 0; --i) values[i - 1] = pop();
        return values;
    }

    bool keep(Held& slot, Held value) {
        held_ -= slot.bytes;
        slot = {};
        if (!fits(value.bytes)) return false;
        held_ += value.bytes;
        slot = std::move(value);
        return true;
    }

    bool getProperty() {
        const uint32_t name = r_.readU30();
        if (!r_.ok) return false;
        if (name < abc_.multinames.size()) {
            const uint8_t kind = abc_.multinames[name].kind;
            if (kind == 0x1B || kind == 0x1C) pop();  // the runtime name
        }
        const Held receiver = pop();
        if (!isClassReference(receiver.value)) return push(Held{});
        return push(scalar(abc_.staticDefault(receiver.value.text.substr(1), abc_.multinameName(name))));
    }

    bool setProperty() {
        const uint32_t name = r_.readU30();
        if (!r_.ok) return false;
        Held value = pop();
        pop();  // receiver
        if (value.value.kind == AbcValue::Null) return true;
        const std::string& field = abc_.multinameName(name);
        size_t& stored = stored_[field];
        held_ -= stored;
        stored = 0;
        if (!fits(value.bytes)) return false;
        held_ += value.bytes;
        stored = value.bytes;
        statics_[field] = std::move(value.value);
        return true;
    }

    bool newArray() {
        const uint32_t count = r_.readU30();
        if (!r_.ok) return false;
        return push(arrayOf(popValues(count)));
    }

    bool newObject() {
        const uint32_t count = r_.readU30();
        if (!r_.ok) return false;
        // Each pair is a name and a value; a pair may take the last value
        // alone, as when the stack runs out under a name.
        const size_t pairs = std::min<size_t>(count, (stack_.size() + 1) / 2);
        std::vector<std::pair<std::string, Held>> members(pairs);
        for (size_t i = pairs; i > 0; --i) {
            members[i - 1].second = pop();
            const Held name = pop();
            if (name.value.kind == AbcValue::String) members[i - 1].first = name.value.text;
        }
        return push(objectOf(std::move(members)));
    }

    bool constructProperty() {
        const uint32_t name = r_.readU30();
        const uint32_t count = r_.readU30();
        if (!r_.ok) return false;
        // Arguments the stack does not hold would be nulls.
        bool allNumbers = count <= stack_.size();
        std::vector<Held> args = popValues(count);
        for (const Held& a : args) allNumbers = allNumbers && a.value.kind == AbcValue::Number;
        pop();  // receiver
        const std::string& className = abc_.multinameName(name);
        if (className == "Rectangle") return push(allNumbers ? arrayOf(std::move(args)) : Held{});
        std::vector<std::pair<std::string, Held>> members;
        members.emplace_back("new", text(className));
        members.emplace_back("args", arrayOf(std::move(args)));
        return push(objectOf(std::move(members)));
    }

    const Abc& abc_;
    Abc::Statics& statics_;
    AbcReader r_;
    std::vector<Held> stack_;
    std::array<Held, kRegisters> registers_{};
    std::map<std::string, size_t> stored_;  // what this run's stores hold, by field
    size_t held_ = 0;
};

}  // namespace

void Abc::evalStaticInit(const std::vector<Trait>& traits, uint32_t method, Statics& statics) const {
    for (const Trait& t : traits)
        if ((t.type() == Slot || t.type() == Const) && t.index != 0)
            statics[multinameName(t.name)] = constantValue(t.index, t.vkind);
    const auto body = bodies.find(method);
    if (body == bodies.end()) return;
    StaticEvaluator(*this, body->second, statics).run();
}

Abc::Statics Abc::classStatics(const std::string& package, const std::string& className) const {
    Statics statics;
    for (size_t i = 0; i < instances.size(); ++i) {
        const Instance& instance = instances[i];
        if (multinameName(instance.name) != className || multinameNamespace(instance.name) != package) continue;
        if (i < classes.size()) evalStaticInit(classes[i].traits, classes[i].cinit, statics);
        evalStaticInit(instance.traits, instance.iinit, statics);
        break;
    }
    return statics;
}

}  // namespace swfimport
