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

}  // namespace testsupport
