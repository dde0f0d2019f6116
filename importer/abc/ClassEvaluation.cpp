/*
 * Tracks what the fields of one class hold while its code is evaluated, and turns them unknown
 * where that code cannot be followed. A value starts in the statics map or a trait, moves into
 * `live_` on its first read or store, and returns to the map in `finish`. Code that is only
 * scanned goes through `applyEffects`, which forgets the fields it sets and marks the arrays and
 * objects it reads as opaque. Traits and bases have to be added before fields are looked up,
 * `declare` comes before the code that relies on the defaults, and `finish` comes last. Scans add
 * to `heap_.work`, which `overBudget` compares with the limit.
 */
#include "ClassEvaluation.h"

#include <cmath>

#include "CodeFlow.h"

namespace swfimport::eval {

// A constructed array stands for a Rectangle. A constructed object carries its class name as the
// text of its first member, so that member has to stay in front.
std::string_view constructedClass(const Value& v) {
    if (!v.isNode() || !v.node->constructed) return {};
    if (v.kind == Value::Array) return "Rectangle";
    return v.node->members.empty() ? std::string_view() : v.node->members[0].second.text;
}

bool isSlot(const Abc::Trait& t) { return t.type() == Abc::Slot || t.type() == Abc::Const; }
bool isMethod(const Abc::Trait& t) {
    return t.type() == Abc::Method || t.type() == Abc::Getter || t.type() == Abc::Setter;
}

// The first match wins, so a trait in a list added earlier hides one of the same name in a base
// class. The whole list is charged as work even when the match comes early.
const Abc::Trait* ClassEvaluation::findTrait(std::string_view name, bool (*kind)(const Abc::Trait&)) {
    for (const std::vector<Abc::Trait>* list : traitLists_) {
        heap_.work += list->size();
        for (const Abc::Trait& t : *list)
            if (kind(t) && abc_.multinameName(t.name) == name) return &t;
    }
    return nullptr;
}

std::optional<uint32_t> ClassEvaluation::findSlotField(uint32_t slotId) const {
    // Zero means that no slot number was assigned. Without this test it would match the first slot
    // trait that has none.
    if (slotId == 0) return std::nullopt;
    for (const std::vector<Abc::Trait>* list : traitLists_)
        for (const Abc::Trait& t : *list)
            if (isSlot(t) && t.slotId == slotId) return t.name;
    return std::nullopt;
}

bool ClassEvaluation::isField(std::string_view name) {
    return live_.count(name) || statics_.count(name) || findTrait(name, isSlot);
}

// For true, false and null the kind byte alone decides the value, and the index only shows that
// one is present. Strings are taken straight from the pool with a bounds check; any other constant
// that is not a number is unknown.
Value ClassEvaluation::declaredValue(const Abc::Trait& t) const {
    switch (t.vkind) {
    case 0x00: return undefinedValue();
    case 0x0A: return boolean(false);
    case 0x0B: return boolean(true);
    case 0x0C: return nullValue();
    case 0x01:
        return t.index < abc_.strings.size() ? stringView(abc_.strings[t.index]) : unknown();
    default: {
        const AbcValue v = abc_.constantValue(t.index, t.vkind);
        return v.kind == AbcValue::Number ? number(v.number) : unknown();
    }
    }
}

// The value of a field that declares none: what its type starts from.
Value ClassEvaluation::typeDefault(const Abc::Trait& t) const {
    // A type index of zero is the untyped `*`, whose fields start as undefined.
    if (t.typeName == 0) return undefinedValue();
    const std::string_view type = abc_.multinameName(t.typeName);
    // Checked before the names, so a class called `int` in a package gets null like any other
    // class and not 0.
    if (!abc_.multinameNamespace(t.typeName).empty()) return nullValue();
    if (type == "int" || type == "uint") return number(0);
    if (type == "Number") return number(NAN);
    if (type == "Boolean") return boolean(false);
    return nullValue();
}

// The first read caches its result in `live_`, so later reads share one array or object and see
// changes made to it. It does not add the name to `stored_`, which lets `finish` tell a field that
// was read from one that was set.
Value ClassEvaluation::readField(std::string_view name) {
    if (const auto found = live_.find(name); found != live_.end()) return found->second;
    Value v = unknown();
    const Abc::Trait* slot = findTrait(name, isSlot);
    // The map is asked before the trait because it may hold a value set by code that ran earlier.
    // For a null entry the trait is matched by address, so only the one `findTrait` chose can
    // supply the value, not another of the same name.
    if (const auto entry = statics_.find(name); entry != statics_.end()) {
        if (entry->second.kind != AbcValue::Null) {
            v = fromAbc(entry->second, 0);
        } else if (slot && !stored_.count(name) && declared_) {
            // A null in the map is a declared value the map cannot hold
            // (true, false, null, undefined) only for a field just declared.
            for (const Abc::Trait& t : *declared_)
                if (&t == slot && t.index != 0) v = declaredValue(t);
        }
    } else if (slot) {
        // Reached only when the map has no entry. A name with neither entry nor slot trait stays
        // unknown.
        v = slot->index != 0 ? declaredValue(*slot) : typeDefault(*slot);
    }
    live_.emplace(std::string(name), v);
    return v;
}

// Converts a value to the declared type of its field, as an assignment in the running code would.
// Untyped fields and unknown values pass through unchanged, and a conversion that cannot be worked
// out gives unknown and not a guess.
Value ClassEvaluation::coerceToTrait(std::string_view name, Value v) {
    const Abc::Trait* slot = findTrait(name, isSlot);
    if (!slot || slot->typeName == 0 || !v.known()) return v;
    const std::string_view type = abc_.multinameName(slot->typeName);
    const bool topLevel = abc_.multinameNamespace(slot->typeName).empty();
    // Takes any converter that returns an optional number. Both 32-bit integer types fit in a
    // double exactly, so the widening loses nothing.
    const auto numeric = [&](auto convert) {
        const auto n = convert(v, heap_);
        return n ? number(double(*n)) : unknown();
    };
    const bool nothing = v.kind == Value::Undefined || v.kind == Value::Null;
    if (topLevel && type == "int") return numeric(toInt32);
    if (topLevel && type == "uint") return numeric(toUint32);
    if (topLevel && type == "Number") return numeric(toNumber);
    if (topLevel && type == "Boolean") {
        const std::optional<bool> b = toBoolean(v);
        return b ? boolean(*b) : unknown();
    }
    if (topLevel && type == "String") {
        if (nothing) return nullValue();
        std::optional<std::string> s = toString(v, heap_);
        return s ? string(std::move(*s), heap_) : unknown();
    }
    // Undefined becomes null here as well, since a field of a class type cannot hold undefined. It
    // has to come before the tests below, which would turn null into unknown.
    if (nothing) return nullValue();
    if (topLevel && type == "Object") return v;
    // A constructed array is really a Rectangle, so it does not fit an Array field.
    if (topLevel && type == "Array") return v.kind == Value::Array && !v.node->constructed ? v : unknown();
    // Another class: only an object made by that class's constructor fits.
    return constructedClass(v) == type ? v : unknown();
}

// The name is recorded even when the value is unknown. That makes `finish` count the field as left
// out and replace its old map entry.
void ClassEvaluation::storeField(std::string_view name, Value value) {
    Value coerced = coerceToTrait(name, std::move(value));
    stored_.emplace(name);
    live_.insert_or_assign(std::string(name), std::move(coerced));
}

void ClassEvaluation::forgetAllFields() {
    heap_.work += statics_.size() + live_.size();
    // Names are gathered from the map and the traits, not just from `live_`, because a field not
    // yet read would otherwise still load its old value on its next read. They are copied first so
    // that `live_` can change afterwards.
    std::vector<std::string> names;
    for (const auto& [name, value] : statics_) names.push_back(name);
    for (const std::vector<Abc::Trait>* list : traitLists_)
        for (const Abc::Trait& t : *list)
            if (isSlot(t)) names.emplace_back(abc_.multinameName(t.name));
    for (std::string& name : names) {
        stored_.insert(name);
        live_.insert_or_assign(std::move(name), unknown());
    }
    // Catches fields that code stored under a name found in neither the map nor the traits.
    for (auto& [name, value] : live_) {
        stored_.insert(name);
        value = unknown();
    }
}

// The answer is cached for each name, so the scan over the instances is paid for once.
bool ClassEvaluation::definesClass(std::string_view name) {
    if (const auto found = classNames_.find(name); found != classNames_.end()) return found->second;
    heap_.work += abc_.instances.size();
    bool defined = false;
    for (const Abc::Instance& instance : abc_.instances) defined = defined || abc_.multinameName(instance.name) == name;
    classNames_.emplace(std::string(name), defined);
    return defined;
}

// Another class's static, as it declares it. A variable that its own static
// initialiser sets may hold something else by now, so it is unknown.
Value ClassEvaluation::otherClassConstant(std::string_view className, std::string_view name) {
    heap_.work += abc_.instances.size();
    // Entry i of `instances` and entry i of `classes` describe the same class; the loop stops at
    // the shorter list.
    for (size_t i = 0; i < abc_.instances.size() && i < abc_.classes.size(); ++i) {
        if (abc_.multinameName(abc_.instances[i].name) != className) continue;
        for (const Abc::Trait& t : abc_.classes[i].traits) {
            if (!isSlot(t) || t.index == 0 || abc_.multinameName(t.name) != name) continue;
            // Only a variable needs its initialiser scanned; a Const returns its declared value
            // directly. A setslot (0x6D) names no property and its slot is not resolved here, so
            // any one of them counts as setting the variable.
            if (t.type() == Abc::Slot) {
                const auto body = abc_.bodies.find(abc_.classes[i].cinit);
                bool setThere = false;
                uint64_t work = body == abc_.bodies.end() ? 0 : body->second.size();
                if (body != abc_.bodies.end())
                    forEachReachable(body->second, 0, [&](const Instruction& ins) {
                        if ((ins.opcode == 0x61 || ins.opcode == 0x68 || ins.opcode == 0x6D) &&
                            (ins.opcode == 0x6D || abc_.multinameName(ins.operand) == name))
                            setThere = true;
                    }, work);
                heap_.work += body == abc_.bodies.end() ? 0 : body->second.size();
                if (setThere) return unknown();
            }
            return declaredValue(t);
        }
    }
    return unknown();
}

// Uses its own stack, so deep nesting cannot exhaust the call stack. The opaque flag also serves
// as the visited mark, which ends the walk on values that contain themselves. `toAbc` later
// refuses an opaque node.
void ClassEvaluation::markOpaque(const Value& v) {
    std::vector<Node*> pending;
    if (v.isNode()) pending.push_back(v.node);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node->opaque) continue;
        node->opaque = true;
        heap_.work += node->items.size() + node->members.size() + 1;
        for (const Value& item : node->items)
            if (item.isNode()) pending.push_back(item.node);
        for (const auto& member : node->members)
            if (member.second.isNode()) pending.push_back(member.second.node);
    }
}

