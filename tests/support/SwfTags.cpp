/*
 * Turns plain descriptions of SWF tags into tag code and body pairs, ready for SwfBuilder::tag()
 * or for nesting in a sprite. Most of the work is keeping flag bits in step with the optional
 * fields that follow them, because a reader finds each field only through the flags before it.
 */
#include "SwfTags.h"

#include <algorithm>

#include "BitmapBuilder.h"

namespace testsupport {

SwfTag placeObject(const Place& p) {
    Bytes b;
    // Each bit announces one optional field below, apart from 0x01, which marks a change to what
    // is already at the depth. The fields must be written in the order used here, which is not the
    // order of the bits.
    uint8_t flags = 0;
    if (p.move) flags |= 0x01;
    if (p.character) flags |= 0x02;
    if (p.matrix) flags |= 0x04;
    if (p.cxform) flags |= 0x08;
    if (p.ratio) flags |= 0x10;
    if (p.name) flags |= 0x20;
    if (p.clipDepth) flags |= 0x40;
    b.u8(flags);
    // The class name, filters and blend mode exist only in the third version of the tag; without
    // v3 they are silently left out.
    if (p.v3) {
        uint8_t flags2 = 0;
        if (p.filterList) flags2 |= 0x01;
        if (p.blendMode) flags2 |= 0x02;
        if (p.className) flags2 |= 0x08;
        b.u8(flags2);
    }
    b.u16(p.depth);
    if (p.v3 && p.className) b.str(*p.className);
    if (p.character) b.u16(*p.character);
    if (p.matrix) b.matrix(*p.matrix);
    if (p.cxform) b.cxform(*p.cxform);
    if (p.ratio) b.u16(*p.ratio);
    if (p.name) b.str(*p.name);
    if (p.clipDepth) b.u16(*p.clipDepth);
    // The list goes out as given, so it must already hold its own count.
    if (p.v3 && p.filterList) b.raw(*p.filterList);
    if (p.v3 && p.blendMode) b.u8(*p.blendMode);
    return {p.v3 ? tagcode::PlaceObject3 : tagcode::PlaceObject2, b.data};
}

Place placeAt(uint16_t depth, uint16_t character) {
    Place p;
    p.depth = depth;
    p.character = character;
    return p;
}

SwfTag removeObject2(uint16_t depth) { return {tagcode::RemoveObject2, Bytes().u16(depth).data}; }

SwfTag removeObject(uint16_t characterId, uint16_t depth) {
    return {tagcode::RemoveObject, Bytes().u16(characterId).u16(depth).data};
}

SwfTag frameLabel(const std::string& name) { return {tagcode::FrameLabel, Bytes().str(name).data}; }

SwfTag defineSprite(uint16_t id, uint16_t frameCount, const SwfBuilder& contents) {
    // Only the tag records of contents are used; its stage, rate and frame count play no part. The
    // last zero is the sprite's own end tag.
    return {tagcode::DefineSprite, Bytes().u16(id).u16(frameCount).raw(contents.tagBytes()).u16(0).data};
}

SwfTag defineSprite(uint16_t id, const std::vector<std::vector<SwfTag>>& frames) {
    SwfBuilder contents;
    for (const auto& frame : frames) {
        for (const SwfTag& t : frame) contents.tag(t);
        contents.showFrame();
    }
    return defineSprite(id, uint16_t(frames.size()), contents);
}

SwfTag defineShape(uint16_t id, const swfimport::Rect& bounds, uint32_t rgba) {
    Bytes b;
    b.u16(id).rect(bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax);
    b.u8(1).u8(0x00);  // one solid fill
    b.u8(uint8_t(rgba >> 24)).u8(uint8_t(rgba >> 16)).u8(uint8_t(rgba >> 8)).u8(uint8_t(rgba));
    b.u8(0);  // no line styles
    BitWriter w;
    w.ub(1, 4);  // fill index bits
    w.ub(0, 4);  // line index bits
    // Move to the top-left corner with the fill on the right-hand side.
    const int moveBits = signedBits({bounds.xMin, bounds.yMin});
    // A 0 for a record that is not an edge, then the flags 0x04 (right-hand fill) and 0x01 (move).
    w.ub(0b000101, 6);
    w.ub(uint32_t(moveBits), 5);
    w.sb(bounds.xMin, moveBits);
    w.sb(bounds.yMin, moveBits);
    // Fill indices count from 1, with 0 for no fill, so the single fill fits the one-bit width
    // declared above.
    w.ub(1, 1);
    const int32_t width = bounds.xMax - bounds.xMin, height = bounds.yMax - bounds.yMin;
    const auto edge = [&](bool vertical, int32_t delta) {
        const int bits = std::max(2, signedBits({delta}));
        w.ub(0b11, 2);  // edge, straight
        w.ub(uint32_t(bits - 2), 4);
        w.ub(0, 1);  // not a general line
        w.ub(vertical, 1);
        w.sb(delta, bits);
    };
    // Right, down, left, up: y grows downwards, so this order keeps the inside on the right, where
    // the fill was set. The four deltas sum to zero and close the outline.
    edge(false, width);
    edge(true, height);
    edge(false, -width);
    edge(true, -height);
    w.ub(0, 6);  // end of shape
    b.raw(w.take());
    return {tagcode::DefineShape3, b.data};
}

namespace {

void buttonRecordHead(Bytes& b, const ButtonRecord& r, uint8_t extraFlags) {
    b.u8(uint8_t(r.states | extraFlags)).u16(r.character).u16(r.depth).matrix(r.matrix);
}

}  // namespace

SwfTag defineButton2(uint16_t id, const std::vector<ButtonRecord>& records) {
    Bytes b;
    b.u16(id).u8(0).u16(0);  // not a menu; no actions
    for (const ButtonRecord& r : records) {
        // These two bits share the byte with the button states and announce the filters and blend
        // mode after the colour transform.
        buttonRecordHead(b, r, uint8_t((r.filterList ? 0x10 : 0) | (r.blendMode ? 0x20 : 0)));
        // The transform is not optional in this tag; an identity one still takes a byte, 0x04.
        b.cxform(r.cxform);
        if (r.filterList) b.raw(*r.filterList);
        if (r.blendMode) b.u8(*r.blendMode);
    }
    // A zero where the next record's flags would be ends the list, so a real record needs at least
    // one state or flag bit.
    b.u8(0);
    return {tagcode::DefineButton2, b.data};
}

SwfTag defineButton(uint16_t id, const std::vector<ButtonRecord>& records) {
    Bytes b;
    b.u16(id);
    // The older tag has no room for a transform, filters or a blend mode, so those members are
    // ignored.
    for (const ButtonRecord& r : records) buttonRecordHead(b, r, 0);
    b.u8(0).u8(0);  // end of records; no actions
    return {tagcode::DefineButton, b.data};
}

uint8_t soundFormat(int coding, int rate, bool sixteenBit, bool stereo) {
    // Coding 2, rate 3, sixteen bits and stereo give 0x20 | 0x0C | 0x02 | 0x01 = 0x2F.
    return uint8_t((coding << 4) | ((rate & 3) << 2) | (sixteenBit ? 2 : 0) | (stereo ? 1 : 0));
}

SwfTag defineSound(uint16_t id, uint8_t format, uint32_t sampleCount, const std::vector<uint8_t>& data) {
    return {tagcode::DefineSound, Bytes().u16(id).u8(format).u32(sampleCount).raw(data).data};
}

SwfTag symbolClass(const std::vector<std::pair<uint16_t, std::string>>& entries) {
    Bytes b;
    b.u16(uint16_t(entries.size()));
    for (const auto& [id, name] : entries) b.u16(id).str(name);
    return {tagcode::SymbolClass, b.data};
}

SwfTag defineBitsLossless(uint16_t id, bool alpha, uint8_t format, uint16_t width, uint16_t height,
                          const std::vector<uint8_t>& imageData, uint16_t colours) {
    // The colour count is passed on less one, so that 256 fits a byte as 255.
    return {alpha ? tagcode::DefineBitsLossless2 : tagcode::DefineBitsLossless,
            losslessBody(id, format, width, height, imageData, uint8_t(colours - 1))};
}

SwfTag doAbc2(const std::vector<uint8_t>& block, const std::string& name, uint32_t flags) {
    return {tagcode::DoABC2, Bytes().u32(flags).str(name).raw(block).data};
}

// This form has no flags or name, so the block is the whole body.
SwfTag doAbc(const std::vector<uint8_t>& block) { return {tagcode::DoABC, block}; }

}  // namespace testsupport
