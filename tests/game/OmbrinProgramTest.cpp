// Runs the game program headless as a user or a script does, with both of
// SDL's renderers that work without a display.
#include <sys/wait.h>

#include <cstdlib>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "Fixtures.h"
#include "MinimalGame.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string log;
};

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs with SDL's software renderer on a plain framebuffer, or with its
// OpenGL renderer on Mesa. Mesa's drivers keep allocations past their
// unloading, so leaks are looked for in the software runs only.
class OmbrinProgram : public ::testing::TestWithParam<const char*> {
protected:
    Result run(const std::vector<std::string>& args) {
        const bool opengl = std::string(GetParam()) == "opengl";
        std::string command = "SDL_VIDEO_DRIVER=offscreen SDL_AUDIO_DRIVER=dummy SDL_RENDER_DRIVER=" +
                              std::string(GetParam()) + " XDG_DATA_HOME=" + quote(dir.str());
        command += opengl ? " ASAN_OPTIONS=detect_leaks=0" : " SDL_FRAMEBUFFER_ACCELERATION=0";
        command += " " + quote(OMBRIN);
        for (const auto& a : args) command += " " + quote(a);
        const fs::path logFile = dir.path() / "log";
        command += " >" + quote(logFile.string()) + " 2>&1";
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.log = testsupport::readText(logFile);
        return r;
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_P(OmbrinProgram, RunsItsFramesAndEndsWithoutData) {
    const std::string missing = (dir.path() / "none").string();
    const Result r = run({"--data", missing, "--frames", "5"});
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Data dir: " + missing + " (missing)"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(std::string("Renderer: ") + GetParam()), std::string::npos) << r.log;
}

TEST_P(OmbrinProgram, CapturesTheWindowAsPng) {
    const fs::path shot = dir.path() / "shot.png";
    const Result r = run({"--data", (dir.path() / "none").string(), "--capture-frame", "3", "--capture",
                          shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Capture " + shot.string() + ": saved"), std::string::npos) << r.log;
    const std::vector<uint8_t> bytes = testsupport::readFile(shot);
    int width = 0;
    int height = 0;
    int channels = 0;
    ASSERT_TRUE(stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels));
    EXPECT_EQ(width, 1400);
    EXPECT_EQ(height, 832);
}

TEST_P(OmbrinProgram, ACaptureThatCannotBeWrittenFails) {
    const fs::path shot = dir.path() / "missing" / "shot.png";
    const Result r = run({"--data", dir.str(), "--capture-frame", "1", "--capture", shot.string(), "--frames", "0"});
    EXPECT_NE(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("Capture " + shot.string() + ": "), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(shot));
}

// The minimal game's splash screen shows one box, 40 x 20 units, at the
// stage's top left; the window is twice the stage's size.
TEST_P(OmbrinProgram, PlaysTheMakersLogoThenOpensTheSplashScreen) {
    const fs::path data = dir.path() / "data";
    const fs::path shot = dir.path() / "splash.png";
    testsupport::writeMinimalGame(data / "dk2");
    const Result r = run({"--data", data.string(), "--game", "dk2", "--frames", "120", "--capture-frame", "119",
                          "--capture", shot.string()});
    ASSERT_EQ(r.status, 0) << r.log;
    const size_t logo = r.log.find("Screen: LogoScreen");
    const size_t splash = r.log.find("API screen: SplashScreen");
    ASSERT_NE(logo, std::string::npos) << r.log;
    ASSERT_NE(splash, std::string::npos) << r.log;
    EXPECT_LT(logo, splash) << r.log;
    EXPECT_EQ(r.log.find("cannot be started"), std::string::npos) << r.log;

    const std::vector<uint8_t> bytes = testsupport::readFile(shot);
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << r.log;
    ASSERT_EQ(width, 1400);
    const auto rgb = [&](int x, int y) {
        const stbi_uc* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> box = rgb(40, 20), stage = rgb(200, 20);
    stbi_image_free(pixels);
    EXPECT_EQ(box, (std::vector<int>{0x30, 0x80, 0xc0})) << "the splash screen's box";
    EXPECT_EQ(stage, (std::vector<int>{200, 200, 210})) << "the stage beside it";
}

INSTANTIATE_TEST_SUITE_P(Renderers, OmbrinProgram, ::testing::Values("software", "opengl"));
