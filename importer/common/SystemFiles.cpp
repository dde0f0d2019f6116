#include "SystemFiles.h"

#include <algorithm>

#include <SDL3/SDL.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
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

template <class Bytes>
FileRead readOpened(const std::string& path, uint64_t limit, Bytes& out) {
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
    // Devices (NUL, CON, COM1...) and pipes are of another type than disk files.
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        SDL_SetError("not a regular file");
        return FileRead::Unreadable;
    }
    const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit) {
        SDL_SetError("the file is larger than %llu bytes", static_cast<unsigned long long>(limit));
        return FileRead::TooLarge;
    }
    out.reserve(size_t(size));
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) {
            setSystemError(GetLastError());
            return FileRead::Unreadable;
        }
        if (got == 0) return FileRead::Ok;
        if (out.size() + got > limit) {
            SDL_SetError("the file is larger than %llu bytes", static_cast<unsigned long long>(limit));
            return FileRead::TooLarge;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

#else

void setSystemError(int code) { SDL_SetError("%s", std::strerror(code)); }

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

private:
    int fd_;
};

template <class Bytes>
FileRead readOpened(const std::string& path, uint64_t limit, Bytes& out) {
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
    out.reserve(size_t(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            setSystemError(errno);
            return FileRead::Unreadable;
        }
        if (got == 0) return FileRead::Ok;
        if (out.size() + size_t(got) > limit) {
            SDL_SetError("the file is larger than %llu bytes", static_cast<unsigned long long>(limit));
            return FileRead::TooLarge;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

#endif

}  // namespace

template <class Bytes>
FileRead readRegularFile(const std::string& path, uint64_t limit, Bytes& out) {
    out.clear();
    // Read to the end rather than trusting the size: the file may grow meanwhile.
    const FileRead result = readOpened(path, limit, out);
    if (result != FileRead::Ok) out.clear();
    return result;
}

template FileRead readRegularFile(const std::string&, uint64_t, std::string&);
template FileRead readRegularFile(const std::string&, uint64_t, std::vector<uint8_t>&);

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

bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken) {
    nameTaken = false;
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        SDL_SetError("the path is not UTF-8");
        return false;
    }
    Handle file(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        nameTaken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        setSystemError(code);
        return false;
    }
    bool whole = true;
    for (size_t done = 0; whole && done < bytes.size();) {
        const DWORD part = DWORD(std::min<size_t>(bytes.size() - done, size_t(1) << 30));
        DWORD wrote = 0;
        whole = WriteFile(file.get(), bytes.data() + done, part, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    whole = whole && FlushFileBuffers(file.get());
    if (!whole) setSystemError(GetLastError());
    if (!file.close() && whole) {
        setSystemError(GetLastError());
        whole = false;
    }
    if (!whole) DeleteFileW(wide.c_str());
    return whole;
}

bool moveFileOver(const std::string& from, const std::string& to) {
    const std::wstring source = widePath(from);
    const std::wstring target = widePath(to);
    if (source.empty() || target.empty()) {
        SDL_SetError("the path is not UTF-8");
        return false;
    }
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    setSystemError(GetLastError());
    return false;
}

uint64_t processNumber() { return GetCurrentProcessId(); }

bool processRunning(uint64_t number) {
    if (number == 0 || number > MAXDWORD) return true;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(number));
    // A process that is not there is an invalid parameter; one that may not
    // be asked about is there.
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return !ended;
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

#else

bool namesADevice(std::string_view) { return false; }

std::string withSlashes(std::string path) { return path; }

bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken) {
    nameTaken = false;
    Handle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.valid()) {
        nameTaken = errno == EEXIST;
        setSystemError(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += size_t(wrote);
    }
    bool whole = done == bytes.size() && ::fsync(file.get()) == 0;
    if (!whole) setSystemError(errno);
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

uint64_t processNumber() { return uint64_t(::getpid()); }

bool processRunning(uint64_t number) {
    if (number == 0 || number > uint64_t(INT_MAX)) return true;
    return ::kill(pid_t(number), 0) == 0 || errno != ESRCH;
}

bool standardErrorIsAFileOrPipe() {
    struct stat info {};
    return ::fstat(STDERR_FILENO, &info) == 0 && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode));
}

bool keepLibraryLoaded(const char* name) {
    // Opened again without loading it, marked never to be unloaded; the
    // reference taken is never given back.
    return ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

#endif

}  // namespace swfimport
