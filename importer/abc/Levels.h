#pragma once
// levels.xml: the game keeps the text of all its levels packed into a
// lossless bitmap, one pixel per piece of text, with the colour of a pixel
// naming the piece through two static tables of its class
// dumoGame.data.LevelData.

#include <string>

#include "Abc.h"
#include "SwfIndex.h"

namespace swfimport {

// The level text from the movie's parsed bytecode blocks, their evaluation's work taken from `budget`, or an empty
// string with the reason in `error` (left alone when the text is empty only because the bitmap is).
std::string decodeLevels(const SwfIndex& index, const std::vector<Abc>& blocks, BytecodeBudget& budget,
                         std::string& error);
// The same with the movie's bytecode parsed for this call.
std::string decodeLevels(const SwfIndex& index, std::string& error);

}  // namespace swfimport
