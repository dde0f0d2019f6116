#pragma once
// The sheets of what the minimal game's levels make while they are played:
// the portal the player comes out of and leaves by, dust, stars, glows,
// splats, bits, smoke and explosions, the bosses' throws and escape, the
// shots of the meat and cheese and of the garden, the in-wipe of a room
// change, and the blank sprite of the objects that show nothing. Each is of one colour; the large effects, which
// stand over or behind the player, are frames clear inside, so that what
// they stand on shows through. With them a level played through asks for
// no sheet that the game does not have.
//
// The in-wipe is two units wide: a room's wipe in takes the eleven steps
// that it takes without a picture, which the tests' scripts count.

#include <map>
#include <string>

namespace testsupport {

// Adds the sheets to the game's files, each unless the files hold it already.
void addEffectSheets(std::map<std::string, std::string>& files);

}  // namespace testsupport
