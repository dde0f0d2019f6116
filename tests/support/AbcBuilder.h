#pragma once
// Builds ActionScript 3 bytecode blocks (abcFiles) for tests, written the way
// class fixtures read in AS3:
//
//   AbcBuilder abc;
//   abc.addClass("Config", "game.data")
//       .staticConst("LIVES", abc.intValue(3))
//       .staticSlot("SPEEDS")
//       .staticInit(abc.code().getlocal0().pushscope().findproperty("SPEEDS").pushbyte(2).pushdouble(2.5)
//                       .newarray(2).initproperty("SPEEDS").returnvoid());
//   abc.addClass("Intro", "game.screens")
//       .timeline({{0, abc.code().findpropstrict("stop").callpropvoid("stop", 0)}});
//   std::vector<uint8_t> block = abc.build();
//
// Names used in code and traits are public QNames; other multinames can be
// added to the pool by hand.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Abc.h"
#include "SwfBuilder.h"

namespace testsupport {

class AbcBuilder;

// A declared value: constant kind (0x01 Utf8, 0x03 Int, 0x04 UInt, 0x06
// Double, 0x0B True, 0x0C Null...) and pool index. Index 0: no value.
struct AbcConstant {
    uint8_t kind = 0;
    uint32_t index = 0;
};

// One trait as it is written, for cases the class helpers do not cover.
struct AbcTrait {
    uint32_t name = 0;  // multiname index
    uint8_t kind = 0;   // kind byte: trait kind in the low bits, attributes in the high bits
    uint32_t index = 0;  // slot value index, or method, class or function index
    uint8_t vkind = 0;   // written only for slots and consts with a value index
    std::vector<uint32_t> metadata;  // written when kind has 0x40
    uint32_t type = 0;               // slots and consts: multiname of the declared type, 0 for any
};

// The code of one method body. Names are interned into the builder's pools.
class AbcCode {
public:
    explicit AbcCode(AbcBuilder& abc) : abc_(&abc) {}

    AbcCode& op(uint8_t opcode);  // any instruction; add its operands with the writers below
    AbcCode& u8(uint8_t v);
    AbcCode& u30(uint32_t v);
    AbcCode& s24(int32_t v);

    AbcCode& getlocal0() { return op(0xD0); }
    AbcCode& getlocal(uint32_t r) { return op(0x62).u30(r); }
    AbcCode& setlocal(uint32_t r) { return op(0x63).u30(r); }
    AbcCode& pushscope() { return op(0x30); }
    AbcCode& popscope() { return op(0x1D); }
    AbcCode& pop() { return op(0x29); }
    AbcCode& dup() { return op(0x2A); }
    AbcCode& nop() { return op(0x02); }
    AbcCode& pushnull() { return op(0x20); }
    AbcCode& pushundefined() { return op(0x21); }
    AbcCode& pushtrue() { return op(0x26); }
    AbcCode& pushfalse() { return op(0x27); }
    AbcCode& pushnan() { return op(0x28); }
    AbcCode& pushbyte(int8_t v) { return op(0x24).u8(uint8_t(v)); }
    AbcCode& pushshort(int16_t v) { return op(0x25).u30(uint16_t(v)); }
    AbcCode& pushint(int32_t v);
    AbcCode& pushuint(uint32_t v);
    AbcCode& pushdouble(double v);
    AbcCode& pushstring(const std::string& s);
    AbcCode& getlex(const std::string& name, const std::string& package = "");
    AbcCode& getproperty(const std::string& name);
    AbcCode& setproperty(const std::string& name);
    AbcCode& initproperty(const std::string& name);
    AbcCode& findpropstrict(const std::string& name);
    AbcCode& findproperty(const std::string& name);
    AbcCode& coerce(const std::string& name, const std::string& package = "");
    AbcCode& astypelate() { return op(0x87); }
    AbcCode& call(uint32_t argc) { return op(0x41).u30(argc); }
    AbcCode& callproperty(const std::string& name, uint32_t argc);
    AbcCode& callproplex(const std::string& name, uint32_t argc);
    AbcCode& callpropvoid(const std::string& name, uint32_t argc);
    AbcCode& constructprop(const std::string& name, uint32_t argc);
    AbcCode& constructsuper(uint32_t argc) { return op(0x49).u30(argc); }
    AbcCode& newarray(uint32_t count) { return op(0x56).u30(count); }
    AbcCode& newobject(uint32_t pairs) { return op(0x55).u30(pairs); }
    AbcCode& debugline(uint32_t line) { return op(0xF0).u30(line); }
    AbcCode& returnvoid() { return op(0x47); }
    AbcCode& returnvalue() { return op(0x48); }

    // Branches to a label set before or after; resolved by bytes().
    AbcCode& label(const std::string& name);
    AbcCode& branch(uint8_t opcode, const std::string& target);
    AbcCode& jump(const std::string& target) { return branch(0x10, target); }
    AbcCode& iftrue(const std::string& target) { return branch(0x11, target); }
    AbcCode& iffalse(const std::string& target) { return branch(0x12, target); }

    // Appends another piece of code, labels and branches included.
    AbcCode& append(const AbcCode& other);

    // An exception-table entry and a body trait, written after the code.
    AbcCode& exception(uint32_t from, uint32_t to, uint32_t target);
    AbcCode& bodySlot(const std::string& name);

