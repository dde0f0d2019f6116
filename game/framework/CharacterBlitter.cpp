/*
 * Bakes the poses of a dressed customer puppet into sheet textures, one for the torso and one for
 * each shoe, with mirrored cells in the upper half and unmirrored ones in the lower. A bake runs
 * to its end inside createPlayerSprite: the puppets are built once, then blitStep is repeated,
 * drawing poses, advancing the puppets and moving from torso to front shoe to back shoe. A caged
 * bake ends after the torso. The phase, the frame list, the grid and nextIndex are shared by these
 * steps and reset by setupModelForPhase, which needs the phase and the puppets set beforehand.
 */
#include "CharacterBlitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL3/SDL.h>

#include "CustomerDataFile.h"
#include "CustomerFrameLists.h"
#include "CustomerList.h"
#include "CustomerParts.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "UserData.h"

namespace dumoGame::managers {

namespace {

// A bake never takes more steps than this, whatever the state.
constexpr int kMaxSteps = 10000;

// Where a named box of the puppet lies at its present frame, in puppet units.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

// The position comes from the child's placement and the size from its accumulated bounds. A
// missing child gives an all-zero box, and a child without extent keeps its position with size 0,
// which setupModelForPhase takes as a reason to stop the phase.
Box measure(const engine::MovieClip& puppet, const std::string& name) {
    Box box;
    engine::Affine placement;
    if (!puppet.getChildPlacement(name, placement)) return box;
    box.x = placement.tx;
    box.y = placement.ty;
    if (const engine::MovieClip* clip = puppet.getChildByName(name)) {
        // Starts inside out, so that the first real bounds replace these values and an empty clip
        // fails the test below.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        clip->accumulateBounds(placement, minX, minY, maxX, maxY);
        if (maxX > minX) {
            box.width = double(maxX) - double(minX);
            box.height = double(maxY) - double(minY);
        }
    }
    return box;
}

// Which of the puppet's children a phase shows.
bool shownIn(const std::string& phase, bool caged, const std::string& child) {
    // A caged bake has no shoe phases, so its torso sheet must show the shoes as well.
    if (phase == "torso") return child != "foot_bounds" && (caged || (child != "front_shoe" && child != "back_shoe"));
    return child == "foot_bounds" || child == phase;
}

}  // namespace

double sheetColumns(double cellWidth, double count, double maxWidth) {
    // A cell wider than the widest sheet still gets its column.
    double columns = std::max(1.0, std::floor(maxWidth / cellWidth));
    // Narrows the grid to the columns its rows need. With room for 8 columns, 9 cells take 2 rows,
    // and ceil(9 / 2) = 5 columns hold them in the same 2 rows. The count must be above 0, or the
    // division by rows has no meaning; setupModelForPhase returns early for an empty list.
    const double rows = std::ceil(count / columns);
    if (columns > std::ceil(count / rows)) columns = std::ceil(count / rows);
    return columns;
}

float sheetPixelScale(float vectorScale, double width, double height, double maxSide) {
    // Goes down in whole steps: at scale 3 a sheet 3000 wide needs 9000 pixels, so a limit of 8192
    // brings it to 2. The result can still be too large once it is 1 or less, which is why
    // createSheetTexture checks the fit again.
    float s = vectorScale;
    while (s > 1 && (s * width > maxSide || s * height > maxSide)) s -= 1;
    return s;
}

CharacterBlitter::CharacterBlitter(GameRoot* gameRoot) : root(gameRoot) {}

CharacterBlitter::~CharacterBlitter() { releaseTextures(); }

// Must run while the renderer still exists, because SDL frees a renderer's textures along with it.
// The pointers are cleared, so a second call destroys nothing twice.
void CharacterBlitter::releaseTextures() {
    puppets.clear();
    for (engine::Sheet* sheet : {&torsoSheet, &frontShoeSheet, &backShoeSheet}) {
        if (sheet->texture) SDL_DestroyTexture(sheet->texture);
        sheet->texture = nullptr;
    }
    for (engine::MemoryBudget::Charge* charge : {&torsoCharge, &frontShoeCharge, &backShoeCharge}) charge->release();
}

void CharacterBlitter::createPlayerSprite(const std::function<void()>& whenDone, bool cagedBake,
                                          const std::string& customerName) {
    SDL_Log("Start Creating Player Sprite");
    onDone = whenDone;
    // Whoever waits for the bake hears of its end exactly once, also when
    // there is nothing to bake.
    if (!root) {
        finishBlitting();
        return;
    }
    caged = cagedBake;
    // Adds up over the sheets of one bake, so it starts again from 0 here.
    refusedBytes = 0;
    customerId = root->customers->getCustomerId(root->userData->whichCharacter);
    outfit = root->userData->style;
    // Overrides the played customer and style set just above; customerName is ignored in a bake
    // that is not caged. setupModel reads these fields, so they must be final before it runs.
    if (caged) {
        customerId = customerName;
        outfit = 1;
    }
    phase = "torso";
    setupModel();
    setupModelForPhase();
    // The steps run even when the torso could not be set up: they move on to
    // the shoes, or finish a caged bake.
    done = false;
    // A callback that starts another bake runs it to its end inside blitStep, which leaves done
    // true, so this outer loop stops as well.
    for (int step = 0; step < kMaxSteps && !done; ++step) blitStep();
    if (!done) finishBlitting();
}

// Builds puppetCount puppets dressed alike, so that one step can draw several consecutive poses.
// When the body symbol cannot be created the list stays short or empty; blitStep and
// setupModelForPhase allow for that.
void CharacterBlitter::setupModel() {
    puppets.clear();
    const double played = root->userData->whichCharacter;
    const data::CustomerDataFile* customer = root->customers->getCustomer(played);
    const std::string body =
        caged ? "customerTrappedMC" : data::weaponPoseSymbol(root->customers->getWeaponType(played));
    const std::string suffix = data::outfitSuffix(outfit);
    const std::string weapon = "weapon_" + root->customers->getWeaponClip(played, root->userData->style);
    for (double i = 0; i < puppetCount; ++i) {
        std::unique_ptr<engine::MovieClip> puppet = engine::MovieClip::create(root->symbols, body);
        if (!puppet) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "CharacterBlitter: no %s", body.c_str());
            return;
        }
        // Symbol names are put together as customer_, the id, the outfit suffix, an underscore and
        // the part.
        for (const auto& [child, part] : data::kCustomerParts)
            dressPart(*puppet, child, "customer_" + customerId + suffix + "_" + part);
        dressPart(*puppet, "weapon", weapon);
        dressPart(*puppet, "cross_back_weap", weapon);
        if (!caged) {
            if (customer && customer->specialMove == "glide") {
                std::string glider = "glider_" + customer->id;
                // With a glider part of its own, a style above 1 adds its whole number to the
                // name: style 2 turns glider_ plus id into the same name ending in 2, while style
                // 1 adds nothing.
                if (customer->gliderPart && root->userData->style > 1)
                    glider += engine::numberToString(std::trunc(root->userData->style));
                dressPart(*puppet, "glider", glider);
            } else if (engine::MovieClip* holder = puppet->getChildByName("glider")) {
                holder->attach("", engine::MovieClip::createEmpty(root->symbols));
            }
        }
        puppets.push_back(std::move(puppet));
    }
}

