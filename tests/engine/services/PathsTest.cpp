#include "Paths.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "Environment.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "SystemFiles.h"

using namespace engine;
using testsupport::LogCapture;
using testsupport::readText;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::writeText;
namespace fs = std::filesystem;

namespace {

// A temporary XDG_DATA_HOME, under which the preference folders of the
// program's current and former names stand side by side.
struct PrefFolders {
    TempDir home;
    fs::path base = home.path();
    std::optional<ScopedEnv> env;

    explicit PrefFolders(const std::string& sub = "") {
        if (!sub.empty()) base /= sub;
        fs::create_directories(base);
        env.emplace("XDG_DATA_HOME", base.string().c_str());
    }
    fs::path folder(const std::string& name) const { return base / "Quenwick" / name; }
};

}  // namespace

TEST(FindDataDir, TakesTheOptionThenANonEmptyVariableThenTheProgramFolder) {
    const char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    std::string beside = std::string(base) + "data";
#ifdef _WIN32
    // Held with one separator, as the paths joined to it.
    std::replace(beside.begin(), beside.end(), '\\', '/');
    const std::string given = "C:\\games\\data", held = "C:/games/data";
#else
    const std::string given = "/games/a\\b", held = given;
#endif
    const struct {
        std::vector<std::string> args;
        const char* env;
        std::string expected;
    } cases[] = {
        {{"prog", "--data", "/d"}, "/e", "/d"},
        {{"prog", "x", "--data", "/a", "--data", "/b"}, nullptr, "/a"},
        {{"prog", "--data"}, "/e", "/e"},
        {{"prog", "--data"}, nullptr, beside},
        {{"prog"}, "/e", "/e"},
        {{"prog", "--data", given}, nullptr, held},
        {{"prog"}, given.c_str(), held},
        {{"prog"}, "", beside},
        {{"prog"}, nullptr, beside},
        {{}, nullptr, beside},
    };
    for (const auto& c : cases) {
        ScopedEnv env("OMBRIN_DATA", c.env);
        std::vector<char*> argv;
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(findDataDir(int(argv.size()), argv.data()), c.expected) << (c.env ? c.env : "(unset)");
    }
}

TEST(ExistenceTests, TellFilesFromFolders) {
    TempDir dir;
    writeText(dir.path() / "f", "x");
    EXPECT_TRUE(fileExists((dir.path() / "f").string()));
    EXPECT_FALSE(dirExists((dir.path() / "f").string()));
    EXPECT_TRUE(dirExists(dir.str()));
    EXPECT_FALSE(fileExists(dir.str()));
    EXPECT_FALSE(fileExists((dir.path() / "missing").string()));
    EXPECT_FALSE(dirExists((dir.path() / "missing").string()));
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(dirExists(""));
}

// Windows has long limited a path to 260 characters; the programs declare
// that they take longer ones.
TEST(ExistenceTests, FilesPastTheOldWindowsLimitAreWrittenFoundAndRead) {
    TempDir dir;
    fs::path folder = dir.path();
    for (char letter = 'a'; letter < 'g'; ++letter) folder /= std::string(48, letter);
    fs::create_directories(folder);
    const std::string path = (folder / "DumoKesto2_1.json").string();
    ASSERT_GT(path.size(), 300u);
    ASSERT_TRUE(replaceFile(path, "first")) << SDL_GetError();
    ASSERT_TRUE(replaceFile(path, "second")) << SDL_GetError();  // moved over the first
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(dirExists(folder.string()));
    std::string out;
    EXPECT_EQ(loadFile(path, 100, out), LoadResult::Ok) << SDL_GetError();
    EXPECT_EQ(out, "second");
    EXPECT_EQ(filesSize(folder.string()), 6u);
}

#ifdef _WIN32
TEST(PrefDir, ShowsOneSeparator) {
    const std::string dir = prefDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.find('\\'), std::string::npos) << dir;
    EXPECT_TRUE(dir.ends_with("/Quenwick/Ombrin/")) << dir;
}
#endif

TEST(LoadFile, ReadsWholeFilesUpToTheLimit) {
    TempDir dir;
    const struct {
        size_t size;
        size_t limit;
        LoadResult result;
    } cases[] = {
        {0, 100, LoadResult::Ok},
        {99, 100, LoadResult::Ok},
        {100, 100, LoadResult::Ok},
        {101, 100, LoadResult::TooLarge},
        {300000, 300000, LoadResult::Ok},  // several reads
        {300001, 300000, LoadResult::TooLarge},
    };
    for (const auto& c : cases) {
        std::string text(c.size, '\0');
        for (size_t i = 0; i < text.size(); ++i) text[i] = char(i * 7 + i / 256);
        const fs::path path = dir.path() / "file";
        writeText(path, text);
        std::string out = "old";
        EXPECT_EQ(loadFile(path.string(), c.limit, out), c.result) << c.size;
        EXPECT_EQ(out, c.result == LoadResult::Ok ? text : std::string()) << c.size;
    }
}

