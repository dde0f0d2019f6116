/*
 * Assembles ActionScript 3 bytecode blocks in memory, so that tests can feed a parser exact input.
 * AbcCode gathers instructions, AbcClass gathers traits, and both register their names, constants
 * and methods with an AbcBuilder, which hands back pool or table indices. Those indices are what
 * gets stored in code and traits, so code must be used with the builder that made it, and that
 * builder must stay in place while they are in use. Branches may name labels defined later,
 * because targets are resolved when build writes the finished block.
 */
#include "AbcBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// Returns the index of an equal entry or appends a new one. Entry 0 is reserved and never matched,
// so the pool must already hold it: the search starts at begin() + 1. Interning one value twice
// yields the same index.
template <typename T>
uint32_t intern(std::vector<T>& pool, const T& value) {
    const auto found = std::find(pool.begin() + 1, pool.end(), value);
    if (found != pool.end()) return uint32_t(found - pool.begin());
    pool.push_back(value);
    return uint32_t(pool.size() - 1);
}

// Shared by instances, classes, scripts and method bodies, which all store traits in the same
// layout.
void writeTraits(Bytes& out, const std::vector<AbcTrait>& traits) {
    out.u30(uint32_t(traits.size()));
    for (const AbcTrait& t : traits) {
        out.u30(t.name).u8(t.kind);
        // The low four bits select the layout, the high bits are attribute flags.
        switch (t.kind & 0x0F) {
        case 0:  // slot
        case 6:  // const
            out.u30(0).u30(t.type).u30(t.index);  // slot id, type name, value index
            // The value kind exists in the format only for a nonzero value index; an extra byte
            // here would shift everything after it.
            if (t.index != 0) out.u8(t.vkind);
            break;
        case 1: case 2: case 3: case 4: case 5:
            out.u30(0).u30(t.index);  // disp id or slot id
            break;
        default:
            break;
        }
        // Flag 0x40 announces a metadata list, so a trait's metadata is left out unless its kind
        // has that bit.
        if (t.kind & 0x40) {
            out.u30(uint32_t(t.metadata.size()));
            for (uint32_t m : t.metadata) out.u30(m);
        }
    }
}

}  // namespace

// Operands are not checked against the opcode; the caller must append what the instruction needs.
AbcCode& AbcCode::op(uint8_t opcode) {
    code_.push_back(opcode);
    return *this;
}

AbcCode& AbcCode::u8(uint8_t v) {
    code_.push_back(v);
    return *this;
}

// The encoding has variable length, so the size of an instruction can change with its operand.
// Labels spare callers from counting bytes.
AbcCode& AbcCode::u30(uint32_t v) {
    Bytes b;
    b.u30(v);
    code_.insert(code_.end(), b.data.begin(), b.data.end());
    return *this;
}

AbcCode& AbcCode::s24(int32_t v) {
    Bytes b;
    b.s24(v);
    code_.insert(code_.end(), b.data.begin(), b.data.end());
    return *this;
}

// For instructions whose first operand is a multiname index. Further operands, such as an argument
// count, are chained after it.
AbcCode& AbcCode::named(uint8_t opcode, const std::string& name) { return op(opcode).u30(abc_->qname(name)); }

