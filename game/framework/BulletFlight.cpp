// The life of a bullet: its launch, its flight, its hit tests against enemies,
// level objects and the player, and its end.

#include "ActorTiles.h"
#include "Bullet.h"
#include "BulletManager.h"
#include "CustomerChar.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "ObjectManager.h"

namespace dumoGame::models {

namespace {

using actortiles::kNoSpeedOverride;
// How far past the view's right edge a bullet may fly before it is dropped.
constexpr double kRightMargin = 80;
constexpr double kStageWidth = 700;

}  // namespace

Bullet::Bullet(GameRoot* gameRoot) : Character(gameRoot) {}

Bullet::~Bullet() = default;

// The two position arguments are ignored here. The launch values are stored after init, so they
// win over anything init leaves in the same fields.
void Bullet::spawn(double, double, double p1, double p2, const std::string& bulletClassName, double bulletId,
                   double bulletDamage, bool isHostile, const std::string& weapon) {
    init();
    id = bulletId;
    className = bulletClassName;
    dirX = p1;
    dirY = p2;
    damage = bulletDamage;
    hostile = isHostile;
    weaponName = weapon;
}

void Bullet::update() {
    // Each axis moves in its own call and a zero direction is skipped. Both moves come before the
    // hit tests, so hits are judged at the position reached in this step.
    if (dirX != 0) move(dirX, 0, 0, false, false, true, kNoSpeedOverride);
    if (dirY != 0) move(0, dirY, 0, false, false, true, kNoSpeedOverride);
    hitEnemies();
    hitObjects(false);
    animate();
    const LevelView* view = root ? root->levelView.get() : nullptr;
    // The left test waits until the whole cell is past the edge, and the right test adds the
    // margin. With scrollX 1000 and cellWidth 40, the bullet goes when x is below 960 or above
    // 1780. Height is not tested.
    if (view && (view->scrollX > x + cellWidth || x > view->scrollX + kStageWidth + kRightMargin)) destroy();
}

// A knocked-out enemy still takes the bullet; a living one that is already
// hurt lets it pass.
bool Bullet::hitEnemies() {
    if (!root || !root->enemyManager) return false;
    const Rect box = getWorldRect();
    const std::vector<Enemy*>& enemies = root->enemyManager->liveList;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i];
        if (!enemy || !enemy->hitTestRect(box) || hasHit(enemy->id) || (!enemy->dead && enemy->hurt)) continue;
        // The id is stored before the hit, so a piercing bullet that overlaps one enemy for
        // several steps damages it once. With two enemies overlapped, the second is reached at the
        // next call, because a call ends after one hit.
        hitIds.push_back(enemy->id);
        onHit(enemy->hit(damage, dirX, true, weaponName));
        if (!piercing) destroy();
        return true;
    }
    return false;
}

bool Bullet::hitPlayer() {
    characters::CustomerChar* player = root ? root->player.get() : nullptr;
    // The bullet's own stunned and dead flags also block the hit, not just the player's state.
    if (!player || !player->hitTestRect(getWorldRect()) || stunned || dead || !player->canBeHurt()) return false;
    // The direction is 1 when the player stands to the right of the bullet, and -1 when it stands
    // to the left or at the same x.
    player->hurt(player->x > x ? 1 : -1, damage, false);
    onHit(true);
    destroy();
    return true;
}

void Bullet::onHit(bool) {}

void Bullet::destroy() {
    if (root && root->bulletManager) root->bulletManager->removeBullet(id, false);
}

bool Bullet::hitObjects(bool solidStops) {
    if (!root || !root->objectManager) return false;
    const Rect box = getWorldRect();
    const std::vector<GameObject*>& objects = root->objectManager->liveList;
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i];
        if (!object || !object->hitTestRect(box)) continue;
        const bool triggers = object->acceptsTrigger("bullet", weaponName);
        // An object that merely blocks ends the bullet without taking a hit, and only when
        // solidStops is set. With false, as update passes it, such an object is flown through.
        if (!triggers && !(solidStops && object->blocksBullets)) continue;
        if (triggers) object->takeHit(1);
        onHit(false);
        destroy();
        return true;
    }
    return false;
}

double Bullet::directionFrameOffset() {
    // The rows run parallel to directionOffsets, so both must keep the same order. Aim (0, -1)
    // matches row 4 and gives 240 by default; an aim outside the table, such as (0, 0), gives 0.
    static constexpr struct {
        double aimX, aimY;
    } kAims[] = {{1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}};
    for (size_t i = 0; i < directionOffsets.size(); ++i)
        if (kAims[i].aimX == aimX && kAims[i].aimY == aimY) return directionOffsets[i];
    return 0;
}

bool Bullet::hitOther() { return false; }

}  // namespace dumoGame::models
