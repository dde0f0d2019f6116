// Writes the synthetic test game, the one the tests build in-process, as an
// imported game folder, so that the game program can be run on it by hand:
//   write_test_game <folder>  &&  Ombrin --data <folder> --game dk2
// With --real-sized, the game of the level-start benchmark: levels of
// twelve rooms of 80 x 24 tiles over whole tile layers. With --tinted-logo,
// the game whose maker's logo shows one picture of 4096 x 4096 tinted anew at
// every frame (LogoGames.h), which holds the memory budget's bytes for as long
// as its logo plays. With --whole-game it
// also prints, one to a line, the arguments with which the game program plays
// the game through from a new slot (WholeGameScript.h); with --run NAME those
// of a scripted run of the tests ("route", "route-map", "boss", "flying-boss",
// LevelWalks.h):
//   mapfile -t args < <(write_test_game <folder> --whole-game)  &&  Ombrin "${args[@]}"
// With --swf it writes instead a .swf built the way the supported games are
// (GameMovie.h's synthetic game, which every stage of an import reads), a
// copy to import with a build that was given its digest:
//   write_test_game --swf <file>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameMovie.h"
#include "LevelWalks.h"
#include "LogoGames.h"
#include "MinimalGame.h"
#include "RealSizedGame.h"
#include "WholeGameScript.h"

namespace {

constexpr const char* kUsage =
    "usage: write_test_game <folder> [--real-sized | --tinted-logo | --whole-game | --run NAME]\n"
    "       write_test_game --swf <file>\n";

int writeMovie(const char* path) {
    const std::vector<uint8_t> bytes = testsupport::syntheticGame().file;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "write_test_game: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--swf") == 0) return writeMovie(argv[2]);
    const bool realSized = argc == 3 && std::strcmp(argv[2], "--real-sized") == 0;
    const bool tintedLogo = argc == 3 && std::strcmp(argv[2], "--tinted-logo") == 0;
    const bool wholeGame = argc == 3 && std::strcmp(argv[2], "--whole-game") == 0;
    const bool named = argc == 4 && std::strcmp(argv[2], "--run") == 0;
    const std::vector<std::string> run = named ? testsupport::scriptedRun(argv[3]) : std::vector<std::string>{};
    if ((argc != 2 && !realSized && !tintedLogo && !wholeGame && run.empty()) || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path gameDir = std::filesystem::path(argv[1]) / "dk2";
    try {
        if (realSized)
            testsupport::writeGameFiles(gameDir, testsupport::realSizedGameFiles());
        else if (tintedLogo)
            testsupport::writeGameFiles(gameDir, testsupport::tintedShapesLogoGame(1, 4096, true));
        else
            testsupport::writeMinimalGame(gameDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_test_game: %s\n", e.what());
        return 1;
    }
    // The writer does not report a failed write; a game without its symbols
    // would not load.
    std::error_code ec;
    if (std::filesystem::file_size(gameDir / "symbols.bin", ec) == 0 || ec) {
        std::fprintf(stderr, "write_test_game: cannot write %s\n", gameDir.string().c_str());
        return 1;
    }
    if (wholeGame) {
        const testsupport::WholeGameScript script = testsupport::wholeGameScript();
        std::printf("--data\n%s\n--game\ndk2\n--tap\n%s\n--frames\n%llu\n", argv[1], script.taps.c_str(),
                    static_cast<unsigned long long>(script.lastStep));
        return 0;
    }
    if (!run.empty()) {
        std::printf("--data\n%s\n--game\ndk2\n", argv[1]);
        for (const std::string& arg : run) std::printf("%s\n", arg.c_str());
        return 0;
    }
    std::printf("%s\n", gameDir.string().c_str());
    return 0;
}
