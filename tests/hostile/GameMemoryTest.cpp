// Game folders of a few megabytes whose pictures, sounds and clips make
// gigabytes: a logo that tints a large shape anew at every frame, a
// customer's part of 131,070 dots that the player's bake builds on every
// puppet, sounds that decode to four times their files, and pictures that
// each declare the most pixels an import makes. The game program starts on
// each in a process of its own under the sanitizers, shows its logo and
// plays level 0 for 300 steps within the bounds of time and memory, and says
// once what its memory budget evicted or refused.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapBuilder.h"
#include "CustomerParts.h"
#include "Fixtures.h"
#include "LogoGames.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "ReaderRuns.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kBigShape = 1000;  // the first of the logo's shapes
constexpr uint16_t kFirstSpriteOfCase = 2000;

using Files = testsupport::GameFiles;
using testsupport::gameWith;
using testsupport::squareOf;

// A logo that shows shape kBigShape, a picture of `side` x `side`, with
// another colour at each of its 256 frames: an offset that a multiplier
// of one takes past full intensity, which only a tinted copy draws.
Files tintedLogoGame(int side) {
    testsupport::SwfBuilder movie = testsupport::minimalGameMovie();
    movie.tag(testsupport::defineShape(kBigShape, squareOf(side), 0x808080ff));
    testsupport::SwfBuilder logo;
    for (int frame = 0; frame < 256; ++frame) {
        testsupport::Place place = testsupport::placeAt(1, kBigShape);
        if (frame > 0) {
            place.character.reset();
            place.move = true;
        }
        place.cxform = swfimport::Cxform{1, 1, 1, 1, 0.5f, float(frame) / 256, 0.25f, 0};
        logo.tag(testsupport::placeObject(place)).showFrame();
    }
    movie.tag(testsupport::defineSprite(kFirstSpriteOfCase, 256, logo));
    movie.tag(testsupport::symbolClass({{kFirstSpriteOfCase, "corvaneLogoMC"}}));
    Files files = gameWith(movie);
    files["shapes/2x/" + std::to_string(kBigShape) + ".png"] = testsupport::plainPng(side, side, 0x808080);
    return files;
}

// Marty's parts (`parts` of them, the hand first, then the weapon) each a
// sprite of two sprites of 65,535 dots.
Files dottedPartsGame(size_t parts) {
    testsupport::SwfBuilder movie = testsupport::minimalGameMovie();
    constexpr uint16_t kDot = kBigShape, kDots = kFirstSpriteOfCase, kPart = kFirstSpriteOfCase + 1;
    movie.tag(testsupport::defineShape(kDot, swfimport::Rect{0, 20, 0, 20}, 0x2040c0ff));
    testsupport::SwfBuilder dots;
    for (uint32_t depth = 1; depth <= 65535; ++depth) {
        testsupport::Place place = testsupport::placeAt(uint16_t(depth), kDot);
        place.matrix = swfimport::Matrix{1, 0, 0, 1, float(depth % 256), float(depth / 256)};
        dots.tag(testsupport::placeObject(place));
    }
    movie.tag(testsupport::defineSprite(kDots, 1, dots.showFrame()));
    testsupport::SwfBuilder part;
    part.tag(testsupport::placeObject(testsupport::placeAt(1, kDots)))
        .tag(testsupport::placeObject(testsupport::placeAt(2, kDots)))
        .showFrame();
    movie.tag(testsupport::defineSprite(kPart, 1, part));
    std::vector<std::string> names{"customer_Marty_hand"};
    for (const auto& [holder, name] : dumoGame::data::kCustomerParts)
        if (std::find(names.begin(), names.end(), "customer_Marty_" + std::string(name)) == names.end())
            names.push_back("customer_Marty_" + std::string(name));
    names.push_back("weapon_spatula");
    names.resize(parts);
    std::vector<std::pair<uint16_t, std::string>> exports;
    for (const std::string& name : names) exports.emplace_back(kPart, name);
    movie.tag(testsupport::symbolClass(exports));
    Files files = gameWith(movie);
    files["shapes/2x/" + std::to_string(kDot) + ".png"] = testsupport::plainPng(2, 2, 0x2040c0);
    return files;
}

// A logo of `count` shapes side by side, each drawn from a picture of its
// own whose file is `picture`.
Files manyPicturesLogoGame(int count, int side, const std::string& picture) {
    testsupport::SwfBuilder movie = testsupport::minimalGameMovie();
    testsupport::SwfBuilder logo;
    Files pictures;
    for (int i = 0; i < count; ++i) {
        const uint16_t id = uint16_t(kBigShape + i);
        movie.tag(testsupport::defineShape(id, squareOf(side), 0x808080ff));
        testsupport::Place place = testsupport::placeAt(uint16_t(i + 1), id);
        place.matrix = swfimport::Matrix{0.01f, 0, 0, 0.01f, float(i * 16), 0};
        logo.tag(testsupport::placeObject(place));
        pictures["shapes/2x/" + std::to_string(id) + ".png"] = picture;
    }
    movie.tag(testsupport::defineSprite(kFirstSpriteOfCase, 1, logo.showFrame()));
    movie.tag(testsupport::symbolClass({{kFirstSpriteOfCase, "corvaneLogoMC"}}));
    Files files = gameWith(movie);
    files.merge(pictures);
    return files;
}

