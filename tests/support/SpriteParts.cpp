/*
 * Builds sprite tags whose placements all come before the first frame is shown, so the parts stay
 * on through the later frames. Parts become placements at depths counting up from 1, in list
 * order.
 */
#include "SpriteParts.h"

namespace testsupport {

Place named(uint16_t depth, const Part& part) {
    Place p = placeAt(depth, part.character);
    p.name = part.name;
    // A part at the origin at full scale gets no matrix, so its record omits the field.
    if (part.x != 0 || part.y != 0 || part.scaleX != 1 || part.scaleY != 1)
        p.matrix = swfimport::Matrix{part.scaleX, 0, 0, part.scaleY, part.x, part.y};
    return p;
}

SwfTag labelledSprite(uint16_t id, uint16_t character, const std::vector<std::string>& labels, uint16_t frames) {
    SwfBuilder contents;
    contents.tag(placeObject(placeAt(1, character)));
    for (uint16_t frame = 0; frame < frames; ++frame) {
        if (frame < labels.size() && !labels[frame].empty()) contents.tag(frameLabel(labels[frame]));
        contents.showFrame();
    }
    return defineSprite(id, frames, contents);
}

SwfTag holderSprite(uint16_t id, const std::vector<Part>& parts, uint16_t frames,
                    const std::vector<std::string>& labels) {
    SwfBuilder contents;
    uint16_t depth = 1;
    for (const Part& part : parts) contents.tag(placeObject(named(depth++, part)));
    for (uint16_t frame = 0; frame < frames; ++frame) {
        // A label must precede the show-frame tag of its frame. The list may be shorter than the
        // frame count, and labels beyond it are dropped.
        if (frame < labels.size() && !labels[frame].empty()) contents.tag(frameLabel(labels[frame]));
        contents.showFrame();
    }
    return defineSprite(id, frames, contents);
}

}  // namespace testsupport
