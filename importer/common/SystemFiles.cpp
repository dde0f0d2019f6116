#include "SystemFiles.h"

#include <algorithm>

#include <SDL3/SDL.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace swfimport {

namespace {

#ifdef _WIN32

// A path as Windows's wide-character calls take it; empty for bytes that are
// not UTF-8, which no file name is.
std::wstring widePath(const std::string& path) {
    if (path.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), int(path.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), int(path.size()), wide.data(), size);
    return wide;
}

// SDL's error text from the system's message for `code`, in UTF-8.
void setSystemError(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
        message.resize(size_t(size > 0 ? size : 0));
        WideCharToMultiByte(CP_UTF8, 0, text, int(length), message.data(), size, nullptr, nullptr);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
            message.pop_back();
    }
    LocalFree(text);
    if (message.empty())
        SDL_SetError("system error %lu", static_cast<unsigned long>(code));
    else
        SDL_SetError("%s", message.c_str());
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now, for the caller to see whether closing failed.
    bool close() {
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// What an opened handle leads to when it is not a regular file on a disk:
// devices (NUL, CON, AUX, COM1... in every folder, whatever the extension)
// and pipes are of another type than disk files. Null for a regular file.
const char* otherThanAFile(HANDLE handle) {
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: break;
    case FILE_TYPE_CHAR: return "a device";
    case FILE_TYPE_PIPE: return "a pipe";
    default: return "not a disk file";
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return "not a disk file";
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "a folder" : nullptr;
}

// Writes `bytes` whole to the handle; false, with SDL's error text saying
// why, when that fails.
bool writeWhole(HANDLE handle, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const DWORD part = DWORD(std::min<size_t>(bytes.size() - done, size_t(1) << 30));
        DWORD wrote = 0;
        if (!WriteFile(handle, bytes.data() + done, part, &wrote, nullptr) || wrote == 0) {
            setSystemError(GetLastError());
            return false;
        }
        done += wrote;
    }
    return true;
}

// writeWhole, the bytes then flushed to the disk.
bool writeAll(HANDLE handle, std::string_view bytes) {
    if (!writeWhole(handle, bytes)) return false;
    if (FlushFileBuffers(handle)) return true;
    setSystemError(GetLastError());
    return false;
}

// An open that failed for want of a folder on the way, where something
// else may stand in its place.
bool noFolderOnTheWay(DWORD code) {
    return code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND || code == ERROR_DIRECTORY;
}

// A file that another program holds open, or opened without sharing it.
bool heldByAnother(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION;
}

// Moves once; `held` tells whether it failed because another program holds
// one of the files.
bool moveOnce(const std::string& from, const std::string& to, bool& held) {
    held = false;
    const std::wstring source = widePath(from);
    const std::wstring target = widePath(to);
    if (source.empty() || target.empty()) {
        SDL_SetError("the path is not UTF-8");
        return false;
    }
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD code = GetLastError();
    held = heldByAnother(code);
    setSystemError(code);
    return false;
}

HANDLE handleOf(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

enum class Ancestor { Folder, Missing, NotAFolder };

// What stands at a folder on the way to a path; Folder where that cannot be told.
Ancestor ancestorAt(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(widePath(folder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Ancestor::Folder : Ancestor::NotAFolder;
    const DWORD code = GetLastError();
    return noFolderOnTheWay(code) ? Ancestor::Missing : Ancestor::Folder;
}

constexpr const char* kSeparators = "/\\";

FileRead readOpened(const std::string& path, uint64_t limit, const FileOpened& opened, const FilePiece& piece) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        SDL_SetError("the path is not UTF-8");
        return FileRead::Missing;
    }
    // A folder opens too (backup semantics), so that it is refused below as
    // not a file rather than as access denied.
    Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        setSystemError(code);
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? FileRead::Missing : FileRead::Unreadable;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (otherThanAFile(file.get()) || !GetFileInformationByHandle(file.get(), &info)) {
        SDL_SetError("not a regular file");
        return FileRead::Unreadable;
    }
    const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit) {
        SDL_SetError("the file is larger than %llu bytes", static_cast<unsigned long long>(limit));
        return FileRead::TooLarge;
    }
    if (!opened(size)) return FileRead::Unreadable;
    uint64_t total = 0;
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) {
            setSystemError(GetLastError());
            return FileRead::Unreadable;
        }
        if (got == 0) return FileRead::Ok;
        total += got;
        if (total > limit) {
            SDL_SetError("the file is larger than %llu bytes", static_cast<unsigned long long>(limit));
            return FileRead::TooLarge;
        }
        if (!piece(std::string_view(chunk, got))) return FileRead::Unreadable;
    }
}

