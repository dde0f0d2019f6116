#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "Character.h"
#include "DataManager.h"
#include "FrameDigest.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MemoryBudget.h"
#include "MinimalGame.h"
#include "PlayState.h"
#include "ShapeTextures.h"
#include "SheetStore.h"
#include "SymbolLibrary.h"
#include "TileAtlas.h"

namespace {

using testsupport::LoadedGame;
using testsupport::RgbaImage;

// A level of one flat room `cols` tiles wide and 13 high: open above, three
// rows of ground (tiles 1 and 2 in turn) at the bottom.
std::string flatLevels(int cols) {
    std::string grid;
    for (int row = 0; row < 13; ++row) {
        if (row > 0) grid += "|";
        for (int col = 0; col < cols; ++col) {
            if (col > 0) grid += ",";
            grid += row < 10 ? "0" : (col % 2 == 0 ? "1" : "2");
        }
    }
    return R"(<?xml version="1.0"?>
<data><levels>
<level><roomID>1</roomID><tileArray>)" +
           grid + R"(</tileArray><itemArray></itemArray><enemyArray></enemyArray><objectArray></objectArray><doorArray></doorArray><startPoint>0,2,9</startPoint><eventArray></eventArray></level>
</levels><worlds>
<world><worldID>1</worldID><tileset>0</tileset><worldTitle>Flat</worldTitle><startRoom>1</startRoom><roomArray>0,0,0,0,0,0,1</roomArray><doorArray></doorArray></world>
</worlds></data>
)";
}

std::map<std::string, std::string> flatGame(int cols) {
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    files["levels.xml"] = flatLevels(cols);
    return files;
}

// The level set up in its first room, the camera snapped onto (x, y).
void enterRoom(dumoGame::GameRoot& root, double atX, double atY) {
    root.dataManager->setupLevelScreens(0);
    root.dataManager->setCurrentRoom(0);
    root.levelView->resetForRoom();
    root.camera->resetForRoom();
    root.camera->follow(atX, atY, true, true);
    root.camera->previousX = root.camera->x;
    root.camera->previousY = root.camera->y;
}

TEST(LevelView, TheTileWindowLiesElevenTilesLeftAndSixUpOfTheCamera) {
    LoadedGame game;
    dumoGame::LevelView& view = *game.root->levelView;
    struct Case {
        double x, y, firstCol, lastCol, firstRow, lastRow, scrollX, scrollY;
    };
    for (const Case& c : {Case{400, 300, 1, 24, 3, 16, 48, 108}, Case{352, 192, 0, 23, 0, 13, 0, 0},
                          Case{340.5, 180.5, -1, 22, -1, 12, -12, -12}}) {
        game.root->camera->x = c.x;
        game.root->camera->y = c.y;
        view.computeVisibleTiles();
        EXPECT_EQ(view.firstCol, c.firstCol) << c.x;
        EXPECT_EQ(view.lastCol, c.lastCol) << c.x;
        EXPECT_EQ(view.firstRow, c.firstRow) << c.y;
        EXPECT_EQ(view.lastRow, c.lastRow) << c.y;
        EXPECT_EQ(view.scrollX, c.scrollX) << c.x;
        EXPECT_EQ(view.scrollY, c.scrollY) << c.y;
    }
}

TEST(LevelView, ResetForRoomTakesTheRoomSizeAndEmptiesTheDecals) {
    LoadedGame game(flatGame(40));
    dumoGame::LevelView& view = *game.root->levelView;
    view.queueSprite(nullptr, 0, 0, 8, 8, 10, 10);
    view.scrollX = 99;
    enterRoom(*game.root, 600, 400);
    EXPECT_EQ(view.roomCols, 40);
    EXPECT_EQ(view.roomRows, 13);
    EXPECT_EQ(view.roomWidth, 1280);
    EXPECT_EQ(view.roomHeight, 416);
    EXPECT_TRUE(view.spriteQueue.empty());
    // The camera's reset recomputed the window from its start point.
    EXPECT_EQ(game.root->camera->maxX, 930);
    EXPECT_EQ(game.root->camera->maxY, 192);
}

