#pragma once
// The classes that a game draws into sprite sheets at run time, which the
// importer bakes ahead of time instead.

#include <string>
#include <vector>

namespace swfimport {

// The classes drawn into sprite sheets for a game, in list order; empty for
// games whose sprites are not baked into sheets.
std::vector<std::string> sheetClassList(const std::string& gameId);

}  // namespace swfimport
