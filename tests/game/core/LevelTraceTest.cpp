/*
 * Gives a loaded game fixed player and camera values and compares the text lines traced for two
 * steps. Step 1 puts the room's doors and ladders before the player's and camera's lines; step 2
 * gives those last two alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "LevelTrace.h"
#include "LoadedGame.h"
#include "PlayState.h"

namespace {

TEST(LevelTrace, TheFirstStepListsTheRoomsDoorsAndLaddersThenEveryStepThePlayerAndTheCamera) {
    testsupport::LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    root.dataManager->setupLevelScreens(0);
    root.dataManager->setCurrentRoom(0);
    // Traced as 400: the camera's line shows whole numbers, while the player's 100.5 keeps its
    // decimal.
    root.camera->x = 400.4;
    root.camera->y = 300;

    dumoGame::models::characters::CustomerChar& player = *root.player;
    player.x = 100.5;
    player.y = 209;
    player.col = 3;
    player.row = 6;
    const std::string cycles = player.cycleName + "/" + player.footCycleName;

    const std::vector<std::string> first = dumoGame::levelTrace(root, 1);
    const std::vector<std::string> expected{"DOOR 3 1 1 2 1 0 ", "LADDERS ",
                                            "T 1 room 0 x 100.5 y 209.0 tile 3,6 hp 3 $0 pts 0 sp 0 " + cycles,
                                            "CAM 400,300"};
    EXPECT_EQ(first, expected);

    // Each flag adds a word at the end of its own line: pan for the camera, jump for the player.
    root.playState->panning = true;
    player.airborne = true;
    const std::vector<std::string> second{"T 2 room 0 x 100.5 y 209.0 tile 3,6 hp 3 $0 pts 0 sp 0 " + cycles + " jump",
                                          "CAM 400,300 pan"};
    EXPECT_EQ(dumoGame::levelTrace(root, 2), second);
}

}  // namespace