#else

void setSystemError(int code) { SDL_SetError("%s", std::strerror(code)); }

// What a file of that mode is when it is not a regular file; null for one.
const char* otherThanAFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Writes `bytes` whole to the file; false, with SDL's error text saying
// why, when that fails.
bool writeWhole(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            setSystemError(errno);
            return false;
        }
        if (wrote == 0) {
            SDL_SetError("nothing more could be written");
            return false;
        }
        done += size_t(wrote);
    }
    return true;
}

// writeWhole, the bytes then flushed to the disk.
bool writeAll(int fd, std::string_view bytes) {
    if (!writeWhole(fd, bytes)) return false;
    if (::fsync(fd) == 0) return true;
    setSystemError(errno);
    return false;
}

bool noFolderOnTheWay(int code) { return code == ENOTDIR || code == ENOENT; }

enum class Ancestor { Folder, Missing, NotAFolder };

// What stands at a folder on the way to a path (a link to a folder is one);
// Folder where that cannot be told.
Ancestor ancestorAt(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? Ancestor::Folder : Ancestor::NotAFolder;
    return noFolderOnTheWay(errno) ? Ancestor::Missing : Ancestor::Folder;
}

constexpr const char* kSeparators = "/";

// Whether the path names the file open as `fd`, not another file or none:
// a file removed or replaced since it was opened is no longer at its name.
bool stillNamedBy(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Takes the lock of a LockedNewFile on `fd` (open for reading and writing;
// `exclusive`) or the lock of a cleanup that looks at it (open for reading),
// without waiting. The locks belong to the open file, not to the process, so
// they also keep two opens in one process apart. 1: taken; 0: another holds
// it; -1: the file system keeps no locks.
int tryLock(int fd, bool exclusive) {
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 1;
    return errno == EAGAIN || errno == EACCES ? 0 : -1;
}

class Handle {
public:
    explicit Handle(int fd) : fd_(fd) {}
    ~Handle() {
        if (valid()) ::close(fd_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    bool close() {
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }
    // Gives the file to the caller, open.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

FileRead readOpened(const std::string& path, uint64_t limit, const FileOpened& opened, const FilePiece& piece) {
    // Opening a pipe without a writer would block until one comes, and a
    // device may never end.
    Handle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        const int code = errno;
        setSystemError(code);
        return code == ENOENT || code == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SDL_SetError("not a regular file");
        return FileRead::Unreadable;
    }
    if (uint64_t(info.st_size) > limit) {
        SDL_SetError("the file is larger than %llu bytes", static_cast<unsigned long long>(limit));
        return FileRead::TooLarge;
    }
    if (!opened(uint64_t(info.st_size))) return FileRead::Unreadable;
    uint64_t total = 0;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            setSystemError(errno);
            return FileRead::Unreadable;
        }
        if (got == 0) return FileRead::Ok;
        total += uint64_t(got);
        if (total > limit) {
            SDL_SetError("the file is larger than %llu bytes", static_cast<unsigned long long>(limit));
            return FileRead::TooLarge;
        }
        if (!piece(std::string_view(chunk, size_t(got)))) return FileRead::Unreadable;
    }
}

#endif

// Called where `path` could not be made for want of a folder on the way:
// when a file stands in the place of one of its folders, SDL's error text
// names it ("saves is not a folder"), where the system's own ("Not a
// directory", "Path not found") leaves the player to find which.
template <class Code>
void sayWhichIsNotAFolder(const std::string& path, Code code) {
    if (!noFolderOnTheWay(code)) return;
    std::string folder = path;
    for (size_t cut; (cut = folder.find_last_of(kSeparators)) != std::string::npos && cut > 0;) {
        folder.resize(cut);
        if (folder.find_last_not_of(kSeparators) != folder.size() - 1) continue;  // a doubled separator
        switch (ancestorAt(folder)) {
        case Ancestor::Folder: return;
        case Ancestor::Missing: continue;
        case Ancestor::NotAFolder:
            SDL_SetError("%s is not a folder", folder.substr(folder.find_last_of(kSeparators) + 1).c_str());
            return;
        }
    }
}

}  // namespace

FileRead readRegularFileInPieces(const std::string& path, uint64_t limit, const FileOpened& opened,
                                  const FilePiece& piece) {
    return readOpened(path, limit, opened, piece);
}

template <class Bytes>
FileRead readRegularFile(const std::string& path, uint64_t limit, Bytes& out) {
    out.clear();
    // Read to the end rather than trusting the size: the file may grow meanwhile.
    const FileRead result = readRegularFileInPieces(
        path, limit,
        [&](uint64_t size) {
            out.reserve(size_t(size));
            return true;
        },
        [&](std::string_view piece) {
            out.insert(out.end(), piece.begin(), piece.end());
            return true;
        });
    if (result != FileRead::Ok) out.clear();
    return result;
}

template FileRead readRegularFile(const std::string&, uint64_t, std::string&);
template FileRead readRegularFile(const std::string&, uint64_t, std::vector<uint8_t>&);

bool waitForHeldFile(int attempt) {
    SDL_Delay(50);
    return attempt < 20;
}

#ifdef _WIN32

namespace {

// Whether one name of a path is a device's: what stands before its first
// dot (or a stream's colon), less trailing spaces.
bool deviceName(std::string_view name) {
    name = name.substr(0, std::min(name.find('.'), name.find(':')));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (upper == device) return true;
    if (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0) return false;
    const std::string_view number = std::string_view(upper).substr(std::min<size_t>(3, upper.size()));
    // A digit, or a raised 1, 2 or 3 (in UTF-8).
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

bool namesADevice(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.find('\\', start));
        if (deviceName(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

std::string withSlashes(std::string path) {
    if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\")) return path;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string withSystemSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

namespace {

// Creates `path` only where nothing of that name is, open for `access` and
// shared for `share`: the handle, or INVALID_HANDLE_VALUE with SDL's error
// text saying why and `nameTaken` telling whether the name was taken.
// Programs that this one starts do not inherit it.
HANDLE createNew(const std::string& path, DWORD access, DWORD share, bool& nameTaken) {
    nameTaken = false;
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        SDL_SetError("the path is not UTF-8");
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE file = CreateFileW(wide.c_str(), access, share, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        nameTaken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        setSystemError(code);
        sayWhichIsNotAFolder(path, code);
    }
    return file;
}

}  // namespace

bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken) {
    Handle file(createNew(path, GENERIC_WRITE, 0, nameTaken));
    if (!file.valid()) return false;
    bool whole = writeAll(file.get(), bytes);
    if (!file.close() && whole) {
        setSystemError(GetLastError());
        whole = false;
    }
    if (!whole) DeleteFileW(widePath(path).c_str());
    return whole;
}

bool moveFileOver(const std::string& from, const std::string& to) {
    bool held = false;
    return moveOnce(from, to, held);
}

LockedNewFile::LockedNewFile(std::string path, bool& nameTaken)
    : path_(std::move(path)), handle_(reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE)) {
    // Shared with no one but a move: a cleanup opens what it removes without
    // sharing it, which fails while this is open. MoveFileExW opens it to
    // delete its name.
    const HANDLE file = createNew(path_, GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nameTaken);
    if (file == INVALID_HANDLE_VALUE) {
        // A device's name (COM1.json.<n>.tmp) is taken by the device, whatever the number.
        if (nameTaken) {
            Handle there(CreateFileW(widePath(path_).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (there.valid() && GetFileType(there.get()) == FILE_TYPE_CHAR) {
                nameTaken = false;
                SDL_SetError("not a regular file: a device");
            }
        }
        return;
    }
    if (const char* other = otherThanAFile(file)) {
        CloseHandle(file);
        SDL_SetError("not a regular file: %s", other);
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
}

LockedNewFile::~LockedNewFile() {
    if (!isOpen()) return;
    if (!moved_) {
        // Deleted as the handle closes: still held, it is this file's name.
        FILE_DISPOSITION_INFO disposition{TRUE};
        SetFileInformationByHandle(handleOf(handle_), FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(handleOf(handle_));
}

bool LockedNewFile::isOpen() const { return handleOf(handle_) != INVALID_HANDLE_VALUE; }

bool LockedNewFile::write(std::string_view bytes) {
    if (!isOpen()) return SDL_SetError("the file is not open");
    return writeAll(handleOf(handle_), bytes);
}

bool LockedNewFile::moveOver(const std::string& target, const HeldFileWait& wait) {
    if (!isOpen()) return SDL_SetError("the file is not open");
    for (int attempt = 1;; ++attempt) {
        bool held = false;
        if (moveOnce(path_, target, held)) {
            moved_ = true;
            return true;
        }
        if (!held || !wait || !wait(attempt)) return false;
    }
}

Removal removeUnlessHeld(const std::string& path) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        SDL_SetError("the path is not UTF-8");
        return Removal::Failed;
    }
    // Not shared: opening fails while a LockedNewFile has it open.
    Handle file(CreateFileW(wide.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        setSystemError(code);
        return code == ERROR_SHARING_VIOLATION ? Removal::Held : Removal::Failed;
    }
    if (const char* other = otherThanAFile(file.get())) {
        SDL_SetError("not a regular file: %s", other);
        return Removal::Failed;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition)) {
        setSystemError(GetLastError());
        return Removal::Failed;
    }
    return Removal::Removed;
}

bool writeRegularFile(const std::string& path, std::string_view bytes) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        SDL_SetError("the path is not UTF-8");
        return false;
    }
    Handle file(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        // A folder does not open for writing: said as what it is.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            SDL_SetError("not a regular file: a folder");
        } else {
            setSystemError(code);
            sayWhichIsNotAFolder(path, code);
        }
        return false;
    }
    if (const char* other = otherThanAFile(file.get())) {
        SDL_SetError("not a regular file: %s", other);
        return false;
    }
    if (!SetEndOfFile(file.get())) {
        setSystemError(GetLastError());
        return false;
    }
    if (!writeAll(file.get(), bytes)) return false;
    if (file.close()) return true;
    setSystemError(GetLastError());
    return false;
}

bool standardErrorIsAFileOrPipe() {
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(stream);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

bool keepLibraryLoaded(const char* name) {
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &module) != 0;
}

int endChildPrograms(std::string_view) { return 0; }

PathEntry lookAt(const std::string& path) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        SDL_SetError("the path is not UTF-8");
        return PathEntry::NotAFile;
    }
    // Opened to be removed, sharing everything: refused only while another
    // program holds it without sharing a removal, as an AppendedFile does.
    // A link is opened itself, and a folder opens too.
    Handle entry(CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry.valid()) {
        const DWORD code = GetLastError();
        setSystemError(code);
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY)
            return PathEntry::Nothing;
        return code == ERROR_SHARING_VIOLATION ? PathEntry::HeldFile : PathEntry::NotAFile;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(entry.get(), &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        SDL_SetError("a link");
        return PathEntry::NotAFile;
    }
    if (const char* other = otherThanAFile(entry.get())) {
        SDL_SetError("%s", other);
        return PathEntry::NotAFile;
    }
    return PathEntry::File;
}

bool moveToFreeName(const std::string& from, const std::string& to, bool& nameTaken) {
    nameTaken = false;
    const std::wstring source = widePath(from);
    const std::wstring target = widePath(to);
    if (source.empty() || target.empty()) return SDL_SetError("the path is not UTF-8");
    // Without leave to replace, the move fails where something stands.
    if (MoveFileExW(source.c_str(), target.c_str(), 0)) return true;
    const DWORD code = GetLastError();
    nameTaken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    setSystemError(code);
    return false;
}

// Held open for reading alone, for as long as the file is written: shared
// with readers and writers, so that a reader that shares only reading opens
// it too (a writer's handle would refuse it), but not with a move or a
// removal.
AppendedFile::AppendedFile(std::string path, bool& nameTaken)
    : path_(std::move(path)),
      handle_(reinterpret_cast<intptr_t>(
          createNew(path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nameTaken))) {}

AppendedFile::~AppendedFile() {
    if (isOpen()) CloseHandle(handleOf(handle_));
}

bool AppendedFile::isOpen() const { return handleOf(handle_) != INVALID_HANDLE_VALUE; }

bool AppendedFile::append(std::string_view bytes) {
    if (!isOpen()) return SDL_SetError("the file is not open");
    // For this write alone: a reader that shares only reading (`type`) holds
    // it meanwhile, and this open then fails until the reader lets it go.
    Handle file(CreateFileW(widePath(path_).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        setSystemError(GetLastError());
        return false;
    }
    return writeWhole(file.get(), bytes);
}

#else

namespace {

// Creates `path` only where nothing of that name is, opened with `flags`
// too, and takes a writer's lock on it: the file, or -1 with SDL's error text
// saying why. Another program that looks at the new name between its
// creation and the lock (a cleanup, another copy of this one) holds it then,
// or has removed or moved it: the name is that program's, and `nameTaken`
// says so as for a name taken already, since another name will do. On a
// file system that keeps no locks, nobody can take the lock either.
int createLocked(const std::string& path, int flags, bool& nameTaken) {
    nameTaken = false;
    Handle file(::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644));
    if (!file.valid()) {
        const int code = errno;
        nameTaken = code == EEXIST;
        setSystemError(code);
        sayWhichIsNotAFolder(path, code);
        return -1;
    }
    if (tryLock(file.get(), true) == 0 || !stillNamedBy(file.get(), path)) {
        nameTaken = true;
        SDL_SetError("the new file was taken by another program");
        return -1;
    }
    return file.release();
}

}  // namespace

bool namesADevice(std::string_view) { return false; }

std::string withSlashes(std::string path) { return path; }

std::string withSystemSeparators(std::string path) { return path; }

bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken) {
    nameTaken = false;
    Handle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.valid()) {
        const int code = errno;
        nameTaken = code == EEXIST;
        setSystemError(code);
        sayWhichIsNotAFolder(path, code);
        return false;
    }
    bool whole = writeAll(file.get(), bytes);
    if (!file.close() && whole) {
        setSystemError(errno);
        whole = false;
    }
    if (!whole) std::remove(path.c_str());
    return whole;
}

