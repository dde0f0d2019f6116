/*
 * Judges a sound's name by its bytes alone, without touching the disk.
 */
#include "SoundNames.h"

#include <algorithm>

namespace swfimport {

bool isSafeSoundName(const std::string& name) {
    if (name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        // A signed char would put bytes from 0x80 below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        return c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F;
    });
}

}  // namespace swfimport
