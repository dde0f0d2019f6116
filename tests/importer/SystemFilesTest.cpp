// The system's own file calls, alike on Linux and (under Wine) on Windows:
// UTF-8 names with letters beyond ASCII, whole reads and writes of regular
// files only, exclusive creation, files held locked while they are written,
// the move over an existing file, and on Windows the device names, both
// separators, paths given one separator and files that other programs hold.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "SystemFiles.h"

namespace fs = std::filesystem;
using swfimport::FileRead;
using swfimport::LockedNewFile;
using swfimport::moveFileOver;
using swfimport::namesADevice;
using swfimport::readRegularFile;
using swfimport::Removal;
using swfimport::removeUnlessHeld;
using swfimport::withSlashes;
using swfimport::writeNewFile;
using swfimport::writeRegularFile;

namespace {

// A path as the programs hold it: UTF-8 on either system.
std::string utf8Path(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path fromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string readBack(const std::string& path) {
    std::string out;
    EXPECT_EQ(readRegularFile(path, 1 << 20, out), FileRead::Ok) << path << ": " << SDL_GetError();
    return out;
}

}  // namespace

TEST(SystemFiles, ReadsWholeRegularFilesIntoEitherBufferUpToTheLimit) {
    testsupport::TempDir dir;
    const std::string path = utf8Path(dir.path() / "file");
    const std::string bytes(70000, 'b');  // more than one read
    bool taken = true;
    ASSERT_TRUE(writeNewFile(path, bytes, taken)) << SDL_GetError();
    EXPECT_FALSE(taken);

    std::string text = "old";
    EXPECT_EQ(readRegularFile(path, bytes.size(), text), FileRead::Ok);
    EXPECT_EQ(text, bytes);
    std::vector<uint8_t> data{1, 2};
    EXPECT_EQ(readRegularFile(path, bytes.size(), data), FileRead::Ok);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);

    EXPECT_EQ(readRegularFile(path, bytes.size() - 1, text), FileRead::TooLarge);
    EXPECT_EQ(text, "");
    EXPECT_NE(std::string(SDL_GetError()).find("larger than 69999 bytes"), std::string::npos) << SDL_GetError();
}

TEST(SystemFiles, RefusesWhatIsNotARegularFileWithoutWaitingOnIt) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    const struct {
        std::string path;
        FileRead result;
    } cases[] = {
        {utf8Path(dir.path() / "missing"), FileRead::Missing},
        {utf8Path(dir.path() / "missing" / "below"), FileRead::Missing},
        {utf8Path(dir.path() / "folder"), FileRead::Unreadable},
#ifdef _WIN32
        // Devices answer to these names in every folder; reading the console
        // would wait for a key for ever.
        {"NUL", FileRead::Unreadable},
        {"CON", FileRead::Unreadable},
        {"COM1", FileRead::Unreadable},
        {utf8Path(dir.path() / "NUL"), FileRead::Unreadable},
        {utf8Path(dir.path() / "con"), FileRead::Unreadable},
        {"\\\\.\\NUL", FileRead::Unreadable},
#else
        {"/dev/zero", FileRead::Unreadable},
        {"/dev/null", FileRead::Unreadable},
#endif
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(readRegularFile(c.path, 1 << 20, out), c.result) << c.path;
        EXPECT_EQ(out, "") << c.path;
    }
    std::string out;
    ASSERT_EQ(readRegularFile(utf8Path(dir.path() / "folder"), 1 << 20, out), FileRead::Unreadable);
    EXPECT_STREQ(SDL_GetError(), "not a regular file");
}

TEST(SystemFiles, NamesBeyondAsciiAreWrittenMovedAndReadAsGiven) {
    testsupport::TempDir dir;
    const std::string folder = utf8Path(dir.path()) + "/Jeux à l'essai ñ 試";
    ASSERT_TRUE(fs::create_directory(fromUtf8(folder)));
    const std::string target = folder + "/sauvegarde é.json";
    const std::string temporary = target + ".1-1.tmp";
    bool taken = true;
    ASSERT_TRUE(writeNewFile(target, "old", taken)) << SDL_GetError();
    ASSERT_TRUE(writeNewFile(temporary, "new", taken)) << SDL_GetError();
    // The move replaces the file there, which Windows does only when asked.
    ASSERT_TRUE(moveFileOver(temporary, target)) << SDL_GetError();
    EXPECT_EQ(readBack(target), "new");
    EXPECT_FALSE(fs::exists(fromUtf8(temporary)));
    // The name on the disk is the one given, letter for letter.
    std::ifstream direct(fromUtf8(target), std::ios::binary);
    std::string content;
    direct >> content;
    EXPECT_EQ(content, "new");
}