// The tests below stand on POSIX (pipes, links to devices, the file-size
// limit, the system's error texts, the XDG data home that places the
// preference folder); under Windows the same code is tested by
// SystemFilesTest.cpp, and the game's saves by the runs of scripts/check-windows.
#ifndef _WIN32

// What is not a regular file is refused without waiting on it or reading
// it, links followed; a file larger than the limit is refused unread.
TEST(LoadFile, RefusesAllButRegularFilesWithinTheLimitBeforeReading) {
    TempDir dir;
    // A pipe with no writer would block the opening for ever.
    ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir.path() / "pipe", dir.path() / "link to pipe");
    fs::create_symlink("/dev/zero", dir.path() / "link to device");
    fs::create_directory(dir.path() / "folder");
    // Sparse: no more than a page of it is on the disk.
    { std::ofstream(dir.path() / "huge"); }
    fs::resize_file(dir.path() / "huge", uint64_t(3) << 30);
    const struct {
        const char* name;
        LoadResult result;
        const char* why;
    } cases[] = {
        {"missing", LoadResult::Missing, "No such file"},
        {"missing/below", LoadResult::Missing, "No such file"},
        {"pipe", LoadResult::Unreadable, "not a regular file"},
        {"link to pipe", LoadResult::Unreadable, "not a regular file"},
        {"link to device", LoadResult::Unreadable, "not a regular file"},
        {"folder", LoadResult::Unreadable, "not a regular file"},
        {"huge", LoadResult::TooLarge, "larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(loadFile((dir.path() / c.name).string(), size_t(1) << 20, out), c.result) << c.name;
        EXPECT_EQ(out, "") << c.name;
        EXPECT_NE(std::string(SDL_GetError()).find(c.why), std::string::npos) << c.name << ": " << SDL_GetError();
    }
}