TEST(LevelView, TheOutWipeCrossesTheViewThenEndsTheDoorThatWaited) {
    LoadedGame game(flatGame(40));
    dumoGame::GameRoot& root = *game.root;
    dumoGame::LevelView& view = *root.levelView;
    root.playState->enterDoor(1, 0, 0, 0, 0, 0);
    EXPECT_TRUE(root.playState->doorPending);
    EXPECT_TRUE(root.playState->transitionLock);
    ASSERT_TRUE(view.transitionOut);
    // No wipe picture: it starts at 0 and moves 64 a tick until past 700.
    EXPECT_EQ(view.transitionX, 0);
    int ticks = 0;
    while (view.transitionOut && ticks < 100) {
        EXPECT_TRUE(root.playState->doorPending) << ticks;
        view.updateTransition();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(view.transitionX, 704);
    EXPECT_EQ(view.previousTransitionX, 640);
    EXPECT_FALSE(root.playState->doorPending);

    // Any other name leaves the wipe where it is.
    view.startTransition("sideways");
    EXPECT_EQ(view.transitionX, 704);
    EXPECT_EQ(view.previousTransitionX, 704);
    EXPECT_FALSE(view.transitionIn || view.transitionOut);

    view.startTransition("in");
    EXPECT_EQ(view.transitionX, 0);
    ticks = 0;
    while (view.transitionIn && ticks < 100) {
        view.updateTransition();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    // The background drift counts every tick.
    EXPECT_EQ(view.autoScroll, 22 * 25);
    EXPECT_EQ(view.previousAutoScroll, 21 * 25);
}

TEST(LevelView, TheIrisStartsOnceAndItsEndAsksForTheDeath) {
    LoadedGame game(flatGame(40));
    dumoGame::GameRoot& root = *game.root;
    dumoGame::LevelView& view = *root.levelView;
    enterRoom(root, 600, 400);
    {
        testsupport::LogCapture log;
        view.startDeathIris(700, 300);
        EXPECT_TRUE(log.contains("Start Main Irising Out"));
    }
    ASSERT_TRUE(view.irisClip);
    EXPECT_EQ(view.irisX, 700 - view.scrollX);
    EXPECT_EQ(view.irisY, 300 - view.scrollY);
    const engine::MovieClip* first = view.irisClip.get();
    {
        testsupport::LogCapture log;
        view.startDeathIris(100, 100);
        EXPECT_TRUE(log.contains("Start Main Irising Out"));
    }
    EXPECT_EQ(view.irisClip.get(), first);
    EXPECT_EQ(view.irisX, 700 - view.scrollX);

    const int frames = view.irisClip->timeline->frameCount;
    testsupport::LogCapture log;
    for (int tick = 1; tick < frames - 1; ++tick) view.updateTransition();
    EXPECT_TRUE(view.irisClip);
    EXPECT_EQ(root.pendingOutcome, 0);
    view.updateTransition();
    EXPECT_FALSE(view.irisClip);
    EXPECT_TRUE(log.contains("Should Die"));
    EXPECT_EQ(root.pendingOutcome, 1);
}

TEST(LevelView, WithoutAnIrisSymbolNoIrisStarts) {
    LoadedGame game(flatGame(40));
    std::erase_if(game.symbols.exports, [](const engine::SymbolExport& entry) { return entry.name == "deadIrisOut"; });
    game.root->levelView->startDeathIris(-1, 0);
    EXPECT_FALSE(game.root->levelView->irisClip);
}

class LevelViewDrawing : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(screen); }

    // The room drawn once on a cleared 1080 x 416 target.
    RgbaImage draw(double widescreenExtra) {
        screen.target(1080, 416, {0, 0, 0, 255});
        game.root->levelView->widescreenExtra = widescreenExtra;
        game.root->levelView->render(1, false);
        return screen.read();
    }

    // What `put` puts into a frame of nothing else, drawn.
    RgbaImage drawOnly(const std::function<void(dumoGame::LevelView&)>& put) {
        dumoGame::LevelView& view = *game.root->levelView;
        view.frameList.clear();
        put(view);
        view.drawParts(0, view.frameList.parts.size());
        return screen.read();
    }

    testsupport::OffscreenRenderer screen{GetParam(), 1080, 416};
    engine::ShapeTextures shapes;  // outlives the root, which may be lent it
    testsupport::DrawnLevel level{screen.renderer(), flatGame(40)};
    LoadedGame& game = level.game;
};

TEST_P(LevelViewDrawing, TilesBackgroundsAndTheWidenedView) {
    enterRoom(*game.root, 600, 400);
    dumoGame::LevelView& view = *game.root->levelView;
    ASSERT_TRUE(view.tileSheet);
    ASSERT_TRUE(view.farBackground);
    ASSERT_TRUE(view.background);

    const RgbaImage stage = draw(0);
    // The corner is (248, 0): ground from y 320, tile 1 on even columns, 2 on odd ones.
    EXPECT_TRUE(testsupport::near(stage.at(256 - 248 + 5, 330), testsupport::kTileOneColour)) << "tile 1";
    EXPECT_TRUE(testsupport::near(stage.at(288 - 248 + 5, 400), testsupport::kTileTwoColour)) << "tile 2";
    // The plain fill shows where nothing is drawn, within the stage only.
    EXPECT_TRUE(testsupport::near(stage.at(600, 250), {255, 204, 0, 255}));
    EXPECT_TRUE(testsupport::near(stage.at(900, 250), {0, 0, 0, 255})) << "outside the stage";
    EXPECT_EQ(view.viewWidth, 700);
    EXPECT_EQ(view.scrollX, 248);

    const RgbaImage wide = draw(190);
    // 1080 units wide: scrolled to 248 - 190 = 58, the stage 190 in.
    EXPECT_EQ(view.widescreenOffset, 190);
    EXPECT_TRUE(testsupport::near(wide.at(1000, 330), testsupport::kTileOneColour) ||
                testsupport::near(wide.at(1000, 330), testsupport::kTileTwoColour))
        << "ground in the widened part";
    EXPECT_FALSE(testsupport::near(wide.at(1000, 250), {0, 0, 0, 255})) << "widened fill";
    // The backgrounds wrap across the whole width.
    int farBackgroundColumns = 0;
    for (int x = 0; x < 1080; ++x)
        if (testsupport::near(wide.at(x, 20), testsupport::kFarBackgroundColour)) ++farBackgroundColumns;
    EXPECT_GT(farBackgroundColumns, 400);
    // The game logic keeps the stage's window after the frame.
    EXPECT_EQ(view.viewWidth, 700);
    EXPECT_EQ(view.scrollX, 248);
    EXPECT_EQ(view.firstCol, 7);
}

