#include "TestGames.h"

#include <array>

#include "Importer.h"

namespace testsupport {
namespace {

std::array<std::string, 3> digests;
std::array<swfimport::SupportedGame, 3> games = {{
    {"dk1", "Dumo Kesto: Crustfall!", ""},
    {"dk2", "Dumo Kesto 2: Bunfall!", ""},
    {"dk3", "Dumo Kesto 3: Conefall!", ""},
}};

}  // namespace

void setGameDigest(const std::string& id, const std::string& digestPrefix) {
    for (size_t i = 0; i < games.size(); ++i) {
        if (id == games[i].id) {
            digests[i] = digestPrefix.substr(0, 16);
            games[i].digestPrefix = digests[i].c_str();
        }
    }
}

void clearGameDigests() {
    for (auto& g : games) setGameDigest(g.id, "");
}

}  // namespace testsupport

namespace swfimport {

const SupportedGame* supportedGames(int& count) {
    count = 3;
    return testsupport::games.data();
}

}  // namespace swfimport
