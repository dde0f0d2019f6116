// read_hostile <reader> <file> <folder> [<argument>...]: hands one file to
// one reader of outside data, as the programs would, working in <folder>. Its
// exit status is 0 whatever the reader made of the file; a fault ends it
// otherwise. Its last line gives the most memory it held ("peak <n> kB").
//
// Readers: "import" (the whole import as game dk2, then the engine reading
// what it wrote), "bytecode" (the bytecode reader, frame scripts and class
// statics), "symbols" (the engine's symbols.bin with its clip trees), "jpeg"
// (the bitmap decoder, on the JPEG data from the file's first start-of-image
// marker on), "save" (a save document loaded and saved again) and "game" (the
// game program started on game dk2 of the data folder <file>, offscreen on
// SDL's software renderer, with the arguments that follow: its exit status
// and its peak are the program's), or "game-opengl" (the same on OpenGL).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PeakMemory.h"
#include "Readers.h"

namespace {

std::vector<uint8_t> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game program in a process of its own, which starts small: its peak is
// its own, not this program's.
int runGame(const char* dataDir, const char* renderer, char** args, int argCount) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", renderer, 1);
    // Mesa's driver leaves its own allocations behind when it unloads.
    if (std::string(renderer) == "opengl") {
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    }
    std::vector<const char*> argv{OMBRIN, "--data", dataDir, "--game", "dk2", "--window", "700x416", "--no-clock"};
    argv.insert(argv.end(), args, args + argCount);
    argv.push_back(nullptr);
    std::fflush(stdout);
    // The time this program has left is the game's too: a child keeps no alarm.
    const unsigned secondsLeft = alarm(0);
    alarm(secondsLeft);
    const pid_t child = fork();
    if (child == 0) {
        alarm(secondsLeft);
        execv(OMBRIN, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return 2;
    std::printf("game: %s, status %d\n", WIFEXITED(status) ? "ended" : "killed", status);
    std::printf("peak %ld kB\n", std::max(long(usage.ru_maxrss), testsupport::peakMemoryKb()));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: read_hostile <reader> <file> <folder> [<argument>...]\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 4 || (argc > 4 && !std::string(argv[1]).starts_with("game"))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string reader = argv[1], folder = argv[3];
    setenv("XDG_DATA_HOME", (folder + "/preferences").c_str(), 1);
    if (reader == "game" || reader == "game-opengl")
        return runGame(argv[2], reader == "game" ? "software" : "opengl", argv + 4, argc - 4);
    const std::vector<uint8_t> bytes = readAll(argv[2]);
    if (reader == "import") {
        readers::import(argv[2], folder);
    } else if (reader == "bytecode") {
        readers::bytecode(bytes.data(), bytes.size());
        readers::frameScripts(bytes.data(), bytes.size());
        readers::classStatics(bytes.data(), bytes.size());
    } else if (reader == "symbols") {
        readers::symbols(bytes.data(), bytes.size());
    } else if (reader == "jpeg") {
        size_t start = 0;
        while (start + 1 < bytes.size() && !(bytes[start] == 0xFF && bytes[start + 1] == 0xD8)) ++start;
        // A DefineBitsJPEG2 (the second of the bitmap reader's kinds) of character 1.
        std::vector<uint8_t> tag = {1, 1, 0};
        tag.insert(tag.end(), bytes.begin() + std::ptrdiff_t(std::min(start, bytes.size())), bytes.end());
        readers::bitmap(tag.data(), tag.size());
    } else if (reader == "save") {
        readers::saveDocument(bytes.data(), bytes.size());
    } else {
        std::fprintf(stderr, "unknown reader %s\n", reader.c_str());
        return 2;
    }
    std::printf("%s: read %s\n", reader.c_str(), argv[2]);
    // What a parent held before the exec does not count.
    std::printf("peak %ld kB\n", testsupport::peakMemoryKb());
    return 0;
}
