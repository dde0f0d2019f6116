#pragma once
// Changes the screens make to their clips, passing over any clip the
// imported game's artwork lacks (null).

#include <string>

#include "EngineTypes.h"

namespace dumoGame::screens {

// The middle of the 700 x 416 stage.
inline constexpr float kStageCentreX = 350;
inline constexpr float kStageCentreY = 208;

void setVisible(engine::MovieClip* clip, bool visible);
// Whether the clip and everything in it take the pointer.
void setPointerEnabled(engine::MovieClip* clip, bool enabled);
// The picture of a key badge for the key's display name: the arrow's own
// ("left", "right", "up", "down"), "other" for a single character, else "wide".
std::string keyBadgeLabel(const std::string& keyName);

}  // namespace dumoGame::screens
