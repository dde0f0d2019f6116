/*
 * Supplies the steps that bullet classes put together into a life: a look, a launch, a flight, hit
 * tests and an end. applyLook fills the fields, a launch function sets position and speed, and
 * each update closes with endUpdate, which may call the bullet's destroy(). From there splash
 * widens the hit test to an area, and marks and effects are left behind. Shot carries the launch
 * angle, the splash area and the last enemy hit between these steps.
 */
#include "BulletRules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <SDL3/SDL_log.h>

#include "ActorTiles.h"
#include "BulletManager.h"
#include "CustomerChar.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameObject.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "SheetStore.h"
#include "SoundManager.h"
#include "TileManager.h"

namespace dumoGame::models::bullets {

namespace {

using actortiles::kTile;
using actortiles::tileAt;

// How far past either side of the view a bullet may fly before it is dropped.
constexpr double kViewMargin = 80;
constexpr double kSplatInset = 9;      // a mark's cell starts this far up and left of its tile
constexpr double kSplatReach = 16;     // how far into its tile a mark follows the bullet
constexpr double kSplatVariant = 14;   // frames between the variants of a mark
constexpr double kBlueberryColumns = 30;

// Mark frames of the floor slope kinds 1 to 10.
constexpr double kSlopeMarks[] = {6, 11, 4, 5, 10, 9, 7, 8, 13, 12};

bool solidAt(const GameRoot* root, double col, double row) {
    return tileAt(root, col, row, data::TileKind::collision) != 0;
}

bool naturalAt(const GameRoot* root, double col, double row) {
    return tileAt(root, col, row, data::TileKind::naturalCollision) != 0;
}

// The frame of the mark for the bullet's tile; nothing when no surface takes one.
std::optional<double> markFrame(const GameRoot* root, double col, double row) {
    // The order settles corners: a floor slope in the tile itself wins, then a floor or thru-block
    // below, then a wall on the left, one on the right, and a ceiling last. A tile holding a
    // ceiling slope or a collision takes no mark.
    const double slope = tileAt(root, col, row, data::TileKind::slope);
    // Slope kinds count from 1 and the table from 0, so kind 3 reads entry 2 and gives frame 4.
    if (slope >= 1 && slope <= 10) return kSlopeMarks[static_cast<int>(slope) - 1];
    if (slope > 0) return std::nullopt;
    if (tileAt(root, col, row, data::TileKind::ceilingSlope) != 0 || solidAt(root, col, row)) return std::nullopt;
    if (naturalAt(root, col, row + 1) || tileAt(root, col, row + 1, data::TileKind::thrublock) != 0) return 2;
    if (naturalAt(root, col - 1, row)) return 1;
    if (naturalAt(root, col + 1, row)) return 0;
    if (naturalAt(root, col, row - 1)) return 3;
    return std::nullopt;
}

// A cell that starts or ends outside a sheet of known size.
bool outsideSheet(const engine::Sheet& sheet, double srcX, double srcY, double width, double height) {
    // A width or height of 0 means the size is not known, and that side is not checked. A cell
    // ending exactly on the edge fits: 450 + 30 passes in a sheet 480 wide.
    return (sheet.width > 0 && srcX + width > sheet.width) || (sheet.height > 0 && srcY + height > sheet.height) ||
           srcX < 0 || srcY < 0;
}

}  // namespace

void applyLook(Bullet& bullet, const BulletLook& look) {
    bullet.sheetName = std::string("bullet_") + look.className;
    bullet.displayName = look.className;
    bullet.gravity = bullet.baseGravity = 2;
    bullet.vy = bullet.vStep = bullet.frame = 0;
    bullet.sheetOffsetY = look.sheetOffsetY;
    bullet.heightInTiles = bullet.widthInTiles = 1;
    bullet.feetOffset = bullet.halfWidth = bullet.headHeight = look.body;
    bullet.cellWidth = look.cellWidth;
    bullet.cellHeight = look.cellHeight;
    bullet.cellCenterX = look.cellCenterX;
    bullet.cellCenterY = look.cellCenterY;
    bullet.anchorX = look.anchorX;
    bullet.anchorY = look.anchorY;
    bullet.sheetColumns = look.sheetColumns;
    bullet.sheetRows = look.sheetRows;
    bullet.hitBox = look.hitBox;
    // launchSpeed keeps the full length of the step, because stepFromAngle overwrites speed with
    // the horizontal part and must start from the same length each time.
    bullet.speed = bullet.launchSpeed = look.speed;
    bullet.jumpSpeed = look.jumpSpeed;
    bullet.bouncesOffWalls = bullet.bouncesOffFloors = look.bounces;
    bullet.bounceFriction = look.bounceFriction;
    bullet.bounceElasticity = look.bounceElasticity;
    bullet.flying = look.flying;
    bullet.solidSlopes = look.solidSlopes;
    // Copied still relative to the spawn point; throwLaunch moves them into the room. A look
    // without dead zones leaves the bullet's zones and their flags as they were.
    if (look.deadZones) {
        bullet.deadZone1 = look.deadZone1;
        bullet.deadZone2 = look.deadZone2;
        bullet.deadZone1On = bullet.deadZone2On = true;
    }
}

// A dead enemy still falling can be hit again; a hurt, living one cannot.
bool hitEnemiesShared(Bullet& bullet, Shot& shot) {
    if (!bullet.root || !bullet.root->enemyManager) return false;
    const Rect box = bullet.getWorldRect();
    const std::vector<Enemy*>& enemies = bullet.root->enemyManager->liveList;
    bool hitAny = false;
    // An enemy's hit may remove enemies or make new ones: the length is read at every step.
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i];
        // hitIds keeps one bullet from striking an enemy twice, so an enemy hit by the contact is
        // passed over by the splash that follows.
        if (!enemy || !enemy->hitTestRect(box) || bullet.hasHit(enemy->id) || enemy->id == shot.lastHitId) continue;
        if (!enemy->dead && (enemy->hurt || enemy->untouchable)) continue;
        bullet.hitIds.push_back(enemy->id);
        bullet.onHit(enemy->hit(bullet.damage, bullet.dirX, true, bullet.weaponName));
        hitAny = true;
        shot.lastHitId = enemy->id;
        // A plain shot is spent on the first enemy; a splash goes on through the whole list.
        if (!bullet.splashing) return true;
    }
    return hitAny;
}

