#pragma once
// Every sound exported under a class name becomes sounds/<name>.wav (16-bit
// PCM) in the game folder, where the game's audio loads it by that name.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "SwfIndex.h"

namespace swfimport {

// Samples (a value per channel) that one sound may keep, and all the sounds
// of a game together. The defaults, 12 minutes of 44.1 kHz stereo for one and
// four times as much for all, are far more than a game's music and effects
// take.
struct SoundLimits {
    size_t perSound = size_t(1) << 26;
    size_t total = size_t(1) << 28;
};

// Converts the exported sounds in byte order of their class names and
// returns how many were written; `skipped` counts those that could not be
// (other codings, undecodable data, unsafe names, files that cannot be made,
// the limit of all sounds reached). A sound exported under two names is
// written twice. A sound longer than its share is cut, with a log line.
// Stops, within the sound it is decoding, once `cancel` is set, and at the
// first file that cannot be written whole (a full disk): `writeError`, when
// given, then says which. The files take their room from `room`, when given.
size_t convertSounds(const SwfIndex& index, const std::string& gameFolder, size_t& skipped,
                     const std::atomic<bool>& cancel, const SoundLimits& limits = {}, WriteRoom* room = nullptr,
                     std::string* writeError = nullptr);

// The MP3 data of a DefineSound (its 16-bit seek count, then frames) as
// interleaved 16-bit samples, decoded a frame at a time. Rate and channels
// are those of the first frame that decodes; frames with another channel
// count are dropped. Leading seek samples are removed and the result is cut
// to `sampleCount` per channel unless that is 0, and to at most `maxValues`
// values: the decoding stops there. False when no frame decodes.
bool decodeMp3Sound(const uint8_t* data, size_t size, uint32_t sampleCount, size_t maxValues,
                    std::vector<int16_t>& pcm, int& rate, int& channels);

// True when a sound's name can become a file name inside the sounds folder
// as it is: it must not lead out of the folder (no "..", no '/', '\\' or ':')
// nor carry bytes that file systems and logs mishandle (control characters).
// The importer writes and the game program reads sounds/<name>.wav only for
// such names; names are the game's class names and not trusted.
bool isSafeSoundName(const std::string& name);

// The 44-byte header of a canonical WAV file of that many 16-bit values.
std::vector<uint8_t> wavHeader(size_t values, uint32_t rate, uint32_t channels);

// A canonical 44-byte-header WAV file of the samples.
std::vector<uint8_t> makeWav(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels);

}  // namespace swfimport
