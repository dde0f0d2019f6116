#pragma once
// ActionScript 3 bytecode (an abcFile, carried by DoABC tags). The importer
// never runs this code: it keeps the constant pools, the classes with their
// traits and the code of each method, and interprets small parts of it to
// find frame actions and the values of class statics. Every read is bounded;
// a block that cannot be read is dropped whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Swf.h"

namespace swfimport {

// A value computed from bytecode: what a constant or a static initialiser
// gives. There are no booleans, undefined or namespaces; they come out as null.
struct AbcValue {
    enum Kind { Null = 0, Number = 1, String = 2, Array = 3, Object = 4 };

    int kind = Null;
    double number = 0;
    std::string text;
    std::vector<AbcValue> items;                             // array elements
    std::vector<std::pair<std::string, AbcValue>> members;  // object members, in insertion order

    // Defined where the type is complete: a pair holding the type itself
    // cannot be completed inside its own definition (clang rejects it).
    AbcValue();
    AbcValue(const AbcValue&);
    AbcValue(AbcValue&&) noexcept;
    AbcValue& operator=(const AbcValue&);
    AbcValue& operator=(AbcValue&&) noexcept;
    ~AbcValue();
};

// One value on the frame-script tracer's symbolic stack.
struct Sym {
    enum Kind { Unknown = 0, Number = 1, String = 2, Path = 3 };

    int kind = Unknown;
    double number = 0;
    std::string name;  // a String's text, or a Path such as "this", "this.btn" or "this.mc[0]"
};

// The strings of a block's pool, kept in one buffer: a pool of millions of
// short strings costs its bytes and one offset each.
class StringPool {
public:
    StringPool() = default;
    StringPool(std::initializer_list<std::string_view> strings);

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t index) const;
    std::string_view back() const { return (*this)[size() - 1]; }

    void clear();
    void reserve(size_t count, size_t bytes);
    void push_back(std::string_view s);

private:
    std::string bytes_;
    std::vector<uint32_t> ends_;  // one past each string's last byte
};

struct AbcReader;

// What the parts of one parsed block may take: many times what the largest
// game needs, and little enough that a block made to inflate its pools
// cannot exhaust memory.
constexpr uint64_t kMaxBlockBytes = uint64_t(128) << 20;

// What the interpreters of one import may do over all of its bytecode, and
// what they left out once it was spent. One budget serves every block and
// every class of an import, so that a file of many blocks costs no more than
// one block that spends it all. A game takes a small part of each bound.
struct BytecodeBudget {
    // The memory that the parsed blocks hold together: as much as one may.
    uint64_t blockBytes = kMaxBlockBytes;
    // The class evaluator's work (instructions run, elements made, copied
    // or compared) and the memory it makes, over every class it evaluates:
    // four classes at the bounds of one (ClassEvaluation.h).
    uint64_t evalWork = uint64_t(1) << 26;
    uint64_t evalBytes = uint64_t(128) << 20;
    // The frame-script tracer's work (instructions run plus arguments
    // gathered) and the timeline actions it may give, few enough that
    // framescripts.txt stays a few megabytes.
    uint64_t traceWork = uint64_t(1) << 25;
    size_t traceOps = size_t(1) << 16;

    size_t blocksRefused = 0;        // not parsed: the blocks before them hold the memory
    size_t classesNotEvaluated = 0;  // their tables stay empty
    size_t classesNotTraced = 0;     // their frame scripts are missing

    bool evalSpent() const { return evalWork == 0 || evalBytes == 0; }
};

struct Abc {
    struct Namespace {
        uint8_t kind = 0;
        uint32_t name = 0;  // string index
    };

    // For a QName `ns` is a namespace index; for a TypeName `name` holds the
    // multiname index of its base type. Other kinds keep only a string index.
    struct Multiname {
        uint8_t kind = 0;
        uint32_t ns = 0;
        uint32_t name = 0;
    };

    enum TraitKind { Slot = 0, Method = 1, Getter = 2, Setter = 3, ClassTrait = 4, Function = 5, Const = 6 };

