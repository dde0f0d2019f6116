#pragma once
// Sprites for test movies made of named parts: each part a character placed
// at its own depth under an instance name, at a place and a scale.

#include <cstdint>
#include <string>
#include <vector>

#include "SwfBuilder.h"
#include "SwfTags.h"

namespace testsupport {

struct Part {
    std::string name;
    uint16_t character = 0;
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
};

// A new placement of the part at `depth`.
Place named(uint16_t depth, const Part& part);

// A sprite of `frames` frames showing `character` throughout, with a label
// on each frame named in `labels` (empty: none).
SwfTag labelledSprite(uint16_t id, uint16_t character, const std::vector<std::string>& labels, uint16_t frames);

// A sprite placing each part at its own depth on its first frame, of
// `frames` frames labelled as in `labels`.
SwfTag holderSprite(uint16_t id, const std::vector<Part>& parts, uint16_t frames = 1,
                    const std::vector<std::string>& labels = {});

}  // namespace testsupport