// The operand is a pool index and not the value itself, as with the three pushes below.
AbcCode& AbcCode::pushint(int32_t v) { return op(0x2D).u30(abc_->integer(v)); }
AbcCode& AbcCode::pushuint(uint32_t v) { return op(0x2E).u30(abc_->uinteger(v)); }
AbcCode& AbcCode::pushdouble(double v) { return op(0x2F).u30(abc_->number(v)); }
AbcCode& AbcCode::pushstring(const std::string& s) { return op(0x2C).u30(abc_->string(s)); }
AbcCode& AbcCode::getlex(const std::string& name, const std::string& package) {
    return op(0x60).u30(abc_->qname(name, package));
}
AbcCode& AbcCode::getproperty(const std::string& name) { return named(0x66, name); }
AbcCode& AbcCode::setproperty(const std::string& name) { return named(0x61, name); }
AbcCode& AbcCode::initproperty(const std::string& name) { return named(0x68, name); }
AbcCode& AbcCode::findpropstrict(const std::string& name) { return named(0x5D, name); }
AbcCode& AbcCode::findproperty(const std::string& name) { return named(0x5E, name); }
AbcCode& AbcCode::coerce(const std::string& name, const std::string& package) {
    return op(0x80).u30(abc_->qname(name, package));
}
// argc counts the arguments on the stack and leaves out the receiver beneath them.
AbcCode& AbcCode::callproperty(const std::string& name, uint32_t argc) { return named(0x46, name).u30(argc); }
AbcCode& AbcCode::callproplex(const std::string& name, uint32_t argc) { return named(0x4C, name).u30(argc); }
AbcCode& AbcCode::callpropvoid(const std::string& name, uint32_t argc) { return named(0x4F, name).u30(argc); }
AbcCode& AbcCode::constructprop(const std::string& name, uint32_t argc) { return named(0x4A, name).u30(argc); }

// Marks where the next instruction will start. Defining a name again moves the label, and this
// also affects branches already written to it.
AbcCode& AbcCode::label(const std::string& name) {
    labels_[name] = code_.size();
    return *this;
}

// Remembers where the operand starts, just after the opcode, and reserves three zero bytes that
// bytes() fills in.
AbcCode& AbcCode::branch(uint8_t opcode, const std::string& target) {
    op(opcode);
    fixups_.emplace_back(code_.size(), target);
    return s24(0);
}

AbcCode& AbcCode::append(const AbcCode& other) {
    // Taken before the insertion, since label and fixup positions from the other code must move by
    // the old length: a label at 4 appended to 10 bytes lands at 14. Both sides share one set of
    // label names, and on a clash the appended one wins.
    const size_t base = code_.size();
    code_.insert(code_.end(), other.code_.begin(), other.code_.end());
    for (const auto& [name, at] : other.labels_) labels_[name] = base + at;
    for (const auto& [at, target] : other.fixups_) fixups_.emplace_back(base + at, target);
    return *this;
}

// Entries are kept flat, five numbers each, and build divides by five to get their count. The
// positions are byte offsets, not labels. The two zeros are the exception type, meaning any, and
// the variable name.
AbcCode& AbcCode::exception(uint32_t from, uint32_t to, uint32_t target) {
    exceptions_.insert(exceptions_.end(), {from, to, target, 0, 0});
    return *this;
}

AbcCode& AbcCode::bodySlot(const std::string& name) {
    traits_.push_back(AbcTrait{abc_->qname(name), 0, 0, 0, {}});
    return *this;
}

// Patches a copy, so the code can be extended and resolved again later.
std::vector<uint8_t> AbcCode::bytes() const {
    std::vector<uint8_t> code = code_;
    for (const auto& [at, target] : fixups_) {
        const auto found = labels_.find(target);
        if (found == labels_.end()) throw std::logic_error("no label " + target);
        // Offsets count from the end of the three-byte operand. With the operand at 1 and the
        // label at 6 the offset is 6 - 4 = 2; a backward branch gives a negative one.
        const int32_t offset = int32_t(found->second) - int32_t(at + 3);
        // Little-endian. The unsigned cast keeps the two's complement bits, so -8 is stored as F8
        // FF FF.
        for (int i = 0; i < 3; ++i) code[at + i] = uint8_t(uint32_t(offset) >> (8 * i));
    }
    return code;
}

// Both initialisers get a body that just returns, so a class is complete even if the test never
// supplies a constructor or static code.
AbcClass::AbcClass(AbcBuilder& abc, uint32_t name, uint32_t protectedNs)
    : abc_(&abc), name_(name), protectedNs_(protectedNs), super_(abc.qname("MovieClip", "flash.display")) {
    const AbcCode empty = abc.code().returnvoid();
    iinit_ = abc.method(&empty);
    cinit_ = abc.method(&empty);
}

