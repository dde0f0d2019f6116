// Reading cut and corrupted bytecode: never a fault, never a hang, and never
// more memory than a few times the block. This program counts what the heap
// holds, so it replaces the global allocation functions and runs alone.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>

#include <gtest/gtest.h>

#include "Abc.h"
#include "AbcBuilder.h"
#include "Fixtures.h"
#include "SwfIndex.h"

namespace {

std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void* allocate(size_t n) {
    void* block = std::malloc(n + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<size_t*>(block) = n;
    const size_t live = gLive += n;
    size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void release(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    gLive -= *static_cast<size_t*>(block);
    std::free(block);
}

// The most the heap held beyond what it held when the scope began.
class PeakScope {
public:
    PeakScope() : base_(gLive.load()) { gPeak = base_; }
    size_t peak() const { return gPeak.load() - base_; }

private:
    size_t base_;
};

struct Block {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Every DoABC block of the fixture movies, and one built here so that the
// tests have something to chew on without them.
std::vector<Block> allBlocks() {
    testsupport::AbcBuilder abc;
    abc.addClass("Intro", "game.screens")
        .staticConst("TITLE", abc.stringValue("Dumo"))
        .staticConst("SPEED", abc.doubleValue(2.5))
        .timeline({{0, abc.code().findpropstrict("stop").callpropvoid("stop", 0)},
                   {4, abc.code().getlocal0().getproperty("mc").pushbyte(0).callproperty("getChildAt", 1).pushbyte(2)
                           .callpropvoid("gotoAndStop", 1)}});
    std::vector<Block> blocks{{"built", abc.build()}};
    for (const auto& path : testsupport::allFixtureSwfs()) {
        swfimport::Swf swf;
        if (!testsupport::loadSwf(path, swf)) continue;
        for (const swfimport::Tag& tag : swfimport::indexSwf(swf).abcTags) {
            const std::span<const uint8_t> block = swfimport::abcBlock(tag);
            blocks.push_back({path.filename().string(), {block.begin(), block.end()}});
        }
    }
    return blocks;
}

// Parses a copy of exactly `size` bytes, so that any read past them faults
// under the address sanitizer, and takes the frame scripts of what parses.
bool readBlock(const uint8_t* data, size_t size, size_t& peak) {
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[size + (size == 0)]);
    std::copy(data, data + size, copy.get());
    const PeakScope scope;
    swfimport::Abc abc;
    const bool ok = abc.parse(copy.get(), size);
    if (ok) {
        size_t skipped = 0;
        abc.frameScripts(skipped);
    }
    peak = scope.peak();
    return ok;
}

// What reading a block may hold at once: a few times its size, plus the
// fixed cost of an empty Abc.
size_t allowance(size_t size) { return 4 * size + 4096; }

}  // namespace

void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

TEST(AbcLimits, EveryCutOfARealBlockFailsCleanly) {
    for (const Block& block : allBlocks()) {
        const size_t size = block.bytes.size();
        for (size_t length = 0; length <= size; ++length) {
            size_t peak = 0;
            const bool ok = readBlock(block.bytes.data(), length, peak);
            ASSERT_EQ(ok, length == size) << block.name << " cut at " << length;
            ASSERT_LE(peak, allowance(length)) << block.name << " cut at " << length;
        }
    }
}

TEST(AbcLimits, CorruptedBytesFailOrParseCleanly) {
    std::mt19937 random(20240611);
    for (const Block& block : allBlocks()) {
        std::vector<uint8_t> bytes = block.bytes;
        // Every byte of the small blocks; about 2,000 spread over a large one.
        const size_t step = std::max<size_t>(1, bytes.size() / 2000);
        for (size_t at = 0; at < bytes.size(); at += step) {
            // All bits set makes every variable-length integer run on; a
            // flipped bit makes a plausible wrong value.
            const uint8_t original = bytes[at];
            bytes[at] = random() % 2 ? 0xFF : uint8_t(original ^ (1u << (random() % 8)));
            size_t peak = 0;
            readBlock(bytes.data(), bytes.size(), peak);
            ASSERT_LE(peak, allowance(bytes.size())) << block.name << " byte " << at << " = " << int(bytes[at]);
            bytes[at] = original;
        }
    }
}

// However its code copies, piles up and nests values, evaluating a class's
// statics holds little more than the evaluator's budget of 32 MiB.
TEST(AbcLimits, EvaluatingStaticsStaysBounded) {
    using testsupport::AbcCode;
    const std::string longText(1 << 16, 'x');
    struct Case {
        const char* name;
        std::function<void(AbcCode&)> code;
    } cases[] = {
        {"a value doubled on every turn",
         [](AbcCode& c) { c.pushbyte(1).label("top").dup().newarray(2).dup().setlocal(1).jump("top"); }},
        {"a long string pushed on every turn", [&](AbcCode& c) { c.label("top").pushstring(longText).jump("top"); }},
        {"stored again and again under new names",
         [&](AbcCode& c) {
             for (int i = 0; i < 1000; ++i) {
                 const std::string field = std::string("f").append(std::to_string(i));
                 c.findproperty(field).pushstring(longText).initproperty(field);
             }
         }},
        {"huge counts",
         [](AbcCode& c) {
             c.pushbyte(1).newarray(0x3FFFFFFF).newobject(0x3FFFFFFF).constructprop("Point", 0x3FFFFFFF).jump("end")
                 .label("end");
         }},
    };
    for (const Case& c : cases) {
        testsupport::AbcBuilder abc;
        testsupport::AbcCode code = abc.code();
        c.code(code);
        abc.addClass("Probe").staticInit(code);
        const std::vector<uint8_t> block = abc.build();
        swfimport::Abc parsed;
        ASSERT_TRUE(parsed.parse(block.data(), block.size())) << c.name;
        const PeakScope scope;
        parsed.classStatics("", "Probe");
        EXPECT_LE(scope.peak(), size_t(40) << 20) << c.name;
    }
}

// The bytecode of the hostile files: each block is read, its frame scripts
// taken and every class's statics evaluated within a bounded heap, however
// its code loops, copies or registers.
TEST(AbcLimits, HostileBlocksStayBounded) {
    const std::filesystem::path folder = testsupport::fixturesDir().parent_path() / "hostile";
    struct Case {
        const char* file;
        size_t maxHeap;
    } cases[] = {
        {"abc_framescripts_blowup.abc", size_t(4) << 20},
        {"abc_framescripts_blowup.swf", size_t(4) << 20},
        {"abc_statics_copyloop.abc", size_t(4) << 20},
        {"abc_statics_copyloop.swf", size_t(4) << 20},
        {"abc_statics_fuzz_57s.abc", size_t(16) << 20},
        // Four bytes per string of the pool, for 8 million one-byte strings.
        {"abc_8m_strings.swf", size_t(40) << 20},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = folder / c.file;
        if (testsupport::fixtureMissing(path)) continue;
        std::vector<std::vector<uint8_t>> blocks;
        if (path.extension() == ".abc") {
            blocks.push_back(testsupport::readFile(path));
        } else {
            swfimport::Swf swf;
            ASSERT_TRUE(testsupport::loadSwf(path, swf)) << c.file;
            for (const swfimport::Tag& tag : swfimport::indexSwf(swf).abcTags) {
                const std::span<const uint8_t> block = swfimport::abcBlock(tag);
                blocks.emplace_back(block.begin(), block.end());
            }
        }
        ASSERT_FALSE(blocks.empty()) << c.file;
        for (const std::vector<uint8_t>& block : blocks) {
            const PeakScope scope;
            swfimport::Abc abc;
            ASSERT_TRUE(abc.parse(block.data(), block.size())) << c.file;
            size_t skipped = 0;
            size_t actions = 0;
            for (const auto& [name, ops] : abc.frameScripts(skipped)) actions += ops.size();
            EXPECT_LE(actions, size_t(65536)) << c.file;
            for (const swfimport::Abc::Instance& instance : abc.instances)
                abc.classStatics(std::string(abc.multinameNamespace(instance.name)),
                                 std::string(abc.multinameName(instance.name)));
            EXPECT_LE(scope.peak(), c.maxHeap) << c.file;
        }
    }
}

// A pool that would take more memory than any real block needs is refused
// before anything is sized from it: 64 million empty strings are 64 MB of
// block but would be four times that as offsets.
TEST(AbcLimits, AnOversizedPoolIsRefusedUpFront) {
    const uint32_t count = 64u << 20;
    std::vector<uint8_t> block = {0x10, 0x00, 0x2E, 0x00, 0, 0, 0};  // version, no ints, uints or doubles
    for (uint32_t v = count + 1; ; v >>= 7) {  // the string count, then the empty strings
        if (v < 0x80) {
            block.push_back(uint8_t(v));
            break;
        }
        block.push_back(uint8_t(0x80 | (v & 0x7F)));
    }
    block.resize(block.size() + count, 0);
    const PeakScope scope;
    swfimport::Abc abc;
    EXPECT_FALSE(abc.parse(block.data(), block.size()));
    EXPECT_LE(scope.peak(), size_t(1) << 20);
}
