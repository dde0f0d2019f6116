#include "Adler32.h"

#include <algorithm>

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace swfimport {

namespace {

#if defined(__x86_64__)

constexpr uint32_t kBase = 65521;
constexpr size_t kStep = 32;
// The most bytes whose sums stay within 32 bits before they are reduced, as
// zlib's own bound, in whole steps.
constexpr size_t kRun = 5552 / kStep * kStep;

// The sums `a` and `b` carried over `size` bytes taken in steps of `step`:
// `bytes` is their sum, `before` the sum of that sum as it stood before each
// step, `weighted` the sum of each byte times its place from its step's end.
void carry(uint32_t& a, uint32_t& b, uint64_t size, uint64_t step, uint64_t bytes, uint64_t before,
           uint64_t weighted) {
    b = uint32_t((b + a * size + step * before + weighted) % kBase);
    a = uint32_t((a + bytes) % kBase);
}

// The sum of the 32-bit lanes.
uint64_t total(__m128i lanes) {
    alignas(16) uint32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return uint64_t(values[0]) + values[1] + values[2] + values[3];
}

// The sums `a` and `b` carried over the whole steps of 32 bytes at `at`,
// which moves past them; `size` keeps what is left. Each step adds its
// bytes to `a`, and to `b` each byte once for every byte from it to the
// step's end besides `a` as it was before the step, 32 times.
void sumStepsSse2(uint32_t& a, uint32_t& b, const uint8_t*& at, size_t& size) {
    const uint8_t* data = at;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights[4] = {_mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25),
                                _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17),
                                _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9), _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1)};
    while (size >= kStep) {
        const size_t steps = std::min(size, kRun) / kStep;
        size -= steps * kStep;
        // The bytes' sum, that sum as it stood before each step, and the
        // bytes' weighted sums within their steps.
        __m128i sums = zero, before = zero, weighted = zero;
        for (size_t i = 0; i < steps; ++i, data += kStep) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_sad_epu8(low, zero), _mm_sad_epu8(high, zero)));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), weights[0]));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), weights[1]));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), weights[2]));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), weights[3]));
        }
        carry(a, b, steps * kStep, kStep, total(sums), total(before), total(weighted));
    }
    at = data;
}

// The sum of the 32-bit lanes.
__attribute__((target("avx2"))) uint64_t total(__m256i lanes) {
    alignas(32) uint32_t values[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(values), lanes);
    uint64_t sum = 0;
    for (const uint32_t value : values) sum += value;
    return sum;
}

// The same in steps of 64 bytes, two loads each, on processors that have
// AVX2.
__attribute__((target("avx2"))) void sumStepsAvx2(uint32_t& a, uint32_t& b, const uint8_t*& at, size_t& size) {
    constexpr size_t kWideStep = 64, kWideRun = 5552 / kWideStep * kWideStep;
    const uint8_t* data = at;
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi16(1);
    const __m256i firstWeights = _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48,
                                                  47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
    const __m256i secondWeights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                                   15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= kWideStep) {
        const size_t steps = std::min(size, kWideRun) / kWideStep;
        size -= steps * kWideStep;
        __m256i sums = zero, before = zero, weighted = zero;
        for (size_t i = 0; i < steps; ++i, data += kWideStep) {
            const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
            const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
            before = _mm256_add_epi32(before, sums);
            sums = _mm256_add_epi32(sums, _mm256_add_epi32(_mm256_sad_epu8(first, zero), _mm256_sad_epu8(second, zero)));
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(first, firstWeights), ones));
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(second, secondWeights), ones));
        }
        carry(a, b, steps * kWideStep, kWideStep, total(sums), total(before), total(weighted));
    }
    at = data;
}

#endif

}  // namespace

uint32_t updateAdler32(uint32_t adler, const uint8_t* data, size_t size) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    // What is left after the wide steps may still hold narrow ones.
    if (avx2) sumStepsAvx2(a, b, data, size);
    sumStepsSse2(a, b, data, size);
    adler = b << 16 | a;
#endif
    return uint32_t(adler32_z(adler, data, size));
}

}  // namespace swfimport
