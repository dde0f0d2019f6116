// The baked sprite sheets' records: they start empty with the default scale
// and identity matrices, and the objects that hold them destroy their textures.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "BitmapManager.h"
#include "CharacterBlitter.h"
#include "Offscreen.h"

using dumoGame::managers::BitmapManager;
using dumoGame::managers::CharacterBlitter;

namespace {

// SDL_GetTextureSize fails for a texture that has been destroyed, so its result serves as the test
// for life; the size itself is not used.
bool alive(SDL_Texture* texture) {
    float width = 0, height = 0;
    return SDL_GetTextureSize(texture, &width, &height);
}

}  // namespace

TEST(BakedSheets, StartEmptyAtScaleOneWithIdentityMatrices) {
    CharacterBlitter blitter(nullptr);
    for (const engine::Sheet* sheet : {&blitter.torsoSheet, &blitter.frontShoeSheet, &blitter.backShoeSheet}) {
        EXPECT_EQ(sheet->texture, nullptr);
        EXPECT_EQ(sheet->scale, 1.0f);
    }
    // In an identity matrix a and d are 1 and the rest 0, so points pass through unchanged.
    for (const engine::Affine* m : {&blitter.drawMatrix, &blitter.mirrorMatrix}) {
        EXPECT_EQ(m->a, 1.0f);
        EXPECT_EQ(m->b, 0.0f);
        EXPECT_EQ(m->c, 0.0f);
        EXPECT_EQ(m->d, 1.0f);
        EXPECT_EQ(m->tx, 0.0f);
        EXPECT_EQ(m->ty, 0.0f);
    }
    BitmapManager bitmaps(nullptr, nullptr);
    for (const engine::Sheet& sheet : bitmaps.cagedSheets) EXPECT_EQ(sheet.texture, nullptr);
}

TEST(BakedSheets, TheirHoldersDestroyTheTextures) {
    testsupport::OffscreenRenderer offscreen("software", 8, 8);
    ASSERT_TRUE(offscreen);
    auto texture = [&] {
        return SDL_CreateTexture(offscreen.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 4, 4);
    };

    // Nothing is baked here: the textures are put into the sheets by hand, and the blitter then
    // owns them.
    auto blitter = std::make_unique<CharacterBlitter>(nullptr);
    SDL_Texture* torso = blitter->torsoSheet.texture = texture();
    SDL_Texture* front = blitter->frontShoeSheet.texture = texture();
    blitter->releaseTextures();
    EXPECT_FALSE(alive(torso));
    EXPECT_FALSE(alive(front));
    // The pointer has to be cleared as well, or the destructor would destroy the same texture a
    // second time.
    EXPECT_EQ(blitter->torsoSheet.texture, nullptr);

    // Filled after the release, this sheet can be destroyed by the destructor alone.
    SDL_Texture* back = blitter->backShoeSheet.texture = texture();
    blitter.reset();
    EXPECT_FALSE(alive(back));

    auto bitmaps = std::make_unique<BitmapManager>(nullptr, nullptr);
    SDL_Texture* caged = bitmaps->cagedSheets[2].texture = texture();
    // Shows that alive() does answer true for a live texture, so the false after the reset means
    // something.
    ASSERT_TRUE(alive(caged));
    bitmaps.reset();
    EXPECT_FALSE(alive(caged));
}
