#pragma once
// Symbol libraries of movies built in memory, loaded the way the game loads
// an imported one: the importer's symbols.bin of the movie, and frame scripts
// in the text form of framescripts.txt.

#include <memory>
#include <string_view>

#include "SwfBuilder.h"
#include "SymbolLibrary.h"

namespace testsupport {

std::unique_ptr<engine::SymbolLibrary> libraryOf(const SwfBuilder& movie, std::string_view frameScripts = {});

// A DefineShape filling the box (x, y, width, height) given in pixels.
SwfTag shapeBox(uint16_t id, int x, int y, int width, int height);

}  // namespace testsupport
