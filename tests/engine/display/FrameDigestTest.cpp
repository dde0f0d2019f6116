// A drawing pass that only fingerprints the frame: it changes with whatever
// the frame would show differently, stays with what it would not show, and
// draws nothing.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BuiltLibrary.h"
#include "FrameDigest.h"
#include "MaskStack.h"
#include "MovieClip.h"
#include "Offscreen.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "SwfTags.h"
#include "TextRenderer.h"

using namespace testsupport;
using engine::Affine;
using engine::ColorTransform;
using engine::MovieClip;

namespace {

// Shapes 1 (a square) and 2 (a bar). Classes:
//   Walker (30): the square at x 0, then at x 10.
//   Duo (31): the square named "left" and the bar named "right", a Walker
//     named "walker" at (50, 0).
SwfBuilder digestMovie() {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10)).tag(shapeBox(2, 0, 0, 5, 20));
    SwfBuilder walker;
    Place moved;
    moved.depth = 1;
    moved.move = true;
    moved.matrix = swfimport::Matrix{1, 0, 0, 1, 10, 0};
    walker.tag(placeObject(placeAt(1, 1))).showFrame().tag(placeObject(moved)).showFrame();
    movie.tag(defineSprite(30, 2, walker));

    SwfBuilder duo;
    Place left = placeAt(1, 1);
    left.name = "left";
    Place right = placeAt(2, 2);
    right.name = "right";
    Place walking = placeAt(3, 30);
    walking.name = "walker";
    walking.matrix = swfimport::Matrix{1, 0, 0, 1, 50, 0};
    duo.tag(placeObject(left)).tag(placeObject(right)).tag(placeObject(walking)).showFrame();
    movie.tag(defineSprite(31, 1, duo));
    movie.tag(symbolClass({{30, "Walker"}, {31, "Duo"}}));
    return movie;
}

class FrameDigestTest : public testing::Test {
protected:
    std::unique_ptr<engine::SymbolLibrary> library = libraryOf(digestMovie());
    engine::ShapeTextures shapes;
    engine::TextRenderer text;  // nothing loaded: a digest pass reads no font
    engine::MaskStack masks;

    // A tree of a Duo with a Walker attached at (100, 0), its walker stopped.
    std::unique_ptr<MovieClip> makeTree() {
        auto root = MovieClip::createEmpty(library.get());
        MovieClip* duo = root->attach("duo", MovieClip::create(library.get(), "Duo"));
        EXPECT_NE(duo, nullptr);
        MovieClip* walker = root->attach("walker", MovieClip::create(library.get(), "Walker"));
        walker->hasPosition = true;
        walker->x = 100;
        walker->playing = false;
        if (MovieClip* inner = duo ? duo->getChildByName("walker") : nullptr) inner->playing = false;
        return root;
    }

    uint64_t digestOf(const MovieClip& root, bool interpolate = false, float alpha = 1) {
        engine::FrameDigest digest;
        engine::RenderContext context{nullptr, library.get(), &shapes, &text, interpolate, alpha, &masks, false};
        context.digest = &digest;
        root.render(context, Affine{}, ColorTransform{});
        return digest.value();
    }

    // The square's and the bar's pictures, for drawing on the screen's renderer.
    void loadPictures(const OffscreenRenderer& screen) {
        game.shape(1, RgbaImage(20, 20, {200, 0, 0, 255}));
        game.shape(2, RgbaImage(10, 40, {0, 0, 200, 255}));
        shapes.init(screen.renderer(), game.path(), 2);
    }

    void TearDown() override { MovieClip::flushDeferredDeletes(); }

    GameFolder game;
    // A texture that no pass draws from: a digest pass draws nothing.
    SDL_Texture* quadTexture = reinterpret_cast<SDL_Texture*>(&game);
};

