/*
 * Loads an imported game's fonts, static texts and text fields from text.json, then measures and
 * draws text as tinted quads cut from one picture page per font. The tables are filled by a load
 * or taken from another renderer, which has to come first because it sets the renderer and the
 * directory that pages need. Pages load at first use through glyphPage, which charges their bytes
 * to a budget and gives it a way to drop them again. Drawing goes from a string or record to
 * single glyphs, each moving a pen by its advance, and strings are measured by the same code with
 * drawing off. Measured extents are kept by id until the tables are cleared.
 */
#include "TextRenderer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>

#include <SDL3/SDL.h>

#include "ImageFile.h"
#include "Json.h"
#include "Numbers.h"
#include "Paths.h"
#include "RenderContext.h"

namespace engine {
namespace {

// A JSON number as a float; values beyond a float's range become its largest.
float narrow(double v) { return std::isfinite(v) ? float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))) : float(v); }

// A member read as a number: its own number when present (0 for a value of
// another type), `absent` when missing.
float number(const JsonValue& object, std::string_view key, float absent) {
    const JsonValue* v = object.find(key);
    return v ? narrow(v->number) : absent;
}

bool flag(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.find(key);
    return v && v->boolean;
}

std::string text(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.find(key);
    return v ? v->text.str() : std::string();
}

// The first four numbers of a list of at least four, else opaque black.
Rgba color(const JsonValue& object) {
    const JsonValue* v = object.find("color");
    if (!v || v->items.size() < 4) return Rgba{};
    return {narrow(v->items[0].number), narrow(v->items[1].number), narrow(v->items[2].number),
            narrow(v->items[3].number)};
}

// Looks at no more than the items there are, so a list shorter than `count` can pass; callers
// check the size themselves before they index.
bool allNumbers(const CompactList<JsonValue>& items, size_t count) {
    return std::all_of(items.begin(), items.begin() + std::ptrdiff_t(std::min(count, items.size())),
                       [](const JsonValue& v) { return v.type == JsonType::Number; });
}

// A member key of "fonts", "texts" or "edits": a character id in decimal.
std::optional<uint16_t> characterId(const std::string& key) {
    uint16_t id = 0;
    // The whole key has to be used up: "12" gives 12, while "12a" stops early and "70000"
    // overflows 16 bits, and both give no id.
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return id;
}

// A glyph's code as a map key; codes that are no character code are not mapped.
std::optional<uint32_t> codeOf(float code) {
    const float c = std::trunc(code);
    // Written as a negated range so that NaN fails too. The upper limit is 2^32, the first value a
    // uint32_t cannot hold, which makes the cast below well defined.
    if (!(c >= 0 && c < 4294967296.0f)) return std::nullopt;
    return uint32_t(c);
}

// A missing table counts as an empty one, and entries whose key is no id are passed over without a
// log. The keys "7" and "07" both mean id 7; the callers overwrite, so the one visited later
// stays.
template <typename Read>
void forEachEntry(const JsonValue& root, std::string_view table, Read&& read) {
    const JsonValue* entries = root.find(table);
    if (!entries) return;
    for (const auto& [key, value] : entries->members)
        if (const std::optional<uint16_t> id = characterId(key)) read(*id, value);
}

// Missing metrics become 0, and a glyph row that is short or holds something other than numbers is
// left out without giving up the font.
Font readFont(const JsonValue& entry) {
    Font font;
    font.name = text(entry, "name");
    font.bold = flag(entry, "bold");
    font.italic = flag(entry, "italic");
    font.ascent = number(entry, "ascent", 0);
    font.descent = number(entry, "descent", 0);
    font.leading = number(entry, "leading", 0);
    if (const JsonValue* glyphs = entry.find("glyphs")) {
        for (const JsonValue& g : glyphs->items) {
            if (g.items.size() < 8 || !allNumbers(g.items, 8)) continue;
            float f[8];
            for (size_t i = 0; i < 8; ++i) f[i] = narrow(g.items[i].number);
            font.glyphs.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
            // The map holds an index and not a pointer, because the glyph list may still move as
            // it grows. When two rows share a code the later one is found by code, but the earlier
            // stays in the list, where static texts can reach it by index. A row without a usable
            // code is likewise reachable only by index.
            if (const std::optional<uint32_t> code = codeOf(f[0]))
                font.codeMap[*code] = uint32_t(font.glyphs.size() - 1);
        }
    }
    return font;
}

