/*
 * Supplies the table of supported games with digests that tests can change at run time.
 * setGameDigest edits the same array that supportedGames hands out, so a later lookup sees the
 * change.
 */
#include "TestGames.h"

#include <array>

#include "Importer.h"

namespace testsupport {
namespace {

using swfimport::kGameCount;
using swfimport::kGameNames;

std::array<std::string, kGameCount> digests;
std::array<swfimport::SupportedGame, kGameCount> games = [] {
    std::array<swfimport::SupportedGame, kGameCount> rows{};
    for (int i = 0; i < kGameCount; ++i) rows[size_t(i)] = {kGameNames[i].id, kGameNames[i].title, ""};
    return rows;
}();

}  // namespace

void setGameDigest(const std::string& id, const std::string& digestPrefix) {
    for (size_t i = 0; i < games.size(); ++i) {
        if (id == games[i].id) {
            digests[i] = digestPrefix.substr(0, 16);
            // The row points into this string's buffer, which the assignment above may have moved.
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
    count = kGameCount;
    return testsupport::games.data();
}

}  // namespace swfimport
