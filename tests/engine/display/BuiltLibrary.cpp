/*
 * Turns movies built in memory into loaded symbol libraries, symbols first and frame scripts
 * after, and makes box shapes to put in them.
 */
#include "BuiltLibrary.h"

#include <gtest/gtest.h>

#include "IndexedSwf.h"
#include "LogCapture.h"
#include "SwfTags.h"

namespace testsupport {

std::unique_ptr<engine::SymbolLibrary> libraryOf(const SwfBuilder& movie, std::string_view frameScripts) {
    const LogCapture quiet;
    auto library = std::make_unique<engine::SymbolLibrary>();
    const std::vector<uint8_t> symbols = symbolsOf(movie.build());
    // A failed load marks the test failed, yet the library is still returned.
    EXPECT_TRUE(library->loadSymbolsFrom(symbols.data(), symbols.size(), "built movie"));
    library->loadFrameScriptsText(frameScripts);
    return library;
}

SwfTag shapeBox(uint16_t id, int x, int y, int width, int height) {
    // Twips, 20 to a pixel, both x edges before the y edges: x 5, width 10 gives 100 and 300.
    return defineShape(id, swfimport::Rect{x * 20, (x + width) * 20, y * 20, (y + height) * 20});
}

}  // namespace testsupport
