// What the game program holds level after level, run by its shell with the
// program's own budget: level 0 played thirty times, and the synthetic game
// played through from a new slot. At each level's start the process holds
// no more than it did at the first level's, plus what the budget holds then,
// plus a margin: memory a level frees is reused or given back, and no store
// grows across levels outside the budget.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <SDL3/SDL_log.h>
#include <gtest/gtest.h>

#include "App.h"
#include "AppProbe.h"
#include "Environment.h"
#include "GameInShell.h"
#include "GameRoot.h"
#include "LogoGames.h"
#include "MemoryBudget.h"
#include "MinimalGame.h"
#include "Paths.h"
#include "Offscreen.h"
#include "PeakMemory.h"
#include "PrefaultingAllocator.h"
#include "PrefaultingAllocatorInUse.h"
#include "WholeGameScript.h"

#if defined(__SANITIZE_ADDRESS__)
#define LEVEL_MEMORY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEVEL_MEMORY_UNDER_ASAN 1
#endif
#endif
#if defined(LEVEL_MEMORY_UNDER_ASAN)
// The sanitizer's runtime has it; GCC does not install its header.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace {

using engine::AppProbe;
using testsupport::GameInShell;

// What a level's start may hold beyond the first level's and the budget's
// bytes: what the allocator keeps of what was freed, and the small blocks of
// a level's state. OpenGL in software (Mesa's llvmpipe) keeps about a fifth
// more beside each texture's pixels: the budget's bytes count a quarter more
// there.
constexpr long kMarginKb = 16 * 1024;
// In the sanitized build Mesa's own blocks go through the sanitizer's
// allocator too, which gives nothing back: what llvmpipe holds there varies
// by some 20 MB from run to run whatever the program does.
#if defined(LEVEL_MEMORY_UNDER_ASAN)
constexpr long kOpenGlMarginKb = 32 * 1024;
#else
constexpr long kOpenGlMarginKb = kMarginKb;
#endif

// Counts the lines that say a level starts or is won, and keeps no line:
// a log kept whole would itself grow level after level.
class LevelLines {
public:
    LevelLines() {
        SDL_GetLogOutputFunction(&previous_, &previousData_);
        SDL_SetLogOutputFunction(count, this);
    }
    ~LevelLines() { SDL_SetLogOutputFunction(previous_, previousData_); }
    LevelLines(const LevelLines&) = delete;
    LevelLines& operator=(const LevelLines&) = delete;

    size_t starts = 0, wins = 0;

private:
    static void SDLCALL count(void* self, int, SDL_LogPriority, const char* message) {
        auto& lines = *static_cast<LevelLines*>(self);
        const std::string_view line(message);
        if (line.starts_with(">>>>> Setup Level Screens")) ++lines.starts;
        if (line.starts_with("BEAT LEVEL")) ++lines.wins;
    }

    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};

struct AtStart {
    long residentKb;
    long heldKb;
};

// Read after the program gave back what it freed. AddressSanitizer's
// allocator stands in for the system's in the sanitized build, and keeps
// freed blocks in its quarantine (filled in the first levels, then full):
// it is emptied first, so that what is read is what the program holds, as
// the system's allocator holds it once the program gave its freed memory back.
AtStart now(engine::App& app) {
#if defined(LEVEL_MEMORY_UNDER_ASAN)
    __sanitizer_purge_allocator();
#endif
    return {testsupport::residentMemoryKb(), long(AppProbe::stores(app).memoryBudget.held() >> 10)};
}

// Each start within the first's resident memory, the budget's bytes then
// and the margin.
void expectFlat(const std::vector<AtStart>& starts, const std::string& renderer) {
    ASSERT_FALSE(starts.empty());
    ASSERT_GT(starts.front().residentKb, 0) << "the kernel says what the process holds";
    const bool beside = renderer == "opengl";
    for (size_t i = 0; i < starts.size(); ++i) {
        std::printf("%s, start %zu: %ld MB resident, the budget holds %ld MB\n", renderer.c_str(), i,
                    starts[i].residentKb >> 10, starts[i].heldKb >> 10);
        const long held = starts[i].heldKb + (beside ? starts[i].heldKb / 4 : 0);
        EXPECT_LE(starts[i].residentKb, starts.front().residentKb + held + (beside ? kOpenGlMarginKb : kMarginKb))
            << "start " << i;
    }
}