TEST(SystemFiles, ANewFileNeverReplacesWhatIsThere) {
    testsupport::TempDir dir;
    const std::string file = utf8Path(dir.path() / "kept");
    bool taken = false;
    ASSERT_TRUE(writeNewFile(file, "first", taken));
    EXPECT_FALSE(writeNewFile(file, "second", taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(readBack(file), "first");
    fs::create_directory(dir.path() / "folder");
    EXPECT_FALSE(writeNewFile(utf8Path(dir.path() / "folder"), "x", taken));
    EXPECT_TRUE(taken);
    // No folder to hold it: the name is not taken, the write fails all the same.
    EXPECT_FALSE(writeNewFile(utf8Path(dir.path() / "none" / "file"), "x", taken));
    EXPECT_FALSE(taken);
    EXPECT_FALSE(moveFileOver(utf8Path(dir.path() / "none"), file));
    EXPECT_EQ(readBack(file), "first");
}

// A locked new file is its writer's until it is moved or closed: another
// cannot take its name, and no cleanup removes it, not even one of this
// program. Closed unmoved, it goes; a file that no writer holds is removed.
TEST(SystemFiles, ALockedNewFileIsHeldUntilMovedOrClosed) {
    testsupport::TempDir dir;
    const std::string target = utf8Path(dir.path()) + "/sauvegarde é.json";
    const std::string temporary = target + ".0123456789abcdef.tmp";
    bool taken = true;
    {
        LockedNewFile file(temporary, taken);
        ASSERT_TRUE(file.isOpen()) << SDL_GetError();
        EXPECT_FALSE(taken);
        bool second = false;
        EXPECT_FALSE(LockedNewFile(temporary, second).isOpen());
        EXPECT_TRUE(second);
        EXPECT_EQ(removeUnlessHeld(temporary), Removal::Held);
        ASSERT_TRUE(file.write("new")) << SDL_GetError();
        EXPECT_EQ(removeUnlessHeld(temporary), Removal::Held);
        ASSERT_TRUE(file.moveOver(target)) << SDL_GetError();
        EXPECT_FALSE(fs::exists(fromUtf8(temporary)));
    }
    EXPECT_EQ(readBack(target), "new");
    {
        LockedNewFile unmoved(temporary, taken);
        ASSERT_TRUE(unmoved.isOpen()) << SDL_GetError();
        ASSERT_TRUE(unmoved.write("half"));
    }
    EXPECT_FALSE(fs::exists(fromUtf8(temporary)));

    ASSERT_TRUE(writeNewFile(temporary, "torn", taken));
    EXPECT_EQ(removeUnlessHeld(temporary), Removal::Removed);
    EXPECT_FALSE(fs::exists(fromUtf8(temporary)));
    EXPECT_EQ(removeUnlessHeld(temporary), Removal::Failed);
    fs::create_directory(fromUtf8(temporary));
    EXPECT_EQ(removeUnlessHeld(temporary), Removal::Failed);
    EXPECT_TRUE(fs::is_directory(fromUtf8(temporary)));
    EXPECT_EQ(readBack(target), "new");
#ifdef _WIN32
    // A device's name is no file's: refused as such, not as a name that another file took.
    bool deviceTaken = true;
    EXPECT_FALSE(LockedNewFile(utf8Path(dir.path() / "COM1.json.0123456789abcdef.tmp"), deviceTaken).isOpen());
    EXPECT_FALSE(deviceTaken);
    EXPECT_STREQ(SDL_GetError(), "not a regular file: a device");
#endif
}

#ifndef _WIN32
// A temporary that another live program holds with flock (whose locks are
// apart from fcntl's) is that program's: kept until it ends, then removed.
TEST(SystemFiles, ATemporaryHeldWithFlockByALiveProgramIsKept) {
    testsupport::TempDir dir;
    const std::string temporary = utf8Path(dir.path()) + "/slot.json.0123456789abcdef.tmp";
    bool taken = false;
    ASSERT_TRUE(writeNewFile(temporary, "half", taken));
    int locked[2], done[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: its lock taken, it says so and waits to be told to end.
        const int fd = ::open(temporary.c_str(), O_RDWR);
        char byte = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        if (::write(locked[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) < 0) ::_exit(2);
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(locked[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(removeUnlessHeld(temporary), Removal::Held);
    EXPECT_STREQ(SDL_GetError(), "held by a program writing it");
    EXPECT_TRUE(fs::exists(fromUtf8(temporary)));
    const char end = 'e';
    ASSERT_EQ(::write(done[1], &end, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int fd : {locked[0], locked[1], done[0], done[1]}) ::close(fd);
    // Its program ended: the lock went with it.
    EXPECT_EQ(removeUnlessHeld(temporary), Removal::Removed);
    EXPECT_FALSE(fs::exists(fromUtf8(temporary)));
}
#endif

// A capture or an exported sheet goes only into a regular file, created or
// emptied first; anything else of that name is refused untouched, saying
// what it is.
TEST(SystemFiles, WritesWholeFilesOnlyWhereARegularFileCanBe) {
    testsupport::TempDir dir;
    const std::string file = utf8Path(dir.path()) + "/capture ñ.png";
    ASSERT_TRUE(writeRegularFile(file, "a longer first content")) << SDL_GetError();
    ASSERT_TRUE(writeRegularFile(file, "short")) << SDL_GetError();
    EXPECT_EQ(readBack(file), "short");

    fs::create_directory(dir.path() / "folder");
    testsupport::writeText(fromUtf8(utf8Path(dir.path()) + "/file ñ"), "a file");
    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        {utf8Path(dir.path() / "folder"), "not a regular file: a folder"},
        {utf8Path(dir.path() / "missing" / "capture.png"), ""},
        // A file where a folder of the path should be is named, whatever the system says.
        {utf8Path(dir.path()) + "/file ñ/capture.png", "file ñ is not a folder"},
        {utf8Path(dir.path()) + "/file ñ/missing/capture.png", "file ñ is not a folder"},
#ifdef _WIN32
        // Windows gives these names to devices in every folder, whatever
        // the extension: a write there would take the bytes and keep none.
        {"aux.png", "not a regular file: a device"},
        {"nul.png", "not a regular file: a device"},
        {"com1.png", "not a regular file: a device"},
        {"NUL", "not a regular file: a device"},
        {utf8Path(dir.path() / "Aux.png"), "not a regular file: a device"},
#else
        {"/dev/null", "not a regular file: a device"},
        {utf8Path(dir.path() / "pipe"), "not a regular file: a pipe"},
#endif
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo(utf8Path(dir.path() / "pipe").c_str(), 0600), 0);
#endif
    for (const auto& c : refused) {
        SDL_SetError("none");
        EXPECT_FALSE(writeRegularFile(c.path, "bytes")) << c.path;
        const std::string error = SDL_GetError();
        EXPECT_NE(error, "none") << c.path;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
}

#ifdef _WIN32
// A move over a file that another program holds (a virus scanner, an
// indexer) is tried again for as long as the wait says, and lands once the
// file is let go; given up, the file is as it was.
TEST(SystemFiles, AMoveOverAHeldFileIsTriedAgainUntilItIsLetGo) {
    testsupport::TempDir dir;
    const std::string target = utf8Path(dir.path() / "save.json");
    bool taken = false;
    ASSERT_TRUE(writeNewFile(target, "old", taken));
    const auto hold = [&] {
        return CreateFileW(fromUtf8(target).wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE holder = hold();
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::vector<int> waits;
    {
        LockedNewFile file(target + ".00000000000000aa.tmp", taken);
        ASSERT_TRUE(file.isOpen()) << SDL_GetError();
        ASSERT_TRUE(file.write("new"));
        EXPECT_TRUE(file.moveOver(target, [&](int attempt) {
            waits.push_back(attempt);
            if (attempt == 3) CloseHandle(holder);
            return true;
        })) << SDL_GetError();
    }
    EXPECT_EQ(waits, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(readBack(target), "new");

    holder = hold();
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    waits.clear();
    {
        LockedNewFile file(target + ".00000000000000bb.tmp", taken);
        ASSERT_TRUE(file.write("newer"));
        EXPECT_FALSE(file.moveOver(target, [&](int attempt) {
            waits.push_back(attempt);
            return attempt < 4;
        }));
        EXPECT_STRNE(SDL_GetError(), "");
    }
    CloseHandle(holder);
    EXPECT_EQ(waits, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(readBack(target), "new");
    EXPECT_FALSE(fs::exists(fromUtf8(target + ".00000000000000bb.tmp")));
}
#endif

TEST(SystemFiles, ALibraryKeptLoadedStaysAfterItsUnloading) {
#ifdef _WIN32
    const char* name = "XInput1_4.dll";
#else
    const char* name = "libutil.so.1";
#endif
    EXPECT_FALSE(keepLibraryLoaded("ombrin-no-such-library"));
    SDL_SharedObject* library = SDL_LoadObject(name);
    ASSERT_NE(library, nullptr) << SDL_GetError();
    EXPECT_TRUE(keepLibraryLoaded(name));
    SDL_UnloadObject(library);
    EXPECT_TRUE(keepLibraryLoaded(name));
}

TEST(SystemFiles, NamesThatWindowsTakesForDevicesAreKnownOnWindowsOnly) {
    const struct {
        const char* path;
        bool device;
    } cases[] = {
        {"CON", true},
        {"con", true},
        {"C:\\games\\CON", true},
        {"C:/games/Con/dk2/symbols.bin", true},
        {"Z:\\games\\aux\\", true},
        {"NUL.txt", true},
        {"aux.png", true},
        {"nul.tar.gz", true},
        {"PRN ", true},
        {"COM1", true},
        {"com0", true},
        {"lpt9.log", true},
        {"COM\xC2\xB9", true},  // a raised 1
        {"LPT\xC2\xB3.txt", true},
        {"CONIN$", true},
        {"conout$", true},
        {"\\\\.\\NUL", true},
        {"nul:stream", true},
        {"CONSOLE", false},
        {"CONIN", false},
        {"COM10", false},
        {"COM", false},
        {"LPT", false},
        {"icon.png", false},
        {"C:\\con games\\x", false},
        {"C:\\games\\data", false},
        {"C:\\", false},
        {"", false},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        EXPECT_EQ(namesADevice(c.path), c.device) << c.path;
#else
        EXPECT_FALSE(namesADevice(c.path)) << c.path;
#endif
    }
}

TEST(SystemFiles, PathsAreGivenOneSeparatorOnWindows) {
    const struct {
        std::string path;
        std::string windows;
    } cases[] = {
        {"C:\\games\\data", "C:/games/data"},
        {"C:/games\\data/", "C:/games/data/"},
        {"\\\\server\\share\\d", "//server/share/d"},
        {"data", "data"},
        {"/home/a b/c", "/home/a b/c"},
        // Windows's own namespaces take no '/'.
        {"\\\\?\\C:\\long\\path", "\\\\?\\C:\\long\\path"},
        {"\\\\.\\COM1", "\\\\.\\COM1"},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        EXPECT_EQ(withSlashes(c.path), c.windows) << c.path;
#else
        EXPECT_EQ(withSlashes(c.path), c.path);
#endif
    }
}

// What a player reads spells a path as the system does: on Windows with '\'
// alone, however the programs joined it.
TEST(SystemFiles, PathsAreShownWithTheSystemsSeparator) {
    const struct {
        std::string path;
        std::string windows;
    } cases[] = {
        {"C:/Users/ann/AppData/Roaming/Quenwick/Ombrin/saves/DumoKesto2_1.json",
         "C:\\Users\\ann\\AppData\\Roaming\\Quenwick\\Ombrin\\saves\\DumoKesto2_1.json"},
        {"C:\\games/data\\dk2", "C:\\games\\data\\dk2"},
        {"//server/share/d", "\\\\server\\share\\d"},
        {"data", "data"},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        EXPECT_EQ(swfimport::withSystemSeparators(c.path), c.windows) << c.path;
#else
        EXPECT_EQ(swfimport::withSystemSeparators(c.path), c.path);
#endif
    }
}

#ifdef _WIN32
TEST(SystemFiles, WindowsPathsTakeEitherSeparatorAndADriveLetter) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "a");
    bool taken = false;
    ASSERT_TRUE(writeNewFile(utf8Path(dir.path() / "a" / "file"), "text", taken));
    std::string backslashes = utf8Path(dir.path() / "a" / "file");
    std::string slashes = backslashes;
    for (char& c : slashes)
        if (c == '\\') c = '/';
    for (char& c : backslashes)
        if (c == '/') c = '\\';
    ASSERT_EQ(backslashes[1], ':');  // the temporary folder's drive
    EXPECT_EQ(readBack(slashes), "text");
    EXPECT_EQ(readBack(backslashes), "text");
    EXPECT_EQ(readBack(slashes.substr(0, 3) + backslashes.substr(3)), "text");
}
#endif
