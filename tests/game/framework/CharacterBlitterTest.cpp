// Customers baked from the minimal game's puppets on both renderers: the
// player's torso and shoe sheets and the caged customers' torso sheets, each
// pose mirrored in the upper half and as drawn in the lower half, read back
// pixel by pixel. The puppets' places are those of MinimalGame.h; at the
// sheets' pixel scale 2 a puppet unit is 0.54 pixels.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "BitmapManager.h"
#include "CharacterBlitter.h"
#include "CustomerList.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "UserData.h"

using dumoGame::managers::CharacterBlitter;
using Pixel = std::array<uint8_t, 4>;

namespace {

const Pixel kClear{0, 0, 0, 0};

class CharacterBaking : public testsupport::DrawnGame {
protected:
    void SetUp() override {
        DrawnGame::SetUp();
        game.root->renderer = screen.renderer();
    }

    void play(const char* customer) {
        game.root->userData->whichCharacter = game.root->customers->indexOf(customer);
    }

    // Every pixel of a baked sheet; the renderer's target is left as it was.
    testsupport::RgbaImage pixelsOf(const engine::Sheet& sheet) {
        SDL_Texture* const previous = SDL_GetRenderTarget(screen.renderer());
        SDL_SetRenderTarget(screen.renderer(), sheet.texture);
        testsupport::RgbaImage image = screen.read();
        SDL_SetRenderTarget(screen.renderer(), previous);
        return image;
    }

    // Expects the colour at each pixel, and nothing at each of `clear`.
    static void expectPixels(const testsupport::RgbaImage& image, Pixel colour,
                             std::initializer_list<std::pair<int, int>> shown,
                             std::initializer_list<std::pair<int, int>> clear, const char* what) {
        for (const auto& [x, y] : shown)
            EXPECT_TRUE(testsupport::near(image.at(x, y), colour))
                << what << " at " << x << "," << y << ": " << testsupport::describe(image.at(x, y));
        for (const auto& [x, y] : clear)
            EXPECT_TRUE(testsupport::near(image.at(x, y), kClear))
                << what << " clear at " << x << "," << y << ": " << testsupport::describe(image.at(x, y));
    }
};

}  // namespace

TEST_P(CharacterBaking, ThePlayerGetsTorsoAndShoeSheetsWithMirroredCopies) {
    play("Marty");
    CharacterBlitter blitter(game.root.get());
    int calls = 0;
    SDL_Texture* const target = SDL_GetRenderTarget(screen.renderer());
    const testsupport::LogCapture log;
    blitter.createPlayerSprite([&] { ++calls; }, false, "");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(blitter.done);
    EXPECT_TRUE(blitter.puppets.empty());
    EXPECT_EQ(SDL_GetRenderTarget(screen.renderer()), target) << "the target is restored";
    EXPECT_TRUE(log.contains("Start Creating Player Sprite"));
    EXPECT_TRUE(log.contains("Finish Blitting"));
    EXPECT_EQ(blitter.customerId, "Marty");
    ASSERT_EQ(blitter.frameList.size(), 102u);

    // 100-unit boxes make 27-unit cells; 102 of them fit in one row.
    EXPECT_EQ(blitter.torsoColumns, 102);
    EXPECT_EQ(blitter.torsoCellWidth, 27);
    EXPECT_EQ(blitter.torsoCellHeight, 27);
    EXPECT_EQ(blitter.torsoCopyHeight, 27);
    EXPECT_EQ(blitter.footColumns, 102);
    EXPECT_EQ(blitter.footCellWidth, 27);
    EXPECT_EQ(blitter.footCopyHeight, 27);
    EXPECT_EQ(blitter.footCellCenterX, 14);
    EXPECT_EQ(blitter.footAnchorY, 14);
    // The centre point at x -40: 16 units from a cell's left edge as drawn, 11 mirrored.
    EXPECT_EQ(blitter.footLeftOffset, 16);
    EXPECT_EQ(blitter.footRightOffset, 11);
    // The torso box lies right above the foot box.
    EXPECT_EQ(blitter.torsoLeftDelta, 0);
    EXPECT_EQ(blitter.torsoRightDelta, 0);
    EXPECT_EQ(blitter.torsoTopDelta, -27);
    for (const engine::Sheet* sheet : {&blitter.torsoSheet, &blitter.frontShoeSheet, &blitter.backShoeSheet}) {
        ASSERT_NE(sheet->texture, nullptr);
        EXPECT_EQ(sheet->scale, 2);
        EXPECT_EQ(sheet->width, 2754);
        EXPECT_EQ(sheet->height, 54);
        EXPECT_TRUE(sheet->composed);
        float width = 0, height = 0;
        SDL_GetTextureSize(sheet->texture, &width, &height);
        EXPECT_EQ(width, 5508);
        EXPECT_EQ(height, 108);
    }

    // Cell 0 is frame 2 (the hand up left), cell 1 frame 6 and every later
    // cell a later frame (the hand moved down right). The mirrored copy
    // flips each cell within its own rectangle.
    const Pixel hand = testsupport::kMartyHandColour;
    const testsupport::RgbaImage torso = pixelsOf(blitter.torsoSheet);
    expectPixels(torso, hand, {{16, 65}, {38, 11}, {92, 92}, {70, 38}, {101 * 54 + 38, 92}, {101 * 54 + 16, 38}},
                 {{38, 65}, {16, 11}, {70, 65}, {92, 35}, {101 * 54 + 16, 65}}, "hand");
    // The torso sheet has no shoes, the shoe sheets have only their own shoe.
    const Pixel shoe = testsupport::kShoeColour;
    expectPixels(torso, shoe, {}, {{32, 92}, {11, 81}, {22, 38}, {43, 27}}, "no shoe in the torso");
    const testsupport::RgbaImage front = pixelsOf(blitter.frontShoeSheet);
    expectPixels(front, shoe, {{32, 92}, {22, 38}, {54 + 32, 92}, {101 * 54 + 22, 38}}, {{11, 81}, {43, 27}, {16, 65}},
                 "front shoe");
    const testsupport::RgbaImage back = pixelsOf(blitter.backShoeSheet);
    expectPixels(back, shoe, {{11, 81}, {43, 27}, {54 + 11, 81}}, {{32, 92}, {22, 38}}, "back shoe");
}

