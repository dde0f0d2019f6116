/*
 * Carries the level view from tick to tick and sets up each frame. In a tick, updateTransition
 * moves the drift, the wipe and the iris, and the end of a wipe or iris is what sets off the room
 * change, the beaten level or the death. The scroll and tile window are shared by game logic and
 * drawing: render replaces them with interpolated, perhaps widened ones, has the frame built from
 * those, and puts the logic's values back. resetForRoom has to run when the room changes, since
 * the room size and the cached layers depend on it.
 */
#include "LevelView.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_log.h>
#include <SDL3/SDL_render.h>

#include "BitmapManager.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "PlayState.h"
#include "RenderContext.h"
#include "Room.h"
#include "SheetStore.h"
#include "SymbolLibrary.h"

namespace dumoGame {

namespace {

// The stage's tile window.
constexpr double kHalfCols = 11;  // floor(23 / 2)
constexpr double kHalfRows = 6;   // floor(13 / 2)
// Farther than any room reaches, in room pixels (rooms are at most 65536 tiles a side).
constexpr double kCornerBound = double(1 << 22);

// The view's corner comes from the camera, which numbers from files and the
// developer options move: past the largest room, or no number at all, it is
// held where the tile window's sums stay exact and convert to pixels.
double heldCorner(double at) { return std::isnan(at) ? 0.0 : std::clamp(at, -kCornerBound, kCornerBound); }

// What the game logic reads of the view: its scroll and its tile window.
struct LogicWindow {
    // Saved and restored around a frame by render. The view width is not among them, as it goes
    // back to the constant stage width.
    double scrollX, scrollY, firstCol, lastCol, firstRow, lastRow;
};

}  // namespace

LevelView::LevelView(GameRoot* gameRoot) : root(gameRoot) {}

// SDL frees a renderer's textures along with it, so the view must be destroyed before its
// renderer.
LevelView::~LevelView() {
    if (tileTarget) SDL_DestroyTexture(tileTarget);
    if (tileSpare) SDL_DestroyTexture(tileSpare);
    if (backdrop) SDL_DestroyTexture(backdrop);
}

// After any reset the pixels of the cached layers are no longer relied on. The textures themselves
// are given up only after a device reset, and the pointers are nulled so that the destructor does
// not free them twice.
void LevelView::recover(engine::RenderReset reset) {
    tileLayerValid = false;
    backdropValid = false;
    if (reset != engine::RenderReset::Device) return;
    for (SDL_Texture** texture : {&tileTarget, &tileSpare, &backdrop}) {
        if (*texture) SDL_DestroyTexture(*texture);
        *texture = nullptr;
    }
}

void LevelView::setCamera(Camera* viewCamera) { camera = viewCamera; }

engine::SheetStore* LevelView::sheetStore() const {
    return root && root->bitmapManager ? root->bitmapManager->sheets : nullptr;
}

void LevelView::updateTransition() {
    // The value before the move is kept, here and for the wipe below, so that render can blend
    // between the two ticks.
    previousAutoScroll = autoScroll;
    autoScroll += autoScrollStep;
    previousTransitionX = transitionX;
    if (transitionIn || transitionOut) {
        transitionX += transitionStep;
        // With the view 700 wide and a step of 64, a wipe that starts at -700 stands at 644 after
        // 21 ticks and ends on the 22nd, at 708.
        if (transitionX > viewWidth) {
            if (transitionIn) {
                transitionIn = false;
            } else {
                transitionOut = false;
                PlayState* play = root->playState.get();
                if (play && play->doorPending) {
                    // Cleared before the call, so that one finished wipe changes the room once and
                    // a door set pending during the change is kept.
                    play->doorPending = false;
                    root->changeRoom(play->doorRoom, play->doorIndex, play->doorA, play->doorB, play->doorOffsetX,
                                     play->doorOffsetY);
                }
            }
        }
    }
    if (!irisClip) return;
    irisClip->advanceFrame();
    // Frames count from 0, so the iris is over on reaching frameCount - 1. Until then nothing
    // below runs.
    if (irisClip->currentFrame != static_cast<int32_t>(irisClip->timeline->frameCount) - 1) return;
    // Dropped before the outcome is chosen, so the outcome is requested once and a new iris can
    // start.
    irisClip.reset();
    // The same iris closes a finished level and a death; the player's levelFinished tells them
    // apart. Without a player it counts as a death.
    const bool finished = root->player && root->player->levelFinished;
    const double level = root->dataManager ? root->dataManager->levelNumber : 0;
    if (finished && level != 99) {
        SDL_Log("Should Beat Level:");
        root->beatLevel();
    } else if (finished) {
        SDL_Log("Should Show Outro");
    } else {
        SDL_Log("Should Die");
        root->requestDeath();
    }
}

void LevelView::startTransition(const std::string& name) {
    if (name != "in" && name != "out") {
        previousTransitionX = transitionX;
        return;
    }
    (name == "in" ? transitionIn : transitionOut) = true;
    engine::SheetStore* sheets = sheetStore();
    const engine::Sheet* wipe = sheets ? sheets->get(transitionSheetName(name == "in")) : nullptr;
    // The wipe starts just left of the view.
    transitionX = -static_cast<double>(wipe ? wipe->width : 0.0f);
    // Both values start equal, so the first frame does not blend from where the last wipe ended.
    previousTransitionX = transitionX;
}

const char* LevelView::transitionSheetName(bool in) { return in ? "transition_in_effect" : "transition_out_effect"; }

void LevelView::startDeathIris(double atX, double atY) {
    SDL_Log("Start Main Irising Out");
    // An iris already playing is kept; a second call does not restart it.
    if (irisClip || !root->symbols) return;
    for (const engine::SymbolExport& entry : root->symbols->exports) {
        if (entry.name != "deadIrisOut") continue;
        if (const engine::Timeline* timeline = root->symbols->findTimeline(entry.id))
            irisClip = std::make_unique<engine::MovieClip>(root->symbols, timeline);
    }
    if (!irisClip) return;
    // With x at -1 and a player present, atY is ignored. The centre is stored relative to the
    // scroll of this moment, so it stays put in the view if the camera moves later.
    if (atX == -1 && root->player) {
        irisX = root->player->x - scrollX;
        irisY = root->player->y - scrollY;
    } else {
        irisX = atX - scrollX;
        irisY = atY - scrollY;
    }
    irisClip->gotoFrame(0, true);
}

// Does not touch the tile window, which keeps its old cells until computeVisibleTiles or render
// sets it.
void LevelView::resetForRoom() {
    const double tileSet = root->dataManager ? root->dataManager->tileset : 0;
    managers::BitmapManager* bitmaps = root->bitmapManager.get();
    tileSheet = bitmaps ? bitmaps->getTilesheet(tileSet) : nullptr;
    roomCols = roomRows = 0;
    if (root->dataManager && root->dataManager->currentRoom) {
        const auto& grid = root->dataManager->currentRoom->tileArray;
        roomRows = static_cast<double>(grid.size());
        // The first row gives the width of the whole room, so the rows are expected to be equally
        // long.
        roomCols = grid.empty() ? 0 : static_cast<double>(grid.front().size());
    }
    roomWidth = roomCols * tileSize;
    roomHeight = roomRows * tileSize;
    spriteQueue.clear();
    tileLayerValid = false;
    backdropValid = false;
    // The backgrounds are taken once per view.
    if (bitmaps && !farBackground) farBackground = bitmaps->getTilesheetBg(tileSet);
    if (bitmaps && !background) background = bitmaps->getTilesheetMg(tileSet);
    scrollX = scrollY = 0;
}

// Floors towards the left and top, also for negative corners: at x 100 the columns run from 3 to
// 26, at x -40 from -2 to 21.
void LevelView::setCorner(double cornerX, double cornerY) {
    cornerX = heldCorner(cornerX);
    cornerY = heldCorner(cornerY);
    firstCol = std::floor(cornerX / tileSize);
    lastCol = firstCol + visibleCols;
    firstRow = std::floor(cornerY / tileSize);
    lastRow = firstRow + visibleRows;
    scrollX = cornerX;
    scrollY = cornerY;
}

void LevelView::computeVisibleTiles() {
    // While an interpolated frame is being built the blended centre is used unrounded; otherwise
    // the corner falls on a whole pixel, so a camera at 500.7 gives 148. Without a camera the
    // window stays as it is.
    if (interpolating) {
        setCorner(cameraX - kHalfCols * tileSize, cameraY - kHalfRows * tileSize);
    } else if (camera) {
        setCorner(std::floor(camera->x - kHalfCols * tileSize), std::floor(camera->y - kHalfRows * tileSize));
    }
}

// An actor reaches right from col and up from row, its bottom row. With firstCol 10 and margin 2,
// an actor one tile wide is off screen at col 7 (7.5 is below 8) and on screen at col 8.
bool LevelView::isOnScreen(const models::Character* actor) const {
    const double m = margin;
    if (firstCol - m > actor->col + actor->widthInTiles - 0.5) return false;
    if (actor->col > lastCol + m) return false;
    if (actor->row < firstRow - m) return false;
    if (actor->row - (actor->heightInTiles - 0.5) > lastRow + m) return false;
    return true;
}

// From 100 to 108 at alpha 0.25 this gives 102. Asking for a moved actor also marks the frame as
// an in-between one, hence the mutable flag.
double LevelView::interpolatedX(const models::Character* actor) const {
    if (interpolating && actor->prevX != actor->x) interpolatedLastFrame = true;
    return actor->prevX + (actor->x - actor->prevX) * alpha;
}

double LevelView::interpolatedY(const models::Character* actor) const {
    if (interpolating && actor->prevY != actor->y) interpolatedLastFrame = true;
    return actor->prevY + (actor->y - actor->prevY) * alpha;
}

void LevelView::queueSprite(engine::Sheet* sheet, double srcX, double srcY, double width, double height, double atX,
                            double atY) {
    spriteQueue.push_back({sheet, srcX, srcY, width, height, atX, atY});
}

void LevelView::render(float frameAlpha, bool interpolate, engine::FrameDigest* digest) {
    if (!camera || !root->renderer) return;
    // The window the game logic reads is its camera's, whatever this frame
    // shows: it comes back as it was, so that no step depends on when, or at
    // what point between two steps, a frame was drawn.
    const LogicWindow logic{scrollX, scrollY, firstCol, lastCol, firstRow, lastRow};
    if (interpolate) {
        autoScrollNow = previousAutoScroll + (autoScroll - previousAutoScroll) * frameAlpha;
        cameraX = camera->previousX + (camera->x - camera->previousX) * frameAlpha;
        cameraY = camera->previousY + (camera->y - camera->previousY) * frameAlpha;
    } else {
        cameraX = camera->x;
        cameraY = camera->y;
        autoScrollNow = autoScroll;
        // Forces the actors to their current positions, since interpolatedX and interpolatedY
        // blend by alpha even in a frame that is not interpolated.
        frameAlpha = 1;
    }
    interpolating = interpolate;
    alpha = frameAlpha;
    const bool drifting = root->dataManager && root->dataManager->isLevel9();
    // Set before buildFrame, during which interpolatedX and interpolatedY can still turn it on.
    // The drift counts only on level 9.
    interpolatedLastFrame = interpolate && (camera->previousX != camera->x || camera->previousY != camera->y ||
                                            (drifting && previousAutoScroll != autoScroll) ||
                                            ((transitionIn || transitionOut) && previousTransitionX != transitionX));
    // Held here as well as in setCorner, because the widescreen sums below use the corner
    // directly.
    const double cornerX =
        heldCorner(interpolate ? cameraX - kHalfCols * tileSize : std::floor(camera->x - kHalfCols * tileSize));
    const double cornerY =
        heldCorner(interpolate ? cameraY - kHalfRows * tileSize : std::floor(camera->y - kHalfRows * tileSize));
    setCorner(cornerX, cornerY);
    widescreenOffset = 0;
    // With 100 extra a side the view is 900 wide. In a room of 3200 a corner at 50 clamps to
    // scroll 0 and leaves an offset of 50; a room of 640 is centred at -130. The width test also
    // keeps the clamp's lower bound from passing its upper one.
    if (widescreenExtra > 0) {
        const double wide = 2 * widescreenExtra + kStageWidth;
        viewWidth = wide;
        // A room wider than the view scrolls inside it; a narrower one is centred.
        scrollX = roomWidth > wide ? std::clamp(cornerX - widescreenExtra, 0.0, roomWidth - wide)
                                   : (roomWidth - wide) / 2;
        widescreenOffset = cornerX - scrollX;
        firstCol = std::floor(scrollX / tileSize);
        lastCol = firstCol + std::ceil(wide / tileSize);
    }

    buildFrame();
    if (digest) {
        digestFrame(*digest);
    } else {
        drawFrame();
        // Once, when drawn: the digest of the frame to come shows it too.
        whiteFlash = false;
    }

    // The game logic keeps the window of the 700-unit stage.
    scrollX = logic.scrollX;
    scrollY = logic.scrollY;
    // updateTransition measures the end of a wipe against this width, so the widened one must not
    // outlast the frame.
    viewWidth = kStageWidth;
    firstCol = logic.firstCol;
    lastCol = logic.lastCol;
    firstRow = logic.firstRow;
    lastRow = logic.lastRow;
    // cameraX and cameraY go stale from here on; with this cleared, computeVisibleTiles reads the
    // camera again.
    interpolating = false;
}

}  // namespace dumoGame