TEST_F(FrameDigestTest, ChangesWithWhatTheFrameShowsAndNothingElse) {
    const auto duoOf = [](MovieClip& root) { return root.attached[0].clip.get(); };
    const struct {
        const char* name;
        std::function<void(MovieClip&)> change;
        bool shows;  // the frame shows the change
    } cases[] = {
        {"nothing", [](MovieClip&) {}, false},
        {"an attached clip moves", [](MovieClip& root) { root.attached[1].clip->x = 101; }, true},
        {"a clip is scaled",
         [](MovieClip& root) {
             MovieClip* walker = root.attached[1].clip.get();
             walker->hasScale = true;
             walker->scaleX = 2;
         },
         true},
        {"a timeline goes to its next frame", [&](MovieClip& root) { root.attached[1].clip->gotoFrame(1, false); },
         true},
        {"a nested timeline goes to its next frame",
         [&](MovieClip& root) { duoOf(root)->getChildByName("walker")->gotoFrame(1, false); }, true},
        {"a clip is hidden", [&](MovieClip& root) { duoOf(root)->getChildByName("walker")->visible = false; },
         true},
        {"a child's alpha is halved", [&](MovieClip& root) { duoOf(root)->setChildAlpha("left", 0.5f); }, true},
        {"a text item is added",
         [&](MovieClip& root) {
             engine::TextItem item;
             item.text = "Hi";
             duoOf(root)->addTextItem("greeting", item);
         },
         true},
        {"an image quad is added",
         [&](MovieClip& root) {
             MovieClip::Bitmap quad;
             quad.texture = &quadTexture;
             quad.width = quad.height = 4;
             duoOf(root)->bitmaps.push_back(quad);
         },
         true},
        {"a clip is masked",
         [&](MovieClip& root) { root.attached[0].clip->setMask(root.attached[1].clip.get()); }, true},
    };
    for (const auto& c : cases) {
        const auto base = makeTree();
        const auto changed = makeTree();
        c.change(*changed);
        EXPECT_EQ(digestOf(*base) != digestOf(*changed), c.shows) << c.name;
    }

    // What a hidden clip does is not shown: its moves leave the digest.
    const auto hidden = makeTree();
    hidden->attached[1].clip->visible = false;
    const uint64_t before = digestOf(*hidden);
    hidden->attached[1].clip->x = 300;
    hidden->attached[1].clip->gotoFrame(1, false);
    EXPECT_EQ(digestOf(*hidden), before);
}

