#pragma once
// The text of one imported game, drawn by the engine itself: the fonts of
// text.json with their glyph pages (loaded the first time a font is drawn),
// the static texts of the timelines, and the text fields with their layout.
// It draws single glyphs, free strings in a font chosen by name (the game
// picker, the menus and the text items of clips), static texts and text
// fields. The glyph pages are charged to the memory budget lent to the
// store, which may evict one: it is loaded again when its font is next
// asked for. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FrameDigest.h"
#include "ImageFile.h"
#include "MemoryBudget.h"
#include "RenderContext.h"
#include "Transform.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The largest text.json read: the importer writes none larger, and a game's
// texts take a small part of it.
constexpr size_t kMaxTextFileSize = size_t(8) << 20;

// A colour, each channel 0 ... 1.
struct Rgba {
    float red = 0, green = 0, blue = 0, alpha = 1;
};

// One glyph of a font, as text.json lists it.
struct Glyph {
    float code = 0;
    float advance = 0;                                      // em-64 units
    float cellX = 0, cellY = 0, cellWidth = 0, cellHeight = 0;  // page pixels
    float originX = 0, originY = 0;                         // page pixels inside the cell
};

struct Font {
    std::string name;
    bool bold = false, italic = false;
    float ascent = 0, descent = 0, leading = 0;  // em-64 units
    std::vector<Glyph> glyphs;                   // file order
    std::unordered_map<uint32_t, uint32_t> codeMap;  // character code -> index into glyphs; the later glyph wins
    SDL_Texture* page = nullptr;  // owned; null until loaded, when loading failed or when the budget evicted it
    bool pageTried = false;       // loading failed, or the budget has no room for the page

    // The glyph of character `code`, or null.
    const Glyph* find(uint32_t code) const;
};

// A run of glyphs of one font at one height and colour.
struct TextRecord {
    int32_t font = 0;
    float height = 0;
    Rgba color;
    float x = 0, y = 0;  // stage pixels
    std::vector<std::pair<int32_t, float>> glyphs;  // index into the font's glyphs, advance in stage pixels
};

struct StaticText {
    Affine matrix;
    std::vector<TextRecord> records;
};

// A text field's box, style and initial text.
struct TextField {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t font = 0;
    float height = 12;
    Rgba color;
    int32_t align = 0;  // 0 left, 1 right, 2 centre, 3 justify (drawn as left)
    float left = 0, right = 0, indent = 0, leading = 0;
    bool wordWrap = false, multiline = false, html = false;
    // A one-pixel black border around the box, on a white background.
    bool border = false;
    std::string text;  // UTF-8
};

// A text field laid out for drawing: its lines with their pens and baselines.
struct FieldLine {
    std::vector<std::pair<uint32_t, float>> chars;  // code point, advance in units
    float x = 0, baseline = 0;
    float width = 0;  // the sum of the advances
};

struct FieldLayout {
    Font* font = nullptr;  // null: nothing to draw
    float size = 0;
    Rgba color;            // the colour transform applied
    std::vector<FieldLine> lines;
};

class TextRenderer {
public:
    SDL_Renderer* renderer = nullptr;
    std::string directory;  // the game directory given to load
    float em = 64;          // font units per em of the glyph metrics
    float scale = 1;        // glyph-page pixels per unit at one em of 64
    std::unordered_map<uint16_t, Font> fonts;
    std::unordered_map<uint16_t, StaticText> texts;
    std::unordered_map<uint16_t, TextField> edits;

    explicit TextRenderer(MemoryBudget* budget = nullptr) : budget_(budget) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Forgets everything, then reads <directory>/text.json. False when the
    // file is missing or larger than kMaxTextFileSize (logged) or is not
    // JSON (not logged); the store is then empty.
    bool load(SDL_Renderer* renderer, const std::string& directory);
    // As load, but only the fonts (with em and scale) are read: what the game
    // picker draws in. The texts' and fields' tables, most of a game's file,
    // are passed over unread and stay empty until a load.
    bool loadFonts(SDL_Renderer* renderer, const std::string& directory);
    // Takes the fonts (with em, scale and directory) that `from` read with
    // loadFonts, as loadFonts would have read them: the table can be read on
    // another thread, by a store with no renderer.
    void takeFonts(SDL_Renderer* renderer, TextRenderer& from);
    // A glyph page's file read elsewhere (readImageFile, no charge), decoded
    // from now on on a thread of its own, for the renderer given to the
    // store: glyphPage next loading that font's page charges it and waits
    // for it in place of reading the file.
    void givePage(uint16_t id, EncodedImage page);
    // Destroys the glyph pages and empties the tables; call it before the
    // renderer goes.
    void releaseTextures();
    // After a reset of the renderer that took every texture, loads again the
    // glyph pages that were loaded: callers keep the fonts they found. A
    // reset of the render targets takes none of them.
    void recover(RenderReset reset);