TEST_P(LevelViewDrawing, TheTileLayerFollowsTheRoomsTilesAndTheScroll) {
    enterRoom(*game.root, 600, 400);
    dumoGame::LevelView& view = *game.root->levelView;
    // The cell of column 8, row 10 shows at x 8 + 5, y 330 at the corner (248, 0).
    auto& cell = game.root->dataManager->currentRoom->tileArray[10][8];
    const int x = 256 - 248 + 5, y = 330;
    const RgbaImage first = draw(0);
    ASSERT_TRUE(testsupport::near(first.at(x, y), testsupport::kTileOneColour));
    EXPECT_TRUE(draw(0).rgba == first.rgba) << "an unchanged view draws the same";

    cell = {2};
    EXPECT_TRUE(testsupport::near(draw(0).at(x, y), testsupport::kTileTwoColour)) << "a tile changed";
    cell.clear();
    EXPECT_TRUE(testsupport::near(draw(0).at(x, y), {255, 204, 0, 255})) << "a tile taken away";
    cell = {1};
    EXPECT_TRUE(draw(0).rgba == first.rgba) << "the tile put back";
    // With the camera a tile to the right, the odd column 9 shows there.
    view.camera->x += 32;
    EXPECT_TRUE(testsupport::near(draw(0).at(x, y), testsupport::kTileTwoColour)) << "scrolled";
}

// A scrolled layer is the one before, shifted, with the uncovered strips and
// the changed cells drawn again, and the decals added since drawn over it:
// after any chain of moves and changes it shows what a layer drawn whole
// shows. The decals are half transparent, so that one drawn twice shows.
TEST_P(LevelViewDrawing, AShiftedTileLayerDrawsAsOneDrawnWhole) {
    std::map<std::string, std::string> files = flatGame(40);
    files["sheets/1x/tilesheet1_solid.png"] =
        testsupport::bandsPng(32, {{32, 0}, {32, 0xff204080u}, {32, 0x80806030u}});
    testsupport::DrawnLevel marked{screen.renderer(), files};
    enterRoom(*marked.game.root, 600, 400);
    dumoGame::LevelView& view = *marked.game.root->levelView;
    dumoGame::LevelView whole(marked.game.root.get());
    whole.setCamera(view.camera);
    whole.resetForRoom();
    auto& grid = marked.game.root->dataManager->currentRoom->tileArray;
    struct Step {
        double dx, dy;
        int col, row;  // a cell given tile 2 on top of its stack; -1: none
        bool decal;    // a decal queued at room (400.5 + 9 n, 300) for the nth one
    };
    const Step steps[] = {
        {3, 0, -1, -1, false},   {3, 0, -1, -1, false},     {-7, 0, -1, -1, false},     {0, 5, -1, -1, false},
        {11, -9, -1, -1, false}, {31.5, 0, -1, -1, false},  {0, 0, 12, 11, false},      {5, 0, 30, 10, false},
        {0, -30, 31, 0, false},  {-400, 0, -1, -1, false},  {0, 0, -1, -1, true},       {4, 4, -1, -1, false},
        {-6, 3, -1, -1, true},   {0, 0, 13, 9, true},       {-6, -2, 20, 12, false},    {800, 500, -1, -1, false},
        {-820, -505, -1, -1, true},
    };
    int decals = 0;
    RgbaImage previous;
    int changedFrames = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        view.camera->x += step.dx;
        view.camera->y += step.dy;
        if (step.col >= 0) grid[static_cast<size_t>(step.row)][static_cast<size_t>(step.col)].push_back(2);
        if (step.decal) view.queueSprite(view.tileSheet, 64, 0, 32, 32, 400.5 + 9 * decals++, 300);
        screen.target(1080, 416, {0, 0, 0, 255});
        view.render(1, false);
        const RgbaImage shifted = screen.read();
        whole.spriteQueue = view.spriteQueue;
        whole.tileLayerValid = false;
        screen.target(1080, 416, {0, 0, 0, 255});
        whole.render(1, false);
        EXPECT_TRUE(shifted.rgba == screen.read().rgba) << "step " << i;
        changedFrames += !(shifted.rgba == previous.rgba);
        previous = shifted;
    }
    EXPECT_EQ(changedFrames, static_cast<int>(std::size(steps)));
}

