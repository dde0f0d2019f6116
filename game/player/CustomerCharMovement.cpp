// The player's moves that the play state's control and its own update call:
// the tests of what is possible (coyote jump, ladder, wall) and the skills.

#include <cmath>
#include <string_view>

#include <SDL3/SDL_log.h>

#include "CustomerChar.h"
#include "CustomerDataFile.h"
#include "CustomerCharContext.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "TileManager.h"

namespace dumoGame::models::characters {

// The ground is not tested here: checkFall() renews lastGroundFrame while the player stands. With
// coyoteFrames at 5 and a last ground frame of 100, frames up to 104 pass and 105 fails. Refusing
// a rising player stops a second jump inside that window.
bool CustomerChar::canJump() const {
    return levelFrame(root) < lastGroundFrame + coyoteFrames && !ducking && !duckHeld && !crawling &&
           !(airborne && vy < 0);
}

// doubleJumped stays set until update() finds the player grounded, or until a stomp or pound
// bounce in hitEnemies() clears it and so allows another one in the air.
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
    // Only the first glide after touching ground lifts the player; later ones just cancel the
    // vertical speed, until update() sets glideBoostReady again on the ground.
    vy = glideBoostReady ? -6 : 0;
    glideBoostReady = false;
    const std::string name = displayName(*this);
    if (name == "Foodini")
        playSound(root, "balloon_glide.wav");
    else if (name != "Professor Fitz")
        playSound(root, "hatglider.wav", 0.3);
    if (root) root->dismissTrainingTip("glide", true);
}

void CustomerChar::groundPound() {
    if (skill != "pound" || pounding) return;
    pounding = true;
    // updatePound() takes a pounding player who is not airborne as landed and bounces it, so the
    // dive has to begin airborne.
    airborne = true;
    vy = 0;
    if (!root) return;
    root->dismissTrainingTip("groundpound", true);
    root->dismissTrainingTip("poundcontext", true);
}

void CustomerChar::duck() {
    // On a slope a crouch becomes a slide, except for a player already crawling with the crawl
    // skill.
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
    // Kinds 1, 3, 4, 7 and 8 descend to the left. Without faceDownhill the facing is kept, so a
    // slide may start uphill and lose speed in stepSlideSpeed().
    if (faceDownhill && slopeKind > 0) {
        const double kind = slopeKind;
        facing = (kind == 1 || kind == 3 || kind == 4 || kind == 7 || kind == 8) ? -1 : 1;
    }
    heading = dirX = facing;
    sliding = true;
    // slideStartSpeed becomes the run speed if the slide leaves the ground, so both values start
    // equal.
    slideSpeed = slideStartSpeed = slideStart;
    // A wall slide plays through the same channel, so a loop that is still running is taken over,
    // not doubled.
    if (!isRunning(slideSound)) {
        const bool skateboard = displayName(*this) == "Dazurav";
        if (root && root->soundManager)
            slideSound = root->soundManager->playSound(skateboard ? "skateboard_slide.wav" : "hill_slide.wav", true,
                                                       0.1, 0);
    }
}

std::string CustomerChar::slideCycleName() const {
    if (displayName(*this) != "Dazurav") return "slide";
    // The skateboard leans with the slope: "up" when the board's nose points uphill.
    const double kind = slopeKind;
    const bool right = facing == 1;
    if (kind == 1) return right ? "slide45up" : "slide45down";
    if (kind == 3 || kind == 4) return right ? "slide22up" : "slide22down";
    if (kind == 7 || kind == 8) return right ? "slide67up" : "slide67down";
    if (kind == 2) return right ? "slide45down" : "slide45up";
    if (kind == 5 || kind == 6) return right ? "slide22down" : "slide22up";
    if (kind == 9 || kind == 10) return right ? "slide67down" : "slide67up";
    return "slide";
}

// Scales a speed to its horizontal share on a slope; angle matters for kinds 7 to 10 alone. A
// value of 10 gives about 7.1 on kind 1, 9.3 on kind 3, and 3.9 on kind 7 with angle 67. Other
// kinds return it unchanged.
double slopeComponent(double slopeKind, double value, double angle) {
    constexpr double kDegrees = 3.14159265358979323846 / 180;
    if (slopeKind == 1 || slopeKind == 2) return value * std::cos(45 * kDegrees);
    if (slopeKind >= 3 && slopeKind <= 6) return value * std::cos(22 * kDegrees);
    if (slopeKind >= 7 && slopeKind <= 10) return value * std::cos(angle * kDegrees);
    return value;
}

bool CustomerChar::tryEnterGap(double dir) {
    if (skill != "crawl" || airborne || attacking) return false;
    // The probes are those of the move that found the wall.
    const char* gap = nullptr;
    // A gap is free at the feet but blocked somewhere above. Going up the steep kinds 8 and 9, the
    // lower-mid probe takes the place of the feet probe.
    if (dir == -1 && !solidFeetLeft && (solidHeadLeft || solidUpperMidLeft || solidLowerMidLeft))
        gap = "left";
    else if (dir == 1 && !solidFeetRight && (solidHeadRight || solidUpperMidRight || solidLowerMidRight))
        gap = "right";
    else if (slopeKind == 9 && dir == -1 && !solidLowerMidLeft && (solidUpperMidLeft || solidHeadLeft))
        gap = "9-1";
    else if (slopeKind == 8 && dir == 1 && !solidLowerMidRight && (solidUpperMidRight || solidHeadRight))
        gap = "8-1";
    else if (slopeKind == 9 && dir == -1 && !solidLowerMidLeft && wallLeft)
        gap = "9-2";
    else if (slopeKind == 8 && dir == 1 && !solidLowerMidRight && wallRight)
        gap = "8-2";
    if (!gap) return false;
    // The crouch is set directly because duck() would start a slide on a slope unless the player
    // were already crawling.
    ducking = true;
    duckHeld = true;
    turning = false;
    SDL_Log("Start Crawling into gap! (%s)", gap);
    return true;
}

