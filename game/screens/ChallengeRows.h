#pragma once
// What the level screens show alike of an area: its number as the player
// reads it, and its six challenge rows with their pictures and skills.

#include <string>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

inline constexpr int kChallengeRows = 6;

// The area's number counted from 1; the last area reads "X".
std::string levelNumberText(double area);

// Fills the rows "icon1" to "icon6" and "panel1" to "panel6" of the panel for
// the area's challenges: each icon done or not, each row's text, picture and
// needed skill; rows of challenges the area lacks are hidden. A rescue shows
// the head of the customer waiting in that cage. The other rows read their
// target ("Find 50:") with `withTargets`, else the progress of the level
// being played.
void fillChallengeRows(GameRoot& root, engine::MovieClip& panelClip, double area, bool withTargets);

}  // namespace dumoGame::screens
