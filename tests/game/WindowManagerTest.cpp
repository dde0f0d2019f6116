// The game program's window on a desktop as a player has it: an X screen
// (Xvfb) with a window manager (openbox) and a 30-pixel panel that keeps its
// strip of the screen. The frame that the window manager draws around the
// window, its title bar and borders, lies within the work area that the
// panel leaves, on common screens and wherever the panel is; a window that
// the player moves or sizes stays as they put it. X's own client library
// reads where everything lies.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"

// After GoogleTest's headers, which X's macros (None, Bool) would break.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kPanel = 30;
// A start of the program under the sanitizers on a loaded two-core machine.
constexpr auto kStartTimeout = 120s;

struct Rect {
    long x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.w << "x" << r.h << " at " << r.x << "," << r.y << " (to " << r.x + r.w << "," << r.y + r.h << ")";
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// A program started in a process of its own, with more of the environment
// and its output into `log`; ended by its id when the test ends.
class Process {
public:
    Process(const std::vector<std::string>& args, const std::vector<std::string>& environment,
            const std::string& log) {
        // The test's environment less what `environment` gives again (the
        // tests run with SDL's offscreen video driver).
        std::vector<std::string> env = environment;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry = *e;
            const std::string_view name = entry.substr(0, entry.find('='));
            bool given = false;
            for (const std::string& g : environment)
                given = given || g.compare(0, name.size() + 1, std::string(name) + "=") == 0;
            if (!given) env.emplace_back(entry);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { stop(); }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    void stop() {
        if (!running()) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

std::optional<std::vector<long>> cardinals(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success ||
        type == None || format != 32) {
        if (data) XFree(data);
        return std::nullopt;
    }
    std::vector<long> values(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
    return values;
}

// Waits until `ready` holds, or the time is up; whether it held.
template <class Ready>
bool waitFor(Ready ready, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!ready()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

struct Desktop {
    int width;
    int height;
    bool panelAtTop;
};

std::string describe(const Desktop& d) {
    return std::to_string(d.width) + "x" + std::to_string(d.height) +
           (d.panelAtTop ? " panel at the top" : " panel at the bottom");
}

class WindowManager : public ::testing::Test {
protected:
    ~WindowManager() override {
        program_.reset();
        if (display_) XCloseDisplay(display_);  // the panel goes with it
        openbox_.reset();
        xvfb_.reset();
    }

    // The screen, the window manager with its settings in the test's own
    // folder, and the panel; false (with the test failed) when one cannot start.
    bool startDesktop(const Desktop& desktop) {
        desktop_ = desktop;
        // Xvfb takes a free display and writes its number into the pipe,
        // whose writing end it inherits.
        int fds[2];
        if (pipe(fds) != 0) return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string screen = std::to_string(desktop.width) + "x" + std::to_string(desktop.height) + "x24";
        xvfb_ = std::make_unique<Process>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, (dir_.path() / "xvfb.log").string());
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!xvfb_->started() || number.empty()) {
            ADD_FAILURE() << "Xvfb did not start (scripts/setup --tests installs it): "
                          << testsupport::readText(dir_.path() / "xvfb.log");
            return false;
        }
        displayName_ = ":" + number;
        display_ = XOpenDisplay(displayName_.c_str());
        if (!display_) {
            ADD_FAILURE() << "cannot open the display " << displayName_;
            return false;
        }
        const std::string home = (dir_.path() / "home").string();
        openbox_ = std::make_unique<Process>(
            std::vector<std::string>{"openbox", "--sm-disable"},
            std::vector<std::string>{"DISPLAY=" + displayName_, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                                     "XDG_CACHE_HOME=" + home + "/cache"},
            (dir_.path() / "openbox.log").string());
        const Window root = DefaultRootWindow(display_);
        if (!openbox_->started() ||
            !waitFor([&] { return cardinals(display_, root, "_NET_SUPPORTING_WM_CHECK").has_value(); }, 30s)) {
            ADD_FAILURE() << "openbox did not start (scripts/setup --tests installs it): "
                          << testsupport::readText(dir_.path() / "openbox.log");
            return false;
        }
        // The panel: a dock across the screen that keeps its strip.
        const int y = desktop.panelAtTop ? 0 : desktop.height - kPanel;
        const Window panel = XCreateSimpleWindow(display_, root, 0, y, unsigned(desktop.width), kPanel, 0, 0, 0x336699);
        const Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(display_, panel, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
        long strut[12] = {};
        if (desktop.panelAtTop) {
            strut[2] = kPanel;
            strut[9] = desktop.width - 1;
        } else {
            strut[3] = kPanel;
            strut[11] = desktop.width - 1;
        }
        XChangeProperty(display_, panel, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
        XChangeProperty(display_, panel, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
        XSizeHints hints{};
        hints.flags = PPosition | USPosition;
        hints.y = y;
        XSetWMNormalHints(display_, panel, &hints);
        // Mapped before openbox manages the screen, the panel is mapped
        // again until openbox has it.
        const Rect expected{0, desktop.panelAtTop ? kPanel : 0, desktop.width, desktop.height - kPanel};
        const auto end = Clock::now() + 30s;
        do {
            XUnmapWindow(display_, panel);
            XMapWindow(display_, panel);
            XFlush(display_);
        } while (!waitFor([&] { return workArea() == expected; }, 3s) && Clock::now() < end);
        if (workArea() != expected) {
            ADD_FAILURE() << "the panel left a work area of " << workArea() << ", not " << expected;
            return false;
        }
        return true;
    }

    Rect workArea() const {
        const auto area = cardinals(display_, DefaultRootWindow(display_), "_NET_WORKAREA");
        if (!area || area->size() < 4) return {};
        return {(*area)[0], (*area)[1], (*area)[2], (*area)[3]};
    }

    // The game program on the desktop, in the game picker; its window once
    // its start-up has placed it.
    Window startProgram(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{OMBRIN, "--data", (dir_.path() / "data").string()};
        args.insert(args.end(), options.begin(), options.end());
        program_ = std::make_unique<Process>(
            args,
            std::vector<std::string>{"DISPLAY=" + displayName_, "SDL_VIDEO_DRIVER=x11", "SDL_AUDIO_DRIVER=dummy",
                                     "SDL_RENDER_DRIVER=software", "XDG_DATA_HOME=" + (dir_.path() / "home").string(),
                                     "ASAN_OPTIONS=detect_leaks=0"},
            logPath());
        if (!program_->started()) {
            ADD_FAILURE() << "the game program did not start";
            return None;
        }
        // The log's renderer line comes once the window is placed.
        if (!waitFor([&] { return log().find("Renderer: ") != std::string::npos || !program_->running(); },
                     kStartTimeout) ||
            !program_->running()) {
            ADD_FAILURE() << "the game program did not start:\n" << log();
            return None;
        }
        Window found = None;
        waitFor(
            [&] {
                const auto clients = cardinals(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST");
                if (!clients) return false;
                for (long client : *clients) {
                    const auto pid = cardinals(display_, Window(client), "_NET_WM_PID");
                    if (pid && !pid->empty() && (*pid)[0] == program_->pid()) found = Window(client);
                }
                return found != None;
            },
            30s);
        if (found == None) ADD_FAILURE() << "no window of the game program:\n" << log();
        return found;
    }

    std::string logPath() const { return (dir_.path() / "ombrin.log").string(); }
    std::string log() const { return testsupport::readText(logPath()); }

    // The window's inside on the screen.
    Rect inside(Window window) const {
        Window child = None;
        int x = 0;
        int y = 0;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // The whole window as the window manager framed it: its top-level
    // window on the screen, which holds the title bar and the borders.
    Rect frame(Window window) const {
        Window top = window;
        for (;;) {
            Window root = None;
            Window parent = None;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, top, &root, &parent, &children, &count)) break;
            if (children) XFree(children);
            if (parent == root || parent == None) break;
            top = parent;
        }
        return inside(top);
    }

    // Where the window lies once it has stopped moving: its frame the same
    // for half a second.
    Rect settledFrame(Window window) const {
        Rect last = frame(window);
        const auto end = Clock::now() + 20s;
        auto since = Clock::now();
        while (Clock::now() < end) {
            std::this_thread::sleep_for(100ms);
            const Rect now = frame(window);
            if (!(now == last)) {
                last = now;
                since = Clock::now();
            } else if (Clock::now() - since >= 500ms) {
                break;
            }
        }
        return last;
    }

    // The frame lies in the work area, with a title bar; the inside is the
    // frame less what _NET_FRAME_EXTENTS says of its sides.
    void expectFramedWithinTheWorkArea(Window window) {
        const Rect framed = settledFrame(window);
        const Rect area = workArea();
        const Rect in = inside(window);
        const auto extents = cardinals(display_, window, "_NET_FRAME_EXTENTS");
        ASSERT_TRUE(extents && extents->size() == 4) << "openbox framed no window";
        const long left = (*extents)[0], right = (*extents)[1], top = (*extents)[2], bottom = (*extents)[3];
        EXPECT_GT(top, 0) << "a title bar";
        EXPECT_EQ(framed, (Rect{in.x - left, in.y - top, in.w + left + right, in.h + top + bottom}));
        EXPECT_TRUE(within(framed, area)) << describe(desktop_) << ": the frame, " << framed
                                          << ", lies beyond the work area, " << area << "\n"
                                          << log();
        // The title bar is on the screen, clear of the panel.
        EXPECT_GE(framed.y, area.y) << describe(desktop_);
    }

    testsupport::TempDir dir_;
    Desktop desktop_{};
    std::string displayName_;
    Display* display_ = nullptr;
    std::unique_ptr<Process> xvfb_;
    std::unique_ptr<Process> openbox_;
    std::unique_ptr<Process> program_;
};

class WindowManagerDesktops : public WindowManager, public ::testing::WithParamInterface<Desktop> {};

// The window opened without --window: the stage's shape, as large as fits
// the work area with its frame, in the middle of the work area.
TEST_P(WindowManagerDesktops, TheDefaultWindowsFrameLiesInTheWorkArea) {
    ASSERT_TRUE(startDesktop(GetParam()));
    const Window window = startProgram();
    ASSERT_NE(window, None);
    expectFramedWithinTheWorkArea(window);
    const Rect framed = settledFrame(window);
    const Rect area = workArea();
    const Rect in = inside(window);
    // As large as fits: the frame meets the work area's top and bottom, or its sides.
    EXPECT_TRUE((framed.y == area.y && framed.y + framed.h == area.y + area.h) ||
                (framed.x == area.x && framed.x + framed.w == area.x + area.w))
        << framed << " in " << area;
    // The stage's shape, 700 by 416, to a pixel.
    EXPECT_NEAR(double(in.w) * 416 / 700, double(in.h), 1.0) << in;
    // In the middle.
    EXPECT_LE(std::labs((framed.x - area.x) - (area.x + area.w - framed.x - framed.w)), 1) << framed << " in " << area;
    EXPECT_NE(log().find("Window frame: title bar and borders top "), std::string::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowManagerDesktops,
                         ::testing::Values(Desktop{1280, 720, true}, Desktop{1280, 720, false},
                                           Desktop{1366, 768, true}, Desktop{1366, 768, false}),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.panelAtTop ? "PanelAtTop" : "PanelAtBottom");
                         });

// A window larger than the screen asked on the command line is made to fit
// with its frame too.
TEST_F(WindowManager, AWindowAskedLargerThanTheScreenFitsWithItsFrame) {
    ASSERT_TRUE(startDesktop({1366, 768, true}));
    const Window window = startProgram({"--window", "5000x5000"});
    ASSERT_NE(window, None);
    expectFramedWithinTheWorkArea(window);
}

// The player moves the window and sizes it: it stays as they put it, also
// while the program goes on drawing.
TEST_F(WindowManager, AWindowThePlayerMovesOrSizesStaysAsTheyPutIt) {
    ASSERT_TRUE(startDesktop({1280, 720, false}));
    const Window window = startProgram();
    ASSERT_NE(window, None);
    expectFramedWithinTheWorkArea(window);
    const Rect before = inside(window);
    const Rect placed = settledFrame(window);

    // Moved down and to the left, partly off the screen, and made smaller.
    const Rect wanted{before.x - 40, before.y + 100, 900, 540};
    XMoveResizeWindow(display_, window, int(wanted.x), int(wanted.y), unsigned(wanted.w), unsigned(wanted.h));
    XFlush(display_);
    ASSERT_TRUE(waitFor([&] { return inside(window).w == wanted.w && inside(window).h == wanted.h; }, 20s))
        << inside(window);
    const Rect moved = settledFrame(window);
    // The program draws for two seconds more: the window stays.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(settledFrame(window), moved);
    EXPECT_EQ(inside(window).w, wanted.w);
    EXPECT_EQ(inside(window).h, wanted.h);
    EXPECT_NE(moved, placed);
    EXPECT_TRUE(program_->running());
}

}  // namespace
