// Text fields: the field's text read as HTML when it is some, broken into
// lines at line ends and, with word wrap, at the last space that fits, and
// placed in the field's box by its alignment. Fields are laid out afresh
// every time they are drawn.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "HtmlText.h"
#include "RenderContext.h"
#include "TextRenderer.h"

namespace engine {
namespace {

using Chars = std::vector<std::pair<uint32_t, float>>;

float widthOf(const Chars& chars) {
    float width = 0;
    for (const auto& [code, advance] : chars) width += advance;
    return width;
}

// A rectangle of drawing units filled with one colour.
void fill(SDL_Renderer* renderer, const Affine& transform, const Quad& box, const Rgba& color) {
    drawQuad(renderer, nullptr, transform, box, color.red, color.green, color.blue, color.alpha);
}

}  // namespace

void TextRenderer::drawFieldBox(const TextField& field, const Affine& transform,
                                const ColorTransform& colorTransform) const {
    const Rgba background = applyColorTransform(Rgba{1, 1, 1, 1}, colorTransform);
    const Rgba border = applyColorTransform(Rgba{0, 0, 0, 1}, colorTransform);
    float unitX = 1, unitY = 1;
    pixelsPerUnit(renderer, unitX, unitY);
    if (transform.b != 0 || transform.c != 0 || !(transform.a > 0) || !(transform.d > 0)) {
        // Turned or mirrored: the box and a border of one pixel's width
        // drawn along its sides.
        const float scale = std::sqrt(std::fabs(transform.a * transform.d - transform.b * transform.c));
        if (!(scale > 0)) return;
        const float t = 1 / (scale * std::max(unitX, unitY));
        fill(renderer, transform, Quad{field.xMin, field.yMin, field.xMax, field.yMax}, background);
        for (const Quad& side : {Quad{field.xMin, field.yMin, field.xMax, field.yMin + t},
                                 Quad{field.xMin, field.yMax - t, field.xMax, field.yMax},
                                 Quad{field.xMin, field.yMin, field.xMin + t, field.yMax},
                                 Quad{field.xMax - t, field.yMin, field.xMax, field.yMax}})
            fill(renderer, transform, side, border);
        return;
    }
    // Upright: the border stands on whole pixels, as a Flash player draws
    // it, the corners on the pixels nearest them (halves upwards and to the
    // left): the top and left sides reach the far corners, the right and
    // bottom ones stop a pixel short.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    transform.map(field.xMin, field.yMin, x0, y0);
    transform.map(field.xMax, field.yMax, x1, y1);
    const float l = pixelEdge(x0, unitX), t = pixelEdge(y0, unitY), r = pixelEdge(x1, unitX),
                b = pixelEdge(y1, unitY);
    const Affine toPixels{1 / unitX, 0, 0, 1 / unitY, 0, 0};
    fill(renderer, toPixels, Quad{l, t, r + 1, b + 1}, background);
    for (const Quad& side : {Quad{l, t, r + 1, t + 1}, Quad{l, t, l + 1, b + 1}, Quad{r, t, r + 1, b},
                             Quad{l, b, r, b + 1}})
        fill(renderer, toPixels, side, border);
}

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

DigestBounds TextRenderer::fieldBounds(uint16_t id, const std::string* text, const Affine& transform) {
    const auto found = edits.find(id);
    if (found == edits.end()) return {};
    const TextField& field = found->second;
    // A digest pass asks at every step: a field is laid out again only when its text changed.
    const std::string& shown = text ? *text : field.text;
    auto [extent, made] = fieldExtents_.try_emplace(id);
    if (made || extent->second.text != shown) {
        DigestBounds bounds;
        if (field.border) bounds = DigestBounds{field.xMin, field.yMin, field.xMax, field.yMax};
        const FieldLayout layout = layoutField(id, text, ColorTransform{});
        if (layout.font)
            for (const FieldLine& line : layout.lines)
                bounds.cover(lineBounds(Affine{}, line.x, line.x + line.width, line.baseline, layout.size));
        extent->second = {shown, bounds};
    }
    const DigestBounds& b = extent->second.bounds;
    return b.empty() ? DigestBounds{} : boundsOf(transform, b.minX, b.minY, b.maxX, b.maxY);
}

void TextRenderer::renderField(uint16_t id, const std::string* text, const Affine& transform,
                               const ColorTransform& colorTransform) {
    if (const auto found = edits.find(id); found != edits.end() && found->second.border)
        drawFieldBox(found->second, transform, colorTransform);
    const FieldLayout layout = layoutField(id, text, colorTransform);
    if (!layout.font) return;
    for (const FieldLine& line : layout.lines) {
        float x = line.x;
        for (const auto& [code, advance] : line.chars)
            x += drawGlyph(*layout.font, code, x, line.baseline, layout.size, transform, layout.color, true);
    }
}

}  // namespace engine