// Rita in her second outfit wears customer_Rita2_hand and Marty's spatula;
// Dadire, whose glider changes with the outfit, flies glider_Dadire2; a
// customer without the glide skill gets no glider.
TEST_P(CharacterBaking, TheOutfitAndTheSkillDressThePuppet) {
    const Pixel hand = testsupport::kPrudenceHandColour, weapon = testsupport::kWeaponColour;
    struct Case {
        const char* customer;
        double style;
        bool outfitHand, spatula, glider;
    };
    for (const Case& c : {Case{"Rita", 2, true, true, false}, Case{"Rita", 1, false, true, false},
                          Case{"Dadire", 2, false, false, true}, Case{"Dadire", 1, false, false, false}}) {
        play(c.customer);
        game.root->userData->style = c.style;
        CharacterBlitter blitter(game.root.get());
        blitter.createPlayerSprite({}, false, "");
        ASSERT_NE(blitter.torsoSheet.texture, nullptr) << c.customer;
        const testsupport::RgbaImage torso = pixelsOf(blitter.torsoSheet);
        const std::string what = std::string(c.customer) + " in outfit " + std::to_string(int(c.style));
        EXPECT_EQ(testsupport::near(torso.at(16, 65), hand), c.outfitHand) << what;
        EXPECT_EQ(testsupport::near(torso.at(11, 97), weapon), c.spatula) << what;
        EXPECT_EQ(testsupport::near(torso.at(43, 103), weapon), c.glider) << what;
    }
}