// The matrix is taken whole or not at all: unless the list has exactly six numbers, it keeps its
// default.
StaticText readStaticText(const JsonValue& entry) {
    StaticText t;
    if (const JsonValue* m = entry.find("matrix"); m && m->items.size() == 6 && allNumbers(m->items, 6)) {
        const auto& v = m->items;
        t.matrix = {narrow(v[0].number), narrow(v[1].number), narrow(v[2].number),
                    narrow(v[3].number), narrow(v[4].number), narrow(v[5].number)};
    }
    const JsonValue* records = entry.find("records");
    if (!records) return t;
    for (const JsonValue& r : records->items) {
        TextRecord record;
        // A missing font means id 0. The fallback of -1 lies outside the ids, and renderStatic
        // skips such a record.
        record.font = toInteger<int32_t>(number(r, "font", 0), -1);
        record.height = number(r, "height", 0);
        record.color = color(r);
        record.x = number(r, "x", 0);
        record.y = number(r, "y", 0);
        // Each pair is an index into the font's glyph list and the advance to the next glyph. The
        // advance comes from the file, so static text is spaced without asking the font.
        if (const JsonValue* glyphs = r.find("glyphs"))
            for (const JsonValue& g : glyphs->items)
                if (g.items.size() == 2 && allNumbers(g.items, 2))
                    record.glyphs.emplace_back(toInteger<int32_t>(g.items[0].number, -1), narrow(g.items[1].number));
        t.records.push_back(std::move(record));
    }
    return t;
}

// Bounds need exactly four numbers, otherwise they keep their defaults. The height falls back to
// 12 only when it is missing; a value of another type reads as 0.
TextField readField(const JsonValue& entry) {
    TextField f;
    if (const JsonValue* b = entry.find("bounds"); b && b->items.size() == 4 && allNumbers(b->items, 4)) {
        f.xMin = narrow(b->items[0].number);
        f.yMin = narrow(b->items[1].number);
        f.xMax = narrow(b->items[2].number);
        f.yMax = narrow(b->items[3].number);
    }
    f.font = toInteger<uint16_t>(number(entry, "font", 0));
    f.height = number(entry, "height", 12);
    f.color = color(entry);
    f.align = toInteger<int32_t>(number(entry, "align", 0));
    f.left = number(entry, "left", 0);
    f.right = number(entry, "right", 0);
    f.indent = number(entry, "indent", 0);
    f.leading = number(entry, "leading", 0);
    f.wordWrap = flag(entry, "wordWrap");
    f.multiline = flag(entry, "multiline");
    f.html = flag(entry, "html");
    f.border = flag(entry, "border");
    f.text = text(entry, "text");
    return f;
}

// A scale factor of the file: a positive finite number, else the default.
float positive(float value, float otherwise) { return std::isfinite(value) && value > 0 ? value : otherwise; }

// The ways drawGlyph can build a character out of glyphs that the font does have.
enum class Mark { Acute, Tilde, Diaeresis, UpsideDown };

// A character that can be built, the character whose glyph serves as its body, and what is done to
// that body.
struct Composed {
    uint32_t code, base;
    Mark mark;
};

// Character codes are Unicode: 233, for example, is an e with an acute accent. A font's own glyph,
// or one from a larger font of the same name, is preferred, so this table is the last resort.
constexpr Composed kComposed[] = {
    {225, 'a', Mark::Acute},     {233, 'e', Mark::Acute},     {237, 'i', Mark::Acute},
    {243, 'o', Mark::Acute},     {250, 'u', Mark::Acute},     {193, 'A', Mark::Acute},
    {201, 'E', Mark::Acute},     {205, 'I', Mark::Acute},     {211, 'O', Mark::Acute},
    {218, 'U', Mark::Acute},     {241, 'n', Mark::Tilde},     {209, 'N', Mark::Tilde},
    {252, 'u', Mark::Diaeresis}, {220, 'U', Mark::Diaeresis}, {191, '?', Mark::UpsideDown},
    {161, '!', Mark::UpsideDown},
};

