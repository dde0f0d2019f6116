// The player's moves that the play state's control and its own update call:
// the tests of what is possible (coyote jump, ladder, wall) and the skills.

#include <cmath>

#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "TileManager.h"
#include "UserData.h"

namespace dumoGame::models::characters {

namespace {

double levelFrame(const GameRoot* root) { return root && root->playState ? root->playState->levelTime : 0; }

void playSound(GameRoot* root, const std::string& name, bool loop = false, double volume = -1) {
    if (root && root->soundManager) root->soundManager->playSound(name, loop, volume, 0);
}

std::string displayName(const CustomerChar& player) {
    const data::CustomerDataFile* customer = player.currentCustomer();
    return customer ? customer->name : std::string();
}

}  // namespace

data::CustomerDataFile* CustomerChar::currentCustomer() const {
    if (!root || !root->customers || !root->userData) return nullptr;
    return root->customers->getCustomer(root->userData->whichCharacter);
}

bool CustomerChar::canJump() const {
    return levelFrame(root) < lastGroundFrame + coyoteFrames && !ducking && !duckHeld && !crawling &&
           !(airborne && vy < 0);
}

void CustomerChar::doubleJump() {
    if (skill != "doublejump" || doubleJumped) return;
    doubleJumped = true;
    airborne = true;
    vy = jumpSpeed;
    gravity = jumpGravity;
    if (root) root->dismissTrainingTip("doublejump", true);
}

void CustomerChar::glide() {
    if (skill != "glide" || !airborne || gliding) return;
    gliding = true;
    gravity = glideGravity;
    vy = glideBoostReady ? -6 : 0;
    glideBoostReady = false;
    const std::string name = displayName(*this);
    if (name == "Foodini")
        playSound(root, "balloon_glide.wav");
    else if (name != "Professor Fitz")
        playSound(root, "hatglider.wav", false, 0.3);
    if (root) root->dismissTrainingTip("glide", true);
}

void CustomerChar::groundPound() {
    if (skill != "pound" || pounding) return;
    pounding = true;
    airborne = true;
    vy = 0;
    if (!root) return;
    root->dismissTrainingTip("groundpound", true);
    root->dismissTrainingTip("poundcontext", true);
}

void CustomerChar::duck() {
    if (slopeKind > 0 && !(skill == "crawl" && crawling)) {
        slide(1, true);
        return;
    }
    ducking = true;
    duckHeld = true;
    turning = false;
}

void CustomerChar::slide(double slideStart, bool faceDownhill) {
    if (sliding) return;
    if (faceDownhill && slopeKind > 0) {
        const double kind = slopeKind;
        facing = (kind == 1 || kind == 3 || kind == 4 || kind == 7 || kind == 8) ? -1 : 1;
    }
    heading = dirX = facing;
    sliding = true;
    slideSpeed = slideStartSpeed = slideStart;
    if (!slideSound) {
        const bool skateboard = displayName(*this) == "Dazurav";
        if (root && root->soundManager)
            slideSound = root->soundManager->playSound(skateboard ? "skateboard_slide.wav" : "hill_slide.wav", true,
                                                       0.1, 0);
    }
}

bool CustomerChar::canGrabLadder(double direction) {
    const TileManager* tiles = root ? root->tileManager.get() : nullptr;
    if (!tiles || stuckInCheese || tiles->getTile(col, row, "ladder") == 0) return false;
    if (direction == 1 && !onLadder)
        return tiles->getTile(col, row + 1, "collision") == 0 && tiles->getTile(col, row + 1, "thrublock") == 0;
    return true;
}

bool CustomerChar::canWallJump(double side) {
    if (skill != "walljump") return false;
    bool wallLeftFound = false;
    bool wallRightFound = false;
    if (side == -1 || side == 0) {
        sampleTiles(x - 6, y);
        wallLeftFound = solidHeadLeft && (solidFeetLeft || solidLowerMidLeft);
    }
    if (side == 1 || side == 0) {
        sampleTiles(x + 6, y);
        wallRightFound = solidHeadRight && (solidFeetRight || solidLowerMidRight);
    }
    return wallLeftFound || wallRightFound;
}

void CustomerChar::wallJump(double direction, const std::string& label) {
    wallJumping = true;
    wallSliding = false;
    vy = jumpSpeed;
    gravity = jumpGravity;
    wallJumpSide = wallJumpLabel = label;
    wallJumpArmed = false;
    wallInputReleased = false;
    speed = 10;
    wallJumpChain = true;
    // Pushed off the wall, away from it.
    if (canWallJump(1) || direction == -1) {
        facing = heading = dirX = -1;
        wallJumpNoCut = wallJumpPush = true;
        wallJumpSide = "right";
    } else if (canWallJump(-1) || direction == 1) {
        facing = heading = dirX = 1;
        wallJumpNoCut = wallJumpPush = true;
        wallJumpSide = "left";
    }
    if (root) root->dismissTrainingTip("walljump", true);
}

void CustomerChar::letGo() {
    if (!hanging) return;
    double factor = 0;
    if (grabbedObject) {
        factor = grabbedObject->grabFactor();
        grabbedObject->release();
        grabbedObject = nullptr;
    }
    hanging = false;
    if (factor == 0) return;
    // A swinging object throws the player off.
    heading = dirX = facing;
    coasting = false;
    walking = true;
    airborne = true;
    runSpeed = speed = 2 * maxSpeed;
}

}  // namespace dumoGame::models::characters
