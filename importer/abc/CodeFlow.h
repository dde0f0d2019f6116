#pragma once
// Where the code of a method can go: the instructions control can reach
// from a position, following both ways of every branch and every case of a
// switch, and stopping at returns and throws.

#include <cstdint>
#include <functional>
#include <vector>

namespace swfimport {

struct Instruction {
    uint8_t opcode = 0;
    uint64_t at = 0;       // position of the opcode
    uint32_t operand = 0;  // the first u30 operand, 0 when there is none
};

// Calls `visit` once for every instruction reachable from `start`. Each
// instruction visited costs one unit of `work`; the walk ends when none is
// left (false) or when there is nothing more to reach (true).
bool forEachReachable(const std::vector<uint8_t>& code, uint64_t start,
                      const std::function<void(const Instruction&)>& visit, uint64_t& work);

}  // namespace swfimport
