/*
 * Flies six kinds of shot that ignore tile physics and break on a hit or a block. spawn runs
 * Bullet::spawn, then a launch that sets speed and vStep; update moves the shot through
 * stepStraight and hands the result to endUpdate, which runs the hit tests and destroys it when
 * its flight is over. destroy splashes first and ends with Bullet::destroy. Two of the shots bend
 * by turning shot.launchAngle before each move, and one of these stuns enemies that allow it.
 */
#include "StraightShots.h"

#include <cmath>

#include "CustomerChar.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "PlayState.h"
#include "SoundManager.h"

namespace dumoGame::models::bullets {

namespace {

// The boxes are relative to the position. Flight tests from -8 to 8 across and -8 to 16 down, the
// splash from -10 to 10 both ways: wider, but less deep.
constexpr BulletLook kBlueberryLook{.className = "BlueberryShot", .cellWidth = 50, .cellHeight = 50, .cellCenterX = 25,
                                    .cellCenterY = 25, .anchorX = 25, .anchorY = 25, .sheetColumns = 30, .sheetRows = 2,
                                    .hitBox = {.x = -8, .y = -8, .width = 16, .height = 24},
                                    .splashRect = {.x = -10, .y = -10, .width = 20, .height = 20}, .speed = 18};
// Hit box and splash rect are the same 40 by 40 square, so the splash reaches no farther than the
// flight test; what it adds is taking every enemy inside instead of the first.
constexpr BulletLook kRomanCandleLook{.className = "RomanCandle", .cellWidth = 48, .cellHeight = 48, .cellCenterX = 24,
                                      .cellCenterY = 24, .anchorX = 24, .anchorY = 24, .sheetColumns = 6,
                                      .sheetRows = 1, .hitBox = {.x = -20, .y = -20, .width = 40, .height = 40},
                                      .splashRect = {.x = -20, .y = -20, .width = 40, .height = 40}, .speed = 20};
constexpr BulletLook kDadireStarLook{.className = "DadireStar", .cellWidth = 24, .cellHeight = 24, .cellCenterX = 12,
                                     .cellCenterY = 12, .anchorX = 12, .anchorY = 12, .sheetColumns = 7, .sheetRows = 1,
                                     .hitBox = {.x = -10, .y = -10, .width = 20, .height = 20},
                                     .splashRect = {.x = -10, .y = -10, .width = 20, .height = 20}, .speed = 20};
constexpr BulletLook kCheeseLook{.className = "CheeseBullet", .cellWidth = 42, .cellHeight = 22, .cellCenterX = 21,
                                 .cellCenterY = 11, .anchorX = 21, .anchorY = 11, .sheetColumns = 3, .sheetRows = 2,
                                 .hitBox = {.x = -10, .y = -6, .width = 20, .height = 12},
                                 .splashRect = {.x = -10, .y = -6, .width = 20, .height = 12}, .speed = 20};
constexpr BulletLook kShroomArrowLook{.className = "ShroomArrow", .cellWidth = 32, .cellHeight = 13, .cellCenterX = 16,
                                      .cellCenterY = 7, .anchorX = 16, .anchorY = 7, .sheetColumns = 2, .sheetRows = 1,
                                      .hitBox = {.x = -10, .y = -6, .width = 20, .height = 12},
                                      .splashRect = {.x = -10, .y = -6, .width = 20, .height = 12}, .speed = 20};
constexpr BulletLook kSauceLook{.className = "SauceBullet", .cellWidth = 22, .cellHeight = 42, .cellCenterX = 11,
                                .cellCenterY = 21, .anchorX = 11, .anchorY = 21, .sheetColumns = 3, .sheetRows = 1,
                                .hitBox = {.x = -5, .y = -10, .width = 10, .height = 20},
                                .splashRect = {.x = -5, .y = -10, .width = 10, .height = 20}, .speed = 20};

// How far each update turns the curving shots' launch angle.
constexpr double kBlueberryTurn = 0.03;
constexpr double kRomanCandleTurn = 0.05;

// Without a play state the time counts as 0, which is even. Only whole even times pass: 4 gives
// true, 5 and 4.5 give false.
bool levelTimeIsEven(const GameRoot* root) {
    const double time = root && root->playState ? root->playState->levelTime : 0;
    return std::fmod(time, 2) == 0;
}

bool onScreen(const Bullet& bullet) { return bullet.root && bullet.root->levelView && bullet.root->levelView->isOnScreen(&bullet); }

void createEffectAt(const Bullet& bullet, const char* className, const std::string& label) {
    if (bullet.root && bullet.root->effectManager)
        bullet.root->effectManager->createEffect(bullet.x, bullet.y, className, label, false, 0, 0);
}

// The launch of the cheese and the arrow: level flight at launchSpeed; to
// the right they start on the right-hand cell.
void levelLaunch(Bullet& bullet, Shot& shot, double atX, double atY, double p1, double p2) {
    launchFrom(bullet, shot, atX, atY, p1, p2);
    // Any p1 but exactly 1 flies left: with launchSpeed 20, a p1 of 1 gives 20 and a p1 of -1 or 0
    // gives -20.
    bullet.speed = p1 == 1 ? bullet.launchSpeed : -bullet.launchSpeed;
    bullet.vStep = 0;
    bullet.walking = true;
    if (p1 != 1) return;
    bullet.listIndex = 0;
    bullet.frame = 1;
    bullet.cycleName = "right";
}

// The seven bits of a cheese or sauce shot.
constexpr Piece kCheesePieces[] = {{"piece1", 0, 0},  {"piece2", -3, -1}, {"piece2", 3, -1}, {"piece3", -4, 0},
                                   {"piece3", 4, 0},  {"piece3", 0, 0},   {"piece3", 0, 0}};

}  // namespace

// ---- BlueberryShot

BlueberryShot::BlueberryShot(GameRoot* gameRoot) : HittingBullet(gameRoot, kBlueberryLook) {}

void BlueberryShot::init() { applyLook(*this, kBlueberryLook); }

void BlueberryShot::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                          double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    // The launch comes after the base spawn so that its position, speed and step are the ones that
    // last; the bits are then scattered from the position it set.
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    aimedLaunch(*this, shot, atX, atY, p1, p2);
    scatterEffects(*this, "BlueberryBitEffect", {{"piece1", 0, 0}, {"piece2", -2, -2}, {"piece3", 2, -1}});
    walking = true;
}

