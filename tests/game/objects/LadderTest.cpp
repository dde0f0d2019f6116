// The ladder in a room of 24 x 13 tiles with its floor at row 11 and no
// ladder tiles of its own: the object writes the column the player climbs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CustomerChar.h"
#include "GameRoot.h"
#include "LevelSteps.h"
#include "ObjectRoom.h"
#include "PlayState.h"
#include "TileManager.h"

namespace {

using testsupport::ObjectRoom;

// The rows of the column, top to bottom, that hold a ladder tile.
std::vector<double> ladderRows(const dumoGame::GameRoot& root, double col) {
    std::vector<double> rows;
    for (double row = 0; row < 13; ++row)
        if (root.tileManager->getTile(col, row, "ladder") == 1) rows.push_back(row);
    return rows;
}

// Each ladder placed on row 10 reaches up from there by its height; one
// without a height is 5 high, and a height that is no number writes nothing.
TEST(Ladder, ALadderWritesItsColumnUpFromItsTile) {
    ObjectRoom room("3,4,10,0,7|3,8,10,0,1|3,12,10,0|3,16,10,0,'tall'|3,20,10,0,0");
    const dumoGame::GameRoot& root = room.root;
    EXPECT_EQ(ladderRows(root, 4), (std::vector<double>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ladderRows(root, 8), (std::vector<double>{10}));
    EXPECT_EQ(ladderRows(root, 12), (std::vector<double>{6, 7, 8, 9, 10}));
    EXPECT_EQ(ladderRows(root, 16), (std::vector<double>{}));
    EXPECT_EQ(ladderRows(root, 20), (std::vector<double>{}));
    // Only the ladder's own column.
    for (const double col : {3.0, 5.0, 7.0, 9.0, 11.0, 13.0}) EXPECT_EQ(ladderRows(root, col), (std::vector<double>{}));
}

// The player standing at the foot of the column holds up: with the ladder it
// climbs to the top of it; without, the same room and the same input leave it
// on the floor.
TEST(Ladder, ALadderLetsThePlayerClimbWhereTheTilesHadNone) {
    for (const bool withLadder : {true, false}) {
        SCOPED_TRACE(withLadder ? "with the ladder" : "without");
        ObjectRoom room(withLadder ? "3,10,10,0,7" : "");
        dumoGame::GameRoot& root = room.root;
        auto& player = *root.player;
        player.placeAt(10, 10, false, true);
        testsupport::playSteps(root, 5);
        const double floorY = player.y;
        ASSERT_FALSE(player.airborne);

        root.playState->inputUp = true;
        testsupport::playSteps(root, 1);
        EXPECT_EQ(player.onLadder, withLadder);
        int steps = 1;
        while (player.onLadder && steps < 120) {
            testsupport::playSteps(root, 1);
            ++steps;
        }
        if (withLadder) {
            // Seven tiles of ladder, rows 4 to 10: the player climbs up off its top.
            EXPECT_LT(player.y, floorY - 5 * 32) << "after " << steps << " steps";
            EXPECT_EQ(player.col, 10);
        } else {
            EXPECT_EQ(player.y, floorY);
            EXPECT_FALSE(player.airborne);
        }
    }
}

}  // namespace
