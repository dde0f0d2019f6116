#pragma once
// Bodies that enemy classes beyond the onion walkers share: the death that
// sends a challenge tag when a given customer is played (the tomatoes, the
// slider, the dill enemies), the stomp that kills, the arguments whose
// direction is reversed, and the sounds heard only while the enemy is in view.

#include <string>

#include "Enemy.h"
#include "PropValue.h"
#include "Rect.h"

namespace dumoGame::models::enemies {

// The init constants in which these enemies differ. What they share: a body
// 15 below, beside and above the centre in one tile, standing still, 10
// points, a stun of 90 steps, facing left with the sprite following the
// direction.
struct EnemyLook {
    double type;
    const char* sheetName;
    const char* kindName;
    Rect hitBox;
    double cellWidth, cellHeight;
    double sheetColumns, sheetRows;
    double sheetOffsetY;  // the cells facing left lie this far down the sheet
    double cellCenterX, cellCenterY;
    double anchorX, anchorY;
    double speed, jumpSpeed, gravity;
    bool stunnable;
    // Values only a few of these enemies change; the defaults are the others'.
    double health = 1;
    bool staysDead = true;
    bool candleStun = true;  // a stunning shot stuns it
    Rect stompBox{};         // a stomp counts only on this box, when useStompBox is set
    bool useStompBox = false;
    bool bouncesOffFloors = false;
    double bounceElasticity = 1;
};

void initEnemy(Enemy& enemy, const EnemyLook& look);
// Enemy::die, then the tag when the customer played has that name.
void dieAndTagFor(Enemy& enemy, double direction, const std::string& customerName, const std::string& tag);
// A stomp is a hit of 1 that knocks the enemy away from the player.
void stompKills(Enemy& enemy);
// 0 the direction negated (the sprite and the look follow it), 1 stays dead,
// 2 the linked level object.
void readReversedDirectionArguments(Enemy& enemy, const data::PropRow& params);
// A sound of the enemy, once, at its distance's volume and pan, only while its
// tile lies in the view.
void playSoundInView(const Enemy& enemy, const std::string& name);
// A sound, once, at full volume and centred, wherever its enemy is.
void playSoundOnce(GameRoot* root, const char* name);

}  // namespace dumoGame::models::enemies
