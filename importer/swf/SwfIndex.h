#pragma once
// The index of a loaded SWF: every character by kind, the exported class
// names and the bytecode blocks. The other readers of the importer find the
// file's contents through it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CharacterKind.h"
#include "Swf.h"

namespace swfimport {

// The kind of character that a tag code defines, or 0 for a tag that
// defines none.
uint8_t characterKindOfTag(uint16_t code);

struct SwfIndex {
    std::map<uint16_t, uint8_t> kinds;        // character id -> CharacterKind
    std::map<uint16_t, Tag> tags;             // character id -> defining tag (body starts with the id)
    std::map<std::string, uint16_t> classes;  // exported class name -> character id; 0 is the main timeline
    std::vector<Tag> abcTags;                 // DoABC and DoABC2, in file order
};

// Walks the top-level tags; the tags point into `swf.bytes`, which must
// outlive the index.
SwfIndex indexSwf(const Swf& swf);

}  // namespace swfimport
