// dk_import --swf <game.swf> --out <dir>: the importer without a window.
#include <cstdio>
#include <string>

#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "Importer.h"

namespace {

void printUsage() { std::fputs("usage: dk_import --swf <game.swf> --out <dir>\n", stderr); }

// One whole line per call: the importer calls this from its drawing threads
// too, one call at a time.
void printProgress(const swfimport::Progress& p) {
    const int percent = int(p.fraction * 100.0f + 0.5f);
    std::printf("[%3d%%] %s\n", percent, p.text.c_str());
    std::fflush(stdout);
}

int importMain(int argc, char** argv) {
    if (argc < 3) {
        printUsage();
        return 2;
    }
    std::string swfPath;
    std::string outDir;
    // An option counts only when a value follows it; a trailing option is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--swf") swfPath = argv[++i];
        else if (word == "--out") outDir = argv[++i];
    }
    if (swfPath.empty() || outDir.empty()) {
        printUsage();
        return 2;
    }
    swfimport::Importer importer;
    if (!importer.run(swfPath, outDir, printProgress, "")) {
        std::fprintf(stderr, "error: %s\n", importer.error.c_str());
        return 1;
    }
    std::printf("done: %s (%s)\n", importer.game.c_str(), outDir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // SDL hands over the arguments as UTF-8 on every system (on Windows from
    // the wide-character command line), so that any path reaches the import.
    return SDL_RunApp(argc, argv, importMain, nullptr);
}