void BlueberryShot::update() {
    // The turn comes before the move, so a new angle already steers this update's step.
    curveFlight(*this, shot, flightTime, curveDelay, kBlueberryTurn);
    const bool blocked = stepStraight(*this, true);
    endUpdate(*this, blocked);
}

const AnimDef& BlueberryShot::currentCycle() {
    // The picture tips downward on the first update past curveDelay: with a delay of 10, flight
    // times up to 10 are straight and 11 takes the down cycle.
    const bool straight = flightTime <= curveDelay;
    if (aimX == 1) return findCycle(straight ? "rightCycleFrames" : "rightDownCycleFrames");
    return findCycle(straight ? "leftCycleFrames" : "leftDownCycleFrames");
}

void BlueberryShot::destroy() {
    // The splash has to run before placeSplatMark, while the shot still stands where it broke;
    // afterwards its box could be tested from a position a tile away.
    splash(*this, shot);
    scatterEffects(*this, "BlueberryBitEffect",
                   {{"piece1", 0, 0}, {"piece2", -2, -2}, {"piece3", 2, -1}, {"piece1", 0, 0}, {"piece2", 0, -6}});
    createEffectAt(*this, "BlueberrySplatEffect", "");
    // The mark may move the shot a tile back; the sound follows it there.
    placeSplatMark(*this, SplatCells::Grid);
    playBulletSound(*this, "watersplash.wav");
    Bullet::destroy();
}

// ---- RomanCandle

RomanCandle::RomanCandle(GameRoot* gameRoot) : HittingBullet(gameRoot, kRomanCandleLook) {}

void RomanCandle::init() { applyLook(*this, kRomanCandleLook); }

