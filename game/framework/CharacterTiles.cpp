// The tile probes of the actors' physics: which tiles a body touches at a
// trial position, and the ladder under the feet.

#include <cmath>

#include "Character.h"
#include "GameRoot.h"
#include "TileManager.h"

namespace dumoGame::models {

namespace {

constexpr double kTile = 32;

bool isCollision(const TileManager& tiles, double col, double row) { return tiles.getTile(col, row, "collision") != 0; }

}  // namespace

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

    const TileManager* tiles = root ? root->tileManager.get() : nullptr;
    if (!tiles) return;
    solidHeadLeft = isCollision(*tiles, leftCol, topRow);
    solidFeetLeft = isCollision(*tiles, leftCol, bottomRow);
    solidHeadRight = isCollision(*tiles, rightCol, topRow);
    solidFeetRight = isCollision(*tiles, rightCol, bottomRow);
    solidLowerMidLeft = isCollision(*tiles, leftCol, lowerMidRow);
    solidLowerMidRight = isCollision(*tiles, rightCol, lowerMidRow);
    solidUpperMidLeft = isCollision(*tiles, leftCol, upperMidRow);
    solidUpperMidRight = isCollision(*tiles, rightCol, upperMidRow);
    slopeUnderLeft = tiles->getTile(leftCol, bottomRow, "slope");
    slopeUnderRight = tiles->getTile(rightCol, bottomRow, "slope");
    slopeAboveLeft = tiles->getTile(leftCol, bottomRow - 1, "slope");
    slopeAboveRight = tiles->getTile(rightCol, bottomRow - 1, "slope");
}

bool Character::isLadderBelow() {
    const TileManager* tiles = root ? root->tileManager.get() : nullptr;
    return tiles && !airborne && tiles->getTile(col, bottomRow + 1, "ladder") != 0;
}

}  // namespace dumoGame::models
