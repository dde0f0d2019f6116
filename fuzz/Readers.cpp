/*
 * Feeds raw bytes to the program's readers, one function per kind of input, and goes on to play,
 * lay out or draw much of what was read. Readers that take memory get the bytes directly; for
 * those that open a file the bytes are written to one first. A refused input just ends the call or
 * that step, and results are thrown away. import runs a whole conversion and passes the game
 * folder to importedGame, which loads it as the engine does; playExports and readTexts are the
 * shared last steps for symbol libraries and text fields.
 */
#include "Readers.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <span>
#include <vector>

#include <SDL3/SDL.h>

#include "Abc.h"
#include "Bitmaps.h"
#include "Fonts.h"
#include "FrameScripts.h"
#include "GameTables.h"
#include "Importer.h"
#include "Json.h"
#include "CoverCache.h"
#include "Levels.h"
#include "MorphShape.h"
#include "MovieClip.h"
#include "Paths.h"
#include "PngDecoder.h"
#include "RasterizerImpl.h"
#include "SaveFile.h"
#include "Settings.h"
#include "SheetStore.h"
#include "Shape.h"
#include "SoundDecoder.h"
#include "Sounds.h"
#include "Swf.h"
#include "SwfIndex.h"
#include "SymbolLibrary.h"
#include "SymbolsWriter.h"
#include "TextJson.h"
#include "TextRenderer.h"
#include "Xml.h"

namespace readers {
namespace {

using swfimport::Tag;

constexpr uint16_t kDefineShape4 = 83, kDefineMorphShape2 = 84, kDefineFont3 = 75, kDefineText2 = 33,
                   kDefineEditText = 37, kDoAbc = 72;

Tag tagOf(uint16_t code, const uint8_t* data, size_t size) {
    // The size is clamped, not cut: 2^32 + 10 bytes become 2^32 - 1, where a bare cast would give
    // 10.
    return Tag{code, data, uint32_t(std::min<size_t>(size, UINT32_MAX))};
}

// A few steps of every exported class's clip tree, with its bounds, as the
// game's screens build and play them.
void playExports(engine::SymbolLibrary& library) {
    for (const engine::SymbolExport& e : library.exports) {
        std::unique_ptr<engine::MovieClip> clip = engine::MovieClip::create(&library, e.name);
        // A name that gives no clip is passed over, and the other exports are still played.
        if (!clip) continue;
        for (int step = 0; step < 3; ++step) clip->advanceFrame();
        if (!clip->timeline->labels.empty()) clip->gotoLabel(clip->timeline->labels.front().name, false);
        // Both calls below widen the same four values, which start out as the bounds of nothing.
        float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
        float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
        clip->accumulateBounds(engine::Affine{}, minX, minY, maxX, maxY);
        library.frameBounds(*clip->timeline, 0, engine::Affine{}, minX, minY, maxX, maxY, 0);
    }
    // Comes after the loop has let go of its last clip and while the caller's library, which the
    // clips were created from, still lives.
    engine::MovieClip::flushDeferredDeletes();
}

void readTexts(engine::TextRenderer& text) {
    // The ids are copied first so that layoutField, called on a renderer it may change, does not
    // run inside a walk over that renderer's map.
    std::vector<uint16_t> ids;
    for (const auto& [id, field] : text.edits) ids.push_back(id);
    for (const uint16_t id : ids) text.layoutField(id, nullptr, engine::ColorTransform{});
}

// The statics of every class a block defines, as the game tables hold them.
void statics(const swfimport::Abc& abc) {
    for (const swfimport::Abc::Instance& instance : abc.instances) {
        std::string out;
        for (const auto& [name, value] : abc.classStatics(std::string(abc.multinameNamespace(instance.name)),
                                                          std::string(abc.multinameName(instance.name))))
            swfimport::writeJsonValue(out, value);
    }
}

}  // namespace

// False when the file could not be written. Callers stop then, as they would otherwise read
// whatever an earlier input left at that path.
bool writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    return SDL_SaveFile(path.c_str(), data, size);
}