bool hitObjectsShared(Bullet& bullet, bool solidStops) {
    if (!bullet.root || !bullet.root->objectManager) return false;
    const Rect box = bullet.getWorldRect();
    const std::vector<GameObject*>& objects = bullet.root->objectManager->liveList;
    bool counted = false;
    // A hit object may remove itself (a cracker block breaking): the length is read at every step.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i];
        if (!object || !object->hitTestRect(box)) continue;
        // An object that accepts the trigger takes damage. One that merely blocks bullets counts
        // as a hit without damage, and only when solidStops is set, so it stops a shot but means
        // nothing to a splash. Objects are not noted in hitIds, so contact and splash may each
        // strike the same one.
        if (object->acceptsTrigger("bullet", bullet.weaponName))
            object->takeHit(bullet.damage);
        else if (!(solidStops && object->blocksBullets))
            continue;
        counted = true;
        if (!bullet.splashing) return true;
    }
    return counted;
}

bool hitPlayerShared(Bullet& bullet) {
    characters::CustomerChar* player = bullet.root ? bullet.root->player.get() : nullptr;
    // A player who cannot be hurt counts as no hit, so the bullet flies on instead of breaking.
    if (!player || !player->hitTestRect(bullet.getWorldRect()) || bullet.stunned || bullet.dead ||
        !player->canBeHurt())
        return false;
    // The first argument tells on which side of the bullet the player stands: 1 to the right, -1
    // to the left or at the same x.
    player->hurt(player->x > bullet.x ? 1 : -1, bullet.damage, false);
    return true;
}