// The memory functions and allocator settings that the game program starts
// with (game/main.cpp).
class ProgramAllocator {
public:
    ProgramAllocator() { engine::keepFreedMemory(); }

private:
    testsupport::PrefaultingAllocatorInUse functions_;
};

class LevelMemory : public testing::TestWithParam<const char*> {
protected:
    ProgramAllocator allocator_;
};

// Level 0 started again thirty times while it plays, a second of it each.
TEST_P(LevelMemory, Level0ThirtyTimesHoldsWhatItsFirstStartHeld) {
    const char* renderer = GetParam();
    GameInShell shell(renderer);
    const LevelLines log;
    engine::App& app = shell.start({"--level", "0"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    shell.driveClock();
    shell.steps(30);
    std::vector<AtStart> starts{now(app)};
    const size_t before = log.starts;
    for (int start = 1; start < 30; ++start) {
        shell.game().startLevel(0);
        shell.steps(30);
        ASSERT_FALSE(shell.game().root().freedMemoryToGiveBack) << "the level's first frame drawn";
        starts.push_back(now(app));
    }
    EXPECT_EQ(log.starts - before, 29u);
    expectFlat(starts, renderer);
}

// The whole game from a new slot, its levels in the map's order with the
// screens between them: read once each level's first frame is drawn. The
// seed is the one the script's play was made with.
TEST_P(LevelMemory, TheWholeGameHoldsAtEachLevelWhatItsFirstHeld) {
    const char* renderer = GetParam();
    const testsupport::ScopedEnv seed("DK_SEED", "1");
    // A new slot, whatever a test before in this process saved.
    ASSERT_FALSE(engine::prefDir().empty());
    std::filesystem::remove_all(std::filesystem::path(engine::prefDir()) / "saves");
    GameInShell shell(renderer);
    const LevelLines log;
    const testsupport::WholeGameScript script = testsupport::wholeGameScript();
    engine::App& app = shell.start({"--tap", script.taps, "--no-clock"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    shell.driveClock();
    std::vector<AtStart> starts;
    for (uint64_t step = 0; step < script.lastStep; ++step) {
        shell.steps(1);
        if (log.starts > starts.size() && !shell.game().root().freedMemoryToGiveBack) starts.push_back(now(app));
    }
    EXPECT_EQ(starts.size(), script.levelStarts.size()) << "every level of the road started";
    EXPECT_EQ(log.wins, script.levelStarts.size());
    expectFlat(starts, renderer);
}

class TintedPicture : public testing::TestWithParam<const char*> {
protected:
    ProgramAllocator allocator_;
};

// One picture of 4096 x 4096 (64 MB) tinted anew at each of the logo's 256
// frames: what the process holds beside the budget's bytes stays what it
// held at the first frame, within the margin, whatever the tints let go.
TEST_P(TintedPicture, TintedAnewAtEveryFrameHoldsTheBudgetsBytesAndNoMore) {
    const char* renderer = GetParam();
    GameInShell shell(renderer);
    testsupport::writeGameFiles(shell.data.path() / "dk2", testsupport::tintedShapesLogoGame(1, 4096, true));
    engine::App& app = shell.start({"--window", "350x208"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    shell.driveClock();
    shell.steps(1);
    const AtStart first = now(app);
    ASSERT_GT(first.residentKb, 0) << "the kernel says what the process holds";
    const bool beside = std::string(renderer) == "opengl";
    long most = 0;
    for (int frame = 1; frame < 256; ++frame) {
        shell.steps(1);
        if (frame % 8 != 0) continue;
        const AtStart at = now(app);
        const long besideBudget = at.residentKb - at.heldKb - (beside ? at.heldKb / 4 : 0);
        most = std::max(most, at.residentKb);
        EXPECT_LE(besideBudget, first.residentKb - first.heldKb + kMarginKb) << "frame " << frame;
    }
    const engine::MemoryBudget& budget = AppProbe::stores(app).memoryBudget;
    std::printf("%s: %ld MB resident at the first frame, the budget holding %ld MB; %ld MB at most, %llu let go\n",
                renderer, first.residentKb >> 10, first.heldKb >> 10, most >> 10,
                static_cast<unsigned long long>(budget.evictions()));
    EXPECT_GT(budget.evictions(), 0u) << "tints let go for the next";
    EXPECT_LE(budget.peak(), budget.limit());
}

INSTANTIATE_TEST_SUITE_P(Renderers, TintedPicture, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

INSTANTIATE_TEST_SUITE_P(Renderers, LevelMemory, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

}  // namespace
