#pragma once
// Every reader of outside data, each behind one call that hands it the bytes
// and uses what comes out the way the programs do. The fuzz targets call
// these, and so does the test that reads the hostile files; nothing here
// checks results: a fault shows as a sanitizer report, a crash, or time and
// memory without bound.

#include <cstddef>
#include <cstdint>
#include <string>

namespace readers {

// The importer's readers, on the bytes of a whole .swf file: the container,
// the character index, the timelines and symbols.bin, levels, frame scripts,
// the game tables and the sounds (written into `folder`).
void swfReaders(const uint8_t* data, size_t size, const std::string& folder);
// A DefineShape4 body (and the same body as a morph shape), drawn small.
void shape(const uint8_t* data, size_t size);
// A bitmap tag body; the first byte picks the tag: DefineBits with shared
// tables, DefineBitsJPEG2, 3 or 4, DefineBitsLossless or Lossless2.
void bitmap(const uint8_t* data, size_t size);
// A DefineSound body as MP3 data and as raw samples.
void sound(const uint8_t* data, size_t size);
// A DefineFont3 body, its glyph page laid out, and the same bytes as a
// DefineText2 and a DefineEditText.
void fontAndText(const uint8_t* data, size_t size);
// An abcFile block: the bytecode reader alone, the frame-script extraction,
// and the class statics of every class it defines.
void bytecode(const uint8_t* data, size_t size);
void frameScripts(const uint8_t* data, size_t size);
void classStatics(const uint8_t* data, size_t size);

// The whole import of a .swf file at `path` into `folder`, as the game
// program's import screen runs it for game dk2, then the game folder it made
// read back by the engine.
void import(const std::string& path, const std::string& folder);

// The game program's readers of an imported game folder: symbols.bin with
// every exported class made into a clip tree and played, framescripts.txt,
// text.json, the sheet index, the game tables and levels.xml.
void importedGame(const std::string& folder);
// The same readers on bytes: symbols.bin, framescripts.txt (after the
// symbols of a small library), text.json.
void symbols(const uint8_t* data, size_t size);
void frameScriptsText(const uint8_t* data, size_t size);
void textJson(const uint8_t* data, size_t size, const std::string& folder);

// The shared readers of the game program.
void json(const uint8_t* data, size_t size);
void xml(const uint8_t* data, size_t size);
// settings.ini and a save document, through the files the program keeps in
// its preference folder.
void settings(const uint8_t* data, size_t size);
void saveDocument(const uint8_t* data, size_t size);

// A PNG file decoded by the PNG decoder alone, as it comes and inflated
// whole, at most kMaxFuzzedPngPixels large.
constexpr uint64_t kMaxFuzzedPngPixels = uint64_t(1) << 22;
void png(const uint8_t* data, size_t size);
// A picture cached by the game picker (a cover, or its whole screen) read
// back as the picker reads it, for the cache key kCachedPictureKey; one that
// reads is cached again and read once more.
inline constexpr const char* kCachedPictureKey = "fuzzed picture";
void cachedPicture(const uint8_t* data, size_t size);

// Writes bytes to a file; false when it cannot.
bool writeBytes(const std::string& path, const uint8_t* data, size_t size);

}  // namespace readers