// Both renderers show the tile layer in parts: the software renderer with a
// cheaper blend where its pixels are opaque or transparent, OpenGL copying
// opaque cells without blending; empty cells are left out. Every frame must
// be the one the layer drawn whole, premultiplied, gives, also between two
// steps, where each pixel mixes the layer's pixels around it.
TEST_P(LevelViewDrawing, TheTileLayerShownInPartsIsTheLayerShownWhole) {
    std::map<std::string, std::string> mixedFiles = flatGame(40);
    // Tile 2 half transparent, over the middle background.
    mixedFiles["sheets/1x/tilesheet1_solid.png"] =
        testsupport::bandsPng(32, {{32, 0}, {32, 0xff204080u}, {32, 0x80806030u}});
    testsupport::DrawnLevel mixed{screen.renderer(), mixedFiles};
    struct Case {
        const char* name;
        dumoGame::GameRoot* root;
        double dx;         // the camera's move since the step before
        bool interpolate;  // drawn half way between the steps
        bool decal;        // a decal queued over the ground
    };
    const Case cases[] = {
        {"opaque tiles", game.root.get(), 0, false, false},
        {"opaque tiles, scrolled", game.root.get(), 37, false, false},
        {"opaque tiles between steps", game.root.get(), 5, true, false},
        {"opaque tiles and a decal", game.root.get(), 0, false, true},
        {"half transparent tiles", mixed.game.root.get(), 0, false, false},
        {"half transparent tiles, scrolled", mixed.game.root.get(), -21, false, false},
        {"half transparent tiles between steps", mixed.game.root.get(), 3, true, false},
        {"half transparent tiles and a decal", mixed.game.root.get(), 0, true, true},
    };
    enterRoom(*game.root, 600, 400);
    enterRoom(*mixed.game.root, 600, 400);
    for (const Case& c : cases) {
        dumoGame::LevelView& view = *c.root->levelView;
        dumoGame::Camera& camera = *view.camera;
        camera.previousX = camera.x;
        camera.x += c.dx;
        if (c.decal) view.queueSprite(view.tileSheet, 32, 0, 32, 32, 300.5, 310);
        screen.target(1080, 416, {0, 0, 0, 255});
        view.render(0.5f, c.interpolate);
        const RgbaImage inParts = screen.read();
        // Without its packed tiles the layer (kept from the frame before, as
        // nothing changed) can only be shown whole.
        engine::TileAtlas* atlas = std::exchange(view.tileSheet->tiles, nullptr);
        screen.target(1080, 416, {0, 0, 0, 255});
        view.render(0.5f, c.interpolate);
        view.tileSheet->tiles = atlas;
        EXPECT_TRUE(inParts.rgba == screen.read().rgba) << c.name;
        view.spriteQueue.clear();
    }
}

// The middle background's clear top is measured when the picture is read
// and left out where that changes no pixel; the far background, opaque and
// as large as the view, hides the plain fill.
TEST_P(LevelViewDrawing, WhatABackgroundDoesNotChangeIsLeftOut) {
    std::map<std::string, std::string> files = flatGame(40);
    constexpr int kWidth = 96, kHeight = 416, kClearRows = 40;
    std::vector<uint8_t> hills(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &hills[(size_t(y) * kWidth + size_t(x)) * 4];
            p[0] = uint8_t(40 + y / 2);
            p[1] = uint8_t(100 + x);
            p[2] = 60;
            p[3] = y < kClearRows ? 0 : y == kClearRows ? 128 : 255;
        }
    files["sheets/1x/tilesheet1_mg.png"] = testsupport::rgbaPng(kWidth, kHeight, hills);
    std::string& index = files["sheets/index.txt"];
    index.replace(index.find("tilesheet1_mg 0 0 bitmap 768 64"), 31, "tilesheet1_mg 0 0 bitmap 96 416");
    testsupport::DrawnLevel hilly{screen.renderer(), files};
    enterRoom(*hilly.game.root, 600, 400);
    dumoGame::LevelView& view = *hilly.game.root->levelView;
    ASSERT_TRUE(view.background);
    EXPECT_FALSE(view.background->opaque);
    EXPECT_EQ(view.background->clearTop, kClearRows - 1) << "one row kept for the filtering";

    dumoGame::Camera& camera = *view.camera;
    for (const double dx : {0.0, 5.0, -3.0}) {
        camera.previousX = camera.x;
        camera.x += dx;
        camera.previousY = camera.y;
        camera.y += dx / 2;
        screen.target(1080, 416, {0, 0, 0, 255});
        view.render(0.5f, dx != 0);
        const RgbaImage measured = screen.read();
        view.background->clearTop = 0;
        screen.target(1080, 416, {0, 0, 0, 255});
        view.render(0.5f, dx != 0);
        view.background->clearTop = kClearRows - 1;
        EXPECT_TRUE(measured.rgba == screen.read().rgba) << "moved by " << dx;
    }

    // An opaque far background as large as the view: no fill shows.
    std::map<std::string, std::string> skyFiles = flatGame(40);
    skyFiles["sheets/1x/tilesheet1_bg.png"] = testsupport::plainPng(700, 416, 0x3060c0);
    std::string& skyIndex = skyFiles["sheets/index.txt"];
    skyIndex.replace(skyIndex.find("tilesheet1_bg 0 0 bitmap 704 32"), 31, "tilesheet1_bg 0 0 bitmap 700 416");
    testsupport::DrawnLevel sky{screen.renderer(), skyFiles};
    enterRoom(*sky.game.root, 600, 400);
    ASSERT_TRUE(sky.game.root->levelView->farBackground);
    EXPECT_TRUE(sky.game.root->levelView->farBackground->opaque);
    dumoGame::LevelView& skyView = *sky.game.root->levelView;
    screen.target(1080, 416, {0, 0, 0, 255});
    skyView.render(1, false);
    const RgbaImage shown = screen.read();
    const double drawn = skyView.drawnArea;
    EXPECT_TRUE(testsupport::near(shown.at(600, 250), {0x30, 0x60, 0xc0, 255})) << testsupport::describe(shown.at(600, 250));
    skyView.farBackground->opaque = false;
    screen.target(1080, 416, {0, 0, 0, 255});
    skyView.render(1, false);
    EXPECT_TRUE(shown.rgba == screen.read().rgba);
    EXPECT_EQ(skyView.drawnArea - drawn, 700 * 416) << "the fill, drawn only under a picture that lets it show";
}

