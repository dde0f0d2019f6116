#pragma once
// The bodies written for the onion walkers that many other enemy classes
// share: the walker cycle choice and cycle end, the hop in place after
// hurting the player, the despawn that tells a linked level object, the
// walker level arguments, the walker stun and the patrol bounds. Each touches
// only the enemy's Character and Enemy fields and the class fields it is given.

#include <string>

#include "AnimDef.h"
#include "Enemy.h"
#include "PropValue.h"

namespace dumoGame::models::enemies {

// The first that applies: die, stun, jump or fall, unstun, turn, walk, stand.
const AnimDef& walkerCycle(Enemy& enemy);
// The end of "turn" ends the turn; the end of "unstun" makes the get-up hop.
void walkerCycleComplete(Enemy& enemy, bool& unstunHopped);
// The hop in place after the enemy's touch hurt the player.
void hopInPlace(Enemy& enemy);
// Tells the linked level object of the enemy's room that the enemy is gone,
// then leaves as every enemy does.
void despawnWithLinkedObject(Enemy& enemy);
// Level arguments 0 and 1: the direction (the sprite and the look follow it)
// and whether the enemy stays dead (only the value 1 keeps it so). A missing
// value leaves its field as it is.
void readDirectionArguments(Enemy& enemy, const data::PropRow& params);
// The walker arguments: 0 direction, 1 stays dead, 2 the linked level object.
void readWalkerArguments(Enemy& enemy, const data::PropRow& params);
// Stuns the enemy, or restarts the stun under way from its first frame; the
// "enemyStun" tag is counted once per enemy.
void walkerStun(Enemy& enemy, bool& unstunHopped);
// Takes the stars of a stun away.
void removeStars(Enemy& enemy, double& dizzyEffectId);
// The stun clock of an enemy that can be stunned: at the stun time the stun
// ends and the get-up begins; landed from the get-up hop, it walks again.
void countStun(Enemy& enemy, bool& unstunHopped);
// A hop ends once the enemy is back on the ground.
void endHop(Enemy& enemy);
// Stars appear once the stun cycle first reaches its loop, and go with the stun.
void showStars(Enemy& enemy, double& dizzyEffectId);
// The step of a knocked-out enemy: it falls and drifts through everything at
// its speed, loses its stars (when it has any), and leaves once below the
// visible rows.
void deadStep(Enemy& enemy, double* dizzyEffectId = nullptr);
// The patrol's tile columns, the start column and the far end in order; no far
// end (-1) patrols between -1 and 600, where only walls and ledges turn it.
void setPatrolBounds(const Enemy& enemy, double patrolEndColumn, double& leftColumn, double& rightColumn);
// A walker with a far end turns back at the centres of its patrol's end
// columns, unless stunned or standing still.
void keepToPatrol(Enemy& enemy, double patrolEndColumn, double leftColumn, double rightColumn);
// The hop after the enemy's touch hurt the player, away from the player.
void hopAwayFromPlayer(Enemy& enemy);
// Tells the parent boss (the enemy of the room whose placement number is the
// linked one) that this child is gone, then leaves as every enemy does.
void despawnToParent(Enemy& enemy);
// The hit a stun turns into: from the side away from the player.
bool hitAwayFromPlayer(Enemy& enemy, const std::string& weapon);

}  // namespace dumoGame::models::enemies
