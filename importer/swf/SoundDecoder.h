#pragma once
// The samples of a DefineSound (14): MP3 decoded a frame at a time, and
// uncompressed 8- and 16-bit PCM.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Swf.h"

namespace swfimport {

// Takes decoded samples, interleaved, a piece at a time; returning false
// stops the decoding.
using SampleSink = std::function<bool(const int16_t* values, size_t count)>;

// Hands the samples of a DefineSound body of at least 7 bytes to `sink` as
// they are decoded, at most `maxValues` values, and sets their rate and
// channel count. False for other codings and for MP3 data of which no frame
// decodes.
bool decodeSound(const Tag& tag, size_t maxValues, const SampleSink& sink, int& rate, int& channels);

// The MP3 data of a DefineSound (its 16-bit seek count, then frames) as
// interleaved 16-bit samples, decoded a frame at a time. Rate and channels
// are those of the first frame that decodes; frames with another channel
// count are dropped. Leading seek samples are removed and the result is cut
// to `sampleCount` per channel unless that is 0, and to at most `maxValues`
// values: the decoding stops there. False when no frame decodes.
bool decodeMp3Sound(const uint8_t* data, size_t size, uint32_t sampleCount, size_t maxValues,
                    std::vector<int16_t>& pcm, int& rate, int& channels);

}  // namespace swfimport
