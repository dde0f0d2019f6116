#pragma once
// Tests link this table in place of the releases' one and may point a game at
// the digest of a test file.

#include <string>

namespace testsupport {

// Sets the digest prefix of game `id` ("dk1", "dk2", "dk3"); "" clears it.
void setGameDigest(const std::string& id, const std::string& digestPrefix);
void clearGameDigests();

}  // namespace testsupport