    // The font of that id with its page loaded (tried once per font, and
    // again once the budget has room for a page it had none for), or null.
    // The page stays until the budget's next use.
    Font* glyphPage(uint16_t id);
    // Of the fonts of exactly that name that have glyphs, the one with the
    // most (the lowest id among equals), its page loaded; null when none.
    Font* fontByName(std::string_view name);
    // The id of that font, its page not loaded; nothing when there is none.
    std::optional<uint16_t> fontIdByName(std::string_view name) const;
    // The file of a font's glyph page.
    std::string pagePath(uint16_t id) const;
    // The face for a text field: the font of that id when it has the name
    // (empty: its own) and boldness asked for, else the first font of that
    // name and boldness, else of that name, else the font of that id.
    Font* findFont(uint16_t id, std::string name, bool bold);

    // Draws (with `draw`) or only measures character `code` at pen x on the
    // baseline y, `size` units to the em, under `transform`. Characters the
    // font lacks come from the largest font of its name, or are composed
    // from a base letter and a mark (accented Spanish letters, ¿ and ¡).
    // Returns the advance in units; 0 when the character cannot be shown.
    float drawGlyph(const Font& font, uint32_t code, float x, float y, float size, const Affine& transform,
                    const Rgba& color, bool draw);
    // One glyph's cell as a textured quad; nothing without a page.
    void drawGlyphQuad(const Font& font, const Glyph& glyph, float x, float y, float size, const Affine& transform,
                       const Rgba& color) const;
    // A UTF-8 text in the font of that name with its baseline at y; `align`
    // 1 makes x its right end, 2 its centre, anything else its left end. A
    // null colour draws opaque black. Returns the text's advance in units;
    // with `draw` false nothing is drawn. Unknown names draw nothing and
    // measure 0.
    float drawString(std::string_view fontName, float size, std::string_view text, float x, float y,
                     const Rgba* color, int32_t align, const Affine& transform, bool draw);

    // A static text of a timeline under `transform` and `colorTransform`.
    void renderStatic(uint16_t id, const Affine& transform, const ColorTransform& colorTransform);
    // A text field showing `text`, or its initial text when that is null.
    void renderField(uint16_t id, const std::string* text, const Affine& transform,
                     const ColorTransform& colorTransform);
    // What renderField draws: the field's font, size and colour, and its
    // text broken into lines (HTML read, word wrap, alignment). No font
    // when the field is unknown, its font cannot be found or the text is
    // empty.
    FieldLayout layoutField(uint16_t id, const std::string* text, const ColorTransform& colorTransform);
    // The white background and black border of a field with a border.
    void drawFieldBox(const TextField& field, const Affine& transform, const ColorTransform& colorTransform) const;

    // Where a static text, a text field showing `text` (its initial text
    // when null) and a string that drawString draws land under
    // `transform`: the advances of their lines with an em around them, for
    // the marks and overhangs of letters, and a field's box. Empty where
    // they draw nothing.
    DigestBounds staticBounds(uint16_t id, const Affine& transform);
    DigestBounds fieldBounds(uint16_t id, const std::string* text, const Affine& transform);
    DigestBounds stringBounds(std::string_view fontName, float size, std::string_view text, float x, float y,
                              int32_t align, const Affine& transform);

private:
    // A glyph page's charge to the budget, and the bytes it needed when the
    // budget had no room for it.
    struct PageCharge {
        MemoryBudget::Charge charge;
        size_t refusedBytes = 0;
    };

    void destroyPages();
    bool read(SDL_Renderer* renderer, const std::string& directory, bool fontsOnly);
    // The page of that font evicted to make room.
    void dropPage(uint16_t id);

    MemoryBudget* budget_;
    std::unordered_map<uint16_t, PageCharge> pageCharges_;
    std::unordered_map<uint16_t, std::unique_ptr<TextureDecode>> givenPages_;

    // Where a field's lines land in its own units, laid out once for each
    // text it shows.
    struct FieldExtent {
        std::string text;
        DigestBounds bounds;
    };
    std::unordered_map<uint16_t, FieldExtent> fieldExtents_;
    std::unordered_map<uint16_t, DigestBounds> staticExtents_;  // in a static text's own units
};

// Where glyphs of `size` units to the em land along a baseline from x0 to x1
// under `transform`: an em around them.
DigestBounds lineBounds(const Affine& transform, float x0, float x1, float baseline, float size);

// The code points of a UTF-8 text. Continuation bytes are taken without
// checking; a sequence cut by the end of the text gives its lead byte's value.
std::vector<uint32_t> utf8Decode(std::string_view bytes);

// Each channel times its multiplier plus its offset, clamped to 0 ... 1.
Rgba applyColorTransform(const Rgba& color, const ColorTransform& transform);

}  // namespace engine
