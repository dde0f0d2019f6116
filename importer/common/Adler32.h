#pragma once
// The Adler-32 check value of a zlib stream's data.

#include <cstddef>
#include <cstdint>

namespace swfimport {

// `adler` (1 for no data yet) carried over the `size` bytes at `data`, as
// zlib's adler32 gives it. Every decoded row of every PNG picture passes
// through it: on x86-64 it takes 32 or 64 bytes a step with vector
// instructions (AVX2 where the processor has it, else SSE2, which every one
// has), for a tenth to a quarter of the work of zlib's, which takes a byte.
uint32_t updateAdler32(uint32_t adler, const uint8_t* data, size_t size);

}  // namespace swfimport