    std::vector<uint8_t> bytes() const;
    size_t size() const { return code_.size(); }

private:
    friend class AbcBuilder;
    AbcCode& named(uint8_t opcode, const std::string& name);

    AbcBuilder* abc_;
    std::vector<uint8_t> code_;
    std::map<std::string, size_t> labels_;
    std::vector<std::pair<size_t, std::string>> fixups_;  // position of an s24 operand, label
    std::vector<uint32_t> exceptions_;                    // five fields per entry
    std::vector<AbcTrait> traits_;
};

// Optional parts of a method signature.
struct AbcSignature {
    uint32_t params = 0;
    uint8_t flags = 0;  // 0x08 optional values follow, 0x80 parameter names follow
    std::vector<AbcConstant> options;
};

// A class: its instance record and its class record.
class AbcClass {
public:
    AbcClass& extends(const std::string& name, const std::string& package = "");
    AbcClass& constructor(const AbcCode& code);
    AbcClass& staticInit(const AbcCode& code);
    AbcClass& method(const std::string& name, const AbcCode& code);
    AbcClass& getter(const std::string& name, const AbcCode& code);
    // Fields; `type` names a top-level class such as "int" or "String" ("" for any).
    AbcClass& slot(const std::string& name, AbcConstant value = {}, const std::string& type = "");
    AbcClass& constant(const std::string& name, AbcConstant value = {}, const std::string& type = "");
    AbcClass& staticSlot(const std::string& name, AbcConstant value = {}, const std::string& type = "");
    AbcClass& staticConst(const std::string& name, AbcConstant value = {}, const std::string& type = "");
    // Frame scripts the way Flash compiles a timeline: a method frame<N + 1>
    // per frame N holding the statements, and a constructor that registers
    // them with addFrameScript in the order given.
    AbcClass& timeline(const std::vector<std::pair<uint16_t, AbcCode>>& frames);
    AbcClass& instanceTrait(const AbcTrait& t);
    AbcClass& classTrait(const AbcTrait& t);

    uint32_t iinit() const { return iinit_; }
    uint32_t cinit() const { return cinit_; }

private:
    friend class AbcBuilder;
    AbcClass(AbcBuilder& abc, uint32_t name, uint32_t protectedNs);
    AbcClass& traitFor(std::vector<AbcTrait>& list, const std::string& name, uint8_t kind, AbcConstant value,
                       const std::string& type);

    AbcBuilder* abc_;
    uint32_t name_;
    uint32_t protectedNs_;
    uint32_t super_;
    uint32_t iinit_;
    uint32_t cinit_;
    std::vector<AbcTrait> instanceTraits_;
    std::vector<AbcTrait> classTraits_;
};

class AbcBuilder {
public:
    AbcBuilder();

    // Pool entries, each returning its index; an equal entry is reused.
    uint32_t string(const std::string& s);
    uint32_t integer(int32_t v);
    uint32_t uinteger(uint32_t v);
    uint32_t number(double v);
    uint32_t ns(const std::string& package, uint8_t kind = 0x16);
    uint32_t nsSet(const std::vector<uint32_t>& namespaces);
    uint32_t qname(const std::string& name, const std::string& package = "");
    uint32_t multiname(uint8_t kind, const std::vector<uint32_t>& fields);  // fields written as u30

    AbcConstant intValue(int32_t v) { return {0x03, integer(v)}; }
    AbcConstant uintValue(uint32_t v) { return {0x04, uinteger(v)}; }
    AbcConstant doubleValue(double v) { return {0x06, number(v)}; }
    AbcConstant stringValue(const std::string& s) { return {0x01, string(s)}; }

    AbcCode code() { return AbcCode(*this); }

    // A method signature, and a body for it unless `body` is null. More
    // bodies may be given to a method with body(); the last one read wins.
    uint32_t method(const AbcCode* body = nullptr, const AbcSignature& signature = {});
    void body(uint32_t method, const AbcCode& code);
    // Replaces every body of `method` with `code`.
    void replaceBody(uint32_t method, const AbcCode& code);
    uint32_t metadata(const std::string& name, const std::vector<std::pair<std::string, std::string>>& items);

    // A class deriving from flash.display.MovieClip, with empty constructor and
    // static initialiser, registered in the block's script.
    AbcClass& addClass(const std::string& name, const std::string& package = "");

    // The abcFile (version 46.16).
    std::vector<uint8_t> build() const;

private:
    struct Body {
        uint32_t method;
        AbcCode code;
    };

    std::vector<std::string> strings_{""};
    std::vector<int32_t> ints_{0};
    std::vector<uint32_t> uints_{0};
    std::vector<double> doubles_{0.0};
    std::vector<std::pair<uint8_t, uint32_t>> namespaces_{{0, 0}};
    std::vector<std::vector<uint32_t>> nsSets_{{}};
    std::vector<std::pair<uint8_t, std::vector<uint32_t>>> multinames_{{0, {}}};
    std::vector<AbcSignature> methods_;
    std::vector<std::pair<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>>> metadata_;
    std::vector<Body> bodies_;
    std::deque<AbcClass> classes_;
    uint32_t scriptInit_;
};

// The block as the importer's reader parses it; the calling test fails
// unless the parse succeeds (with `expectOk` false: unless it fails).
swfimport::Abc parsed(const std::vector<uint8_t>& block, bool expectOk = true);

}  // namespace testsupport