// The glyphs used as marks: the apostrophe for the acute, the small tilde, and the full stop twice
// for the diaeresis. If the font lacks one, the letter is drawn without its mark.
constexpr uint32_t kApostrophe = 39, kSmallTilde = 732, kFullStop = 46;

// ASCII is enough here, since only base characters of the table above are tested.
bool isCapital(uint32_t code) { return code >= 'A' && code <= 'Z'; }

}  // namespace

// The pointer leads into the font's glyph list, so it holds only until that list changes.
const Glyph* Font::find(uint32_t code) const {
    const auto found = codeMap.find(code);
    return found == codeMap.end() ? nullptr : &glyphs[found->second];
}

TextRenderer::~TextRenderer() { destroyPages(); }

// Destroys the textures through the raw pointers in the fonts, so it has to run before the font
// table is cleared. It leaves pageTried set: a font that stayed in the table would not load its
// page again.
void TextRenderer::destroyPages() {
    for (auto& [id, font] : fonts) {
        if (font.page) SDL_DestroyTexture(font.page);
        font.page = nullptr;
    }
    pageCharges_.clear();
    givenPages_.clear();
}

// Unlike destroyPages, this clears pageTried, so the next glyphPage call loads the page anew. It
// does nothing to a texture that is not there, but the charge entry goes in either case.
void TextRenderer::dropPage(uint16_t id) {
    const auto found = fonts.find(id);
    if (found != fonts.end() && found->second.page) {
        SDL_DestroyTexture(found->second.page);
        found->second.page = nullptr;
        found->second.pageTried = false;
    }
    pageCharges_.erase(id);
}

// The kept extents have to go with the tables: they are found by id alone, and the next game may
// use the same id for another text.
void TextRenderer::releaseTextures() {
    destroyPages();
    fonts.clear();
    texts.clear();
    edits.clear();
    fieldExtents_.clear();
    staticExtents_.clear();
}

// Only a device reset makes the pages anew, and only those that were loaded. Dropping comes first,
// since glyphPage returns at once while a page is set.
void TextRenderer::recover(RenderReset reset) {
    if (reset != RenderReset::Device) return;
    for (auto& [id, font] : fonts) {
        if (!font.page) continue;
        dropPage(id);
        glyphPage(id);
    }
}

bool TextRenderer::load(SDL_Renderer* r, const std::string& dir) { return read(r, dir, false); }

// Fonts alone: the static text and field tables end up empty, because only the members for fonts
// are picked from the file.
bool TextRenderer::loadFonts(SDL_Renderer* r, const std::string& dir) { return read(r, dir, true); }

// Pages already loaded come along as textures, so `r` has to be the renderer they were made with.
// The other renderer is left without fonts, texts and fields.
void TextRenderer::takeFonts(SDL_Renderer* r, TextRenderer& from) {
    // Own textures are destroyed before the font table is replaced; otherwise the assignment would
    // lose the only pointers to them.
    releaseTextures();
    renderer = r;
    // Page paths and glyph sizes are worked out from these three values, so they have to travel
    // with the fonts.
    directory = from.directory;
    em = from.em;
    scale = from.scale;
    fonts = std::move(from.fonts);
    from.releaseTextures();
}

// Call this after loading: reading the file sets the renderer used here and discards the pages
// given earlier. A second page for the same id replaces the first. glyphPage finishes the decoding
// when the font is first needed.
void TextRenderer::givePage(uint16_t id, EncodedImage page) {
    givenPages_.insert_or_assign(id, std::make_unique<TextureDecode>(renderer, std::move(page)));
}

