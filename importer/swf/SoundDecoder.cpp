#include "SoundDecoder.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include <mpg123.h>

namespace swfimport {
namespace {

constexpr int kCodingRaw = 0;  // stored little-endian like coding 3, whatever the machine
constexpr int kCodingMp3 = 2;
constexpr int kCodingRawLittleEndian = 3;
constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
// MP3 data reaches the decoder this much at a time.
constexpr size_t kFeedPiece = 16384;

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

// Hands the samples to `sink` as each frame gives them, the seek and what
// passes the sample count and `maxValues` left out; the sink returns false
// to stop the decoding.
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

bool decodeSound(const Tag& tag, size_t maxValues, const SampleSink& sink, int& rate, int& channels) {
    const uint8_t format = tag.data[2];
    const int coding = format >> 4;
    const uint8_t* data = tag.data + 7;
    const size_t size = tag.length - 7;
    if (coding == kCodingMp3) return decodeMp3(data, size, readU32(tag.data + 3), maxValues, sink, rate, channels);
    if (coding != kCodingRaw && coding != kCodingRawLittleEndian) return false;
    const bool sixteenBit = format & 0x02;
    channels = 1 + (format & 0x01);
    rate = int(kRates[(format >> 2) & 3]);
    const size_t keep = (maxValues / size_t(channels)) * size_t(channels) * (sixteenBit ? 2 : 1);
    const std::vector<int16_t> pcm = decodeRaw(data, std::min(size, keep), sixteenBit);
    sink(pcm.data(), pcm.size());
    return true;
}

}  // namespace swfimport
