/*
 * Works out which sheet cell an on-screen effect, enemy, item, bullet, object or the player shows
 * and where it lands in the view, then passes that to drawSheet, which queues a part in frameList.
 * Parts are replayed in list order, so the order of calls is the stacking order. Single-cell
 * actors go through drawActor, while pools, ladders and the player lay out several cells
 * themselves. The methods with a front flag handle one layer per call, and buildFrame runs them
 * with false, then true.
 */
#include "LevelView.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_render.h>

#include "BitmapManager.h"
#include "Bullet.h"
#include "BulletManager.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "Effect.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameItem.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "ObjectManager.h"
#include "SheetStore.h"

namespace dumoGame {

namespace {

// No area drawing from a level file covers more cells than this across or down.
constexpr double kMaxAreaCells = 4096;

// The negated comparison also turns away NaN, which a plain index < 0 test would let through to
// the cast. A fraction is cut off: 2.7 picks entry 2.
engine::Sheet* sheetAt(const std::vector<engine::Sheet*>& sheets, double index) {
    if (!(index >= 0) || index >= static_cast<double>(sheets.size())) return nullptr;
    return sheets[static_cast<std::size_t>(index)];
}

}  // namespace

// Splits the frame number into a row and a column of the sheet. With 5 columns of 32 by 32 cells,
// frame 13 lies in row 2, column 3, so the source starts at x 96 and y 64. rowOffset is added to
// that y to reach another set of cells lower in the sheet.
void LevelView::drawActor(const engine::Sheet& sheet, const models::Character& actor, double rowOffset) {
    engine::SheetStore* sheets = sheetStore();
    if (!sheets || !(actor.sheetColumns > 0)) return;
    // A frame outside the sheet's cells (NaN from a cycle's empty end among
    // them) is not drawn, rather than some other cell.
    if (!(actor.frame >= 0 && actor.frame < actor.sheetColumns * actor.sheetRows)) return;
    const double sheetRow = std::floor(actor.frame / actor.sheetColumns);
    double atX = interpolatedX(&actor) - (actor.anchorX - actor.cellCenterX) - scrollX - actor.cellWidth / 2;
    double atY = interpolatedY(&actor) - (actor.anchorY - actor.cellCenterY) - scrollY - actor.cellHeight / 2;
    if (!interpolating) {
        atX = std::floor(atX);
        atY = std::floor(atY);
    }
    drawSheet(sheet, (actor.frame - sheetRow * actor.sheetColumns) * actor.cellWidth,
              sheetRow * actor.cellHeight + rowOffset, actor.cellWidth, actor.cellHeight, atX, atY);
}

void LevelView::drawEffects(bool front) {
    if (!root->effectManager) return;
    for (models::Effect* effect : root->effectManager->liveList) {
        if (!effect || effect->inFront != front || !effect->isOnScreen()) continue;
        if (const engine::Sheet* sheet = effect->getSheet()) drawActor(*sheet, *effect, effect->sheetOffsetY);
    }
}

void LevelView::drawEnemies(bool front) {
    if (!root->enemyManager) return;
    for (models::Enemy* enemy : root->enemyManager->liveList) {
        if (!enemy || enemy->inFront != front || !enemy->isOnScreen()) continue;
        const engine::Sheet* sheet = sheetAt(root->enemyManager->sheetList, enemy->sheetIndex);
        if (!sheet) continue;
        // Runs before drawActor so that anything it queues ends up beneath the enemy, and after
        // the sheet test so that an enemy without a sheet gets neither.
        enemy->drawExtras();
        drawActor(*sheet, *enemy, enemy->facing == -1 ? enemy->sheetOffsetY : 0);
    }
}

void LevelView::drawItems(bool front) {
    if (!root->itemManager) return;
    for (models::GameItem* item : root->itemManager->liveList) {
        if (!item || item->inFront != front || !isOnScreen(item)) continue;
        if (const engine::Sheet* sheet = sheetAt(root->itemManager->sheetList, item->sheetIndex))
            drawActor(*sheet, *item, 0);
    }
}

void LevelView::drawBullets() {
    if (!root->bulletManager) return;
    for (models::Bullet* bullet : root->bulletManager->liveList) {
        if (!bullet || !isOnScreen(bullet)) continue;
        if (const engine::Sheet* sheet = bullet->getSheet())
            drawActor(*sheet, *bullet, bullet->directionFrameOffset());
    }
}

void LevelView::drawObjects(bool front) {
    if (!root->objectManager) return;
    const models::characters::CustomerChar* player = root->player.get();
    // The platform carrying the player covers the other objects of its pass.
    models::GameObject* ridden = player && player->riding ? player->ridingObject : nullptr;
    // Set when the ridden object turns up in this pass, which also proves that ridden is not null
    // after the loop. A list of A, P, B with P ridden is drawn as A, B, P.
    bool drawRiddenLast = false;
    for (models::GameObject* object : root->objectManager->liveList) {
        if (!object || object->inFront != front || !object->isOnScreen()) continue;
        if (object == ridden) {
            drawRiddenLast = true;
            continue;
        }
        drawObject(*object, front);
    }
    if (drawRiddenLast) drawObject(*ridden, front);
}

void LevelView::drawObject(models::GameObject& object, bool front) {
    const engine::Sheet* sheet = sheetAt(root->objectManager->sheetList, object.sheetIndex);
    if (!sheet) return;
    if (object.drawnAsPool) {
        drawPool(*sheet, object);
    } else if (object.drawnAsLadder) {
        drawLadder(*sheet, object);
    } else {
        // The two calls bracket the actor: what the first queues lies under its cell, what the
        // second queues lies over it.
        object.drawExtras(front, true);
        drawActor(*sheet, object, object.facing == -1 ? object.sheetOffsetY : 0);
        object.drawExtras(front, false);
    }
}

void LevelView::drawPool(const engine::Sheet& sheet, const models::GameObject& pool) {
    engine::SheetStore* sheets = sheetStore();
    const double across = pool.cellWidth / tileSize;  // tiles per cell
    const double down = pool.cellHeight / tileSize;
    if (!sheets || !(across > 0) || !(down > 0) || !(pool.sheetColumns > 0)) return;
    // A last column or row that the size does not fill is drawn at half size.
    const double cols = std::min(std::ceil(pool.spanWidth / across), kMaxAreaCells);
    const double rows = std::min(std::ceil(pool.spanHeight / down), kMaxAreaCells);
    // With dirX at -1 the pool extends left from its column, so the start moves back until the
    // last cell sits on it: column 10, a span of 6 and 2 tiles per cell give cells at 6, 8 and 10.
    const double start = pool.dirX == -1 ? pool.col - (pool.spanWidth - across) : pool.col;
    const double sheetRow = std::floor(pool.frame / pool.sheetColumns);
    const double srcX = (pool.frame - sheetRow * pool.sheetColumns) * pool.cellWidth;
    const double shiftX = pool.anchorX - pool.cellCenterX;
    const double shiftY = pool.anchorY - pool.cellCenterY;
    for (double r = 0; r < rows; ++r) {
        // A pool of one row counts as a first row: without a top band it keeps the body cells,
        // since the bottom band needs more than one row.
        double offset = pool.areaBodyY;
        if (r == 0 && pool.areaTopBand)
            offset = pool.areaTopY;
        else if (r == rows - 1 && rows > 1 && pool.areaBottomBand)
            offset = pool.areaBottomY;
        const double height = (r + 1) * down > pool.spanHeight ? pool.cellHeight / 2 : pool.cellHeight;
        for (double c = 0; c < cols; ++c) {
            // With 2 tiles per cell and a span of 5 there are 3 columns. The third would end at
            // tile 6, past 5, so it takes half a cell, 1 tile, and ends exactly at 5.
            const double width = (c + 1) * across > pool.spanWidth ? pool.cellWidth / 2 : pool.cellWidth;
            double atX = (start + c * across) * tileSize - scrollX - shiftX - 16;
            double atY = (pool.row + r * down) * tileSize - scrollY - shiftY - 16;
            if (!interpolating) {
                atX = std::floor(atX);
                atY = std::floor(atY);
            }
            drawSheet(sheet, srcX, sheetRow * pool.cellHeight + offset, width, height, atX, atY);
        }
    }
    if (!pool.areaFill) return;
    // Alpha sits in the top byte, then red, green and blue: 0x80112233 gives red 0x11, green 0x22,
    // blue 0x33 and alpha 0x80.
    const std::uint32_t fill = pool.areaFillColour;
    const SDL_Color colour{static_cast<Uint8>((fill >> 16) & 0xFF), static_cast<Uint8>((fill >> 8) & 0xFF),
                           static_cast<Uint8>(fill & 0xFF), static_cast<Uint8>(fill >> 24)};
    fillArea(pool.col * tileSize - scrollX, pool.row * tileSize + pool.cellHeight - scrollY - shiftY - 16,
             pool.spanWidth * tileSize, viewHeight, colour, SDL_BLENDMODE_BLEND);
}

// Stacks cells upward from the ladder's row, then adds the two ends. With row 10 and a height of
// 3, the middle cells go to rows 10, 9 and 8, the bottom to 11 and the top to 7.
void LevelView::drawLadder(const engine::Sheet& sheet, const models::GameObject& ladder) {
    engine::SheetStore* sheets = sheetStore();
    if (!sheets || !ladder.active || !(ladder.spanHeight > 1)) return;
    const double atX = ladder.col * tileSize - scrollX - (ladder.anchorX - ladder.cellCenterX);
    const double shiftY = ladder.anchorY - ladder.cellCenterY;
    const auto cell = [&](double frame, double row) {
        drawSheet(sheet, frame * ladder.cellWidth, 0, ladder.cellWidth, ladder.cellHeight, atX,
                  row * tileSize - scrollY - shiftY);
    };
    const double segments = std::min(ladder.spanHeight, kMaxAreaCells);
    for (double i = 0; i < segments; ++i) cell(ladder.ladderMiddleFrame, ladder.row - i);
    cell(ladder.ladderBottomFrame, ladder.row + 1);
    cell(ladder.ladderTopFrame, ladder.row - ladder.spanHeight);
}

// Dereferences root->player and its blitter without a test, so both have to be set; buildFrame
// checks them before calling.
void LevelView::drawPlayer() {
    engine::SheetStore* sheets = sheetStore();
    const models::characters::CustomerChar& player = *root->player;
    const managers::CharacterBlitter& baked = *player.blitter;
    if (!sheets) return;
    double atX = interpolatedX(&player) - (baked.footAnchorX - baked.footCellCenterX) -
                 (player.facing == -1 ? baked.footLeftOffset : baked.footRightOffset) - scrollX;
    double atY =
        interpolatedY(&player) - (baked.footAnchorY - baked.footCellCenterY) - scrollY - baked.footCellHeight / 2;
    if (!interpolating) {
        atX = std::floor(atX);
        atY = std::floor(atY);
    }
    double torsoX = atX;
    double torsoY = atY;
    // The torso is placed from the foot position after any rounding. Its horizontal terms change
    // sign with the facing, the vertical ones do not, and a facing that is neither 1 nor -1 leaves
    // it at the feet.
    if (player.facing == 1) {
        torsoX = atX - baked.torsoRightDelta + player.torsoOffsetX();
        torsoY = atY + baked.torsoTopDelta + player.torsoOffsetY();
    } else if (player.facing == -1) {
        torsoX = atX + baked.torsoLeftDelta - player.torsoOffsetX();
        torsoY = atY + baked.torsoTopDelta + player.torsoOffsetY();
    }
    const bool mirrored = player.facing == -1;
    // The mirrored cells lie copyHeight below the normal ones in the same sheet, so an index keeps
    // its row and column for both facings.
    const auto cell = [&](const engine::Sheet& sheet, double index, double columns, double width, double height,
                          double copyHeight, double x, double y) {
        if (!sheet.texture || !(columns > 0)) return;
        const double sheetRow = std::floor(index / columns);
        drawSheet(sheet, (index - sheetRow * columns) * width, sheetRow * height + (mirrored ? copyHeight : 0), width,
                  height, x, y);
    };
    // This order puts the torso over the back shoe and the front shoe over the torso.
    cell(baked.backShoeSheet, player.footFrame, baked.footColumns, baked.footCellWidth, baked.footCellHeight,
         baked.footCopyHeight, atX, atY);
    cell(baked.torsoSheet, player.frame, baked.torsoColumns, baked.torsoCellWidth, baked.torsoCellHeight,
         baked.torsoCopyHeight, torsoX, torsoY);
    cell(baked.frontShoeSheet, player.footFrame, baked.footColumns, baked.footCellWidth, baked.footCellHeight,
         baked.footCopyHeight, atX, atY);
}

}  // namespace dumoGame