void CharacterBlitter::dressPart(engine::MovieClip& puppet, const std::string& childName,
                                 const std::string& symbolName) {
    data::attachFigurePart(root->symbols, puppet, childName, symbolName);
}

// The list depends on the played customer and the caged flag, not on the phase, so position k
// stands for the same pose in the torso sheet and both shoe sheets.
void CharacterBlitter::buildFrameList() {
    frameList = customerFrameList(root->customers->getCustomer(root->userData->whichCharacter), caged);
}

// Lays out the grid of the current phase, replaces its sheet and rewinds the puppets. Failure is
// reported through done: createPlayerSprite clears it after the first setup, while blitStep ends
// the bake on it.
void CharacterBlitter::setupModelForPhase() {
    // Starts one step early, so that the first blitStep draws nothing and just poses the puppets.
    // With 4 puppets the index runs -3, 1, 5 and so on, and drawing begins at 1.
    nextIndex = 1 - puppetCount;
    buildFrameList();
    frameCount = double(frameList.size());
    for (const auto& puppet : puppets)
        puppet->forEachChild([&](const std::string& name, engine::MovieClip* child) {
            child->visible = shownIn(phase, caged, name);
        });
    if (puppets.empty() || frameCount == 0) {
        done = true;
        return;
    }

    const engine::MovieClip& model = *puppets.front();
    const char* boxName = phase == "torso" ? "torso_bounds" : "foot_bounds";
    const Box box = measure(model, boxName);
    // Cell size and origin are whole sheet units. The origin is the box's top left corner relative
    // to the puppet's own origin; blitStep subtracts it to bring the box to the corner of a cell.
    cellWidth = std::ceil(scale * box.width);
    cellHeight = std::ceil(scale * box.height);
    originX = std::floor(scale * box.x);
    originY = std::floor(scale * box.y);
    if (!(cellWidth > 0) || !(cellHeight > 0)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "CharacterBlitter: no %s in the puppet", boxName);
        done = true;
        return;
    }

    const double n = frameCount;
    columns = sheetColumns(cellWidth, n, maxSheetWidth);
    const double rows = std::ceil(n / columns);
    const double sheetWidth = columns * cellWidth;
    const double copyHeight = std::ceil(n / columns) * cellHeight;
    // Room for both copies: 10 poses in 4 columns take 3 rows, so cells 50 high give a copyHeight
    // of 150 and a sheet 300 high.
    const double sheetHeight = 2 * rows * cellHeight;

    const Box torso = measure(model, "torso_bounds");
    const Box foot = measure(model, "foot_bounds");
    const double centerX = measure(model, "center_point").x;
    if (phase == "torso") {
        replaceSheet(torsoSheet, torsoCharge, sheetWidth, sheetHeight);
        // The torso grid is kept apart because the shoe phases overwrite columns, cellWidth and
        // cellHeight.
        torsoColumns = columns;
        torsoCellWidth = cellWidth;
        torsoCellHeight = cellHeight;
        torsoCopyHeight = copyHeight;
        // Each edge is floored before subtracting, just as originX and originY are, so the deltas
        // are whole numbers that match the way cells are placed.
        torsoLeftDelta = std::floor(scale * torso.x) - std::floor(scale * foot.x);
        torsoRightDelta = std::floor(scale * (torso.x + torso.width)) - std::floor(scale * (foot.x + foot.width));
        torsoTopDelta = std::floor(scale * torso.y) - std::floor(scale * foot.y);
    } else if (phase == "front_shoe") {
        replaceSheet(frontShoeSheet, frontShoeCharge, sheetWidth, sheetHeight);
        footColumns = columns;
        footCellWidth = cellWidth;
        footCellHeight = cellHeight;
        footCopyHeight = copyHeight;
        footCellCenterX = footAnchorX = std::ceil(cellWidth * 0.5);
        footCellCenterY = footAnchorY = std::ceil(cellHeight * 0.5);
        // Distances from the center point to the left and right cell edges. With a scaled center
        // of 10, an origin of -20 and a cell 50 wide they are 30 and 20; a mirrored cell has them
        // swapped.
        footLeftOffset = std::round(centerX * scale - originX);
        footRightOffset = std::round(originX + cellWidth - centerX * scale);
    } else {
        // Only the sheet is stored; the foot fields keep the values of the front shoe phase.
        replaceSheet(backShoeSheet, backShoeCharge, sheetWidth, sheetHeight);
    }

    const auto s = float(scale);
    // Scale and mirroring stay fixed for the phase; blitStep fills in just the translation for
    // each cell.
    drawMatrix = engine::Affine{s, 0, 0, s, 0, 0};
    mirrorMatrix = engine::Affine{-s, 0, 0, s, 0, 0};
    for (const auto& puppet : puppets) puppet->gotoFrame(0, false);
}

