// Compiled into each program on its own (not into the importer library), so
// that a test build can carry the digest of a test file instead.
#include "SupportedGames.h"

#ifndef OMBRIN_DK1_DIGEST
#define OMBRIN_DK1_DIGEST ""
#endif
#ifndef OMBRIN_DK2_DIGEST
#define OMBRIN_DK2_DIGEST ""
#endif
#ifndef OMBRIN_DK3_DIGEST
#define OMBRIN_DK3_DIGEST ""
#endif

namespace swfimport {

const SupportedGame* supportedGames(int& count) {
    static_assert(kGameCount == 3, "a digest for each game");
    static const SupportedGame kGames[] = {
        {kGameNames[0].id, kGameNames[0].title, OMBRIN_DK1_DIGEST},
        {kGameNames[1].id, kGameNames[1].title, OMBRIN_DK2_DIGEST},
        {kGameNames[2].id, kGameNames[2].title, OMBRIN_DK3_DIGEST},
    };
    count = kGameCount;
    return kGames;
}

}  // namespace swfimport