// A still view's backdrop is kept after its second frame and copied at the
// frames after it; the middle background's opaque rows are copied, not
// blended, and the far background is left out under them. Drawn into a
// window of twice the stage's size, as the game draws, every frame must be
// the one drawn plainly: also between two steps, and where an edge falls on
// a row of pixel centres, which a kept backdrop would place otherwise.
TEST_P(LevelViewDrawing, ACachedBackdropAndTheOpaqueRowsChangeNoPixel) {
    std::map<std::string, std::string> files = flatGame(60);
    constexpr int kWidth = 760, kHeight = 416;
    std::vector<uint8_t> sky(size_t(kWidth) * kHeight * 4), hills(sky.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &sky[(size_t(y) * kWidth + size_t(x)) * 4];
            p[0] = uint8_t(x / 3);
            p[1] = uint8_t(80 + y / 3);
            p[2] = 200;
            p[3] = 255;
            // Clear above row 150, holes down to row 250, opaque below.
            uint8_t* q = &hills[(size_t(y) * kWidth + size_t(x)) * 4];
            q[0] = uint8_t(30 + y / 3);
            q[1] = uint8_t(x * 7);
            q[2] = 50;
            q[3] = y < 150 ? 0 : y == 150 ? 128 : y <= 250 && x % 7 == 0 ? 0 : 255;
        }
    files["sheets/1x/tilesheet1_bg.png"] = testsupport::rgbaPng(kWidth, kHeight, sky);
    files["sheets/1x/tilesheet1_mg.png"] = testsupport::rgbaPng(kWidth, kHeight, hills);
    std::string& index = files["sheets/index.txt"];
    index.replace(index.find("tilesheet1_bg 0 0 bitmap 704 32"), 31, "tilesheet1_bg 0 0 bitmap 760 416");
    index.replace(index.find("tilesheet1_mg 0 0 bitmap 768 64"), 31, "tilesheet1_mg 0 0 bitmap 760 416");
    testsupport::OffscreenRenderer window{GetParam(), 1400, 832};
    ASSERT_TRUE(window);
    SDL_Renderer* renderer = window.renderer();
    SDL_SetRenderLogicalPresentation(renderer, 700, 416, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    testsupport::DrawnLevel hilly{renderer, files};
    enterRoom(*hilly.game.root, 600, 208);
    dumoGame::LevelView& view = *hilly.game.root->levelView;
    ASSERT_TRUE(view.background && view.farBackground);
    EXPECT_EQ(view.background->opaqueFrom, 252) << "one more row for the filtering";
    const auto frame = [&](bool interpolate) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        view.render(0.5f, interpolate);
        return window.read();
    };
    const bool opengl = std::string(GetParam()) == "opengl";
    dumoGame::Camera& camera = *view.camera;
    const struct {
        const char* name;
        double x, y;
        bool interpolate;
        bool cached;  // on OpenGL
    } cases[] = {
        {"on whole units", 600, 208, false, true},
        {"between steps", 611.3, 208.3, true, true},
        {"a row of edges on pixel centres", 617.75, 200.25, true, false},
        {"scrolled", 900, 208, false, true},
    };
    for (const auto& c : cases) {
        camera.x = camera.previousX = c.x;
        camera.y = camera.previousY = c.y;
        // Drawn plainly: every layer whole, nothing kept.
        const float opaqueFrom = view.background->opaqueFrom;
        view.background->opaqueFrom = kHeight;
        view.backdropShown = {};
        const RgbaImage plain = frame(c.interpolate);
        const double plainArea = view.drawnArea;
        view.background->opaqueFrom = opaqueFrom;
        view.backdropShown = {};
        EXPECT_TRUE(frame(c.interpolate).rgba == plain.rgba) << c.name << ": the opaque rows apart";
        if (opengl) {
            EXPECT_LT(view.drawnArea, plainArea) << c.name << ": the far background left out under them";
        }
        EXPECT_TRUE(frame(c.interpolate).rgba == plain.rgba) << c.name << ": the backdrop kept";
        EXPECT_TRUE(frame(c.interpolate).rgba == plain.rgba) << c.name << ": the backdrop copied";
        EXPECT_EQ(view.backdropValid, opengl && c.cached) << c.name;
    }
}