void swfReaders(const uint8_t* data, size_t size, const std::string& folder) {
    swfimport::Swf swf;
    std::string error;
    if (!swf.load(std::vector<uint8_t>(data, data + size), error)) return;
    const swfimport::SwfIndex index = swfimport::indexSwf(swf);
    swfimport::writeSymbols(swf, index);
    // One budget passes through parseBlocks, decodeLevels, writeGameTables and frameScriptsText,
    // so these steps draw on the same object and do not each start with a fresh one.
    swfimport::BytecodeBudget budget;
    const std::vector<swfimport::Abc> blocks = swfimport::parseBlocks(index.abcTags, budget);
    swfimport::decodeLevels(index, blocks, budget, error);
    size_t skipped = 0;
    swfimport::writeGameTables(blocks, folder, budget, nullptr, skipped, error);
    swfimport::frameScriptsText(blocks, skipped, budget);
    // Stays false, so the flag never ends the conversion early.
    const std::atomic<bool> noCancel{false};
    swfimport::convertSounds(index, folder, skipped, noCancel);
}

void shape(const uint8_t* data, size_t size) {
    // An empty file and an empty index: the shape has only its own tag to draw from.
    const swfimport::Swf swf;
    const swfimport::SwfIndex index;
    swfimport::Rasterizer::Impl raster(swf, index);
    const swfimport::SurfacePtr image = swfimport::createImage(64, 64);
    const swfimport::CanvasPtr canvas = swfimport::createCanvas(image.get());
    for (const uint16_t code : {kDefineShape4, kDefineMorphShape2}) {
        // Fresh for each code, so that the morph shape does not start from what the plain one
        // left.
        swfimport::ParsedShape parsed;
        const Tag tag = tagOf(code, data, size);
        const bool read = code == kDefineShape4 ? swfimport::readShape(tag, parsed)
                                                : swfimport::readMorphShape(tag, 0.5, parsed);
        if (!read) continue;
        // The shape's bounds brought into the image.
        const swfimport::Rect& r = parsed.bounds;
        // The longer side in pixels, at 20 twips each, and at least 1 so that the division below
        // has no zero. The subtraction is done in double because the difference of two extreme
        // coordinates may not fit their integer type.
        const double span = std::max({1.0, (double(r.xMax) - r.xMin) / 20.0, (double(r.yMax) - r.yMin) / 20.0});
        const float s = float(60.0 / span);
        // Bounds of 200 to 2600 by 0 to 1200 twips span 120 pixels, so s is 0.5 and the shape
        // covers 60 by 30 of the 64 by 64 image; the x offset is -10 * 0.5 = -5, which brings the
        // left edge to 0.
        const swfimport::Matrix m{s, 0, 0, s, float(-r.xMin / 20.0) * s, float(-r.yMin / 20.0) * s};
        raster.fillShape(canvas.get(), parsed, m, swfimport::Cxform{}, s);
    }
}

void bitmap(const uint8_t* data, size_t size) {
    if (size < 1) return;
    static constexpr uint16_t kCodes[] = {6, 21, 35, 90, 20, 36};
    // The first byte picks the tag code and the rest is the tag's content: 7 gives 7 % 6 = 1, code
    // 21. A single byte makes an empty tag.
    const uint16_t code = kCodes[data[0] % std::size(kCodes)];
    const Tag tag = tagOf(code, data + 1, size - 1);
    if (code == 20 || code == 36) {
        swfimport::decodeLossless(tag);
    } else {
        // DefineBits takes its tables from the same bytes.
        const std::vector<uint8_t> tables(data + 1, data + size);
        swfimport::decodeJpegBits(1, tag, code == 6 ? tables : std::vector<uint8_t>{});
    }
}

void sound(const uint8_t* data, size_t size) {
    std::vector<int16_t> pcm;
    int rate = 0, channels = 0;
    // The claimed sample count is the input's first four bytes, which stay part of the sound data
    // too; a shorter input claims 0.
    const uint32_t sampleCount = size >= 4 ? swfimport::readU32(data) : 0;
    swfimport::decodeMp3Sound(data, size, sampleCount, swfimport::SoundLimits{}.perSound, pcm, rate, channels);
}

