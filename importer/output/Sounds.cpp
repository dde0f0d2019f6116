#include "Sounds.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <SDL3/SDL.h>

#include "OutputFile.h"
#include "SoundDecoder.h"

namespace swfimport {
namespace {

constexpr uint16_t kDefineSound = 14;
// The WAV header keeps the data size in 32 bits.
constexpr size_t kMaxWavValues = (0xFFFFFFFFu - 36) / 2;
// Samples reach the file this much at a time.
constexpr size_t kWritePiece = 65536;

std::string printable(const std::string& name) {
    std::string s = name;
    for (char& ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) ch = '?';
    }
    return s;
}

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

// A WAV file written as its samples come, a piece at a time, so that a
// sound is never held in memory whole; the header, whose sizes are known only
// at the end, is written again then. A file that was not finished goes.
class WavWriter {
public:
    WavWriter(const std::string& path, WriteRoom* room) : file_(path, room) {
        const std::vector<uint8_t> header = wavHeader(0, 0, 0);
        file_.write(header.data(), header.size());
    }

    bool opened() const { return file_.opened(); }
    // False once a write has failed.
    bool ok() const { return file_.ok(); }

    void append(const int16_t* values, size_t count) {
        for (size_t at = 0; file_.ok() && at < count; at += kWritePiece) {
            const size_t n = std::min(count - at, kWritePiece);
            for (size_t i = 0; i < n; ++i) piece_[i] = int16_t(SDL_Swap16LE(uint16_t(values[at + i])));
            file_.write(piece_.data(), n * 2);
        }
        written_ += count;
    }

    size_t written() const { return written_; }

    // True when the whole file is on disk; otherwise it is removed.
    bool finish(uint32_t rate, uint32_t channels) {
        const std::vector<uint8_t> header = wavHeader(written_, rate, channels);
        return file_.seek(0) && file_.write(header.data(), header.size()) && file_.close();
    }

private:
    OutputFile file_;
    size_t written_ = 0;
    std::vector<int16_t> piece_ = std::vector<int16_t>(kWritePiece);
};

}  // namespace

std::vector<uint8_t> wavHeader(size_t values, uint32_t rate, uint32_t channels) {
    const uint32_t dataSize = uint32_t(values * 2);
    std::vector<uint8_t> out;
    out.reserve(44);
    putTag(out, "RIFF");
    putU32(out, 36 + dataSize);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, channels);
    putU32(out, rate);
    putU32(out, rate * channels * 2);
    putU16(out, channels * 2);
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataSize);
    return out;
}

std::vector<uint8_t> makeWav(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels) {
    std::vector<uint8_t> out = wavHeader(pcm.size(), rate, channels);
    out.reserve(44 + pcm.size() * 2);
    for (int16_t v : pcm) putU16(out, uint16_t(v));
    return out;
}

size_t convertSounds(const SwfIndex& index, const std::string& gameFolder, size_t& skipped,
                     const std::atomic<bool>& cancel, const SoundLimits& limits, WriteRoom* room,
                     std::string* writeError) {
    skipped = 0;
    const std::string folder = gameFolder + "/sounds";
    SDL_CreateDirectory(folder.c_str());
    size_t converted = 0;
    size_t budget = limits.total;
    for (const auto& [name, id] : index.classes) {
        if (cancel) break;
        const auto found = index.tags.find(id);
        if (found == index.tags.end() || found->second.code != kDefineSound) continue;
        const Tag& tag = found->second;
        if (tag.length < 7) {
            ++skipped;
            continue;
        }
        if (!isSafeSoundName(name)) {
            SDL_Log("Import: sound %s skipped (unsafe file name)", printable(name).c_str());
            ++skipped;
            continue;
        }
        if (budget == 0) {
            SDL_Log("Import: sound %s skipped (the sounds reached %zu samples)", name.c_str(), limits.total);
            ++skipped;
            continue;
        }
        const size_t cap = std::min({limits.perSound, budget, kMaxWavValues});
        WavWriter wav(folder + "/" + name + ".wav", room);
        if (!wav.opened()) {
            // The name may be one that the file system refuses.
            SDL_Log("Import: sound %s skipped (%s)", name.c_str(), SDL_GetError());
            ++skipped;
            continue;
        }
        int rate = 0, channels = 0;
        const bool decoded = decodeSound(tag, cap,
                                         [&](const int16_t* values, size_t count) {
                                             wav.append(values, count);
                                             return !cancel && wav.ok();
                                         },
                                         rate, channels);
        if (cancel) break;
        if (wav.ok() && (!decoded || wav.written() == 0)) {
            SDL_Log("Import: sound %s not converted (format %d)", name.c_str(), tag.data[2] >> 4);
            ++skipped;
            continue;
        }
        // A disk that fails one write would fail the files after it too.
        if (!wav.ok() || !wav.finish(uint32_t(rate), uint32_t(channels))) {
            if (writeError) *writeError = "cannot write sounds/" + name + ".wav: " + SDL_GetError();
            break;
        }
        if (wav.written() == cap / size_t(channels) * size_t(channels))
            SDL_Log("Import: sound %s cut at %zu samples", name.c_str(), wav.written());
        budget -= wav.written();
        ++converted;
    }
    return converted;
}

}  // namespace swfimport
