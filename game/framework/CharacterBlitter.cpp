#include "CharacterBlitter.h"

#include "MovieClip.h"

namespace dumoGame::managers {

CharacterBlitter::~CharacterBlitter() = default;

}  // namespace dumoGame::managers