void RomanCandle::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                        double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    aimedLaunch(*this, shot, atX, atY, p1, p2);
    if (p1 == 1)
        scatterEffects(*this, "RomanSparkEffect", {{"right1", 0, 0}, {"right2", 0, 0}, {"right3", 0, 0}});
    else
        scatterEffects(*this, "RomanSparkEffect", {{"left1", 0, 0}, {"left2", 0, 0}, {"left3", 0, 0}});
    walking = true;
}

void RomanCandle::update() {
    // The trail is dropped before the move, so it marks the place the shot is leaving. Trail and
    // dust alternate with even and odd level times.
    if (onScreen(*this)) createEffectAt(*this, levelTimeIsEven(root) ? "RomanTrailEffect" : "DustEffect", "");
    curveFlight(*this, shot, flightTime, curveDelay, kRomanCandleTurn);
    const bool blocked = stepStraight(*this, true);
    endUpdate(*this, blocked);
}

const AnimDef& RomanCandle::currentCycle() { return findCycle("animCycleFrames"); }

// Replaces the shared test because a candle can stun. In flight it stops at the first enemy it
// strikes; while splashing it goes through the whole list.
bool RomanCandle::hitEnemies() {
    if (!root || !root->enemyManager) return false;
    const Rect box = getWorldRect();
    const std::vector<Enemy*>& enemies = root->enemyManager->liveList;
    bool hitAny = false;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i];
        // Two guards against a repeat hit: hitIds holds the enemies struck, lastHitId the latest
        // one. The enemy whose hit ended the flight is therefore passed over by the splash that
        // follows.
        if (!enemy || !enemy->hitTestRect(box) || hasHit(enemy->id) || enemy->id == shot.lastHitId) continue;
        // A live enemy that is hurt or untouchable is passed over unless it is stunned; a dead or
        // stunned one can still be struck. So hurt alone skips, while hurt and stunned goes on.
        if (!enemy->dead && !enemy->stunned && (enemy->hurt || enemy->untouchable)) continue;
        hitIds.push_back(enemy->id);
        // Worked out before stun() can change the enemy, since the starburst below needs the same
        // answer. An enemy already stunned gives false and goes through hit instead.
        const bool stuns = enemy->stunnable && enemy->candleStun && !enemy->stunned;
        if (stuns) {
            enemy->stun();
            onHit(false);
        } else {
            onHit(enemy->hit(damage, dirX, true, weaponName));
        }
        shot.lastHitId = enemy->id;
        hitAny = true;
        // In flight the loop ends here, before the starburst, so only enemies stunned by the
        // splash show one.
        if (!splashing) return true;
        if (stuns && root->effectManager)
            root->effectManager->createEffect(enemy->x, enemy->y - 24, "StarburstEffect", "", false, 0, 0);
    }
    return hitAny;
}

void RomanCandle::destroy() {
    splash(*this, shot);
    scatterEffects(*this, "RomanSparkEffect",
                   {{"left1", 0, 0}, {"left2", 0, 0}, {"left3", 0, 0}, {"right1", 0, 0}, {"right2", 0, 0},
                    {"right3", 0, 0}});
    Bullet::destroy();
}

// ---- DadireStar

DadireStar::DadireStar(GameRoot* gameRoot) : HittingBullet(gameRoot, kDadireStarLook) {}

void DadireStar::init() { applyLook(*this, kDadireStarLook); }

void DadireStar::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                       double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    aimedLaunch(*this, shot, atX, atY, p1, p2);
    scatterEffects(*this, "StarEffect", {{"piece1", 0, 0}, {"piece2", 0, 0}});
    walking = true;
}

void DadireStar::update() {
    // A star is left on even level times and nothing on the others. Without curveFlight the launch
    // angle is not turned in flight.
    if (onScreen(*this) && levelTimeIsEven(root)) createEffectAt(*this, "StarEffect", "static");
    const bool blocked = stepStraight(*this, true);
    endUpdate(*this, blocked);
}

const AnimDef& DadireStar::currentCycle() { return findCycle("animCycleFrames"); }