TEST(ReplaceFile, PutsTheNewBytesInPlaceWholeOrLeavesTheOldOnes) {
    TempDir dir;
    const fs::path file = dir.path() / "file";
    const auto temporary = [&](int n) { return file.string() + "." + std::to_string(getpid()) + "-" +
                                               std::to_string(n) + ".tmp"; };
    const auto temporaryFiles = [&] {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            count += entry.is_regular_file() && entry.path().extension() == ".tmp";
        return count;
    };
    const std::string old = "old content\n";
    for (const std::string& text : {old + old, std::string(300000, 'x'), old}) {
        ASSERT_TRUE(replaceFile(file.string(), text));
        EXPECT_EQ(readText(file), text);
        EXPECT_EQ(temporaryFiles(), 0u);
    }

    const auto fails = [&](const fs::path& target, const std::string& error) {
        SCOPED_TRACE(error);
        EXPECT_FALSE(replaceFile(target.string(), std::string(1000, 'n')));
        EXPECT_EQ(std::string(SDL_GetError()), error);
        EXPECT_EQ(readText(file), old);
        EXPECT_EQ(temporaryFiles(), 0u);
    };
    {
        // The disk fills up half-way through the new bytes.
        const testsupport::FileSizeLimit fullDisk(500);
        fails(file, "File too large");
    }
    // Names that earlier versions of the program gave their temporary files,
    // with this program's own number, take nothing from a write: its names
    // are its own.
    for (int n = 1; n <= 100; ++n) fs::create_directory(temporary(n));
    ASSERT_TRUE(replaceFile(file.string(), old)) << SDL_GetError();
    EXPECT_EQ(readText(file), old);
    for (int n = 1; n <= 100; ++n) fs::remove(temporary(n));
    // The folder cannot hold files: its name is a file's, which the reason names.
    fails(file / "inner", "file is not a folder");
    // The move fails: a folder stands at the target's name.
    writeText(dir.path() / "folder" / "kept", "");
    EXPECT_FALSE(replaceFile((dir.path() / "folder").string(), "new"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_EQ(temporaryFiles(), 0u);

    // A temporary file left by a program that ended before its move is
    // neither taken nor replaced.
    writeText(temporary(1), "torn");
    ASSERT_TRUE(replaceFile(file.string(), "new"));
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(readText(temporary(1)), "torn");
}

// The temporary files that no writer holds go, whoever made them: this
// program, a program still running, one that is gone, under either naming.
// Those that a writer holds stay, whether the writer runs here or in another
// process, and so does every file whose name is not one of a temporary file.
// The removals make one log line.
TEST(RemoveLeftTemporaries, RemovesWhatNoWriterHoldsWhoeverMadeIt) {
    TempDir dir;
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string goneId = std::to_string(gone), ownId = std::to_string(getpid());
    const std::vector<std::string> removed = {
        "A_1.json." + goneId + "-1.tmp", "A_1.json." + goneId + "-37.tmp", "settings.ini." + goneId + "-2.tmp",
        "A_1.json." + ownId + "-1.tmp",  "A_1.json.1-1.tmp",               "A_1.json.0123456789abcdef.tmp",
    };
    const std::vector<std::string> kept = {
        "A_1.json", "A_1.json." + goneId + "-1.tmp.damaged", "A_1.json." + goneId + ".tmp",
        "A_1.json." + goneId + "-.tmp", "A_1.json.0" + goneId + "-1.tmp", "A_1.json.0-1.tmp",
        "A_1.json.-" + goneId + "-1.tmp", "A_1.json.99999999999-1.tmp", "A_1.json." + goneId + "x-1.tmp",
        "." + goneId + "-1.tmp", "A_1.json.0123456789ABCDEF.tmp", "A_1.json.0123456789abcde.tmp",
        "A_1.json.0123456789abcdefa.tmp",
    };
    for (const std::vector<std::string>* names : {&removed, &kept})
        for (const std::string& name : *names) writeText(dir.path() / name, "x");
    fs::create_directory(dir.path() / ("B_1.json." + goneId + "-1.tmp"));

    // Writers in the middle of their writes: one of this program, one of another.
    bool taken = true;
    const swfimport::LockedNewFile ownWriter((dir.path() / "A_1.json.00000000000000aa.tmp").string(), taken);
    ASSERT_TRUE(ownWriter.isOpen()) << SDL_GetError();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string otherFile = (dir.path() / "A_1.json.00000000000000bb.tmp").string();
    const pid_t other = fork();
    if (other == 0) {
        // Holds its file until it is killed.
        bool otherTaken = false;
        const swfimport::LockedNewFile writer(otherFile, otherTaken);
        const char state = writer.isOpen() ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1) _exit(1);
        for (;;) pause();
    }
    ASSERT_GT(other, 0);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(state, 'y');

    {
        const LogCapture log;
        removeLeftTemporaries(dir.path().string());
        for (const std::string& name : removed) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
        for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
        EXPECT_TRUE(fs::is_directory(dir.path() / ("B_1.json." + goneId + "-1.tmp")));
        EXPECT_TRUE(fs::exists(dir.path() / "A_1.json.00000000000000aa.tmp")) << "this program's writer's file";
        EXPECT_TRUE(fs::exists(otherFile)) << "another program's writer's file";
        EXPECT_EQ(log.count("Removed "), 1u) << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.contains("Removed 6 files left in " + dir.path().string() +
                                 " by programs that ended while writing them"))
            << testing::PrintToString(log.lines());
    }

    // Killed in the middle of its write, the other writer holds its file no more.
    kill(other, SIGKILL);
    ASSERT_EQ(waitpid(other, nullptr, 0), other);
    const LogCapture log;
    removeLeftTemporaries(dir.path().string());
    EXPECT_FALSE(fs::exists(otherFile));
    EXPECT_TRUE(log.contains("Removed " + otherFile + ", left by a program that ended while writing it"))
        << testing::PrintToString(log.lines());
    EXPECT_TRUE(fs::exists(dir.path() / "A_1.json.00000000000000aa.tmp"));
}

// One removal names its file, and no name forges a line of the log.
TEST(RemoveLeftTemporaries, NamesOneRemovalEscaped) {
    TempDir dir;
    const std::string name = "A\nRemoved everything\x1b[2J.json.0123456789abcdef.tmp";
    writeText(dir.path() / name, "x");
    const LogCapture log;
    removeLeftTemporaries(dir.path().string());
    EXPECT_FALSE(fs::exists(dir.path() / name));
    EXPECT_TRUE(log.contains("Removed " + dir.path().string() +
                             "/A\\x0aRemoved everything\\x1b[2J.json.0123456789abcdef.tmp, left by a program that "
                             "ended while writing it"))
        << testing::PrintToString(log.lines());
    EXPECT_FALSE(log.contains("\nRemoved everything")) << testing::PrintToString(log.lines());
}

