#pragma once
// Encoders of the tag bodies that tests build movies from: placements and
// removals, labels, sprites, shapes, buttons, sounds, exported classes and
// bytecode blocks. Each returns a tag ready for SwfBuilder::tag.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Swf.h"
#include "SwfBuilder.h"

namespace testsupport {

// Tag codes of the SWF format.
namespace tagcode {
constexpr uint16_t End = 0, ShowFrame = 1, DefineShape = 2, RemoveObject = 5, DefineBits = 6, DefineButton = 7,
                   DefineFont = 10, DefineText = 11, DefineSound = 14, DefineBitsLossless = 20, DefineBitsJPEG2 = 21,
                   DefineShape2 = 22, PlaceObject2 = 26, RemoveObject2 = 28, DefineShape3 = 32, DefineText2 = 33,
                   DefineButton2 = 34, DefineBitsJPEG3 = 35, DefineBitsLossless2 = 36, DefineEditText = 37,
                   DefineSprite = 39, FrameLabel = 43, DefineMorphShape = 46, DefineFont2 = 48, PlaceObject3 = 70,
                   DoABC = 72, DefineFont3 = 75, SymbolClass = 76, DoABC2 = 82, DefineShape4 = 83,
                   DefineMorphShape2 = 84, DefineBitsJPEG4 = 90, DefineFont4 = 91;
}

// A PlaceObject2, or a PlaceObject3 when `v3` is set. Every field that holds
// a value is written, with its flag.
struct Place {
    uint16_t depth = 1;
    bool move = false;
    std::optional<uint16_t> character;
    std::optional<swfimport::Matrix> matrix;
    std::optional<swfimport::Cxform> cxform;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    // PlaceObject3 only.
    bool v3 = false;
    std::optional<std::string> className;
    std::optional<std::vector<uint8_t>> filterList;  // the list's bytes, count included
    std::optional<uint8_t> blendMode;
};
SwfTag placeObject(const Place& p);
// A new placement of `character` at `depth`, nothing else set.
Place placeAt(uint16_t depth, uint16_t character);

SwfTag removeObject2(uint16_t depth);
SwfTag removeObject(uint16_t characterId, uint16_t depth);
SwfTag frameLabel(const std::string& name);

// A DefineSprite whose timeline is the tags of `contents` (its header is not used).
SwfTag defineSprite(uint16_t id, uint16_t frameCount, const SwfBuilder& contents);
// A DefineSprite of one frame per list of tags, each ended by a ShowFrame.
SwfTag defineSprite(uint16_t id, const std::vector<std::vector<SwfTag>>& frames);

// A DefineShape3 that fills `bounds` (twips) with one solid RGBA colour (0xRRGGBBAA).
SwfTag defineShape(uint16_t id, const swfimport::Rect& bounds, uint32_t rgba = 0xff0000ff);

// One record of a button. `states`: 1 up, 2 over, 4 down, 8 hit.
struct ButtonRecord {
    uint8_t states = 1;
    uint16_t character = 0;
    uint16_t depth = 1;
    swfimport::Matrix matrix;
    // DefineButton2 only.
    swfimport::Cxform cxform;
    std::optional<std::vector<uint8_t>> filterList;
    std::optional<uint8_t> blendMode;
};
SwfTag defineButton2(uint16_t id, const std::vector<ButtonRecord>& records);
SwfTag defineButton(uint16_t id, const std::vector<ButtonRecord>& records);

// The format byte of a DefineSound: coding (0 and 3 raw, 1 ADPCM, 2 MP3), rate 0-3 (5512 to 44100 Hz).
uint8_t soundFormat(int coding, int rate, bool sixteenBit, bool stereo);
SwfTag defineSound(uint16_t id, uint8_t format, uint32_t sampleCount, const std::vector<uint8_t>& data);

SwfTag symbolClass(const std::vector<std::pair<uint16_t, std::string>>& entries);

// A DefineBitsLossless, or a DefineBitsLossless2 when `alpha` is set, of
// `imageData` (for format 3 the palette of `colours` entries, then the rows).
SwfTag defineBitsLossless(uint16_t id, bool alpha, uint8_t format, uint16_t width, uint16_t height,
                          const std::vector<uint8_t>& imageData, uint16_t colours = 1);

// A DoABC2 (flags, name, block), or a DoABC holding just the block. The
// default bytes are a placeholder that no reader parses as bytecode.
SwfTag doAbc2(const std::vector<uint8_t>& block = {0xAB, 0xC0, 0xDE}, const std::string& name = "frame1",
              uint32_t flags = 1);
SwfTag doAbc(const std::vector<uint8_t>& block = {0xAB, 0xC0, 0xDE});

}  // namespace testsupport
