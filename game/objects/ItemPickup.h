#pragma once
// What the item classes share: the look that init gives an item, and the
// steps of a pick-up (score, pop-up, sound, removal).

#include <string>
#include <vector>

#include "GameItem.h"
#include "Rect.h"

namespace dumoGame::models::items {

// An item's sheet, name field, points, picture geometry, hit box and cycles.
struct ItemLook {
    std::string sheetName;
    std::string name;  // "_" + the type name
    double points = 10;
    double cellWidth = 32;
    double cellHeight = 32;
    double sheetColumns = 1;
    double cellCenterX = 16;  // the cell's centre
    double cellCenterY = 16;
    double anchorX = 16;  // the item's position in the cell
    double anchorY = 16;
    Rect hitBox{.x = -12, .y = -12, .width = 24, .height = 24};
    std::vector<double> animFrames;
    std::vector<double> flickerFrames;
};

// The frames first .. last.
std::vector<double> frameRange(double first, double last);

// Sets what every item class's init sets: the look, the body of a still item
// (no speed, no gravity), value 1 and the flag that writes the item back.
void applyLook(GameItem& item, const ItemLook& look);

// The pop-up above the player and the sound, once, at the default volume.
void showPickUp(GameItem& item, const std::string& effectClass, const std::string& sound);

// A special item: counted, scored, shown, heard, and gone.
void collectSpecialItem(GameItem& item, const std::string& effectClass);

}  // namespace dumoGame::models::items