TEST(PrefDir, EndsWithTheProgramsFolderAndASeparator) {
    PrefFolders folders;
    const std::string dir = computePrefDir();
    EXPECT_EQ(dir, folders.folder("Ombrin").string() + "/");
    EXPECT_TRUE(dirExists(dir));
}

TEST(PrefDir, MovesSavesAndSettingsOfTheFirstFormerFolderOnly) {
    PrefFolders folders;
    writeText(folders.folder("Tessaly") / "saves" / "A_1.json", "{\"t\":1}");
    writeText(folders.folder("Tessaly") / "settings.ini", "fps_cap=60\n");
    writeText(folders.folder("Velmora") / "saves" / "A_1.json", "{\"v\":1}");
    writeText(folders.folder("Velmora") / "saves" / "A_2.json", "{\"v\":2}");

    const fs::path current = computePrefDir();
    EXPECT_EQ(readText(current / "saves" / "A_1.json"), "{\"t\":1}");
    EXPECT_FALSE(fs::exists(current / "saves" / "A_2.json"));
    EXPECT_EQ(readText(current / "settings.ini"), "fps_cap=60\n");
    EXPECT_FALSE(fs::exists(folders.folder("Tessaly") / "saves"));
    EXPECT_FALSE(fs::exists(folders.folder("Tessaly") / "settings.ini"));
    EXPECT_TRUE(fs::exists(folders.folder("Velmora") / "saves" / "A_2.json"));

    // A second start moves nothing more.
    EXPECT_EQ(computePrefDir(), current.string());
    EXPECT_FALSE(fs::exists(current / "saves" / "A_2.json"));
    EXPECT_TRUE(fs::exists(folders.folder("Velmora") / "saves" / "A_2.json"));
}

TEST(PrefDir, MovesEachEntryFromWhereverItIsFoundAndNeverOverwrites) {
    PrefFolders folders;
    writeText(folders.folder("Tessaly") / "saves" / "A_1.json", "{\"t\":1}");
    writeText(folders.folder("Velmora") / "settings.ini", "fps_cap=0\n");
    writeText(folders.folder("Velmora") / "saves" / "A_1.json", "{\"v\":1}");
    writeText(folders.folder("Ombrin") / "settings.ini", "fps_cap=30\n");

    const fs::path current = computePrefDir();
    EXPECT_EQ(readText(current / "saves" / "A_1.json"), "{\"t\":1}");
    EXPECT_EQ(readText(current / "settings.ini"), "fps_cap=30\n");
    EXPECT_EQ(readText(folders.folder("Velmora") / "settings.ini"), "fps_cap=0\n");
}

TEST(PrefDir, LooksForFormerFoldersOnlyBesideItsOwn) {
    // The data home itself lies in a folder called Ombrin: a former folder is
    // still the last component renamed, never that one.
    PrefFolders folders("Ombrin");
    const fs::path wrong = folders.home.path() / "Tessaly" / "Quenwick" / "Ombrin";
    writeText(wrong / "saves" / "A_1.json", "{\"wrong\":1}");
    writeText(folders.folder("Tessaly") / "saves" / "A_1.json", "{\"right\":1}");

    const fs::path current = computePrefDir();
    EXPECT_EQ(current, folders.folder("Ombrin").string() + "/");
    EXPECT_EQ(readText(current / "saves" / "A_1.json"), "{\"right\":1}");
    EXPECT_TRUE(fs::exists(wrong / "saves" / "A_1.json"));
}

TEST(PrefDir, LogsAMoveThatFails) {
    PrefFolders folders;
    writeText(folders.folder("Tessaly") / "saves" / "A_1.json", "{}");
    // A dangling link stands where the target would be: the existence test
    // sees no target, and the rename refuses to put a folder over it.
    const fs::path current = folders.folder("Ombrin");
    fs::create_directories(current);
    std::error_code error;
    fs::create_directory_symlink(folders.home.path() / "nowhere", current / "saves", error);
    ASSERT_FALSE(error);
    LogCapture log;
    movePrefEntry(folders.folder("Tessaly").string() + "/", current.string() + "/", "saves");
    EXPECT_TRUE(log.contains("prefDir: could not move " + folders.folder("Tessaly").string() + "/saves: "));
    EXPECT_TRUE(fs::exists(folders.folder("Tessaly") / "saves" / "A_1.json"));
}

#endif  // _WIN32