bool testHits(Bullet& bullet, bool testsEnemies) {
    bool hit = false;
    if (bullet.hostile) {
        hit = bullet.hitPlayer();
    } else if (testsEnemies) {
        hit = bullet.hitEnemies();
        // The call stands before || hit so that objects are tested even after an enemy was struck;
        // the other way round it would be skipped. One update can thus hit both an enemy and an
        // object. The return below does the same for hitOther.
        hit = bullet.hitObjects(true) || hit;
    }
    return bullet.hitOther() || hit;
}

void endUpdate(Bullet& bullet, bool ended, bool testsEnemies) {
    bullet.animate();
    // testHits stands first so that hits still count on the update that ends the bullet. All
    // reasons to end share one destroy() call. Make this the last call of an update, since the
    // bullet may be finished afterwards.
    if (testHits(bullet, testsEnemies) || ended || hasLeftView(bullet)) bullet.destroy();
}

void splash(Bullet& bullet, const Shot& shot, bool testsEnemies) {
    // Makes the enemy and object tests run on past their first hit. Neither this flag nor the hit
    // box is put back, so a splash belongs on the way to destruction.
    bullet.splashing = true;
    bullet.hitBox = shot.splashRect;
    if (bullet.hostile) {
        bullet.hitPlayer();
    } else if (testsEnemies) {
        bullet.hitEnemies();
        bullet.hitObjects(false);
    }
}

bool hasLeftView(const Bullet& bullet) {
    // A shot spawned from a broken position would otherwise live unseen until the room is left.
    if (std::isnan(bullet.x) || std::isnan(bullet.y)) return true;
    const GameRoot* root = bullet.root;
    if (const LevelView* view = root ? root->levelView.get() : nullptr) {
        // The bullet's own width is added on this side: at x 100 with a cell 60 wide it is dropped
        // once scrollX passes 240.
        if (view->scrollX > bullet.x + bullet.cellWidth + kViewMargin) return true;
        if (bullet.x > view->scrollX + view->viewWidth + kViewMargin) return true;
    }
    const std::optional<actortiles::RoomSize> room = actortiles::currentRoomSize(root);
    // Only the bottom of the room ends a bullet; one thrown above the top may still come down
    // again.
    return room && bullet.y > room->height;
}

// The qualified call asks Character's own test and not an override. While solidSlopes is set the
// answer is no, which lets a throw pass through thru-blocks.
bool thrownOnThruBlock(Bullet& bullet) { return bullet.Character::isOnThruBlock() && !bullet.solidSlopes; }

const AnimDef& sideCycle(const Bullet& bullet) {
    return bullet.findCycle(bullet.aimX == 1 ? "rightCycleFrames" : "leftCycleFrames");
}

void launchFrom(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2) {
    bullet.aimX = p1;
    bullet.aimY = 0;
    shot.launchAngle = p2;
    bullet.x = atX;
    bullet.y = atY;
    // dirX starts equal to aimX but may turn at walls, while aimX goes on telling the side of the
    // throw.
    bullet.dirX = p1;
    bullet.col = std::floor(atX / kTile);
    bullet.row = std::floor(atY / kTile);
}

void aimedLaunch(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2) {
    launchFrom(bullet, shot, atX, atY, p1, p2);
    stepFromAngle(bullet, shot);
}

void stepFromAngle(Bullet& bullet, const Shot& shot) {
    // The angle is measured from the left: at length 20, angle 0 gives speed -20, a quarter turn
    // gives vStep -20 (straight up), and a half turn gives speed 20. Both parts are rounded to
    // whole steps.
    bullet.speed = std::round(-std::cos(shot.launchAngle) * bullet.launchSpeed);
    bullet.vStep = std::round(-std::sin(shot.launchAngle) * bullet.launchSpeed);
}

