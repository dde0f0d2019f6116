// The player's own step, after the play state has applied the input, gravity
// and the step's moves: the states that run by themselves (running speed,
// slides, wall slides, the ground-pound dive, glides), the contacts, doors,
// the respawn point and the landing sound. Later steps read what earlier
// steps of the same update wrote, so their order is fixed.

#include <algorithm>
#include <climits>
#include <cmath>

#include "Audio.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "CustomerCharContext.h"
#include "Effect.h"
#include "EffectManager.h"
#include "FoodiniBalloons.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "TileManager.h"

namespace dumoGame::models::characters {

namespace {

struct Inputs {
    bool left = false;
    bool right = false;
    bool down = false;
};

Inputs inputsOf(const GameRoot* root) {
    if (!root || !root->playState) return {};
    const PlayState& play = *root->playState;
    return {play.inputLeft, play.inputRight, play.inputDown};
}

// "Every n frames" is a frame that n divides.
bool everyFrames(double frame, double n) { return n != 0 && std::fmod(frame, n) == 0; }

bool isBoardCustomer(const std::string& name) { return name == "Dazurav" || name == "Kahuna"; }

// The Character flag, which the player's hurt operation hides.
bool& hurtFlag(CustomerChar& player) { return static_cast<Character&>(player).hurt; }

// runSpeed grows while the run input is held and runs down once it is let go.
void updateRunSpeed(CustomerChar& player, const Inputs& input) {
    const bool meleeOnGround = player.weaponType == "melee" && player.attacking && !player.airborne;
    const bool runs = !hurtFlag(player) && player.walking && (player.wallJumping || input.left || input.right) &&
                      !meleeOnGround;
    if (runs) {
        if (player.coasting) {
            player.coasting = false;
            player.accelTick = player.runSpeed = 0;
        }
        if (everyFrames(player.accelTick, player.accelInterval) && player.runSpeed < player.topRunSpeed)
            player.runSpeed += 1;
        player.runSpeed = std::min(player.runSpeed, std::fabs(player.speed));
        if (player.wallJumping) player.runSpeed = player.maxSpeed;
        player.decelTick = 0;
        player.accelTick += 1;
        return;
    }
    if (!player.coasting) player.runSpeed = std::min(player.runSpeed, std::fabs(player.speed));
    if (player.runSpeed <= 0 || player.airborne || player.recoiling) return;
    player.coasting = true;
    player.decelTick += 1;
    // The skid shows from this very step.
    if (player.cycleName == "stand") player.animate();
    const double interval = hurtFlag(player) ? 3 : player.decelInterval;
    if (!everyFrames(player.decelTick, interval)) return;
    player.runSpeed -= player.decelStep;
    if (player.runSpeed <= 0) {
        player.runSpeed = player.accelTick = player.decelTick = 0;
        player.coasting = false;
    }
}

// One count of the protected time after a hurt; the update counts twice.
void countProtectedTime(CustomerChar& player) {
    if (!player.stunned) return;
    player.stunTimer += 1;
    if (player.stunTimer >= player.stunDuration) player.stunned = false;
}

// One step of a slide's speed on a slope: downhill gains up to maxSlideSpeed,
// uphill loses until the speed turns negative.
void stepSlideSpeed(CustomerChar& player, bool downhill, bool gentle, bool skateboard, double frame) {
    if (downhill) {
        if (player.slideSpeed < player.maxSlideSpeed) player.slideSpeed += gentle ? 1 : 2;
        player.slideSpeed = std::min(player.slideSpeed, player.maxSlideSpeed);
        return;
    }
    if (player.slideSpeed < 0) return;
    if (skateboard) {
        if (!gentle || everyFrames(frame, 2)) player.slideSpeed -= 1;
    } else {
        player.slideSpeed -= gentle ? 1 : 2;
    }
}

// The end of a slide: a board customer hops off, every other one ends crouched
// and gets up through its "unduck" cycle.
void stopSlide(CustomerChar& player, const std::string& name) {
    player.sliding = false;
    player.slideSpeed = player.slideStartSpeed = 0;
    if (isBoardCustomer(name)) {
        player.airborne = true;
        player.vy = -12;
        if (name == "Dazurav") playSound(player.root, "skateboard_hop.wav");
    } else {
        player.duckHeld = true;
    }
}

void updateSlide(CustomerChar& player, const std::string& name, double frame) {
    if (!player.sliding) {
        player.slideSpeed = player.slideStartSpeed = 0;
        return;
    }
    player.heading = player.dirX = player.facing;
    const double kind = player.slopeKind;
    const bool skateboard = name == "Dazurav";
    if (player.airborne) {
        player.sliding = false;
        player.runSpeed = player.slideStartSpeed;
        if (skateboard) playSound(player.root, "skateboard_hop.wav");
    } else if (kind > 0) {
        if (player.slideSpeed != 0 && !everyFrames(frame, player.slideInterval)) return;
        if (player.slideSpeed < 0) {
            stopSlide(player, name);
            return;
        }
        const bool facesDownLeft = kind == 1 || kind == 3 || kind == 4 || kind == 7 || kind == 8;
        const bool facesDownRight = kind == 2 || kind == 5 || kind == 6 || kind == 9 || kind == 10;
        if (!facesDownLeft && !facesDownRight) return;
        const bool downhill = facesDownLeft ? player.facing == -1 : player.facing == 1;
        stepSlideSpeed(player, downhill, kind >= 3 && kind <= 6, skateboard, frame);
    } else {
        const double interval = skateboard ? 2 * player.slideInterval : player.slideInterval;
        if (player.slideSpeed > 0 && everyFrames(frame, interval)) player.slideSpeed -= 1;
        if (kind == 0 && player.slideSpeed <= 0 && !player.coasting) stopSlide(player, name);
    }
    if (!player.sliding) player.slideSpeed = player.slideStartSpeed = 0;
}

// The slide's loop follows the slide's speed; a wall slide fades its own in.
void updateSlideSound(CustomerChar& player, const std::string& name, double frame) {
    std::shared_ptr<engine::SoundChannel>& channel = player.slideSound;
    if (player.sliding) {
        if (!channel) return;
        double volume = player.slideSpeed / player.maxSlideSpeed;
        if (name == "Dazurav") volume = std::min(2 * volume, 1.0);
        channel->setVolumeAndPan(volume, 0);
    } else if (player.wallSliding) {
        if (channel) {
            if (everyFrames(frame, 3)) channel->setVolumeAndPan(std::min(channel->volume + 0.1, 1.0), 0);
        } else if (player.root && player.root->soundManager) {
            channel = player.root->soundManager->playSound("hill_slide.wav", true, 0.1, 0);
        }
    } else {
        stopChannel(channel);
    }
}

void updatePound(CustomerChar& player) {
    if (!player.pounding) {
        stopChannel(player.poundSound);
        return;
    }
    player.poundObjects();
    player.checkFall();
    if (!isRunning(player.poundSound) && player.root && player.root->soundManager) {
        player.poundSound = player.root->soundManager->playSound("groundpound_dive.wav", true, -1, 0);
        playSound(player.root, "groundpound_start.wav");
    }
    if (player.airborne) return;
    // Landed: the pound bounces the player and shakes the view.
    player.pounding = false;
    player.vy = player.jumpSpeed * 0.5;
    player.airborne = true;
    if (player.root && player.root->camera) player.root->camera->startShake(10, 10);
    playSound(player.root, "papow.wav");
}

// Foodini glides under six balloons, spawned once per glide; at its end each
// floats away or flies back to the player.
void updateGlideBalloons(CustomerChar& player, const std::string& customerId, double frame) {
    managers::EffectManager* manager = player.root ? player.root->effectManager.get() : nullptr;
    if (player.gliding && customerId == "Foodini" && player.glideEffects.empty() && manager) {
        // Made from the outside in, so that ids and random draws fall on the
        // balloons in this order; listed from left to right.
        static constexpr double kOffsets[6][2] = {{-12, -35}, {13, -34}, {-9, -40}, {10, -38}, {-4, -44}, {5, -45}};
        static constexpr int kLeftToRight[6] = {0, 2, 4, 5, 3, 1};
        double ids[6];
        for (int i = 0; i < 6; ++i)
            ids[i] = manager->createEffect(player.x, player.y, "FoodiniGlideEffect", "glide", false, kOffsets[i][0],
                                           kOffsets[i][1]);
        for (const int i : kLeftToRight) player.glideEffects.push_back(ids[i]);
    }
    if (player.gliding && !player.airborne) player.gliding = false;
    if (player.gliding || player.glideEffects.empty()) return;
    // A room change removes every effect: balloons gone by then are skipped.
    for (std::size_t i = 0; i < player.glideEffects.size(); ++i) {
        auto* balloon = manager ? dynamic_cast<effects::FoodiniGlideEffect*>(manager->getEffect(player.glideEffects[i]))
                                : nullptr;
        if (!balloon) continue;
        balloon->endGlide();
        // Balloons fly back only while the last glide whose balloons floated away is recent.
        if (i + 1 == player.glideEffects.size() && !balloon->following) player.glideEndFrame = frame;
    }
    player.glideEffects.clear();
}

bool pressesToward(const Inputs& input, double side) { return side == 1 ? input.right : side == -1 && input.left; }

void updateWallSlide(CustomerChar& player, const Inputs& input) {
    if (player.wallJumping) {
        if (!player.airborne || player.vy > 0) {
            player.wallJumping = player.wallJumpNoCut = player.wallJumpPush = false;
            player.speed = player.maxSpeed;
        }
        if (player.wallJumping) player.wallSliding = false;
    } else {
        const bool mayStick = player.slopeKind == 0 && player.airborne && !player.stuckInCheese &&
                              !player.inSauce && !player.attacking && !input.down && player.vy >= 0;
        const bool againstWall =
            mayStick && (((input.right || player.wallJumpChain) && player.facing == 1 && player.canWallJump(1)) ||
                         ((input.left || player.wallJumpChain) && player.facing == -1 && player.canWallJump(-1)));
        if (againstWall) {
            player.wallStickTimer += 1;
            if (player.wallJumpChain || player.wallStickTimer >= player.wallStickFrames) {
                if (!player.wallSliding) player.vy = 1;
                player.wallSliding = true;
                player.wallReleaseTimer = 0;
            }
        } else if (player.wallSliding) {
            bool stop = input.down || !player.airborne || player.slopeKind > 0 || !player.canWallJump(player.facing);
            if (!stop && !pressesToward(input, player.facing) && !player.wallJumpChain) {
                player.wallReleaseTimer += 1;
                stop = player.wallReleaseTimer >= player.wallReleaseFrames;
            }
            if (stop) {
                player.vy = 1;
                player.wallJumpChain = player.wallSliding = false;
            }
        }
    }
    if (!player.airborne && !player.wallSliding) player.wallJumpChain = false;
    if (!(player.airborne && player.canWallJump(0))) player.wallStickTimer = 0;
}

// A puff of dust where the feet are, blown by (blowX, blowY).
void puffDust(CustomerChar& player, double atX, double atY, const std::string& label, double blowX, double blowY) {
    if (player.root && player.root->effectManager)
        player.root->effectManager->createEffect(atX, atY, "DustEffect", label, false, blowX, blowY);
}

// Dust when landing, when turning round on the ground and while sliding.
void raiseDust(CustomerChar& player, double frame) {
    const double x = player.x;
    const double y = player.y;
    if (player.wasAirborne && !player.airborne && !player.hanging && !player.inSauce) {
        puffDust(player, x, y + 18, "anim", -1, 0);
        puffDust(player, x, y + 18, "anim", 1, 0);
        playSound(player.root, "jumpland");
    } else if (player.turning && !player.wasTurning && !player.airborne && !player.crawling) {
        if (player.dirX == -1) {
            puffDust(player, x + 8, y + 18, "anim", 1, 0);
            puffDust(player, x + 4, y + 18, "anim", 1, -1);
        } else if (player.dirX == 1) {
            puffDust(player, x - 8, y + 18, "anim", -1, 0);
            puffDust(player, x - 4, y + 18, "anim", -1, -1);
        }
    } else if (player.sliding && everyFrames(frame, 2)) {
        puffDust(player, x - player.facing * 6, y + 13, "", 0, 0);
    }
}

// A door found where the player stands; beyond the room's edge the last one
// found is kept, so that the edge crossing can still take it.
void updateDoor(CustomerChar& player) {
    const TileManager* tiles = player.root ? player.root->tileManager.get() : nullptr;
    if (!tiles) return;
    const std::vector<double> link = tiles->doorLinkAt(player.col, player.row);
    if (!link.empty()) {
        player.atDoor = true;
        player.doorExitX = link.size() > 4 ? link[4] : 0;
        player.doorExitY = link.size() > 5 ? link[5] : 0;
        player.doorCol = player.col;
        player.doorRow = player.row;
    } else if (tiles->isInside(player.col, player.row)) {
        player.atDoor = false;
    }
}

// The respawn point follows every solid or thru-block tile stood on.
void updateRespawnPoint(CustomerChar& player) {
    const TileManager* tiles = player.root ? player.root->tileManager.get() : nullptr;
    if (!tiles || player.airborne) return;
    const double below = player.row + 1;
    if (tiles->getTile(player.col, below, "collision") == 0 && tiles->getTile(player.col, below, "thrublock") == 0)
        return;
    player.respawnCol = player.col;
    player.respawnRow = player.row;
}

}  // namespace

void CustomerChar::update() {
    const double frame = levelFrame(root);
    const Inputs input = inputsOf(root);
    const data::CustomerDataFile* customer = currentCustomer();
    const std::string name = customer ? customer->name : std::string();

    if (weaponType == "unknown" && customer) weaponType = customer->weaponType;
    hitBox = ducking ? duckBox : airborne ? airBox : standBox;

    if (musicTimer > 0) {
        musicTimer += 1;
        if (musicTimer >= musicDelay) {
            if (root && root->soundManager) root->soundManager->playMusic("AlternateTrack", INT_MAX, 0, "crossfade");
            musicTimer = 0;
        }
    }

    // A Dazurav landing from a double jump with down held rides on as a slide.
    if (doubleJumped && !airborne) {
        if (name == "Dazurav" && (walking || coasting || slopeKind != 0) && speed > 0 && input.down)
            slide(speed, false);
        doubleJumped = false;
    }

    animate();

    if (!dead) {
        if (levelFinished) {
            coasting = false;
            runSpeed = 0;
            // The walk out of the level, of the cage's exit and of the end fight's.
            levelEndStep();
        }
        if (riding) {
            coasting = false;
            runSpeed = 0;
        }
        updateRunSpeed(*this, input);
        slopeRunSpeed = slopeComponent(slopeKind, runSpeed, 55);

        if (Character::hurt && !airborne && !coasting) {
            Character::hurt = false;
            heading = facing;
            if (root && root->playState) root->playState->playerHeld = false;
            stunned = true;
            stunTimer = 0;
        }
        countProtectedTime(*this);
        if (!stunned && !Character::hurt) removeDizzyEffects();

        const bool steep = ((slopeKind == 7 || slopeKind == 8) && heading == 1) ||
                           ((slopeKind == 9 || slopeKind == 10) && heading == -1);
        const double angle = steep ? 67 : 55;
        double topSpeed = baseRunSpeed;
        if ((ducking && skill == "crawl") || inSauce)
            topSpeed = 5;
        else if (riding && ridingObject)
            topSpeed = ridingObject->riderSpeed;
        maxSpeed = slopeComponent(slopeKind, topSpeed, angle);

        updateSlide(*this, name, frame);
        updateSlideSound(*this, name, frame);
        if (slideSpeed > 0) slideStartSpeed = slopeComponent(slopeKind, slideSpeed, angle);

        updatePound(*this);
        updateGlideBalloons(*this, customer ? customer->id : std::string(), frame);
        if (!glideBoostReady && !airborne) glideBoostReady = true;
        updateWallSlide(*this, input);

        updateWeapon();
        hitEnemies();
        attackObjects();
        if (root && root->itemManager) root->itemManager->touchItems(getWorldRect());
        grab();
        if (root && root->objectManager) root->objectManager->collidePlatforms(*this, false);
        updateDoor(*this);
        countProtectedTime(*this);
        if (recoiling) {
            recoilTimer += 1;
            if (recoilTimer >= recoilFrames) {
                recoiling = false;
                leftAllowed = rightAllowed = true;
                heading = facing;
                walking = true;
            }
        }
        if (hitCombo > 0) {
            comboTimer += 1;
            if (comboTimer >= comboTimeout) hitCombo = comboTimer = 0;
        }
        if (!hanging) checkFall();
        updateRespawnPoint(*this);
        if (onLadder && climbDir != 0) {
            if (listIndex == 1) playSound(root, "ladder_step1.wav");
            if (listIndex == 9) playSound(root, "ladder_step2.wav");
        }
    }

    if (!airborne) heading = dirX = facing;
    // Landing depends on the previous update's airborne, not on how the player came down.
    raiseDust(*this, frame);

    wasAirborne = airborne;
    wasTurning = turning;
    lastX = x;
    if (crawling && root) root->dismissTrainingTip("crawl", true);
}

}  // namespace dumoGame::models::characters