// The minimal game with every picture of its shapes, fonts and sheets in
// `picture`'s place.
Files everyPictureGame(const std::string& picture) {
    Files files = testsupport::minimalGameFiles();
    for (auto& [name, content] : files)
        if (name.ends_with(".png") &&
            (name.starts_with("shapes/") || name.starts_with("fonts/") || name.starts_with("sheets/")))
            content = picture;
    return files;
}

// A WAV file whose header declares `dataBytes` of 4-bit IMA ADPCM (mono,
// blocks of 1024 bytes) or of 16-bit PCM, and holds none of them: written
// out, the file is made sparse to its size.
std::string wavDeclaring(uint32_t dataBytes, bool adpcm) {
    std::string wav;
    const auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += char(value >> (8 * i));
    };
    const uint32_t fmtSize = adpcm ? 20 : 16;
    wav += "RIFF";
    put(4 + 8 + fmtSize + 8 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(fmtSize, 4);
    put(adpcm ? 0x11 : 1, 2);        // format
    put(1, 2);                       // channels
    put(44100, 4);                   // rate
    put(adpcm ? 22311 : 88200, 4);   // bytes a second
    put(adpcm ? 1024 : 2, 2);        // block
    put(adpcm ? 4 : 16, 2);          // bits
    if (adpcm) {
        put(2, 2);     // extra bytes
        put(2041, 2);  // samples a block
    }
    wav += "data";
    put(dataBytes, 4);
    return wav;
}

// The game's every sound a WAV declaring 128 MB, the most a sound file of a
// game may hold.
void makeSoundsSparse(const fs::path& game, bool adpcm) {
    for (const auto& entry : fs::directory_iterator(game / "sounds")) {
        const std::string header = wavDeclaring(uint32_t(128) << 20, adpcm);
        testsupport::writeText(entry.path(), header);
        fs::resize_file(entry.path(), header.size() + (uint64_t(128) << 20));
    }
}

// A line of the budget's that says so once, whatever it evicted or refused.
std::string budgetSays(const char* what) {
    return "Memory budget of " + std::to_string(engine::MemoryBudget::kDefaultLimit >> 20) + " MB" + what;
}

const std::string kPlacementsCut =
    "Clips of more than " + std::to_string(engine::MovieClip::kMaxPlacements) + " placements in all";

size_t countOf(const std::string& log, const std::string& line) {
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
}

// A plain picture of the most pixels an import makes a side at most, and a
// JPEG of a few bytes that declares the most pixels in all.
const std::string& squarePicture() {
    static const std::string square = testsupport::plainPng(5792, 5792, 0x406080);
    return square;
}
const std::string& widePicture() {
    static const std::string wide = [] {
        const std::vector<uint8_t> jpeg = testsupport::withDeclaredSize(testsupport::jpegImage(16, 16), 16383, 2048);
        return std::string(jpeg.begin(), jpeg.end());
    }();
    return wide;
}

struct HostileGame {
    const char* id;  // names the test
    Files (*files)();
    void (*after)(const fs::path& game);  // may be null
    std::vector<std::string> args;        // for both runs
    int startSteps;                       // its start runs for so many logic steps
    // Lines that the start, and level 0, each log exactly once.
    std::vector<std::string> atStart, atLevel;
    bool openGlToo;  // its start runs on OpenGL too
};

// The logo's tints are drawn every 30 steps without the clock: 20 of them,
// which would take 320 MB, or 1280 MB.
const HostileGame kGames[] = {
    {"tint_2048", [] { return tintedLogoGame(2048); }, nullptr, {}, 600, {budgetSays(" reached")}, {}, true},
    {"tint_4096", [] { return tintedLogoGame(4096); }, nullptr, {}, 600, {budgetSays(" reached")}, {}, true},
    {"hand_of_dots", [] { return dottedPartsGame(1); }, nullptr, {}, 60, {}, {kPlacementsCut}, false},
    {"thirteen_parts_of_dots", [] { return dottedPartsGame(13); }, nullptr, {}, 60, {}, {kPlacementsCut}, false},
    {"adpcm_sounds", [] { return testsupport::minimalGameFiles(); },
     [](const fs::path& game) { makeSoundsSparse(game, true); }, {}, 60, {}, {}, false},
    {"pcm_sounds", [] { return testsupport::minimalGameFiles(); },
     [](const fs::path& game) { makeSoundsSparse(game, false); }, {}, 60, {}, {}, false},
    {"forty_square_shapes", [] { return manyPicturesLogoGame(40, 5792, squarePicture()); }, nullptr, {}, 60,
     {budgetSays(": ")}, {}, true},
    {"forty_wide_jpeg_shapes", [] { return manyPicturesLogoGame(40, 2048, widePicture()); }, nullptr, {}, 60,
     {budgetSays(": ")}, {}, false},
    {"every_picture_square", [] { return everyPictureGame(squarePicture()); }, nullptr, {}, 60, {}, {}, true},
    {"every_picture_square_1111x777", [] { return everyPictureGame(squarePicture()); }, nullptr,
     {"--window", "1111x777"}, 60, {}, {}, false},
};

