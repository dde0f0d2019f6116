// The glyph pages of the embedded fonts, drawn, and text.json written with
// their cells, the static texts and the text fields.

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "PngWriter.h"
#include "RasterizerImpl.h"
#include "TextJson.h"

namespace swfimport {
namespace {

constexpr uint16_t kDefineFont2 = 48, kDefineFont3 = 75;
constexpr uint16_t kDefineText = 11, kDefineText2 = 33, kDefineEditText = 37;

// One glyph as a shape of one white fill.
ParsedShape glyphShape(EdgeList edges) {
    // Edge list i is filled with style i of the same group, so both lists get exactly one entry.
    // The edges are moved in, not copied.
    ParsedShape shape;
    StyleGroup group;
    FillStyle white;
    white.color = Color{1, 1, 1, 1};
    group.fillStyles.push_back(white);
    group.fillEdges.push_back(std::move(edges));
    shape.groups.push_back(std::move(group));
    return shape;
}

}  // namespace

bool Rasterizer::writeFonts(const std::string& gameFolder, int scale, const DrawProgress& progress) {
    return impl_->writeFonts(gameFolder, scale, progress);
}

// Draws and saves the page of each font in turn while gathering the entries of text.json, which is
// written last. A cancelled run or a page that cannot be saved returns false before that, leaving
// the pages saved so far in place.
bool Rasterizer::Impl::writeFonts(const std::string& gameFolder, int scale, const DrawProgress& progress) {
    const std::string pages = gameFolder + "/fonts/" + std::to_string(scale) + "x";
    SDL_CreateDirectory((gameFolder + "/fonts").c_str());
    SDL_CreateDirectory(pages.c_str());
    std::vector<std::string> fonts, texts, edits;
    // Room for the entries once the frame of the file is written.
    size_t room = maxTextJsonSize > 128 ? maxTextJsonSize - 128 : 0;
    size_t leftOut = 0;
    const auto keep = [&](std::vector<std::string>& list, std::string entry) {
        // Each entry is charged two bytes beyond its own text. One that does not fit is counted
        // and dropped, yet a smaller one after it may still be kept.
        if (entry.size() + 2 > room) {
            ++leftOut;
            return;
        }
        room -= entry.size() + 2;
        list.push_back(std::move(entry));
    };

    std::vector<std::pair<uint16_t, const Tag*>> items;
    for (const auto& [id, kind] : index.kinds) {
        const auto found = index.tags.find(id);
        if (found == index.tags.end()) continue;
        if (kind == uint8_t(CharacterKind::Font) || kind == uint8_t(CharacterKind::StaticText) ||
            kind == uint8_t(CharacterKind::EditText))
            items.emplace_back(id, &found->second);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // Asked before each item, with the number already dealt with; an empty callback never
        // cancels.
        if (progress && !progress(i, items.size())) return false;
        // The pointer reaches into index.tags, so that map must keep its entries in place until
        // the loop ends.
        const auto [id, tagPointer] = items[i];
        const Tag& tag = *tagPointer;
        const uint8_t kind = kindOf(id);
        if (kind == uint8_t(CharacterKind::Font)) {
            if ((tag.code != kDefineFont2 && tag.code != kDefineFont3) || tag.length <= 6) continue;
            FontRecord font = readFont(id, tag);
            // An em comes out kTextEm * scale pixels tall. For an em of 1024 at scale 2, k is 2.5
            // and layoutGlyphs gets k / 20 = 0.125 pixels a unit, which makes 128 pixels.
            const float k = float(kTextEm) * float(scale) * 20 / float(font.em);
            // A page is kept within the bound of one image, and glyphs that
            // would make it taller are left out.
            const int pageWidth = 1024 * scale;
            const int pageHeight = int(std::min<uint64_t>(kMaxGlyphPageHeight, images.limits().perImage / pageWidth));
            // The glyphs are given away here, so font.glyphs must not be relied on below; the
            // cells of the page stand in for them.
            GlyphPage page = layoutGlyphs(id, std::move(font.glyphs), k / 20, pageWidth, pageHeight);
            if (budgetImage(page.width, page.height, "glyph page of font " + std::to_string(id))) {
                if (const SurfacePtr image = createImage(page.width, page.height)) {
                    const CanvasPtr canvas = createCanvas(image.get());
                    for (GlyphCell& cell : page.cells) {
                        if (cell.width <= 0) continue;
                        // Scales by k and puts the glyph's own origin at the cell's corner plus
                        // the cell's origin offset.
                        const Matrix m{k, 0, 0, k, float(cell.x) + cell.originX, float(cell.y) + cell.originY};
                        // Only the edges are moved out: the cell's position and size are still
                        // needed for fontEntry.
                        fillShape(canvas.get(), glyphShape(std::move(cell.edges)), m, Cxform{}, float(scale));
                    }
                    if (!savePng(image.get(), pages + "/" + std::to_string(id) + ".png", writeRoom)) {
                        SDL_Log("Import: cannot write the glyph page of font %u: %s", unsigned(id), SDL_GetError());
                        return false;
                    }
                } else {
                    SDL_Log("Import: glyph page of font %u could not be made (%dx%d)", unsigned(id), page.width,
                            page.height);
                }
            } else {
                // Without an image no cell may point into one. Blanking them keeps their number,
                // so a glyph's index still finds its own cell.
                page.cells.assign(page.cells.size(), GlyphCell{});
            }
            keep(fonts, fontEntry(id, font, page));
        } else if (kind == uint8_t(CharacterKind::StaticText)) {
            if ((tag.code == kDefineText || tag.code == kDefineText2) && tag.length > 4)
                keep(texts, staticTextEntry(id, tag));
        } else if (tag.code == kDefineEditText && tag.length > 4) {
            // Only text fields get this far, as the list holds just three kinds and the other two
            // are handled above.
            keep(edits, editTextEntry(id, tag));
        }
    }
    if (leftOut > 0)
        SDL_Log("Import: %zu fonts and texts left out of text.json, which would pass %zu bytes", leftOut,
                maxTextJsonSize);

    // Reached even when all three lists are empty, so a game without texts still gets its file.
    const std::string text = textJson(scale, fonts, texts, edits);
    return saveFile(gameFolder + "/text.json", text.data(), text.size(), writeRoom);
}

}  // namespace swfimport
