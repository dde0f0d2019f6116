#pragma once
// Changes the screens make to their clips, passing over any clip the
// imported game's artwork lacks (null).

#include "EngineTypes.h"

namespace dumoGame::screens {

void setVisible(engine::MovieClip* clip, bool visible);
// Whether the clip and everything in it take the pointer.
void setPointerEnabled(engine::MovieClip* clip, bool enabled);

}  // namespace dumoGame::screens
