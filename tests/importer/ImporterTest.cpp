/*
 * Runs whole imports of SWF movies, built in memory or taken from fixtures, and checks how a game
 * is recognised, what is reported and written, and what remains after a failure. An import takes a
 * movie path, an output folder, a progress callback and an expected game id, and prepares its
 * files in "<game>.importing" before they take the place of "<game>". Many tests act from inside
 * the callback: at a chosen report they set the cancel flag, throw, or put a folder in the way of
 * a file. The known game digests are shared by the whole process and must be cleared after use.
 */
#include "Importer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "Fixtures.h"
#include "GameMovie.h"
#include "GameTables.h"
#include "ImportFolder.h"
#include "IndexedSwf.h"
#include "Json.h"
#include "JsonTool.h"
#include "LevelData.h"
#include "LogCapture.h"
#include "RgbaImage.h"
#include "SheetClasses.h"
#include "Swf.h"
#include "SwfIndex.h"
#include "SwfBuilder.h"
#include "SwfTags.h"
#include "TestGames.h"

using swfimport::Importer;
using swfimport::Progress;
using testsupport::filesIn;
using testsupport::SwfBuilder;
using testsupport::symbolsOf;
namespace fs = std::filesystem;

namespace {

// GoogleTest makes a new object for each test, so the folder, the importer and the reports start
// fresh. Within one test the importer is reused by successive calls of run.
class ImporterRun : public ::testing::Test {
protected:
    // Digests set by a test live outside this object, so they would otherwise let a later test
    // recognise a file that it expects to be refused.
    void TearDown() override { testsupport::clearGameDigests(); }

    // Writes a built movie to a file and returns its path.
    std::string movie(const std::vector<uint8_t>& bytes, const std::string& name = "game.swf") {
        // A later movie under the same name takes the place of the earlier one, so tests that go
        // through cases may keep the default name.
        const fs::path path = dir.path() / name;
        testsupport::writeFile(path, bytes);
        return path.string();
    }

    // The digest covers the bytes exactly as they stand in the file, so it must be taken from the
    // built movie and not from its unpacked content.
    static std::string digestOf(const std::vector<uint8_t>& bytes) {
        return swfimport::sha256Hex(bytes.data(), bytes.size());
    }

    // Clears the reports first, so they describe the latest import only. Drawing threads report as
    // well, so the order of shape reports is the order in which they arrive.
    bool run(const std::string& path, const std::string& gameId) {
        reports.clear();
        return importer.run(path, out(), [&](const Progress& p) { reports.push_back(p); }, gameId);
    }

    // The folder is not created here, which lets tests check that a refused or unreadable file
    // leaves no output folder at all.
    std::string out() const { return (dir.path() / "out").string(); }

    testsupport::TempDir dir;
    Importer importer;
    std::vector<Progress> reports;
};

// The shape pictures "<id>.png" in a folder, beside which the masks' outline
// pictures and the list of picture origins may lie.
size_t shapePicturesIn(const fs::path& folder) {
    // A missing folder counts as no pictures; iterating over it would throw.
    if (!fs::is_directory(folder)) return 0;
    return size_t(std::count_if(fs::directory_iterator(folder), fs::directory_iterator(), [](const auto& entry) {
        // A stem counts only if it consists of digits: "40" does, while "40x" fails at its third
        // character.
        const std::string stem = entry.path().stem().string();
        return entry.path().extension() == ".png" && !stem.empty() &&
               stem.find_first_not_of("0123456789") == std::string::npos;
    }));
}

// A movie of `count` small shapes, with a sprite exported under the first
// name of dk2's sheet list.
std::vector<uint8_t> shapesMovie(uint16_t count) {
    // Shape id is id pixels wide and 2 pixels high, at 20 twips to the pixel. No stage is set, and
    // the tests register no digest for these movies, so their acceptance as dk2 or dk3 rests on
    // the builder's default stage. The sprite takes id count + 1, so count must stay below 65,535.
    SwfBuilder b;
    for (uint16_t id = 1; id <= count; ++id) b.tag(testsupport::defineShape(id, swfimport::Rect{0, 20 * id, 0, 40}));
    SwfBuilder sprite;
    sprite.tag(testsupport::placeObject(testsupport::placeAt(1, 1))).showFrame();
    b.tag(testsupport::defineSprite(count + 1, 1, sprite));
    const auto spriteId = uint16_t(count + 1);
    // Both names refer to the same sprite, so a dk2 import draws two sheets from it. The sprite
    // holds shape 1 alone, which makes each sheet 1 by 2 pixels.
    b.tag(testsupport::symbolClass({{spriteId, "blanksprite_sheet"}, {spriteId, "ladder_sheet"}}));
    return b.showFrame().build();
}

// Sizes are in twips, 20 to a pixel. The rate is a fixed-point number with 8 fractional bits, so
// 60 << 8 means 60 frames per second.
std::vector<uint8_t> stageMovie(int32_t widthTwips, int32_t heightTwips, uint16_t rate = 60 << 8) {
    return SwfBuilder().stageTwips(0, widthTwips, 0, heightTwips).frameRate(rate).showFrame().build(true);
}

}  // namespace