// Changes only the index; the default MovieClip name stays in the constant pools.
AbcClass& AbcClass::extends(const std::string& name, const std::string& package) {
    super_ = abc_->qname(name, package);
    return *this;
}

// The method index stays the same and just the body is exchanged, so calling this again, or
// calling timeline afterwards, discards the earlier constructor.
AbcClass& AbcClass::constructor(const AbcCode& code) {
    abc_->replaceBody(iinit_, code);
    return *this;
}

AbcClass& AbcClass::staticInit(const AbcCode& code) {
    abc_->replaceBody(cinit_, code);
    return *this;
}

// Trait kind 1 is a method and kind 2, used by getter, is a getter. Both store the index of a
// newly registered method.
AbcClass& AbcClass::method(const std::string& name, const AbcCode& code) {
    instanceTraits_.push_back(AbcTrait{abc_->qname(name), 1, abc_->method(&code), 0, {}});
    return *this;
}

AbcClass& AbcClass::getter(const std::string& name, const AbcCode& code) {
    instanceTraits_.push_back(AbcTrait{abc_->qname(name), 2, abc_->method(&code), 0, {}});
    return *this;
}

// An empty type name becomes index 0, the any type. A value index of 0 means no initial value.
AbcClass& AbcClass::traitFor(std::vector<AbcTrait>& list, const std::string& name, uint8_t kind, AbcConstant value,
                             const std::string& type) {
    list.push_back(AbcTrait{abc_->qname(name), kind, value.index, value.kind, {}, type.empty() ? 0 : abc_->qname(type)});
    return *this;
}

// Kind 0 is a variable and kind 6 a constant. The static versions differ only in the trait list
// they fill.
AbcClass& AbcClass::slot(const std::string& name, AbcConstant value, const std::string& type) {
    return traitFor(instanceTraits_, name, 0, value, type);
}
AbcClass& AbcClass::constant(const std::string& name, AbcConstant value, const std::string& type) {
    return traitFor(instanceTraits_, name, 6, value, type);
}
AbcClass& AbcClass::staticSlot(const std::string& name, AbcConstant value, const std::string& type) {
    return traitFor(classTraits_, name, 0, value, type);
}
AbcClass& AbcClass::staticConst(const std::string& name, AbcConstant value, const std::string& type) {
    return traitFor(classTraits_, name, 6, value, type);
}

// Builds a constructor that calls the super constructor and then addFrameScript with pairs of
// frame index and method. Indices count from zero but method names from one: frames 0 and 11 give
// frame1 and frame12 and an argument count of 4.
AbcClass& AbcClass::timeline(const std::vector<std::pair<uint16_t, AbcCode>>& frames) {
    AbcCode ctor = abc_->code().getlocal0().pushscope().getlocal0().constructsuper(0).findpropstrict("addFrameScript");
    for (const auto& [frame, statements] : frames) {
        const std::string name = "frame" + std::to_string(frame + 1);
        // Adds the scope setup and the return, so the given statements need neither.
        method(name, abc_->code().getlocal0().pushscope().append(statements).returnvoid());
        // The operand of pushbyte is a signed byte, so 128 would be read as -128; from there on
        // the index goes through the integer pool.
        if (frame < 128) ctor.pushbyte(int8_t(frame));
        else ctor.pushint(frame);
        ctor.getlocal0().getproperty(name);
    }
    return constructor(ctor.callpropvoid("addFrameScript", uint32_t(frames.size() * 2)).returnvoid());
}

// Takes the trait as it is, for kinds, flags or metadata the helpers do not offer. Its indices
// must come from the same builder.
AbcClass& AbcClass::instanceTrait(const AbcTrait& t) {
    instanceTraits_.push_back(t);
    return *this;
}

AbcClass& AbcClass::classTrait(const AbcTrait& t) {
    classTraits_.push_back(t);
    return *this;
}

// The script initialiser is registered before a caller can add methods of its own.
AbcBuilder::AbcBuilder() {
    const AbcCode empty = code().returnvoid();
    scriptInit_ = method(&empty);
}

