// The tile probes of the actors' physics: which tiles a body touches at a
// trial position, and what the actor stands on (thru-blocks, ladders, a
// level object that carries it).

#include <cmath>
#include <string>

#include "ActorTiles.h"
#include "Character.h"
#include "DataManager.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "Room.h"
#include "SoundManager.h"
#include "TileManager.h"

namespace dumoGame::models {

namespace actortiles {

double tileAt(const GameRoot* root, double col, double row, data::TileKind kind) {
    const TileManager* tiles = root ? root->tileManager.get() : nullptr;
    return tiles ? tiles->getTile(col, row, kind) : 0;
}

std::optional<RoomSize> currentRoomSize(const GameRoot* root) {
    const data::Room* room = root && root->dataManager ? root->dataManager->currentRoom : nullptr;
    if (!room) return std::nullopt;
    const auto& grid = room->tileArray;
    const double columns = grid.empty() ? 0 : static_cast<double>(grid.front().size());
    return RoomSize{columns * kTile, static_cast<double>(grid.size()) * kTile};
}

double risingSide(double slopeKind) {
    if (slopeKind == 1 || slopeKind == 3 || slopeKind == 4 || slopeKind == 7 || slopeKind == 8) return 1;
    if (slopeKind == 2 || slopeKind == 5 || slopeKind == 6 || slopeKind == 9 || slopeKind == 10) return -1;
    return 0;
}

void playCrawlSound(GameRoot* root) {
    if (root && root->soundManager) root->soundManager->playSound("crawlgap.wav", false);
}

}  // namespace actortiles

using namespace actortiles;

void Character::sampleTiles(double atX, double atY) {
    bottomRow = std::floor((atY + feetOffset - 1) / kTile);
    const double feetTop = std::floor((atY - feetOffset) / kTile);
    if (ducking && (canCrawl || riding)) {
        topRow = feetTop;
        headRow = std::floor((atY - headHeight) / kTile);
        if (feetTop > headRow && feetTop - headRow > 1) midRow = feetTop - 1;
    } else {
        topRow = headRow = midRow = std::floor((atY - headHeight) / kTile);
    }
    leftCol = std::floor((atX - halfWidth) / kTile);
    rightCol = std::floor((atX + halfWidth * widthInTiles - 1) / kTile);
    if (bottomRow != topRow) {
        lowerMidRow = bottomRow - 1;
        upperMidRow = topRow + 1;
    } else {
        lowerMidRow = upperMidRow = bottomRow;
    }
    if (upperMidRow >= bottomRow) upperMidRow = topRow;

    // The cells of the last sample, in the same step and with the grid
    // unchanged since: its lookups stand. Moves sample the same body at the
    // same place again and again (a trial, the landing, the ledge test).
    const TileManager* tiles = root ? root->tileManager.get() : nullptr;
    const SampledCells cells{tiles, tiles ? tiles->lookupsVersion() : 0, leftCol, rightCol, topRow, bottomRow,
                             lowerMidRow, upperMidRow};
    if (cells.version != 0 && cells == sampled_) return;
    sampled_ = cells;

    // A body a tile wide or high has corners in the same cells: each cell is
    // asked once.
    const auto side = [this](double c, bool& head, bool& feet, bool& lowerMid, bool& upperMid) {
        head = isSolid(root, c, topRow);
        feet = bottomRow == topRow ? head : isSolid(root, c, bottomRow);
        lowerMid = lowerMidRow == bottomRow ? feet : lowerMidRow == topRow ? head : isSolid(root, c, lowerMidRow);
        if (upperMidRow == topRow)
            upperMid = head;
        else if (upperMidRow == bottomRow)
            upperMid = feet;
        else if (upperMidRow == lowerMidRow)
            upperMid = lowerMid;
        else
            upperMid = isSolid(root, c, upperMidRow);
    };
    side(leftCol, solidHeadLeft, solidFeetLeft, solidLowerMidLeft, solidUpperMidLeft);
    if (rightCol == leftCol) {
        solidHeadRight = solidHeadLeft;
        solidFeetRight = solidFeetLeft;
        solidLowerMidRight = solidLowerMidLeft;
        solidUpperMidRight = solidUpperMidLeft;
    } else {
        side(rightCol, solidHeadRight, solidFeetRight, solidLowerMidRight, solidUpperMidRight);
    }
    slopeUnderLeft = tileAt(root, leftCol, bottomRow, data::TileKind::slope);
    slopeUnderRight = rightCol == leftCol ? slopeUnderLeft : tileAt(root, rightCol, bottomRow, data::TileKind::slope);
    slopeAboveLeft = tileAt(root, leftCol, bottomRow - 1, data::TileKind::slope);
    slopeAboveRight =
        rightCol == leftCol ? slopeAboveLeft : tileAt(root, rightCol, bottomRow - 1, data::TileKind::slope);
}

bool Character::isOnThruBlock() {
    if (!isThruBlock(root, leftCol, bottomRow) && !isThruBlock(root, rightCol, bottomRow)) return false;
    // A thru-block in the actor's own row is one it is passing through.
    if (bottomRow == row) return false;
    if (!onLadder) return true;
    // A climber goes down through the block while the ladder continues below it.
    return !(tileAt(root, col, bottomRow + 1, data::TileKind::ladder) != 0 && !airborne);
}

bool Character::isBlockedByThruBlock(double dir) {
    const bool under = (dir == -1 && isThruBlock(root, leftCol, bottomRow)) ||
                       (dir == 1 && isThruBlock(root, rightCol, bottomRow));
    return under && bottomRow != row;
}

bool Character::isLadderBelow() { return !airborne && tileAt(root, col, bottomRow + 1, data::TileKind::ladder) != 0; }

bool Character::checkStandingObject(double) {
    if (!riding || !ridingObject || !ridingObject->carriesRider(this)) return false;
    wallJumpNoCut = false;
    wallJumpPush = false;
    return true;
}

}  // namespace dumoGame::models
