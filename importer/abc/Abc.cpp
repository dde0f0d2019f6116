/*
 * Parses a bytecode block into constant pools, class traits and method code, and resolves the
 * indices between them into names and values. Sections carry no offsets, so read must step through
 * each one in file order, even those it does not keep. Pools and classes are walked once to prove
 * that their bytes are there and a second time to store them. Failures gather in the reader's ok
 * flag, which stops the loops and makes parse return false; parseBlocks then drops that block and
 * goes on. Stored indices are not checked while parsing, so the lookups check them.
 */
#include "Abc.h"

#include <algorithm>

namespace swfimport {

AbcValue::AbcValue() = default;
AbcValue::AbcValue(const AbcValue&) = default;
AbcValue::AbcValue(AbcValue&&) noexcept = default;
AbcValue& AbcValue::operator=(const AbcValue&) = default;
AbcValue& AbcValue::operator=(AbcValue&&) noexcept = default;
AbcValue::~AbcValue() = default;

namespace {

// The fewest bytes each record can take, so that a count can be checked
// against what is left before anything is sized from it.
constexpr uint64_t kMinIntBytes = 1;
constexpr uint64_t kMinDoubleBytes = 8;
constexpr uint64_t kMinNamespaceBytes = 2;
// A kind such as RTQNameL is its kind byte alone.
constexpr uint64_t kMinMultinameBytes = 1;
// name, super name, flags, interface count, iinit, trait count; then cinit and trait count.
constexpr uint64_t kMinClassBytes = 6 + 2;

// What a method body takes besides its code: its entry in the map and its vector.
constexpr uint64_t kBodyBytes = 96;

// A pool's count n announces n - 1 entries after the placeholder entry 0.
template <typename T, typename ReadEntry>
void readPool(AbcReader& r, std::vector<T>& pool, uint64_t minBytes, ReadEntry readEntry) {
    // Counts 0 and 1 both mean that only the placeholder exists. In the other cases fits and
    // charge run before anything is allocated, and a refusal reaches the caller through ok.
    const uint32_t count = r.readU30();
    pool.assign(1, T{});
    if (count <= 1 || !r.fits(count - 1, minBytes) || !r.charge(count, sizeof(T))) return;
    // The trial pass calls the same readEntry and drops its results, so each entry is read twice
    // and any side effect of readEntry must bear that.
    if (!r.allThere([&] {
            for (uint32_t i = 1; i < count && r.ok; ++i) readEntry();
        }))
        return;
    pool.reserve(count);
    // Needs no check of ok, because the trial pass has already read these same bytes without
    // failing.
    for (uint32_t i = 1; i < count; ++i) pool.push_back(readEntry());
}

// The strings go into one buffer, measured before it is sized.
void readStrings(AbcReader& r, StringPool& pool) {
    const uint32_t count = r.readU30();
    pool.clear();
    pool.push_back({});
    if (count <= 1 || !r.fits(count - 1, 1) || !r.charge(count, sizeof(uint32_t))) return;
    uint64_t bytes = 0;
    if (!r.allThere([&] {
            // readString gives a view into the block, so this pass adds up lengths without copying
            // text.
            for (uint32_t i = 1; i < count && r.ok; ++i) bytes += r.readString().size();
        }) ||
        !r.charge(bytes, 1))
        return;
    pool.reserve(count, size_t(bytes));
    for (uint32_t i = 1; i < count; ++i) pool.push_back(r.readString());
}

// A double holds every 32-bit integer exactly, so the three number pools can share this. An index
// out of range gives null, while index 0 gives the placeholder's 0.
template <typename T>
AbcValue numberAt(const std::vector<T>& pool, uint32_t index) {
    AbcValue v;
    if (index < pool.size()) {
        v.kind = AbcValue::Number;
        v.number = double(pool[index]);
    }
    return v;
}

// False for a kind that has no known layout.
bool readMultiname(AbcReader& r, Abc::Multiname& m) {
    m.kind = r.readU8();
    switch (m.kind) {
    case 0x07:  // QName
    case 0x0D:  // QNameA
        m.ns = r.readU30();
        m.name = r.readU30();
        return true;
    case 0x0F:  // RTQName
    case 0x10:  // RTQNameA
        m.name = r.readU30();
        return true;
    case 0x11:  // RTQNameL
    case 0x12:  // RTQNameLA
        // Namespace and name both come from the stack at run time, so nothing follows the kind.
        return true;
    case 0x09:  // Multiname
    case 0x0E:  // MultinameA
        m.name = r.readU30();
        r.readU30();  // namespace set
        return true;
    case 0x1B:  // MultinameL
    case 0x1C:  // MultinameLA
        r.readU30();  // namespace set
        return true;
    case 0x1D: {  // TypeName: the generic base type, then its parameters
        m.name = r.readU30();
        const uint32_t parameters = r.readU30();
        for (uint32_t i = 0; i < parameters && r.ok; ++i) r.readU30();
        return true;
    }
    default:
        // Without a layout the entry's length is unknown, and nothing after it could be located.
        return false;
    }
}

// Nothing is kept, but the length depends on the flags, so every field has to be read to find the
// next record.
void skipMethodSignature(AbcReader& r) {
    const uint32_t parameters = r.readU30();
    r.readU30();  // return type
    for (uint32_t i = 0; i < parameters && r.ok; ++i) r.readU30();
    r.readU30();  // name
    const uint8_t flags = r.readU8();
    if (flags & 0x08) {  // optional parameters with their default values
        const uint32_t options = r.readU30();
        for (uint32_t i = 0; i < options && r.ok; ++i) {
            r.readU30();
            r.readU8();
        }
    }
    // There is no count of their own: one name follows for each parameter.
    if (flags & 0x80)  // parameter names
        for (uint32_t i = 0; i < parameters && r.ok; ++i) r.readU30();
}

void skipMetadata(AbcReader& r) {
    r.readU30();  // name
    const uint32_t items = r.readU30();
    for (uint32_t i = 0; i < items && r.ok; ++i) {
        r.readU30();
        r.readU30();
    }
}

// The instance records, then the class records; with no vectors they are only stepped over.
void readClasses(AbcReader& r, uint32_t count, std::vector<Abc::Instance>* instances,
                 std::vector<Abc::Class>* classes) {
    // When vectors are given they must already hold count entries, since records are written by
    // index. Each pointer below is null during the trial pass.
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        const uint32_t name = r.readU30();
        const uint32_t superName = r.readU30();
        const uint8_t flags = r.readU8();
        if (flags & 0x08) r.readU30();  // protected namespace
        const uint32_t interfaces = r.readU30();
        for (uint32_t n = 0; n < interfaces && r.ok; ++n) r.readU30();
        const uint32_t iinit = r.readU30();
        Abc::Instance* instance = instances ? &(*instances)[i] : nullptr;
        if (instance) {
            instance->name = name;
            instance->superName = superName;
            instance->iinit = iinit;
        }
        r.readTraits(instance ? &instance->traits : nullptr);
    }
    // These records follow after all the instance records instead of alternating with them; the
    // shared index pairs the two.
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        const uint32_t cinit = r.readU30();
        Abc::Class* cls = classes ? &(*classes)[i] : nullptr;
        if (cls) cls->cinit = cinit;
        r.readTraits(cls ? &cls->traits : nullptr);
    }
}