// An image quad shows the texture kept where it points: one made again
// there, as after a reset of the renderer, is another picture, whatever its
// address.
TEST_F(FrameDigestTest, AnImageQuadsTextureMadeAgainChangesIt) {
    OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    const auto make = [&] {
        return SDL_CreateTexture(screen.renderer(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    };
    SDL_Texture* kept = make();
    ASSERT_NE(kept, nullptr);
    const auto tree = makeTree();
    MovieClip::Bitmap quad;
    quad.texture = &kept;
    quad.width = quad.height = 4;
    tree->attached[0].clip->bitmaps.push_back(quad);
    const uint64_t before = digestOf(*tree);
    EXPECT_EQ(digestOf(*tree), before);
    SDL_DestroyTexture(kept);
    kept = make();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(digestOf(*tree), before);
}

// Runs of numbers are taken with their lengths: the same numbers split
// otherwise differ.
TEST(FrameDigestRuns, TakeTheirLengths) {
    const auto digestOf = [](const std::vector<std::vector<double>>& runs) {
        engine::FrameDigest digest;
        for (const std::vector<double>& run : runs) digest.add(run);
        return digest.value();
    };
    EXPECT_EQ(digestOf({{1, 2}, {3}}), digestOf({{1, 2}, {3}}));
    EXPECT_NE(digestOf({{1, 2}, {3}}), digestOf({{1}, {2, 3}}));
    EXPECT_NE(digestOf({{1, 2}, {}}), digestOf({{1, 2}}));
}

TEST_F(FrameDigestTest, FollowsTheStepFractionOnlyWhereItIsDrawnBetweenSteps) {
    const auto tree = makeTree();
    MovieClip* walker = tree->attached[1].clip.get();
    walker->playing = true;
    walker->advanceFrame();  // from frame 0 to 1: the square moves by 10
    EXPECT_NE(digestOf(*tree, true, 0.25f), digestOf(*tree, true, 0.75f)) << "interpolated";
    EXPECT_EQ(digestOf(*tree, false, 0.25f), digestOf(*tree, false, 0.75f)) << "not interpolated";
}

// The pass leaves the target as it was and makes no mask targets.
TEST_F(FrameDigestTest, ThePassDrawsNothing) {
    OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    loadPictures(screen);
    const auto tree = makeTree();
    tree->attached[0].clip->setMask(tree->attached[1].clip.get());
    engine::TextItem item;
    item.text = "Hi";
    tree->addTextItem("greeting", item);

    screen.target(64, 64, {10, 20, 30, 255});
    engine::FrameDigest digest;
    engine::RenderContext context{screen.renderer(), library.get(), &shapes, nullptr, false, 1, &masks, false};
    context.digest = &digest;
    tree->render(context, Affine{}, ColorTransform{});
    const RgbaImage after = screen.read();
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            ASSERT_EQ(after.at(x, y), (std::array<uint8_t, 4>{10, 20, 30, 255})) << x << "," << y;
    EXPECT_TRUE(masks.levels.empty());

    // Drawn for real, the same tree shows its square.
    context.digest = nullptr;
    tree->render(context, Affine{}, ColorTransform{});
    EXPECT_NE(screen.read().at(2, 2), (std::array<uint8_t, 4>{10, 20, 30, 255}));
}

// Each thing a pass draws is listed with where it lands: two lists tell the
// part of the stage where two frames differ.
TEST_F(FrameDigestTest, ListsWhereEachThingLandsAndWhereTwoFramesDiffer) {
    OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    loadPictures(screen);
    const auto listOf = [&](const MovieClip& root) {
        std::vector<engine::DigestItem> items;
        engine::FrameDigest digest(&items);
        engine::RenderContext context{screen.renderer(), library.get(), &shapes, &text, false, 1, &masks, false};
        context.digest = &digest;
        root.render(context, Affine{}, ColorTransform{});
        digest.finish();
        return items;
    };
    const auto tree = makeTree();
    const std::vector<engine::DigestItem> before = listOf(*tree);
    // The Duo's square and bar, its walker's square at (50, 0), the attached walker's at (100, 0).
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[1].bounds, (engine::DigestBounds{0, 0, 5, 20})) << "the bar";
    EXPECT_EQ(before[3].bounds, (engine::DigestBounds{100, 0, 110, 10})) << "the attached walker's square";
    EXPECT_TRUE(engine::changedArea(before, listOf(*tree)).empty()) << "the same frame";

    tree->attached[1].clip->x = 103;
    EXPECT_EQ(engine::changedArea(before, listOf(*tree)), (engine::DigestBounds{100, 0, 113, 10}))
        << "where the square was and where it is";
    tree->attached[1].clip->x = 100;

    engine::TextItem item;
    item.text = "Hi";
    tree->attached[0].clip->addTextItem("greeting", item);
    const std::vector<engine::DigestItem> withText = listOf(*tree);
    ASSERT_EQ(withText.size(), 5u);
    EXPECT_TRUE(withText[3].stretched) << "glyphs are pictures drawn stretched";
    EXPECT_TRUE(withText[3].bounds.empty()) << "a text in a font that the store lacks draws nothing";
    EXPECT_TRUE(engine::changedArea(before, withText).empty());

    // At two pixels to a unit the square's picture, two texels to a unit,
    // lands a texel to a pixel; scaled, or at one pixel to a unit, it is
    // drawn stretched.
    EXPECT_TRUE(before[3].stretched);
    SDL_SetRenderScale(screen.renderer(), 2, 2);
    EXPECT_FALSE(listOf(*tree).back().stretched);
    tree->attached[1].clip->hasScale = true;
    tree->attached[1].clip->scaleX = 1.5f;
    EXPECT_TRUE(listOf(*tree).back().stretched);
}

TEST(FrameDigestItems, TwoListsDifferWhereTheirThingsDiffer) {
    const auto item = [](uint64_t hash, float x) { return engine::DigestItem{hash, {x, 0, x + 10, 10}}; };
    using List = std::vector<engine::DigestItem>;
    const List frame{item(1, 0), item(2, 100), item(3, 200), item(4, 300)};
    const struct {
        const char* what;
        List now;
        engine::DigestBounds changed;
    } cases[] = {
        {"the same", frame, {}},
        {"one drawn otherwise", {item(1, 0), item(9, 100), item(3, 200), item(4, 300)}, {100, 0, 110, 10}},
        {"one moved", {item(1, 0), item(2, 150), item(3, 200), item(4, 300)}, {100, 0, 160, 10}},
        {"two far apart", {item(9, 0), item(2, 100), item(3, 200), item(8, 300)}, {0, 0, 310, 10}},
        {"one added", {item(1, 0), item(2, 100), item(5, 500), item(3, 200), item(4, 300)}, {500, 0, 510, 10}},
        {"one added and one drawn otherwise: everything between them",
         {item(1, 0), item(5, 500), item(2, 100), item(3, 200), item(9, 300)},
         {100, 0, 510, 10}},
        {"one taken away", {item(1, 0), item(3, 200), item(4, 300)}, {100, 0, 110, 10}},
        {"all taken away", {}, {0, 0, 310, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::changedArea(frame, c.now), c.changed) << c.what;
}

}  // namespace
