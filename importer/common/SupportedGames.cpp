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
    static const SupportedGame kGames[] = {
        {"dk1", "Dumo Kesto: Crustfall!", OMBRIN_DK1_DIGEST},
        {"dk2", "Dumo Kesto 2: Bunfall!", OMBRIN_DK2_DIGEST},
        {"dk3", "Dumo Kesto 3: Conefall!", OMBRIN_DK3_DIGEST},
    };
    count = 3;
    return kGames;
}

}  // namespace swfimport
