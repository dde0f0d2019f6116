/*
 * Sorts the top-level tags of a loaded movie into an index in a single walk. Each tag code first
 * goes through the character table, and a code that defines no character is then tested as a
 * symbol list or bytecode block. Character tags are keyed by the id that opens their body.
 */
#include "SwfIndex.h"

namespace swfimport {
namespace {

constexpr uint16_t kSymbolClass = 76;
constexpr uint16_t kDoAbc = 72;
constexpr uint16_t kDoAbc2 = 82;

}  // namespace

uint8_t characterKindOfTag(uint16_t code) {
    CharacterKind kind;
    switch (code) {
        case 2: case 22: case 32: case 83: kind = CharacterKind::Shape; break;
        case 39: kind = CharacterKind::Sprite; break;
        case 46: case 84: kind = CharacterKind::MorphShape; break;
        case 11: case 33: kind = CharacterKind::StaticText; break;
        case 37: kind = CharacterKind::EditText; break;
        case 7: case 34: kind = CharacterKind::Button; break;
        case 6: case 20: case 21: case 35: case 36: case 90: kind = CharacterKind::Bitmap; break;
        case 14: kind = CharacterKind::Sound; break;
        case 10: case 48: case 75: case 91: kind = CharacterKind::Font; break;
        default: return 0;
    }
    return uint8_t(kind);
}

SwfIndex indexSwf(const Swf& swf) {
    SwfIndex index;
    forEachTag(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), [&](const Tag& tag) {
        if (const uint8_t kind = characterKindOfTag(tag.code)) {
            // Returning here leaves only the callback, so the walk goes on with the next tag.
            if (tag.length < 2) return;
            const uint16_t id = readU16(tag.data);
            // A repeated id replaces both entries, so kind and tag stay a pair.
            index.kinds[id] = kind;
            index.tags[id] = tag;
        } else if (tag.code == kSymbolClass) {
            if (tag.length < 2) return;
            const uint16_t count = readU16(tag.data);
            uint64_t pos = 2;
            // The name reader stops at the body's end at the latest, so this unsigned subtraction
            // cannot wrap.
            for (uint16_t read = 0; read < count && tag.length - pos >= 2; ++read) {
                const uint16_t id = readU16(tag.data + pos);
                pos += 2;
                index.classes[readCString(tag.data, tag.length, pos)] = id;
            }
        } else if (tag.code == kDoAbc || tag.code == kDoAbc2) {
            index.abcTags.push_back(tag);
        }
    });
    return index;
}

}  // namespace swfimport
