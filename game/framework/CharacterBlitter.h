#pragma once
// Bakes a customer's sprite sheets at run time: builds the weapon type's
// puppet dressed with the customer's parts and renders it pose by pose, each
// pose twice (mirrored above, as drawn below), into render-target sheets.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "SheetStore.h"
#include "Transform.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::managers {

class CharacterBlitter {
public:
    explicit CharacterBlitter(GameRoot* gameRoot);
    CharacterBlitter(const CharacterBlitter&) = delete;
    CharacterBlitter& operator=(const CharacterBlitter&) = delete;
    // Deletes the puppets and the sheet textures it still holds.
    ~CharacterBlitter();

    // Deletes the puppets and destroys the three sheet textures.
    void releaseTextures();
    // The whole bake, within the call: torso, front shoe and back shoe for the
    // player; the torso of the named customer alone for a caged bake.
    void createPlayerSprite(const std::function<void()>& whenDone, bool cagedBake, const std::string& customerName);

    // What the readers of a finished bake use. The sheets own their textures,
    // each charged to the memory budget (for good: a bake is not made again).
    engine::Sheet torsoSheet;
    engine::MemoryBudget::Charge torsoCharge;
    double torsoColumns = 1;
    double torsoCellWidth = 1;
    double torsoCellHeight = 1;
    double torsoCopyHeight = 1;  // height of one copy of the torso cells
    double footCellCenterX = 1;
    double footCellCenterY = 1;
    double footAnchorX = 1;
    double footAnchorY = 1;
    double footLeftOffset = 0;   // shoe cell's left edge to the centre point, as drawn
    double footRightOffset = 0;  // the same in the mirrored copy
    double torsoLeftDelta = 0;
    double torsoRightDelta = 0;
    double torsoTopDelta = 0;
    engine::Sheet frontShoeSheet;
    engine::MemoryBudget::Charge frontShoeCharge;
    engine::Sheet backShoeSheet;
    engine::MemoryBudget::Charge backShoeCharge;
    double footColumns = 1;
    double footCellWidth = 1;
    double footCellHeight = 1;
    double footCopyHeight = 1;
    // The bytes of the sheets of the last bake that the memory budget had
    // no room for: they are not drawn, and the bake is made again once
    // there is room (GameRoot::bakeWhatWasRefused).
    size_t refusedBytes = 0;

    // Working state of a bake.
    std::string customerId = "Marty";
    double outfit = 1;
    bool caged = false;
    GameRoot* root;
    std::vector<std::unique_ptr<engine::MovieClip>> puppets;
    double puppetCount = 5;
    double scale = 0.27;  // puppet units to sheet units
    double maxSheetWidth = 8191;
    std::string phase = "torso";  // "torso", "front_shoe" or "back_shoe"
    double nextIndex = 1;         // 1-based entry of frameList that puppet 0 draws next
    double frameCount = 0;
    std::vector<double> frameList;  // timeline frames to bake, in cell order
    double cellWidth = 0;
    double cellHeight = 0;
    double originX = 0;
    double originY = 0;
    engine::Affine drawMatrix;    // unmirrored cells, once a phase is set up
    engine::Affine mirrorMatrix;  // mirrored cells
    double columns = 0;
    std::function<void()> onDone;
    bool done = false;
    bool targetSet = false;                // the phase's sheet is the render target
    SDL_Texture* targetBefore = nullptr;  // the target to give back when the phase ends

private:
    void setupModel();
    void setupModelForPhase();
    // The customer's frame list: a base list, its own list, the common list, its skill's list.
    void buildFrameList();
    void blitStep();
    // A sheet with a cleared render-target texture, charged through `charge`.
    engine::Sheet createSheetTexture(double width, double height, engine::MemoryBudget::Charge& charge);
    // Destroys the sheet's texture and makes a new one of that size.
    void replaceSheet(engine::Sheet& sheet, engine::MemoryBudget::Charge& charge, double width, double height);
    // Draws into the current render target, which the caller sets to the sheet.
    void drawPuppet(const engine::Sheet& sheet, engine::MovieClip& puppet, const engine::Affine& matrix);
    // Gives the render target back after a phase's drawing.
    void restoreTarget();
    void finishBlitting();
    // Attaches a clip of the symbol to the puppet's child of that name.
    void dressPart(engine::MovieClip& puppet, const std::string& childName, const std::string& symbolName);
};

// Columns of a sheet of `count` cells `cellWidth` wide: as many as fit in
// `maxWidth`, then spread evenly over the rows that takes; at least one.
double sheetColumns(double cellWidth, double count, double maxWidth);
// Pixels per sheet unit: the shapes' scale, lowered (not below 1) until the
// sheet fits the renderer's largest texture side.
float sheetPixelScale(float vectorScale, double width, double height, double maxSide);

}  // namespace dumoGame::managers
