// The bullet manager's factory: the bullet classes by their names.

#include "ActorRegistry.h"
#include "ArcingThrows.h"
#include "BananaShot.h"
#include "BouncingThrows.h"
#include "BulletManager.h"
#include "StraightShots.h"

namespace dumoGame::managers {

namespace {

using namespace models::bullets;

// Names the constructActor instance that builds BulletClass as a models::Bullet, so a table row
// needs just a name and a class. A new bullet needs its header included above and a row below.
template <typename BulletClass>
constexpr auto make = constructActor<models::Bullet, BulletClass>;

// "RocketBBQ" and "RocketMustard" have entries in the bullet table but are enemies.
constexpr ActorClass<models::Bullet> kBulletClasses[] = {
    {"Basketball", make<Basketball>},       {"DogToy", make<DogToy>},           {"PepperBomb", make<PepperBomb>},
    {"GummyOnion", make<GummyOnion>},       {"Cookie", make<Cookie>},           {"RomanCandle", make<RomanCandle>},
    {"DadireStar", make<DadireStar>},       {"SargePepper", make<SargePepper>}, {"GiantPepper", make<GiantPepper>},
    {"Banana", make<Banana>},               {"ChiliCan", make<ChiliCan>},       {"BlueberryShot", make<BlueberryShot>},
    {"ShroomArrow", make<ShroomArrow>},     {"Beaker", make<Beaker>},           {"BeakerBlob", make<BeakerBlob>},
    {"SauceBullet", make<SauceBullet>},     {"CheeseBullet", make<CheeseBullet>},
};

}  // namespace

// Looks the name up in kBulletClasses and hands the new bullet to the caller, who owns it through
// the unique_ptr. The string must match a row's spelling, capitals included, to reach that row's
// class.
std::unique_ptr<models::Bullet> BulletManager::makeBullet(GameRoot* gameRoot, const std::string& className) {
    return makeActorByName(kBulletClasses, className, gameRoot);
}

}  // namespace dumoGame::managers