void fontAndText(const uint8_t* data, size_t size) {
    // The same bytes are read three ways. As a font they go on through the glyph layout to the
    // font's entry; as static text and as a text field they go straight to theirs.
    const swfimport::FontRecord font = swfimport::readFont(1, tagOf(kDefineFont3, data, size));
    const swfimport::GlyphPage page = swfimport::layoutGlyphs(1, font.glyphs, 64.0f / 20480, 1024);
    swfimport::fontEntry(1, font, page);
    swfimport::staticTextEntry(2, tagOf(kDefineText2, data, size));
    swfimport::editTextEntry(3, tagOf(kDefineEditText, data, size));
}

void bytecode(const uint8_t* data, size_t size) {
    swfimport::Abc abc;
    abc.parse(data, size);
}

void frameScripts(const uint8_t* data, size_t size) {
    size_t skipped = 0;
    swfimport::frameScriptsText({tagOf(kDoAbc, data, size)}, skipped);
}

void classStatics(const uint8_t* data, size_t size) {
    swfimport::Abc abc;
    // The statics are looked up only in a block that parsed to its end.
    if (abc.parse(data, size)) statics(abc);
}

void import(const std::string& path, const std::string& folder) {
    swfimport::Importer importer;
    importer.run(path, folder, nullptr, "dk2");
    // The run's own result is not looked at: a game name tells whether there is a folder to read
    // back, and an empty one ends here.
    if (!importer.game.empty()) importedGame(folder + "/" + importer.game);
}

void importedGame(const std::string& folder) {
    engine::SymbolLibrary library;
    // Symbols come before frame scripts, since the scripts name classes that the symbols bring in.
    // Neither result is checked; playExports plays whatever exports the library then holds.
    library.loadSymbols(folder + "/symbols.bin");
    library.loadFrameScripts(folder + "/framescripts.txt");
    playExports(library);

    engine::TextRenderer text;
    if (text.load(nullptr, folder)) readTexts(text);
    engine::SheetStore sheets;
    sheets.loadIndex(nullptr, folder, 2);

    std::string content;
    for (const std::string& table : swfimport::gameTableNames()) {
        engine::JsonValue value;
        // `content` serves every table in turn, so the result is checked before parsing: a table
        // that did not load must not be parsed from an earlier one's text.
        if (engine::loadFile(folder + "/" + table, size_t(16) << 20, content) == engine::LoadResult::Ok)
            engine::parseJson(content, value);
    }
    if (engine::loadFile(folder + "/levels.xml", engine::kMaxXmlFileSize, content) == engine::LoadResult::Ok)
        engine::parseXml(content);
}

void symbols(const uint8_t* data, size_t size) {
    engine::SymbolLibrary library;
    library.loadSymbolsFrom(data, size, "input");
    playExports(library);
}

void frameScriptsText(const uint8_t* data, size_t size) {
    // Two classes with labelled timelines, one of them in a package, that
    // the actions can name.
    engine::SymbolLibrary library;
    for (uint16_t id : {1, 2}) {
        engine::Timeline timeline;
        timeline.id = id;
        timeline.frameCount = 5;
        timeline.labels = {{"start", 0}, {"end", 4}};
        engine::Track track;
        track.depth = 1;
        // Each sprite places the other, 3 - 1 = 2 and 3 - 2 = 1, so the two contain each other
        // without end and the building of clips has to stop by a rule of its own.
        track.characterId = uint16_t(3 - id);
        // Index 0 in library.strings, which is set to "child" below.
        track.nameIndex = 0;
        // The last of the five frames, counted from 0, so the child is there at both labels.
        track.lastFrame = 4;
        track.keyframes.emplace_back();
        timeline.tracks.push_back(track);
        library.timelines[id] = timeline;
        library.kinds[id] = uint8_t(swfimport::CharacterKind::Sprite);
    }
    library.strings = {"child"};
    library.exports = {{"Main", 1}, {"game.Clip", 2}};
    library.classIds = {{"Main", 1}, {"game.Clip", 2}};
    // The classes and their timelines must be in place before the scripts that name them are
    // loaded.
    library.loadFrameScriptsText(std::string_view(reinterpret_cast<const char*>(data), size));
    playExports(library);
}