// A digest decides alone: the file is that game, and expecting another one is an error that names
// the game found. Without a known digest the stage size has to match the expected game, so an
// empty or unknown expected id is refused. dk2 and dk3 share 700 by 416, so there the expected id
// makes the choice.
TEST_F(ImporterRun, IdentifiesByDigestOrByStageSizeWithAnExpectedGame) {
    const auto dk2Stage = stageMovie(700 * 20, 416 * 20);
    const auto dk1Stage = stageMovie(550 * 20, 400 * 20);
    const auto oddStage = stageMovie(640 * 20, 480 * 20);
    struct Case {
        const std::vector<uint8_t>* bytes;
        const char* knownAs;  // the game whose digest is the file's, or ""
        const char* expected;
        bool ok;
        const char* result;  // game id, or the error text
    } cases[] = {
        {&oddStage, "dk2", "", true, "dk2"},  // a known digest wins whatever the stage
        {&oddStage, "dk2", "dk2", true, "dk2"},
        {&dk2Stage, "", "dk2", true, "dk2"},
        {&dk2Stage, "", "dk3", true, "dk3"},
        {&dk2Stage, "", "dk1", false, "this file is not one of the supported Dumo Kesto games"},
        {&dk1Stage, "", "dk1", true, "dk1"},
        {&dk1Stage, "", "dk2", false, "this file is not one of the supported Dumo Kesto games"},
        {&dk2Stage, "", "", false, "this file is not one of the supported Dumo Kesto games"},
        {&dk2Stage, "", "dk9", false, "this file is not one of the supported Dumo Kesto games"},
        {&oddStage, "dk2", "dk3", false, "this file is Dumo Kesto 2: Bunfall!"},
        {&dk2Stage, "dk1", "dk2", false, "this file is Dumo Kesto: Crustfall!"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The digest of the case before must go, or its file would still be known. Together with a
        // new importer and an own output folder this keeps the cases apart.
        testsupport::clearGameDigests();
        if (*c.knownAs) testsupport::setGameDigest(c.knownAs, digestOf(*c.bytes));
        const fs::path caseOut = dir.path() / std::to_string(index++);
        Importer fresh;
        // The progress callback may be null.
        const bool ok = fresh.run(movie(*c.bytes), caseOut.string(), nullptr, c.expected);
        EXPECT_EQ(ok, c.ok) << c.knownAs << "/" << c.expected << ": " << fresh.error;
        EXPECT_EQ(ok ? fresh.game : fresh.error, c.result) << c.knownAs << "/" << c.expected;
        // A refused file must not even create the output folder, while an accepted one does.
        EXPECT_EQ(fs::exists(caseOut), ok) << "a folder exactly for accepted copies";
    }
}

TEST_F(ImporterRun, FractionalStageSizesCountAsWholePixels) {
    // 14019 / 20 is 700.95 and 8339 / 20 is 416.95. Cutting the fractions gives 700 by 416, which
    // passes as dk2; rounding would give 701 by 417 and refuse the file.
    ASSERT_TRUE(run(movie(stageMovie(14019, 8339)), "dk2")) << importer.error;
    EXPECT_EQ(importer.game, "dk2");
}

TEST_F(ImporterRun, WritesTheManifestAndReportsItsStages) {
    // The stage does not begin at zero: its edges run from 20 to 14020 and from -40 to 8280, so
    // the size must come from the differences, 700 by 416. The rate 0x1880 is 24 + 128/256 = 24.5.
    const auto bytes = SwfBuilder().stageTwips(20, 20 + 700 * 20, -40, -40 + 416 * 20).frameRate(0x1880).build();
    ASSERT_TRUE(run(movie(bytes), "dk2")) << importer.error;
    const auto text = testsupport::readFile(fs::path(out()) / "dk2" / "manifest.json");
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "{\n  \"game\": \"dk2\",\n  \"sha256\": \"" + digestOf(bytes) +
                  "\",\n  \"stage\": {\"width\": 700, \"height\": 416, \"fps\": 24.5},\n  \"importer\": 1\n}\n");
    // This movie has no shapes and no sheets, so no drawing report stands between the sounds at
    // 0.44 and the fonts at 0.99.
    const std::vector<std::pair<std::string, float>> stages = {
        {"Reading file", 0.0f},         {"Identifying the game", 0.05f}, {"Reading characters", 0.1f},
        {"Converting timelines", 0.2f}, {"Decoding levels", 0.4f},        {"Reading game tables", 0.42f},
        {"Converting frame scripts", 0.43f}, {"Converting sounds", 0.44f}, {"Drawing fonts", 0.99f},
        {"Done", 1.0f},
    };
    // The sizes must agree before the loop reads both lists by the same index.
    ASSERT_EQ(reports.size(), stages.size());
    for (size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(reports[i].text, stages[i].first);
        EXPECT_FLOAT_EQ(reports[i].fraction, stages[i].second) << stages[i].first;
    }
}

