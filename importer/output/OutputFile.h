#pragma once
// Every file that an import writes goes through here, so that every write is
// checked alike: a file whose bytes did not all reach the disk counts as not
// written and is removed, never left half-written for a reader to trust.
//
// The room that the files of one import may take can be bounded below the
// disk's own: past it a write fails as on a full disk, with what fits
// written. Tests use the bound to fill the disk at every point of an import.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <SDL3/SDL.h>

namespace swfimport {

// The bytes that the files of one import may still add to the disk, shared
// by the threads that write them.
class WriteRoom {
public:
    explicit WriteRoom(uint64_t bytes = std::numeric_limits<uint64_t>::max()) : left_(bytes) {}
    WriteRoom(const WriteRoom&) = delete;
    WriteRoom& operator=(const WriteRoom&) = delete;

    // Takes up to `bytes` of the room; returns how many it took.
    uint64_t take(uint64_t bytes);
    // Room that a removed file gives back.
    void giveBack(uint64_t bytes) { left_.fetch_add(bytes); }

private:
    std::atomic<uint64_t> left_;
};

// One file written from its start. `room` may be null: then only the disk
// bounds it.
class OutputFile {
public:
    OutputFile(std::string path, WriteRoom* room);
    // A file that was not closed whole is removed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whether the file could be made; a file that could not writes nothing.
    bool opened() const { return io_ != nullptr; }
    // False once a write has failed.
    bool ok() const { return ok_; }
    // False once any write has failed (SDL's error text says why); later
    // writes then do nothing.
    bool write(const void* data, size_t size);
    // Moves to `position` from the start, at most the end written so far.
    bool seek(uint64_t position);
    // True when every byte written reached the file; otherwise the file is
    // removed, with SDL's error text kept.
    bool close();

private:
    void remove();

    std::string path_;
    WriteRoom* room_;
    SDL_IOStream* io_;
    bool ok_;
    uint64_t position_ = 0;
    uint64_t size_ = 0;  // bytes the file takes on disk
};

// Writes a whole file; false, with SDL's error text and no file left, when
// it could not be written whole.
bool saveFile(const std::string& path, const void* data, size_t size, WriteRoom* room);

}  // namespace swfimport
