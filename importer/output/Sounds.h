#pragma once
// Every sound exported under a class name becomes sounds/<name>.wav (16-bit
// PCM) in the game folder, where the game's audio loads it by that name.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "SoundNames.h"
#include "SwfIndex.h"

namespace swfimport {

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

// The 44-byte header of a canonical WAV file of that many 16-bit values.
std::vector<uint8_t> wavHeader(size_t values, uint32_t rate, uint32_t channels);

// A canonical 44-byte-header WAV file of the samples.
std::vector<uint8_t> makeWav(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels);

}  // namespace swfimport
