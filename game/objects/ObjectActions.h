#pragma once
// What the behaviour of several level objects asks of the game around them,
// each call safe while a part of the root is missing.

#include <functional>
#include <string>

#include "Enemy.h"
#include "GameObject.h"
#include "Rect.h"

namespace dumoGame::models::objects {

// A one-shot effect at a room position, not following the player.
void spawnEffect(const GameObject& object, double atX, double atY, const std::string& className,
                 const std::string& label);
// A one-shot sound; a volume of -1 is the sound manager's own.
void playObjectSound(const GameObject& object, const std::string& name, double volume = -1, double pan = 0);
void shakeCamera(const GameObject& object, double amount, double frames);
void recordChallengeTag(const GameObject& object, const std::string& tag);
// The object's tile column lies strictly between the level view's first
// visible column - before and its last visible column + after.
bool columnWithinView(const GameObject& object, double before, double after);
// The same for the tile row.
bool rowWithinView(const GameObject& object, double before, double after);
// The current room's size in tiles; 0 without a room.
double roomColumns(const GameObject& object);
double roomRows(const GameObject& object);
// Does the player's hit box meet the area?
bool overlapsPlayer(const GameObject& object, const Rect& area);
// Acts on every living enemy whose hit box meets the area.
void forLivingEnemiesIn(const GameObject& object, const Rect& area, const std::function<void(Enemy&)>& act);

}  // namespace dumoGame::models::objects
