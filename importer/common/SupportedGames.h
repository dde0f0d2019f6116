#pragma once
// The games the system knows: the importer identifies a copy by them, and the
// game program shows them in its picker.

namespace swfimport {

struct SupportedGame {
    const char* id;            // also the game's folder name
    const char* title;
    const char* digestPrefix;  // first 16 hex digits of the release file's SHA-256; "" matches nothing
};

// The table of known games, in order dk1, dk2, dk3. Its digests are build data
// (see the OMBRIN_DK*_DIGEST cache variables).
const SupportedGame* supportedGames(int& count);

}  // namespace swfimport
