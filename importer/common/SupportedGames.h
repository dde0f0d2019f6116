#pragma once
// The games the system knows: the importer identifies a copy by them, and the
// game program shows them in its picker.

#include <iterator>

namespace swfimport {

// The games by id and title, in the table's order: the one list of them,
// which each program's table gives its digests. A copy of a game whose digest
// is unknown is accepted as that game, when its caller names it, by its stage
// size.
struct GameName {
    const char* id;
    const char* title;
    int stageWidth;
    int stageHeight;
};
inline constexpr GameName kGameNames[] = {
    {"dk1", "Dumo Kesto: Crustfall!", 550, 400},
    {"dk2", "Dumo Kesto 2: Bunfall!", 700, 416},
    {"dk3", "Dumo Kesto 3: Conefall!", 700, 416},
};
inline constexpr int kGameCount = int(std::size(kGameNames));
// The game that the game program plays; it shows the others as not yet
// playable.
inline constexpr const char* kPlayableGame = kGameNames[1].id;

struct SupportedGame {
    const char* id;            // also the game's folder name
    const char* title;
    const char* digestPrefix;  // first 16 hex digits of the release file's SHA-256; "" matches nothing
};

// The table of known games, kGameNames with their digests, which are build data
// (see the OMBRIN_DK*_DIGEST cache variables); `count` is kGameCount.
const SupportedGame* supportedGames(int& count);

}  // namespace swfimport
