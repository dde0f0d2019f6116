/*
 * Converts the sound tags that class names are bound to into 16-bit PCM WAV files under the game
 * folder. convertSounds looks each name up in the tag index, reads the tag's format byte and hands
 * the bytes after the header to the raw or the MP3 decoder. Both give one interleaved vector of
 * samples, which makeWav wraps in a header and writeWholeFile stores. A sound that fails on the
 * way is counted as skipped, and the loop goes on with the next.
 */
#include "Sounds.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include <SDL3/SDL.h>
#include <mpg123.h>

namespace swfimport {
namespace {

constexpr uint16_t kDefineSound = 14;
constexpr int kCodingRaw = 0;  // stored little-endian like coding 3, whatever the machine
constexpr int kCodingMp3 = 2;
constexpr int kCodingRawLittleEndian = 3;
constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
// The WAV header keeps the data size in 32 bits.
constexpr size_t kMaxWavValues = (0xFFFFFFFFu - 36) / 2;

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
    // No limit on the search for the next frame header, so junk between frames does not end the
    // decoding.
    ok = ok && mpg123_param(h, MPG123_RESYNC_LIMIT, -1, 0) == MPG123_OK;
    // Clears the accepted formats, so that the loop below leaves 16-bit samples as the only output
    // and halving a byte count gives a value count.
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

// An odd last byte of 16-bit data is dropped: 5 bytes give 2 samples.
std::vector<int16_t> decodeRaw(const uint8_t* data, size_t size, bool sixteenBit) {
    std::vector<int16_t> pcm;
    if (sixteenBit) {
        pcm.resize(size / 2);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(data[2 * i] | (data[2 * i + 1] << 8));
    } else {
        pcm.resize(size);
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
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

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    SDL_IOStream* io = SDL_IOFromFile(path.c_str(), "wb");
    if (!io) return false;
    const bool written = SDL_WriteIO(io, bytes.data(), bytes.size()) == bytes.size();
    // The close stands first so that it also runs after a short write; it can report a failure of
    // its own.
    return SDL_CloseIO(io) && written;
}

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

// The array type takes four-character literals, and their terminating zero is left out.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool isSafeSoundName(const std::string& name) {
    if (name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        // A plain char may be signed, and UTF-8 bytes from 0x80 up would then count as below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        return c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F;
    });
}

bool decodeMp3Sound(const uint8_t* data, size_t size, uint32_t sampleCount, std::vector<int16_t>& pcm, int& rate,
                    int& channels) {
    pcm.clear();
    rate = channels = 0;
    if (size < 2) return false;
    // The cast keeps the sign: 0xFFFF is -1, and a seek of zero or less cuts nothing.
    const int seek = int16_t(readU16(data));
    Mpg123 decoder = openDecoder();
    if (!decoder || (size > 2 && mpg123_feed(decoder.get(), data + 2, size - 2) != MPG123_OK)) return false;

    // Values past the seek and the sample count are cut off below, so the
    // decoding may stop once it has them.
    const uint64_t needed = sampleCount == 0 ? 0 : uint64_t(std::max(seek, 0)) + sampleCount;
    long frameRate = 0;
    int frameChannels = 0, encoding = 0;
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int result = mpg123_decode_frame(decoder.get(), &frameNumber, &audio, &bytes);
        if (result == MPG123_NEW_FORMAT) {
            // This result carries no samples; the next call returns the frame in the format read
            // here.
            mpg123_getformat(decoder.get(), &frameRate, &frameChannels, &encoding);
            continue;
        }
        if (result != MPG123_OK) break;  // no further frame
        const size_t values = bytes / 2;
        if (values == 0 || frameChannels <= 0) continue;
        if (channels == 0) {
            channels = frameChannels;
            rate = int(frameRate);
        }
        // Samples are interleaved, so a frame with another channel count would shift the channels
        // of everything after it.
        if (frameChannels != channels) continue;
        const size_t at = pcm.size();
        pcm.resize(at + values);
        std::memcpy(pcm.data() + at, audio, values * 2);
        // With a seek of 1105, 1000 samples and stereo, 4210 values are needed, so two frames of
        // 1152 samples (4608 values) are enough. The cuts below then remove 2210 values from the
        // front and keep 2000 of the 2398 left.
        if (needed != 0 && pcm.size() >= needed * uint64_t(channels)) break;
    }
    if (channels == 0) return false;
    // The minimum keeps the erase inside the vector. A seek past the end leaves it empty, which
    // still returns true and is caught by convertSounds.
    if (seek > 0) pcm.erase(pcm.begin(), pcm.begin() + std::min<ptrdiff_t>(ptrdiff_t(pcm.size()), ptrdiff_t(seek) * channels));
    if (sampleCount != 0 && pcm.size() > uint64_t(sampleCount) * uint64_t(channels))
        pcm.resize(size_t(uint64_t(sampleCount) * uint64_t(channels)));
    return true;
}

// The caller keeps pcm within kMaxWavValues, or the 32-bit sizes would wrap.
std::vector<uint8_t> makeWav(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels) {
    const uint32_t dataSize = uint32_t(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + size_t(dataSize));
    putTag(out, "RIFF");
    // The 44 header bytes without the tag and size field that come first.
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
    for (int16_t v : pcm) putU16(out, uint16_t(v));
    return out;
}

size_t convertSounds(const SwfIndex& index, const std::string& gameFolder, size_t& skipped) {
    skipped = 0;
    const std::string folder = gameFolder + "/sounds";
    SDL_CreateDirectory(folder.c_str());
    size_t converted = 0;
    for (const auto& [name, id] : index.classes) {
        const auto found = index.tags.find(id);
        // Classes bound to something other than a sound are passed over without being counted.
        if (found == index.tags.end() || found->second.code != kDefineSound) continue;
        const Tag& tag = found->second;
        // Two bytes of id, one of format and four of sample count come before the sound data.
        if (tag.length < 7) {
            ++skipped;
            continue;
        }
        if (!isSafeSoundName(name)) {
            SDL_Log("Import: sound %s skipped (unsafe file name)", printable(name).c_str());
            ++skipped;
            continue;
        }
        // From the top: four bits of coding, two of rate index, one for 16-bit and one for stereo.
        // 0x3F is coding 3 at 44100 Hz, 16-bit stereo.
        const uint8_t format = tag.data[2];
        const int coding = format >> 4;
        const uint8_t* data = tag.data + 7;
        const size_t size = tag.length - 7;
        std::vector<int16_t> pcm;
        int rate = 0, channels = 0;
        bool decoded = false;
        if (coding == kCodingMp3) {
            decoded = decodeMp3Sound(data, size, readU32(tag.data + 3), pcm, rate, channels);
        } else if (coding == kCodingRaw || coding == kCodingRawLittleEndian) {
            pcm = decodeRaw(data, size, format & 0x02);
            rate = int(kRates[(format >> 2) & 3]);
            channels = 1 + (format & 0x01);
            decoded = true;
        }
        // Codings other than 0, 2 and 3 also end here, with decoded still false.
        if (!decoded || pcm.empty() || pcm.size() > kMaxWavValues) {
            SDL_Log("Import: sound %s not converted (format %d)", name.c_str(), coding);
            ++skipped;
            continue;
        }
        if (writeWholeFile(folder + "/" + name + ".wav", makeWav(pcm, uint32_t(rate), uint32_t(channels)))) ++converted;
        else ++skipped;
    }
    return converted;
}

}  // namespace swfimport
