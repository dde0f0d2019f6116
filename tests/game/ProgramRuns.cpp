#include "ProgramRuns.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "Offscreen.h"

namespace testsupport {

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

namespace {

// The shell's command that runs the program, its output not yet sent anywhere.
std::string programCommand(const std::string& renderer, const TempDir& dir, const std::vector<std::string>& args,
                           const std::string& prefix) {
    const bool opengl = renderer == "opengl";
    // The offscreen driver's display (1024 x 768) cannot hold the window of
    // twice the stage that the runs' captures are read in: their display
    // holds it, unless the prefix gives another.
    std::string command = "SDL_DISPLAY_USABLE_BOUNDS=0,0,1920,1080 " + prefix +
                          "SDL_VIDEO_DRIVER=offscreen SDL_AUDIO_DRIVER=dummy SDL_RENDER_DRIVER=" + renderer +
                          " XDG_DATA_HOME=" + shellQuote(dir.str());
    if (opengl) command += " ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"";
    // A run that hangs ends after four minutes with status 124, and the test fails with its log. The
    // longest runs (a whole boss fight) take about a minute under the sanitizers on a shared machine,
    // and a two-core CI machine may give them half of that speed.
    command += " timeout -k 5 240 " + shellQuote(OMBRIN);
    for (const auto& a : args) command += " " + shellQuote(a);
    return command;
}

}  // namespace

ProgramResult runProgram(const std::string& renderer, const TempDir& dir, const std::vector<std::string>& args,
                         const std::string& prefix) {
    const std::filesystem::path logFile = dir.path() / "log";
    const std::string command = programCommand(renderer, dir, args, prefix) + " >" + shellQuote(logFile.string()) +
                                " 2>&1";
    const int raw = std::system(command.c_str());
    ProgramResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.log = readText(logFile);
    return r;
}

pid_t startProgram(const std::string& renderer, const TempDir& dir, const std::vector<std::string>& args,
                   const std::string& output) {
    const std::filesystem::path pidFile = dir.path() / (output + ".pid");
    const std::string command = programCommand(renderer, dir, args, "") + " >" +
                                shellQuote((dir.path() / output).string()) + " 2>&1 & echo $! >" +
                                shellQuote(pidFile.string());
    if (std::system(command.c_str()) != 0) return -1;
    return pid_t(std::stol(readText(pidFile)));
}

size_t pixelsNear(const RgbaImage& image, const std::array<uint8_t, 4>& colour, int x0, int y0, int x1, int y1) {
    size_t count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += near(image.at(x, y), colour, 4);
    return count;
}

std::array<uint8_t, 4> opaque(uint32_t rgb) { return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255}; }

void expectInOrder(const std::string& log, const std::vector<std::string>& texts) {
    size_t from = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const size_t place = log.find(texts[i], from);
        ASSERT_NE(place, std::string::npos) << texts[i] << (i > 0 ? " after " + texts[i - 1] : "") << "\n" << log;
        from = place + texts[i].size();
    }
}

std::vector<double> savedNumbers(const std::string& document, const std::string& key) {
    std::vector<double> numbers;
    const size_t at = document.find("\"" + key + "\":[");
    if (at == std::string::npos) return numbers;
    std::istringstream items(document.substr(at + key.size() + 4, document.find(']', at) - at - key.size() - 4));
    for (std::string item; std::getline(items, item, ',');) numbers.push_back(std::stod(item));
    return numbers;
}

std::string withCommas(double value) {
    std::string digits = std::to_string(int64_t(value));
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

}  // namespace testsupport
