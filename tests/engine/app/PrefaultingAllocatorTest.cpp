// SDL's memory in the game program: a large block comes with every whole
// page of it present, and what calloc and realloc give keeps their promises
// (cleared, or the old contents kept).
#include "PrefaultingAllocator.h"
#include "PrefaultingAllocatorInUse.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace {

// Of the whole pages of the `size` bytes at `block`, the number present
// and the number there are.
std::pair<size_t, size_t> presentPages(const void* block, size_t size) {
    const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(pageSize - 1);
    std::vector<unsigned char> present((end - start) / pageSize);
    if (mincore(reinterpret_cast<void*>(start), end - start, present.data()) != 0) return {0, present.size()};
    size_t count = 0;
    for (const unsigned char page : present) count += page & 1;
    return {count, present.size()};
}

// The flags of the mapping holding `address` (/proc/self/smaps' VmFlags:
// "hg" for one marked to be huge pages), empty when none holds it.
std::string mappingFlags(uintptr_t address) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &start, &end) == 2 && line.find(':') > line.find(' ')) {
            inside = address >= start && address < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.substr(8) + " ";
        }
    }
    return "";
}

using testsupport::PrefaultingAllocatorInUse;

}  // namespace

TEST(PrefaultingAllocator, LargeBlocksComeWithTheirPages) {
    const PrefaultingAllocatorInUse inUse;

    const size_t large = size_t(4) << 20;
    auto* block = static_cast<uint8_t*>(SDL_malloc(large));
    ASSERT_NE(block, nullptr);
    auto [present, pages] = presentPages(block, large);
    EXPECT_EQ(present, pages);

    auto* cleared = static_cast<uint8_t*>(SDL_calloc(large / 8, 8));
    ASSERT_NE(cleared, nullptr);
    std::tie(present, pages) = presentPages(cleared, large);
    EXPECT_EQ(present, pages);
    const std::vector<uint8_t> zeros(large, 0);
    EXPECT_EQ(std::memcmp(cleared, zeros.data(), large), 0);

    std::memset(block, 7, large);
    auto* grown = static_cast<uint8_t*>(SDL_realloc(block, 2 * large));
    ASSERT_NE(grown, nullptr);
    std::tie(present, pages) = presentPages(grown, 2 * large);
    EXPECT_EQ(present, pages);
    EXPECT_EQ(grown[0], 7);
    EXPECT_EQ(grown[large - 1], 7);

    SDL_free(grown);
    SDL_free(cleared);
}

// A block of 2 MiB or more, the window's pixels say, starts on a huge page
// and asks for huge pages over each whole 2 MiB of it: the system then makes
// and clears each 2 MiB at once. A cleared block, wherever calloc places it,
// asks for them over the whole 2 MiB within it.
TEST(PrefaultingAllocator, LargeBlocksAskForHugePages) {
    const PrefaultingAllocatorInUse inUse;

    const size_t large = size_t(5) << 20;
    const uintptr_t huge = uintptr_t(2) << 20;
    for (void* block : {SDL_malloc(large), SDL_malloc(large + 1)}) {
        ASSERT_NE(block, nullptr);
        const uintptr_t start = reinterpret_cast<uintptr_t>(block);
        EXPECT_EQ(start % huge, 0u);
        EXPECT_NE(mappingFlags(start).find(" hg "), std::string::npos) << mappingFlags(start);
        EXPECT_NE(mappingFlags(start + 2 * huge - 1).find(" hg "), std::string::npos);
        SDL_free(block);
    }
    void* cleared = SDL_calloc(large / 8, 8);
    ASSERT_NE(cleared, nullptr);
    const uintptr_t firstWhole = (reinterpret_cast<uintptr_t>(cleared) + huge - 1) & ~(huge - 1);
    EXPECT_NE(mappingFlags(firstWhole).find(" hg "), std::string::npos) << mappingFlags(firstWhole);
    SDL_free(cleared);
    // Reallocated, a block keeps what it held, wherever it is placed.
    auto* grown = static_cast<uint8_t*>(SDL_malloc(huge));
    ASSERT_NE(grown, nullptr);
    std::memset(grown, 5, huge);
    grown = static_cast<uint8_t*>(SDL_realloc(grown, 3 * huge));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], 5);
    EXPECT_EQ(grown[huge - 1], 5);
    SDL_free(grown);
}

namespace {

// Memory freed and kept stays for the next blocks while there is no more of
// it than the bound, and goes back to the system, its pages with it, once
// there is.
TEST(FreedMemory, GoesBackOnceMoreThanTheBoundIsKept) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's, which is what gives back";
#elif !defined(OMBRIN_HAVE_MALLINFO2)
    GTEST_SKIP() << "a C library without mallinfo2 keeps nothing for the program";
#else
    engine::keepFreedMemory();
    engine::FreedMemory freed(size_t(16) << 20);
    EXPECT_FALSE(freed.giveBackOverBound()) << "the first call looks only";
    // Blocks of 1 MiB with a small live block after each: freed, they stay
    // apart, as a level's pictures among its other blocks do.
    constexpr size_t kBlock = size_t(1) << 20;
    std::vector<void*> blocks, fences;
    for (int i = 0; i < 48; ++i) {
        blocks.push_back(std::malloc(kBlock));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 1, kBlock);
        fences.push_back(std::malloc(64));
    }
    for (int i = 0; i < 8; ++i) std::free(blocks[i]);
    EXPECT_FALSE(freed.giveBackOverBound()) << "8 MiB kept";
    EXPECT_GT(presentPages(blocks[4], kBlock).first, 200u) << "kept with its pages";
    for (int i = 8; i < 48; ++i) std::free(blocks[i]);
    EXPECT_TRUE(freed.giveBackOverBound()) << "48 MiB kept";
    // The page under the free block's own links stays.
    EXPECT_LE(presentPages(blocks[4], kBlock).first, 1u);
    EXPECT_LE(presentPages(blocks[30], kBlock).first, 1u);
    EXPECT_FALSE(freed.giveBackOverBound()) << "nothing freed since";
    for (void* fence : fences) std::free(fence);
#endif
}

}  // namespace