TEST_P(CharacterBaking, CagedCustomersAreBakedIntoTheBitmapManagersTorsoSheets) {
    dumoGame::managers::BitmapManager& bitmaps = *game.root->bitmapManager;
    // The caged customers hold the played customer's weapon, in no outfit of their own.
    play("Rita");
    game.root->userData->style = 3;
    game.root->levelNumber = 0;
    int calls = 0;
    const testsupport::LogCapture log;
    bitmaps.createCagedSprites([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.count("Start Blitting Caged Sprites"), 1u);
    EXPECT_EQ(log.count("Finish Blitting"), 3u);
    EXPECT_EQ(bitmaps.blitter, nullptr);

    // Sixteen trapped poses in one row, whoever is played.
    for (const engine::Sheet& sheet : bitmaps.cagedSheets) {
        ASSERT_NE(sheet.texture, nullptr);
        EXPECT_EQ(sheet.width, 16 * 27);
        EXPECT_EQ(sheet.height, 2 * 27);
    }
    // Cage 1 of level 0 holds Prudence: her hand, and her shoe, which a caged
    // bake keeps in its one sheet; cage 2 holds Taylor, who has neither.
    const testsupport::RgbaImage prudence = pixelsOf(bitmaps.cagedSheets[0]);
    expectPixels(prudence, testsupport::kPrudenceHandColour, {{16, 65}, {38, 11}, {15 * 54 + 16, 65}}, {{38, 65}},
                 "Prudence's hand");
    expectPixels(prudence, testsupport::kShoeColour, {{43, 92}, {11, 38}}, {}, "Prudence's shoe");
    expectPixels(prudence, testsupport::kWeaponColour, {{11, 97}}, {}, "Rita's spatula");
    expectPixels(pixelsOf(bitmaps.cagedSheets[1]), kClear, {}, {{16, 65}, {38, 11}, {43, 92}}, "Taylor");

    // Above level 7 only cage 1 is baked again; the others keep their sheets.
    SDL_Texture* const second = bitmaps.cagedSheets[1].texture;
    SDL_Texture* const third = bitmaps.cagedSheets[2].texture;
    game.root->levelNumber = 8;
    bitmaps.createCagedSprites({});
    EXPECT_EQ(bitmaps.cagedSheets[1].texture, second);
    EXPECT_EQ(bitmaps.cagedSheets[2].texture, third);
    ASSERT_NE(bitmaps.cagedSheets[0].texture, nullptr);
    // Cage 1 of level 8 holds Dumo Kesto, who has no parts in the minimal game.
    expectPixels(pixelsOf(bitmaps.cagedSheets[0]), kClear, {}, {{16, 65}, {43, 92}}, "empty cage");
}

TEST_P(CharacterBaking, ABakeWithoutItsPuppetOrItsCustomerEndsWithoutSheets) {
    struct Case {
        double played;
        const char* logged;  // empty: nothing in particular
    };
    // Clover's melee puppet is not in the minimal game; 99 is no roster index.
    for (const Case& c : {Case{game.root->customers->indexOf("Clover"), "CharacterBlitter: no customerMeleeMC"},
                          Case{99, ""}}) {
        game.root->userData->whichCharacter = c.played;
        CharacterBlitter blitter(game.root.get());
        int calls = 0;
        const testsupport::LogCapture log;
        blitter.createPlayerSprite([&] { ++calls; }, false, "");
        EXPECT_TRUE(log.contains(c.logged)) << c.played;
        // Whoever waits for the bake still hears that it ended.
        EXPECT_EQ(calls, 1) << c.played;
        EXPECT_TRUE(blitter.done);
        for (const engine::Sheet* sheet : {&blitter.torsoSheet, &blitter.frontShoeSheet, &blitter.backShoeSheet})
            EXPECT_EQ(sheet->texture, nullptr) << c.played;
    }
    // A baker without a game has nothing to bake and still reports its end, once.
    CharacterBlitter orphan(nullptr);
    int calls = 0;
    orphan.createPlayerSprite([&] { ++calls; }, false, "");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(orphan.done);
}

TEST(CharacterSheetLayout, CellsFillTheWidestSheetEvenlyAtAScaleThatFits) {
    struct Grid {
        double cellWidth, count, columns;
    };
    for (const Grid& g : {Grid{50, 102, 102},   // one row of 5100 units
                          Grid{100, 102, 51},   // 81 fit, so two rows, spread to 51 each
                          Grid{27, 16, 16},     // a caged sheet
                          Grid{3000, 102, 2},   // two a row: 51 rows
                          Grid{9000, 16, 1}}) { // wider than any sheet: one a row
        EXPECT_EQ(dumoGame::managers::sheetColumns(g.cellWidth, g.count, 8191), g.columns) << g.cellWidth;
    }
    struct Scale {
        float vector;
        double width, height;
        float pixels;
    };
    for (const Scale& c : {Scale{4, 5100, 600, 1}, Scale{4, 2754, 54, 2}, Scale{2, 2754, 54, 2}, Scale{3, 100, 9000, 1},
                           Scale{1, 9000, 9000, 1}}) {
        EXPECT_EQ(dumoGame::managers::sheetPixelScale(c.vector, c.width, c.height, 8192), c.pixels) << c.width;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, CharacterBaking, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);