TEST_F(ImporterRun, SymbolsAppearOnlyWhenTheImportSucceeds) {
    const auto bytes = SwfBuilder()
                           .tag(testsupport::symbolClass({{0, "Main"}}))
                           .tag(testsupport::frameLabel("start"))
                           .showFrame()
                           .build();
    const fs::path symbols = fs::path(out()) / "dk2" / "symbols.bin";
    // If symbols.bin were written straight into the game's folder, it would show up at an earlier
    // stage. Only "Done" is reported after the finished folder has its final name.
    std::vector<std::string> seenAt;  // the stages at which symbols.bin already existed
    const bool ok = importer.run(movie(bytes), out(), [&](const Progress& p) {
        if (fs::exists(symbols)) seenAt.push_back(p.text);
    }, "dk2");
    ASSERT_TRUE(ok) << importer.error;
    EXPECT_EQ(seenAt, std::vector<std::string>{"Done"});

    EXPECT_EQ(testsupport::readFile(symbols), symbolsOf(bytes));
    // 1 symbols file, 9 tables, 1 script file, 4 folders, text.json and manifest.json make 17.
    // There is no levels.xml, since the movie carries no level data.
    EXPECT_EQ(std::distance(fs::directory_iterator(symbols.parent_path()), fs::directory_iterator()), 17)
        << "symbols.bin, the nine tables, framescripts.txt, sounds/, shapes/, sheets/, fonts/, text.json and "
           "manifest.json, no temporary file";

    // A second import replaces the first one's file.
    const auto other = SwfBuilder().tag(testsupport::frameLabel("other")).showFrame().build();
    ASSERT_TRUE(run(movie(other, "other.swf"), "dk2")) << importer.error;
    EXPECT_EQ(testsupport::readFile(symbols), symbolsOf(other));
}

TEST_F(ImporterRun, ConvertsTheSoundsAndLogsTheCounts) {
    using namespace testsupport;
    // The two sounds differ in the first argument of soundFormat. The one with 3 becomes
    // click.wav, and the one with 1 is counted as skipped without failing the import.
    const auto bytes = SwfBuilder()
                           .tag(defineSound(1, soundFormat(3, 0, false, false), 2, {0x80, 0x81}))
                           .tag(defineSound(2, soundFormat(1, 0, false, false), 2, {0x80, 0x81}))
                           .tag(symbolClass({{1, "click"}, {2, "squeak"}}))
                           .build();
    // The capture must exist before the import runs, because the counts are found only in the log.
    LogCapture log;
    ASSERT_TRUE(run(movie(bytes), "dk2")) << importer.error;
    EXPECT_TRUE(log.contains("Import: 1 sounds converted, 1 skipped"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(out()) / "dk2" / "sounds" / "click.wav"));
}

TEST_F(ImporterRun, WritesTheFrameScriptsOfEveryBlock) {
    // Intro gives two actions and one skipped trace call, Alpha gives one action. Intro comes
    // first because its block does, although Alpha sorts earlier by name.
    testsupport::AbcBuilder first;
    first.addClass("Intro", "game.screens")
        .timeline({{0, first.code().findpropstrict("stop").callpropvoid("stop", 0)},
                   {7, first.code().findpropstrict("gotoAndPlay").pushstring("loop").callpropvoid("gotoAndPlay", 1)
                           .findpropstrict("trace").pushstring("in").callpropvoid("trace", 1)}});
    testsupport::AbcBuilder second;
    second.addClass("Alpha").timeline({{2, second.code().getlocal0().callpropvoid("play", 0)}});
    const auto bytes = SwfBuilder()
                           .tag(testsupport::doAbc2(first.build()))
                           .tag(testsupport::doAbc2())  // not bytecode: passed over
                           .tag(testsupport::doAbc(second.build()))
                           .showFrame()
                           .build();
    const testsupport::LogCapture log;
    ASSERT_TRUE(run(movie(bytes), "dk2")) << importer.error;
    const auto text = testsupport::readFile(fs::path(out()) / "dk2" / "framescripts.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "game.screens.Intro 0 stop - 0\n"
              "game.screens.Intro 7 gotoAndPlay loop 0\n"
              "Alpha 2 play - 0\n");
    // Only the trace call is counted. The tag that holds no bytecode adds nothing to the number.
    EXPECT_TRUE(log.contains("Import: frame scripts converted (1 statements skipped)"));
}

TEST_F(ImporterRun, WritesTheLevelsAndTheGameTables) {
    using namespace testsupport;
    AbcBuilder data;
    // One field computed from another, one that cannot be known.
    data.addClass("DataManager", "dumoGame.data")
        .staticConst("TILE_SIZE", data.intValue(32))
        .staticSlot("HALF")
        .staticSlot("SEED")
        .staticInit(data.code()
                        .findproperty("HALF").getlex("TILE_SIZE").pushbyte(2).op(0xA3).initproperty("HALF")
                        .findproperty("SEED").getlex("Math").callproperty("random", 0).initproperty("SEED"));
    // The level text comes from the bitmap and the two tables together: two pixels, the numbers 1
    // and 2, and two strings give "<levels></levels>". The second block holds the DataManager
    // class, so tables are found in either block.
    const auto bytes =
        SwfBuilder()
            .tag(defineBitsLossless(3, false, 5, 2, 1, {0, 0, 0, 1, 0, 0, 0, 2}))
            .tag(symbolClass({{3, "LevelBitmap"}}))
            .tag(doAbc2(levelDataBlock(numberArray({1, 2}), stringArray({"<levels>", "</levels>"}))))
            .tag(doAbc2(data.build()))
            .showFrame()
            .build();
    const LogCapture log;
    ASSERT_TRUE(run(movie(bytes), "dk2")) << importer.error;
    const fs::path game = fs::path(out()) / "dk2";
    EXPECT_EQ(readText(game / "levels.xml"), "<levels></levels>");
    // HALF is worked out from TILE_SIZE as 32 / 2 = 16. SEED depends on a random number, so it is
    // left out of the JSON and makes up the one skipped statement in the log. The names are
    // sorted, not in the order of declaration.
    EXPECT_EQ(readText(game / "datamanager.json"), "{\n\"HALF\": 16,\n\"TILE_SIZE\": 32\n}\n");
    EXPECT_TRUE(log.contains("Import: game tables written (1 statements skipped)"));
    std::vector<fs::path> tables;
    for (const std::string& name : swfimport::gameTableNames()) tables.push_back(game / name);
    // An outside JSON reader gives a second opinion on the tables. Where it cannot run, the test
    // reports that it could not check them; the checks above have been made by then.
    const JsonToolResult checked = checkWithJsonTool(tables);
    if (!checked.ran) return testsupport::cannotCheck("python3, to check the JSON with");
    EXPECT_EQ(checked.complaint, "");
}

