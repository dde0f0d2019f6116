/*
 * Walks bytecode from a start position with a stack of pending positions and hands each decoded
 * instruction to the callback. Decoding also gives the targets of branches and switches, which are
 * pushed in turn, and the seen table makes loops end.
 */
#include "CodeFlow.h"

#include "Abc.h"

namespace swfimport {

bool forEachReachable(const std::vector<uint8_t>& code, uint64_t start,
                      const std::function<void(const Instruction&)>& visit, uint64_t& work) {
    std::vector<bool> seen(code.size());
    std::vector<uint64_t> pending{start};
    const auto reach = [&](int64_t target) {
        if (target >= 0 && uint64_t(target) < code.size() && !seen[size_t(target)]) pending.push_back(uint64_t(target));
    };
    while (!pending.empty()) {
        const uint64_t at = pending.back();
        pending.pop_back();
        // A position can be pushed twice before its first visit, so it is checked again here,
        // before any work is charged.
        if (at >= code.size() || seen[size_t(at)]) continue;
        if (work == 0) return false;
        --work;
        seen[size_t(at)] = true;

        AbcReader r{code.data(), code.size(), at};
        Instruction ins;
        ins.opcode = r.readU8();
        ins.at = at;
        const OperandLayout layout = opcodeOperands(ins.opcode);
        if (layout == OperandLayout::U30 || layout == OperandLayout::TwoU30) {
            ins.operand = r.readU30();
            if (layout == OperandLayout::TwoU30) r.readU30();
        } else if (layout == OperandLayout::LookupSwitch) {
            reach(int64_t(at) + r.readS24());
            const uint32_t cases = r.readU30();
            // The stored count is one less than the number of cases, hence <=. Offsets here count
            // from the opcode itself.
            for (uint64_t i = 0; i <= cases && r.ok; ++i) reach(int64_t(at) + r.readS24());
        } else {
            r.skipOperands(ins.opcode);
        }
        if (!r.ok) continue;  // cut off: this path ends here
        visit(ins);

        if (layout == OperandLayout::Branch) {
            AbcReader offset{code.data(), code.size(), at + 1};
            // Branch offsets count from the end of the instruction: a four-byte branch at 10 with
            // offset 5 goes to 14 + 5 = 19.
            reach(int64_t(r.pos) + offset.readS24());
            if (ins.opcode == 0x10) continue;  // jump: no way on
        }
        switch (ins.opcode) {
        case 0x03:  // throw
        case 0x1B:  // lookupswitch: only its cases
        case 0x47:  // returnvoid
        case 0x48:  // returnvalue
            continue;
        default:
            reach(int64_t(r.pos));
        }
    }
    return true;
}

}  // namespace swfimport
