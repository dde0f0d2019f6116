#pragma once
// text.json, from which the engine draws every text in the game's own glyph
// pages: the fonts with the cells of their glyphs, the static texts and the
// text fields of the movie.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fonts.h"
#include "JsonWriting.h"

namespace swfimport {

// Units of the em that text.json gives font metrics in.
constexpr int kTextEm = 64;
// The largest text.json written, as the game program reads none larger: a
// game's texts take a small part of it.
constexpr size_t kMaxTextJsonSize = size_t(8) << 20;

// The entries of text.json, each a quoted character id, a colon and an object.
std::string fontEntry(uint16_t id, const FontRecord& font, const GlyphPage& page);
// A static text's entry stops growing once it is larger than kMaxTextJsonSize.
std::string staticTextEntry(uint16_t id, const Tag& tag);
std::string editTextEntry(uint16_t id, const Tag& tag);

// The start of an entry of text.json: the id as a quoted key, a colon and a space.
std::string entryKey(uint16_t id);

// The whole file of the entries, each list in its order, for pages drawn at
// `scale`.
std::string textJson(int scale, const std::vector<std::string>& fonts, const std::vector<std::string>& texts,
                     const std::vector<std::string>& edits);

}  // namespace swfimport
