#pragma once
// One logic tick of an active level: the player's control from the six input
// flags, the player's physics, every manager's actors, the camera and the HUD
// timer; with the pause, the locks, the camera pan mode and the pending door.

#include <string>

namespace dumoGame::models::characters {
class CustomerChar;
}

namespace dumoGame {

class GameRoot;

class PlayState {
public:
    explicit PlayState(GameRoot* gameRoot);

    // The level step, after the input flags are set.
    void update();
    // Left or right became pressed in this tick.
    void onSidePressed();
    void pause();
    void unpause(bool resumeObjects);
    void clearInput();
    // Pans the camera to a level object (target "1") or back to the player ("player").
    void startPan(double toX, double toY, const std::string& target, double objectId);
    // The camera's pan has arrived.
    void stopPan();
    // Stores a door link and starts the "out" transition; the room changes when it ends.
    void enterDoor(double room, double door, double a, double b, double offsetX, double offsetY);
    void resetTimers();
    void clearLocks();

    GameRoot* root;
    bool inputLeft = false;
    bool inputRight = false;
    bool inputUp = false;
    bool inputDown = false;
    bool inputJump = false;
    bool inputAttack = false;
    double levelTime = 0;  // frames of this level; stops once the player has finished
    double playTime = 0;
    bool paused = false;
    bool transitionLock = false;  // the game step is suspended; only the pan mode runs
    bool controlLocked = false;
    bool playerFrozen = false;
    // The player is knocked back or playing a hit: set by its hurt, cleared by
    // its own cycles and respawn.
    bool playerHeld = false;
    bool doorPending = false;
    bool panning = false;
    double panX = 0;
    double panY = 0;
    double panObjectId = 0;
    std::string panTarget;  // "1" an object, "2" an enemy, "player"
    double doorRoom = 0;
    double doorIndex = 0;
    double doorA = 0;
    double doorB = 0;
    double doorOffsetX = 0;
    double doorOffsetY = 0;

private:
    using Player = models::characters::CustomerChar;

    // The pan mode's tick: the panned object, the effects and the camera.
    void runPan();
    // The game step; without a player only the actors, the clocks and the HUD run.
    void gameStep();
    void playerStep(Player& player, bool wasAirborne);
    // The player's controls for one tick, from the six input flags.
    void controlStep(Player& player);
    void jumpStep(Player& player);
    void startJump(Player& player, bool free);
    void downStep(Player& player);
    void ladderStep(Player& player);
    // Direction -1 up, 1 down.
    void grabLadder(Player& player, double direction);
    // True when a side was pressed and the run step ran.
    bool horizontalStep(Player& player);
    void recoilAndSkidStep(Player& player);
    void runStep(Player& player, double side);
    void playJumpSound();
};

}  // namespace dumoGame
