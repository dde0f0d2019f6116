// A re-import killed half-way, as kill -9 would (no destructor and no clean-up
// runs), leaves the previous import whole and playable; the next import puts
// things right and completes.
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Fixtures.h"
#include "GameMovie.h"
#include "Importer.h"
#include "Swf.h"
#include "SwfBuilder.h"
#include "SwfTags.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "SymbolLibrary.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<uint8_t>> filesOf(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = testsupport::readFile(entry);
    return files;
}

// Imports `swf` into `data` in a child process that kills itself with
// SIGKILL at the start of the first stage whose report begins with `stage`.
int killedImport(const fs::path& swf, const fs::path& data, const std::string& stage) {
    const pid_t child = fork();
    if (child == 0) {
        swfimport::Importer importer;
        importer.run(swf.string(), data.string(), [&](const swfimport::Progress& p) {
            if (p.text.rfind(stage, 0) == 0) kill(getpid(), SIGKILL);
        }, "dk2");
        _exit(0);  // the stage never came
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) ADD_FAILURE() << "cannot run the import";
    return status;
}

// The synthetic game, and a second version of it with more shapes.
std::vector<uint8_t> secondVersion(const std::vector<uint8_t>& first) {
    swfimport::Swf swf;
    std::string error;
    EXPECT_TRUE(swf.load(first, error)) << error;
    testsupport::SwfBuilder b;
    swfimport::forEachTag(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), [&](const swfimport::Tag& t) {
        b.tag(t.code, std::vector<uint8_t>(t.data, t.data + t.length));
    });
    for (uint16_t id = 5000; id < 5060; ++id) b.tag(testsupport::defineShape(id, {0, 20 * (id - 4990), 0, 400}));
    return b.build(true);
}

}  // namespace

TEST(InterruptedImport, AKilledReimportLeavesThePreviousImportWhole) {
    const testsupport::TempDir files;
    const fs::path first = files.path() / "game.swf", second = files.path() / "game2.swf";
    const std::vector<uint8_t> firstBytes = testsupport::syntheticGame().file;
    testsupport::writeFile(first, firstBytes);
    testsupport::writeFile(second, secondVersion(firstBytes));
    const testsupport::TempDir data;
    const fs::path game = data.path() / "dk2";
    const testsupport::LogCapture quiet;
    {
        swfimport::Importer importer;
        ASSERT_TRUE(importer.run(first.string(), data.str(), {}, "dk2")) << importer.error;
    }
    const auto before = filesOf(game);
    ASSERT_TRUE(before.count("symbols.bin"));

    for (const char* stage : {"Converting timelines", "Reading game tables", "Converting sounds", "Drawing shapes",
                              "Drawing sheets", "Drawing fonts"}) {
        SCOPED_TRACE(stage);
        const int status = killedImport(second, data.path(), stage);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the import ended before " << stage;
        EXPECT_TRUE(fs::is_directory(data.path() / "dk2.importing")) << "what the killed import wrote";
        EXPECT_EQ(filesOf(game), before);

        // Playable: the game program's library loads and its classes play.
        engine::SymbolLibrary library;
        ASSERT_TRUE(library.loadSymbols((game / "symbols.bin").string()));
        library.loadFrameScripts((game / "framescripts.txt").string());
        size_t clips = 0;
        for (const engine::SymbolExport& e : library.exports)
            if (auto clip = engine::MovieClip::create(&library, e.name)) {
                clip->advanceFrame();
                ++clips;
            }
        EXPECT_GT(clips, 0u);
    }

    swfimport::Importer importer;
    ASSERT_TRUE(importer.run(second.string(), data.str(), {}, "dk2")) << importer.error;
    const auto after = filesOf(game);
    EXPECT_NE(after.at("manifest.json"), before.at("manifest.json"));
    EXPECT_FALSE(fs::exists(data.path() / "dk2.importing"));
    EXPECT_FALSE(fs::exists(data.path() / "dk2.previous"));
}
