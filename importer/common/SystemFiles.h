#pragma once
// The file operations that SDL does not offer as the programs need them,
// written once for each system: every call of Linux's or of Windows's own
// is in SystemFiles.cpp. Paths are UTF-8 on both; on Windows they may use
// either separator and a drive letter, and go through the wide-character
// calls, so that any letter reaches the file system as it was written.
// Failures leave SDL's error text saying why.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace swfimport {

// Missing: no file of that name. Unreadable: something else is there (a
// folder, a pipe, a device), or opening or reading it failed.
enum class FileRead { Ok, Missing, Unreadable, TooLarge };

// Reads a whole regular file into `out`, refusing one larger than `limit`
// bytes before reading any of it, and anything else (a folder, a pipe, a
// device) without waiting on it: the file is opened without waiting and
// judged by what was opened, which a name checked first could no longer be.
// `out` is empty unless the read succeeded.
template <class Bytes>
FileRead readRegularFile(const std::string& path, uint64_t limit, Bytes& out);
extern template FileRead readRegularFile(const std::string&, uint64_t, std::string&);
extern template FileRead readRegularFile(const std::string&, uint64_t, std::vector<uint8_t>&);

// readRegularFile for a reader that takes the bytes where they go as they
// come: `opened` is told the file's size before any is read, then `piece` is
// given them in order. Either stops the reading by answering false, which
// makes it Unreadable.
using FileOpened = std::function<bool(uint64_t size)>;
using FilePiece = std::function<bool(std::string_view bytes)>;
FileRead readRegularFileInPieces(const std::string& path, uint64_t limit, const FileOpened& opened,
                                 const FilePiece& piece);

// Creates `path` only where nothing of that name is, writes `bytes` whole and
// flushes them to the disk. A file left half-written is removed; `nameTaken`
// tells whether the name was taken already.
bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken);

// Moves the file `from` over `to` in one step, replacing a file there (which
// Windows does only when asked), the move written through to the disk where
// the system allows it.
bool moveFileOver(const std::string& from, const std::string& to);

// Called between the tries of a move over a file that another program holds
// open (Windows only: a virus scanner or an indexer reading the file), with
// the number of the try that failed (1, 2, ...): waits, and tells whether to
// try again.
using HeldFileWait = std::function<bool(int attempt)>;

// The wait of the programs' own saves: 50 ms at a time, up to a second.
bool waitForHeldFile(int attempt);

// A file that this process creates and writes, held locked from its creation
// until it is closed: removeUnlessHeld leaves it alone, from whatever process,
// PID namespace or machine (a folder shared over the network) it is called.
// Closed without having been moved, the file is removed.
class LockedNewFile {
public:
    // Creates `path` only where nothing of that name is, and locks it.
    // `nameTaken` tells whether the name was taken, or went to another
    // program's cleanup before the lock was taken: another name may do.
    // On failure, isOpen() is false and SDL's error text says why.
    LockedNewFile(std::string path, bool& nameTaken);
    ~LockedNewFile();
    LockedNewFile(const LockedNewFile&) = delete;
    LockedNewFile& operator=(const LockedNewFile&) = delete;

    bool isOpen() const;
    // Writes `bytes` whole and flushes them to the disk.
    bool write(std::string_view bytes);
    // Moves the file over `target` as moveFileOver does, still locked. Where
    // another program holds either file, `wait` decides whether to try again.
    bool moveOver(const std::string& target, const HeldFileWait& wait = waitForHeldFile);

private:
    std::string path_;
    intptr_t handle_;
    bool moved_ = false;
};

enum class Removal { Removed, Held, Failed };

// Removes the regular file `path` unless a LockedNewFile holds it, or
// (outside Windows) another open of it holds a lock of fcntl or flock. Failed:
// it is gone already, or it is not a regular file, or it could not be
// removed; SDL's error text says why.
Removal removeUnlessHeld(const std::string& path);

// Writes `bytes` whole into the regular file `path`, created or emptied
// first, and flushes them to the disk. Anything else of that name (a folder,
// a pipe, a device such as Windows's NUL, AUX or COM1, whatever the
// extension) is refused, untouched, with SDL's error text saying what it is.
bool writeRegularFile(const std::string& path, std::string_view bytes);

// Whether the standard error stream leads to a file or a pipe: one that the
// program's parent set up to read what it writes there.
bool standardErrorIsAFileOrPipe();

// Whether Windows takes `path`, or a folder on the way to it, for a device:
// a name CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (or with the digits
// 1 to 3 written raised), CONIN$ or CONOUT$, in any case, with or without an
// extension. No file or folder of the disk answers to it, and a folder of
// such a name made by other means is taken for the device by some calls and
// not by others. Always false on other systems, where these are names like
// any other.
bool namesADevice(std::string_view path);

// `path` with '/' between its names, as the programs join paths to it: on
// Windows, where both separate names, each '\' becomes '/', so that a path
// joined to it shows one separator; a path in Windows's own namespaces
// ("\\?\", "\\.\"), which take '\' alone, stays as it is. On other
// systems the path as given.
std::string withSlashes(std::string path);

// `path` as a player reads it: on Windows with '\\' between its names, the
// separator Windows shows, wherever the programs joined it with '/'. On
// other systems the path as given.
std::string withSystemSeparators(std::string path);

// Keeps the shared library `name`, when something in the process has loaded
// it, loaded until the process ends, however often it is unloaded later.
// Returns whether it was loaded.
bool keepLibraryLoaded(const char* name);

// Ends the programs that this process started and that still run under the
// name `name` (their command's file name), at once. Returns how many were
// ended. Windows runs its dialogs inside the
// process, which ends them with it: there this ends nothing and returns 0.
int endChildPrograms(std::string_view name);

// What stands at a path, looked at without following a link: nothing (or
// nothing that can be looked at: a file made there fails, saying why), a
// regular file, a regular file that an AppendedFile holds (another program
// writing its log), or anything else (a link, a folder, a pipe, a device),
// which SDL's error text then names ("a link", "a folder", ...).
enum class PathEntry { Nothing, File, HeldFile, NotAFile };
PathEntry lookAt(const std::string& path);

// Moves what stands at `from`, whatever it is (a link itself, never what it
// leads to), to `to` where nothing stands; `nameTaken` tells whether
// something stood there.
bool moveToFreeName(const std::string& from, const std::string& to, bool& nameTaken);

// A file that this process appends to while other programs may read it: a
// log. It is created only where nothing of that name stands (so never
// through a link), and held until it is closed, so that lookAt tells it from
// a file that nobody writes (Windows also refuses to move or remove it
// meanwhile). Programs that this one starts do not inherit it. On Windows it
// is opened for each write alone: a reader that shares only reading (`type`,
// `more`) opens it between writes.
class AppendedFile {
public:
    // `nameTaken` tells whether the name was taken, or held by another
    // program as the file was made: another name may do. On failure,
    // isOpen() is false and SDL's error text says why.
    AppendedFile(std::string path, bool& nameTaken);
    ~AppendedFile();
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    bool isOpen() const;
    // Appends `bytes` whole. False, with SDL's error text saying why, where
    // it failed or (on Windows) a reader holds the file without sharing
    // writing: the bytes may be given again with the next ones.
    bool append(std::string_view bytes);

private:
    std::string path_;
    intptr_t handle_;
};

}  // namespace swfimport
