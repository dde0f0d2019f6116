// The game program's start as a player sees it, and what its screens cost
// while they stand still. Each case runs the program itself, as a new
// process: from exec to the first frame with its content presented (the
// synthetic game's first screen, the maker's logo, or the game picker with
// its cards), to the picker's covers (cached by the run before, or drawn
// after the first screen on a first run), and to the black frame it
// presents before anything is read,
// against a bare SDL program that opens a window of the same size with the
// same renderer and presents one frame (the floor this machine sets),
// reported as their ratios; and the CPU time of the game picker and of a
// menu screen left alone. Cases run headless (SDL's offscreen video) and,
// when DISPLAY names an X server, in an X window. A level is measured with
// the player standing where nothing else moves.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "Fixtures.h"
#include "MinimalGame.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmRuns = 15;
constexpr const char* kFirstFrameLine = "First frame shown";
constexpr const char* kFirstScreenLine = "First screen shown";

// User and system time in clock ticks from a /proc stat file (fields 14 and 15).
double statTicks(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    const size_t name = line.rfind(')');
    if (name == std::string::npos) return 0;
    std::istringstream fields(line.substr(name + 2));
    std::string skipped;
    for (int i = 3; i < 14; ++i) fields >> skipped;
    double user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

// CPU time of the process in milliseconds: the threads it has now, to the
// nanosecond, and those that have ended (a start-up thread that finished
// before the line waited for), which the process's own tick count keeps.
double processCpuMs(pid_t pid) {
    const fs::path proc = "/proc/" + std::to_string(pid);
    double total = 0, liveTicks = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator(proc / "task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double runNs = 0;
        if (stat >> runNs) total += runNs / 1e6;
        liveTicks += statTicks(task.path() / "stat");
    }
    const double endedTicks = statTicks(proc / "stat") - liveTicks;
    if (endedTicks > 0) total += endedTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return total;
}

// One run of a program, which prints its log to the pipe that is read here.
class Run {
public:
    Run(const std::string& program, const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
        // Everything the child needs is made before the fork: after it, the
        // child only redirects its output and runs the program.
        // A variable given empty is left out.
        std::vector<std::string> entries;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
        }
        for (const auto& [name, value] : env)
            if (!value.empty()) entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : entries) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        int fds[2];
        if (pipe(fds) != 0) return;
        start_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDERR_FILENO);
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(fds[1]);
        log_ = fdopen(fds[0], "r");
    }
    ~Run() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (log_) fclose(log_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Reads the log until a line holds `text`; false when the program ended first.
    bool waitFor(const char* text) {
        return waitForEach({text}, [](size_t, const char*) {});
    }
    // Reads the log until each of `texts` was in a line, in any order, and
    // calls `seen` with its index and the line once for each when it first
    // is; false when the program ended first.
    template <typename Seen>
    bool waitForEach(const std::vector<const char*>& texts, Seen seen) {
        if (!log_) return false;
        std::vector<bool> found(texts.size());
        size_t left = texts.size();
        char line[4096];
        while (left > 0 && std::fgets(line, sizeof line, log_))
            for (size_t i = 0; i < texts.size(); ++i)
                if (!found[i] && std::strstr(line, texts[i])) {
                    found[i] = true;
                    --left;
                    seen(i, line);
                }
        return left == 0;
    }
    double wallMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }
    double cpuMs() const { return processCpuMs(pid_); }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    FILE* log_ = nullptr;
    Clock::time_point start_;
};