void CharacterBlitter::replaceSheet(engine::Sheet& sheet, engine::MemoryBudget::Charge& charge, double width,
                                    double height) {
    // The old texture and its charge go first, so that the budget need not hold both sheets at
    // once. If creation fails, the assignment leaves a null texture rather than a dangling one.
    if (sheet.texture) SDL_DestroyTexture(sheet.texture);
    charge.release();
    sheet = createSheetTexture(width, height, charge);
}

// Draws the poses prepared by the step before, then either closes the phase or moves the puppets
// on to their next poses.
void CharacterBlitter::blitStep() {
    engine::Sheet& sheet = phase == "torso" ? torsoSheet : phase == "front_shoe" ? frontShoeSheet : backShoeSheet;
    const double n = frameCount;
    // Fewer puppets than puppetCount may exist if setupModel stopped early.
    const double count = std::min(puppetCount, double(puppets.size()));
    // A phase without a sheet draws nothing (and its grid may be unset).
    if (sheet.texture) {
        // The sheet stays the target for the whole phase: each switch makes
        // the renderer flush, at a cost that grows with the sheet's size.
        SDL_Renderer* renderer = root->renderer;
        // The earlier target is saved at the first successful switch of a phase, and restoreTarget
        // needs it. If the switch fails, targetSet stays false and the next step tries again.
        if (!targetSet) {
            targetBefore = SDL_GetRenderTarget(renderer);
            targetSet = SDL_SetRenderTarget(renderer, sheet.texture);
        }
        for (double i = 0; i < count; ++i) {
            // Skips the opening step, which has no poses yet, and the places past the end in the
            // last one.
            if (!(nextIndex > 0 && nextIndex + i <= n)) continue;
            const double k = nextIndex - 1 + i;
            // Cells fill row by row: with 4 columns, k = 6 lands in row 1, column 2.
            const double row = std::floor(k / columns);
            const double col = k - columns * row;
            engine::MovieClip& puppet = *puppets[size_t(i)];
            // Mirroring flips the box about the puppet's origin, so its left edge must land on the
            // cell's right edge. With cells 40 wide, originX -15 and column 2, the shift is 105
            // and the left edge falls at 105 + 15 = 120, where column 2 ends.
            mirrorMatrix.tx = float((col + 1) * cellWidth + originX);
            mirrorMatrix.ty = float(row * cellHeight - originY);
            drawPuppet(sheet, puppet, mirrorMatrix);
            drawMatrix.tx = float(col * cellWidth - originX);
            // The last term moves the unmirrored copy down past the rows of mirrored cells.
            drawMatrix.ty = float(row * cellHeight - originY + std::ceil(n / columns) * cellHeight);
            drawPuppet(sheet, puppet, drawMatrix);
        }
        // The renderer holds what it was given until it draws it: a phase's
        // poses of puppets at the bound of placements would queue gigabytes
        // (and the OpenGL driver's batch grows with each picture drawn).
        engine::submitDrawing(renderer);
    }

    // Every position up to n has been drawn by now, as a step covers nextIndex and the places
    // after it.
    if (nextIndex >= n) {
        // Must come before the next setup: it clears targetSet, without which the next phase would
        // go on drawing into the sheet of this one.
        restoreTarget();
        if (phase == "back_shoe" || (phase == "torso" && caged)) {
            finishBlitting();
            return;
        }
        phase = phase == "torso" ? "front_shoe" : "back_shoe";
        setupModelForPhase();
        // A shoe phase that cannot be set up still ends the bake, so that
        // whoever waits for it goes on (with no sheet for those shoes).
        if (done) finishBlitting();
        return;
    }

    // Each puppet walks through every entry up to the one it draws next, so
    // that the frame actions of the poses it passes all run.
    nextIndex += puppetCount;
    for (double i = 0; i < count; ++i)
        for (double j = 0; j < puppetCount; ++j) {
            // With 4 puppets and nextIndex just raised to 5, puppet 0 passes entries 1 to 4 and
            // puppet 1 entries 2 to 5, each ending on the one it draws next.
            const double g = j + nextIndex - puppetCount + i;
            // The walk can reach before the first entry or past the last one. List entries count
            // frames from 1, gotoFrame from 0.
            if (g >= 0 && g < n)
                puppets[size_t(i)]->gotoFrame(engine::toInt(frameList[size_t(g)]) - 1, false);
        }
}