void curveFlight(Bullet& bullet, Shot& shot, double& flightTime, double curveDelay, double turn) {
    flightTime += 1;
    // With a delay of 1 the heading turns on updates 2, 4, 6 and so on.
    if (flightTime <= curveDelay || std::fmod(flightTime, 2) != 0) return;
    // aimX mirrors the curve. With a turn of 0.05 and length 20, a level shot to either side gets
    // vStep 1 at its first turn, so both bend downwards.
    shot.launchAngle += bullet.aimX * turn;
    stepFromAngle(bullet, shot);
}

void throwLaunch(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2, bool movesDeadZones) {
    launchFrom(bullet, shot, atX, atY, p1, p2);
    bullet.speed = bullet.launchSpeed;
    bullet.vy = bullet.jumpSpeed;
    bullet.walking = bullet.airborne = true;
    if (!movesDeadZones) return;
    bullet.deadZone1.x += atX;
    bullet.deadZone1.y += atY;
    bullet.deadZone2.x += atX;
    bullet.deadZone2.y += atY;
    // Mirrors the zones for a throw to the left. With both 100 wide and thrown from x 500, the
    // first moves from 500 to 400 and the second from 600 to 600 - (100 + 200) = 300.
    if (bullet.aimX == -1) {
        bullet.deadZone1.x -= bullet.deadZone1.width;
        bullet.deadZone2.x -= bullet.deadZone2.width + 2 * bullet.deadZone1.width;
    }
}

bool stepStraight(Bullet& bullet, bool readsSlope) {
    bullet.x += bullet.speed;
    bullet.y += bullet.vStep;
    // Samples the new position, so the shot has already entered the tile that stops it. Only the
    // sides facing the travel are read below; a shot moving straight up or down checks just its
    // head or feet corners.
    bullet.sampleTiles(bullet.x, bullet.y);
    bool blocked = false;
    if (bullet.speed > 0)
        blocked = bullet.solidHeadRight || bullet.solidLowerMidRight || bullet.solidFeetRight;
    else if (bullet.speed < 0)
        blocked = bullet.solidHeadLeft || bullet.solidLowerMidLeft || bullet.solidFeetLeft;
    if (bullet.vStep > 0) blocked = blocked || bullet.solidFeetLeft || bullet.solidFeetRight;
    if (bullet.vStep < 0) blocked = blocked || bullet.solidHeadLeft || bullet.solidHeadRight;
    const bool onThruBlock = bullet.isOnThruBlock();
    // The tile the shot was in before this step.
    if (readsSlope) bullet.slopeKind = tileAt(bullet.root, bullet.col, bullet.row, data::TileKind::slope);

    bool stopped;
    if (bullet.x < 0) {
        bullet.x = 0;
        stopped = true;
    } else {
        stopped = onThruBlock || blocked || (readsSlope && bullet.slopeKind > 0);
    }
    // The right, top and bottom edges are checked only when the room's size is known; the left
    // edge needs no size. A shot past an edge is set back onto it.
    if (const std::optional<actortiles::RoomSize> room = actortiles::currentRoomSize(bullet.root)) {
        if (bullet.x > room->width) {
            bullet.x = room->width;
            stopped = true;
        }
        if (bullet.y < 0) {
            bullet.y = 0;
            stopped = true;
        }
        if (bullet.y > room->height) {
            bullet.y = room->height;
            stopped = true;
        }
    }
    // Updated last, because the slope lookup above still needs the tile of the previous step.
    bullet.col = std::floor(bullet.x / kTile);
    bullet.row = std::floor(bullet.y / kTile);
    return stopped;
}

void playBulletSound(const Bullet& bullet, const std::string& name) {
    if (bullet.root && bullet.root->soundManager)
        bullet.root->soundManager->playSound(name, false, bullet.soundVolume(), bullet.soundPan());
}

