// Game folders made to flood or hang the game program: a maker's logo whose
// sprites place shapes by the million, and files that are not what their
// places say (pipes, a sparse file of gigabytes, a list of nothing but line
// feeds, a picture declaring a quarter of a billion pixels). The game
// program starts on each in a process of its own under the sanitizers and
// shows its 60th frame within the bounds of time and memory, with a log line
// for what it left out or refused.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "IndexedSwf.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "ReaderRuns.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

namespace fs = std::filesystem;

namespace {

// A shape of one stage pixel, drawn from a picture of 2 x 2.
constexpr uint16_t kDotShape = 1000;
// The sprites of a tree, from the top.
constexpr uint16_t kFirstSprite = 1001;

// The game program on game dk2 of `data` for 60 steps, which it ends by
// saving the 60th frame; `args` go first (a level to start).
testsupport::ReaderOutcome run60Frames(const fs::path& data, const testsupport::TempDir& folder,
                                       std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--capture-frame", "60", "--capture", (folder.path() / "frame.png").string()});
    const auto start = std::chrono::steady_clock::now();
    const testsupport::ReaderOutcome outcome = testsupport::runReader("game", data, folder.path(), args);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("game program: peak %ld MB, %.1f s\n", outcome.peakKb / 1024, seconds);
    return outcome;
}

void expectShown(const testsupport::ReaderOutcome& outcome, const testsupport::TempDir& folder) {
    EXPECT_NE(outcome.output.find("Capture " + (folder.path() / "frame.png").string() + ": saved"),
              std::string::npos)
        << outcome.output.substr(0, 4000);
}

// A line of the log that starts with `start` says `why`.
void expectLogged(const std::string& log, const std::string& start, const std::string& why) {
    const size_t at = log.find(start);
    ASSERT_NE(at, std::string::npos) << start << "\n" << log.substr(0, 4000);
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(line.find(why), std::string::npos) << line;
}

struct Nesting {
    const char* name;
    std::vector<uint16_t> counts;  // placements in each sprite, the last one's of the dot
    bool scaled;                   // each placement at a scale of its own
};

// The minimal game whose maker's logo is a tree of sprites, each placing the
// next `count` times, the last the dot; the dot has pictures at four scales
// for trees that show it larger.
std::map<std::string, std::string> nestedLogoGame(const Nesting& nesting) {
    testsupport::SwfBuilder movie = testsupport::minimalGameMovie();
    movie.tag(testsupport::defineShape(kDotShape, swfimport::Rect{0, 20, 0, 20}, 0x2040c0ff));
    for (size_t level = nesting.counts.size(); level-- > 0;) {
        const uint16_t id = uint16_t(kFirstSprite + level);
        const uint16_t next = level + 1 == nesting.counts.size() ? kDotShape : uint16_t(id + 1);
        testsupport::SwfBuilder sprite;
        for (uint32_t depth = 1; depth <= nesting.counts[level]; ++depth) {
            testsupport::Place place = testsupport::placeAt(uint16_t(depth), next);
            const double scale = nesting.scaled ? 1 + double(depth) / 8 : 1;
            place.matrix = swfimport::Matrix{float(scale), 0, 0, float(scale), float(depth % 64), float(depth / 64)};
            sprite.tag(testsupport::placeObject(place));
        }
        sprite.showFrame();
        movie.tag(testsupport::defineSprite(id, 1, sprite));
    }
    // Exported again: the later name wins.
    movie.tag(testsupport::symbolClass({{kFirstSprite, "corvaneLogoMC"}}));
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    const std::vector<uint8_t> symbols = testsupport::symbolsOf(movie.build());
    files["symbols.bin"].assign(symbols.begin(), symbols.end());
    const std::string dot = "shapes/2x/" + std::to_string(kDotShape);
    files[dot + ".png"] = testsupport::plainPng(2, 2, 0x2040c0);
    std::string& scaled = files["shapes/2x/scaled.txt"];
    for (int picture = 1; picture <= 4; ++picture) {
        const int side = 2 << (2 * picture);
        files[dot + "." + std::to_string(picture) + ".png"] = testsupport::plainPng(side, side, 0x2040c0);
        scaled += std::to_string(kDotShape) + " " + std::to_string(picture) + " " + std::to_string(side / 2) + " " +
                  std::to_string(side / 2) + " 0 0\n";
    }
    return files;
}

void makeFifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

}  // namespace

