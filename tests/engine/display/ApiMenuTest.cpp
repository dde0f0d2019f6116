// The menu bar built from button symbols: where its panels and buttons stand,
// how clicks become action names, and how it draws (pieces, hover overlays,
// the pressed shift and the title), on symbols built in memory.
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ApiMenu.h"
#include "BuiltLibrary.h"
#include "Lang.h"
#include "LogCapture.h"
#include "Offscreen.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "SwfTags.h"
#include "TestFonts.h"
#include "TextRenderer.h"

using namespace testsupport;
using engine::ApiMenu;
using engine::ApiMenuItem;
using engine::ApiMenuLayout;
using engine::PointerState;

namespace {

using Pixel = std::array<uint8_t, 4>;
// The four colours differ from one another, so one sampled pixel tells which layer ended up on
// top. Flat areas are compared exactly; blended ones, such as the overlay at half alpha, go
// through near with a tolerance.
const Pixel kPiece{200, 0, 0, 255}, kOverlay{255, 255, 255, 255}, kPanel{0, 0, 160, 255}, kBackground{0, 0, 0, 255};

// Shapes: 1 a 16 x 27 piece (red), 4 its overlay (white), 2 a 700 x 60 top
// panel and 3 a 700 x 101 bottom panel (blue). Every piece symbol is sprite
// 30, which shows the piece on its frame labelled "up"; every overlay is
// sprite 33. The game lacks "api_redbutton_middle".
SwfBuilder menuMovie() {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 16, 27)).tag(shapeBox(2, 0, 0, 700, 60)).tag(shapeBox(3, 0, 0, 700, 101));
    movie.tag(shapeBox(4, 0, 0, 16, 27));
    SwfBuilder piece, overlay, top, bottom;
    // The first showFrame closes an empty frame, so the piece appears only on the second one,
    // labelled "up". A clip left on its first frame would draw nothing.
    piece.showFrame().tag(frameLabel("up")).tag(placeObject(placeAt(1, 1))).showFrame();
    overlay.tag(placeObject(placeAt(1, 4))).showFrame();
    top.tag(placeObject(placeAt(1, 2))).showFrame();
    bottom.tag(placeObject(placeAt(1, 3))).showFrame();
    // The second argument matches the number of showFrame calls in each sprite: two for the piece,
    // one for the panels and the overlay. Change both together.
    movie.tag(defineSprite(30, 2, piece)).tag(defineSprite(31, 1, top)).tag(defineSprite(32, 1, bottom));
    movie.tag(defineSprite(33, 1, overlay));
    std::vector<std::pair<uint16_t, std::string>> classes = {{31, "api_menu_top_panel"},
                                                            {32, "api_menu_bottom_panel"}};
    for (const char* style : {"api_largebutton_", "api_smallbutton_", "api_redbutton_"})
        for (const char* piece : {"left", "middle", "right"}) {
            const std::string name = std::string(style) + piece;
            // Sprite 30 is bound to eight names, not nine. The missing red middle piece still gets
            // its overlay name below, so a button has to cope with an overlay that has no piece
            // under it.
            if (name != "api_redbutton_middle") classes.push_back({30, name});
            classes.push_back({33, name + "_overlay"});
        }
    movie.tag(symbolClass(classes));
    return movie;
}

// Pieces as wide as a button's pieces stand apart: shape 1 for the small and
// red buttons' (16 x 27, sprite 30) and shape 5 for the large buttons' (23 x
// 46, sprite 34); no panels, no overlays.
SwfBuilder edgeToEdgeMovie() {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 16, 27)).tag(shapeBox(5, 0, 0, 23, 46));
    SwfBuilder small, large;
    small.showFrame().tag(frameLabel("up")).tag(placeObject(placeAt(1, 1))).showFrame();
    large.showFrame().tag(frameLabel("up")).tag(placeObject(placeAt(1, 5))).showFrame();
    movie.tag(defineSprite(30, 2, small)).tag(defineSprite(34, 2, large));
    std::vector<std::pair<uint16_t, std::string>> classes;
    for (const char* piece : {"left", "middle", "right"}) {
        // The three pieces of a style share one sprite. Since 23 and 16 units are also the steps
        // from piece to piece, neighbours touch exactly, whereas menuMovie puts the 16 unit shape
        // into large buttons too and leaves gaps of 7.
        classes.push_back({34, std::string("api_largebutton_") + piece});
        classes.push_back({30, std::string("api_smallbutton_") + piece});
    }
    movie.tag(symbolClass(classes));
    return movie;
}