void DadireStar::destroy() {
    splash(*this, shot);
    scatterEffects(*this, "StarEffect", {{"piece1", 0, 0}, {"piece2", 0, 0}, {"piece3", 0, 0}, {"piece1", 0, 0}});
    Bullet::destroy();
}

// ---- CheeseBullet

CheeseBullet::CheeseBullet(GameRoot* gameRoot) : HittingBullet(gameRoot, kCheeseLook) {}

void CheeseBullet::init() { applyLook(*this, kCheeseLook); }

void CheeseBullet::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                         double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    levelLaunch(*this, shot, atX, atY, p1, p2);
}

// The false leaves slopes out of the stop test, unlike the aimed shots. As an argument the step
// runs before the hit tests.
void CheeseBullet::update() { endUpdate(*this, stepStraight(*this, false)); }

const AnimDef& CheeseBullet::currentCycle() { return sideCycle(*this); }

// Being stuck in cheese does not stop canBeHurt, so the splash of the shot
// that caught the player cheeses it a second time.
bool CheeseBullet::hitPlayer() {
    characters::CustomerChar* player = root ? root->player.get() : nullptr;
    if (!player || !player->hitTestRect(getWorldRect()) || !player->canBeHurt()) return false;
    // getCheesed takes the place of the shared test's hurt; returning true then lets endUpdate
    // destroy the shot.
    player->getCheesed();
    return true;
}

void CheeseBullet::destroy() {
    splash(*this, shot);
    scatterEffects(*this, "CheeseBitEffect", kCheesePieces);
    createEffectAt(*this, "CheeseSplatEffect", "");
    Bullet::destroy();
}

// ---- ShroomArrow

ShroomArrow::ShroomArrow(GameRoot* gameRoot) : HittingBullet(gameRoot, kShroomArrowLook) {}

void ShroomArrow::init() { applyLook(*this, kShroomArrowLook); }

void ShroomArrow::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                        double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    levelLaunch(*this, shot, atX, atY, p1, p2);
}

void ShroomArrow::update() { endUpdate(*this, stepStraight(*this, false)); }

const AnimDef& ShroomArrow::currentCycle() { return sideCycle(*this); }

void ShroomArrow::destroy() {
    splash(*this, shot);
    Bullet::destroy();
}

// ---- SauceBullet

SauceBullet::SauceBullet(GameRoot* gameRoot) : HittingBullet(gameRoot, kSauceLook) {}

void SauceBullet::init() { applyLook(*this, kSauceLook); }

void SauceBullet::spawn(double atX, double atY, double p1, double p2, const std::string& bulletClassName,
                        double bulletId, double bulletDamage, bool isHostile, const std::string& weapon) {
    Bullet::spawn(atX, atY, p1, p2, bulletClassName, bulletId, bulletDamage, isHostile, weapon);
    launchFrom(*this, shot, atX, atY, p1, p2);
    // Set after launchFrom, which takes p1 and p2 for aim and angle. launchSpeed goes wholly into
    // vStep, 20 per update, and speed is 0, so neither of them tilts the path.
    vStep = launchSpeed;
    speed = 0;
}

void SauceBullet::update() { endUpdate(*this, stepStraight(*this, false)); }

const AnimDef& SauceBullet::currentCycle() { return findCycle("animCycleFrames"); }

void SauceBullet::destroy() {
    splash(*this, shot);
    // The cheese table serves here too, since scatterEffects takes the class name apart from
    // labels and offsets; SauceBitEffect therefore has to know piece1 to piece3.
    scatterEffects(*this, "SauceBitEffect", kCheesePieces);
    createEffectAt(*this, "SauceSplatEffect", "");
    // Called directly because playBulletSound would use the bullet's full volume; here it is
    // halved, 0.8 becoming 0.4, while the pan stays the bullet's own.
    if (root && root->soundManager)
        root->soundManager->playSound("watersplash.wav", false, soundVolume() / 2, soundPan());
    Bullet::destroy();
}

}  // namespace dumoGame::models::bullets