void readBody(AbcReader& r, std::map<uint32_t, std::vector<uint8_t>>& bodies) {
    const uint32_t method = r.readU30();
    for (int i = 0; i < 4; ++i) r.readU30();  // max stack, locals, scope depths
    const uint32_t length = r.readU30();
    // Both the bytes left and the memory are checked before the copy. Comparing with remaining
    // does not touch ok, so the branch clears it.
    if (!r.ok || length > r.remaining() || !r.charge(1, kBodyBytes) || !r.charge(length, 1)) {
        r.ok = false;
        return;
    }
    // A second body for the same method replaces the first, though both are charged.
    bodies[method].assign(r.data + r.pos, r.data + r.pos + length);
    r.pos += length;
    const uint32_t exceptions = r.readU30();
    for (uint32_t i = 0; i < exceptions && r.ok; ++i)
        for (int field = 0; field < 5; ++field) r.readU30();  // from, to, target, type, name
    // The body's own traits are stepped over to reach the next body.
    r.readTraits(nullptr);
}

}  // namespace

bool Abc::parse(const uint8_t* data, size_t size) {
    BytecodeBudget budget;
    return parse(data, size, budget);
}

bool Abc::parse(const uint8_t* data, size_t size, BytecodeBudget& budget) {
    AbcReader r{data, size};
    // The tighter of the two limits applies: with 100 MiB left in the budget, a block gets 100 MiB
    // and not 128.
    r.memoryAllowed = std::min(kMaxBlockBytes, budget.blockBytes);
    const bool parsed = read(r);
    // Only a parsed block takes from the budget. A refusal is counted only when the budget had
    // shrunk below the limit for one block; a block too large for a fresh budget is not counted.
    if (parsed) budget.blockBytes -= r.held;
    else if (r.overMemory && r.memoryAllowed < kMaxBlockBytes) ++budget.blocksRefused;
    return parsed;
}