bool moveFileOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    setSystemError(errno);
    return false;
}

LockedNewFile::LockedNewFile(std::string path, bool& nameTaken)
    : path_(std::move(path)), handle_(createLocked(path_, O_RDWR, nameTaken)) {}

LockedNewFile::~LockedNewFile() {
    if (!isOpen()) return;
    // Still locked, the name is this file's.
    if (!moved_) ::unlink(path_.c_str());
    ::close(int(handle_));
}

bool LockedNewFile::isOpen() const { return handle_ >= 0; }

bool LockedNewFile::write(std::string_view bytes) {
    if (!isOpen()) return SDL_SetError("the file is not open");
    return writeAll(int(handle_), bytes);
}

bool LockedNewFile::moveOver(const std::string& target, const HeldFileWait&) {
    if (!isOpen()) return SDL_SetError("the file is not open");
    // Another program's open files never stop a rename here.
    moved_ = moveFileOver(path_, target);
    return moved_;
}

Removal removeUnlessHeld(const std::string& path) {
    Handle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        setSystemError(errno);
        return Removal::Failed;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        setSystemError(errno);
        return Removal::Failed;
    }
    if (const char* other = otherThanAFile(info.st_mode)) {
        SDL_SetError("not a regular file: %s", other);
        return Removal::Failed;
    }
    // Where no lock can be taken, a writer may hold the file all the same.
    // Another program may lock it with flock, whose locks this system keeps
    // apart from fcntl's: a file held either way is held.
    if (tryLock(file.get(), false) != 1 || ::flock(file.get(), LOCK_SH | LOCK_NB) != 0) {
        SDL_SetError("held by a program writing it");
        return Removal::Held;
    }
    // Locked, the file is nobody's; the name may have gone to none or another.
    if (!stillNamedBy(file.get(), path)) {
        SDL_SetError("removed meanwhile");
        return Removal::Failed;
    }
    if (::unlink(path.c_str()) == 0) return Removal::Removed;
    setSystemError(errno);
    return Removal::Failed;
}