// What the shell asks before drawing a frame again between two steps:
// whether anything drawn lay between its previous and current place.
TEST_P(LevelViewDrawing, AFrameSaysWhetherItLayBetweenTwoSteps) {
    enterRoom(*game.root, 600, 400);
    dumoGame::LevelView& view = *game.root->levelView;
    dumoGame::Camera& camera = *view.camera;
    const struct {
        const char* name;
        double cameraMove;
        bool interpolate;
        bool between;
    } cases[] = {
        {"nothing moved", 0, true, false},
        {"the camera moved", 12, true, true},
        {"the camera moved, drawn where it is", 12, false, false},
    };
    for (const auto& c : cases) {
        camera.previousX = camera.x;
        camera.x += c.cameraMove;
        screen.target(1080, 416, {0, 0, 0, 255});
        view.render(0.5f, c.interpolate);
        EXPECT_EQ(view.interpolatedLastFrame, c.between) << c.name;
    }
    // An actor between its previous and current place, asked for by the drawing.
    camera.previousX = camera.x;
    view.render(0.5f, true);
    ASSERT_FALSE(view.interpolatedLastFrame);
    view.interpolating = true;
    dumoGame::models::Character actor(game.root.get());
    actor.prevX = 100;
    actor.x = 104;
    EXPECT_EQ(view.interpolatedX(&actor), 100 + 4 * view.alpha);
    EXPECT_TRUE(view.interpolatedLastFrame);
    view.interpolating = false;
}

// The window of visible tiles that the game logic reads (for what is on
// screen) moves with every step of the camera, and a frame drawn between two
// steps, at any point between them and widened or not, leaves it as the
// camera's last step left it: a step sees the same window however many
// frames were drawn before it.
TEST_P(LevelViewDrawing, TheLogicsWindowFollowsTheCameraAndNoFrameMovesIt) {
    enterRoom(*game.root, 600, 400);
    dumoGame::LevelView& view = *game.root->levelView;
    dumoGame::Camera& camera = *view.camera;
    const auto window = [&view] {
        return std::vector<double>{view.scrollX, view.scrollY, view.firstCol, view.lastCol, view.firstRow,
                                   view.lastRow, view.viewWidth};
    };
    const struct {
        const char* name;
        double towardX;
        float alpha;
        bool interpolate;
        double widescreenExtra;
    } cases[] = {
        {"a quarter between", 900, 0.25f, true, 0},
        {"three quarters between, widened", 1000, 0.75f, true, 190},
        {"drawn where it is", 1100, 1, false, 0},
        {"the camera at rest", 1100, 0.5f, true, 120},
    };
    for (const auto& c : cases) {
        camera.previousX = camera.x;
        camera.previousY = camera.y;
        camera.follow(c.towardX, 400, true, false);
        // The window of the camera's step: 11 tiles left and 6 up of its centre.
        const std::vector<double> stepped = {std::floor(camera.x - 352), std::floor(camera.y - 192),
                                             std::floor(std::floor(camera.x - 352) / 32),
                                             std::floor(std::floor(camera.x - 352) / 32) + 23,
                                             std::floor(std::floor(camera.y - 192) / 32),
                                             std::floor(std::floor(camera.y - 192) / 32) + 13, 700};
        EXPECT_EQ(window(), stepped) << c.name;
        screen.target(1080, 416, {0, 0, 0, 255});
        view.widescreenExtra = c.widescreenExtra;
        view.render(c.alpha, c.interpolate);
        EXPECT_EQ(window(), stepped) << c.name;
    }
}

TEST_P(LevelViewDrawing, ANarrowRoomIsCentredInTheWidenedView) {
    testsupport::DrawnLevel narrow{screen.renderer(), flatGame(20)};
    enterRoom(*narrow.game.root, 100, 400);
    screen.target(1080, 416, {0, 0, 0, 255});
    dumoGame::LevelView& view = *narrow.game.root->levelView;
    view.widescreenExtra = 190;
    view.render(1, false);
    const RgbaImage image = screen.read();
    // scrollX is (640 - 1080) / 2 = -220: the room starts 220 units in.
    EXPECT_EQ(view.widescreenOffset, 220);
    EXPECT_TRUE(testsupport::near(image.at(225, 330), testsupport::kTileOneColour));
    EXPECT_FALSE(testsupport::near(image.at(215, 330), testsupport::kTileOneColour));
    EXPECT_FALSE(testsupport::near(image.at(865, 330), testsupport::kTileOneColour) ||
                 testsupport::near(image.at(865, 330), testsupport::kTileTwoColour));
}

TEST_P(LevelViewDrawing, TheOutWipeCoversTheRoomFromTheLeft) {
    enterRoom(*game.root, 600, 400);
    dumoGame::LevelView& view = *game.root->levelView;
    view.startTransition("out");
    // The 100-unit picture starts just left of the view and crosses it in ceil(800 / 64) ticks.
    EXPECT_EQ(view.transitionX, -100);
    for (int tick = 0; tick < 6; ++tick) view.updateTransition();
    EXPECT_EQ(view.transitionX, 284);
    const RgbaImage image = draw(0);
    EXPECT_TRUE(testsupport::near(image.at(100, 100), {0, 0, 0, 255})) << "covered";
    EXPECT_TRUE(testsupport::near(image.at(300, 100), testsupport::kWipeColour)) << "the wipe";
    EXPECT_TRUE(testsupport::near(image.at(500, 100), {255, 204, 0, 255})) << "still open";
    int ticks = 6;
    while (view.transitionOut && ticks < 100) {
        view.updateTransition();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13);
}

