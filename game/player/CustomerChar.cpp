// The player's life as an object: made with the root, configured at once.

#include "CustomerChar.h"

#include "CharacterBlitter.h"

namespace dumoGame::models::characters {

CustomerChar::CustomerChar(GameRoot* gameRoot) : Character(gameRoot) { init(); }

CustomerChar::~CustomerChar() = default;

bool CustomerChar::isPlayer() const { return true; }

}  // namespace dumoGame::models::characters
