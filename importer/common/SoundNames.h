#pragma once
// What the importer and the game program agree on about the sound files of a
// game folder, sounds/<name>.wav: which names may become files, and how many
// samples a sound may keep.

#include <cstddef>
#include <string>

namespace swfimport {

// Samples (a value per channel) that one sound may keep, and all the sounds
// of a game together. The defaults, 12 minutes of 44.1 kHz stereo for one and
// four times as much for all, are far more than a game's music and effects
// take.
struct SoundLimits {
    size_t perSound = size_t(1) << 26;
    size_t total = size_t(1) << 28;
};

// True when a sound's name can become a file name inside the sounds folder
// as it is: it must not lead out of the folder (no "..", no '/', '\\' or ':')
// nor carry bytes that file systems and logs mishandle (control characters).
// The importer writes and the game program reads sounds/<name>.wav only for
// such names; names are the game's class names and not trusted.
bool isSafeSoundName(const std::string& name);

}  // namespace swfimport