void textJson(const uint8_t* data, size_t size, const std::string& folder) {
    if (!writeBytes(folder + "/text.json", data, size)) return;
    engine::TextRenderer text;
    if (text.load(nullptr, folder)) readTexts(text);
}

void json(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonValue value;
    if (engine::parseJson(text, value)) engine::writeJson(value);
    // Tried on each input, whole documents too, with `value` still as parseJson left it.
    engine::salvageJsonObject(text, value);
}

void xml(const uint8_t* data, size_t size) {
    // The returned tree is dropped at once, so each accepted input also runs the freeing of nested
    // elements.
    engine::parseXml(std::string_view(reinterpret_cast<const char*>(data), size));
}

void settings(const uint8_t* data, size_t size) {
    // The path lies in the preference folder, so LLVMFuzzerInitialize must have run first: without
    // it the write below would replace the user's own settings.
    const std::string path = engine::settingsPath();
    if (path.empty() || !writeBytes(path, data, size)) return;
    engine::Settings loaded;
    loaded.load();
}

void saveDocument(const uint8_t* data, size_t size) {
    const std::string path = engine::SaveFile::path("Fuzz_1");
    if (path.empty() || !writeBytes(path, data, size)) return;
    {
        // The inner block ends the SaveFile before its folder is removed, so that nothing its
        // destructor does comes after the removal.
        engine::SaveFile save("Fuzz_1");
        save.set("read", engine::JsonValue::fromBool(true));
        save.save();
    }
    // The copies of damaged documents would pile up.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
}

void png(const uint8_t* data, size_t size) {
    swfimport::PngDecoder decoder;
    std::string reason;
    if (!decoder.open(data, size, reason)) return;
    const uint64_t width = decoder.width(), height = decoder.height();
    // The size comes from the input, so it is bounded before the buffer is made. PNG sides stay
    // below 2^31, so their product fits in 64 bits.
    if (width == 0 || height == 0 || width * height > kMaxFuzzedPngPixels) return;
    std::vector<uint8_t> rgba(size_t(width * height * 4));
    // Both ways decode from the one opened decoder into the same buffer, the second over the
    // first; 300 pixels across make rows of 1200 bytes.
    for (const auto inflating : {swfimport::PngDecoder::Inflating::WholeWhereItCan,
                                 swfimport::PngDecoder::Inflating::RowByRow})
        decoder.decode(rgba.data(), size_t(width) * 4, reason, inflating);
}

void cachedPicture(const uint8_t* data, size_t size) {
    const std::string path = engine::cachedCoverPath("fuzz");
    if (path.empty()) return;
    std::error_code ignored;
    // A failure here is ignored because the write that follows then fails and ends the call.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!writeBytes(path, data, size)) return;
    // As the picker's screen: into rows of its own, at most an output's size.
    std::vector<uint8_t> rows;
    engine::loadCachedPicture(path, kCachedPictureKey, SDL_Point{256, 256},
                            [&](int width, int height, SDL_PixelFormat) {
                                // Called with the picture's size to get room for it, 4 bytes a
                                // pixel: 256 by 256 takes 262144 bytes. `rows` is declared outside
                                // so that the pixels outlive the callback.
                                rows.assign(size_t(width) * size_t(height) * 4, 0);
                                return engine::PixelRows{rows.data(), size_t(width) * 4};
                            });
    // As a cover, cached again as the picker caches one that differs.
    if (SDL_Surface* cover = engine::loadCachedCover(path, kCachedPictureKey, SDL_Point{256, 256})) {
        // Caching writes over the input's file, so the second load reads what cacheCover wrote and
        // not the fuzzed bytes.
        if (engine::cacheCover(path, kCachedPictureKey, cover)) {
            SDL_Surface* again = engine::loadCachedCover(path, kCachedPictureKey, SDL_Point{256, 256});
            if (again) engine::samePixels(cover, again);
            // `again` may be null here, which SDL_DestroySurface accepts.
            SDL_DestroySurface(again);
        }
        SDL_DestroySurface(cover);
    }
}

}  // namespace readers
