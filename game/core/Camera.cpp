#include "Camera.h"

#include "GameRoot.h"
#include "LevelView.h"

namespace dumoGame {

Camera::Camera(GameRoot* gameRoot) : root(gameRoot) { root->levelView->setCamera(this); }

}  // namespace dumoGame
