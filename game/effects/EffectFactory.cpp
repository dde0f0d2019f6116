// The effect manager's factory: the effect classes by their names.

#include <string_view>

#include "ActorRegistry.h"
#include "BitEffects.h"
#include "EffectManager.h"
#include "FoodiniBalloons.h"
#include "LevelEffects.h"
#include "OneShotEffects.h"
#include "PickupEffects.h"
#include "PlayerEffects.h"

namespace dumoGame::managers {

namespace {

using namespace models::effects;

// Fixes the base type to models::Effect, so a table row names just the concrete class:
// make<DustEffect> stands for constructActor<models::Effect, DustEffect>. Both template arguments
// are settled at compile time, one instantiation per class.
template <typename EffectClass>
constexpr auto make = constructActor<models::Effect, EffectClass>;

// The names are plain text that the compiler does not tie to the class beside them: renaming a
// class leaves its string as it was, and a row that pairs a name with another effect class still
// compiles. A new effect needs a row here, and its header included above, before it can be made by
// name. Keep the names unique, since one lookup yields one object. The table is constexpr, so it
// is ready before any code runs, start-up code included.
constexpr ActorClass<models::Effect> kEffectClasses[] = {
    {"DizzyEffect", make<DizzyEffect>},
    {"PlayerStunSparkleEffect", make<PlayerStunSparkleEffect>},
    {"StarburstEffect", make<StarburstEffect>},
    {"CageCustomerEffect", make<CageCustomerEffect>},
    {"DoorFrontEffect", make<DoorFrontEffect>},
    {"BossEscapeEffect", make<BossEscapeEffect>},
    {"DustEffect", make<DustEffect>},
    {"CrackerBreakEffect", make<CrackerBreakEffect>},
    {"ZillaPartsEffect", make<ZillaPartsEffect>},
    {"PlayerCheckpointEffect", make<PlayerCheckpointEffect>},
    {"EndPortalEffect", make<EndPortalEffect>},
    {"ItemCoinEffect", make<ItemCoinEffect>},
    {"ItemHeartEffect", make<ItemHeartEffect>},
    {"ItemDumoCoinEffect", make<ItemDumoCoinEffect>},
    {"ItemSargeCoinEffect", make<ItemSargeCoinEffect>},
    {"ItemRadishCoinEffect", make<ItemRadishCoinEffect>},
    {"ItemDaisyEffect", make<ItemDaisyEffect>},
    {"ItemBalloonEffect", make<ItemBalloonEffect>},
    {"ItemFizzoCanEffect", make<ItemFizzoCanEffect>},
    {"ItemGoldHelmetEffect", make<ItemGoldHelmetEffect>},
    {"ItemGummyWormEffect", make<ItemGummyWormEffect>},
    {"CageFrontBarsEffect", make<CageFrontBarsEffect>},
    {"CageBackBarsEffect", make<CageBackBarsEffect>},
    {"CageSpinnerEffect", make<CageSpinnerEffect>},
    {"CookieBitEffect", make<CookieBitEffect>},
    {"ExplosionEffect", make<ExplosionEffect>},
    {"RomanSparkEffect", make<RomanSparkEffect>},
    {"RomanTrailEffect", make<RomanTrailEffect>},
    {"StarEffect", make<StarEffect>},
    {"SmokeRingEffect", make<SmokeRingEffect>},
    {"CheeseBitEffect", make<CheeseBitEffect>},
    {"RadishDirtEffect", make<RadishDirtEffect>},
    {"RainbowBitEffect", make<RainbowBitEffect>},
    {"FoodiniBalloonEffect", make<FoodiniBalloonEffect>},
    {"FoodiniGlideEffect", make<FoodiniGlideEffect>},
    {"ItemGlowEffect", make<ItemGlowEffect>},
    {"WarpCoinEffect", make<WarpCoinEffect>},
    {"BossPropellerEffect", make<BossPropellerEffect>},
    {"BeakerGlassEffect", make<BeakerGlassEffect>},
    {"SauceBitEffect", make<SauceBitEffect>},
    {"SauceSplatEffect", make<SauceSplatEffect>},
    {"CheeseSplatEffect", make<CheeseSplatEffect>},
    {"StuckCheeseEffect", make<StuckCheeseEffect>},
    {"ChiliBitEffect", make<ChiliBitEffect>},
    {"BBQBitEffect", make<BBQBitEffect>},
    {"ChiliSplatEffect", make<ChiliSplatEffect>},
    {"BlueberryBitEffect", make<BlueberryBitEffect>},
    {"BlueberrySplatEffect", make<BlueberrySplatEffect>},
    {"FeatherEffect", make<FeatherEffect>},
    {"LaughEffect", make<LaughEffect>},
};

}  // namespace

// The caller owns the returned effect through the unique_ptr.
std::unique_ptr<models::Effect> EffectManager::makeEffect(GameRoot* gameRoot, const std::string& className) {
    // The name is passed on as it comes, with no trimming or check here, so "StarEffect" is looked
    // up in exactly that spelling. What an unmatched name yields is decided by makeActorByName.
    return makeActorByName(kEffectClasses, className, gameRoot);
}

}  // namespace dumoGame::managers