// Searching from entry 1 gives "" a real entry, as compilers write it.
uint32_t AbcBuilder::string(const std::string& s) { return intern(strings_, s); }

uint32_t AbcBuilder::integer(int32_t v) { return intern(ints_, v); }
uint32_t AbcBuilder::uinteger(uint32_t v) { return intern(uints_, v); }

uint32_t AbcBuilder::number(double v) {
    // Compares bits instead of values: a NaN is found again although it never equals itself, and
    // 0.0 and -0.0 keep separate entries.
    for (size_t i = 1; i < doubles_.size(); ++i)
        if (std::memcmp(&doubles_[i], &v, sizeof v) == 0) return uint32_t(i);
    doubles_.push_back(v);
    return uint32_t(doubles_.size() - 1);
}

// The kind is part of the key, so one package name can have several namespaces, for example a
// public and a protected one.
uint32_t AbcBuilder::ns(const std::string& package, uint8_t kind) {
    return intern(namespaces_, std::make_pair(kind, string(package)));
}

// Order counts in the comparison, so the sets {1, 2} and {2, 1} get separate entries.
uint32_t AbcBuilder::nsSet(const std::vector<uint32_t>& namespaces) { return intern(nsSets_, namespaces); }

uint32_t AbcBuilder::qname(const std::string& name, const std::string& package) {
    // Kind 0x07 is a QName, whose fields are the namespace first and then the name.
    return multiname(0x07, {ns(package), string(name)});
}

// The fields are written in the given order without a count, so their number must be what the kind
// requires.
uint32_t AbcBuilder::multiname(uint8_t kind, const std::vector<uint32_t>& fields) {
    return intern(multinames_, std::make_pair(kind, fields));
}

// A null body registers a method without code, which body() can supply later. The code is copied,
// so later changes to the caller's object have no effect.
uint32_t AbcBuilder::method(const AbcCode* body, const AbcSignature& signature) {
    methods_.push_back(signature);
    const uint32_t index = uint32_t(methods_.size() - 1);
    if (body) bodies_.push_back(Body{index, *body});
    return index;
}

void AbcBuilder::body(uint32_t method, const AbcCode& code) { bodies_.push_back(Body{method, code}); }

void AbcBuilder::replaceBody(uint32_t method, const AbcCode& code) {
    // Removes the old entry first, as the block would otherwise hold two bodies for one method.
    // Bodies may end up out of method order, which is fine because they carry their method index.
    std::erase_if(bodies_, [&](const Body& b) { return b.method == method; });
    body(method, code);
}

// Entries are not merged, and here index 0 is an ordinary entry, unlike in the constant pools.
uint32_t AbcBuilder::metadata(const std::string& name, const std::vector<std::pair<std::string, std::string>>& items) {
    std::vector<std::pair<uint32_t, uint32_t>> indices;
    for (const auto& [key, value] : items) indices.emplace_back(string(key), string(value));
    metadata_.emplace_back(string(name), std::move(indices));
    return uint32_t(metadata_.size() - 1);
}

AbcClass& AbcBuilder::addClass(const std::string& name, const std::string& package) {
    // The protected namespace is named after the full class name, for example "pkg:Name", which
    // keeps it distinct between classes.
    const std::string full = package.empty() ? name : package + ":" + name;
    classes_.push_back(AbcClass(*this, qname(name, package), ns(full, 0x18)));
    return classes_.back();
}

