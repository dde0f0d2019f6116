// Runs the dk_import program as a user does and checks its streams and
// status; and the test game's writer, which writes copies to import.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "GameMovie.h"
#include "Importer.h"
#include "Swf.h"
#include "TestGames.h"

namespace fs = std::filesystem;

namespace {

// What one run of a program left behind. The status stays -1 when the shell did not exit normally.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Nothing is special between single quotes except the quote
// itself, so that one closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty string becomes '', which still counts as an argument.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Returns the whole file, or an empty string when it can't be opened.
std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs programs through the shell inside a temporary folder. GoogleTest makes a new fixture object
// for each test, so no test sees the files of another.
class DkImport : public ::testing::Test {
protected:
    Result run(const std::string& program, const std::vector<std::string>& args) {
        // An import that hangs ends after two minutes with status 124. The
        // program runs in the test's folder, where a name taken for a folder
        // would show.
        std::string command = "cd " + quote(dir.str()) + " && timeout -k 5 120 " + quote(program);
        for (const auto& a : args) command += " " + quote(a);
        // The captured streams are files in the test's own folder, beside whatever the program
        // writes there; each run overwrites those of the one before.
        const fs::path outFile = dir.path() / "stdout", errFile = dir.path() / "stderr";
        command += " >" + quote(outFile.string()) + " 2>" + quote(errFile.string());
        const int raw = std::system(command.c_str());
        Result r;
        // std::system returns a wait status, not the exit code, so the code has to be taken out of
        // it.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(outFile);
        r.err = slurp(errFile);
        return r;
    }

    testsupport::TempDir dir;
};

const std::string kUsage = "usage: dk_import --swf <game.swf> --out <dir>\n";

}  // namespace

