#include "Sounds.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <SDL3/SDL.h>
#include <mpg123.h>

#include "OutputFile.h"

namespace swfimport {
namespace {

constexpr uint16_t kDefineSound = 14;
constexpr int kCodingRaw = 0;  // stored little-endian like coding 3, whatever the machine
constexpr int kCodingMp3 = 2;
constexpr int kCodingRawLittleEndian = 3;
constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
// The WAV header keeps the data size in 32 bits.
constexpr size_t kMaxWavValues = (0xFFFFFFFFu - 36) / 2;
// MP3 data reaches the decoder, and samples the file, this much at a time.
constexpr size_t kFeedPiece = 16384;
constexpr size_t kWritePiece = 65536;

using Mpg123 = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

// A decoder that gives every frame as it is: 16-bit samples at the frame's
// own rate and channel count, encoder delay and padding included, and each
// frame as soon as it has been fed (no look-ahead to confirm the stream).
Mpg123 openDecoder() {
    Mpg123 decoder(mpg123_new(nullptr, nullptr), mpg123_delete);
    if (!decoder) return decoder;
    mpg123_handle* h = decoder.get();
    const long flags = MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_NO_READAHEAD;
    bool ok = mpg123_param(h, MPG123_FLAGS, flags, 0) == MPG123_OK;
    ok = ok && mpg123_param(h, MPG123_RESYNC_LIMIT, -1, 0) == MPG123_OK;
    ok = ok && mpg123_format_none(h) == MPG123_OK;
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; ok && i < rateCount; ++i)
        ok = mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
    ok = ok && mpg123_open_feed(h) == MPG123_OK;
    if (!ok) decoder.reset();
    return decoder;
}

std::vector<int16_t> decodeRaw(const uint8_t* data, size_t size, bool sixteenBit) {
    std::vector<int16_t> pcm;
    if (sixteenBit) {
        pcm.resize(size / 2);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(data[2 * i] | (data[2 * i + 1] << 8));
    } else {
        pcm.resize(size);
        for (size_t i = 0; i < size; ++i) pcm[i] = int16_t((int(data[i]) - 128) * 256);
    }
    return pcm;
}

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

bool isSafeSoundName(const std::string& name) {
    if (name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F;
    });
}

namespace {

// Hands the samples to `sink` as each frame gives them, the seek and what
// passes the sample count and `maxValues` left out; the sink returns false
// to stop the decoding.
using SampleSink = std::function<bool(const int16_t* values, size_t count)>;
bool decodeMp3(const uint8_t* data, size_t size, uint32_t sampleCount, size_t maxValues, const SampleSink& sink,
               int& rate, int& channels) {
    rate = channels = 0;
    if (size < 2) return false;
    const int seek = int16_t(readU16(data));
    Mpg123 decoder = openDecoder();
    if (!decoder) return false;

    // The data goes to the decoder a piece at a time, so that it never holds
    // more than a few frames, and every frame's samples are counted as they
    // come: decoding stops once the sound has all it may keep.
    const uint64_t wanted = sampleCount == 0 ? UINT64_MAX : uint64_t(sampleCount);
    const uint8_t* next = data + 2;
    const uint8_t* const end = data + size;
    uint64_t skip = 0, keep = 0;  // values; known with the channel count
    long frameRate = 0;
    int frameChannels = 0, encoding = 0;
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int result = mpg123_decode_frame(decoder.get(), &frameNumber, &audio, &bytes);
        if (result == MPG123_NEED_MORE) {
            if (next == end) break;
            const size_t piece = std::min<size_t>(size_t(end - next), kFeedPiece);
            if (mpg123_feed(decoder.get(), next, piece) != MPG123_OK) break;
            next += piece;
            continue;
        }
        if (result == MPG123_NEW_FORMAT) {
            mpg123_getformat(decoder.get(), &frameRate, &frameChannels, &encoding);
            continue;
        }
        if (result != MPG123_OK) break;  // no further frame
        size_t values = bytes / 2;
        if (values == 0 || frameChannels <= 0) continue;
        if (channels == 0) {
            channels = frameChannels;
            rate = int(frameRate);
            skip = uint64_t(std::max(seek, 0)) * uint64_t(channels);
            keep = std::min(wanted, uint64_t(maxValues / size_t(channels))) * uint64_t(channels);
        }
        if (frameChannels != channels) continue;
        const auto* samples = reinterpret_cast<const int16_t*>(audio);
        const size_t skipped = size_t(std::min<uint64_t>(skip, values));
        skip -= skipped;
        samples += skipped;
        values = size_t(std::min<uint64_t>(values - skipped, keep));
        keep -= values;
        if (values > 0 && !sink(samples, values)) break;
        if (keep == 0) break;
    }
    return channels != 0;
}

}  // namespace

bool decodeMp3Sound(const uint8_t* data, size_t size, uint32_t sampleCount, size_t maxValues,
                    std::vector<int16_t>& pcm, int& rate, int& channels) {
    pcm.clear();
    return decodeMp3(data, size, sampleCount, maxValues,
                     [&](const int16_t* values, size_t count) {
                         pcm.insert(pcm.end(), values, values + count);
                         return true;
                     },
                     rate, channels);
}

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
        const uint8_t format = tag.data[2];
        const int coding = format >> 4;
        const uint8_t* data = tag.data + 7;
        const size_t size = tag.length - 7;
        WavWriter wav(folder + "/" + name + ".wav", room);
        if (!wav.opened()) {
            // The name may be one that the file system refuses.
            SDL_Log("Import: sound %s skipped (%s)", name.c_str(), SDL_GetError());
            ++skipped;
            continue;
        }
        int rate = 0, channels = 0;
        bool decoded = false;
        if (coding == kCodingMp3) {
            decoded = decodeMp3(data, size, readU32(tag.data + 3), cap,
                                [&](const int16_t* values, size_t count) {
                                    wav.append(values, count);
                                    return !cancel && wav.ok();
                                },
                                rate, channels);
        } else if (coding == kCodingRaw || coding == kCodingRawLittleEndian) {
            const bool sixteenBit = format & 0x02;
            channels = 1 + (format & 0x01);
            rate = int(kRates[(format >> 2) & 3]);
            const size_t keep = (cap / size_t(channels)) * size_t(channels) * (sixteenBit ? 2 : 1);
            const std::vector<int16_t> pcm = decodeRaw(data, std::min(size, keep), sixteenBit);
            wav.append(pcm.data(), pcm.size());
            decoded = true;
        }
        if (cancel) break;
        if (wav.ok() && (!decoded || wav.written() == 0)) {
            SDL_Log("Import: sound %s not converted (format %d)", name.c_str(), coding);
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