std::string soundVariant(const std::string& prefix, double variants) {
    // Variants are numbered from 1: a draw of 0.4 with 3 variants gives 1.2, rounded up to 2, so
    // "gummy_bounce" becomes "gummy_bounce2.wav".
    return prefix + engine::numberToString(std::ceil(gameRandom() * variants)) + ".wav";
}

void scatterEffects(const Bullet& bullet, const char* className, std::span<const Piece> pieces) {
    managers::EffectManager* effects = bullet.root ? bullet.root->effectManager.get() : nullptr;
    if (!effects) return;
    for (const Piece& piece : pieces)
        effects->createEffect(bullet.x + piece.dx, bullet.y + piece.dy, className, piece.label, false, 0, 0);
}

void placeSplatMark(Bullet& bullet, SplatCells cells) {
    GameRoot* root = bullet.root;
    // A blueberry that broke inside a wall marks the open tile it came from.
    if (cells == SplatCells::Grid && solidAt(root, bullet.col, bullet.row)) {
        if (bullet.aimX == 1 && !solidAt(root, bullet.col - 1, bullet.row)) {
            // Moves the bullet itself, not a copy, so whatever the caller places afterwards also
            // starts from the open tile.
            bullet.x -= kTile;
            bullet.col -= 1;
        } else if (bullet.aimX == -1 && !solidAt(root, bullet.col + 1, bullet.row)) {
            bullet.x += kTile;
            bullet.col += 1;
        }
    }
    std::optional<double> frame = markFrame(root, bullet.col, bullet.row);
    if (!frame) return;
    // The second draw happens only when the first fails. With draws spread evenly from 0 to 1,
    // that gives 30% the first variant, 35% the second and 35% the plain mark.
    if (gameRandom() > 0.7)
        *frame += kSplatVariant;
    else if (gameRandom() > 0.5)
        *frame += 2 * kSplatVariant;

    double atX = kTile * bullet.col - kSplatInset;
    double atY = kTile * bullet.row - kSplatInset;
    // Strips the variant again, so frame 30 counts as kind 2. Floor marks then follow the bullet
    // along x and wall marks along y; ceiling and slope marks stay fixed to the tile.
    const double kind = std::fmod(*frame, kSplatVariant);
    // A bullet 10 into its tile puts the mark at -9 + 10 = 1 from the tile's edge; from 16 on it
    // stays at 7.
    if (kind == 2) atX += std::min(kSplatReach, bullet.x - kTile * bullet.col);
    if (kind == 0 || kind == 1) atY += std::min(kSplatReach, bullet.y - kTile * bullet.row);

    engine::Sheet* sheet = bullet.getSheet();
    if (!sheet || !root->levelView) return;
    // In a single-row sheet the marks begin after the first two cells. A grid sheet is read row by
    // row instead: frame 41 lies in row 1, column 11.
    double column = *frame + 2;
    double sheetRow = 0;
    if (cells == SplatCells::Grid) {
        sheetRow = std::floor(*frame / kBlueberryColumns);
        column = *frame - sheetRow * kBlueberryColumns;
    }
    const double srcX = column * bullet.cellWidth;
    const double srcY = sheetRow * bullet.cellHeight;
    if (outsideSheet(*sheet, srcX, srcY, bullet.cellWidth, bullet.cellHeight)) {
        // The variants of some marks reach past their sheet; such a mark is left out.
        managers::BulletManager* manager = root->bulletManager.get();
        // The flag sits on the manager, so the message appears once and not for each mark left
        // out.
        if (manager && !manager->outsideMarkLogged) {
            SDL_Log("Splat mark %s of %s lies outside its sheet; not drawn", engine::numberToString(*frame).c_str(),
                    bullet.className.c_str());
            manager->outsideMarkLogged = true;
        }
        return;
    }
    root->levelView->queueSprite(sheet, srcX, srcY, bullet.cellWidth, bullet.cellHeight, atX, atY);
}

}  // namespace dumoGame::models::bullets