// "Arial Black" whose "a" advances one size unit: at the small buttons' 12
// a label of n letters measures 12 n, at the large buttons' 24, 24 n.
std::string menuFonts() { return textJson({blockFont(1, "Arial Black", "a", 64, 40, 40)}); }

// The kinds used in these tests are 0 for a large button on the bottom panel, 1 for a small one in
// the top row and 2 for the red one at the top left.
ApiMenuItem item(int kind, const std::string& label, const std::string& action) { return {kind, label, action}; }

// down is the state of the button during the step, while pressed and released mark the step in
// which it changes. A step in the middle of a hold therefore has down set and both others clear.
PointerState pointerAt(float x, float y, bool down, bool pressed, bool released) {
    return {x, y, down, pressed, released};
}

// Layout and pointer tests without a renderer: the text store is loaded with a null one, which is
// enough to measure labels, and the menu takes its clips from the library.
class ApiMenuTest : public testing::Test {
protected:
    std::unique_ptr<engine::SymbolLibrary> library = libraryOf(menuMovie());
    GameFolder game;
    engine::TextRenderer text;
    ApiMenu menu;

    void SetUp() override {
        game.textJson(menuFonts());
        const LogCapture quiet;  // no glyph pages: the labels are measured only
        ASSERT_TRUE(text.load(nullptr, game.path()));
        text.fontByName("Arial Black");
    }
    // gtest destroys the fixture's members after TearDown, so the clips waiting for deletion go
    // while the library and the stores still exist.
    void TearDown() override { engine::MovieClip::flushDeferredDeletes(); }

    // Press and release at one point, or at two.
    std::vector<std::string> click(float x, float y, float releaseX, float releaseY) {
        std::vector<std::string> actions;
        const auto record = [&](const std::string& action) { actions.push_back(action); };
        // The same recorder serves both steps, so an action reported too early, on the press,
        // would show up in the result as well.
        menu.handlePointer(pointerAt(x, y, true, true, false), record);
        menu.handlePointer(pointerAt(releaseX, releaseY, false, false, true), record);
        return actions;
    }
};

// The expected place of a button in stage units. The number of pieces is given separately because
// it does not follow from the width: a large button without a label is 23 wide yet has two pieces.
struct Placed {
    float x, y, width, height;
    size_t pieces;
};

void expectPlaced(const ApiMenu::Button& button, const Placed& expected) {
    // Exact comparison, so halves must be rounded down: five large pieces are 115 wide, (700 -
    // 115) / 2 is 292.5, and the button is expected at 292.
    EXPECT_EQ(button.x, expected.x);
    EXPECT_EQ(button.y, expected.y);
    EXPECT_EQ(button.width, expected.width);
    EXPECT_EQ(button.height, expected.height);
    EXPECT_EQ(button.pieces.size(), expected.pieces);
}