void ClassEvaluation::escape(const Value& v) { markOpaque(v); }

// Walks the code reachable from each start, and the code of the class's
// methods and base constructors it calls, once each. What that code sets
// becomes unknown; arrays and objects it reads from the fields may change.
void ClassEvaluation::applyEffects(std::vector<CodeStart> pending) {
    // Keyed by method index and not by name, so a getter and a setter that share a name are both
    // walked, while methods that call each other still come to an end.
    std::set<uint32_t> visited;
    std::vector<std::string> set;
    std::vector<std::string> touched;
    // The object of a call is not known here, so every method of that name is queued, both the
    // class's own and those of its bases.
    const auto queueMethods = [&](std::string_view name) {
        for (const std::vector<Abc::Trait>* list : traitLists_)
            for (const Abc::Trait& t : *list)
                if (isMethod(t) && abc_.multinameName(t.name) == name && visited.insert(t.index).second)
                    if (const auto body = abc_.bodies.find(t.index); body != abc_.bodies.end())
                        pending.push_back({&body->second, 0});
    };
    const auto queueBaseConstructors = [&] {
        for (uint32_t method : baseConstructors_)
            if (visited.insert(method).second)
                if (const auto body = abc_.bodies.find(method); body != abc_.bodies.end())
                    pending.push_back({&body->second, 0});
    };
    while (!pending.empty()) {
        const CodeStart from = pending.back();
        pending.pop_back();
        uint64_t work = from.code->size() + 1;
        std::vector<std::string> called;
        bool baseConstructor = false;
        forEachReachable(*from.code, from.at, [&](const Instruction& ins) {
            switch (ins.opcode) {
            case 0x05: case 0x61: case 0x68: case 0x6A:  // setsuper, setproperty, initproperty, deleteproperty
                set.emplace_back(abc_.multinameName(ins.operand));
                break;
            case 0x6D:  // setslot
                // A slot number that matches no field is ignored.
                if (const auto field = findSlotField(ins.operand)) set.emplace_back(abc_.multinameName(*field));
                break;
            case 0x04: case 0x60: case 0x66:  // getsuper, getlex, getproperty
                touched.emplace_back(abc_.multinameName(ins.operand));
                break;
            case 0x45: case 0x46: case 0x4C: case 0x4E: case 0x4F:  // the calls of a named property
                // The called name may also be a field, so it counts as read too.
                touched.emplace_back(abc_.multinameName(ins.operand));
                called.emplace_back(abc_.multinameName(ins.operand));
                break;
            case 0x49:  // constructsuper
                baseConstructor = true;
                break;
            default:
                break;
            }
        }, work);
        // The walk counts `work` down, so the difference is what it used. The extra one makes even
        // an empty body cost something.
        heap_.work += from.code->size() + 1 - work;
        for (const std::string& name : called) queueMethods(name);
        if (baseConstructor) queueBaseConstructors();
    }
    // Effects are applied only after the whole walk, so the order in which methods were found does
    // not matter. Names that are not fields of this class are dropped.
    for (const std::string& name : set)
        if (!name.empty() && isField(name)) storeField(name, unknown());
    for (const std::string& name : touched) {
        if (name.empty() || !isField(name)) continue;
        // Reading brings a declared array into `live_`, so the opaque mark lands on the node that
        // later reads and `finish` will see.
        const Value v = readField(name);
        if (v.isNode()) escape(v);
    }
}

