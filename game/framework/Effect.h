#pragma once
// The base of the visual effect classes: made by the effect manager, animates
// (optionally glued to the player) and removes itself.

#include <string>

#include "Character.h"
#include "EngineTypes.h"

namespace dumoGame::models {

class Effect : public Character {
public:
    explicit Effect(GameRoot* gameRoot);
    ~Effect() override;

    // While on screen: follows the player when asked, then animates; off screen
    // it is removed once far enough out, else kept still.
    void update() override;
    const AnimDef& currentCycle() override;

    // Calls init and places the effect, at the player plus the offset when it follows.
    virtual void spawn(double atX, double atY, double effectId, const std::string& spawnLabel,
                       bool followsPlayer, double fromPlayerX, double fromPlayerY);
    virtual bool isOnScreen();
    // The effect manager's sheet at sheetIndex, or null.
    virtual engine::Sheet* getSheet();

    // Removes the effect through its manager; the completion of most one-shot effects.
    void removeWhenDone();
    // At the player plus the offset, when there is a player; then the tile position.
    void stayWithPlayer();
    // col and row from the position.
    void refreshTile();

    std::string className;
    std::string label;  // given at spawn; some classes choose cycles or behaviour by it
    bool followPlayer = false;
    double offsetX = 0;  // from the player
    double offsetY = 0;
    bool inFront = false;
};

}  // namespace dumoGame::models
