/*
 * Decodes the numbers, strings, trait lists and instruction operands of an ABC block, and finds
 * that block inside a tag. A read past the end clears `ok` and yields zero bits, so a caller can
 * read several values and test once. Counts found in the data go through `fits` (bytes left) or
 * `charge` (memory left) before anything is sized by them.
 */
#include "Abc.h"

#include <array>
#include <cmath>
#include <cstring>

namespace swfimport {
namespace {

// Opcodes not listed keep the zero value of OperandLayout. The table is built at compile time, so
// a lookup is one array index.
constexpr std::array<OperandLayout, 256> makeOperandTable() {
    std::array<OperandLayout, 256> table{};
    for (int op : {0x04, 0x05, 0x06, 0x08, 0x22, 0x25, 0x2C, 0x2D, 0x2E, 0x2F, 0x31, 0x40, 0x41, 0x42, 0x49, 0x53,
                   0x55, 0x56, 0x58, 0x59, 0x5A, 0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x65, 0x66, 0x68, 0x6A,
                   0x6C, 0x6D, 0x6E, 0x6F, 0x80, 0x86, 0x92, 0x94, 0xB2, 0xC2, 0xC3, 0xF0, 0xF1})
        table[op] = OperandLayout::U30;
    for (int op : {0x32, 0x43, 0x44, 0x45, 0x46, 0x4A, 0x4C, 0x4E, 0x4F}) table[op] = OperandLayout::TwoU30;
    for (int op = 0x0C; op <= 0x1A; ++op) table[op] = OperandLayout::Branch;
    table[0x24] = OperandLayout::U8;
    table[0x1B] = OperandLayout::LookupSwitch;
    table[0xEF] = OperandLayout::Debug;
    return table;
}

constexpr std::array<OperandLayout, 256> kOperands = makeOperandTable();

// The smallest encodings: a trait is a name and a kind byte.
constexpr uint64_t kMinTraitBytes = 2;

// Every field is reset because `readTraits` reuses one Trait for the whole list; otherwise a slot
// id or type would carry over from the trait before.
void readTrait(AbcReader& r, Abc::Trait& t) {
    t.name = r.readU30();
    t.kind = r.readU8();
    t.index = 0;
    t.vkind = 0;
    t.typeName = 0;
    t.slotId = 0;
    switch (t.type()) {
    case Abc::Slot:
    case Abc::Const:
        t.slotId = r.readU30();
        t.typeName = r.readU30();
        t.index = r.readU30();
        // The kind byte is present only when the index is not zero. Reading it regardless would
        // shift everything after it by one byte.
        if (t.index != 0) t.vkind = r.readU8();
        break;
    case Abc::Method:
    case Abc::Getter:
    case Abc::Setter:
    case Abc::ClassTrait:
    case Abc::Function:
        r.readU30();  // disp id or slot id
        t.index = r.readU30();
        break;
    default:  // kinds 7 to 15 carry nothing we know how to read
        break;
    }
    if (t.kind & 0x40) {
        const uint32_t metadata = r.readU30();
        for (uint32_t m = 0; m < metadata && r.ok; ++m) r.readU30();
    }
}

}  // namespace

OperandLayout opcodeOperands(uint8_t opcode) { return kOperands[opcode]; }

uint8_t AbcReader::readU8() {
    if (pos >= size) {
        ok = false;
        return 0;
    }
    return data[pos++];
}

uint16_t AbcReader::readU16() {
    // The low byte is read in its own statement because C++ does not fix the order of two calls
    // within one expression. Bytes 34 12 give 0x1234.
    const uint16_t low = readU8();
    return uint16_t(low | (readU8() << 8));
}

// Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300.
uint32_t AbcReader::readU30() {
    uint32_t value = 0;
    // The fifth byte is the last whatever its top bit; only its low four
    // bits fit in the 32-bit pattern.
    for (int i = 0; i < 5; ++i) {
        if (pos >= size) {
            ok = false;
            return value;
        }
        const uint8_t b = data[pos++];
        value |= uint32_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    return value;
}

int32_t AbcReader::readS24() {
    uint32_t v = readU8();
    v |= uint32_t(readU8()) << 8;
    v |= uint32_t(readU8()) << 16;
    // Bit 23 is the sign: FE FF FF reads as 0xFFFFFE and extends to 0xFFFFFFFE, which is -2.
    if (v & 0x800000) v |= 0xFF000000u;
    return int32_t(v);
}

double AbcReader::readD64() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(readU8()) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string_view AbcReader::readString() {
    const uint32_t length = readU30();
    if (!ok || length > remaining()) {
        ok = false;
        return {};
    }
    // The view points into `data` without copying, so it is valid only while that buffer lives.
    const std::string_view s(reinterpret_cast<const char*>(data + pos), length);
    pos += length;
    return s;
}

// Dividing avoids the overflow a product could have. With 10 bytes left and 3 per item, 3 items
// fit and 4 clear `ok`. `minBytes` must not be zero.
bool AbcReader::fits(uint64_t count, uint64_t minBytes) {
    if (ok && count <= remaining() / minBytes) return true;
    ok = false;
    return false;
}

bool AbcReader::charge(uint64_t count, uint64_t bytes) {
    if (bytes == 0) return ok;
    // `held` never grows past `memoryAllowed` here, which keeps the unsigned subtraction from
    // wrapping.
    if (ok && count <= (memoryAllowed - held) / bytes) {
        held += count * bytes;
        return true;
    }
    // Set only if reading was fine until now, so running out of memory can be told from data that
    // was already bad.
    overMemory = overMemory || ok;
    ok = false;
    return false;
}

void AbcReader::readTraits(std::vector<Abc::Trait>* traits) {
    const uint32_t count = readU30();
    if (!fits(count, kMinTraitBytes)) return;
    Abc::Trait t;
    const auto readAll = [&](std::vector<Abc::Trait>* into) {
        for (uint32_t i = 0; i < count && ok; ++i) {
            readTrait(*this, t);
            if (into) into->push_back(t);
        }
    };
    if (!traits) return readAll(nullptr);
    if (!charge(count, sizeof(Abc::Trait)) || !allThere([&] { readAll(nullptr); })) return;
    traits->reserve(traits->size() + count);
    readAll(traits);
}

void AbcReader::skipOperands(uint8_t opcode) {
    switch (opcodeOperands(opcode)) {
    case OperandLayout::None:
        break;
    case OperandLayout::U8:
        readU8();
        break;
    case OperandLayout::U30:
        readU30();
        break;
    case OperandLayout::TwoU30:
        readU30();
        readU30();
        break;
    case OperandLayout::Branch:
        readS24();
        break;
    case OperandLayout::LookupSwitch: {
        readS24();
        // The stored count is one less than the number of targets. It is widened first so that
        // 0xFFFFFFFF plus one does not wrap to zero.
        const uint64_t cases = uint64_t(readU30()) + 1;
        if (fits(cases, 3)) pos += cases * 3;
        else pos = size;
        break;
    }
    case OperandLayout::Debug:
        readU8();
        readU30();
        readU8();
        readU30();
        break;
    }
}

std::span<const uint8_t> abcBlock(const Tag& tag) {
    if (!tag.data) return {};
    if (tag.code == 72) return {tag.data, tag.length};
    // Tag 82 puts four bytes and a zero-terminated string before the block; both are skipped, and
    // a missing terminator gives an empty span.
    if (tag.code != 82 || tag.length < 4) return {};
    const void* nul = std::memchr(tag.data + 4, 0, tag.length - 4);
    if (!nul) return {};
    const uint8_t* start = static_cast<const uint8_t*>(nul) + 1;
    return {start, size_t(tag.data + tag.length - start)};
}

int32_t truncateToInt32(double value) {
    if (!std::isfinite(value)) return 0;
    const double whole = std::trunc(value);
    // The remainder lies within 2^32 of zero, so the int64 conversion is defined, and the uint32
    // step then wraps it: 4294967295 becomes -1.
    const double wrapped = std::fmod(whole, 4294967296.0);
    return int32_t(uint32_t(int64_t(wrapped)));
}

}  // namespace swfimport