// The starting methods are not entered in `visited`, so one that calls itself is walked a second
// time. The outcome is the same, because the walk only collects names.
void ClassEvaluation::callMethods(std::string_view name) {
    std::vector<CodeStart> starts;
    for (const std::vector<Abc::Trait>* list : traitLists_)
        for (const Abc::Trait& t : *list)
            if (isMethod(t) && abc_.multinameName(t.name) == name)
                if (const auto body = abc_.bodies.find(t.index); body != abc_.bodies.end())
                    starts.push_back({&body->second, 0});
    applyEffects(std::move(starts));
}

void ClassEvaluation::callBaseConstructor() {
    std::vector<CodeStart> starts;
    // Every base constructor found is a start, not just the nearest, so the result covers the
    // whole chain.
    for (uint32_t method : baseConstructors_)
        if (const auto body = abc_.bodies.find(method); body != abc_.bodies.end()) starts.push_back({&body->second, 0});
    applyEffects(std::move(starts));
}

void ClassEvaluation::giveUpAt(const std::vector<uint8_t>& code, uint64_t at) { applyEffects({{&code, at}}); }

// Builds new nodes on each call; it is the caching in `readField` that keeps one field from
// turning into several separate arrays. Parts nested deeper than the limit become unknown while
// the rest is kept.
Value ClassEvaluation::fromAbc(const AbcValue& v, int depth) {
    switch (v.kind) {
    case AbcValue::Number: return number(v.number);
    case AbcValue::String: return string(v.text, heap_);
    case AbcValue::Array: {
        if (depth > kMaxNesting) return unknown();
        std::vector<Value> items;
        for (const AbcValue& item : v.items) items.push_back(fromAbc(item, depth + 1));
        return newArray(std::move(items), heap_);
    }
    case AbcValue::Object: {
        if (depth > kMaxNesting) return unknown();
        std::vector<std::pair<std::string, Value>> members;
        for (const auto& [name, member] : v.members) members.emplace_back(name, fromAbc(member, depth + 1));
        return newObject(std::move(members), heap_);
    }
    default: return nullValue();
    }
}

