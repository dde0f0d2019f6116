// The head atlas on both renderers: every customer's figure drawn once into
// its own cell, and the head sprites the menus take from it.
#include <array>

#include <gtest/gtest.h>

#include "CustomerList.h"
#include "LoadedGame.h"
#include "RenderContext.h"

using Pixel = std::array<uint8_t, 4>;

namespace {

// Taylor's head of the minimal game, opaque; every other customer has no parts there.
const Pixel kHead{0xd0, 0x40, 0x20, 255}, kEmpty{0, 0, 0, 0};

class HeadAtlas : public testsupport::DrawnGame {
protected:
    void SetUp() override {
        DrawnGame::SetUp();
        game.root->renderer = screen.renderer();
    }

    testsupport::RgbaImage readAtlas() {
        SDL_Texture* const previous = SDL_GetRenderTarget(screen.renderer());
        SDL_SetRenderTarget(screen.renderer(), game.root->customers->headAtlas);
        testsupport::RgbaImage image = screen.read();
        SDL_SetRenderTarget(screen.renderer(), previous);
        return image;
    }
};

}  // namespace

TEST_P(HeadAtlas, EachCustomerIsDrawnInItsOwnCell) {
    dumoGame::data::CustomerList& customers = *game.root->customers;
    SDL_Texture* const before = SDL_GetRenderTarget(screen.renderer());
    customers.renderHeadAtlas();
    ASSERT_NE(customers.headAtlas, nullptr);
    EXPECT_EQ(SDL_GetRenderTarget(screen.renderer()), before) << "the previous target is restored";
    float width = 0, height = 0;
    SDL_GetTextureSize(customers.headAtlas, &width, &height);
    EXPECT_EQ(width, 28 * 90);
    EXPECT_EQ(height, 90);

    const testsupport::RgbaImage atlas = readAtlas();
    // Taylor (3): the figure at 0.6 is moved by twice 0.3 of how far its
    // head's left edge (-20) lies from -25, so the head holder at (60, 40)
    // shows the head from x 270 - 3 + 0.6 * 40 = 291, y 24, 24 x 12 pixels.
    const int left = 291;
    for (const auto& [x, y] : {std::pair{left + 2, 26}, {left + 12, 30}, {left + 21, 34}})
        EXPECT_TRUE(testsupport::near(atlas.at(x, y), kHead)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{left - 3, 30}, {left + 27, 30}, {left + 12, 20}, {left + 12, 40}})
        EXPECT_TRUE(testsupport::near(atlas.at(x, y), kEmpty)) << x << "," << y;
    // The cells of customers without parts stay clear.
    for (const int cell : {0, 2, 4, 27})
        EXPECT_TRUE(testsupport::near(atlas.at(cell * 90 + 45, 30), kEmpty)) << cell;

    const auto sprite = customers.getHeadSprite(3);
    EXPECT_EQ(sprite.texture, &customers.headAtlas);
    EXPECT_EQ(sprite.srcX, 270);

    // A second call keeps the atlas as it is.
    SDL_Texture* const atlasTexture = customers.headAtlas;
    SDL_SetRenderTarget(screen.renderer(), atlasTexture);
    SDL_SetRenderDrawColor(screen.renderer(), 0, 0, 0, 0);
    SDL_RenderClear(screen.renderer());
    SDL_SetRenderTarget(screen.renderer(), before);
    customers.renderHeadAtlas();
    EXPECT_EQ(customers.headAtlas, atlasTexture);
    EXPECT_TRUE(testsupport::near(readAtlas().at(left + 12, 30), kEmpty)) << "drawn again";
}

// A reset of the render targets takes the atlas's pixels: the heads are
// drawn again into it. One of the device takes the texture: the heads go
// into a new one, which the sprites handed out before show.
TEST_P(HeadAtlas, AResetOfTheRendererDrawsTheHeadsAgain) {
    dumoGame::data::CustomerList& customers = *game.root->customers;
    customers.renderHeadAtlas();
    const auto sprite = customers.getHeadSprite(3);
    const int x = 291 + 12, y = 30;
    ASSERT_TRUE(testsupport::near(readAtlas().at(x, y), kHead));
    for (const engine::RenderReset reset : {engine::RenderReset::Targets, engine::RenderReset::Device}) {
        // SDL makes the properties of every texture anew.
        const SDL_PropertiesID lost = SDL_GetTextureProperties(customers.headAtlas);
        SDL_Texture* const before = SDL_GetRenderTarget(screen.renderer());
        SDL_SetRenderTarget(screen.renderer(), customers.headAtlas);
        SDL_SetRenderDrawColor(screen.renderer(), 0, 0, 0, 0);
        SDL_RenderClear(screen.renderer());
        SDL_SetRenderTarget(screen.renderer(), before);

        customers.recover(reset);
        ASSERT_NE(customers.headAtlas, nullptr);
        EXPECT_EQ(SDL_GetTextureProperties(customers.headAtlas) == lost, reset == engine::RenderReset::Targets);
        EXPECT_EQ(*sprite.texture, customers.headAtlas);
        EXPECT_TRUE(testsupport::near(readAtlas().at(x, y), kHead)) << "drawn again";
        EXPECT_EQ(SDL_GetRenderTarget(screen.renderer()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, HeadAtlas, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);
