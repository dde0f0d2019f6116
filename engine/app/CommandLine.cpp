/*
 * Turns argv into start-up settings through three separate scans that share only the name tables
 * and isOneOf. The first fills a struct of switches and values, the second looks for a window
 * size, and the third lists options with their values for later use. Since no scan changes argv,
 * an option such as --level can count in more than one.
 */
#include "CommandLine.h"

#include <algorithm>
#include <string_view>

#include "Strings.h"
#include "SupportedGames.h"

namespace engine {

namespace {

// Options of the first pass that set devMode; those that take a value do so
// only when one follows.
constexpr std::string_view kDevFlags[] = {"--walk-test", "--trace"};
constexpr std::string_view kDevValueOptions[] = {"--customer", "--level", "--room", "--at", "--input", "--hit"};
// Options naming something of a game, which is the playable one unless --game says otherwise.
constexpr std::string_view kGameOptions[] = {"--view", "--player-sheet", "--cam"};

constexpr std::string_view kLateFlags[] = {"--walk-test", "--trace", "--touch"};
constexpr std::string_view kLateValueOptions[] = {"--input",  "--hit", "--parade",       "--reenter", "--frames",
                                                  "--capture-frame", "--capture", "--player-sheet", "--view",
                                                  "--level",  "--room",         "--at",      "--cam"};

// Taking the table by reference to array keeps its length N, which std::end needs.
template <size_t N>
bool isOneOf(std::string_view arg, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), arg) != std::end(names);
}

}  // namespace

FirstPassOptions readFirstPass(int argc, char** argv) {
    FirstPassOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (isOneOf(arg, kDevFlags)) options.devMode = true;
        if (arg == "--options") options.openOptions = true;
        if (arg == "--mute") options.mute = true;
        if (arg == "--no-clock") options.noClock = true;
        // The flags above are tested first, so they count even as the last argument; everything
        // below needs argv[i + 1], which is null past the end.
        if (i + 1 >= argc) continue;
        const std::string_view value = argv[i + 1];
        if (isOneOf(arg, kDevValueOptions)) options.devMode = true;
        if (arg == "--level") options.levelGiven = true;
        // An explicit --game wins in either order: after it gameId is no longer empty, and before
        // it the default set here is overwritten.
        if (isOneOf(arg, kGameOptions) && options.gameId.empty()) options.gameId = swfimport::kPlayableGame;
        if (arg == "--game") {
            options.gameId = value;
        } else if (arg == "--customer") {
            options.customerGiven = true;
            options.customerIndex = 0;
            scanInt(value, options.customerIndex);
        } else if (arg == "--lang") {
            options.languageGiven = true;
            options.language = value;
        } else if (arg == "--tap") {
            const std::vector<Tap> taps = parseTapScript(value);
            // Repeated --tap scripts add up, while a repeated --game or --lang replaces the
            // earlier value.
            options.taps.insert(options.taps.end(), taps.begin(), taps.end());
        }
    }
    return options;
}

bool readWindowSize(int argc, char** argv, int& width, int& height) {
    bool read = false;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) != "--window") continue;
        std::string_view value = argv[i + 1];
        int32_t w = 0;
        int32_t h = 0;
        // Each take call reads on from where the last one stopped, so "800x600" gives 800, then
        // 600. Reading into w and h first means "800x" changes neither width nor height.
        if (takeInt(value, w) && takeChar(value, 'x') && takeInt(value, h)) {
            width = w;
            height = h;
            read = true;
        }
    }
    return read;
}

std::vector<LateOption> readSecondPass(int argc, char** argv) {
    std::vector<LateOption> options;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (isOneOf(arg, kLateFlags))
            options.push_back({std::string(arg), {}});
        else if (isOneOf(arg, kLateValueOptions))
            options.push_back({std::string(arg), argv[i + 1]});
    }
    return options;
}

}  // namespace engine
