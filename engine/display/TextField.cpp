// Text fields: the field's text read as HTML when it is some, broken into
// lines at line ends and, with word wrap, at the last space that fits, and
// placed in the field's box by its alignment. Fields are laid out afresh
// every time they are drawn.

#include <cstdint>

#include "HtmlText.h"
#include "TextRenderer.h"

namespace engine {
namespace {

using Chars = std::vector<std::pair<uint32_t, float>>;

float widthOf(const Chars& chars) {
    float width = 0;
    for (const auto& [code, advance] : chars) width += advance;
    return width;
}

}  // namespace

FieldLayout TextRenderer::layoutField(uint16_t id, const std::string* text, const ColorTransform& colorTransform) {
    FieldLayout layout;
    const auto found = edits.find(id);
    if (found == edits.end()) return layout;
    const TextField& field = found->second;

    std::string shown = text ? *text : field.text;
    HtmlStyle style;
    if (field.html || (!shown.empty() && shown.front() == '<')) shown = parseHtmlText(shown, style);
    bool bold = style.bold;
    if (!bold)
        if (const auto own = fonts.find(field.font); own != fonts.end()) bold = own->second.bold;
    Font* font = findFont(field.font, style.face, bold);
    if (!font || shown.empty()) return layout;

    const float size = style.size > 0 ? style.size : field.height;
    const int32_t align = style.align >= 0 ? style.align : field.align;
    layout.font = font;
    layout.size = size;
    layout.color = applyColorTransform(style.hasColor ? style.color : field.color, colorTransform);

    // Each line end ends a line, so CR LF leaves an empty line between.
    const float available = field.xMax - field.xMin - 4 - field.left - field.right;
    std::vector<Chars> lines;
    Chars pending;
    float running = 0;
    size_t space = SIZE_MAX;  // the latest space in `pending`
    for (uint32_t code : utf8Decode(shown)) {
        if (code == '\n' || code == '\r') {
            lines.push_back(std::move(pending));
            pending.clear();
            running = 0;
            space = SIZE_MAX;
            continue;
        }
        const float advance = drawGlyph(*font, code, 0, 0, size, Affine{}, layout.color, false);
        pending.emplace_back(code, advance);
        if (!field.wordWrap) continue;
        if (code == ' ') space = pending.size() - 1;
        running += advance;
        if (running > available && space != SIZE_MAX) {
            // A word wider than the box with no space before it stays whole.
            lines.emplace_back(pending.begin(), pending.begin() + std::ptrdiff_t(space));
            pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(space) + 1);
            running = widthOf(pending);
            space = SIZE_MAX;
        }
    }
    lines.push_back(std::move(pending));

    const float k = size / em;
    float baseline = field.yMin + 2 + k * font->ascent;
    const float lineStep = (font->ascent + font->descent + font->leading) * k + field.leading;
    for (size_t i = 0; i < lines.size(); ++i) {
        FieldLine line;
        line.width = widthOf(lines[i]);
        line.x = field.xMin + 2 + field.left + (i == 0 ? field.indent : 0);
        if (align == 1)
            line.x += available - line.width;
        else if (align == 2)
            line.x += (available - line.width) * 0.5f;
        line.baseline = baseline;
        line.chars = std::move(lines[i]);
        layout.lines.push_back(std::move(line));
        baseline += lineStep;
    }
    return layout;
}

void TextRenderer::renderField(uint16_t id, const std::string* text, const Affine& transform,
                               const ColorTransform& colorTransform) {
    const FieldLayout layout = layoutField(id, text, colorTransform);
    if (!layout.font) return;
    for (const FieldLine& line : layout.lines) {
        float x = line.x;
        for (const auto& [code, advance] : line.chars)
            x += drawGlyph(*layout.font, code, x, line.baseline, layout.size, transform, layout.color, true);
    }
}

}  // namespace engine
