#pragma once
// A movie loaded and indexed in one step; a movie that does not load fails
// the calling test and comes back empty.

#include <cstdint>
#include <vector>

#include "Swf.h"
#include "SwfIndex.h"

namespace testsupport {

struct IndexedSwf {
    swfimport::Swf swf;
    swfimport::SwfIndex index;  // points into swf.bytes
};

IndexedSwf indexedSwf(const std::vector<uint8_t>& file);

// The symbols.bin that the importer writes for a movie: how engine tests
// build symbol libraries from movies made with SwfBuilder.
std::vector<uint8_t> symbolsOf(const std::vector<uint8_t>& file);

}  // namespace testsupport
