#include "ScreenClips.h"

#include <utility>

#include "MovieClip.h"

namespace dumoGame::screens {

void setVisible(engine::MovieClip* clip, bool visible) {
    if (clip) clip->visible = visible;
}

void setPointerEnabled(engine::MovieClip* clip, bool enabled) {
    if (!clip) return;
    clip->mouseEnabled = enabled;
    clip->mouseChildren = enabled;
}

std::string keyBadgeLabel(const std::string& keyName) {
    for (const auto& [name, label] : {std::pair{"Left", "left"}, std::pair{"Right", "right"}, std::pair{"Up", "up"},
                                      std::pair{"Down", "down"}})
        if (keyName == name) return label;
    return keyName.size() < 2 ? "other" : "wide";
}

}  // namespace dumoGame::screens