bool writeRegularFile(const std::string& path, std::string_view bytes) {
    // Not emptied before it is known to be a regular file; a pipe without a
    // reader is refused rather than waited on.
    Handle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!file.valid()) {
        const int code = errno;
        struct stat info {};
        // A folder, or a pipe with no reader at its other end: said as what it is.
        if ((code == ENXIO || code == EISDIR) && ::stat(path.c_str(), &info) == 0 && otherThanAFile(info.st_mode)) {
            SDL_SetError("not a regular file: %s", otherThanAFile(info.st_mode));
        } else {
            setSystemError(code);
            sayWhichIsNotAFolder(path, code);
        }
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        setSystemError(errno);
        return false;
    }
    if (const char* other = otherThanAFile(info.st_mode)) {
        SDL_SetError("not a regular file: %s", other);
        return false;
    }
    if (::ftruncate(file.get(), 0) != 0) {
        setSystemError(errno);
        return false;
    }
    if (!writeAll(file.get(), bytes)) return false;
    if (file.close()) return true;
    setSystemError(errno);
    return false;
}

bool standardErrorIsAFileOrPipe() {
    struct stat info {};
    return ::fstat(STDERR_FILENO, &info) == 0 && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode));
}

int endChildPrograms(std::string_view name) {
    int ended = 0;
    DIR* processes = ::opendir("/proc");
    if (!processes) return 0;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        // "pid (command) state parent ...": the command may hold blanks and
        // parentheses, the last ')' ends it.
        std::string stat;
        const std::string statPath = std::string("/proc/") + entry->d_name + "/stat";
        if (readRegularFile(statPath, 4096, stat) != FileRead::Ok) continue;
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        long parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %*c %ld", &parent) != 1 || parent != long(self)) continue;
        if (std::string_view(stat).substr(open + 1, close - open - 1) != name) continue;
        // Killed: SDL starts its programs from a thread of its own, which
        // blocks the signals that ask a program to end, and they keep the block.
        if (::kill(pid_t(pid), SIGKILL) == 0) ++ended;
    }
    ::closedir(processes);
    return ended;
}

