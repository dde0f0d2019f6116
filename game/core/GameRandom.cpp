#include "GameRandom.h"

#include <cstdint>
#include <cstdlib>
#include <random>

namespace dumoGame {

namespace {

// DK_SEED is read as the C library reads an unsigned decimal number: leading
// digits only, none giving 0, kept to 32 bits.
std::uint32_t startSeed() {
    if (const char* text = std::getenv("DK_SEED")) return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

std::mt19937& generator() {
    static std::mt19937 engine(startSeed());
    return engine;
}

}  // namespace

double gameRandom() {
    std::mt19937& engine = generator();
    const std::uint64_t a = engine();
    const std::uint64_t b = engine();
    // 53 random bits: all of b above the top 21 bits of a.
    return static_cast<double>((b << 21) | (a >> 11)) / 9007199254740992.0;
}

void reseedGameRandom() { generator().seed(startSeed()); }

}  // namespace dumoGame