class GameMemory : public testing::TestWithParam<HostileGame> {};

}  // namespace

// The game program on the game: from its start, then level 0 for 300 steps,
// each saving its last frame, in a process of its own within the bounds of
// time and memory, with what its budget evicted or refused said once.
TEST_P(GameMemory, ShowsItsLogoAndPlaysLevel0WithinBounds) {
    const HostileGame& hostile = GetParam();
    const testsupport::TempDir folder;
    const fs::path game = folder.path() / "data" / "dk2";
    testsupport::writeGameFiles(game, hostile.files());
    if (hostile.after) hostile.after(game);
    const struct {
        const char* what;
        const char* reader;
        std::vector<std::string> args;
        const std::vector<std::string>& logged;
    } runs[] = {{"start", "game", {"--capture-frame", std::to_string(hostile.startSteps)}, hostile.atStart},
                {"start", "game-opengl", {"--capture-frame", std::to_string(hostile.startSteps)}, hostile.atStart},
                {"level 0", "game", {"--level", "0", "--capture-frame", "300"}, hostile.atLevel}};
    for (const auto& run : runs) {
        if (std::string(run.reader) == "game-opengl" && !hostile.openGlToo) continue;
        SCOPED_TRACE(std::string(run.what) + ", " + run.reader);
        const fs::path frame = folder.path() / "frame.png";
        std::vector<std::string> args = run.args;
        args.insert(args.end(), {"--capture", frame.string()});
        args.insert(args.end(), hostile.args.begin(), hostile.args.end());
        const testsupport::ReaderOutcome outcome =
            testsupport::runReader(run.reader, folder.path() / "data", folder.path(), args);
        std::printf("%s, %s, %s: peak %ld MB\n", hostile.id, run.reader, run.what, outcome.peakKb / 1024);
        testsupport::expectWithinBounds(outcome, hostile.id);
        EXPECT_NE(outcome.output.find("Capture " + frame.string() + ": saved"), std::string::npos)
            << outcome.output.substr(0, 4000);
        // Once, not at every frame.
        EXPECT_LE(countOf(outcome.output, budgetSays(" reached")), 1u);
        EXPECT_LE(countOf(outcome.output, "left out: it needs"), 1u);
        for (const std::string& line : run.logged) EXPECT_EQ(countOf(outcome.output, line), 1u) << line;
        if (run.what == std::string("level 0")) {
            EXPECT_NE(outcome.output.find("Finish Blitting"), std::string::npos) << "the player's bake ended";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, GameMemory, testing::ValuesIn(kGames),
                         [](const testing::TestParamInfo<HostileGame>& info) { return std::string(info.param.id); });

namespace {

// The most the budget held, as the program says on leaving; 0 when it does not.
size_t budgetHeldMb(const std::string& log) {
    const std::string said = "Memory budget: ";
    const size_t at = log.rfind(said);
    return at == std::string::npos ? 0 : size_t(std::strtoul(log.c_str() + at + said.size(), nullptr, 10));
}

}  // namespace

// A logo of 20 shapes tinted anew at every frame, on OpenGL, until the
// budget is full of their tints and evicts them: what the program holds
// beyond the same logo tinted once is what its budget held beyond it, with a
// quarter more (llvmpipe's own for each texture) and 48 MB (the spare tint
// textures and the sanitizer's quarantine). Tints made and destroyed at
// every frame, outside the budget, left Mesa holding hundreds of megabytes.
TEST(TintedLogo, HoldsOnOpenGlWhatTheBudgetHoldsAndAStatedOverhead) {
    struct Run {
        long peakMb = 0;
        size_t heldMb = 0;
    } runs[2];
    for (const bool anew : {false, true}) {
        SCOPED_TRACE(anew ? "tinted anew" : "tinted once");
        const testsupport::TempDir folder;
        testsupport::writeGameFiles(folder.path() / "data" / "dk2", testsupport::tintedShapesLogoGame(20, 256, anew));
        const fs::path frame = folder.path() / "frame.png";
        const testsupport::ReaderOutcome outcome = testsupport::runReader(
            "game-opengl", folder.path() / "data", folder.path(),
            {"--capture-frame", "3600", "--capture", frame.string()});
        testsupport::expectWithinBounds(outcome, "tinted logo");
        runs[anew] = {outcome.peakKb / 1024, budgetHeldMb(outcome.output)};
        std::printf("%s: peak %ld MB, the budget held %zu MB\n", anew ? "tinted anew" : "tinted once",
                    runs[anew].peakMb, runs[anew].heldMb);
    }
    ASSERT_GT(runs[1].heldMb, runs[0].heldMb + 200) << "the budget filled with tints";
    const long held = long(runs[1].heldMb - runs[0].heldMb);
    EXPECT_LE(runs[1].peakMb - runs[0].peakMb, held + held / 4 + 48);
}