// Everything is reset before the file is opened, so a failed read leaves empty tables and default
// factors instead of the previous game's.
bool TextRenderer::read(SDL_Renderer* r, const std::string& dir, bool fontsOnly) {
    releaseTextures();
    em = 64;
    scale = 1;
    renderer = r;
    directory = dir;

    const std::string path = dir + "/text.json";
    std::string content;
    switch (loadFile(path, kMaxTextFileSize, content)) {
    case LoadResult::Missing:
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Text: %s missing (import the game again)", shownPath(path).c_str());
        return false;
    case LoadResult::Unreadable:
    case LoadResult::TooLarge:
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", shownPath(path).c_str(), SDL_GetError());
        return false;
    case LoadResult::Ok: break;
    }
    JsonValue root;
    std::string why;
    if (!(fontsOnly ? parseJsonMembers(content, {"em", "scale", "fonts"}, root, &why)
                    : parseJson(content, root, &why))) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s (import the game again)", shownPath(path).c_str(),
                    why.c_str());
        return false;
    }

    // Both factors are divisors when a glyph is sized, so zero, negative and non-finite values are
    // replaced here once instead of being tested at each glyph.
    em = positive(number(root, "em", 64), 64);
    scale = positive(number(root, "scale", 1), 1);
    forEachEntry(root, "fonts", [&](uint16_t id, const JsonValue& v) { fonts.insert_or_assign(id, readFont(v)); });
    forEachEntry(root, "texts", [&](uint16_t id, const JsonValue& v) { texts.insert_or_assign(id, readStaticText(v)); });
    forEachEntry(root, "edits", [&](uint16_t id, const JsonValue& v) { edits.insert_or_assign(id, readField(v)); });
    SDL_Log("Text: %zu fonts, %zu static texts, %zu text fields", fonts.size(), texts.size(), edits.size());
    return true;
}

// Null only for an unknown id. A font whose page cannot be had is still returned, with a null
// page, so its text can be measured though nothing is drawn.
Font* TextRenderer::glyphPage(uint16_t id) {
    const auto found = fonts.find(id);
    if (found == fonts.end()) return nullptr;
    Font& font = found->second;
    PageCharge& held = pageCharges_[id];
    if (font.page) {
        held.charge.touch();
        return &font;
    }
    // One failed try is final, which keeps a broken picture from being read and logged again for
    // each glyph. The exception is a page refused for want of budget: it is tried again once the
    // bytes it asked for would fit.
    if (font.pageTried && !(held.refusedBytes && roomIn(budget_, held.refusedBytes))) return &font;
    font.pageTried = true;
    const std::string path = pagePath(id);
    // What decoding the page holds at its peak, at once.
    PictureCharge charge{budget_, [this, id] {
                             // What runs when the budget takes the page back. Since dropPage
                             // clears pageTried, the page can return at its next use.
                             dropPage(id);
                             return true;
                         }};
    int width = 0, height = 0;
    // A given page is taken out of the table and so serves once; if it is refused or later
    // dropped, the next try reads the file.
    if (const auto given = givenPages_.find(id); given != givenPages_.end()) {
        const std::unique_ptr<TextureDecode> decode = std::move(given->second);
        givenPages_.erase(given);
        width = decode->width();
        height = decode->height();
        charge.copies = decode->copies();
        const size_t bytes = pixelBytes(width, height) * size_t(charge.copies);
        if (chargeTo(charge.budget, charge.charge, bytes, path, charge.evict)) {
            // What was drawn before this text is drawn while the page is
            // decoded, not after, when the frame is presented.
            SDL_FlushRenderer(renderer);
            font.page = decode->finish();
        } else {
            charge.refusedBytes = bytes;
        }
    } else if (EncodedImage image; readImageFile(path, image)) {
        width = image.width;
        height = image.height;
        charge.copies = decodedCopies(renderer, image);
        if (chargePicture(image, charge)) font.page = decodeImageTexture(renderer, image);
    }
    // The size of a refusal is remembered for the retry test above. It also keeps the warning
    // below for real failures, as a full budget is no error of the picture.
    held.refusedBytes = charge.refusedBytes;
    if (font.page) {
        // Decoding is over, so the charge goes from all copies down to the one picture that stays:
        // at two copies, half the bytes are given back. It is moved to the font's entry only now,
        // so a failed load leaves no charge there.
        charge.charge.shrink(pixelBytes(width, height));
        held.charge = std::move(charge.charge);
    } else if (!held.refusedBytes)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Text: cannot load %s: %s", shownPath(path).c_str(), SDL_GetError());
    return &font;
}