// Returns a sheet cleared to transparent. On failure the sheet still carries its size and scale
// but has a null texture, and blitStep then draws nothing for that phase.
engine::Sheet CharacterBlitter::createSheetTexture(double width, double height, engine::MemoryBudget::Charge& charge) {
    SDL_Renderer* renderer = root->renderer;
    const double maxSide =
        renderer ? double(SDL_GetNumberProperty(SDL_GetRendererProperties(renderer),
                                                SDL_PROP_RENDERER_MAX_TEXTURE_SIZE_NUMBER, 8192))
                 : 8192;
    const float s = sheetPixelScale(root->shapes ? float(root->shapes->scale) : 1.0f, width, height, maxSide);

    engine::Sheet sheet;
    sheet.scale = s;
    sheet.width = float(width);
    sheet.height = float(height);
    sheet.composed = true;
    // A size beyond any texture is refused before it reaches SDL.
    const int pixelsW = std::max(1, engine::toInt(std::ceil(s * width), -1));
    const int pixelsH = std::max(1, engine::toInt(std::ceil(s * height), -1));
    // Tests the sizes before conversion, since pixelsW and pixelsH have already been raised to at
    // least 1. A sheet that does not fit is never charged to the budget.
    const bool fits = std::ceil(s * width) <= maxSide && std::ceil(s * height) <= maxSide;
    const bool charged = fits && engine::chargeTo(root->memory, charge, engine::pixelBytes(pixelsW, pixelsH),
                                                  "a baked sheet of " + customerId);
    sheet.texture = renderer && charged ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888,
                                                            SDL_TEXTUREACCESS_TARGET, pixelsW, pixelsH)
                                        : nullptr;
    if (!sheet.texture) {
        charge.release();
        // Counts sheets turned down by the budget, not those that are too large or that SDL failed
        // to create.
        if (fits && !charged) refusedBytes += engine::pixelBytes(pixelsW, pixelsH);
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Character sheet %gx%g: %s", width, height,
                     !fits      ? "larger than the renderer's largest texture"
                     : !charged ? "no room for it in the memory budget"
                                : SDL_GetError());
        return sheet;
    }
    // Blending into a transparent target leaves colours already multiplied by their alpha;
    // ordinary blending would multiply them again and darken soft edges.
    SDL_SetTextureBlendMode(sheet.texture, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    SDL_SetTextureScaleMode(sheet.texture, SDL_SCALEMODE_LINEAR);
    // The caller's target is put back after clearing, so creating a sheet does not redirect later
    // drawing.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, sheet.texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
    return sheet;
}