// A digest pass leaves the target as it was and the frame drawn before
// counted as it was; two passes over the same view agree, and a view moved
// by a tenth of a unit differs.
TEST_P(LevelViewDrawing, ADigestPassDrawsNothing) {
    enterRoom(*game.root, 600, 400);
    dumoGame::LevelView& view = *game.root->levelView;
    view.whiteFlash = true;
    view.render(1, false);
    const double drawn = view.drawnArea;
    const auto digestOf = [&view](bool interpolate) {
        engine::FrameDigest digest;
        view.render(0.5f, interpolate, &digest);
        return digest.value();
    };
    view.camera->x = view.camera->previousX = std::floor(view.camera->x) + 0.1;
    screen.target(1080, 416, {10, 20, 30, 255});
    view.whiteFlash = true;
    const uint64_t first = digestOf(false);
    const RgbaImage after = screen.read();
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            ASSERT_EQ(after.at(x, y), (std::array<uint8_t, 4>{10, 20, 30, 255})) << x << "," << y;
    EXPECT_EQ(view.drawnArea, drawn);
    EXPECT_TRUE(view.whiteFlash);
    EXPECT_EQ(digestOf(false), first);
    const uint64_t halfway = digestOf(true);
    view.camera->x += 0.2;
    EXPECT_EQ(digestOf(false), first) << "drawn where the camera is, on whole units";
    EXPECT_NE(digestOf(true), halfway) << "drawn between the two places";
}

// The in-wipe's black fill, from its edge to the view's right edge, with the
// edge from numbers past any target: from far left of the view it covers the
// view; from minus infinity, a place SDL has no pixels for, it draws nothing.
TEST_P(LevelViewDrawing, AFillFromBeyondAnyTargetCoversTheViewAndAnInfiniteOneDrawsNothing) {
    enterRoom(*game.root, 600, 400);
    dumoGame::LevelView& view = *game.root->levelView;
    view.transitionIn = true;
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double previous, now;
        bool covered;
    } cases[] = {
        {"from far left", -1e12, -1e12, true},
        {"from minus infinity", 0, -infinity, false},
    };
    for (const auto& c : cases) {
        view.previousTransitionX = c.previous;
        view.transitionX = c.now;
        const RgbaImage image = draw(0);
        for (const int x : {5, 350, 695})
            EXPECT_EQ(testsupport::near(image.at(x, 100), {0, 0, 0, 255}), c.covered) << c.name << " at " << x;
    }
}