// A scale of 2 and id 7 give fonts/2x/7.png under the game's directory.
std::string TextRenderer::pagePath(uint16_t id) const {
    return directory + "/fonts/" + std::to_string(toInt(scale)) + "x/" + std::to_string(id) + ".png";
}

// The fullest font of exactly that name, and the lowest id among equals, so the choice does not
// depend on the order of the map. With 90 glyphs in fonts 3 and 8 and 40 in font 5, the answer is
// 3. Fonts without glyphs do not count.
std::optional<uint16_t> TextRenderer::fontIdByName(std::string_view name) const {
    const std::pair<const uint16_t, Font>* best = nullptr;
    for (const auto& entry : fonts) {
        const Font& font = entry.second;
        if (font.name != name || font.glyphs.empty()) continue;
        if (!best || font.glyphs.size() > best->second.glyphs.size() ||
            (font.glyphs.size() == best->second.glyphs.size() && entry.first < best->first))
            best = &entry;
    }
    if (!best) return std::nullopt;
    return best->first;
}

Font* TextRenderer::fontByName(std::string_view name) {
    const std::optional<uint16_t> id = fontIdByName(name);
    return id ? glyphPage(*id) : nullptr;
}

// Prefers the field's own font when name and boldness fit, then another of that name, and last the
// own font even if neither fits. An empty name stands for the own font's name. The result is null
// only if the id is unknown and no other font matched.
Font* TextRenderer::findFont(uint16_t id, std::string name, bool bold) {
    Font* own = glyphPage(id);
    if (own && name.empty()) name = own->name;
    if (own && own->name == name && own->bold == bold) return own;
    // The lowest id of the fonts of that name with glyphs, of that boldness first.
    std::optional<uint16_t> sameBold, anyBold;
    for (const auto& [fontId, font] : fonts) {
        if (font.name != name || font.glyphs.empty()) continue;
        if (font.bold == bold && (!sameBold || fontId < *sameBold)) sameBold = fontId;
        if (!anyBold || fontId < *anyBold) anyBold = fontId;
    }
    if (sameBold) return glyphPage(*sameBold);
    if (anyBold) return glyphPage(*anyBold);
    return own;
}

void TextRenderer::drawGlyphQuad(const Font& font, const Glyph& glyph, float x, float y, float size,
                                 const Affine& transform, const Rgba& c) const {
    // Blank glyphs have no cell. The advance is counted by the callers, so leaving here does not
    // shift the text that follows.
    if (!font.page || !(glyph.cellWidth > 0)) return;
    float pageWidth = 0, pageHeight = 0;
    SDL_GetTextureSize(font.page, &pageWidth, &pageHeight);
    // Turns page pixels into drawing units. With em 64, scale 2 and size 32 it is 0.25, so a cell
    // 40 pixels wide covers 10 units. The glyph's origin inside its cell is laid on x, y.
    const float k = size / em / scale;
    const float left = x - k * glyph.originX, top = y - k * glyph.originY;
    const Quad quad{left,
                    top,
                    left + k * glyph.cellWidth,
                    top + k * glyph.cellHeight,
                    glyph.cellX / pageWidth,
                    glyph.cellY / pageHeight,
                    (glyph.cellX + glyph.cellWidth) / pageWidth,
                    (glyph.cellY + glyph.cellHeight) / pageHeight};
    drawQuad(renderer, font.page, transform, quad, c.red, c.green, c.blue, c.alpha);
}

