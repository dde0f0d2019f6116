/*
 * Sets the visibility and pointer flags of clips; a null clip is accepted and nothing happens.
 */
#include "ScreenClips.h"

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

}  // namespace dumoGame::screens