TEST_F(DkImport, UsageForMissingOrMalformedOptions) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--swf"},
        {"--swf", "a.swf"},
        {"--out", "d", "--swf"},        // the trailing option is never examined
        {"--swf=a.swf", "--out", "d"},  // no "=value" form
        {"--swf", "", "--out", "d"},
        {"--SWF", "a.swf", "--out", "d"},
    };
    // Status 2 stands for a wrong command line; an import that fails gives 1, as the tests below
    // expect.
    for (const auto& args : cases) {
        const Result r = run(DK_IMPORT, args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.err, kUsage);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(DkImport, AMissingFileIsAnError) {
    const Result r = run(DK_IMPORT, {"--swf", (dir.path() / "none.swf").string(), "--out", dir.str()});
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 can only match at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(r.err.rfind("error: cannot read the file: ", 0), 0u) << r.err;
    // The progress line comes before the attempt to read, so it shows even for a missing file.
    EXPECT_EQ(r.out, "[  0%] Reading file\n");
}

TEST_F(DkImport, RefusesACopyItDoesNotKnowAndCreatesNoFolder) {
    const fs::path swf = testsupport::fixture("ruffle/swf/tests/swfs/zlib.swf");
    const fs::path lzmaSwf = testsupport::fixture("ruffle/swf/tests/swfs/lzma.swf");
    SKIP_WITHOUT_FIXTURE(swf, lzmaSwf);
    const fs::path out = dir.path() / "out";
    const Result r = run(DK_IMPORT, {"--swf", swf.string(), "--out", out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "[  0%] Reading file\n[  5%] Identifying the game\n");
    EXPECT_EQ(r.err, "error: this file is not one of the supported Dumo Kesto games\n");
    // The refusal has to come before the output folder is created.
    EXPECT_FALSE(fs::exists(out));

    // The compression is reported as the reason here, not an unknown game.
    const Result lzma = run(DK_IMPORT, {"--swf", lzmaSwf.string(), "--out", out.string()});
    EXPECT_EQ(lzma.status, 1);
    EXPECT_EQ(lzma.err, "error: LZMA-compressed SWF files are not supported yet\n");
}

TEST_F(DkImport, ImportsACopyWhoseDigestItKnows) {
    const fs::path swf = testsupport::fixture("ruffle/swf/tests/swfs/zlib.swf");
    SKIP_WITHOUT_FIXTURE(swf);
    const std::string out = (dir.path() / "out").string();
    // A word before the options is passed over; a repeated option takes the later value.
    const Result r = run(DK_IMPORT_FIXTURE, {"extra", "--swf", "elsewhere.swf", "--out", out, "--swf", swf.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("[  0%] Reading file\n[  5%] Identifying the game\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("[100%] Done\ndone: dk2 (" + out + ")\n"), std::string::npos) << r.out;
    const std::string manifest = slurp(fs::path(out) / "dk2" / "manifest.json");
    EXPECT_NE(manifest.find("\"sha256\": \"70a1c760649250ea3659bd2464780bf165797dbc97cafb7ca4705b21a4be149f\""),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("{\"width\": 400, \"height\": 400, \"fps\": 60}"), std::string::npos) << manifest;
}

// The second file this program knows, imported as dk3. Progress goes to the standard output, while
// the count of sounds is logged to the error stream.
TEST_F(DkImport, WritesTheSymbolsAndSoundsAndLogsTheCounts) {
    const fs::path swf = testsupport::fixture("ruffle/tests/tests/swfs/avm2/sound_play/test.swf");
    SKIP_WITHOUT_FIXTURE(swf);
    const fs::path out = dir.path() / "out";
    const Result r = run(DK_IMPORT_FIXTURE, {"--swf", swf.string(), "--out", out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[ 10%] Reading characters\n[ 20%] Converting timelines\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[ 44%] Converting sounds\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("done: dk3 (" + out.string() + ")\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Import: 3 sounds converted, 0 skipped\n"), std::string::npos) << r.err;
    const fs::path game = out / "dk3";
    EXPECT_EQ(slurp(game / "symbols.bin").rfind("DKSY", 0), 0u);
    // A plain PCM WAV header takes 44 bytes, so a larger file holds more than the header.
    for (const char* sound : {"LofiSilence.wav", "Noise.wav", "Silence.wav"})
        EXPECT_GT(fs::file_size(game / "sounds" / sound), 44u) << sound;
}

TEST_F(DkImport, BrokenRealFilesEndCleanly) {
    const char* files[] = {
        "ruffle/swf/tests/swfs/lzma-length-too-large.swf",
        "ruffle/swf/tests/swfs/lzma-malformed-length.swf",
        "ruffle/tests/tests/swfs/swf/swf_length_too_long/test.swf",
        "ruffle/tests/tests/swfs/swf/swf_length_too_short_no_end/test.swf",
        "ruffle/tests/tests/swfs/swf/swf_length_zero/test.swf",
    };
    for (const char* file : files) {
        // A missing file is passed over by itself, so the others are still checked.
        if (testsupport::fixtureMissing(testsupport::fixture(file))) continue;
        const Result r = run(DK_IMPORT, {"--swf", testsupport::fixture(file).string(), "--out", dir.str()});
        // Exactly 1 is wanted: a hang would end with the status of timeout, and a crash would not
        // give 1 with an error line.
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << file << ": " << r.err;
    }
}

TEST_F(DkImport, TheTestGameWriterAnswersHelpWithItsUsageAndWritesNoFolder) {
    const std::string usage = "usage: write_test_game <folder> [--real-sized | --tinted-logo | --whole-game | --run NAME]\n"
                              "       write_test_game --swf <file>\n";
    for (const std::string help : {"--help", "-h"}) {
        const Result r = run(WRITE_TEST_GAME, {help});
        EXPECT_EQ(r.status, 0) << help;
        EXPECT_EQ(r.out, usage);
        EXPECT_EQ(r.err, "");
    }
    // A wrong option gets the same usage text as the help, but on the error stream and with status
    // 2.
    const Result wrong = run(WRITE_TEST_GAME, {"--whole"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err, usage);
    // The writer takes a folder as its first argument, so an option mistaken for one would leave a
    // folder of that name here.
    for (const char* name : {"--help", "-h", "--whole"}) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
}

// The copy that the Windows check imports with a build given its digest.
TEST_F(DkImport, TheTestGamesCopyImportsAsTheTestGame) {
    const fs::path copy = dir.path() / "copy.swf";
    const Result r = run(WRITE_TEST_GAME, {"--swf", copy.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> bytes = testsupport::readFile(copy);
    const testsupport::GameMovie game = testsupport::syntheticGame();
    // The written file must equal the movie built in this process byte for byte, since the sounds
    // expected below come from that movie.
    EXPECT_TRUE(bytes == game.file);
    // The digest has to be set before the import, which looks the file up by it.
    testsupport::setGameDigest("dk2", swfimport::sha256Hex(bytes.data(), bytes.size()).substr(0, 16));
    // The importer runs inside this process because the digest was set in this process's table; a
    // program started by run would not see it.
    swfimport::Importer importer;
    const bool imported = importer.run(copy.string(), dir.str(), nullptr, "");
    // Cleared before the assertion, which leaves the test when it fails and would otherwise keep
    // the digest set for later tests.
    testsupport::clearGameDigests();
    ASSERT_TRUE(imported) << importer.error;
    EXPECT_EQ(importer.game, "dk2");
    for (const std::string& sound : game.sounds)
        EXPECT_TRUE(fs::is_regular_file(dir.path() / "dk2" / "sounds" / (sound + ".wav"))) << sound;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "dk2" / "manifest.json"));
}