// Returns the advance whether or not it draws, so measuring and drawing agree. The glyph is sought
// in the font, then in the fullest font of the same name, then built from a letter and a mark. A
// character that none of these yields has no width and leaves no gap.
float TextRenderer::drawGlyph(const Font& font, uint32_t code, float x, float y, float size, const Affine& transform,
                              const Rgba& c, bool draw) {
    const float k = size / em;
    if (const Glyph* glyph = font.find(code)) {
        if (draw) drawGlyphQuad(font, *glyph, x, y, size, transform, c);
        return k * glyph->advance;
    }
    // The code is known to be in the larger font, so the call goes only one level deep. Looking it
    // up may load that font's page even when only measuring.
    if (const Font* larger = fontByName(font.name); larger && larger != &font && larger->find(code))
        return drawGlyph(*larger, code, x, y, size, transform, c, draw);

    const auto composed = std::find_if(std::begin(kComposed), std::end(kComposed),
                                       [code](const Composed& entry) { return entry.code == code; });
    if (composed == std::end(kComposed)) return 0;
    const Glyph* base = font.find(composed->base);
    if (!base) return 0;
    const float advance = k * base->advance;
    if (!draw) return advance;

    const float u = x + advance / 2;
    // How far the mark is lifted, as a part of the size: at size 20 an acute rises 6.4 units over
    // E, 4.4 over i and 2 over e.
    const float raise = isCapital(composed->base) ? 0.32f : composed->base == 'i' ? 0.22f : 0.1f;
    switch (composed->mark) {
    case Mark::Acute:
        drawGlyphQuad(font, *base, x, y, size, transform, c);
        if (const Glyph* mark = font.find(kApostrophe)) {
            // Slanted about the height of the mark's middle.
            const float markY = y - size * raise;
            // The mark's top leans to the right. At size 20 with markY at 80, height 70 stays put
            // and a point at 66 moves 2 units right. The slant is applied before the caller's
            // transform.
            const Affine slant{1, 0, -0.5f, 1, 0.5f * (markY - size / 2), 0};
            drawGlyphQuad(font, *mark, x + (advance - k * mark->advance) / 2, markY, size, transform * slant, c);
        }
        break;
    case Mark::Tilde:
        drawGlyphQuad(font, *base, x, y, size, transform, c);
        if (const Glyph* mark = font.find(kSmallTilde))
            drawGlyphQuad(font, *mark, x + (advance - k * mark->advance) / 2, y - size * raise, size, transform, c);
        break;
    case Mark::Diaeresis:
        drawGlyphQuad(font, *base, x, y, size, transform, c);
        if (const Glyph* dot = font.find(kFullStop)) {
            // The dots' advances sit on both sides of the letter's middle with a tenth of an
            // advance between them: the left one ends 0.05 before it, the right one starts 0.05
            // after it.
            const float d = k * dot->advance;
            const float dotY = y - size * (isCapital(composed->base) ? 0.82f : 0.6f);
            drawGlyphQuad(font, *dot, u - d * 1.05f, dotY, size, transform, c);
            drawGlyphQuad(font, *dot, u + d * 0.05f, dotY, size, transform, c);
        }
        break;
    case Mark::UpsideDown: {
        const float q = k * font.ascent * 0.52f;
        // Turns the glyph about a point 0.75 q above the baseline. With k * ascent at 50, q is 26:
        // the glyph is placed 13 below the baseline, and after the turn its foot is 52 above it,
        // with the body hanging down from there.
        const Affine halfTurn{-1, 0, 0, -1, 2 * u, 2 * (y - 0.75f * q)};
        drawGlyphQuad(font, *base, x, y + q / 2, size, transform * halfTurn, c);
        break;
    }
    }
    return advance;
}

// Measures the whole string before drawing, because right and centred text need the width to find
// their start: at width 40 and x 100 they begin at 60 and 80. An unknown font gives 0, and a null
// colour means the default one.
float TextRenderer::drawString(std::string_view fontName, float size, std::string_view str, float x, float y,
                               const Rgba* color, int32_t align, const Affine& transform, bool draw) {
    Font* font = fontByName(fontName);
    if (!font) return 0;
    const Rgba c = color ? *color : Rgba{};
    const std::vector<uint32_t> codes = utf8Decode(str);
    float width = 0;
    for (uint32_t code : codes) width += drawGlyph(*font, code, 0, 0, size, transform, c, false);
    if (!draw) return width;
    if (align == 1)
        x -= width;
    else if (align == 2)
        x -= width * 0.5f;
    for (uint32_t code : codes) x += drawGlyph(*font, code, x, y, size, transform, c, true);
    return width;
}

// A deliberately roomy box, since glyphs may reach beyond their advances: one size to each side
// and below, two above. For size 10, baseline 50 and x from 20 to 80 it spans 10 to 90 and 30 to
// 60. The ends may come in either order, as a negative advance can put the pen left of its start.
DigestBounds lineBounds(const Affine& transform, float x0, float x1, float baseline, float size) {
    return boundsOf(transform, std::min(x0, x1) - size, baseline - 2 * size, std::max(x0, x1) + size,
                    baseline + size);
}