struct Sample {
    double wallMs = 0, cpuMs = 0;
    std::string line;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The environment of a case: its video driver and renderer (none named
// when null), no sound, and folders of its own for the settings and for
// Mesa's shader cache.
std::map<std::string, std::string> caseEnvironment(bool window, const char* renderer, const fs::path& home) {
    std::map<std::string, std::string> env{{"SDL_VIDEO_DRIVER", window ? "x11" : "offscreen"},
                                           {"SDL_RENDER_DRIVER", renderer ? renderer : ""},
                                           {"SDL_AUDIO_DRIVER", "dummy"},
                                           {"XDG_DATA_HOME", (home / "data").string()},
                                           {"XDG_CACHE_HOME", (home / "cache").string()}};
    // The offscreen display (1024 x 768) would make the program's window
    // smaller than twice the stage, which the bare program opens: it is
    // given one that holds that window.
    if (!window) env["SDL_DISPLAY_USABLE_BOUNDS"] = "0,0,1920,1080";
    return env;
}

// The times at which a new run of the program said each of `lines`, in
// whatever order it said them; nothing when it ended before saying all.
std::optional<std::vector<Sample>> timeLines(const std::string& program, const std::vector<std::string>& args,
                                             const std::map<std::string, std::string>& env,
                                             const std::vector<const char*>& lines) {
    Run run(program, args, env);
    std::vector<Sample> samples(lines.size());
    if (!run.waitForEach(lines, [&](size_t i, const char* line) { samples[i] = {run.wallMs(), run.cpuMs(), line}; }))
        return std::nullopt;
    return samples;
}

bool skipWithoutDisplay(benchmark::State& state, bool window) {
    if (!window || std::getenv("DISPLAY")) return false;
    state.SkipWithError("no DISPLAY: run under an X server (xvfb-run, or a desktop) for the window cases");
    return true;
}

// The game's folder of the synthetic game, as the program finds it.
struct GameData {
    GameData() : GameData(testsupport::minimalGameFiles()) {}
    explicit GameData(const std::map<std::string, std::string>& files) {
        testsupport::writeGameFiles(dir.path() / "data" / "dk2", files);
    }
    std::string dataDir() const { return (dir.path() / "data").string(); }
    testsupport::TempDir dir;
};

// What the game program starts into: the synthetic game (its maker's logo
// screen first) or the game picker showing it among the cards.
enum class Start { game, picker };

// Each of a start's columns over the warm runs, in milliseconds, and the
// warm runs whose covers were in their first screen.
struct StartTimes {
    std::vector<double> contentWall, contentCpu, blackWall, blackCpu, floorWall, floorCpu, coversWall;
    size_t coversInFirstScreen = 0;
};

// The picker's line once a frame with its covers was presented, drawn or
// cached by an earlier start; "... in frame 1" for the first screen.
constexpr const char* kCoversLine = "Covers shown in frame ";

bool inFirstScreen(const Sample& covers) { return covers.line.find("Covers shown in frame 1\n") != std::string::npos; }
// The picker's line once it stood still with its covers and its screen was cached.
constexpr const char* kCachedScreenLine = "Picker screen kept";

// With `renderer` null the game program names none and takes the one it
// chooses (the software renderer on a machine without a graphics device),
// measured against the floor on the software renderer.
void startup(benchmark::State& state, bool window, const char* renderer, Start start) {
    if (skipWithoutDisplay(state, window)) return;
    const char* floorRenderer = renderer ? renderer : "software";
    const GameData game;
    std::vector<std::string> gameArgs{"--data", game.dataDir()};
    if (start == Start::game) gameArgs.insert(gameArgs.end(), {"--game", "dk2"});
    // The picker's covers are timed too: the first run of a home draws them,
    // the next ones cache them. A picker that never shows one ends after five
    // seconds of steps, failing the case, rather than being waited for ever.
    std::vector<const char*> gameLines{kFirstFrameLine, kFirstScreenLine}, floorLines{kFirstFrameLine};
    if (start == Start::picker) {
        gameLines.push_back(kCoversLine);
        gameArgs.insert(gameArgs.end(), {"--frames", "300"});
    }
    // Cold: the first run of each program, with nothing cached from an
    // earlier one (Mesa's compiled shaders among them).
    testsupport::TempDir coldHome;
    const auto coldFloor =
        timeLines(OMBRIN_STARTUP_FLOOR, {}, caseEnvironment(window, floorRenderer, coldHome.path()), floorLines);
    testsupport::TempDir coldGameHome;
    const auto coldGame =
        timeLines(OMBRIN_PROGRAM, gameArgs, caseEnvironment(window, renderer, coldGameHome.path()), gameLines);
    if (!coldFloor || !coldGame) {
        state.SkipWithError("a program ended before its first frame");
        return;
    }
    testsupport::TempDir home;
    const auto env = caseEnvironment(window, renderer, home.path());
    const auto floorEnv = caseEnvironment(window, floorRenderer, home.path());
    // The warm picker follows a start that was left open until its picker
    // stood still with its covers: it cached them and the picker's screen.
    if (start == Start::picker && !timeLines(OMBRIN_PROGRAM, gameArgs, env, {kCachedScreenLine})) {
        state.SkipWithError("the picker's screen was not kept");
        return;
    }
    StartTimes t;
    for (auto _ : state) {
        // Alternated, each first in turn, so that a change in the machine's
        // load falls on both.
        for (int i = 0; i < kWarmRuns; ++i) {
            for (int k = 0; k < 2; ++k) {
                const bool gameNow = (i + k) % 2 == 0;
                const auto samples = gameNow ? timeLines(OMBRIN_PROGRAM, gameArgs, env, gameLines)
                                             : timeLines(OMBRIN_STARTUP_FLOOR, {}, floorEnv, floorLines);
                if (!samples) {
                    state.SkipWithError("a program ended before its first frame");
                    return;
                }
                if (gameNow) {
                    t.blackWall.push_back((*samples)[0].wallMs);
                    t.blackCpu.push_back((*samples)[0].cpuMs);
                    t.contentWall.push_back((*samples)[1].wallMs);
                    t.contentCpu.push_back((*samples)[1].cpuMs);
                    if (start == Start::picker) {
                        t.coversWall.push_back((*samples)[2].wallMs);
                        t.coversInFirstScreen += inFirstScreen((*samples)[2]);
                    }
                } else {
                    t.floorWall.push_back((*samples)[0].wallMs);
                    t.floorCpu.push_back((*samples)[0].cpuMs);
                }
            }
        }
        state.SetIterationTime(median(t.contentWall) / 1000);
    }
    const double floorWall = median(t.floorWall), floorCpu = median(t.floorCpu);
    state.counters["game_ms"] = median(t.contentWall);
    state.counters["floor_ms"] = floorWall;
    state.counters["ratio"] = median(t.contentWall) / floorWall;
    state.counters["game_cpu_ms"] = median(t.contentCpu);
    state.counters["floor_cpu_ms"] = floorCpu;
    state.counters["cpu_ratio"] = median(t.contentCpu) / floorCpu;
    state.counters["black_ms"] = median(t.blackWall);
    state.counters["black_ratio"] = median(t.blackWall) / floorWall;
    state.counters["black_cpu_ratio"] = median(t.blackCpu) / floorCpu;
    const double coldFloorWall = (*coldFloor)[0].wallMs;
    state.counters["cold_game_ms"] = (*coldGame)[1].wallMs;
    state.counters["cold_floor_ms"] = coldFloorWall;
    state.counters["cold_ratio"] = (*coldGame)[1].wallMs / coldFloorWall;
    state.counters["cold_black_ratio"] = (*coldGame)[0].wallMs / coldFloorWall;
    if (start == Start::picker) {
        state.counters["covers_ms"] = median(t.coversWall);
        state.counters["covers_in_first_screen"] = double(t.coversInFirstScreen);
        state.counters["cold_covers_ms"] = (*coldGame)[2].wallMs;
    }
}

enum class Screen { picker, menu, level, paused, quitQuestion, optionsOverLevel };

// How the program is started for a screen, and the log line after which it shows.
struct ScreenStart {
    std::vector<std::string> args;
    const char* shown;
};

ScreenStart startOf(Screen screen) {
    // Level 6 of the synthetic game; its HUD's menu button (at 665, 20) opens
    // the pause menu, whose QUIT LEVEL (at 36, 20) asks first.
    const std::vector<std::string> level6{"--game", "dk2", "--level", "6"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = level6;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    switch (screen) {
    case Screen::picker: return {{}, kFirstScreenLine};
    case Screen::menu: return {{"--game", "dk2"}, "API screen: SplashScreen"};
    case Screen::level: return {{"--game", "dk2", "--level", "0"}, "Level 0: "};
    case Screen::paused: return {with({"--tap", "665,20@40"}), "API screen: PauseMenu"};
    case Screen::quitQuestion: return {with({"--tap", "665,20@40;36,20@100"}), "TAP 36,20 up"};
    case Screen::optionsOverLevel: return {with({"--options"}), ">>>>> Setup Level Screens: 6"};
    }
    return {};
}

// The share of one core that a screen takes while nothing happens: the game
// picker (its covers made), the synthetic game's splash screen, a menu
// waiting for its button, its level 0, the player standing in the first
// room, given a stand of one cell (its own shows two in turn), and over its
// level 6 paused: the pause menu, the pause menu's question whether to quit
// the level, and the options panel (the level does not run under it).
void idle(benchmark::State& state, bool window, const char* renderer, Screen screen) {
    if (skipWithoutDisplay(state, window)) return;
    const GameData game(screen == Screen::level ? testsupport::stillStandingGameFiles()
                                                : testsupport::minimalGameFiles());
    testsupport::TempDir home;
    const ScreenStart start = startOf(screen);
    std::vector<std::string> args{"--data", game.dataDir()};
    args.insert(args.end(), start.args.begin(), start.args.end());
    const char* shown = start.shown;
    constexpr auto kSettle = std::chrono::seconds(2);
    constexpr double kSpanSeconds = 4;
    std::vector<double> shares;
    for (auto _ : state) {
        Run run(OMBRIN_PROGRAM, args, caseEnvironment(window, renderer, home.path()));
        if (!run.waitFor(shown)) {
            state.SkipWithError("the program ended before its screen");
            return;
        }
        std::this_thread::sleep_for(kSettle);
        const double before = run.cpuMs();
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSpanSeconds));
        const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
        shares.push_back((run.cpuMs() - before) / 1000 / seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["core_percent"] = 100 * median(shares);
}

#define STARTUP(name, window, renderer, start)                                                             \
    BENCHMARK_CAPTURE(startup, name, window, renderer, start)                                              \
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
#define IDLE(name, window, renderer, screen)                                                                \
    BENCHMARK_CAPTURE(idle, name, window, renderer, screen)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond)

STARTUP(headless_software, false, "software", Start::game);
STARTUP(headless_opengl, false, "opengl", Start::game);
STARTUP(window_software, true, "software", Start::game);
STARTUP(window_opengl, true, "opengl", Start::game);
STARTUP(picker_headless_software, false, "software", Start::picker);
STARTUP(picker_headless_opengl, false, "opengl", Start::picker);
STARTUP(picker_window_software, true, "software", Start::picker);
STARTUP(picker_window_opengl, true, "opengl", Start::picker);
STARTUP(picker_headless_unnamed, false, nullptr, Start::picker);
STARTUP(picker_window_unnamed, true, nullptr, Start::picker);
IDLE(picker_headless_software, false, "software", Screen::picker);
IDLE(picker_window_software, true, "software", Screen::picker);
IDLE(picker_window_opengl, true, "opengl", Screen::picker);
IDLE(picker_headless_opengl, false, "opengl", Screen::picker);
IDLE(menu_headless_software, false, "software", Screen::menu);
IDLE(menu_headless_opengl, false, "opengl", Screen::menu);
IDLE(menu_window_software, true, "software", Screen::menu);
IDLE(menu_window_opengl, true, "opengl", Screen::menu);
IDLE(level_headless_software, false, "software", Screen::level);
IDLE(level_headless_opengl, false, "opengl", Screen::level);
IDLE(level_window_software, true, "software", Screen::level);
IDLE(level_window_opengl, true, "opengl", Screen::level);
IDLE(paused_headless_software, false, "software", Screen::paused);
IDLE(paused_headless_opengl, false, "opengl", Screen::paused);
IDLE(paused_window_software, true, "software", Screen::paused);
IDLE(paused_window_opengl, true, "opengl", Screen::paused);
IDLE(quit_question_headless_software, false, "software", Screen::quitQuestion);
IDLE(quit_question_headless_opengl, false, "opengl", Screen::quitQuestion);
IDLE(quit_question_window_software, true, "software", Screen::quitQuestion);
IDLE(quit_question_window_opengl, true, "opengl", Screen::quitQuestion);
IDLE(options_over_level_headless_software, false, "software", Screen::optionsOverLevel);
IDLE(options_over_level_headless_opengl, false, "opengl", Screen::optionsOverLevel);
IDLE(options_over_level_window_software, true, "software", Screen::optionsOverLevel);
IDLE(options_over_level_window_opengl, true, "opengl", Screen::optionsOverLevel);

}  // namespace
