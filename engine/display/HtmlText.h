#pragma once
// The small HTML subset of the game's text fields: paragraphs with an
// alignment, font tags with a size, colour and face, bold, line breaks and
// the common entities. One field has one style: the first setting of each
// kind wins, and bold holds for the whole field.

#include <cstdint>
#include <string>
#include <string_view>

#include "TextRenderer.h"

namespace engine {

struct HtmlStyle {
    int32_t align = -1;  // -1: not set
    float size = -1;     // -1: not set
    bool bold = false;
    bool hasColor = false;
    Rgba color;
    std::string face;  // empty: not set
};

// The plain text of `input`, with the style its tags set gathered into
// `style`. An unclosed tag cuts the text, unknown tags and entities are
// dropped and kept respectively, and trailing line feeds are removed.
std::string parseHtmlText(std::string_view input, HtmlStyle& style);

// The quoted value of attribute `name` in a tag's text (case-sensitive, the
// first "name=" anywhere); empty when absent or not quoted.
std::string htmlAttribute(std::string_view tag, std::string_view name);

}  // namespace engine