// `made` counts the bytes of what the fields' values become, which is bounded
// like the memory the evaluation makes.
std::optional<AbcValue> ClassEvaluation::toAbc(const Value& v, int depth, uint64_t& made) {
    // `made` runs on across all fields of one `finish`, so the limit holds for their total. An
    // array held by two fields is copied and counted twice. One that contains itself ends at the
    // nesting limit.
    made += sizeof(AbcValue) + v.text.size();
    if (made > kMaxBytes || depth > kMaxNesting) return std::nullopt;
    AbcValue out;
    switch (v.kind) {
    // Both become a default AbcValue, so the map does not tell undefined from null.
    case Value::Undefined:
    case Value::Null:
        return out;
    // The map has no boolean kind here, so a boolean comes back as a number when a later
    // evaluation reads it.
    case Value::Boolean:
    case Value::Number:
        out.kind = AbcValue::Number;
        out.number = v.number;
        return out;
    case Value::String:
        out.kind = AbcValue::String;
        out.text = v.text;
        return out;
    case Value::Array:
    case Value::Object: {
        const Node& node = *v.node;
        // One opaque or unknown part fails the whole field, since a half-converted table would
        // look complete.
        if (node.opaque) return std::nullopt;
        out.kind = v.kind == Value::Array ? AbcValue::Array : AbcValue::Object;
        for (const Value& item : node.items) {
            std::optional<AbcValue> converted = toAbc(item, depth + 1, made);
            if (!converted) return std::nullopt;
            out.items.push_back(std::move(*converted));
        }
        for (const auto& [name, member] : node.members) {
            std::optional<AbcValue> converted = toAbc(member, depth + 1, made);
            if (!converted) return std::nullopt;
            out.members.emplace_back(name, std::move(*converted));
        }
        return out;
    }
    default:
        return std::nullopt;
    }
}

