/*
 * Writes files through SDL, drawing their growth from a budget that threads may share. A write
 * first reserves room for the bytes past the current end, writes what was granted and returns what
 * went unused. The first failure sticks, so a caller such as saveFile can look only at close,
 * which removes the file unless all went well.
 */
#include "OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace swfimport {

uint64_t WriteRoom::take(uint64_t bytes) {
    uint64_t left = left_.load();
    uint64_t taken = 0;
    // A failed exchange reloads `left`, so the share is worked out anew and two threads never take
    // the same bytes.
    do {
        taken = std::min(left, bytes);
    } while (!left_.compare_exchange_weak(left, left - taken));
    return taken;
}

OutputFile::OutputFile(std::string path, WriteRoom* room)
    : path_(std::move(path)), room_(room), io_(SDL_IOFromFile(path_.c_str(), "wb")), ok_(io_ != nullptr) {}

OutputFile::~OutputFile() {
    if (io_) {
        SDL_CloseIO(io_);
        remove();
    }
}

bool OutputFile::write(const void* data, size_t size) {
    if (!ok_ || size == 0) return ok_;
    // Only bytes past the end take room: a header written again over its
    // first bytes takes none.
    const uint64_t before = size_;
    const uint64_t end = position_ + size;
    const uint64_t growth = end > size_ ? end - size_ : 0;
    const uint64_t granted = room_ ? room_->take(growth) : growth;
    // With size_ 100, position_ 90 and size 30, growth is 20; if 5 are granted, 15 bytes fit: ten
    // overwrite, five extend.
    const size_t fits = size_t(size - (growth - granted));
    SDL_ClearError();
    errno = 0;
    const size_t written = SDL_WriteIO(io_, data, fits);
    const int reason = errno;
    position_ += written;
    size_ = std::max(size_, position_);
    if (room_ && granted > size_ - before) room_->giveBack(granted - (size_ - before));
    if (written == size) return true;
    // SDL says nothing of a write cut short by the disk; the C library does.
    if (written == fits) SDL_SetError("No space left on device");
    else if (*SDL_GetError() == '\0') SDL_SetError("%s", reason != 0 ? std::strerror(reason) : "write failed");
    ok_ = false;
    return false;
}

bool OutputFile::seek(uint64_t position) {
    if (!ok_) return false;
    if (position > size_ || SDL_SeekIO(io_, Sint64(position), SDL_IO_SEEK_SET) != Sint64(position)) {
        ok_ = false;
        return false;
    }
    position_ = position;
    return true;
}

bool OutputFile::close() {
    if (!io_) return false;
    const bool closed = SDL_CloseIO(io_);
    io_ = nullptr;
    if (ok_ && closed) return true;
    // Copied first, as removing the file may replace SDL's text.
    const std::string why = SDL_GetError();
    remove();
    SDL_SetError("%s", why.c_str());
    return false;
}

void OutputFile::remove() {
    // A file that could not be removed still takes its bytes, so its room stays taken.
    if (SDL_RemovePath(path_.c_str()) && room_) room_->giveBack(size_);
    size_ = 0;
}

bool saveFile(const std::string& path, const void* data, size_t size, WriteRoom* room) {
    OutputFile file(path, room);
    file.write(data, size);
    return file.close();
}

}  // namespace swfimport
