// The player's life as an object: made with the root, configured at once.

#include "CustomerChar.h"

#include "CharacterBlitter.h"
#include "GameObject.h"

namespace dumoGame::models::characters {

CustomerChar::CustomerChar(GameRoot* gameRoot) : Character(gameRoot) { init(); }

// The object it still hangs on lets go of it.
CustomerChar::~CustomerChar() {
    if (grabbedObject) grabbedObject->release();
}

bool CustomerChar::isPlayer() const { return true; }

}  // namespace dumoGame::models::characters