    struct Trait {
        uint32_t name = 0;  // multiname index
        uint8_t kind = 0;   // low four bits: TraitKind; high four bits: attributes
        uint32_t index = 0;  // Slot, Const: value index (0 = no declared value); others: method, class or function
        uint8_t vkind = 0;   // constant kind of a declared value, else 0
        uint32_t typeName = 0;  // Slot, Const: multiname of the declared type (0 = any)
        uint32_t slotId = 0;    // Slot, Const: the slot number (0 = given by the runtime)

        int type() const { return kind & 0x0F; }
    };

    struct Instance {
        uint32_t name = 0;       // multiname index
        uint32_t superName = 0;  // multiname index of the base class, 0 for none
        uint32_t iinit = 0;      // method index of the constructor
        std::vector<Trait> traits;
    };

    struct Class {
        uint32_t cinit = 0;  // method index of the static initialiser
        std::vector<Trait> traits;
    };

    // One timeline action of a movie clip class, on the frame (from 0) that
    // its constructor registered the action's method for.
    struct FrameOp {
        uint16_t frame = 0;
        std::string op;      // "stop", "play", "gotoAndPlay", "gotoAndStop" or "child"
        std::string target;  // a frame label, a child's instance name, or empty
        double arg = 0;      // a frame number, or 0
    };

    // Class name (package + "." + name, or the name alone) to its actions.
    using FrameScripts = std::map<std::string, std::vector<FrameOp>>;

    // Static and instance field names to their values, in byte order of the
    // names. Null entries are fields whose value is not known.
    using Statics = std::map<std::string, AbcValue, std::less<>>;

    // Called for each property call the tracer does not resolve itself.
    using CallObserver =
        std::function<void(const Sym& receiver, const std::string& name, const std::vector<Sym>& args)>;

    // Entry 0 of every pool is a placeholder (0, 0.0, "", {0, 0}).
    std::vector<int32_t> ints;
    std::vector<uint32_t> uints;
    std::vector<double> doubles;
    StringPool strings;
    std::vector<Namespace> namespaces;
    std::vector<Multiname> multinames;
    std::vector<Instance> instances;
    std::vector<Class> classes;  // class i belongs to instance i
    std::map<uint32_t, std::vector<uint8_t>> bodies;  // method index to its code

    // Reads one abcFile into this empty Abc. False when the block is cut
    // short, a count claims more than the block holds, what it holds would
    // take more memory than any real block needs, or a multiname kind is
    // unknown; the caller then drops the whole Abc.
    bool parse(const uint8_t* data, size_t size);
    // The same within the memory `budget` leaves, which the parsed block's
    // memory is taken from; a block that would take more is not parsed and
    // is counted in `budget.blocksRefused`.
    bool parse(const uint8_t* data, size_t size, BytecodeBudget& budget);

    // Lookups never fail: indices out of range give "" or null.
    std::string_view multinameName(uint32_t index) const;
    std::string_view multinameNamespace(uint32_t index) const;  // a QName's package
    AbcValue constantValue(uint32_t index, uint8_t kind) const;
    // The declared default of static `traitName` of the first class named
    // `className` that declares one, package not compared.
    AbcValue staticDefault(const std::string& className, const std::string& traitName) const;

    // Package + "." + name of a multiname, or its name alone when the package is empty.
    std::string qualifiedName(uint32_t multiname) const;

    // The field values of the first class named `className` in `package`:
    // the declared defaults of its statics, what its static initialiser
    // stores, the declared defaults of its instance fields, then what its
    // constructor stores, each replacing what came before. Empty when no
    // class matches. A field whose value the code sets but the evaluator
    // cannot compute is null, and counted in `leftOut`.
    Statics classStatics(const std::string& package, const std::string& className) const;
    Statics classStatics(const std::string& package, const std::string& className, size_t& leftOut) const;
    // The same with the work and memory taken from `budget`. Once it is
    // spent, a class is not evaluated: the result is empty and the class is
    // counted in `budget.classesNotEvaluated`.
    Statics classStatics(const std::string& package, const std::string& className, size_t& leftOut,
                         BytecodeBudget& budget) const;