TEST(GameFolder, LogosOfMillionsOfShapesAreCutAtTheBoundOfPlacements) {
    const Nesting cases[] = {
        {"4096 sprites of 4096 shapes", {4096, 4096}, false},
        {"65535 sprites of 65535 shapes", {65535, 65535}, false},
        {"eight sprites each placing the next at 16 scales", {16, 16, 16, 16, 16, 16, 16, 16}, true},
        {"256 x 255 x 255", {256, 255, 255}, false},
    };
    for (const Nesting& nesting : cases) {
        SCOPED_TRACE(nesting.name);
        const testsupport::TempDir folder;
        testsupport::writeGameFiles(folder.path() / "data" / "dk2", nestedLogoGame(nesting));
        const testsupport::ReaderOutcome outcome = run60Frames(folder.path() / "data", folder);
        testsupport::expectWithinBounds(outcome, nesting.name);
        expectShown(outcome, folder);
        EXPECT_NE(outcome.output.find("Clips of more than " + std::to_string(engine::MovieClip::kMaxPlacements) +
                                      " placements in all"),
                  std::string::npos);
    }
}

// Pictures, lists and sounds of the game that are pipes no one writes, at
// the start (the maker's logo and the splash screen) and in a level: each is
// skipped with its reason, and the game plays on without them.
TEST(GameFolder, PipesInItsFoldersAreSkippedWithoutWaiting) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool (*piped)(const std::string&);
        std::vector<const char*> places;  // each with a log line
    } cases[] = {
        {"start",
         {},
         [](const std::string& n) {
             return n.starts_with("shapes/") || n.starts_with("fonts/") || n.starts_with("sounds/");
         },
         {"shapes/2x/1.png", "fonts/2x/", "sounds/TitleTrack.wav"}},
        {"level",
         {"--level", "0"},
         [](const std::string& n) {
             return (n.starts_with("shapes/") && n.ends_with(".txt")) || n.starts_with("sheets/") ||
                    n.starts_with("sounds/");
         },
         {"shapes/2x/origins.txt", "shapes/2x/scaled.txt", "shapes/2x/snapped.txt", "sheets/1x/",
          "sheets/2x/", "sounds/LettuceTrack.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir folder;
        const fs::path game = folder.path() / "data" / "dk2";
        std::map<std::string, std::string> files = testsupport::minimalGameFiles();
        for (const char* list : {"origins.txt", "scaled.txt", "snapped.txt"}) files["shapes/2x/" + std::string(list)];
        testsupport::writeGameFiles(game, files);
        for (const auto& [name, content] : files)
            if (name != "sheets/index.txt" && c.piped(name)) makeFifo(game / name);
        const testsupport::ReaderOutcome outcome = run60Frames(folder.path() / "data", folder, c.args);
        testsupport::expectWithinBounds(outcome, c.name);
        expectShown(outcome, folder);
        for (const char* place : c.places)
            expectLogged(outcome.output, "Cannot read " + (game / place).string(), ": not a regular file");
    }
}

// A shape picture that is a sparse file of 3 GB, a list of 64 MB of line
// feeds and a sheet declaring 16383 x 16383 pixels: the first two are
// refused unread, the third undecoded.
TEST(GameFolder, FilesOverTheirBoundsAreRefusedBeforeTheyAreRead) {
    const testsupport::TempDir folder;
    const fs::path game = folder.path() / "data" / "dk2";
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    files["shapes/2x/origins.txt"] = std::string(size_t(64) << 20, '\n');
    files["sheets/1x/tilesheet1_bg.png"] = testsupport::pngDeclaring(16383, 16383);
    testsupport::writeGameFiles(game, files);
    const fs::path sparse = game / "shapes" / "2x" / "1.png";
    fs::resize_file(sparse, uint64_t(3) << 30);

    const testsupport::ReaderOutcome outcome = run60Frames(folder.path() / "data", folder, {"--level", "0"});
    testsupport::expectWithinBounds(outcome, "files over their bounds");
    expectShown(outcome, folder);
    for (const auto& [place, why] : {std::pair{"shapes/2x/1.png", ": the file is larger than"},
                                     std::pair{"shapes/2x/origins.txt", ": the file is larger than"},
                                     std::pair{"sheets/1x/tilesheet1_bg.png", ": 16383x16383 pixels"}})
        expectLogged(outcome.output, "Cannot read " + (game / place).string(), why);
}

// Tables and levels that lead to a device: the game is not loaded, and the
// log says why; so too when its symbols do.
TEST(GameFolder, AGameNotLoadedSaysWhy) {
    const testsupport::TempDir folder;
    const fs::path game = folder.path() / "data" / "dk2";
    testsupport::writeMinimalGame(game);
    for (const char* table : {"bullets.json", "challenges.json", "customerchar.json", "datamanager.json",
                              "effects.json", "enemies.json", "items.json", "objects.json", "userdata.json",
                              "levels.xml"}) {
        fs::remove(game / table);
        fs::create_symlink("/dev/zero", game / table);
    }
    testsupport::ReaderOutcome outcome = testsupport::runReader("game", folder.path() / "data", folder.path(),
                                                               {"--frames", "2"});
    testsupport::expectWithinBounds(outcome, "tables");
    for (const char* file : {"datamanager.json", "userdata.json", "levels.xml"})
        expectLogged(outcome.output, "Cannot read " + (game / file).string(), ": not a regular file");
    expectLogged(outcome.output, "The game dk2 is not loaded", "userdata.json, levels.xml cannot be read");

    fs::remove(game / "symbols.bin");
    fs::create_symlink("/dev/zero", game / "symbols.bin");
    outcome = testsupport::runReader("game", folder.path() / "data", folder.path(), {"--frames", "2"});
    testsupport::expectWithinBounds(outcome, "symbols");
    expectLogged(outcome.output, "The game dk2 is not loaded", (game / "symbols.bin").string() + " is not a regular file");
}

// Tables of another shape than the game takes, as valid JSON and XML: a list
// for the data manager's table, the user table's keys with their types
// swapped, levels that are not levels. The game is not loaded, each file's
// line says why, and no level is started, whatever the command line asks.
TEST(GameFolder, TablesOfAnotherShapeAreRefusedWithTheirReasons) {
    const testsupport::TempDir folder;
    const fs::path game = folder.path() / "data" / "dk2";
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    files["datamanager.json"] = R"([1,"two",null,{"x":[[]]}])";
    files["userdata.json"] = R"({"startingLives": [3], "saveSlotPrefix": 7, "highScores": "none"})";
    files["levels.xml"] = "<notlevels/>";
    testsupport::writeGameFiles(game, files);
    const testsupport::ReaderOutcome outcome =
        testsupport::runReader("game", folder.path() / "data", folder.path(), {"--level", "0", "--frames", "2"});
    testsupport::expectWithinBounds(outcome, "tables of another shape");
    for (const auto& [file, why] : {std::pair{"datamanager.json", ": it is a list, not an object"},
                                    std::pair{"userdata.json", R"(: "startingLives" is a list, not a number)"},
                                    std::pair{"levels.xml", ": it holds no levels and worlds elements"}})
        expectLogged(outcome.output, "Cannot read " + (game / file).string(), why);
    expectLogged(outcome.output, "The game dk2 is not loaded",
                 "datamanager.json, userdata.json, levels.xml cannot be read");
    EXPECT_EQ(outcome.output.find("Setup Level Screens"), std::string::npos) << outcome.output.substr(0, 4000);
}