void CharacterBlitter::drawPuppet(const engine::Sheet& sheet, engine::MovieClip& puppet,
                                  const engine::Affine& matrix) {
    if (!sheet.texture) return;
    SDL_Renderer* renderer = root->renderer;
    const float s = sheet.scale;
    // Turns sheet units into texture pixels, so the translation is scaled too: at scale 2 a shift
    // of 95 becomes 190.
    const engine::Affine scaled{matrix.a * s, matrix.b * s, matrix.c * s, matrix.d * s, matrix.tx * s, matrix.ty * s};
    const engine::RenderContext context{renderer, root->symbols, root->shapes, root->text, false, 1, nullptr, false};
    puppet.render(context, scaled, engine::ColorTransform{});
}

void CharacterBlitter::restoreTarget() {
    // Makes a repeated call harmless: blitStep restores at the end of a phase and finishBlitting
    // calls this again.
    if (!targetSet) return;
    SDL_SetRenderTarget(root->renderer, targetBefore);
    targetSet = false;
}

void CharacterBlitter::finishBlitting() {
    SDL_Log("Finish Blitting");
    restoreTarget();
    // State is settled before the callback runs, because a bake started from it sets done and
    // puppets anew.
    done = true;
    puppets.clear();
    // Taken out first: the callback may start another bake on this blitter.
    std::function<void()> callback = std::move(onDone);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    onDone = nullptr;
    if (callback) callback();
}

}  // namespace dumoGame::managers