bool CustomerChar::isCeilingBlocked() {
    if (!ducking) return false;
    const TileManager* tiles = root ? root->tileManager.get() : nullptr;
    if (!tiles) return false;
    sampleTiles(x, y);
    const auto at = [&](double tileCol, double tileRow, std::string_view kind) {
        return tiles->getTile(tileCol, tileRow, kind) != 0;
    };
    // Three rows by two columns: one solid or ceiling-slope tile among these six cells is enough
    // to keep the player down.
    for (const double headTile : {topRow, headRow, midRow})
        for (const double side : {leftCol, rightCol})
            if (at(side, headTile, "collision") || at(side, headTile, "ceilingslope")) return true;
    // Crouched on a steep slope, the slope's upper end hangs over the head.
    if (slopeKind == 9 && facing == -1 && at(col - 1, row - 2, "collision")) return true;
    if (slopeKind == 8 && facing == 1 && at(col + 1, row - 2, "collision")) return true;
    return false;
}

void CustomerChar::checkFall() {
    if (airborne || flying || onLadder) return;
    // Sampling one pixel lower finds the floor the player rests on. This overwrites the stored
    // probes, so results of an earlier sample are gone afterwards.
    sampleTiles(x, y + 1);
    const bool unsupported = !solidFeetLeft && !solidFeetRight && !isOnThruBlock() && !checkStandingObject(1) &&
                             slopeKind == 0 && !inSauce;
    if (unsupported) {
        // The fall starts from rest at the recorded point. lastGroundFrame is left alone, which
        // lets canJump() count the coyote window from the last supported frame.
        fallStartX = x;
        fallStartY = y;
        vy = 0;
        airborne = true;
        return;
    }
    // A crouch does not count as standing for the coyote window.
    if (!ducking && !crawling) lastGroundFrame = levelFrame(root);
}

bool CustomerChar::canGrabLadder(double direction) {
    const TileManager* tiles = root ? root->tileManager.get() : nullptr;
    if (!tiles || stuckInCheese || tiles->getTile(col, row, "ladder") == 0) return false;
    // Climbing down from off the ladder needs an open tile below; a player already on it skips
    // this test.
    if (direction == 1 && !onLadder)
        return tiles->getTile(col, row + 1, "collision") == 0 && tiles->getTile(col, row + 1, "thrublock") == 0;
    return true;
}

// Side 0 tests both walls. Each result is saved before the next sampleTiles() call replaces the
// probes, and callers are left with probes taken 6 pixels to the side. A wall must reach the head
// as well as the feet or lower middle, so a low step does not count.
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
    // The label lasts in wallJumpLabel, while wallJumpSide is replaced below by the side of the
    // wall once a push direction is found.
    wallJumpSide = wallJumpLabel = label;
    wallJumpArmed = false;
    wallInputReleased = false;
    speed = 10;
    // While this is set, updateWallSlide() lets the player stick to the next wall at once, without
    // the input or the wait of wallStickFrames.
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

void CustomerChar::grab() {
    const bool downHeld = root && root->playState && root->playState->inputDown;
    if (!airborne || vy < 0 || hanging || Character::hurt || recoiling || downHeld) return;
    const TileManager* tiles = root->tileManager.get();
    // A "grab" tile at either side of this row ends the attempt before any object is looked at.
    const double grabRow = row + grabRowOffset;
    if (tiles && (tiles->getTile(leftCol, grabRow, "grab") != 0 || tiles->getTile(rightCol, grabRow, "grab") != 0))
        return;
    if (!root->objectManager) return;
    // The reach is a square above the player: at x 100, y 200 it covers x 80 to 120 and y 120 to
    // 160.
    const Rect box{.x = x - 20, .y = y - 80, .width = 40, .height = 40};
    for (GameObject* object : root->objectManager->liveList) {
        if (!object || !object->isOnScreen() || !object->grabbable || object->grabbed || !object->hitTestRect(box))
            continue;
        hanging = true;
        grabbedObject = object;
        runSpeed = 0;
        // Hanging counts as not airborne, and update() skips checkFall() meanwhile, so no fall
        // begins under the held object.
        airborne = false;
        grabFactor = object->grabFactor();
        if (grabFactor != 0) dirX = facing = heading = grabFactor;
        stopAttack();
        object->grab(this);
        // Leaving at the first match keeps it to one held object, and the loop never resumes on a
        // list that grab() may have changed.
        return;
    }
}

void CustomerChar::letGo() {
    if (!hanging) return;
    double factor = 0;
    if (grabbedObject) {
        // The factor is read while the object is still held, since the pointer is cleared before
        // the throw is decided.
        factor = grabbedObject->grabFactor();
        grabbedObject->release();
        grabbedObject = nullptr;
    }
    hanging = false;
    // With no swing the player is not made airborne here; the next checkFall() starts the drop if
    // nothing supports it.
    if (factor == 0) return;
    // A swinging object throws the player off.
    heading = dirX = facing;
    // updateRunSpeed() zeroes runSpeed when a coasting player starts running again, which would
    // cancel the throw.
    coasting = false;
    walking = true;
    airborne = true;
    // speed is raised along with runSpeed because updateRunSpeed() caps runSpeed at it: a maxSpeed
    // of 7 throws the player off at 14.
    runSpeed = speed = 2 * maxSpeed;
}

}  // namespace dumoGame::models::characters
