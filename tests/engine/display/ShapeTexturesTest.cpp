// Shape pictures loaded as textures at the chosen scale, with their white and
// gray variants, on both renderers.
#include <gtest/gtest.h>

#include "BuiltLibrary.h"
#include "LogCapture.h"
#include "Offscreen.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "SwfTags.h"
#include "SymbolLibrary.h"

using namespace testsupport;
using engine::ShapeTextures;

namespace {

class ShapeTexturesTest : public testing::TestWithParam<const char*> {
protected:
    OffscreenRenderer screen{GetParam(), 64, 64};
    GameFolder game;
    ShapeTextures shapes;

    void SetUp() override {
        ASSERT_TRUE(screen);
        shapes.init(screen.renderer(), game.path(), 2);
    }

    // Draws the texture over the whole of a 4 x 4 target cleared to `below`.
    RgbaImage drawnOver(SDL_Texture* texture, std::array<uint8_t, 4> below) {
        screen.target(4, 4, below);
        SDL_RenderTexture(screen.renderer(), texture, nullptr, nullptr);
        return screen.read();
    }
};

TEST_P(ShapeTexturesTest, InitNamesTheScalesFolder) {
    shapes.init(screen.renderer(), "/games/dk2", 3);
    EXPECT_EQ(shapes.directory, "/games/dk2/shapes/3x/");
    EXPECT_EQ(shapes.scale, 3);
}

TEST_P(ShapeTexturesTest, MissingPictureIsLoggedOnceAndRemembered) {
    {
        const LogCapture log;
        EXPECT_EQ(shapes.get(7), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("Shape 7: ", 0), 0u) << log.lines()[0];
        EXPECT_GT(log.lines()[0].size(), std::string("Shape 7: ").size()) << "the reason is given";
    }
    // A file that appears later is not looked for again.
    game.shape(7, RgbaImage(2, 2, {255, 0, 0, 255}));
    const LogCapture log;
    EXPECT_EQ(shapes.get(7), nullptr);
    EXPECT_TRUE(log.lines().empty());
    // Only after the textures are released.
    shapes.releaseTextures();
    EXPECT_NE(shapes.get(7), nullptr);
}

TEST_P(ShapeTexturesTest, UndecodablePictureNamesTheDecodersReason) {
    writeText(std::filesystem::path(game.path()) / "shapes" / "2x" / "9.png", "not a picture");
    const LogCapture log;
    EXPECT_EQ(shapes.get(9), nullptr);
    EXPECT_EQ(shapes.getWhite(9), nullptr);
    EXPECT_EQ(shapes.getGray(9), nullptr);
    ASSERT_EQ(log.lines().size(), 1u) << "the variants fail silently";
    EXPECT_NE(log.lines()[0].find("Shape 9: "), std::string::npos);
    EXPECT_NE(log.lines()[0].find("unknown image type"), std::string::npos) << log.lines()[0];
}

TEST_P(ShapeTexturesTest, SameTextureOnEveryCall) {
    game.shape(3, RgbaImage(2, 2, {0, 0, 255, 255}));
    SDL_Texture* first = shapes.get(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shapes.get(3), first);
    SDL_Texture* white = shapes.getWhite(3);
    ASSERT_NE(white, nullptr);
    EXPECT_NE(white, first);
    EXPECT_EQ(shapes.getWhite(3), white);
    EXPECT_EQ(shapes.getGray(3), shapes.getGray(3));
}

TEST_P(ShapeTexturesTest, WhiteSilhouetteKeepsAlphaAndAdds) {
    game.shape(4, RgbaImage(1, 1, {255, 0, 0, 128}));
    SDL_Texture* white = shapes.getWhite(4);
    ASSERT_NE(white, nullptr);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(white, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
    // Half of white added to dark gray, on every channel alike.
    const auto pixel = drawnOver(white, {50, 50, 50, 255}).at(1, 1);
    EXPECT_TRUE(near(pixel, {178, 178, 178, 255}, 3)) << describe(pixel);
}

TEST_P(ShapeTexturesTest, GrayUsesLuminanceWeights) {
    RgbaImage picture(3, 1, {0, 255, 0, 255});
    picture.set(1, 0, {255, 0, 0, 255});
    picture.set(2, 0, {0, 0, 255, 255});
    game.shape(5, picture);
    SDL_Texture* gray = shapes.getGray(5);
    ASSERT_NE(gray, nullptr);
    screen.target(3, 1, {0, 0, 0, 255});
    SDL_RenderTexture(screen.renderer(), gray, nullptr, nullptr);
    const RgbaImage out = screen.read();
    EXPECT_EQ(out.at(0, 0), (std::array<uint8_t, 4>{182, 182, 182, 255})) << "0.71516 x 255, truncated";
    EXPECT_EQ(out.at(1, 0), (std::array<uint8_t, 4>{54, 54, 54, 255}));
    EXPECT_EQ(out.at(2, 0), (std::array<uint8_t, 4>{18, 18, 18, 255}));
}

TEST_P(ShapeTexturesTest, PictureSizeSetsTheQuadAtItsScale) {
    // Bounds of 9 x 3.5 units at (5, 6); the picture, drawn at 3 pixels a
    // unit, is 30 x 12 pixels and so covers 10 x 4 units.
    SwfBuilder movie;
    movie.tag(defineShape(1, swfimport::Rect{100, 280, 120, 190}));
    const auto library = libraryOf(movie);
    GameFolder three;
    three.shape(1, RgbaImage(30, 12, {0, 0, 255, 255}), 3);
    shapes.init(screen.renderer(), three.path(), 3);
    engine::RenderContext context{screen.renderer(), library.get(), &shapes};

    screen.target(20, 12, {0, 0, 0, 0});
    context.drawShape(1, engine::Affine{}, engine::ColorTransform{});
    const RgbaImage out = screen.read();
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 6 && y < 10;
            EXPECT_EQ(out.at(x, y)[3], inside ? 255 : 0) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Renderers, ShapeTexturesTest, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