TEST_P(LevelViewDrawing, AQuadIsABandOfItsThickness) {
    screen.target(40, 20, {0, 0, 0, 255});
    const RgbaImage image = drawOnly([](dumoGame::LevelView& view) { view.drawQuad(5, 10, 15, 10, 4, 0xff0000); });
    EXPECT_TRUE(testsupport::near(image.at(10, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::near(image.at(10, 11), {255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::near(image.at(10, 6), {0, 0, 0, 255}));
    EXPECT_TRUE(testsupport::near(image.at(10, 13), {0, 0, 0, 255}));
    EXPECT_TRUE(testsupport::near(image.at(3, 10), {0, 0, 0, 255}));
    // A band without length draws nothing.
    const RgbaImage none = drawOnly([](dumoGame::LevelView& view) { view.drawQuad(20, 5, 20, 5, 4, 0xff0000); });
    EXPECT_TRUE(testsupport::near(none.at(20, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(game.root->levelView->frameList.parts.empty());
}

// Whether any pixel of the 3 x 3 square around (x, y) is black.
bool blackNear(const RgbaImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (testsupport::near(image.at(x + dx, y + dy), {0, 0, 0, 255})) return true;
    return false;
}

TEST_P(LevelViewDrawing, ARopeIsStraightWhenTautAndSagsWhenSlack) {
    // From (5, 5) to (35, 25): 36 pixels apart. The straight line crosses x 20
    // at y 15; the slack curve, pulled toward the lower end's height, at y 20.
    screen.target(40, 30, {255, 255, 255, 255});
    RgbaImage image = drawOnly([](dumoGame::LevelView& view) { view.drawRope(5, 5, 35, 25, 30); });
    EXPECT_TRUE(blackNear(image, 20, 15));
    EXPECT_FALSE(blackNear(image, 20, 20));

    screen.target(40, 30, {255, 255, 255, 255});
    image = drawOnly([](dumoGame::LevelView& view) { view.drawRope(5, 5, 35, 25, 100); });
    EXPECT_TRUE(blackNear(image, 20, 20));
    EXPECT_FALSE(blackNear(image, 20, 15));
    EXPECT_TRUE(blackNear(image, 34, 25)) << "the curve reaches the far end";
}

// Every kind of part a frame holds, put into a frame of nothing else in two
// ways that draw different pixels, gives two digests, and the same way twice
// the same digest: whatever kinds of part a layer puts into the frame, the
// digest tells its frames apart as the drawing does.
TEST_P(LevelViewDrawing, EveryKindOfPartIsDigestedAsItIsDrawn) {
    enterRoom(*game.root, 600, 400);
    dumoGame::GameRoot& root = *game.root;
    dumoGame::LevelView& view = *root.levelView;
    ASSERT_TRUE(view.tileSheet);
    // The clips' shapes drawn, as in the game.
    shapes.init(screen.renderer(), game.gameDir().string(), 2);
    root.shapes = &shapes;
    view.startDeathIris(700, 300);
    ASSERT_TRUE(view.irisClip);
    ASSERT_TRUE(root.hud && root.hud->hudClip);
    std::vector<dumoGame::FramePart>& parts = view.frameList.parts;
    std::vector<double>& cell = root.dataManager->currentRoom->tileArray[10][8];
    const auto fill = [&](SDL_Color colour) {
        parts.push_back(dumoGame::FillPart{0, 0, 700, 416, colour, SDL_BLENDMODE_NONE});
    };
    const struct {
        const char* name;
        std::function<void(bool)> put;  // the one way or the other
    } cases[] = {
        {"a sheet's region",
         [&](bool other) {
             parts.push_back(dumoGame::SheetPart{view.tileSheet, 32, 0, 32, 32, other ? 140.0f : 100.0f, 100});
         }},
        {"a fill", [&](bool other) { fill(other ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255}); }},
        {"a band", [&](bool other) { view.drawQuad(10, other ? 60 : 20, 200, 20, 4, 0xff0000); }},
        {"the rows a fill is cut to",
         [&](bool other) {
             parts.push_back(dumoGame::RowsPart{true, {0, other ? 200 : 100, 700, 20}});
             fill({255, 0, 0, 255});
             parts.push_back(dumoGame::RowsPart{});
         }},
        {"the tile layer's cells",
         [&](bool other) {
             cell = {other ? 2.0 : 1.0};
             parts.push_back(dumoGame::TileLayerPart{});
             parts.push_back(dumoGame::TileLayerShownPart{});
         }},
        {"the tile layer shown or not",
         [&](bool other) {
             cell = {1};
             parts.push_back(dumoGame::TileLayerPart{});
             if (other) parts.push_back(dumoGame::TileLayerShownPart{});
         }},
        {"the iris",
         [&](bool other) {
             engine::Affine at;
             at.tx = other ? 300 : 100;
             at.ty = 200;
             parts.push_back(dumoGame::ClipPart{view.irisClip.get(), at});
         }},
        {"the HUD shown or hidden",
         [&](bool other) {
             root.hud->hudClip->visible = !other;
             parts.push_back(dumoGame::HudPart{root.hud.get(), 0});
         }},
    };
    std::set<size_t> kinds;
    for (const auto& c : cases) {
        const auto put = [&](bool other) {
            return [&c, other](dumoGame::LevelView&) { c.put(other); };
        };
        const auto digestOf = [&](bool other) {
            view.frameList.clear();
            c.put(other);
            for (const dumoGame::FramePart& part : parts) kinds.insert(part.index());
            engine::FrameDigest digest;
            view.digestFrame(digest);
            return digest.value();
        };
        // A grey ground, on which the iris's black bands show.
        screen.target(700, 416, {128, 128, 128, 255});
        const RgbaImage one = drawOnly(put(false));
        screen.target(700, 416, {128, 128, 128, 255});
        const RgbaImage other = drawOnly(put(true));
        ASSERT_FALSE(one.rgba == other.rgba) << c.name << ": the two ways draw alike";
        EXPECT_NE(digestOf(false), digestOf(true)) << c.name;
        EXPECT_EQ(digestOf(false), digestOf(false)) << c.name;
    }
    EXPECT_EQ(kinds.size(), std::variant_size_v<dumoGame::FramePart>) << "a case for every kind of part";
}

// The budget has room for the tile sheet's texture but not for the layer
// its tiles come from: the tile layer is built with holes, and is built
// again, with the tiles, once the layer can be read.
TEST_P(LevelViewDrawing, RefusedTilesAreDrawnOnceTheBudgetHasRoom) {
    const size_t row = engine::pixelBytes(engine::TileAtlas::kColumns * 32, 32);
    const size_t hold = size_t(64) << 20;
    const testsupport::LogCapture quiet;
    engine::MemoryBudget budget(hold + row, 1);
    engine::MemoryBudget::Charge held = budget.charge(hold, "the test");
    engine::SheetStore sheets(&budget);
    LoadedGame squeezed(flatGame(40), true, screen.renderer(), &sheets);
    enterRoom(*squeezed.root, 600, 400);
    dumoGame::LevelView& view = *squeezed.root->levelView;
    ASSERT_NE(view.tileSheet, nullptr);
    ASSERT_NE(view.tileSheet->texture, nullptr) << "the texture fits";
    const auto drawn = [&] {
        screen.target(700, 416, {0, 0, 0, 255});
        view.render(1, false);
        return screen.read();
    };
    // Tile 1 at column 8, row 10, at the corner (248, 0).
    const int x = 256 - 248 + 5, y = 330;
    const RgbaImage without = drawn();
    EXPECT_TRUE(testsupport::near(without.at(x, y), {255, 204, 0, 255})) << testsupport::describe(without.at(x, y));
    EXPECT_TRUE(view.tileLayerHoles);
    EXPECT_TRUE(drawn().rgba == without.rgba) << "nothing more while there is no room";

    held.release();
    const RgbaImage with = drawn();
    EXPECT_TRUE(testsupport::near(with.at(x, y), testsupport::kTileOneColour)) << testsupport::describe(with.at(x, y));
    EXPECT_FALSE(view.tileLayerHoles);
}

INSTANTIATE_TEST_SUITE_P(Renderers, LevelViewDrawing, testing::ValuesIn(testsupport::kRendererNames),
                         testsupport::rendererName);

}  // namespace