// Levels are optional: without them the import logs why and goes on.
TEST_F(ImporterRun, AMovieWithoutLevelsStillImports) {
    using namespace testsupport;
    const std::vector<uint8_t> tables = levelDataBlock(numberArray({1}), stringArray({"<levels/>"}));
    // The cases take away one part at a time: the tables, the bitmap, the bitmap's data and
    // finally its pixels. The second tag body stops after four bytes, in the middle of the width.
    // A bitmap without pixels gives an empty reason, which the log shows as "()".
    struct Case {
        std::vector<SwfTag> tags;
        const char* reason;
    } cases[] = {
        {{}, "LevelData tables not found"},
        {{doAbc2(tables)}, "level bitmap not found"},
        {{SwfTag{tagcode::DefineBitsLossless, {3, 0, 5, 2}}, symbolClass({{3, "LevelBitmap"}}), doAbc2(tables)},
         "level bitmap truncated"},
        {{defineBitsLossless(3, false, 5, 0, 1, {}), symbolClass({{3, "LevelBitmap"}}), doAbc2(tables)}, ""},
    };
    for (const Case& c : cases) {
        SwfBuilder b;
        for (const SwfTag& t : c.tags) b.tag(t);
        const LogCapture log;
        ASSERT_TRUE(run(movie(b.showFrame().build()), "dk2")) << c.reason << ": " << importer.error;
        EXPECT_TRUE(log.contains("Import: no levels.xml (" + std::string(c.reason) + ")")) << c.reason;
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2" / "levels.xml")) << c.reason;
        // symbols.bin shows that the import was completed and put in place, not merely that it
        // returned true.
        EXPECT_TRUE(fs::exists(fs::path(out()) / "dk2" / "symbols.bin")) << c.reason;
    }
}

TEST_F(ImporterRun, WritesAnEmptyFrameScriptsFileForAMovieWithoutBytecode) {
    const testsupport::LogCapture log;
    // The file is written even when it has no lines, so its absence cannot be taken to mean a
    // movie without scripts.
    ASSERT_TRUE(run(movie(SwfBuilder().showFrame().build()), "dk2")) << importer.error;
    const fs::path path = fs::path(out()) / "dk2" / "framescripts.txt";
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_TRUE(log.contains("Import: frame scripts converted (0 statements skipped)"));
}

