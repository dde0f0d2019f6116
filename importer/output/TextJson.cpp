// text.json: the fonts with their glyph cells, the static texts and the text
// fields.

#include "TextJson.h"

#include <algorithm>

namespace swfimport {
namespace {

constexpr uint16_t kDefineText2 = 33;

// Separators go only between entries, so the JSON gets no trailing comma, and an empty list gives
// an empty string.
std::string joined(const std::vector<std::string>& entries, const char* separator) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += separator;
        out += entries[i];
    }
    return out;
}

std::string boolean(bool value) { return value ? "true" : "false"; }

// R, G, B and, with `alpha`, A bytes as fractions of 255; without it the
// alpha keeps its value.
void readTextColor(const uint8_t* data, uint64_t length, uint64_t& position, bool alpha, double (&color)[4]) {
    for (int i = 0; i < (alpha ? 4 : 3); ++i) color[i] = readByte(data, length, position) / 255.0;
}

// Left, top, right and bottom edges in pixels, from twentieths: 200 becomes 10. Unlike the shapes
// in symbols.bin, no width or height is stored.
std::string boundsList(const Rect& r) {
    return jsonNumbers({r.xMin / 20.0, r.yMin / 20.0, r.xMax / 20.0, r.yMax / 20.0});
}

std::string colorList(const double (&color)[4]) { return jsonNumbers({color[0], color[1], color[2], color[3]}); }

}  // namespace

// JSON keys have to be strings, so id 7 becomes "7" in quotes, followed by the colon.
std::string entryKey(uint16_t id) {
    std::string key = "\"";
    key += std::to_string(id);
    key += "\": ";
    return key;
}

// Reads the bounds, the matrix and the two bit widths shared by all glyphs, then one text record
// after another until a zero flag byte or the end of the tag. A record stores only what its flags
// announce; font, colour, height and y otherwise stay as the record before left them, and each
// JSON record is written with the full set.
std::string staticTextEntry(uint16_t id, const Tag& tag) {
    const uint8_t* data = tag.data;
    const uint64_t length = tag.length;
    // Skips the character id, which the caller passes in.
    uint64_t position = 2;
    const Rect bounds = readRect(data, length, position);
    const Matrix m = readMatrix(data, length, position);
    const int glyphBits = readByte(data, length, position);
    const int advanceBits = readByte(data, length, position);

    // Carried from one record to the next.
    uint16_t font = 0;
    double color[4] = {0, 0, 0, 1};
    double y = 0, height = 0, end = 0;
    std::string records;
    while (position < length) {
        const uint8_t flags = readByte(data, length, position);
        if (flags == 0) break;
        if (flags & 0x08) font = readWord(data, length, position);
        // Only DefineText2 colours carry a fourth byte. Reading one for the older tag would
        // swallow the first byte of the next field.
        if (flags & 0x04) readTextColor(data, length, position, tag.code == kDefineText2, color);
        // Without an x of its own, a record goes on where the last glyph of the one before ended:
        // a start of 100 and advances adding up to 35 make the next x 135.
        double x = end;
        if (flags & 0x01) x = int16_t(readWord(data, length, position)) / 20.0;
        if (flags & 0x02) y = int16_t(readWord(data, length, position)) / 20.0;
        // The height shares the font's flag but is stored after the offsets, so it cannot be read
        // together with the font above.
        if (flags & 0x08) height = readWord(data, length, position) / 20.0;
        // A glyph takes at least one bit of the tag, whatever the sizes
        // claim: a record holds no more glyphs than the rest of the tag can
        // carry, and the tag no more than eight a byte.
        const int fieldBits = std::min(glyphBits, 32) + std::min(advanceBits, 32);
        const int glyphCost = std::max(1, fieldBits);
        // The byte taken off is the glyph count, which is still unread here; the test keeps the
        // unsigned subtraction from wrapping at the end of the tag. With 11 bytes left and 10 bits
        // a glyph, 80 bits remain and at most 8 glyphs are taken, even if the count says 200.
        const uint64_t bitsLeft = position < length ? (length - position - 1) * 8 : 0;
        const int count = int(std::min<uint64_t>(readByte(data, length, position), bitsLeft / uint64_t(glyphCost)));

        BitReader bits{data, length, position, 0};
        std::string glyphs;
        double advances = 0;
        for (int i = 0; i < count; ++i) {
            const uint32_t glyph = bits.ub(glyphBits);
            const double advance = bits.sb(advanceBits) / 20.0;
            // With both widths zero the reads above consume nothing, so one bit is spent here to
            // make each glyph use up some of the tag, as the limit on the count assumes.
            if (fieldBits == 0) bits.ub(1);
            advances += advance;
            if (i) glyphs += ",";
            glyphs += jsonNumbers({double(glyph), advance});
        }
        // Records start on whole bytes, so the unused bits of the last glyph byte are passed over.
        position = bits.align();
        end = x + advances;

        if (!records.empty()) records += ",";
        records += "{\"font\": ";
        records += formatNumber(font) + ", \"height\": " + formatNumber(height) + ", \"color\": " + colorList(color) +
                   ", \"x\": " + formatNumber(x) + ", \"y\": " + formatNumber(y) + ", \"glyphs\": [" + glyphs + "]}";
        // An entry larger than text.json may be is left out whole: no need
        // to read on.
        if (records.size() > kMaxTextJsonSize) break;
    }
    return entryKey(id) + "{\"bounds\": " + boundsList(bounds) +
           ", \"matrix\": " + jsonNumbers({m.a, m.b, m.c, m.d, m.tx, m.ty}) + ", \"records\": [" + records + "]}";
}

