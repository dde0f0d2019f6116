#include "LevelView.h"

#include <SDL3/SDL_render.h>

#include "MovieClip.h"

namespace dumoGame {

LevelView::LevelView(GameRoot* gameRoot) : root(gameRoot) {}

LevelView::~LevelView() {
    if (tileTarget) SDL_DestroyTexture(tileTarget);
}

void LevelView::setCamera(Camera* viewCamera) { camera = viewCamera; }

}  // namespace dumoGame