// The format has no section offsets, so a reader finds each part only by reading the one before
// it. The order of the writes below is therefore fixed.
std::vector<uint8_t> AbcBuilder::build() const {
    Bytes out;
    out.u16(16).u16(46);

    // The count includes the reserved entry 0, but that entry is not written, so a count of 3 is
    // followed by two values. The other constant pools work the same way.
    out.u30(uint32_t(ints_.size()));
    for (size_t i = 1; i < ints_.size(); ++i) out.u30(uint32_t(ints_[i]));
    out.u30(uint32_t(uints_.size()));
    for (size_t i = 1; i < uints_.size(); ++i) out.u30(uints_[i]);
    out.u30(uint32_t(doubles_.size()));
    for (size_t i = 1; i < doubles_.size(); ++i) out.d64(doubles_[i]);
    out.u30(uint32_t(strings_.size()));
    for (size_t i = 1; i < strings_.size(); ++i) {
        out.u30(uint32_t(strings_[i].size()));
        out.data.insert(out.data.end(), strings_[i].begin(), strings_[i].end());
    }
    out.u30(uint32_t(namespaces_.size()));
    for (size_t i = 1; i < namespaces_.size(); ++i) out.u8(namespaces_[i].first).u30(namespaces_[i].second);
    out.u30(uint32_t(nsSets_.size()));
    for (size_t i = 1; i < nsSets_.size(); ++i) {
        out.u30(uint32_t(nsSets_[i].size()));
        for (uint32_t n : nsSets_[i]) out.u30(n);
    }
    out.u30(uint32_t(multinames_.size()));
    for (size_t i = 1; i < multinames_.size(); ++i) {
        out.u8(multinames_[i].first);
        for (uint32_t field : multinames_[i].second) out.u30(field);
    }

    out.u30(uint32_t(methods_.size()));
    for (const AbcSignature& m : methods_) {
        out.u30(m.params).u30(0);  // return type: any
        for (uint32_t p = 0; p < m.params; ++p) out.u30(0);
        out.u30(0).u8(m.flags);  // name
        // Flag 0x08 announces default values and 0x80 parameter names. These parts may be present
        // only if the flag is set, so both depend on the flags and not on whether options were
        // given.
        if (m.flags & 0x08) {
            out.u30(uint32_t(m.options.size()));
            for (const AbcConstant& o : m.options) out.u30(o.index).u8(o.kind);
        }
        if (m.flags & 0x80)
            for (uint32_t p = 0; p < m.params; ++p) out.u30(0);
    }

    out.u30(uint32_t(metadata_.size()));
    for (const auto& [name, items] : metadata_) {
        out.u30(name).u30(uint32_t(items.size()));
        for (const auto& [key, value] : items) out.u30(key).u30(value);
    }

    out.u30(uint32_t(classes_.size()));
    for (const AbcClass& c : classes_) {
        out.u30(c.name_).u30(c.super_).u8(0x09).u30(c.protectedNs_);  // sealed, with a protected namespace
        out.u30(0);                                                    // interfaces
        out.u30(c.iinit_);
        writeTraits(out, c.instanceTraits_);
    }
    // A second pass, because all instance parts come before all class parts. It has no count of
    // its own and must keep the same class order.
    for (const AbcClass& c : classes_) {
        out.u30(c.cinit_);
        writeTraits(out, c.classTraits_);
    }

    // One script that defines every class.
    out.u30(1).u30(scriptInit_);
    std::vector<AbcTrait> scriptTraits;
    // Trait kind 4 is a class, and its index is the position in the class table written above.
    for (size_t i = 0; i < classes_.size(); ++i) scriptTraits.push_back(AbcTrait{classes_[i].name_, 4, uint32_t(i), 0, {}});
    writeTraits(out, scriptTraits);

    out.u30(uint32_t(bodies_.size()));
    for (const Body& b : bodies_) {
        // Branches are resolved here, so a branch to an undefined label makes build throw.
        const std::vector<uint8_t> code = b.code.bytes();
        out.u30(b.method).u30(8).u30(1).u30(0).u30(1);  // max stack, locals, scope depths
        out.u30(uint32_t(code.size())).raw(code);
        out.u30(uint32_t(b.code.exceptions_.size() / 5));
        for (uint32_t field : b.code.exceptions_) out.u30(field);
        writeTraits(out, b.code.traits_);
    }
    return out.data;
}

// A mismatch is reported without stopping, and the object is returned even after a failed parse so
// that a test can go on to inspect it.
swfimport::Abc parsed(const std::vector<uint8_t>& block, bool expectOk) {
    swfimport::Abc abc;
    EXPECT_EQ(abc.parse(block.data(), block.size()), expectOk);
    return abc;
}

}  // namespace testsupport