// The optional fields follow one another in a fixed order with no markers, and the flags alone
// tell which are there. Each one present must be read even if its value is not kept, or all later
// fields would be taken from the wrong place.
std::string editTextEntry(uint16_t id, const Tag& tag) {
    const uint8_t* data = tag.data;
    const uint64_t length = tag.length;
    uint64_t position = 2;
    const Rect bounds = readRect(data, length, position);
    const uint8_t flags1 = readByte(data, length, position);
    const uint8_t flags2 = readByte(data, length, position);
    const bool hasText = flags1 & 0x80, wordWrap = flags1 & 0x40, multiline = flags1 & 0x20;
    const bool hasColor = flags1 & 0x04, hasMaxLength = flags1 & 0x02, hasFont = flags1 & 0x01;
    const bool hasFontClass = flags2 & 0x80, autoSize = flags2 & 0x40, hasLayout = flags2 & 0x20;
    const bool border = flags2 & 0x08, html = flags2 & 0x02;

    // These values stand in the entry when the tag leaves the field out: font 0, height 12, opaque
    // black, no margins.
    uint16_t font = 0;
    double height = 12;
    double color[4] = {0, 0, 0, 1};
    uint8_t align = 0;
    double left = 0, right = 0, indent = 0, leading = 0;
    if (hasFont) font = readWord(data, length, position);
    // The class name is read only to get past it; a field with just a font class is therefore
    // written with font 0.
    if (hasFontClass) readCString(data, length, position);
    // A field that names its font by class stores a height too.
    if (hasFont || hasFontClass) height = readWord(data, length, position) / 20.0;
    if (hasColor) readTextColor(data, length, position, true, color);
    // The maximum length is passed over and does not reach the JSON.
    if (hasMaxLength) readWord(data, length, position);
    if (hasLayout) {
        align = readByte(data, length, position);
        left = readWord(data, length, position) / 20.0;
        right = readWord(data, length, position) / 20.0;
        indent = readWord(data, length, position) / 20.0;
        // Leading is signed, unlike the margins and the indent: 0xFFEC is -20 and gives -1 pixel.
        leading = int16_t(readWord(data, length, position)) / 20.0;
    }
    // The variable name is stored whether or not it is empty, so it has no flag; the initial text
    // comes after it.
    const std::string variable = readCString(data, length, position);
    const std::string text = hasText ? readCString(data, length, position) : std::string();

    return entryKey(id) + "{\"bounds\": " + boundsList(bounds) + ", \"font\": " + formatNumber(font) +
           ", \"height\": " + formatNumber(height) + ", \"color\": " + colorList(color) +
           ", \"align\": " + formatNumber(align) + ", \"left\": " + formatNumber(left) +
           ", \"right\": " + formatNumber(right) + ", \"indent\": " + formatNumber(indent) +
           ", \"leading\": " + formatNumber(leading) + ", \"wordWrap\": " + boolean(wordWrap) +
           ", \"multiline\": " + boolean(multiline) + ", \"html\": " + boolean(html) +
           ", \"autoSize\": " + boolean(autoSize) + ", \"border\": " + boolean(border) +
           ", \"variable\": " + jsonQuote(variable) +
           ", \"text\": " + jsonQuote(text) + "}";
}

std::string fontEntry(uint16_t id, const FontRecord& font, const GlyphPage& page) {
    // Scales the font's own units to the common em: if font.em is twice kTextEm, an advance of 600
    // becomes 300. font.em must not be zero.
    const double toEm = double(kTextEm) / font.em;
    std::vector<std::string> glyphs;
    // Code, advance and cell at the same index belong to one glyph, so the three lists must share
    // their order. The shorter of codes and cells ends the loop; `advances` is not checked and
    // must reach as far.
    for (size_t i = 0; i < font.codes.size() && i < page.cells.size(); ++i) {
        const GlyphCell& c = page.cells[i];
        // Only the advance is scaled to the em; the cell's position, size and origin are written
        // as the page holds them.
        glyphs.push_back(jsonNumbers({double(font.codes[i]), font.advances[i] * toEm, double(c.x), double(c.y),
                                      double(c.width), double(c.height), c.originX, c.originY}));
    }
    return entryKey(id) + "{\"name\": " + jsonQuote(font.name) + ", \"bold\": " + (font.bold ? "true" : "false") +
           ", \"italic\": " + (font.italic ? "true" : "false") +
           ", \"ascent\": " + formatNumber(font.ascent * toEm) + ", \"descent\": " + formatNumber(font.descent * toEm) +
           ", \"leading\": " + formatNumber(font.leading * toEm) + ", \"glyphs\": [" + joined(glyphs, ",") + "]}";
}

// Expects finished entries that already carry their keys, as the functions above return them, and
// only joins them, one to a line. An empty list leaves an empty object, which is still valid JSON.
std::string textJson(int scale, const std::vector<std::string>& fonts, const std::vector<std::string>& texts,
                     const std::vector<std::string>& edits) {
    std::string text = "{\n\"em\": ";
    text += std::to_string(kTextEm) + ", \"scale\": " + std::to_string(scale) + ",\n\"fonts\": {\n" +
            joined(fonts, ",\n") + "\n},\n\"texts\": {\n" + joined(texts, ",\n") + "\n},\n\"edits\": {\n" +
            joined(edits, ",\n") + "\n}\n}\n";
    return text;
}

}  // namespace swfimport
