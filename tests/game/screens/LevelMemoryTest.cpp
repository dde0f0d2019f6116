// What the game program holds level after level and screen after screen,
// run by its shell with the program's own budget and allocator: level 0
// played thirty times, the synthetic game played through from a new slot,
// a level paused for ten seconds, a picture tinted anew at every frame of
// the logo. A reading holds no more than the first one did less the budget's
// bytes then, plus what the budget holds now, plus the margin
// (docs/limitations.md): memory a level or a screen frees is reused or given
// back, and no store grows outside the budget. Whatever tests ran before in
// the same process, each first gives back what they freed, so that its
// first reading is its own.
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
#include "PlayState.h"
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
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using engine::AppProbe;
using testsupport::GameInShell;

// What a reading may hold beyond the first one's overhead (what the process
// held less the budget's bytes then) and the budget's bytes now
// (docs/limitations.md): the memory the program keeps of what it freed (up
// to 8 MB more than it kept at the first look), what a level's own state
// holds beside the budget, and on OpenGL in software (Mesa's llvmpipe) what
// Mesa keeps of its own, which grows by some 20 MB over a game as it draws
// new things, and varies by as much from run to run in the sanitized build,
// where its blocks go through the sanitizer's allocator. Mesa keeps about a
// fifth more beside each texture's pixels too: the budget's bytes count a
// quarter more there.
constexpr long kMarginKb = 32 * 1024;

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

// What the allocator keeps of the memory freed, given back: by the test
// process before a test starts, so that nothing a test before it left is
// read as its own. AddressSanitizer's allocator stands in for the system's
// in the sanitized build, and keeps freed blocks in its quarantine (filled
// in the first levels, then full): it is emptied.
void giveBackFreedMemory() {
#if defined(LEVEL_MEMORY_UNDER_ASAN)
    __sanitizer_purge_allocator();
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Read after the program gave back what it freed. In the sanitized build the
// quarantine is emptied first, so that what is read is what the program
// holds, as the system's allocator holds it once the program gave its freed
// memory back.
AtStart now(engine::App& app) {
#if defined(LEVEL_MEMORY_UNDER_ASAN)
    __sanitizer_purge_allocator();
#endif
    return {testsupport::residentMemoryKb(), long(AppProbe::stores(app).memoryBudget.held() >> 10)};
}

// What a reading holds beside the budget's bytes, those of OpenGL's
// textures counted a quarter more.
long overheadKb(const AtStart& at, const std::string& renderer) {
    return at.residentKb - at.heldKb - (renderer == "opengl" ? at.heldKb / 4 : 0);
}

// Each reading within the first's overhead, the budget's bytes then and
// the margin.
void expectFlat(const std::vector<AtStart>& readings, const std::string& renderer, const char* what) {
    ASSERT_FALSE(readings.empty());
    ASSERT_GT(readings.front().residentKb, 0) << "the kernel says what the process holds";
    for (size_t i = 0; i < readings.size(); ++i) {
        std::printf("%s, %s %zu: %ld MB resident, the budget holds %ld MB, %+ld MB beside it against the first\n",
                    renderer.c_str(), what, i, readings[i].residentKb >> 10, readings[i].heldKb >> 10,
                    (overheadKb(readings[i], renderer) - overheadKb(readings.front(), renderer)) / 1024);
        EXPECT_LE(overheadKb(readings[i], renderer), overheadKb(readings.front(), renderer) + kMarginKb)
            << what << " " << i;
    }
}

// The memory functions and allocator settings that the game program starts
// with (game/main.cpp), in a process that gave back what was freed before.
class ProgramAllocator {
public:
    ProgramAllocator() {
        engine::keepFreedMemory();
        giveBackFreedMemory();
    }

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
        ASSERT_EQ(shell.game().root().levelChange, engine::LevelChange::none) << "the level's first frame drawn";
        starts.push_back(now(app));
    }
    EXPECT_EQ(log.starts - before, 29u);
    expectFlat(starts, renderer, "start");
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
        if (log.starts > starts.size() && shell.game().root().levelChange == engine::LevelChange::none)
            starts.push_back(now(app));
    }
    EXPECT_EQ(starts.size(), script.levelStarts.size()) << "every level of the road started";
    EXPECT_EQ(log.wins, script.levelStarts.size());
    expectFlat(starts, renderer, "start");
}

// Level 6 paused for ten seconds of the clock: the pause menu's frames make
// and free pictures (on the software renderer, a scratch picture of the
// stage's size for each masked clip it draws), then the menu stands still
// and no frame is drawn, nor any step of the level run. What they freed
// goes back as on any screen: the process holds beside the budget's bytes
// no more than before the pause, plus the margin.
TEST_P(LevelMemory, APausedLevelHoldsWhatItHeldBeforeThePause) {
    const char* renderer = GetParam();
    GameInShell shell(renderer);
    engine::App& app = shell.start({"--level", "6"});
    ASSERT_NE(AppProbe::session(app).game, nullptr);
    shell.driveClock();
    shell.steps(60);
    std::vector<AtStart> readings{now(app)};
    shell.pressKey(SDLK_P);
    for (int third = 0; third < 30; ++third) {
        shell.steps(10);
        readings.push_back(now(app));
    }
    ASSERT_TRUE(shell.game().root().playState && shell.game().root().playState->paused);
    expectFlat(readings, renderer, "third of a second");
}

class TintedPicture : public testing::TestWithParam<const char*> {
protected:
    ProgramAllocator allocator_;
};

// One picture of 4096 x 4096 (64 MB) tinted anew at each of the logo's 256
// frames: what the process holds beside the budget's bytes stays what it
// held at the first frame, within the margin, whatever the tints let go, as
// at a level's start.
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
    std::vector<AtStart> frames{first};
    for (int frame = 1; frame < 256; ++frame) {
        shell.steps(1);
        if (frame % 16 == 0) frames.push_back(now(app));
    }
    expectFlat(frames, renderer, "frame/16");
    const engine::MemoryBudget& budget = AppProbe::stores(app).memoryBudget;
    const long most = std::max_element(frames.begin(), frames.end(), [](const AtStart& a, const AtStart& b) {
                          return a.residentKb < b.residentKb;
                      })->residentKb;
    std::printf("%s: %ld MB at most, %llu let go\n", renderer, most >> 10,
                static_cast<unsigned long long>(budget.evictions()));
    EXPECT_GT(budget.evictions(), 0u) << "tints let go for the next";
    EXPECT_LE(budget.peak(), budget.limit());
}

INSTANTIATE_TEST_SUITE_P(Renderers, TintedPicture, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

INSTANTIATE_TEST_SUITE_P(Renderers, LevelMemory, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

}  // namespace
