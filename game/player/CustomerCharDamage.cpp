// What happens to the player when the game hurts or holds it.

#include "CustomerChar.h"

namespace dumoGame::models::characters {

// Only the stuck-cheese effect can hold the player, and that effect is not
// part of this build: nothing is there to break apart.
void CustomerChar::breakStuckCheese() {}

}  // namespace dumoGame::models::characters