// Has to find the left edge just as drawString does, or the bounds would miss the drawn text. Zero
// width gives empty bounds.
DigestBounds TextRenderer::stringBounds(std::string_view fontName, float size, std::string_view text, float x, float y,
                                        int32_t align, const Affine& transform) {
    const float width = drawString(fontName, size, text, x, y, nullptr, align, transform, false);
    if (width == 0) return {};
    const float left = align == 1 ? x - width : align == 2 ? x - width * 0.5f : x;
    return lineBounds(transform, left, left + width, y, size);
}

// The extent is kept in the text's own units, before its matrix and the caller's transform, so it
// is measured once and serves wherever the text is placed. It needs no font page, because the
// advances are in the records.
DigestBounds TextRenderer::staticBounds(uint16_t id, const Affine& transform) {
    const auto found = texts.find(id);
    if (found == texts.end()) return {};
    auto [extent, made] = staticExtents_.try_emplace(id);
    if (made)
        for (const TextRecord& record : found->second.records) {
            float pen = record.x;
            for (const auto& glyph : record.glyphs) pen += glyph.second;
            extent->second.cover(lineBounds(Affine{}, record.x, pen, record.y, record.height));
        }
    const DigestBounds& b = extent->second;
    return b.empty() ? DigestBounds{} : boundsOf(transform * found->second.matrix, b.minX, b.minY, b.maxX, b.maxY);
}

void TextRenderer::renderStatic(uint16_t id, const Affine& transform, const ColorTransform& colorTransform) {
    const auto found = texts.find(id);
    if (found == texts.end()) return;
    const StaticText& text = found->second;
    const Affine placed = transform * text.matrix;
    for (const TextRecord& record : text.records) {
        // Without this test the cast below would wrap, and font 65537 would be drawn as font 1.
        if (record.font < 0 || record.font > UINT16_MAX) continue;
        const Font* font = glyphPage(uint16_t(record.font));
        if (!font) continue;
        const Rgba c = applyColorTransform(record.color, colorTransform);
        float pen = record.x;
        for (const auto& [index, advance] : record.glyphs) {
            // A glyph that the font does not have is skipped, but its advance still counts, so the
            // rest of the line keeps its place.
            if (index >= 0 && size_t(index) < font->glyphs.size())
                drawGlyphQuad(*font, font->glyphs[size_t(index)], pen, record.y, record.height, placed, c);
            pen += advance;
        }
    }
}

// Decoding does not fail on bad input: a byte that starts no sequence stands for itself. The bytes
// C3 A9 give 3 << 6 | 0x29, which is 233.
std::vector<uint32_t> utf8Decode(std::string_view bytes) {
    std::vector<uint32_t> codes;
    codes.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t lead = uint8_t(bytes[i]);
        size_t length = 1;
        uint32_t value = lead;
        if (lead >= 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            value = lead & 0x1F;
        }
        // A sequence cut off by the end of the text gives its first byte as a code, and the bytes
        // after it are then read on their own. This also keeps the loop below inside the text.
        if (length > bytes.size() - i) {
            codes.push_back(lead);
            ++i;
            continue;
        }
        for (size_t j = 1; j < length; ++j) value = value << 6 | (uint8_t(bytes[i + j]) & 0x3F);
        codes.push_back(length == 1 ? lead : value);
        i += length;
    }
    return codes;
}

// Multiplies, then adds, then limits to 0 ... 1: a red of 0.5 with factor 2 and offset 0.25 comes
// to 1.25 and is cut to 1.
Rgba applyColorTransform(const Rgba& c, const ColorTransform& t) {
    return {std::clamp(c.red * t.rMul + t.rAdd, 0.0f, 1.0f), std::clamp(c.green * t.gMul + t.gAdd, 0.0f, 1.0f),
            std::clamp(c.blue * t.bMul + t.bAdd, 0.0f, 1.0f), std::clamp(c.alpha * t.aMul + t.aAdd, 0.0f, 1.0f)};
}

}  // namespace engine
