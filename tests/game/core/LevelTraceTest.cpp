#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "Camera.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "LevelTrace.h"
#include "LoadedGame.h"
#include "PlayState.h"

namespace {

TEST(LevelTrace, TheFirstStepListsTheRoomsDoorsAndLaddersThenEveryStepTheCamera) {
    testsupport::LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    // Without a player: the room's lines and the camera's only.
    root.player.reset();
    root.dataManager->setupLevelScreens(0);
    root.dataManager->setCurrentRoom(0);
    root.camera->x = 400.4;
    root.camera->y = 300;

    const std::vector<std::string> first = dumoGame::levelTrace(root, 1);
    const std::vector<std::string> expected{"DOOR 3 1 1 2 0 0 ", "LADDERS ", "CAM 400,300"};
    EXPECT_EQ(first, expected);

    root.playState->panning = true;
    EXPECT_EQ(dumoGame::levelTrace(root, 2), std::vector<std::string>{"CAM 400,300 pan"});
}

}  // namespace
