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
    SDL_Texture* gray = shapes.getGray(3);
    ASSERT_NE(gray, nullptr);
    EXPECT_NE(gray, first);
    EXPECT_NE(gray, white);
    EXPECT_EQ(shapes.getGray(3), gray);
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

TEST_P(ShapeTexturesTest, TintedPicturesClampEveryChannelAndKeepTheirAlpha) {
    RgbaImage picture(2, 1, {100, 200, 50, 255});
    picture.set(1, 0, {100, 200, 50, 128});
    game.shape(6, picture);
    struct Case {
        const char* name;
        engine::ColorTransform color;
        bool gray;
        std::array<uint8_t, 4> opaque;  // drawn over opaque black
    } cases[] = {
        // 100 / 255 + 0.5, 200 x 0.5, 50 x 2 - 25.5.
        {"multipliers and offsets", {1, 0.5f, 2, 1, 0.5f, 0, -0.1f, 0}, false, {227, 100, 75, 255}},
        {"past both ends", {1, 1, 1, 1, 1, -1, 0.5f, 0}, false, {255, 0, 178, 255}},
        {"a negative multiplier", {-1, 1, 1, 1, 1, 0, 0, 0}, false, {155, 200, 50, 255}},
        // The gray of (100, 200, 50) is 167.
        {"gray first", {1, 1, 0.5f, 1, 0.5f, 0, 0, 0}, true, {255, 167, 84, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Texture* tinted = shapes.getTinted(6, 0, c.color, c.gray);
        ASSERT_NE(tinted, nullptr);
        EXPECT_EQ(shapes.getTinted(6, 0, c.color, c.gray), tinted) << "kept";
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(tinted, &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
        screen.target(2, 1, {0, 0, 0, 255});
        SDL_RenderTexture(screen.renderer(), tinted, nullptr, nullptr);
        const RgbaImage out = screen.read();
        EXPECT_TRUE(near(out.at(0, 0), c.opaque, 1)) << describe(out.at(0, 0));
        // The half-transparent pixel: the same colour at half strength.
        const std::array<uint8_t, 4> half{uint8_t(c.opaque[0] / 2), uint8_t(c.opaque[1] / 2),
                                          uint8_t(c.opaque[2] / 2), 255};
        EXPECT_TRUE(near(out.at(1, 0), half, 2)) << describe(out.at(1, 0));
    }
    EXPECT_EQ(shapes.getTinted(99, 0, engine::ColorTransform{}, false), nullptr) << "no picture";
}

// Tints are bounded by the bytes of the budget alone: a frame that shows a
// hundred of them tints each once, however many there are.
TEST_P(ShapeTexturesTest, EveryTintInUseIsCached) {
    game.shape(6, RgbaImage(1, 1, {100, 200, 50, 255}));
    const auto tint = [](size_t i) { return engine::ColorTransform{1, 1, 1, 1, float(i) / 1000, 0, 0, 0}; };
    const size_t count = 100;
    std::vector<SDL_Texture*> made;
    for (size_t i = 0; i < count; ++i) made.push_back(shapes.getTinted(6, 0, tint(i), false));
    for (size_t i = 0; i < count; ++i) {
        ASSERT_NE(made[i], nullptr) << i;
        EXPECT_EQ(shapes.getTinted(6, 0, tint(i), false), made[i]) << i << " is found again, not tinted again";
    }
    shapes.releaseTextures();
}

TEST_P(ShapeTexturesTest, MaskPicturesAreOptional) {
    game.shape(3, RgbaImage(2, 2, {0, 0, 255, 40}));
    game.maskShape(3, RgbaImage(2, 2, {255, 255, 255, 255}));
    game.shape(4, RgbaImage(2, 2, {0, 0, 255, 40}));
    const LogCapture log;
    SDL_Texture* outline = shapes.getMask(3);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(shapes.getMask(3), outline);
    // Framed by a shape unit's texels: two on each side at scale 2.
    float w = 0, h = 0;
    ASSERT_TRUE(SDL_GetTextureSize(outline, &w, &h));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 6);
    EXPECT_NE(outline, shapes.get(3));
    EXPECT_EQ(shapes.getMask(4), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "a shape without one is not a fault";
}

TEST_P(ShapeTexturesTest, PictureFramesComeFromTheListsOrTheGrid) {
    game.shapeList("origins.txt", "1 -0.25 0.5\n2 nan 1\n70000 1 1\nnonsense\n3 1.5\n");
    game.shapeList("scaled.txt", "1 1 4 2.5 -0.125 0.25\n1 0 3 3 0 0\n1 2 0.5 1 0 0\n2 1 3 3 inf 0\n");
    struct Case {
        uint16_t id, picture;
        float boundsX, boundsY;
        ShapeTextures::Frame frame;
    } cases[] = {
        {1, 0, 0.1f, 0.7f, {-0.25f, 0.5f, 2, 2}},
        // At scale: the listed corner, N times the scale's pixels per unit.
        {1, 1, 0.1f, 0.7f, {-0.125f, 0.25f, 8, 5}},
        // Not listed, or listed badly: the whole stage pixel at or before the
        // bounds' corner, a corner on the grid staying where it is.
        {2, 0, 3.3f, 4.0f, {3, 4, 2, 2}},
        {2, 1, 3.3f, 4.0f, {3, 4, 2, 2}},
        {3, 0, -0.2f, 2.9999998f, {-1, 3, 2, 2}},
        {4464, 0, 1.25f, 0.75f, {1, 0, 2, 2}},
        {1, 2, 0.1f, 0.7f, {-0.25f, 0.5f, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + "." + std::to_string(c.picture));
        const ShapeTextures::Frame frame = shapes.frameOf(c.id, c.picture, c.boundsX, c.boundsY);
        EXPECT_FLOAT_EQ(frame.x, c.frame.x);
        EXPECT_FLOAT_EQ(frame.y, c.frame.y);
        EXPECT_FLOAT_EQ(frame.texelsX, c.frame.texelsX);
        EXPECT_FLOAT_EQ(frame.texelsY, c.frame.texelsY);
    }
    // Another game's pictures: its own lists, here none.
    GameFolder other;
    shapes.init(screen.renderer(), other.path(), 2);
    const ShapeTextures::Frame frame = shapes.frameOf(1, 1, 0.1f, 0.7f);
    EXPECT_FLOAT_EQ(frame.x, 0.0f);
    EXPECT_FLOAT_EQ(frame.y, 0.0f);
    EXPECT_FLOAT_EQ(frame.texelsX, 2.0f);
}

TEST_P(ShapeTexturesTest, ShapesShownLargerAreDrawnFromTheNearestPicture) {
    // A shape has four pictures at scale at most: a fifth line is not taken.
    game.shapeList("scaled.txt", "5 1 10 10 0 0\n5 2 4 4 0 0\n5 3 4 1 0 0\n5 4 2 2 0 0\n5 5 40 40 0 0\n");
    struct Case {
        float sx, sy;
        uint16_t picture;
    } cases[] = {
        {1, 1, 0},
        {0.5f, 0.25f, 0},
        {1.2f, 1.2f, 0},      // four times too large is further off than a little too small
        {2, 2, 4},
        {4, 4, 2},
        {5, 5, 2},            // a quarter magnified rather than half the size
        {7, 7, 1},
        {10, 10, 1},
        {40, 40, 1},          // the largest there is
        {4, 1, 3},
        {3.9f, 0.5f, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shapes.pictureFor(5, c.sx, c.sy), c.picture) << c.sx << " by " << c.sy;
    EXPECT_EQ(shapes.pictureFor(6, 10, 10), 0) << "a shape without pictures at scale";
}

TEST_P(ShapeTexturesTest, PicturesAtScaleLoadLikeTheShapesOwn) {
    game.shape(5, RgbaImage(2, 2, {255, 0, 0, 255}));
    game.scaledShape(5, 1, RgbaImage(8, 8, {0, 0, 255, 128}));
    SDL_Texture* own = shapes.get(5);
    SDL_Texture* scaled = shapes.get(5, 1);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(scaled, nullptr);
    EXPECT_NE(own, scaled);
    float w = 0, h = 0;
    SDL_GetTextureSize(scaled, &w, &h);
    EXPECT_EQ(w, 8);
    const RgbaImage white = drawnOver(shapes.getWhite(5, 1), {0, 0, 0, 255});
    EXPECT_TRUE(near(white.at(1, 1), {128, 128, 128, 255})) << describe(white.at(1, 1));
    EXPECT_EQ(shapes.getMask(5, 1), nullptr);
    const LogCapture log;
    EXPECT_EQ(shapes.get(5, 2), nullptr);
    EXPECT_TRUE(log.contains("Shape 5: "));
}

TEST_P(ShapeTexturesTest, ShapesFilledWithBitmapsAreListedAsSnapping) {
    game.shapeList("snapped.txt", "3\n12\nx\n");
    EXPECT_TRUE(shapes.snapsToPixels(3));
    EXPECT_TRUE(shapes.snapsToPixels(12));
    EXPECT_FALSE(shapes.snapsToPixels(4));
}

INSTANTIATE_TEST_SUITE_P(Renderers, ShapeTexturesTest, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