TEST_F(ImporterRun, AFailedOrCancelledImportLeavesThePreviousOneWhole) {
    const fs::path game = fs::path(out()) / "dk2";
    ASSERT_TRUE(run(movie(shapesMovie(3), "old.swf"), "dk2")) << importer.error;
    // Holds the content of each file under its path relative to the game's folder, so a missing,
    // added or changed file makes the later comparison fail.
    std::map<std::string, std::vector<uint8_t>> before;
    for (const auto& entry : fs::recursive_directory_iterator(game))
        if (entry.is_regular_file()) before[fs::relative(entry.path(), game).string()] = testsupport::readFile(entry);
    // Without this check an empty folder would compare equal to an empty folder and prove nothing.
    ASSERT_GT(before.size(), 5u);

    // The new movie has 60 shapes against the old one's 3, so a file that slipped into the old
    // folder would show. It also takes more than 50 shapes for the report "Drawing shapes 50/60"
    // to come.
    const std::string path = movie(shapesMovie(60));
    const struct {
        const char* at;     // the report at whose start the import is stopped
        bool cancel;        // else a folder is put where text.json goes
        const char* error;
    } cases[] = {
        {"Converting timelines", true, "cancelled"},
        {"Converting sounds", true, "cancelled"},
        {"Drawing shapes 50/60", true, "cancelled"},
        {"Drawing fonts", true, "cancelled"},
        {"Drawing fonts", false, "could not write the fonts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The cancel flag is not cleared by run, so an importer that was cancelled once would stop
        // again in the next case.
        Importer fresh;
        const testsupport::LogCapture quiet;
        EXPECT_FALSE(fresh.run(path, out(), [&](const Progress& p) {
            if (p.text != c.at) return;
            // In the other case text.json becomes a folder with something in it, so no file of
            // that name can be written. It is made in the staging folder, where the running import
            // does its writing.
            if (c.cancel) fresh.cancel = true;
            else fs::create_directories(fs::path(out()) / "dk2.importing" / "text.json" / "in-the-way");
        }, "dk2"));
        EXPECT_EQ(fresh.error, c.error);
        std::map<std::string, std::vector<uint8_t>> after;
        for (const auto& entry : fs::recursive_directory_iterator(game))
            if (entry.is_regular_file()) after[fs::relative(entry.path(), game).string()] = testsupport::readFile(entry);
        // The import fails at a late stage in some cases, yet the earlier folder must match byte
        // for byte, because the old files are not touched until the new ones are complete.
        EXPECT_EQ(after, before);
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2.importing"));
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2.previous"));
    }

    // A complete import replaces the whole folder: nothing of the old one stays.
    ASSERT_TRUE(run(path, "dk2")) << importer.error;
    // Exactly one picture for each of the 60 shapes, now under the name dk2.
    EXPECT_EQ(filesIn(game / "shapes" / "2x"), 60u);
    EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2.previous"));
}

// The swap of folders can be cut at three points, and the names left on disk tell which. If dk2
// exists it stays and the other two folders go. If only dk2.previous holds a complete import, it
// becomes dk2 again. An unfinished dk2.importing is never moved into place.
TEST_F(ImporterRun, AnImportCutShortIsPutRightBeforeTheNext) {
    const fs::path game = fs::path(out()) / "dk2";
    const std::string path = movie(shapesMovie(3));
    struct Case {
        const char* what;
        std::vector<const char*> folders;  // what an import cut short left, as folders holding a file "mark"
        const char* kept;                  // the folder whose mark dk2 holds afterwards; "" for none
    } cases[] = {
        {"an unfinished new folder", {"dk2", "dk2.importing"}, "dk2"},
        {"cut between the two moves", {"dk2.previous", "dk2.importing"}, "dk2.previous"},
        {"cut before the old folder went", {"dk2", "dk2.previous"}, "dk2"},
        {"nothing before", {"dk2.importing"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out());
        // Each mark holds the name of the folder it was written in, so its text tells afterwards
        // which folder became dk2.
        for (const char* folder : c.folders) testsupport::writeText(fs::path(out()) / folder / "mark", folder);
        swfimport::restoreInterruptedImport(game.string());
        EXPECT_EQ(fs::exists(game / "mark") ? testsupport::readText(game / "mark") : "", c.kept);
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2.importing"));
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2.previous"));
    }
    // An import puts things right first, then replaces what it found.
    fs::remove_all(out());
    // No dk2 exists here, only the old copy and an unfinished one. The import restores the old
    // copy as dk2 and then replaces it, so neither mark may remain.
    testsupport::writeText(fs::path(out()) / "dk2.previous" / "mark", "old");
    testsupport::writeText(fs::path(out()) / "dk2.importing" / "mark", "cut");
    ASSERT_TRUE(run(path, "dk2")) << importer.error;
    EXPECT_TRUE(fs::is_regular_file(game / "symbols.bin"));
    EXPECT_FALSE(fs::exists(game / "mark"));
    // Only dk2 itself is left in the output folder, with no staging or previous folder beside it.
    EXPECT_EQ(filesIn(out()), 1u);
}

TEST_F(ImporterRun, RunningOutOfMemoryFailsTheImport) {
    const std::string path = movie(shapesMovie(60));
    // Thrown by the caller's thread, and by a drawing thread.
    for (const char* at : {"Converting sounds", "Drawing shapes 50/60"}) {
        SCOPED_TRACE(at);
        Importer fresh;
        EXPECT_FALSE(fresh.run(path, out(), [&](const Progress& p) {
            if (p.text == at) throw std::bad_alloc();
        }, "dk2"));
        EXPECT_EQ(fresh.error, "out of memory");
        // There was no import before this one, so nothing at all may stand under the game's name.
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2"));
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2.importing"));
    }
}

TEST_F(ImporterRun, OnlyRegularFilesAreRead) {
    // Opening a pipe for reading waits until someone writes to it. The kind of file therefore has
    // to be checked before it is opened, or this test would hang.
    const fs::path pipe = dir.path() / "game.swf";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(run(pipe.string(), "dk2"));
    EXPECT_EQ(importer.error, "cannot read the file: not a regular file");
    EXPECT_FALSE(run(dir.str(), "dk2"));
    EXPECT_EQ(importer.error, "cannot read the file: not a regular file");
}

TEST_F(ImporterRun, FailuresBeforeTheFolderLeaveNothingBehind) {
    EXPECT_FALSE(run((dir.path() / "missing.swf").string(), "dk2"));
    // Only the beginning is compared, because the rest of the text is the system's own reason.
    EXPECT_EQ(importer.error.rfind("cannot read the file: ", 0), 0u) << importer.error;

    std::vector<uint8_t> lzma = {'Z', 'W', 'S', 13, 100, 0, 0, 0, 5, 0, 0, 0, 0};
    EXPECT_FALSE(run(movie(lzma), "dk2"));
    EXPECT_EQ(importer.error, "LZMA-compressed SWF files are not supported yet");
    EXPECT_FALSE(fs::exists(out()));
    // run clears the list, so these are the reports of the second file alone: "Reading file" and
    // "Identifying the game". The failure comes before any folder is made.
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ImporterRun, AFolderThatCannotBeMadeIsReported) {
    testsupport::writeFile(out(), {1});  // a file where the output folder should be
    EXPECT_FALSE(run(movie(stageMovie(700 * 20, 416 * 20)), "dk2"));
    // The message names the game's folder and ends in the system's reason, which is not compared.
    // The game is already set, because a file is identified before its folder is created.
    EXPECT_EQ(importer.error.rfind("cannot create " + out() + "/dk2: ", 0), 0u) << importer.error;
    EXPECT_EQ(importer.game, "dk2");
}

TEST_F(ImporterRun, ACancelSetBeforehandStopsAfterTheCharactersAreRead) {
    // The flag is honoured even when it is set before run, so a cancel that comes just before the
    // start is not lost.
    importer.cancel = true;
    EXPECT_FALSE(run(movie(stageMovie(700 * 20, 416 * 20)), "dk2"));
    EXPECT_EQ(importer.error, "cancelled");
    // Reading and identifying do not look at the flag; it is first seen once the characters have
    // been read. What was created by then must be removed again.
    EXPECT_EQ(reports.back().text, "Reading characters");
    EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2"));
    EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2.importing"));
}

TEST(SheetClassList, ListsDk2sClassesInByteOrder) {
    const auto names = swfimport::sheetClassList("dk2");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // adjacent_find sees only neighbours, so it proves that there are no duplicates just because
    // the list is sorted.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.front(), "blanksprite_sheet");
    EXPECT_EQ(names.back(), "transition_out_effect");
    for (const char* name : {"bullet_Banana", "item_glow_effect", "ladder_sheet", "tilesheet5_solid", "enemysheet_onion"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The fields of sheets/index.txt are separated by spaces and begin with the class name, so a
    // blank in a name would shift the others.
    for (const auto& name : names) EXPECT_EQ(name.find_first_of(" \t#"), std::string::npos) << name;
    // Ids are compared exactly, so "DK2" is not dk2. A game without a list gives an empty one, not
    // an error.
    for (const char* id : {"dk1", "dk3", "", "DK2"}) EXPECT_TRUE(swfimport::sheetClassList(id).empty()) << id;
}

// The same movie is imported as both games: dk2 has a list of sheets and dk3 has none, so only the
// first may report sheets or create their folder.
TEST_F(ImporterRun, ReportsTheShapesEveryFiftyAndTheLast) {
    const std::string path = movie(shapesMovie(120));
    const std::vector<std::string> expectedShapes = {"Drawing shapes 50/120", "Drawing shapes 100/120",
                                                     "Drawing shapes 120/120"};
    for (const char* game : {"dk2", "dk3"}) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(run(path, game)) << importer.error;
        std::vector<std::string> shapes, sheets;
        for (const Progress& p : reports) {
            if (p.text.rfind("Drawing shapes ", 0) == 0) {
                shapes.push_back(p.text);
                // The prefix is 15 characters long, and stoul stops at the slash, so "50/120"
                // gives 50.
                const size_t done = std::stoul(p.text.substr(15));
                // Shapes take the span from 0.45 to 0.85: 50 of 120 gives 0.45 + 0.4 * 50 / 120,
                // about 0.617.
                EXPECT_FLOAT_EQ(p.fraction, float(done) * 0.4f / 120.0f + 0.45f) << p.text;
            }
            if (p.text.rfind("Drawing sheets ", 0) == 0) sheets.push_back(p.text);
        }
        // Several threads draw, so the reports may arrive out of order. Shorter texts go first,
        // which puts 50/120 before 100/120; plain text order would not.
        std::sort(shapes.begin(), shapes.end(), [](const std::string& l, const std::string& r) {
            return l.size() != r.size() ? l.size() < r.size() : l < r;
        });
        EXPECT_EQ(shapes, expectedShapes);
        const fs::path folder = fs::path(out()) / game;
        EXPECT_EQ(filesIn(folder / "shapes" / "2x"), 120u);
        if (std::string(game) == "dk2") {
            const auto names = swfimport::sheetClassList("dk2");
            // Sheets are numbered by their place in the whole class list, counted from 1, and not
            // by how many have been drawn. Names that the movie lacks are passed over without a
            // report.
            const auto ladder = std::find(names.begin(), names.end(), "ladder_sheet") - names.begin() + 1;
            const std::string total = "/" + std::to_string(names.size());
            EXPECT_EQ(sheets, (std::vector<std::string>{"Drawing sheets 1" + total,
                                                        "Drawing sheets " + std::to_string(ladder) + total}));
            EXPECT_EQ(testsupport::readText(folder / "sheets" / "index.txt"),
                      "blanksprite_sheet 0 0 vector 1 2\nladder_sheet 0 0 vector 1 2\n");
        } else {
            EXPECT_TRUE(sheets.empty());
            EXPECT_FALSE(fs::exists(folder / "sheets"));
        }
    }
}

TEST_F(ImporterRun, ACancelIsSeenWithinEveryStepAndFailsTheImport) {
    const std::string path = movie(shapesMovie(60));
    // The movie exports the first name of the list, so the first sheet report has the number 1
    // whatever the length of the list.
    const std::string firstSheet = "Drawing sheets 1/" + std::to_string(swfimport::sheetClassList("dk2").size());
    // For the shape report in the middle lastReport is false, because other drawing threads may
    // still send the final count before they see the flag.
    struct Case {
        const char* game;
        std::string cancelAt;  // the report whose start sets the cancel flag
        bool lastReport;       // no report follows it
    } cases[] = {
        {"dk2", "Converting timelines", true},
        {"dk2", "Decoding levels", true},
        {"dk2", "Reading game tables", true},
        {"dk2", "Converting frame scripts", true},
        {"dk2", "Converting sounds", true},
        {"dk2", "Drawing shapes 50/60", false},
        {"dk2", firstSheet, true},
        {"dk3", "Drawing shapes 60/60", true},  // no sheets follow, and the fonts see it
        {"dk2", "Drawing fonts", true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAt);
        Importer fresh;
        std::vector<std::string> seen;
        const fs::path caseOut = dir.path() / ("cancel-" + std::to_string(index++));
        const bool ok = fresh.run(path, caseOut.string(), [&](const Progress& p) {
            seen.push_back(p.text);
            // The flag is set from inside the callback, while the stage just reported is
            // beginning. That stage, or the next one before it reports, has to notice it.
            if (p.text == c.cancelAt) fresh.cancel = true;
        }, c.game);
        EXPECT_FALSE(ok);
        EXPECT_EQ(fresh.error, "cancelled");
        if (c.lastReport) {
            EXPECT_EQ(seen.back(), c.cancelAt);
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "Done"), 0);
        // The fonts report may come only where it is itself the point of the cancel. This also
        // covers the case in which later shape reports are allowed.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "Drawing fonts"), c.cancelAt == "Drawing fonts" ? 1 : 0);
        EXPECT_FALSE(fs::exists(caseOut / c.game));
    }
}

TEST_F(ImporterRun, DrawingStepsFailWithTheirOwnTexts) {
    const std::string path = movie(shapesMovie(3));
    struct Case {
        const char* blocked;  // a folder made where the step writes a file or a folder
        const char* before;   // the report before which it is made
        const char* error;
        const char* lastStage;  // the stage whose report comes last
        const char* orBefore;   // or this report, when the stage may fail before it reports
    } cases[] = {
        // A failed shape stops the other threads before they may report.
        {"shapes/2x/2.png", "Converting sounds", "could not write the shapes", "Drawing shapes ", "Converting sounds"},
        {"sheets/index.txt", "Drawing shapes 3/3", "could not write the sheets", "Drawing sheets ", ""},
        {"text.json", "Drawing fonts", "could not write the fonts", "Drawing fonts", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A case puts a folder with content where the step writes its file, so the write fails
        // even for a user with full rights. It has to be made after the staging folder exists and
        // before the step, hence at a chosen report.
        const fs::path staging = fs::path(out()) / "dk2.importing";
        testsupport::LogCapture quiet;
        reports.clear();
        EXPECT_FALSE(importer.run(path, out(), [&](const Progress& p) {
            // The report is stored before the folder is made, so the list also holds the report
            // that set the obstacle.
            reports.push_back(p);
            if (p.text == c.before) fs::create_directories(staging / c.blocked / "in-the-way");
        }, "dk2"));
        EXPECT_EQ(importer.error, c.error);
        const std::string last = reports.back().text;
        // An empty orBefore matches no report, so those cases accept only the stage itself. A
        // blocked shape may fail so early that no shape report comes and the sounds are the last.
        EXPECT_TRUE(last.rfind(c.lastStage, 0) == 0 || last == c.orBefore) << last;
        EXPECT_FALSE(fs::exists(fs::path(out()) / "dk2"));
        EXPECT_FALSE(fs::exists(staging));
    }
}

TEST_F(ImporterRun, ASyntheticGameImportsEndToEnd) {
    const testsupport::GameMovie game = testsupport::syntheticGame();
    ASSERT_TRUE(run(movie(game.file), "dk2")) << importer.error;

    // Positions count from 1 in the full class list, as in the sheet reports. Going through the
    // list in order gives the expected reports in the order in which the sheets are drawn.
    const auto names = swfimport::sheetClassList("dk2");
    std::vector<size_t> sheetPositions;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& sprites = game.spriteSheets;
        const auto& bitmaps = game.bitmapSheets;
        if (std::find(sprites.begin(), sprites.end(), names[i]) != sprites.end() ||
            std::find(bitmaps.begin(), bitmaps.end(), names[i]) != bitmaps.end())
            sheetPositions.push_back(i + 1);
    }
    // Fails if the movie uses a sheet name that is not on the list, since that sheet would never
    // be drawn or reported.
    ASSERT_EQ(sheetPositions.size(), game.spriteSheets.size() + game.bitmapSheets.size());
    // Forty shapes are fewer than the fifty between two reports, so only the final count is
    // reported, at 0.45 + 0.4 = 0.85.
    std::vector<std::pair<std::string, float>> expected = {
        {"Reading file", 0.0f},         {"Identifying the game", 0.05f}, {"Reading characters", 0.1f},
        {"Converting timelines", 0.2f}, {"Decoding levels", 0.4f},       {"Reading game tables", 0.42f},
        {"Converting frame scripts", 0.43f}, {"Converting sounds", 0.44f}, {"Drawing shapes 40/40", 0.85f},
    };
    // Sheets take the span from 0.85 to 0.99 according to their place in the list, so the last
    // name of the list would end exactly where the fonts begin.
    for (size_t at : sheetPositions)
        expected.emplace_back("Drawing sheets " + std::to_string(at) + "/" + std::to_string(names.size()),
                              float(at) * 0.14f / float(names.size()) + 0.85f);
    expected.emplace_back("Drawing fonts", 0.99f);
    expected.emplace_back("Done", 1.0f);
    ASSERT_EQ(reports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reports[i].text, expected[i].first);
        EXPECT_FLOAT_EQ(reports[i].fraction, expected[i].second) << expected[i].first;
    }

    const fs::path folder = fs::path(out()) / "dk2";
    // Counts only pictures named by an id, since other files may lie in the same folder.
    EXPECT_EQ(shapePicturesIn(folder / "shapes" / "2x"), game.shapes);
    const std::string index = testsupport::readText(folder / "sheets" / "index.txt");
    // Sheets made from sprites are drawn pictures, checked at 2x for having something visible in
    // them. Sheets made from bitmaps are checked below at 1x, with the width of 32 pixels.
    for (const auto& name : game.spriteSheets) {
        EXPECT_NE(index.find(name + " "), std::string::npos) << name;
        EXPECT_GT(testsupport::loadPng(folder / "sheets" / "2x" / (name + ".png")).visiblePixels(), 0u) << name;
    }
    for (const auto& name : game.bitmapSheets) {
        EXPECT_NE(index.find(name + " 0 0 bitmap 0 0\n"), std::string::npos) << name;
        EXPECT_EQ(testsupport::loadPng(folder / "sheets" / "1x" / (name + ".png")).width, 32) << name;
    }
    for (const auto& name : game.sounds) EXPECT_TRUE(fs::is_regular_file(folder / "sounds" / (name + ".wav"))) << name;
    EXPECT_EQ(testsupport::readText(folder / "framescripts.txt"), "Main 0 stop - 0\n");
    // Fonts and texts go by their character ids: font 120 names both a picture and an entry in
    // text.json, beside text 121 and edit field 122.
    EXPECT_GT(testsupport::loadPng(folder / "fonts" / "2x" / "120.png").visiblePixels(), 0u);
    engine::JsonValue text;
    ASSERT_TRUE(engine::parseJson(testsupport::readText(folder / "text.json"), text));
    EXPECT_EQ(text.find("fonts")->find("120")->find("glyphs")->items.size(), 3u);
    EXPECT_TRUE(text.find("texts")->find("121"));
    EXPECT_TRUE(text.find("edits")->find("122"));
    EXPECT_EQ(testsupport::readText(folder / "levels.xml"), game.levelText);
    // 0.85 has no exact binary form. Written with 17 significant digits it appears as
    // 0.84999999999999998, which reads back as the same double.
    EXPECT_EQ(testsupport::readText(folder / "datamanager.json"),
              "{\n\"GRAVITY\": 0.84999999999999998,\n\"START_LIVES\": 3,\n\"TILE_SIZE\": 32,\n"
              "\"WORLD_NAMES\": [\"Crust Hills\",\"Bun Bay\"]\n}\n");
    EXPECT_TRUE(fs::is_regular_file(folder / "symbols.bin"));
    EXPECT_TRUE(fs::is_regular_file(folder / "manifest.json"));

    std::vector<fs::path> json = {folder / "text.json", folder / "manifest.json"};
    for (const std::string& name : swfimport::gameTableNames()) json.push_back(folder / name);
    const testsupport::JsonToolResult checked = testsupport::checkWithJsonTool(json);
    if (!checked.ran) return testsupport::cannotCheck("python3, to check the JSON with");
    EXPECT_EQ(checked.complaint, "");
}

TEST(FixtureImports, EveryLoadableFixtureImportsAsAGame) {
    const auto files = testsupport::allFixtureSwfs();
    // Without fixtures there is nothing to import, and the test ends before the minimum count at
    // its end could fail.
    if (files.empty()) return;
    testsupport::LogCapture quiet;
    testsupport::TempDir dir;
    std::vector<fs::path> texts;
    size_t imported = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const std::vector<uint8_t> bytes = testsupport::readFile(path);
        swfimport::Swf swf;
        std::string error;
        // Fixtures that the SWF reader refuses are left out and not counted; the test is about
        // what happens to those that load.
        if (!swf.load(bytes, error)) continue;
        const swfimport::SwfIndex index = swfimport::indexSwf(swf);
        // Counts the shape characters in the index, which is the number of shape pictures that the
        // import has to write.
        const size_t shapes = size_t(std::count_if(index.kinds.begin(), index.kinds.end(), [](const auto& kind) {
            return kind.second == uint8_t(swfimport::CharacterKind::Shape);
        }));
        // Registers the file itself as dk2, so its stage size does not matter and no expected game
        // has to be given.
        testsupport::setGameDigest("dk2", swfimport::sha256Hex(bytes.data(), bytes.size()));
        // The number of imports so far names the folder, so files of the same name in different
        // fixture folders do not meet. The texts stay on disk until they are checked together
        // below.
        const fs::path out = dir.path() / std::to_string(imported);
        Importer importer;
        EXPECT_TRUE(importer.run(path.string(), out.string(), nullptr, "")) << importer.error;
        const fs::path game = out / "dk2";
        texts.push_back(game / "text.json");
        EXPECT_EQ(shapePicturesIn(game / "shapes" / "2x"), shapes);
        engine::JsonValue text;
        EXPECT_TRUE(engine::parseJson(testsupport::readText(game / "text.json"), text));
        // The index is expected for each movie, also for one that has none of dk2's sheet classes.
        EXPECT_TRUE(fs::is_regular_file(game / "sheets" / "index.txt"));
        EXPECT_TRUE(fs::is_regular_file(game / "symbols.bin"));
        ++imported;
    }
    // This test has no fixture class to clear the digests for it. It must happen before the check
    // of the JSON, which may return early.
    testsupport::clearGameDigests();
    // Guards against a reader that refuses nearly all files, which would let the loop pass while
    // checking next to nothing.
    EXPECT_GT(imported, 50u);
    const testsupport::JsonToolResult checked = testsupport::checkWithJsonTool(texts);
    if (!checked.ran) return testsupport::cannotCheck("python3, to check the JSON with");
    EXPECT_EQ(checked.complaint, "");
}