bool keepLibraryLoaded(const char* name) {
    // Opened again without loading it, marked never to be unloaded; the
    // reference taken is never given back.
    return ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

PathEntry lookAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        setSystemError(errno);
        return PathEntry::Nothing;
    }
    if (S_ISLNK(info.st_mode)) {
        SDL_SetError("a link");
        return PathEntry::NotAFile;
    }
    if (const char* other = otherThanAFile(info.st_mode)) {
        SDL_SetError("%s", other);
        return PathEntry::NotAFile;
    }
    // The writer's lock is not to be had while it writes. A file this
    // program may not open is nobody's log; it may be moved all the same.
    Handle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.valid() && tryLock(file.get(), false) == 0) {
        SDL_SetError("held by a program writing it");
        return PathEntry::HeldFile;
    }
    return PathEntry::File;
}

bool moveToFreeName(const std::string& from, const std::string& to, bool& nameTaken) {
    nameTaken = false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int code = errno;
    // A file system that cannot be asked not to replace: the name is looked at first.
    if (code == EINVAL || code == ENOSYS) {
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0)
            code = EEXIST;
        else if (::rename(from.c_str(), to.c_str()) == 0)
            return true;
        else
            code = errno;
    }
    nameTaken = code == EEXIST;
    setSystemError(code);
    return false;
}

AppendedFile::AppendedFile(std::string path, bool& nameTaken)
    : path_(std::move(path)), handle_(createLocked(path_, O_WRONLY | O_APPEND, nameTaken)) {}

AppendedFile::~AppendedFile() {
    if (isOpen()) ::close(int(handle_));
}

bool AppendedFile::isOpen() const { return handle_ >= 0; }

bool AppendedFile::append(std::string_view bytes) {
    if (!isOpen()) return SDL_SetError("the file is not open");
    return writeWhole(int(handle_), bytes);
}

#endif

}  // namespace swfimport
