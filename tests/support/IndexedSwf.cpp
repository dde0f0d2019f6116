/*
 * Loads a movie from bytes and indexes it, and from that writes its symbol library.
 */
#include "IndexedSwf.h"

#include <gtest/gtest.h>

#include "SymbolsWriter.h"

namespace testsupport {

IndexedSwf indexedSwf(const std::vector<uint8_t>& file) {
    IndexedSwf loaded;
    std::string error;
    if (!loaded.swf.load(file, error)) {
        // This records a failure without ending the test, so symbolsOf still goes on to
        // writeSymbols.
        ADD_FAILURE() << "the movie does not load: " << error;
        return loaded;
    }
    loaded.index = swfimport::indexSwf(loaded.swf);
    return loaded;
}

std::vector<uint8_t> symbolsOf(const std::vector<uint8_t>& file) {
    const IndexedSwf movie = indexedSwf(file);
    return swfimport::writeSymbols(movie.swf, movie.index);
}

}  // namespace testsupport
