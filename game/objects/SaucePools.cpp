/*
 * Areas of thick sauce that slow the player to a crawl and kill the enemies inside them. Level
 * arguments give the span in tiles, sauceArea turns it into pixels, and both the hold on the
 * player and the drowning test against that rectangle. playerInSauce carries the last step's
 * result into the next, which is how entering and leaving are told apart. The Rainbow Sauce builds
 * on the BBQ pool's setup and changes its look, its bottom band and its splash pieces.
 */
#include "SaucePools.h"

#include <string>

#include "CustomerChar.h"
#include "GameRoot.h"
#include "ObjectActions.h"
#include "ObjectSteps.h"
#include "ObjectLook.h"
#include "PropValueToNumber.h"

namespace dumoGame::models::objects {

namespace {

// The Rainbow Sauce's sheet has a third row of cells for the pool's bottom.
ObjectLook poolLook(double type, const std::string& displayName, const std::string& sheet, double sheetRows) {
    return {.type = type, .displayName = displayName, .sheetName = sheet, .cellWidth = 64, .cellHeight = 64,
            .sheetColumns = 29, .sheetRows = sheetRows, .cellCenterX = 32, .cellCenterY = 32, .anchorX = 16,
            .anchorY = 16};
}

constexpr double kSauceVolume = 0.7;

}  // namespace

void GameObject27::init() {
    applyLook(*this, poolLook(27, "BBQ Quicksauce", "object_bbqsauce", 2));
    // The sauce is drawn in front as two bands of 64-pixel cells: the top row of the sheet at 0
    // and the body row at 64.
    inFront = true;
    drawnAsPool = true;
    areaTopBand = true;
    areaTopY = 0;
    areaBodyY = 64;
    areaBottomBand = false;
    facing = dirX = 1;
    active = true;
    // The sheet has 29 columns, so the flowing surface runs from frame 0 to 28, while the inactive
    // pool rests on frame 0.
    activeCycle = AnimDef("active", 1, 0, 0, 0, 28);
    inactiveCycle = AnimDef("inactive", 1, 0, 0, 0, 0);
    activatingCycle = listCycle("activating", -1, {0});
    deactivatingCycle = listCycle("deactivating", -1, {0});
}

void GameObject32::init() {
    // The shared setup has to come first: it applies type 27 and the two-row look, which the next
    // call replaces. In the other order this pool would end up as a BBQ Quicksauce.
    GameObject27::init();
    applyLook(*this, poolLook(32, "Rainbow Sauce", "object_rainbowsauce", 3));
    areaBottomBand = true;
    // The third row of cells starts at 2 * 64 = 128, a row the BBQ sheet does not have.
    areaBottomY = 128;
}

void GameObject27::setParams(const data::PropRow& params) {
    const double width = managers::propNumberAt(params, 0);
    const double height = managers::propNumberAt(params, 1);
    // A width or height of zero or less stretches the pool to the room's edge: at column 10 of a
    // 40-column room it spans 30 columns.
    spanWidth = width > 0 ? width : roomColumns(*this) - col;
    spanHeight = height > 0 ? height : roomRows(*this) - row;
}

Rect GameObject27::sauceArea() const {
    const double tile = tileSizeOf(*this);
    // The object is anchored 16 pixels inside its first tile, so the area starts 16 up and left of
    // it. With 32-pixel tiles a span of 5 by 2 gives 160 by 64 pixels.
    return {.x = x - 16, .y = y - 16, .width = spanWidth * tile, .height = spanHeight * tile};
}

// The sauce can reach far from the object's own tile, so testing that tile would miss a pool whose
// far end is in view.
bool GameObject27::isOnScreen() { return true; }

void GameObject27::update() {
    holdPlayer();
    drownEnemies();
    animate();
}

void GameObject27::holdPlayer() {
    characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (!player) return;
    const Rect area = sauceArea();
    // Measured from the player's position: 32 wide, from 10 above to 14 below.
    const Rect feet{.x = -16, .y = -10, .width = 32, .height = 24};
    if (player->hitTestRect(area, &feet)) {
        // Falling in splashes once, on the first step of overlap. It is tested before the airborne
        // flag is cleared below, and a player who walks in makes no splash.
        if (!playerInSauce && player->airborne) {
            splash(player->x);
            playObjectSound(*this, "getcheesed.mp3", kSauceVolume);
        }
        // Sinking or falling counts as standing, which lets the player jump again. A rising player
        // (vy below 0) is left airborne, or the jump out would be cancelled at once.
        if (player->airborne && player->vy >= 0) {
            player->airborne = player->gliding = player->doubleJumped = player->pounding = false;
        }
        playerInSauce = true;
        player->sliding = false;
        player->inSauce = true;
        player->speed = 1.0;
        player->move(0, 1, 0, false, false, true, 2147483647);
        // Read after the move, with the player still rising. The flag limits this to one splash
        // per jump and is rearmed once the player is down in the sauce again.
        if (player->airborne && player->vy < 0 && !jumpSplashDone) {
            splash(player->x);
            jumpSplashDone = true;
        }
        if (!player->airborne) jumpSplashDone = false;
    } else if (playerInSauce) {
        player->inSauce = player->walking = false;
        playerInSauce = false;
    }
}

void GameObject27::drownEnemies() {
    forLivingEnemiesIn(*this, sauceArea(), [this](Enemy& enemy) {
        // Rockets fly through the sauce.
        if (enemy.type == 38 || enemy.type == 39) return;
        splash(enemy.x);
        enemy.die(-1);
        // The enemy's own volume scales the sound: at 0.5 it plays at 0.7 * 0.5 = 0.35.
        playObjectSound(*this, "getcheesed.mp3", kSauceVolume * enemy.soundVolume(), enemy.soundPan());
        recordChallengeTag(*this, "waterEnemy");
    });
}

void GameObject27::splash(double atX) {
    // Pieces scatter from 6 left to 4 right of the body, at the pool's own y, so they appear near
    // its top edge however deep the body is.
    spawnEffect(*this, atX, y, "BBQBitEffect", "piece1");
    spawnEffect(*this, atX - 3, y, "BBQBitEffect", "piece2");
    spawnEffect(*this, atX - 6, y, "BBQBitEffect", "piece1");
    spawnEffect(*this, atX + 4, y, "BBQBitEffect", "piece3");
}

void GameObject32::splash(double atX) {
    spawnEffect(*this, atX, y, "RainbowBitEffect", "piece1");
    spawnEffect(*this, atX - 3, y, "RainbowBitEffect", "piece2");
    spawnEffect(*this, atX - 6, y, "RainbowBitEffect", "piece3");
    spawnEffect(*this, atX + 4, y, "SauceBitEffect", "piece1");
    spawnEffect(*this, atX, y, "BlueberryBitEffect", "piece1");
}

}  // namespace dumoGame::models::objects
