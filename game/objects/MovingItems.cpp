// The special items that move on their own: the balloon bobs around its tile,
// the gummy worm falls to the floor and crawls, the gold helmet pops up and
// keeps bouncing.
#include <algorithm>
#include <cmath>

#include "GameItems.h"
#include "GameRoot.h"
#include "ItemPickup.h"
#include "LevelView.h"
#include "Numbers.h"
#include "SoundManager.h"

namespace dumoGame::models::items {

// The anchor lies 18 pixels below the top of the 92-pixel cell, so the hit box covers cell rows 6
// to 30 and the lower part of the picture does not collect.
void GameItem_Balloon::init() {
    applyLook(*this, {.sheetName = "item_balloon", .name = "_Balloon", .points = 10, .cellWidth = 30, .cellHeight = 92,
                      .sheetColumns = 1, .cellCenterX = 15, .cellCenterY = 46, .anchorX = 15, .anchorY = 18,
                      .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24}, .animFrames = {0},
                      .flickerFrames = {0, 99}});
}

void GameItem_Balloon::collect() { collectSpecialItem(*this, "ItemBalloonEffect"); }

void GameItem_Balloon::spawn(double atCol, double atRow, double itemId, double itemRoom, const data::PropRow& params,
                             bool startFalling) {
    GameItem::spawn(atCol, atRow, itemId, itemRoom, params, startFalling);
    // Read after the base spawn has placed the item; update computes every later y from this fixed
    // height, so rounding never adds up to a drift.
    baseY = y;
}

void GameItem_Balloon::update() {
    // The sine's angle grows by 1/16 per update at the default period, so a full bob takes about
    // 101 updates and moves y at most 6 pixels either way.
    bobCounter += 1;
    // Down first: y grows with the sine. std::round takes halves away from zero.
    y = std::round(std::sin(bobCounter / bobPeriod) * bobAmplitude + baseY);
    const double tile = root && root->levelView ? root->levelView->tileSize : 32;
    // The base step is not called here, so the tile row has to be brought in line with y by hand.
    // The column needs nothing, as x does not change.
    row = std::floor(y / tile);
    animate();
}

void GameItem_GummyWorm::init() {
    // The list runs 0 to 10 and back from 10 to 1, 21 entries in all. Frame 10 shows twice at the
    // turn, and 0 is left off the end because the list starts with it.
    std::vector<double> crawl = frameRange(0, 10);
    for (double frame = 10; frame >= 1; --frame) crawl.push_back(frame);
    applyLook(*this, {.sheetName = "item_gummyworm", .name = "_GummyWorm", .points = 10, .cellWidth = 33,
                      .cellHeight = 16, .sheetColumns = 11, .cellCenterX = 16, .cellCenterY = 8, .anchorX = 16,
                      .anchorY = 8, .hitBox = {.x = -12, .y = -12, .width = 24, .height = 20}, .animFrames = crawl,
                      .flickerFrames = {0, 99}});
    // These must follow applyLook, which sets the speeds and gravity to 0.
    fallsFromSpawn = true;
    speed = 1;
    jumpSpeed = -1;
    gravity = 1;
    baseGravity = 1;
}

void GameItem_GummyWorm::collect() { collectSpecialItem(*this, "ItemGummyWormEffect"); }

void GameItem_GummyWorm::update() {
    GameItem::update();
    // Judged by the frame the base step leaves, so the new speed counts from the next update.
    // Frames 2 to 8 move the worm by 1; the two at either end hold it still.
    const bool gathered = frame == 0 || frame == 1 || frame == 9 || frame == 10;
    speed = gathered ? 0 : 1;
}

void GameItem_GoldHelmet::init() {
    applyLook(*this, {.sheetName = "item_goldhelmet", .name = "_GoldHelmet", .points = 10, .cellWidth = 50,
                      .cellHeight = 34, .sheetColumns = 28, .cellCenterX = 25, .cellCenterY = 17, .anchorX = 25,
                      .anchorY = 18, .hitBox = {.x = -12, .y = -12, .width = 24, .height = 24},
                      .animFrames = frameRange(0, 27), .flickerFrames = {5, 99}});
    fallsFromSpawn = true;
    jumpSpeed = -12;
    gravity = 1;
    baseGravity = 1;
    bouncesOffFloors = true;
}

void GameItem_GoldHelmet::collect() { collectSpecialItem(*this, "ItemGoldHelmetEffect"); }

void GameItem_GoldHelmet::spawn(double atCol, double atRow, double itemId, double itemRoom,
                                const data::PropRow& params, bool startFalling) {
    GameItem::spawn(atCol, atRow, itemId, itemRoom, params, startFalling);
    // Negative is upwards. Both fields are set after the base spawn, so the helmet starts with a
    // jump whatever startFalling says.
    vy = jumpSpeed;
    airborne = true;
}

void GameItem_GoldHelmet::update() {
    // Kept because the base step overwrites vy. The first pop-up makes no sound: vy is already -12
    // before that step, so it does not count as a bounce.
    const double vyBefore = vy;
    GameItem::update();
    // Falling or resting before the step and rising after it: a bounce off the floor.
    if (!airborne || !(vyBefore >= 0) || !(vy < 0)) return;
    // The count picks the sound file: the first bounce plays number 1, the second 2, the third and
    // all later ones 3.
    dropCount = std::min(dropCount + 1, 3.0);
    if (root && root->soundManager)
        root->soundManager->playSound("goldhelmet_drop" + engine::numberToString(dropCount) + ".wav", false,
                                      soundVolume(), soundPan());
}

}  // namespace dumoGame::models::items
