#pragma once
// framescripts.txt: the timeline actions of a movie's classes, one per line,
// "<class> <frame> <op> <target or -> <number>", grouped by DoABC block in
// file order, then by class name, then in the order the actions were found.

#include <cstddef>
#include <string>
#include <vector>

#include "Abc.h"
#include "Swf.h"

namespace swfimport {

// Appends a line per action. An action whose class name or target could not
// be read back as one field (empty class, white space, longer than 255
// bytes) is left out and added to `skipped`.
void appendFrameScriptLines(std::string& text, const Abc::FrameScripts& scripts, size_t& skipped);

// The whole file for the parsed bytecode blocks of a movie, in file order,
// the traces' work taken from `budget`. Adds the statements it could not
// express to `skipped`.
std::string frameScriptsText(const std::vector<Abc>& blocks, size_t& skipped, BytecodeBudget& budget);
// The same from the movie's bytecode tags; blocks that do not parse add nothing.
std::string frameScriptsText(const std::vector<Tag>& abcTags, size_t& skipped);

}  // namespace swfimport