bool Abc::read(AbcReader& r) {
    r.readU16();  // minor version
    r.readU16();  // major version

    readPool(r, ints, kMinIntBytes, [&] { return int32_t(r.readU30()); });
    readPool(r, uints, kMinIntBytes, [&] { return r.readU30(); });
    readPool(r, doubles, kMinDoubleBytes, [&] { return r.readD64(); });
    readStrings(r, strings);
    readPool(r, namespaces, kMinNamespaceBytes, [&] {
        Namespace ns;
        ns.kind = r.readU8();
        ns.name = r.readU30();
        return ns;
    });

    const uint32_t sets = r.readU30();  // like the pools, count - 1 sets after entry 0
    for (uint32_t i = 1; i < sets && r.ok; ++i) {
        const uint32_t members = r.readU30();
        for (uint32_t m = 0; m < members && r.ok; ++m) r.readU30();
    }

    // Tells an unknown kind apart from other failures. Clearing ok as well ends the trial pass at
    // that entry.
    bool knownKinds = true;
    readPool(r, multinames, kMinMultinameBytes, [&] {
        Multiname m;
        if (!readMultiname(r, m)) {
            knownKinds = false;
            r.ok = false;
        }
        return m;
    });
    if (!knownKinds) return false;

    const uint32_t methods = r.readU30();
    for (uint32_t i = 0; i < methods && r.ok; ++i) skipMethodSignature(r);
    const uint32_t metadata = r.readU30();
    for (uint32_t i = 0; i < metadata && r.ok; ++i) skipMetadata(r);

    const uint32_t classCount = r.readU30();
    // At 8 bytes or more per class, 100 classes need at least 800 bytes left. An earlier failure
    // also ends here, because allThere returns false once ok is clear, so the vectors are not
    // sized from a bad count.
    if (!r.fits(classCount, kMinClassBytes) || !r.charge(classCount, sizeof(Instance) + sizeof(Class)) ||
        !r.allThere([&] { readClasses(r, classCount, nullptr, nullptr); }))
        return false;
    instances.resize(classCount);
    classes.resize(classCount);
    readClasses(r, classCount, &instances, &classes);

    const uint32_t scripts = r.readU30();
    for (uint32_t i = 0; i < scripts && r.ok; ++i) {
        r.readU30();  // init method
        r.readTraits(nullptr);
    }

    const uint32_t bodyCount = r.readU30();
    for (uint32_t i = 0; i < bodyCount && r.ok; ++i) readBody(r, bodies);
    return r.ok;
}

StringPool::StringPool(std::initializer_list<std::string_view> strings) {
    for (std::string_view s : strings) push_back(s);
}

