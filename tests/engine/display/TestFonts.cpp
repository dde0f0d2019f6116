/*
 * Writes test fonts and text fields out as the JSON text that a text store loads, by joining
 * strings and not through a JSON library. Small helpers for numbers, quoting and booleans feed one
 * writer for a font and one for a field, and textJson joins their entries under the fonts, texts
 * and edits keys. blockFont makes fonts whose glyphs share a single cell, and whitePage the image
 * those cells are cut from.
 */
#include "TestFonts.h"

#include <cstdio>

namespace testsupport {
namespace {

// %g keeps six significant digits, so 0.1f comes out as 0.1 where to_string would give 0.100000.
// Values must be finite, since inf and nan are no JSON numbers.
std::string num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}

// The uint8_t cast matters where char is signed: without it UTF-8 bytes from 0x80 up would count
// as below 0x20 and be escaped one by one.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uint8_t(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(uint8_t(c)));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string boolean(bool b) { return b ? "true" : "false"; }

template <typename T, typename Write>
std::string joined(const std::vector<T>& items, Write&& write) {
    std::string out;
    for (const T& item : items) out += (out.empty() ? "" : ",\n") + write(item);
    return out;
}

std::string fontText(const FontEntry& f) {
    std::string glyphs;
    for (const GlyphEntry& g : f.glyphs) {
        if (!glyphs.empty()) glyphs += ",";
        glyphs += "[" + std::to_string(g.code) + "," + num(g.advance) + "," + num(g.cellX) + "," + num(g.cellY) +
                  "," + num(g.cellWidth) + "," + num(g.cellHeight) + "," + num(g.originX) + "," + num(g.originY) +
                  "]";
    }
    return "\"" + std::to_string(f.id) + "\": {\"name\": " + quoted(f.name) + ", \"bold\": " + boolean(f.bold) +
           ", \"italic\": false, \"ascent\": " + num(f.ascent) + ", \"descent\": " + num(f.descent) +
           ", \"leading\": " + num(f.leading) + ", \"glyphs\": [" + glyphs + "]}";
}

std::string fieldText(const FieldEntry& f) {
    return "\"" + std::to_string(f.id) + "\": {\"bounds\": [" + num(f.xMin) + "," + num(f.yMin) + "," + num(f.xMax) +
           "," + num(f.yMax) + "], \"font\": " + std::to_string(f.font) + ", \"height\": " + num(f.height) +
           ", \"color\": [" + num(f.color[0]) + "," + num(f.color[1]) + "," + num(f.color[2]) + "," +
           num(f.color[3]) + "], \"align\": " + std::to_string(f.align) + ", \"left\": " + num(f.left) +
           ", \"right\": " + num(f.right) + ", \"indent\": " + num(f.indent) + ", \"leading\": " + num(f.leading) +
           ", \"wordWrap\": " + boolean(f.wordWrap) + ", \"multiline\": true, \"html\": " + boolean(f.html) +
           ", \"autoSize\": false, \"border\": " + boolean(f.border) + ", \"variable\": \"\", \"text\": " +
           quoted(f.text) + "}";
}

}  // namespace

FontEntry blockFont(uint16_t id, const std::string& name, const std::string& codes, float advance, float width,
                    float height) {
    FontEntry font;
    font.id = id;
    font.name = name;
    // A glyph's index is its place in codes, which is how static texts refer to it. An origin of
    // (0, height) puts the cell's bottom on the baseline.
    for (char c : codes) font.glyphs.push_back({uint8_t(c), advance, 0, 0, width, height, 0, height});
    return font;
}

std::string textJson(const std::vector<FontEntry>& fonts, const std::vector<FieldEntry>& fields,
                     const std::vector<std::string>& texts) {
    // Static texts go in as given, so they must already be whole JSON members.
    return "{\n\"em\": 64, \"scale\": 2,\n\"fonts\": {\n" + joined(fonts, fontText) + "\n},\n\"texts\": {\n" +
           joined(texts, [](const std::string& t) { return t; }) + "\n},\n\"edits\": {\n" +
           joined(fields, fieldText) + "\n}\n}\n";
}

RgbaImage whitePage(int width, int height) { return RgbaImage(width, height, {255, 255, 255, 255}); }

}  // namespace testsupport