// Also drops the live value and the stored mark, so the next read sees the declared default again.
// A trait without a default is skipped and keeps what it had.
void ClassEvaluation::declare(const std::vector<Abc::Trait>& traits) {
    for (const Abc::Trait& t : traits) {
        if (!isSlot(t) || t.index == 0) continue;
        const std::string_view name = abc_.multinameName(t.name);
        statics_[std::string(name)] = abc_.constantValue(t.index, t.vkind);
        if (const auto found = live_.find(name); found != live_.end()) live_.erase(found);
        if (const auto found = stored_.find(name); found != stored_.end()) stored_.erase(found);
    }
    // Only the address is kept for `readField`, so the list must outlive its use there.
    declared_ = &traits;
}

// A method without a body, such as a native one, does nothing.
void ClassEvaluation::run(uint32_t method) {
    const auto body = abc_.bodies.find(method);
    if (body == abc_.bodies.end()) return;
    runMethod(*this, body->second);
}

size_t ClassEvaluation::finish() {
    size_t leftOut = 0;
    uint64_t made = 0;
    for (const auto& [name, value] : live_) {
        // A plain value that was only read is skipped, because its map entry still stands. An
        // array or object is written even if it was only read, since code may have changed it in
        // place.
        if (!stored_.count(name) && !value.isNode()) continue;
        std::optional<AbcValue> converted = toAbc(value, 0, made);
        // The default value replaces the old entry, so no outdated value remains. Once the byte
        // limit is passed, every later field that gets converted is left out too, because `made`
        // never goes down.
        if (!converted) {
            ++leftOut;
            converted.emplace();
        }
        statics_[name] = std::move(*converted);
    }
    return leftOut;
}

}  // namespace swfimport::eval