// A string starts where the one before it ends: "", "ab" and "c" have the ends 0, 2 and 3, so
// index 2 starts at 2 and is 1 long. The index must be below size(), and the view is valid until
// the pool changes.
std::string_view StringPool::operator[](size_t index) const {
    const uint32_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(start, ends_[index] - start);
}

void StringPool::clear() {
    bytes_.clear();
    ends_.clear();
}

void StringPool::reserve(size_t count, size_t bytes) {
    ends_.reserve(count);
    bytes_.reserve(bytes);
}

void StringPool::push_back(std::string_view s) {
    bytes_.append(s);
    // Offsets have 32 bits; while parsing, the memory limit of a block keeps the total far below
    // that.
    ends_.push_back(uint32_t(bytes_.size()));
}

// Index 0 is the placeholder and gives an empty name. The view points into this Abc's string
// buffer, so it must not outlive it.
std::string_view Abc::multinameName(uint32_t index) const {
    if (index == 0 || index >= multinames.size()) return {};
    const uint32_t name = multinames[index].name;
    return name < strings.size() ? strings[name] : std::string_view();
}

std::string_view Abc::multinameNamespace(uint32_t index) const {
    if (index == 0 || index >= multinames.size()) return {};
    const uint32_t ns = multinames[index].ns;
    // Kinds other than QName leave ns at 0 and so have no package here.
    if (ns == 0 || ns >= namespaces.size()) return {};
    const uint32_t name = namespaces[ns].name;
    return name < strings.size() ? strings[name] : std::string_view();
}

// Package "a.b" and name "C" give "a.b.C"; an empty package gives "C" without a leading dot.
std::string Abc::qualifiedName(uint32_t multiname) const {
    const std::string_view package = multinameNamespace(multiname);
    std::string name(package);
    if (!name.empty()) name += '.';
    name += multinameName(multiname);
    return name;
}

// The kind selects the pool that index refers to. Kinds without a case here, booleans and
// namespaces among them, give null.
AbcValue Abc::constantValue(uint32_t index, uint8_t kind) const {
    AbcValue v;
    switch (kind) {
    case 0x01:  // Utf8
        if (index < strings.size()) {
            v.kind = AbcValue::String;
            v.text = std::string(strings[index]);
        }
        return v;
    case 0x03:  // Int
        return numberAt(ints, index);
    case 0x04:  // UInt
        return numberAt(uints, index);
    case 0x06:  // Double
        return numberAt(doubles, index);
    default:
        return v;
    }
}

AbcValue Abc::staticDefault(const std::string& className, const std::string& traitName) const {
    for (size_t i = 0; i < instances.size() && i < classes.size(); ++i) {
        if (multinameName(instances[i].name) != className) continue;
        for (const Trait& t : classes[i].traits) {
            // Value index 0 means that nothing was declared, so the search goes on, also into
            // later classes of the same name. A declared value that cannot be resolved ends it
            // with null.
            if ((t.type() == Slot || t.type() == Const) && t.index != 0 && multinameName(t.name) == traitName)
                return constantValue(t.index, t.vkind);
        }
    }
    return {};
}

// Tags are taken in order, so earlier blocks have first claim on the memory. A refused block does
// not end the loop, and a smaller one after it may still fit.
std::vector<Abc> parseBlocks(const std::vector<Tag>& abcTags, BytecodeBudget& budget) {
    std::vector<Abc> blocks;
    for (const Tag& tag : abcTags) {
        const std::span<const uint8_t> block = abcBlock(tag);
        Abc abc;
        // A tag without a block gives an empty span, whose first read fails, so it adds nothing.
        if (abc.parse(block.data(), block.size(), budget)) blocks.push_back(std::move(abc));
    }
    return blocks;
}

// The budget is local, so its count of refused blocks is lost; callers that report it pass their
// own.
std::vector<Abc> parseBlocks(const std::vector<Tag>& abcTags) {
    BytecodeBudget budget;
    return parseBlocks(abcTags, budget);
}

}  // namespace swfimport