    // Adds the declared defaults of `traits` to `statics`, then evaluates the
    // code of `method` (when it has a body): arithmetic, conversions and
    // comparisons as the bytecode defines them, the constant functions of
    // Math, array and object literals. Every field the code assigns gets the
    // value it computes, or null when that value cannot be known. The work of
    // a run is bounded in instructions, time and memory; a run cut short
    // leaves every field it might still have changed null.
    void evalStaticInit(const std::vector<Trait>& traits, uint32_t method, Statics& statics) const;

    // The timeline actions of every class whose constructor registers frame
    // methods with addFrameScript. Adds the timeline calls it cannot express
    // to `skipped`, which it never resets.
    FrameScripts frameScripts(size_t& skipped) const;
    // The same with the work and actions taken from `budget`; the classes
    // whose scripts are left out once it is spent are counted in
    // `budget.classesNotTraced`.
    FrameScripts frameScripts(size_t& skipped, BytecodeBudget& budget) const;

    // Traces one method's code over a symbolic stack (conditional branches
    // not followed), reporting unresolved property calls to `observer`.
    void traceMethod(const std::vector<uint8_t>& code, const CallObserver& observer) const;

private:
    bool read(AbcReader& r);
};

// How the operands of an instruction are laid out after its opcode.
enum class OperandLayout : uint8_t {
    None,
    U8,
    U30,
    TwoU30,
    Branch,        // one s24 offset
    LookupSwitch,  // s24 default, u30 case count k, k + 1 s24 offsets
    Debug,         // u8, u30, u8, u30
};

OperandLayout opcodeOperands(uint8_t opcode);

// A cursor over one block. A read past the end gives zeros or an empty
// string and clears `ok`, which never comes back.
struct AbcReader {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t pos = 0;
    bool ok = true;
    uint64_t held = 0;  // bytes of memory what was read so far takes
    uint64_t memoryAllowed = kMaxBlockBytes;
    bool overMemory = false;  // a charge went beyond `memoryAllowed`

    uint64_t remaining() const { return pos < size ? size - pos : 0; }

    uint8_t readU8();
    uint16_t readU16();
    // u30, u32 and s32 share one encoding: up to five bytes of seven bits each.
    uint32_t readU30();
    int32_t readS24();
    double readD64();
    // A u30 length and that many bytes, in place.
    std::string_view readString();
    // Reads one traits list into `traits`, or steps over it when null.
    void readTraits(std::vector<Abc::Trait>* traits);
    // Steps over the operands of an instruction whose opcode was just read.
    void skipOperands(uint8_t opcode);
    // Whether `count` entries of at least `minBytes` each can still follow;
    // clears `ok` when they cannot.
    bool fits(uint64_t count, uint64_t minBytes);
    // Counts `count` entries of `bytes` each against the memory a block may
    // take; clears `ok` when they would go beyond it.
    bool charge(uint64_t count, uint64_t bytes);

    // Steps through what `read` reads and comes back: true when all of it is
    // there. Storage is sized only after this, so that a count never sizes
    // more than the block holds and a cut block holds nothing it did not read.
    template <typename Read>
    bool allThere(Read read) {
        const uint64_t start = pos;
        read();
        if (!ok) return false;
        pos = start;
        return true;
    }
};

// The abcFile inside a DoABC (72) or DoABC2 (82) tag: for 82 it follows four
// flag bytes and a zero-terminated name. Empty for other tags and for a name
// without its terminator.
std::span<const uint8_t> abcBlock(const Tag& tag);

// The number truncated toward zero and wrapped to 32 bits; NaN and
// infinities give 0.
int32_t truncateToInt32(double value);

// Every bytecode block of the tags (in file order) that parses, parsed once
// for all the readers of an import, within the memory of `budget`.
std::vector<Abc> parseBlocks(const std::vector<Tag>& abcTags, BytecodeBudget& budget);
std::vector<Abc> parseBlocks(const std::vector<Tag>& abcTags);

}  // namespace swfimport
