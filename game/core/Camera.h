#pragma once
// The position of the view over the current room: the point at the centre of
// the view, in room pixels. It follows the player, locks on fight areas,
// shakes, and pans to level objects and back.

#include <string>

namespace dumoGame {

class GameRoot;

class Camera {
public:
    // Registers the camera with the root's level view. A camera made without
    // a root keeps to itself (it touches no play state, view or player).
    explicit Camera(GameRoot* gameRoot);

    // One step toward a point (the player); snap jumps there.
    void follow(double towardX, double towardY, bool lookAhead, bool snap);
    // One step of a pan toward a point; reports its arrival to the play state.
    void panTo(double towardX, double towardY, const std::string& targetName, bool snap);
    // New bounds for the current room.
    void resetForRoom();
    void startShake(double amount, double frames);
    // Holds the view with its top-left visible tile at (tileX, tileY).
    void lockTo(double tileX, double tileY, bool freeze);
    // Releases the lock; the view eases back to the player.
    void unlock();
    // One tick of a running shake.
    void shakeStep();
    // Keeps a view centre inside the bounds; the minimum wins in a small room.
    void clampToBounds(double& pointX, double& pointY) const;
    // The level view's window of visible tiles, which the game logic reads
    // for what is on screen, follows the view centre at once: every step
    // sees the window of the camera's last step, however many frames (or
    // none) were drawn in between.
    void showInView();

    GameRoot* root;
    double x = 240;  // the view centre now
    double y = 672;
    double targetX = 240;
    double targetY = 672;
    double followDivisor = 2;
    double lockDivisor = 8;
    double minX = 0;  // bounds of the view centre in the current room
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    bool locked = false;
    bool returning = false;
    bool freezePlayer = false;  // a freezing lock waits for the view to arrive
    double lockX = 0;
    double lockY = 0;
    bool shaking = false;
    double shakeAmount = 0;
    double shakeFrames = 0;
    double shakeCounter = 0;
    double shakeSign = 1;
    double panReturnX = 0;  // (0, 0) = no return point stored
    double panReturnY = 0;
    double panDivisor = 8;
    double panDelay = 15;
    double panDelayCounter = 0;
    double panHold = 15;
    double panHoldCounter = 0;
    double previousX = 240;  // the view centre of the previous tick
    double previousY = 672;
};

}  // namespace dumoGame