TEST_F(ApiMenuTest, LaysOutTheRowAndTheLargeButtons) {
    struct Case {
        const char* what;
        std::vector<ApiMenuItem> items;
        engine::TextRenderer* text;
        std::vector<Placed> placed;
    };
    const std::string seven(7, 'a');
    // Widths are whole numbers of pieces, 16 units for small and red buttons and 23 for large
    // ones, and buttons in the row stand 4 apart. Three of 80, 96 and 112 take 296 with their
    // gaps, so the row starts at (700 - 296) / 2 = 202. In the last case six buttons of 112 would
    // take 692 beside a red button ending at 60; without padding 84 units of label fit six pieces,
    // and 6 x 96 + 20 = 596 fits from 66 to 662.
    const Case cases[] = {
        {"three small buttons 80, 96 and 112 wide centred in the top row",
         {item(1, "aaaa", "a"), item(1, "aaaaaa", "b"), item(1, seven, "c")},
         &text,
         {{202, 8, 80, 27, 5}, {286, 8, 96, 27, 6}, {386, 8, 112, 27, 7}}},
        {"a large button of five pieces centred on the bottom panel",
         {item(0, "aaaa", "a")},
         &text,
         {{292, 342, 115, 46, 5}}},
        {"a large button without a label is one piece wide and shows two",
         {item(0, "", "a")},
         &text,
         {{338, 342, 23, 46, 2}}},
        {"without a text store every small button is two pieces",
         {item(1, "aaaa", "a"), item(1, seven, "b")},
         nullptr,
         {{316, 8, 32, 27, 2}, {352, 8, 32, 27, 2}}},
        {"a red button at the top left, the row centred",
         {item(2, "aa", "r"), item(1, "aaaa", "a")},
         &text,
         {{12, 7, 48, 27, 3}, {310, 8, 80, 27, 5}}},
        {"a row too wide beside the red button loses its padding",
         {item(2, "aa", "r"), item(1, seven, "a"), item(1, seven, "b"), item(1, seven, "c"), item(1, seven, "d"),
          item(1, seven, "e"), item(1, seven, "f")},
         &text,
         {{12, 7, 48, 27, 3},
          {66, 8, 96, 27, 6},
          {166, 8, 96, 27, 6},
          {266, 8, 96, 27, 6},
          {366, 8, 96, 27, 6},
          {466, 8, 96, 27, 6},
          {566, 8, 96, 27, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One menu is rebuilt for every case, so buttons left over from the case before would
        // spoil the count checked next.
        menu.build(library.get(), c.text, nullptr, "", c.items, ApiMenuLayout{});
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(menu.buttons.size(), c.placed.size());
        for (size_t i = 0; i < c.placed.size(); ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            expectPlaced(menu.buttons[i], c.placed[i]);
            EXPECT_EQ(menu.buttons[i].action, c.items[i].action);
            EXPECT_EQ(menu.buttons[i].label, c.items[i].labelKey) << "without a Lang the key is shown";
        }
    }
    // The menu still holds the last case here, the crowded row, so these two lines depend on that
    // case staying last in the table.
    EXPECT_TRUE(menu.buttons[1].compact);
    EXPECT_FALSE(menu.buttons[0].compact) << "the red button keeps its padding";
}

TEST_F(ApiMenuTest, BuildsPanelsAndPiecesFromTheGamesSymbols) {
    engine::Lang lang;
    lang.english = {{"menu.title", "Main menu"}, {"menu.play", "Play"}};
    menu.build(library.get(), &text, &lang, "menu.title", {item(0, "menu.play", "clickStart"), item(2, "aa", "r")},
               ApiMenuLayout{});
    EXPECT_TRUE(menu.built);
    EXPECT_EQ(menu.title, "Main menu");
    EXPECT_EQ(menu.buttons[0].label, "Play");
    EXPECT_EQ(menu.buttons[0].labelKey, "menu.play");
    EXPECT_EQ(menu.buttons[1].label, "aa") << "a key without a text";
    ASSERT_NE(menu.topPanel, nullptr);
    ASSERT_NE(menu.bottomPanel, nullptr);
    // The panel is 60 high and hangs from -17, which puts its lower edge at 43.
    EXPECT_EQ(menu.topY, 43 - 60) << "only the panel's lower 43 units show";
    // The bottom panel stands with its lower edge on the stage's, from 315 to 416.
    EXPECT_EQ(menu.bottomY, 416 - 101);

    const ApiMenu::Button& large = menu.buttons[0];
    // Pieces and overlays run in parallel, one entry of each per position. A missing symbol leaves
    // a null entry instead of shortening the list, as the red button shows below.
    ASSERT_EQ(large.pieces.size(), large.overlays.size());
    for (const auto& piece : large.pieces) {
        ASSERT_NE(piece, nullptr);
        // Frames count from zero, so 1 is the second frame, the one with the shape on it.
        EXPECT_EQ(piece->currentFrame, 1) << "at its \"up\" label";
        EXPECT_FALSE(piece->playing);
    }
    const ApiMenu::Button& red = menu.buttons[1];
    ASSERT_EQ(red.pieces.size(), 3u);
    EXPECT_NE(red.pieces[0], nullptr);
    EXPECT_EQ(red.pieces[1], nullptr) << "a piece the game lacks is left out";
    EXPECT_NE(red.pieces[2], nullptr);
    EXPECT_NE(red.overlays[1], nullptr) << "red buttons use the small buttons' overlays";

    ApiMenuLayout bare;
    bare.showTop = false;
    bare.showBottom = false;
    menu.build(library.get(), &text, nullptr, "menu.title", {}, bare);
    EXPECT_EQ(menu.title, "") << "no title without a Lang";
    EXPECT_EQ(menu.topPanel, nullptr);
    EXPECT_EQ(menu.bottomPanel, nullptr);
    menu.setTitle(&lang, "menu.play");
    EXPECT_EQ(menu.title, "Play");
    // Unlike build, which leaves the title empty without a Lang, setTitle falls back to the key
    // itself.
    menu.setTitle(nullptr, "menu.play");
    EXPECT_EQ(menu.title, "menu.play");

    // clear drops the buttons and the built flag only as far as these checks go; title and layout
    // are kept for the next build.
    menu.clear();
    EXPECT_FALSE(menu.built);
    EXPECT_TRUE(menu.buttons.empty());
    EXPECT_EQ(menu.title, "menu.play") << "the title stays";
    EXPECT_FALSE(menu.layout.showTop) << "the layout stays";

    // An unknown symbol name and a missing library both give null, not an empty clip, so callers
    // have to test the result.
    EXPECT_EQ(engine::makeMenuClip(library.get(), "api_nothing"), nullptr);
    EXPECT_EQ(engine::makeMenuClip(nullptr, "api_menu_top_panel"), nullptr);
}

TEST_F(ApiMenuTest, ReportsTheActionOfTheClickedButton) {
    // Small buttons "a" at 260 ... 340 and "b" at 344 ... 440, y 8 ... 35.
    menu.build(library.get(), &text, nullptr, "", {item(1, "aaaa", "clickA"), item(1, "aaaaaa", "clickB")},
               ApiMenuLayout{});
    // The row is 80 + 4 + 96 = 180 wide and so starts at (700 - 180) / 2 = 260, which places the
    // second button at 344.
    EXPECT_EQ(click(270, 20, 270, 20), std::vector<std::string>{"clickA"});
    EXPECT_EQ(click(360, 30, 439, 34), std::vector<std::string>{"clickB"}) << "released elsewhere on the same button";
    EXPECT_EQ(menu.pressedIndex, -1);

    EXPECT_TRUE(click(270, 20, 360, 20).empty()) << "released over another button";
    // A release ends the press even when it reports nothing. Were the index kept, a later release
    // over the first button could report a click that never began there.
    EXPECT_EQ(menu.pressedIndex, -1) << "the press is over";
    EXPECT_TRUE(click(270, 20, 100, 200).empty()) << "released away from the buttons";
    EXPECT_TRUE(click(342, 20, 342, 20).empty()) << "the gap between the buttons";

    // A press in one step, hover and the release in later ones.
    std::vector<std::string> actions;
    const auto record = [&](const std::string& action) { actions.push_back(action); };
    EXPECT_TRUE(menu.handlePointer(pointerAt(350, 10, true, true, false), record));
    EXPECT_TRUE(menu.buttons[1].hover);
    EXPECT_TRUE(menu.buttons[1].pressed);
    EXPECT_FALSE(menu.buttons[0].hover);
    // The pointer moves 5 units while held. Nothing may be reported before the release, and the
    // press has to survive this step for the click to count.
    menu.handlePointer(pointerAt(355, 10, true, false, false), record);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(menu.handlePointer(pointerAt(355, 10, false, false, true), record));
    EXPECT_EQ(actions, std::vector<std::string>{"clickB"});

    // The handler may rebuild the menu while it runs.
    std::string received;
    // The press comes without a handler, so this step must not try to call one.
    menu.handlePointer(pointerAt(270, 20, true, true, false), nullptr);
    EXPECT_TRUE(menu.handlePointer(pointerAt(270, 20, false, false, true), [&](const std::string& action) {
        // The rebuild destroys the button whose action is being reported, and the name is read
        // only afterwards. handlePointer must therefore pass a string that outlives the button,
        // and must not use its old index or references once the handler returns, since two buttons
        // have become one.
        menu.build(library.get(), &text, nullptr, "", {item(0, "aaaa", "other")}, ApiMenuLayout{});
        received = action;
    }));
    EXPECT_EQ(received, "clickA");
    EXPECT_EQ(menu.buttons.size(), 1u);
}

TEST_F(ApiMenuTest, DisabledButtonsIgnoreThePointer) {
    menu.build(library.get(), &text, nullptr, "", {item(1, "aaaa", "clickA"), item(0, "aaaa", "clickL")},
               ApiMenuLayout{});
    // The small button stands at 310 ... 390, the large one at 292 ... 407 by 342 ... 388.
    EXPECT_EQ(click(320, 20, 320, 20), std::vector<std::string>{"clickA"});
    // Disabling has to stop more than the action: hover and pressed stay clear too, so the buttons
    // give no visible response, and no press is remembered for the time they are enabled again.
    menu.buttonsEnabled = false;
    EXPECT_TRUE(click(320, 20, 320, 20).empty());
    EXPECT_TRUE(click(300, 360, 300, 360).empty());
    EXPECT_FALSE(menu.buttons[0].hover);
    EXPECT_FALSE(menu.buttons[0].pressed);
    EXPECT_EQ(menu.pressedIndex, -1);

    menu.buttonsEnabled = true;
    EXPECT_EQ(click(300, 360, 300, 360), std::vector<std::string>{"clickL"});
    menu.build(library.get(), &text, nullptr, "", {item(1, "aaaa", "clickA")}, ApiMenuLayout{});
    EXPECT_TRUE(menu.buttonsEnabled) << "a rebuild leaves it as it is";
}

TEST_F(ApiMenuTest, TakesThePointerOverItsPanels) {
    // A pointer that only hovers: the result says whether the menu claims the position, without
    // any click being involved. A null handler is enough since nothing is released.
    const auto over = [&](float x, float y) { return menu.handlePointer(pointerAt(x, y, false, false, false), nullptr); };
    EXPECT_FALSE(over(100, 10)) << "not built";

    menu.build(library.get(), &text, nullptr, "", {item(1, "aaaa", "a")}, ApiMenuLayout{});
    // The only button spans 310 to 390, so at x 100 the panel alone can claim the pointer.
    EXPECT_TRUE(over(100, 10)) << "the top panel";
    EXPECT_TRUE(over(100, 400)) << "the bottom panel";
    EXPECT_FALSE(over(100, 200)) << "between the panels";
    EXPECT_FALSE(over(-1, -1)) << "no pointer";

    // The argument asks for hiding, and the menu grants it only while no large button stands on
    // the panel. Passing false brings the panel back.
    menu.hideEmptyBottomPanel(true);
    EXPECT_TRUE(menu.bottomHidden);
    EXPECT_FALSE(over(100, 400)) << "a hidden bottom panel";
    menu.hideEmptyBottomPanel(false);
    EXPECT_TRUE(over(100, 400));

    menu.build(library.get(), &text, nullptr, "", {item(0, "aaaa", "a")}, ApiMenuLayout{});
    menu.hideEmptyBottomPanel(true);
    EXPECT_FALSE(menu.bottomHidden) << "a bottom panel with a large button stays";

    ApiMenuLayout none;
    none.showTop = false;
    none.showBottom = false;
    menu.build(library.get(), &text, nullptr, "", {item(0, "aaaa", "a")}, none);
    EXPECT_FALSE(over(100, 10));
    // The large button keeps its place, 292 to 407 by 342 to 388, and claims the pointer by itself
    // when the panel is switched off.
    EXPECT_TRUE(over(300, 360)) << "a button without its panel";
}

TEST_F(ApiMenuTest, MakesAStandAloneButton) {
    const auto button = engine::makeApiButton(*library, &text, "aaaa", true, 0);
    ASSERT_NE(button, nullptr);
    // Four letters at size 24 measure 96, and with 18 of padding that is 114. Four pieces give 92,
    // too little; five give 115, which is also the label's width below.
    ASSERT_EQ(button->attached.size(), 5u) << "96 + 18 fits five large pieces";
    for (size_t i = 0; i < button->attached.size(); ++i) {
        const engine::MovieClip& piece = *button->attached[i].clip;
        EXPECT_EQ(button->attached[i].name, "");
        EXPECT_TRUE(piece.hasPosition);
        EXPECT_EQ(piece.x, float(i) * 23);
        EXPECT_EQ(piece.y, 0);
        // The pieces take no mouse events of their own, neither directly nor through children, so
        // they cannot catch the pointer in place of the button that holds them.
        EXPECT_FALSE(piece.mouseEnabled);
        EXPECT_FALSE(piece.mouseChildren);
        EXPECT_EQ(piece.currentFrame, 1);
    }
    const engine::TextItem* label = button->findTextItem("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font, "Arial Black");
    EXPECT_EQ(label->size, 24);
    EXPECT_FLOAT_EQ(label->red, 110 / 255.0f);
    EXPECT_FLOAT_EQ(label->green, 59 / 255.0f);
    EXPECT_FLOAT_EQ(label->blue, 10 / 255.0f);
    EXPECT_EQ(label->alpha, 1);
    EXPECT_EQ(label->y, 3);
    EXPECT_EQ(label->width, 115);
    EXPECT_EQ(label->align, 2);
    EXPECT_EQ(label->text, "aaaa");

    // A width other than zero decides the size, and the label's text does not: 50 / 16 is 3.125,
    // rounded up to four pieces, so the label gets 4 x 16 = 64 units.
    const auto fixed = engine::makeApiButton(*library, nullptr, "anything", false, 50);
    EXPECT_EQ(fixed->attached.size(), 4u) << "a width of 50 takes four small pieces";
    EXPECT_EQ(fixed->findTextItem("label")->width, 64);
    EXPECT_EQ(fixed->findTextItem("label")->size, 12);
    const auto narrow = engine::makeApiButton(*library, nullptr, "", false, 0);
    EXPECT_EQ(narrow->attached.size(), 2u) << "never fewer than two pieces";
    EXPECT_EQ(narrow->findTextItem("label")->width, 32);
}

class ApiMenuDrawing : public testing::TestWithParam<const char*> {
protected:
    // Declared first and so destroyed last. The shape and text stores hold textures of this
    // renderer, and SDL frees a renderer's textures along with it, so the stores have to go before
    // it does.
    OffscreenRenderer screen{GetParam(), 700, 416};
    GameFolder game;
    std::unique_ptr<engine::SymbolLibrary> library = libraryOf(menuMovie());
    engine::ShapeTextures shapes;
    engine::TextRenderer text;
    ApiMenu menu;

    void SetUp() override {
        ASSERT_TRUE(screen);
        // Images are twice as large as their shapes, 32 x 54 pixels for 16 x 27 units, in step
        // with the 2 passed to shapes.init.
        game.shape(1, RgbaImage(32, 54, kPiece));
        game.shape(4, RgbaImage(32, 54, kOverlay));
        game.shape(2, RgbaImage(1400, 120, kPanel));
        game.shape(3, RgbaImage(1400, 202, kPanel));
        game.textJson(menuFonts());
        game.fontPage(1, whitePage());
        shapes.init(screen.renderer(), game.path(), 2);
        ASSERT_TRUE(text.load(screen.renderer(), game.path()));
    }
    void TearDown() override { engine::MovieClip::flushDeferredDeletes(); }

    // Draws the menu on a fresh background and returns the pixels. The target is as large as the
    // stage, so one unit is one pixel and the tests can sample at layout coordinates. The offset
    // moves the menu to the right.
    RgbaImage drawn(float offset = 0) {
        screen.target(700, 416, kBackground);
        const engine::RenderContext context{screen.renderer(), library.get(), &shapes, &text, false, 1, nullptr, false};
        menu.draw(context, offset);
        return screen.read();
    }
};

TEST_P(ApiMenuDrawing, DrawsPanelsPiecesOverlaysAndTheTitle) {
    engine::Lang lang;
    lang.english = {{"title", "aa"}};
    menu.build(library.get(), &text, &lang, "title", {item(0, "", "a")}, ApiMenuLayout{});
    RgbaImage image = drawn();
    savePng(image, std::filesystem::path(OMBRIN_CAPTURE_DIR) / (std::string("menu-") + GetParam() + ".png"));
    EXPECT_EQ(image.at(100, 20), kPanel) << "the top panel";
    EXPECT_EQ(image.at(100, 44), kBackground) << "below the top panel";
    EXPECT_EQ(image.at(100, 320), kPanel) << "the bottom panel";
    // The large button at (338, 342): its two pieces 23 apart.
    EXPECT_EQ(image.at(340, 345), kPiece);
    EXPECT_EQ(image.at(363, 345), kPiece);
    // The pieces cover 338 to 354 and 361 to 377, since shape 1 is 16 wide at a step of 23. The
    // panel shows in the 7 units between.
    EXPECT_EQ(image.at(356, 345), kPanel) << "between the pieces";
    // The title "aa" at size 24, centred on 350 with its baseline at 32: blocks of 7.5 from x 326.
    const Pixel gray{175, 175, 174, 255};
    EXPECT_TRUE(near(image.at(329, 28), gray)) << describe(image.at(329, 28));
    EXPECT_TRUE(near(image.at(352, 28), gray));
    EXPECT_EQ(image.at(340, 28), kPanel);

    // Hovered and pressed: the overlay at half alpha, one unit lower.
    menu.handlePointer(pointerAt(345, 350, true, true, false), nullptr);
    image = drawn(20);
    // White at half alpha over (200, 0, 0) gives about (228, 128, 128). The sample at 360 is unit
    // 340 of the layout moved by the offset of 20.
    EXPECT_TRUE(near(image.at(360, 350), {228, 128, 128, 255}, 3)) << describe(image.at(360, 350));
    EXPECT_EQ(image.at(360, 342), kPanel) << "pressed one unit down";
    EXPECT_TRUE(near(image.at(360, 343), {228, 128, 128, 255}, 3));
    EXPECT_EQ(image.at(20 + 100, 20), kPanel) << "shifted by the offset";
    EXPECT_EQ(image.at(10, 20), kBackground);

    menu.build(library.get(), &text, &lang, "title", {item(0, "", "a"), item(1, "", "b")}, ApiMenuLayout{});
    image = drawn();
    // This pixel held the title's first letter in the first picture. Panel colour here shows that
    // the title is gone and not merely covered by the new button.
    EXPECT_EQ(image.at(329, 28), kPanel) << "a small button hides the title";
}

// In the window a 1280 x 720 display gets, 1211 x 720, the stage is drawn
// at 1.73 pixels a unit: the pieces, 23 and 16 units wide, end between
// pixels. They still meet: across each button, from the first pixel it
// covers to the last, no pixel shows the background (the bar is built
// without its panels), whether the bar stands on whole units or not.
TEST_P(ApiMenuDrawing, PiecesMeetAtAScaleBetweenWholePixels) {
    OffscreenRenderer window{GetParam(), 1211, 720};
    ASSERT_TRUE(window);
    SDL_Renderer* renderer = window.renderer();
    // Safe to replace here only because the menu has not been built yet and holds no clips of the
    // old library. Shape 5 also has to be written before the stores below are set up from the
    // folder.
    library = libraryOf(edgeToEdgeMovie());
    game.shape(5, RgbaImage(46, 92, kPiece));
    // Textures belong to one renderer, so the window needs stores of its own in place of the
    // fixture's. They are declared after the window and are destroyed before it.
    engine::ShapeTextures windowShapes;
    windowShapes.init(renderer, game.path(), 2);
    engine::TextRenderer windowText;
    ASSERT_TRUE(windowText.load(renderer, game.path()));
    engine::Lang lang;
    lang.english = {{"play", "aaaa"}, {"credits", "aaaaaaa"}, {"back", "aa"}};
    ApiMenuLayout bare;
    // With both panels off, any pixel that differs from the background belongs to a button, which
    // is what the scan below relies on.
    bare.showTop = false;
    bare.showBottom = false;
    menu.build(library.get(), &windowText, &lang, "",
               {item(0, "play", "play"), item(1, "credits", "credits"), item(1, "back", "back")}, bare);
    ASSERT_EQ(menu.buttons.size(), 3u);
    ASSERT_EQ(menu.buttons[0].pieces.size(), 5u);
    const engine::RenderContext context{renderer, library.get(), &windowShapes, &windowText, false, 1, nullptr, false};
    SDL_SetRenderLogicalPresentation(renderer, 700, 416, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    float unitX = 0, unitY = 0;
    engine::pixelsPerUnit(renderer, unitX, unitY);
    // Guards the test itself: at a whole scale the pieces would end on pixel edges and the scan
    // could not find a gap.
    ASSERT_NE(unitX, std::floor(unitX));
    for (const float offset : {0.0f, 0.37f}) {
        SDL_SetRenderDrawColor(renderer, kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
        SDL_RenderClear(renderer);
        menu.draw(context, offset);
        const RgbaImage image = window.read();
        savePng(image, std::filesystem::path(OMBRIN_CAPTURE_DIR) /
                           (std::string("menu-1211x720-") + (offset == 0 ? "" : "shifted-") + GetParam() + ".png"));
        for (const ApiMenu::Button& b : menu.buttons) {
            const std::string which = b.label + " shifted by " + std::to_string(offset);
            // The button's rows, and a few pixels on either side of its columns.
            const int top = int(std::ceil(b.y * unitY)), bottom = int((b.y + b.height) * unitY) - 1;
            // The margin of 3 pixels must stay below the space between neighbours, 4 units or
            // about 6.9 pixels, or the scan would count part of the next button.
            const int left = int((offset + b.x) * unitX) - 3, right = int((offset + b.x + b.width) * unitX) + 3;
            ASSERT_LT(top, bottom) << which;
            for (int y = top; y <= bottom; ++y) {
                // The outermost drawn pixels of the row; -1 means none was found, which the check
                // after the loop turns into a failure before the values are used.
                int first = -1, last = -1;
                for (int x = left; x <= right; ++x)
                    if (image.at(x, y) != kBackground) {
                        if (first < 0) first = x;
                        last = x;
                    }
                ASSERT_GE(first, 0) << which << ": nothing drawn in row " << y;
                // Checks that the pieces reach across the whole button: the large one should cover
                // 115 x 1.73, about 199 pixels. One pixel of slack allows for rounding at the two
                // ends.
                EXPECT_NEAR(float(last + 1 - first), b.width * unitX, 1) << which << ", row " << y;
                // Between the two ends every pixel must be drawn, so a seam one pixel wide fails.
                // ASSERT stops at the first one instead of reporting the same seam for each row.
                for (int x = first; x <= last; ++x)
                    ASSERT_NE(image.at(x, y), kBackground) << which << ": the background at " << x << "," << y;
            }
        }
    }
}

// Runs each drawing test once per entry of kRendererNames, with rendererName supplying the suffix
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Renderers, ApiMenuDrawing, testing::ValuesIn(kRendererNames), rendererName);

}  // namespace
