/*
 * Small pieces thrown off by things that break, burst or spark: each is launched once and then
 * flies until it is removed. One class does all the work, steered by a constant BitKind that names
 * the look, the launch and the flight; the classes at the end only pick a kind. init applies the
 * look and the gravity settings, spawn draws the launch speeds, and update moves the bit each time
 * according to its flight. Removal comes from leaving the screen, from landing or from the end of
 * the animation.
 */
#include "BitEffects.h"

#include <cmath>

#include "ActorTiles.h"
#include "CustomerChar.h"
#include "GameRandom.h"
#include "GameRoot.h"

namespace dumoGame::models::effects {

namespace {

using actortiles::kNoSpeedOverride;
// The largest 32-bit signed number, far above any launch speed here, so falling is in effect not
// capped.
constexpr double kNoFallLimit = 2147483647;

// Cell sizes and centres of the bits: the centre is also the anchor.
constexpr EffectLook bitLook(const char* className, const char* sheetName, double size, double columns) {
    // For square cells on a sheet of one row. A size of 10 puts both centre and anchor at 5, 5.
    return {.className = className, .sheetName = sheetName, .cellWidth = size, .cellHeight = size,
            .cellCenterX = size / 2, .cellCenterY = size / 2, .anchorX = size / 2, .anchorY = size / 2,
            .sheetColumns = columns, .sheetRows = 1, .inFront = true};
}

constexpr BitKind kBBQBit{.look = bitLook("BBQBitEffect", "effect_bbqbit", 10, 3), .launch = BitLaunch::Standard,
                          .flight = BitFlight::FrozenFrame, .emptyLabel = "piece1", .maxFallSpeed = kNoFallLimit};
constexpr BitKind kBeakerGlass{.look = bitLook("BeakerGlassEffect", "effect_beakerglass", 16, 4),
                               .launch = BitLaunch::Standard, .flight = BitFlight::FrozenFrame, .emptyLabel = "piece1",
                               .maxFallSpeed = kNoFallLimit};
constexpr BitKind kBlueberryBit{.look = bitLook("BlueberryBitEffect", "effect_blueberrybit", 10, 3),
                                .launch = BitLaunch::Standard, .flight = BitFlight::FrozenFrame, .emptyLabel = "piece1",
                                .maxFallSpeed = kNoFallLimit};
constexpr BitKind kChiliBit{.look = bitLook("ChiliBitEffect", "effect_chilibit", 10, 3), .launch = BitLaunch::Standard,
                            .flight = BitFlight::FrozenFrame, .emptyLabel = "piece1", .maxFallSpeed = kNoFallLimit};
constexpr BitKind kCookieBit{.look = bitLook("CookieBitEffect", "effect_cookiebit", 16, 6),
                             .launch = BitLaunch::Standard, .flight = BitFlight::FrozenFrame, .emptyLabel = "piece1",
                             .maxFallSpeed = kNoFallLimit};
constexpr BitKind kRainbowBit{.look = bitLook("RainbowBitEffect", "effect_rainbowbit", 10, 3),
                              .launch = BitLaunch::Standard, .flight = BitFlight::FrozenFrame, .emptyLabel = "piece1",
                              .maxFallSpeed = kNoFallLimit};
// The three Landing kinds collide with tiles and go once they have landed.
constexpr BitKind kCheeseBit{.look = bitLook("CheeseBitEffect", "effect_cheesebit", 10, 3), .launch = BitLaunch::High,
                             .flight = BitFlight::Landing, .emptyLabel = "piece1", .maxFallSpeed = kNoFallLimit};
constexpr BitKind kSauceBit{.look = bitLook("SauceBitEffect", "effect_saucebit", 10, 3), .launch = BitLaunch::High,
                            .flight = BitFlight::Landing, .emptyLabel = "piece1", .maxFallSpeed = kNoFallLimit};
constexpr BitKind kRadishDirt{.look = bitLook("RadishDirtEffect", "effect_radishdirt", 8, 3), .launch = BitLaunch::High,
                              .flight = BitFlight::Landing, .emptyLabel = "piece1", .maxFallSpeed = kNoFallLimit};
constexpr BitKind kCrackerBreak{.look = bitLook("CrackerBreakEffect", "effect_crackersmash", 22, 6),
                                .launch = BitLaunch::High, .flight = BitFlight::Animated, .emptyLabel = "piece1",
                                .maxFallSpeed = kNoFallLimit};
// The only kind with a real fall limit, which keeps the feather drifting down slowly.
constexpr BitKind kFeather{.look = bitLook("FeatherEffect", "effect_feather", 20, 16), .launch = BitLaunch::Feather,
                           .flight = BitFlight::Animated, .emptyLabel = "piece1", .maxFallSpeed = 6};
// Written out in full because its cells are 58 by 36 and bitLook makes only square ones; the
// centre is again half of each side.
constexpr BitKind kZillaParts{.look = {.className = "ZillaPartsEffect", .sheetName = "effect_zillaparts", .cellWidth = 58,
                                       .cellHeight = 36, .cellCenterX = 29, .cellCenterY = 18, .anchorX = 29,
                                       .anchorY = 18, .sheetColumns = 4, .sheetRows = 1, .inFront = true},
                              .launch = BitLaunch::AwayFromPlayer, .flight = BitFlight::Animated,
                              .emptyLabel = "piece1", .maxFallSpeed = kNoFallLimit};
// Its fallback label is "right1" because the Spark launch takes its direction from the label.
constexpr BitKind kRomanSpark{.look = bitLook("RomanSparkEffect", "effect_romanspark", 10, 7),
                              .launch = BitLaunch::Spark, .flight = BitFlight::Animated, .emptyLabel = "right1",
                              .maxFallSpeed = kNoFallLimit};
constexpr BitKind kStar{.look = bitLook("StarEffect", "effect_playerstun", 16, 6), .launch = BitLaunch::Standard,
                        .flight = BitFlight::Star, .emptyLabel = "piece1", .maxFallSpeed = kNoFallLimit};

// -1 or 1 from a fresh random number.
double randomSide() { return gameRandom() > 0.5 ? -1 : 1; }

}  // namespace

BitEffect::BitEffect(GameRoot* gameRoot, const BitKind& bitKind) : Effect(gameRoot), kind(bitKind) {}

void BitEffect::init() {
    applyLook(*this, kind.look);
    // Both gravity values start equal; the kinds differ only in their fall limit.
    gravity = 1;
    baseGravity = 1;
    maxFallSpeed = kind.maxFallSpeed;
}

// The random numbers are drawn in a fixed order, so that a seeded run repeats its bits.
void BitEffect::spawn(double atX, double atY, double effectId, const std::string& spawnLabel, bool followsPlayer,
                      double fromPlayerX, double fromPlayerY) {
    // The base spawn comes first, as the launches below use the bit's label and position.
    Effect::spawn(atX, atY, effectId, spawnLabel, followsPlayer, fromPlayerX, fromPlayerY);
    airborne = true;
    switch (kind.launch) {
    case BitLaunch::Standard:
        // A negative vy works against the positive gravity, so the bit rises before it falls. A
        // draw of 0.5 gives -3 - 4 = -7. The floor keeps launch speeds whole.
        vy = -3 - std::floor(8 * gameRandom());
        dirX = randomSide();
        speed = 2 + std::floor(2 * gameRandom());
        break;
    case BitLaunch::High:
        // Starts five faster than Standard with the same spread: a draw of 0.5 gives -12.
        vy = -8 - std::floor(8 * gameRandom());
        dirX = randomSide();
        speed = 2 + std::floor(4 * gameRandom());
        break;
    case BitLaunch::Feather:
        vy = -3 - std::floor(4 * gameRandom());
        dirX = randomSide();
        speed = 1 + std::floor(2 * gameRandom());
        break;
    case BitLaunch::Spark:
        vy = -8 - std::floor(8 * gameRandom());
        // No random side is drawn here, so a spark uses two random numbers where the launches
        // above use three.
        dirX = label.starts_with("left") ? -1 : 1;
        speed = 2 + std::floor(2 * gameRandom());
        break;
    case BitLaunch::AwayFromPlayer:
        // With the player at x 120 and the bit at 100 it flies left. Without a player it goes
        // right. vy is not set by this launch.
        dirX = root && root->player && root->player->x > x ? -1 : 1;
        speed = 2 + std::floor(4 * gameRandom());
        break;
    }
    // Frozen bits keep this frame for good, so their label alone decides which piece is shown.
    frame = currentCycle().frameAt(0);
}

// One step of flight. It returns false when the bit has left the screen and been told to go, so
// that callers do not animate it any further.
bool BitEffect::fly(bool collideWithTiles) {
    if (!isOnScreen()) {
        removeWhenDone();
        return false;
    }
    applyGravity(collideWithTiles);
    move(dirX, 0, 0, false, false, collideWithTiles, kNoSpeedOverride);
    return true;
}

void BitEffect::update() {
    switch (kind.flight) {
    case BitFlight::FrozenFrame:
        // The result is not needed, as nothing follows the move.
        fly(false);
        break;
    case BitFlight::Landing:
        if (!fly(true)) return;
        animate();
        // Tested after the move, so a bit that lands in this step is removed in the same step.
        if (!airborne) removeWhenDone();
        break;
    case BitFlight::Animated:
        if (fly(false)) animate();
        break;
    case BitFlight::Star:
        // A star labelled "static" stays in place and only animates. It skips fly, so the screen
        // check has to be made here.
        if (label != "static") {
            if (fly(false)) animate();
        } else if (!isOnScreen()) {
            removeWhenDone();
        } else {
            animate();
        }
        break;
    }
}

// The fallback label comes from the kind, since not all sheets name their cycles alike.
const AnimDef& BitEffect::currentCycle() { return labelCycle(*this, kind.emptyLabel); }

// An animated bit plays its frames once and is gone, even if it is still in the air.
void BitEffect::onCycleComplete() { removeWhenDone(); }

// These constructors only bind a class to its constant, so a new bit needs a BitKind above and one
// line here, plus its class in the header.
BBQBitEffect::BBQBitEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kBBQBit) {}
BeakerGlassEffect::BeakerGlassEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kBeakerGlass) {}
BlueberryBitEffect::BlueberryBitEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kBlueberryBit) {}
ChiliBitEffect::ChiliBitEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kChiliBit) {}
CookieBitEffect::CookieBitEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kCookieBit) {}
RainbowBitEffect::RainbowBitEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kRainbowBit) {}
CheeseBitEffect::CheeseBitEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kCheeseBit) {}
SauceBitEffect::SauceBitEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kSauceBit) {}
RadishDirtEffect::RadishDirtEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kRadishDirt) {}
CrackerBreakEffect::CrackerBreakEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kCrackerBreak) {}
FeatherEffect::FeatherEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kFeather) {}
ZillaPartsEffect::ZillaPartsEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kZillaParts) {}
RomanSparkEffect::RomanSparkEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kRomanSpark) {}
StarEffect::StarEffect(GameRoot* gameRoot) : BitEffect(gameRoot, kStar) {}

}  // namespace dumoGame::models::effects
