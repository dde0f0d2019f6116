#include "LevelView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL3/SDL_log.h>
#include <SDL3/SDL_render.h>

#include "BitmapManager.h"
#include "Bullet.h"
#include "BulletManager.h"
#include "Camera.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "Enemy.h"
#include "EnemyManager.h"
#include "FrameDigest.h"
#include "GameHUD.h"
#include "GameItem.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "MovieClip.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "RenderContext.h"
#include "Room.h"
#include "SheetStore.h"
#include "SymbolLibrary.h"
#include "TileAtlas.h"
#include "TileLayerParts.h"

namespace dumoGame {

namespace {

// The stage the game was made for, in view units, and its tile window.
constexpr double kStageWidth = 700;
constexpr double kHalfCols = 11;  // floor(23 / 2)
constexpr double kHalfRows = 6;   // floor(13 / 2)
// No area drawing from a level file covers more cells than this across or down.
constexpr double kMaxAreaCells = 4096;
// What the tile layer holds around the view on the GPU renderers, in units
// on each side: a scrolling view moves inside it for dozens of frames before
// the layer is shifted, a whole copy of it. The software renderer shifts its
// layer at no such cost and shows it in parts of a layer of the view's size.
constexpr double kTileLayerMargin = 96;
// Farther than any room reaches, in room pixels (rooms are at most 65536 tiles a side).
constexpr double kCornerBound = double(1 << 22);
// Farther than any render target reaches, even scaled, in drawing units.
constexpr double kFillReach = double(1 << 24);

// The view's corner comes from the camera, which numbers from files and the
// developer options move: past the largest room, or no number at all, it is
// held where the tile window's sums stay exact and convert to pixels.
double heldCorner(double at) { return std::isnan(at) ? 0.0 : std::clamp(at, -kCornerBound, kCornerBound); }

// What the game logic reads of the view: its scroll and its tile window.
struct LogicWindow {
    double scrollX, scrollY, firstCol, lastCol, firstRow, lastRow;
};

engine::Sheet* sheetAt(const std::vector<engine::Sheet*>& sheets, double index) {
    if (!(index >= 0) || index >= static_cast<double>(sheets.size())) return nullptr;
    return sheets[static_cast<std::size_t>(index)];
}

// False, having drawn nothing, for a rectangle of no size or of no place or
// size at all (NaN or infinite, from a level file's numbers). One larger
// than any target is cut to what a target reaches, so that SDL gets numbers
// it can turn into pixels.
bool fillRect(SDL_Renderer* renderer, double x, double y, double width, double height) {
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height))) return false;
    const double left = std::max(x, -kFillReach), right = std::min(x + width, kFillReach);
    const double top = std::max(y, -kFillReach), bottom = std::min(y + height, kFillReach);
    if (!(right > left && bottom > top)) return false;
    const SDL_FRect rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                         static_cast<float>(bottom - top)};
    SDL_RenderFillRect(renderer, &rect);
    return true;
}

// A sheet as a digest tells it apart: its place and its texture's, and the
// texture's properties, which SDL makes anew for every texture, so that a
// sheet baked again into a texture at the same address differs.
void addSheet(engine::FrameDigest& digest, const engine::Sheet* sheet) {
    digest.add(sheet);
    SDL_Texture* texture = sheet ? sheet->texture : nullptr;
    digest.add(texture);
    digest.add(texture ? SDL_GetTextureProperties(texture) : 0);
}

// Each cell of `cells` that a decal touches, with a unit around it for its
// corners cut to pixels, by its index.
template <typename Visit>
void forEachDecalCell(const TileLayerCells& cells, const std::vector<QueuedSprite>& decals, double tileSize,
                      Visit visit) {
    for (const QueuedSprite& decal : decals) {
        if (!decal.sheet) continue;
        const double left = std::max(std::floor((decal.x - 1) / tileSize) - cells.firstCol, 0.0);
        const double right =
            std::min(std::floor((decal.x + decal.width + 1) / tileSize) - cells.firstCol, cells.cols - 1);
        const double top = std::max(std::floor((decal.y - 1) / tileSize) - cells.firstRow, 0.0);
        const double bottom =
            std::min(std::floor((decal.y + decal.height + 1) / tileSize) - cells.firstRow, cells.rows - 1);
        for (double r = top; r <= bottom; ++r)
            for (double c = left; c <= right; ++c) visit(static_cast<std::size_t>(r * cells.cols + c));
    }
}

// A remainder that is never negative.
double wrap(double value, double period) {
    double rest = std::fmod(value, period);
    if (rest < 0) rest += period;
    return rest;
}

}  // namespace

LevelView::LevelView(GameRoot* gameRoot) : root(gameRoot) {}

LevelView::~LevelView() {
    if (tileTarget) SDL_DestroyTexture(tileTarget);
    if (tileSpare) SDL_DestroyTexture(tileSpare);
    if (backdrop) SDL_DestroyTexture(backdrop);
}

std::span<const double> TileLayerCells::stack(double col, double row) const {
    const double c = col - firstCol, r = row - firstRow;
    if (!(c >= 0 && c < cols && r >= 0 && r < rows)) return {};
    const auto cell = static_cast<std::size_t>(r * cols + c);
    return {tiles.data() + starts[cell], starts[cell + 1] - starts[cell]};
}

void LevelView::setCamera(Camera* viewCamera) { camera = viewCamera; }

engine::SheetStore* LevelView::sheetStore() const {
    return root && root->bitmapManager ? root->bitmapManager->sheets : nullptr;
}

void LevelView::updateTransition() {
    previousAutoScroll = autoScroll;
    autoScroll += autoScrollStep;
    previousTransitionX = transitionX;
    if (transitionIn || transitionOut) {
        transitionX += transitionStep;
        if (transitionX > viewWidth) {
            if (transitionIn) {
                transitionIn = false;
            } else {
                transitionOut = false;
                PlayState* play = root->playState.get();
                if (play && play->doorPending) {
                    play->doorPending = false;
                    root->changeRoom(play->doorRoom, play->doorIndex, play->doorA, play->doorB, play->doorOffsetX,
                                     play->doorOffsetY);
                }
            }
        }
    }
    if (!irisClip) return;
    irisClip->advanceFrame();
    if (irisClip->currentFrame != static_cast<int32_t>(irisClip->timeline->frameCount) - 1) return;
    irisClip.reset();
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
    previousTransitionX = transitionX;
}

const char* LevelView::transitionSheetName(bool in) { return in ? "transition_in_effect" : "transition_out_effect"; }

void LevelView::startDeathIris(double atX, double atY) {
    SDL_Log("Start Main Irising Out");
    if (irisClip || !root->symbols) return;
    for (const engine::SymbolExport& entry : root->symbols->exports) {
        if (entry.name != "deadIrisOut") continue;
        if (const engine::Timeline* timeline = root->symbols->findTimeline(entry.id))
            irisClip = std::make_unique<engine::MovieClip>(root->symbols, timeline);
    }
    if (!irisClip) return;
    if (atX == -1 && root->player) {
        irisX = root->player->x - scrollX;
        irisY = root->player->y - scrollY;
    } else {
        irisX = atX - scrollX;
        irisY = atY - scrollY;
    }
    irisClip->gotoFrame(0, true);
}

void LevelView::resetForRoom() {
    const double tileSet = root->dataManager ? root->dataManager->tileset : 0;
    managers::BitmapManager* bitmaps = root->bitmapManager.get();
    tileSheet = bitmaps ? bitmaps->getTilesheet(tileSet) : nullptr;
    roomCols = roomRows = 0;
    if (root->dataManager && root->dataManager->currentRoom) {
        const auto& grid = root->dataManager->currentRoom->tileArray;
        roomRows = static_cast<double>(grid.size());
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
    if (interpolating) {
        setCorner(cameraX - kHalfCols * tileSize, cameraY - kHalfRows * tileSize);
    } else if (camera) {
        setCorner(std::floor(camera->x - kHalfCols * tileSize), std::floor(camera->y - kHalfRows * tileSize));
    }
}

bool LevelView::isOnScreen(const models::Character* actor) const {
    const double m = margin;
    if (firstCol - m > actor->col + actor->widthInTiles - 0.5) return false;
    if (actor->col > lastCol + m) return false;
    if (actor->row < firstRow - m) return false;
    if (actor->row - (actor->heightInTiles - 0.5) > lastRow + m) return false;
    return true;
}

double LevelView::interpolatedX(const models::Character* actor) const {
    if (interpolating && actor->prevX != actor->x) interpolatedLastFrame = true;
    return actor->prevX + (actor->x - actor->prevX) * alpha;
}

double LevelView::interpolatedY(const models::Character* actor) const {
    if (interpolating && actor->prevY != actor->y) interpolatedLastFrame = true;
    return actor->prevY + (actor->y - actor->prevY) * alpha;
}

void LevelView::drawQuad(double x1, double y1, double x2, double y2, double thickness, std::uint32_t colour) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!(length > 0) || !root->renderer) return;
    const double scale = thickness / 2 / length;
    const float nx = static_cast<float>(-(y2 - y1) * scale);
    const float ny = static_cast<float>((x2 - x1) * scale);
    const SDL_FColor tint{((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                          1.0f};
    const float ax = static_cast<float>(x1), ay = static_cast<float>(y1);
    const float bx = static_cast<float>(x2), by = static_cast<float>(y2);
    const SDL_Vertex corners[4] = {{{ax + nx, ay + ny}, tint, {0, 0}},
                                   {{ax - nx, ay - ny}, tint, {0, 0}},
                                   {{bx - nx, by - ny}, tint, {0, 0}},
                                   {{bx + nx, by + ny}, tint, {0, 0}}};
    if (frameDigest) {
        frameDigest->add('Q');
        frameDigest->add(corners);
        return;
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(root->renderer, nullptr, corners, 4, indices, 6);
}

void LevelView::drawRope(double x1, double y1, double x2, double y2, double length) {
    if (std::hypot(x2 - x1, y2 - y1) > 0.7 * length) {
        drawQuad(x1, y1, x2, y2, 1, 0x000000);
        return;
    }
    // A slack string sags toward the lower end: a quadratic curve whose control
    // point lies halfway across at the second point's height.
    const double controlX = (x1 + x2) / 2;
    double fromX = x1, fromY = y1;
    for (int segment = 1; segment <= 8; ++segment) {
        const double t = segment / 8.0, u = 1 - t;
        const double toX = u * u * x1 + 2 * u * t * controlX + t * t * x2;
        const double toY = u * u * y1 + 2 * u * t * y2 + t * t * y2;
        drawQuad(fromX, fromY, toX, toY, 1, 0x000000);
        fromX = toX;
        fromY = toY;
    }
}

void LevelView::queueSprite(engine::Sheet* sheet, double srcX, double srcY, double width, double height, double atX,
                            double atY) {
    spriteQueue.push_back({sheet, srcX, srcY, width, height, atX, atY});
}

void LevelView::render(float frameAlpha, bool interpolate, engine::FrameDigest* digest) {
    if (!camera || !root->renderer) return;
    frameDigest = digest;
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
        frameAlpha = 1;
    }
    interpolating = interpolate;
    alpha = frameAlpha;
    if (!frameDigest) drawnArea = 0;
    const bool drifting = root->dataManager && root->dataManager->isLevel9();
    interpolatedLastFrame = interpolate && (camera->previousX != camera->x || camera->previousY != camera->y ||
                                            (drifting && previousAutoScroll != autoScroll) ||
                                            ((transitionIn || transitionOut) && previousTransitionX != transitionX));
    const double cornerX =
        heldCorner(interpolate ? cameraX - kHalfCols * tileSize : std::floor(camera->x - kHalfCols * tileSize));
    const double cornerY =
        heldCorner(interpolate ? cameraY - kHalfRows * tileSize : std::floor(camera->y - kHalfRows * tileSize));
    setCorner(cornerX, cornerY);
    widescreenOffset = 0;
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

    drawBackdrop();

    drawEffects(false);
    drawObjects(false);
    drawItems(false);
    drawEnemies(false);
    const models::characters::CustomerChar* player = root->player.get();
    const bool hasSprites = player && player->blitter;
    if (hasSprites && player->riding && player->ridingObject && player->ridingObject->inFront) {
        drawObjects(true);
        drawPlayer();
    } else {
        if (hasSprites) drawPlayer();
        drawObjects(true);
    }
    drawEnemies(true);
    drawEffects(true);
    drawItems(true);
    drawBullets();

    drawTransition();
    SDL_Renderer* renderer = root->renderer;
    if (whiteFlash) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        fillArea(0, 0, viewWidth, viewHeight);
        // Once, when drawn: the digest of the frame to come shows it too.
        if (!frameDigest) whiteFlash = false;
    }
    if (irisClip || root->hud) {
        engine::RenderContext context;
        context.renderer = renderer;
        context.library = root->symbols;
        context.shapes = root->shapes;
        context.text = root->text;
        context.digest = frameDigest;
        if (irisClip) {
            engine::Affine at;
            at.tx = static_cast<float>(widescreenOffset + irisX);
            at.ty = static_cast<float>(irisY);
            irisClip->render(context, at, engine::ColorTransform{});
            if (widescreenExtra > 0) {
                // Outside the stage the iris has nothing to show: the strips go black.
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                fillArea(0, 0, widescreenOffset, viewHeight);
                fillArea(widescreenOffset + kStageWidth, 0, viewWidth - widescreenOffset - kStageWidth, viewHeight);
            }
        }
        if (root->hud) root->hud->render(context, widescreenExtra);
    }

    // The game logic keeps the window of the 700-unit stage.
    scrollX = logic.scrollX;
    scrollY = logic.scrollY;
    viewWidth = kStageWidth;
    firstCol = logic.firstCol;
    lastCol = logic.lastCol;
    firstRow = logic.firstRow;
    lastRow = logic.lastRow;
    interpolating = false;
    frameDigest = nullptr;
}

BackdropState LevelView::backdropState() const {
    BackdropState state;
    state.scrollX = scrollX;
    state.scrollY = scrollY;
    state.viewWidth = viewWidth;
    state.viewHeight = viewHeight;
    state.widescreenOffset = widescreenOffset;
    state.backgroundScroll = backgroundScroll();
    state.interpolating = interpolating;
    state.farBackground = farBackground;
    state.background = background;
    state.tileSheet = tileSheet;
    state.backgroundMode = backgroundMode;
    state.backgroundParallax = backgroundParallax;
    state.roomHeight = roomHeight;
    shownCells(std::floor(scrollX), std::floor(scrollY), viewWidth + 1, viewHeight + 1, state.cells);
    state.decals = spriteQueue;
    SDL_FRect output{};
    if (SDL_GetRenderLogicalPresentationRect(root->renderer, &output)) {
        state.outputX = output.x;
        state.outputY = output.y;
        state.outputWidth = output.w;
        state.outputHeight = output.h;
    }
    return state;
}

bool LevelView::backdropKeepable(float unitX, float unitY) const {
    // Only a copy of whole pixels onto whole pixels gives them as they are.
    SDL_Renderer* renderer = root->renderer;
    const BackdropState& state = backdropShown;
    if (SDL_GetRenderTarget(renderer) || SDL_RenderClipEnabled(renderer) ||
        unitX != std::floor(unitX) || unitY != std::floor(unitY) || !(unitX >= 1 && unitY >= 1) ||
        state.outputX != std::floor(state.outputX) || state.outputY != std::floor(state.outputY))
        return false;
    // A texture target's rows run the other way up from the window's, so an
    // edge that falls on a row of pixel centres (within the rasteriser's
    // precision) takes that row in one and leaves it in the other. The
    // backdrop's rows of edges: the tile layer's, the backgrounds' tops and
    // bottoms and the middle one's clear top.
    const auto onCentres = [unitY](double at) {
        const double pixels = at * unitY;
        return std::abs(pixels - std::floor(pixels) - 0.5) < 1.0 / 128;
    };
    if (onCentres(scrollY) || (farBackground && onCentres(farBackground->height))) return false;
    if (!background) return true;
    double left = 0, top = 0;
    if (backgroundMode != "static") middleBackgroundAt(left, top);
    const double h = background->height;
    for (const double edge : {top, top + h, top - h, top + background->clearTop, top - h + background->clearTop})
        if (onCentres(edge)) return false;
    return true;
}

bool LevelView::buildBackdrop(float unitX, float unitY, const std::function<void()>& layers) {
    SDL_Renderer* renderer = root->renderer;
    const int width = static_cast<int>(std::ceil(viewWidth * unitX));
    const int height = static_cast<int>(std::ceil(viewHeight * unitY));
    float madeWidth = 0, madeHeight = 0;
    if (backdrop && (!SDL_GetTextureSize(backdrop, &madeWidth, &madeHeight) || madeWidth != float(width) ||
                     madeHeight != float(height))) {
        SDL_DestroyTexture(backdrop);
        backdrop = nullptr;
    }
    if (!backdrop) {
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!backdrop) return false;
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(backdrop, SDL_SCALEMODE_NEAREST);
    }
    float previousScaleX = 1, previousScaleY = 1;
    SDL_GetRenderScale(renderer, &previousScaleX, &previousScaleY);
    SDL_SetRenderTarget(renderer, backdrop);
    SDL_SetRenderScale(renderer, unitX, unitY);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    layers();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderScale(renderer, previousScaleX, previousScaleY);
    return true;
}

void LevelView::drawBackdrop() {
    // The tile layer is brought up to date before anything is drawn, so that
    // the drawing into the target is not cut in two by a switch to the
    // layer's.
    const auto layers = [this] {
        const bool tiles = prepareTileLayer();
        drawFarBackground();
        drawMiddleBackground();
        if (tiles) showTileLayer();
    };
    // A digest pass follows the layers' drawing and keeps nothing; the
    // software renderer has its tile layer and no use for a kept backdrop,
    // so it does not work out the state one depends on at every frame.
    if (frameDigest || engine::isSoftwareRenderer(root->renderer)) {
        layers();
        return;
    }
    // A backdrop is kept from the second frame that shows it on: one that
    // changes at every frame, as a scrolling view's, costs no more than
    // drawing it.
    BackdropState state = backdropState();
    const bool same = state == backdropShown;
    backdropShown = std::move(state);
    float unitX = 0, unitY = 0;
    engine::pixelsPerUnit(root->renderer, unitX, unitY);
    if (!same || !backdropKeepable(unitX, unitY)) {
        backdropValid = false;
        layers();
        return;
    }
    if (!backdropValid && !buildBackdrop(unitX, unitY, layers)) {
        layers();
        return;
    }
    backdropValid = true;
    const SDL_FRect to{0, 0, static_cast<float>(viewWidth), static_cast<float>(viewHeight)};
    SDL_RenderTexture(root->renderer, backdrop, nullptr, &to);
    countDrawn(0, 0, viewWidth, viewHeight);
}

double LevelView::backgroundScroll() const {
    const bool drifting = root->dataManager && root->dataManager->isLevel9();
    return scrollX + (drifting ? autoScrollNow : 0);
}

void LevelView::drawFarBackground() {
    SDL_Renderer* renderer = root->renderer;
    engine::SheetStore* sheets = sheetStore();
    const bool drawn = farBackground && sheets && farBackground->width >= 1;
    const double w = drawn ? farBackground->width : 0;
    const double h = drawn ? farBackground->height : 0;
    const auto draw = [&] {
        // An opaque picture that covers the view hides the fill.
        if (!(drawn && farBackground->opaque && h >= viewHeight && (w >= viewWidth || widescreenExtra > 0))) {
            SDL_SetRenderDrawColor(renderer, 255, 204, 0, 255);
            // Opaque: written, not blended, which is the same and far cheaper.
            SDL_BlendMode previousMode = SDL_BLENDMODE_NONE;
            SDL_GetRenderDrawBlendMode(renderer, &previousMode);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            fillArea(0, 0, viewWidth, viewHeight);
            SDL_SetRenderDrawBlendMode(renderer, previousMode);
        }
        if (drawn) {
            double a = backgroundScroll() * 0.125;
            if (!interpolating) a = std::floor(a + 0.5);
            if (w < a) a = std::fmod(a, w);
            double e = w - a;
            if (widescreenExtra > 0) e = wrap(e, w);
            // An opaque picture is copied, not blended: the same pixels, and on
            // a GPU without hardware a third of the time. (The software
            // renderer scales an unblended copy otherwise.)
            SDL_BlendMode pictureMode = SDL_BLENDMODE_BLEND;
            SDL_GetTextureBlendMode(farBackground->texture, &pictureMode);
            if (farBackground->opaque && !engine::isSoftwareRenderer(renderer))
                SDL_SetTextureBlendMode(farBackground->texture, SDL_BLENDMODE_NONE);
            // The image wraps horizontally, shifted left by a. The software
            // renderer draws one as wide as the view whole twice, the view
            // cutting it, so that every frame shows the one picture
            // stretched to the window, which the sheets keep, rather than
            // parts of a new size.
            if (engine::isSoftwareRenderer(renderer) && w >= viewWidth) {
                drawSheet(*sheets, *farBackground, 0, 0, w, h, e, 0);
                if (e > 0) drawSheet(*sheets, *farBackground, 0, 0, w, h, e - w, 0);
            } else {
                drawSheet(*sheets, *farBackground, 0, 0, w - e, h, e, 0);
                if (e > 0) drawSheet(*sheets, *farBackground, w - e, 0, e, h, 0, 0);
            }
            if (widescreenExtra > 0)
                for (; e < viewWidth; e += w) drawSheet(*sheets, *farBackground, 0, 0, w, h, e, 0);
            SDL_SetTextureBlendMode(farBackground->texture, pictureMode);
        }
    };
    // Nothing of it shows under the middle background's opaque rows.
    double top = 0, bottom = 0;
    if (middleOpaqueRows(top, bottom))
        drawOutsideRows(top, bottom, draw);
    else
        draw();
}

bool LevelView::middleBackgroundAt(double& left, double& top) const {
    const double w = background->width;
    const double h = background->height;
    const double a = backgroundScroll();
    double s = 0;
    if (backgroundMode == "attached" || (backgroundMode == "scroll" && backgroundParallax == 0)) {
        s = std::fmod(a, w);
    } else if (backgroundMode == "scroll") {
        s = a / backgroundParallax;
        if (!interpolating) s = std::floor(s + 0.5);
        if (s > w) s = std::fmod(s, w);
    } else {
        return false;
    }
    left = w - s;
    if (widescreenExtra > 0) left = wrap(left, w);
    // The image rises slower than the room and meets its bottom edge with the room's.
    const double ratio = std::min(scrollY / std::max(viewHeight, roomHeight - viewHeight), 1.0);
    top = (roomHeight - h) * ratio - scrollY;
    if (!interpolating) top = std::floor(top);
    return true;
}

bool LevelView::middleOpaqueRows(double& top, double& bottom) const {
    // Only where its pictures wrap across the whole width, and not on the
    // software renderer, whose clipped scaled copy places its pixels
    // otherwise than the whole copy.
    double left = 0, at = 0;
    if (!background || !sheetStore() || background->width < 1 || engine::isSoftwareRenderer(root->renderer) ||
        SDL_RenderClipEnabled(root->renderer) || !middleBackgroundAt(left, at) ||
        !(background->width >= viewWidth || widescreenExtra > 0))
        return false;
    top = std::clamp(std::ceil(at + background->opaqueFrom), 0.0, viewHeight);
    bottom = std::clamp(std::floor(at + background->height), 0.0, viewHeight);
    return bottom > top;
}

void LevelView::drawMiddleBackground() {
    engine::SheetStore* sheets = sheetStore();
    if (!background || !sheets || background->width < 1) return;
    const double w = background->width;
    const double h = background->height;
    if (backgroundMode == "static") {
        drawSheet(*sheets, *background, 0, 0, w, h, widescreenOffset, 0);
        return;
    }
    double l = 0, t = 0;
    if (!middleBackgroundAt(l, t)) return;
    // The clear rows at the picture's top are left out where that changes
    // nothing: not on the software renderer, whose scaled copy of a part of
    // a picture places its pixels otherwise than the whole copy.
    const double clear = engine::isSoftwareRenderer(root->renderer) ? 0 : background->clearTop;
    const auto rows = [&](double srcX, double srcY, double width, double height, double atX, double atY) {
        const double skip = std::clamp(clear - srcY, 0.0, height);
        if (height - skip > 0)
            drawSheet(*sheets, *background, srcX, srcY + skip, width, height - skip, atX, atY + skip);
    };
    // The software renderer draws whole pictures, as the far background,
    // where they cover what the parts cover.
    const bool pictures = engine::isSoftwareRenderer(root->renderer) && w >= viewWidth && t <= 0;
    const auto drawWhole = [&] {
        if (pictures) {
            drawSheet(*sheets, *background, 0, 0, w, h, l, t);
            if (l > 0) drawSheet(*sheets, *background, 0, 0, w, h, l - w, t);
        } else {
            rows(0, 0, w - l, h - t, l, t);
            if (l > 0) rows(w - l, 0, l, h - t, 0, t);
            if (t > 0) {
                rows(0, h - t, w - l, t, l, 0);
                if (l > 0) rows(w - l, h - t, l, t, 0, 0);
            }
        }
        if (widescreenExtra <= 0) return;
        for (double at = l; at < viewWidth; at += w) {
            rows(0, 0, w, h, at, t);
            rows(0, 0, w, h, at, t - h);
        }
    };
    double top = 0, bottom = 0;
    if (!middleOpaqueRows(top, bottom)) {
        drawWhole();
        return;
    }
    // Its opaque rows are copied, not blended: the same pixels, and on a
    // GPU without hardware a third of the time.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(background->texture, &mode);
    SDL_SetTextureBlendMode(background->texture, SDL_BLENDMODE_NONE);
    clipToRows(top, bottom);
    drawWhole();
    SDL_SetRenderClipRect(root->renderer, nullptr);
    SDL_SetTextureBlendMode(background->texture, mode);
    drawOutsideRows(top, bottom, drawWhole);
}

void LevelView::clipToRows(double top, double bottom) {
    const SDL_Rect rows{0, static_cast<int>(top), static_cast<int>(std::ceil(viewWidth)),
                        static_cast<int>(bottom - top)};
    SDL_SetRenderClipRect(root->renderer, &rows);
}

void LevelView::drawOutsideRows(double top, double bottom, const std::function<void()>& draw) {
    if (top > 0) {
        clipToRows(0, top);
        draw();
    }
    if (bottom < viewHeight) {
        clipToRows(bottom, std::ceil(viewHeight));
        draw();
    }
    SDL_SetRenderClipRect(root->renderer, nullptr);
}

void LevelView::countDrawn(double x, double y, double width, double height) {
    // The tile layer's own pictures are not the frame.
    const SDL_Texture* target = SDL_GetRenderTarget(root->renderer);
    if (target && (target == tileTarget || target == tileSpare || target == backdrop)) return;
    double left = 0, top = 0, right = viewWidth, bottom = viewHeight;
    SDL_Rect clip{};
    if (SDL_RenderClipEnabled(root->renderer) && SDL_GetRenderClipRect(root->renderer, &clip)) {
        left = std::max(left, double(clip.x));
        top = std::max(top, double(clip.y));
        right = std::min(right, double(clip.x) + clip.w);
        bottom = std::min(bottom, double(clip.y) + clip.h);
    }
    const double across = std::min(x + width, right) - std::max(x, left);
    const double down = std::min(y + height, bottom) - std::max(y, top);
    if (across > 0 && down > 0) drawnArea += across * down;
}

void LevelView::fillArea(double x, double y, double width, double height) {
    if (frameDigest) {
        SDL_Color colour{};
        SDL_GetRenderDrawColor(root->renderer, &colour.r, &colour.g, &colour.b, &colour.a);
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(root->renderer, &mode);
        frameDigest->add('F');
        frameDigest->add(std::array{x, y, width, height});
        frameDigest->add(colour);
        frameDigest->add(mode);
        return;
    }
    if (fillRect(root->renderer, x, y, width, height)) countDrawn(x, y, width, height);
}

void LevelView::drawSheet(const engine::SheetStore& sheets, const engine::Sheet& sheet, double srcX, double srcY,
                          double width, double height, double atX, double atY) {
    const std::array region{static_cast<float>(srcX),  static_cast<float>(srcY), static_cast<float>(width),
                            static_cast<float>(height), static_cast<float>(atX),  static_cast<float>(atY)};
    if (frameDigest) {
        frameDigest->add('D');
        addSheet(*frameDigest, &sheet);
        frameDigest->add(region);
        return;
    }
    countDrawn(atX, atY, width, height);
    sheets.drawRegion(sheet, region[0], region[1], region[2], region[3], region[4], region[5]);
}

bool LevelView::prepareTileLayer() {
    engine::SheetStore* sheets = sheetStore();
    if (!tileSheet || !tileSheet->texture || !sheets) return false;
    if (frameDigest) {
        // What the layer shows follows from its cells and decals, wherever
        // the built layer is kept and however it is shown.
        const double bx = std::floor(scrollX);
        const double by = std::floor(scrollY);
        TileLayerCells cells;
        shownCells(bx, by, viewWidth + 1, viewHeight + 1, cells);
        frameDigest->add('T');
        addSheet(*frameDigest, tileSheet);
        frameDigest->add(tileSheet->scale);
        frameDigest->add(std::array{bx, by, scrollX, scrollY, viewWidth, viewHeight, tileSize, tilesPerSheetRow,
                                    cells.firstCol, cells.firstRow, cells.cols, cells.rows});
        frameDigest->add(cells.starts);
        frameDigest->add(cells.tiles);
        frameDigest->add(spriteQueue.size());
        for (const QueuedSprite& decal : spriteQueue) {
            addSheet(*frameDigest, decal.sheet);
            frameDigest->add(std::array{decal.srcX, decal.srcY, decal.width, decal.height, decal.x, decal.y});
        }
        return false;
    }
    SDL_Renderer* renderer = root->renderer;
    const float scale = tileSheet->scale;
    const double margin = engine::isSoftwareRenderer(renderer) ? 0 : kTileLayerMargin;
    if (tileTarget && (tileTargetScale != scale || tileTargetWidth != viewWidth || tileTargetHeight != viewHeight ||
                       tileLayerMargin != margin)) {
        SDL_DestroyTexture(tileTarget);
        tileTarget = nullptr;
    }
    if (!tileTarget) {
        if (tileSpare) SDL_DestroyTexture(tileSpare);
        tileSpare = nullptr;
        tileTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                       static_cast<int>((viewWidth + 2 + 2 * margin) * scale),
                                       static_cast<int>((viewHeight + 2 + 2 * margin) * scale));
        if (!tileTarget) return false;
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        SDL_SetTextureScaleMode(tileTarget, SDL_SCALEMODE_LINEAR);
        tileTargetScale = scale;
        tileTargetWidth = viewWidth;
        tileTargetHeight = viewHeight;
        tileLayerMargin = margin;
        tileLayerValid = false;
    }
    // The layer is built on whole pixels and shifted by the fractional scroll,
    // so that tiles never show seams. Its corner stays while the view's
    // whole-unit corner, and the unit after the view, lie inside it; else the
    // view is put in its middle.
    const double bx = std::floor(scrollX);
    const double by = std::floor(scrollY);
    const auto corner = [&](double at, double layerAt) {
        return tileLayerValid && at >= layerAt && at + 1 <= layerAt + 2 * margin ? layerAt : at - margin;
    };
    const double layerX = corner(bx, tileLayerX), layerY = corner(by, tileLayerY);
    TileLayerCells cells;
    // The view shows its whole-unit corner's layer from a fraction of a unit
    // in: up to a unit after its width and height.
    shownCells(layerX, layerY, viewWidth + 1 + 2 * margin, viewHeight + 1 + 2 * margin, cells);
    if (!tileLayerValid || spriteQueue != tileLayerDecals || !updateTileLayer(*sheets, cells, layerX, layerY)) {
        tileLayerDecals = spriteQueue;
        buildTileLayer(*sheets, cells, layerX, layerY);
    }
    tileLayerValid = true;
    tileLayerX = layerX;
    tileLayerY = layerY;
    tileLayerCells = std::move(cells);
    return true;
}

void LevelView::showTileLayer() {
    const float scale = tileSheet->scale;
    const double bx = std::floor(scrollX), by = std::floor(scrollY);
    const SDL_FRect from{static_cast<float>((bx - tileLayerX) * scale), static_cast<float>((by - tileLayerY) * scale),
                         static_cast<float>((viewWidth + 1) * scale), static_cast<float>((viewHeight + 1) * scale)};
    const SDL_FRect to{static_cast<float>(bx - scrollX), static_cast<float>(by - scrollY),
                       static_cast<float>(viewWidth + 1), static_cast<float>(viewHeight + 1)};
    if (showTileLayerByFill(from, to)) return;
    countDrawn(to.x, to.y, to.w, to.h);
    if (!showTileLayerInParts(from, to)) SDL_RenderTexture(root->renderer, tileTarget, &from, &to);
}

bool LevelView::showTileLayerByFill(const SDL_FRect& from, const SDL_FRect& to) {
    // The software renderer has a cheaper way of its own.
    engine::TileAtlas* atlas = tileSheet->tiles;
    if (!atlas || engine::isSoftwareRenderer(root->renderer)) return false;
    const TileLayerCells& cells = tileLayerCells;
    const float scale = tileSheet->scale;
    TileLayerShow show;
    show.layer = tileTarget;
    SDL_GetTextureSize(tileTarget, &show.layerWidth, &show.layerHeight);
    show.from = from;
    show.to = to;
    show.scale = scale;
    show.cols = static_cast<int>(cells.cols);
    show.rows = static_cast<int>(cells.rows);
    show.cellPixels = static_cast<float>(tileSize * scale);
    show.originX = static_cast<float>((cells.firstCol * tileSize - tileLayerX) * scale);
    show.originY = static_cast<float>((cells.firstRow * tileSize - tileLayerY) * scale);
    show.fills.assign(static_cast<std::size_t>(cells.cols * cells.rows), CellFill::empty);
    for (double r = 0; r < cells.rows; ++r)
        for (double c = 0; c < cells.cols; ++c) {
            CellFill& fill = show.fills[static_cast<std::size_t>(r * cells.cols + c)];
            for (const double tile : cells.stack(cells.firstCol + c, cells.firstRow + r)) {
                // A tile that is not a whole cell of the sheet is drawn some
                // other way: taken as mixed.
                const double sheetRow = std::floor(tile / tilesPerSheetRow);
                const engine::TileAtlas::Cover cover =
                    tile >= 0 && tile == std::floor(tile)
                        ? atlas->cover(static_cast<float>((tile - sheetRow * tilesPerSheetRow) * tileSize),
                                       static_cast<float>(sheetRow * tileSize), static_cast<float>(tileSize),
                                       static_cast<float>(tileSize))
                        : engine::TileAtlas::Cover::partly;
                // An opaque tile hides what the stack drew before it.
                if (cover == engine::TileAtlas::Cover::opaque)
                    fill = CellFill::opaque;
                else if (cover == engine::TileAtlas::Cover::partly && fill == CellFill::empty)
                    fill = CellFill::mixed;
            }
        }
    // A decal's pixels are not known here: the cells it touches are taken
    // as mixed unless opaque already.
    forEachDecalCell(cells, tileLayerDecals, tileSize, [&](std::size_t cell) {
        if (show.fills[cell] == CellFill::empty) show.fills[cell] = CellFill::mixed;
    });
    float unitX = 0, unitY = 0;
    engine::pixelsPerUnit(root->renderer, unitX, unitY);
    double drawn = 0;
    if (!drawTileLayerByFill(root->renderer, show, unitX, unitY, drawn)) return false;
    drawnArea += drawn;
    return true;
}

bool LevelView::showTileLayerInParts(const SDL_FRect& from, const SDL_FRect& to) {
    // A premultiplied blend is the software renderer's slowest copy, done
    // pixel by pixel in plain C, where its straight-alpha blend has a vector
    // path. The two agree exactly on a pixel that is opaque or wholly
    // transparent (and so black, being premultiplied), which most tile
    // pixels are. The other renderers draw the layer whole.
    SDL_Renderer* renderer = root->renderer;
    engine::TileAtlas* atlas = tileSheet->tiles;
    if (!atlas || !engine::isSoftwareRenderer(renderer)) return false;
    // Only where the layer's pixels land one to one on the target's: a
    // scaled copy filters, making alphas in between.
    const float scale = tileSheet->scale;
    float unitX = 0, unitY = 0;
    engine::pixelsPerUnit(renderer, unitX, unitY);
    if (unitX != scale || unitY != scale) return false;

    // Each shown cell: 0 draws nothing, 1 only opaque or transparent pixels,
    // 2 needs the premultiplied blend.
    enum : std::uint8_t { kNothing, kBinary, kBlended };
    const TileLayerCells& cells = tileLayerCells;
    std::vector<std::uint8_t> kinds(static_cast<std::size_t>(cells.cols * cells.rows), kNothing);
    bool anyBlended = false;
    for (double r = 0; r < cells.rows; ++r)
        for (double c = 0; c < cells.cols; ++c) {
            std::uint8_t& kind = kinds[static_cast<std::size_t>(r * cells.cols + c)];
            for (const double tile : cells.stack(cells.firstCol + c, cells.firstRow + r)) {
                const double sheetRow = std::floor(tile / tilesPerSheetRow);
                const bool binary =
                    tile >= 0 && tile == std::floor(tile) &&
                    atlas->binaryAlpha(static_cast<float>((tile - sheetRow * tilesPerSheetRow) * tileSize),
                                       static_cast<float>(sheetRow * tileSize), static_cast<float>(tileSize),
                                       static_cast<float>(tileSize));
                kind = binary && kind != kBlended ? kBinary : kBlended;
            }
            anyBlended = anyBlended || kind == kBlended;
        }
    // A decal's pixels are not known here: the cells it touches are blended.
    forEachDecalCell(cells, tileLayerDecals, tileSize, [&](std::size_t cell) {
        kinds[cell] = kBlended;
        anyBlended = true;
    });
    if (!anyBlended) {
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND);
        SDL_RenderTexture(renderer, tileTarget, &from, &to);
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        return true;
    }

    // Runs of cells of one kind along each row, in layer pixels, put where
    // the whole layer's copy puts them: its corner cut to whole pixels.
    struct Part {
        SDL_FRect from, to;
        std::uint8_t kind;
    };
    std::vector<Part> parts;
    const int originX = static_cast<int>(to.x * unitX), originY = static_cast<int>(to.y * unitY);
    for (double r = 0; r < cells.rows; ++r) {
        const double top = std::max(((cells.firstRow + r) * tileSize - tileLayerY) * scale, 0.0);
        const double bottom =
            std::min(((cells.firstRow + r + 1) * tileSize - tileLayerY) * scale, static_cast<double>(from.h));
        for (double c = 0; c < cells.cols;) {
            const std::uint8_t kind = kinds[static_cast<std::size_t>(r * cells.cols + c)];
            double end = c + 1;
            while (end < cells.cols && kinds[static_cast<std::size_t>(r * cells.cols + end)] == kind) ++end;
            const double left = std::max(((cells.firstCol + c) * tileSize - tileLayerX) * scale, 0.0);
            const double right =
                std::min(((cells.firstCol + end) * tileSize - tileLayerX) * scale, static_cast<double>(from.w));
            c = end;
            if (kind == kNothing || right <= left || bottom <= top) continue;
            const SDL_FRect part{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                                 static_cast<float>(bottom - top)};
            const SDL_FRect at{static_cast<float>(originX + left) / unitX, static_cast<float>(originY + top) / unitY,
                               part.w / unitX, part.h / unitY};
            // Each part must land on exactly the pixels it has in the whole copy.
            if (static_cast<int>(at.x * unitX) != originX + static_cast<int>(left) ||
                static_cast<int>(at.y * unitY) != originY + static_cast<int>(top) ||
                static_cast<int>(at.w * unitX) != static_cast<int>(part.w) ||
                static_cast<int>(at.h * unitY) != static_cast<int>(part.h))
                return false;
            parts.push_back({part, at, kind});
        }
    }
    for (const std::uint8_t kind : {kBinary, kBlended}) {
        SDL_SetTextureBlendMode(tileTarget, kind == kBinary ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        for (const Part& part : parts)
            if (part.kind == kind) SDL_RenderTexture(renderer, tileTarget, &part.from, &part.to);
    }
    return true;
}

void LevelView::shownCells(double bx, double by, double width, double height, TileLayerCells& cells) const {
    cells.firstCol = std::floor(bx / tileSize);
    cells.firstRow = std::floor(by / tileSize);
    cells.cols = std::floor((bx + width - 1) / tileSize) - cells.firstCol + 1;
    cells.rows = std::floor((by + height - 1) / tileSize) - cells.firstRow + 1;
    cells.starts.assign(1, 0);
    cells.tiles.clear();
    const data::Room* room = root->dataManager ? root->dataManager->currentRoom : nullptr;
    for (double r = 0; r < cells.rows; ++r) {
        const double row = cells.firstRow + r;
        const bool inGrid = room && row >= 0 && row < static_cast<double>(room->tileArray.size());
        for (double c = 0; c < cells.cols; ++c) {
            const double col = cells.firstCol + c;
            if (inGrid) {
                const auto& line = room->tileArray[static_cast<std::size_t>(row)];
                if (col >= 0 && col < static_cast<double>(line.size())) {
                    const auto& stack = line[static_cast<std::size_t>(col)];
                    cells.tiles.insert(cells.tiles.end(), stack.begin(), stack.end());
                }
            }
            cells.starts.push_back(cells.tiles.size());
        }
    }
}

void LevelView::buildTileLayer(const engine::SheetStore& sheets, const TileLayerCells& cells, double bx, double by) {
    SDL_Renderer* renderer = root->renderer;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    float previousScaleX = 1, previousScaleY = 1;
    SDL_GetRenderScale(renderer, &previousScaleX, &previousScaleY);
    SDL_SetRenderTarget(renderer, tileTarget);
    SDL_SetRenderScale(renderer, tileSheet->scale, tileSheet->scale);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    redrawTileArea(sheets, cells, bx, by,
                   SDL_Rect{0, 0, static_cast<int>(viewWidth + 2 + 2 * tileLayerMargin),
                            static_cast<int>(viewHeight + 2 + 2 * tileLayerMargin)});
    SDL_SetRenderTarget(renderer, previousTarget);
    SDL_SetRenderScale(renderer, previousScaleX, previousScaleY);
}

bool LevelView::updateTileLayer(const engine::SheetStore& sheets, const TileLayerCells& cells, double bx,
                                double by) {
    const float scale = tileSheet->scale;
    const double width = viewWidth + 2 + 2 * tileLayerMargin, height = viewHeight + 2 + 2 * tileLayerMargin;
    const double dx = bx - tileLayerX, dy = by - tileLayerY;
    // A shift by a part of a pixel, or past the whole layer, draws it whole.
    if (scale != std::floor(scale) || std::abs(dx) >= width || std::abs(dy) >= height) return false;
    std::vector<SDL_Rect> areas;
    if (dx != 0) areas.push_back({static_cast<int>(dx > 0 ? width - dx : 0), 0, static_cast<int>(std::abs(dx)),
                                  static_cast<int>(height)});
    if (dy != 0) areas.push_back({0, static_cast<int>(dy > 0 ? height - dy : 0), static_cast<int>(width),
                                  static_cast<int>(std::abs(dy))});
    // Cells shown before or now whose stacks differ, among them those that
    // entered or left the window.
    const double fromCol = std::min(cells.firstCol, tileLayerCells.firstCol);
    const double toCol = std::max(cells.firstCol + cells.cols, tileLayerCells.firstCol + tileLayerCells.cols);
    const double fromRow = std::min(cells.firstRow, tileLayerCells.firstRow);
    const double toRow = std::max(cells.firstRow + cells.rows, tileLayerCells.firstRow + tileLayerCells.rows);
    for (double row = fromRow; row < toRow; ++row)
        for (double col = fromCol; col < toCol; ++col) {
            const std::span<const double> before = tileLayerCells.stack(col, row), now = cells.stack(col, row);
            if (std::equal(before.begin(), before.end(), now.begin(), now.end())) continue;
            const double x = std::max(col * tileSize - bx, 0.0), y = std::max(row * tileSize - by, 0.0);
            const double right = std::min((col + 1) * tileSize - bx, width);
            const double bottom = std::min((row + 1) * tileSize - by, height);
            if (right > x && bottom > y)
                areas.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(right - x),
                                 static_cast<int>(bottom - y)});
        }
    if (dx == 0 && dy == 0 && areas.empty()) return true;

    SDL_Renderer* renderer = root->renderer;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    float previousScaleX = 1, previousScaleY = 1;
    SDL_GetRenderScale(renderer, &previousScaleX, &previousScaleY);
    SDL_BlendMode previousMode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previousMode);
    if (dx != 0 || dy != 0) {
        if (!tileSpare) {
            tileSpare = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                          static_cast<int>(width * scale), static_cast<int>(height * scale));
            if (!tileSpare) return false;
            SDL_SetTextureBlendMode(tileSpare, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
            SDL_SetTextureScaleMode(tileSpare, SDL_SCALEMODE_LINEAR);
        }
        // The pixels that stay in view move by whole pixels, as they are.
        SDL_SetRenderTarget(renderer, tileSpare);
        SDL_SetRenderScale(renderer, 1, 1);
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(tileTarget, SDL_SCALEMODE_NEAREST);
        const SDL_FRect to{static_cast<float>(-dx * scale), static_cast<float>(-dy * scale),
                           static_cast<float>(width * scale), static_cast<float>(height * scale)};
        SDL_RenderTexture(renderer, tileTarget, nullptr, &to);
        SDL_SetTextureBlendMode(tileTarget, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
        SDL_SetTextureScaleMode(tileTarget, SDL_SCALEMODE_LINEAR);
        std::swap(tileTarget, tileSpare);
    }
    SDL_SetRenderTarget(renderer, tileTarget);
    SDL_SetRenderScale(renderer, scale, scale);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& area : areas) {
        SDL_SetRenderClipRect(renderer, &area);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        fillRect(renderer, area.x, area.y, area.w, area.h);
        redrawTileArea(sheets, cells, bx, by, area);
    }
    SDL_SetRenderClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, previousMode);
    SDL_SetRenderTarget(renderer, previousTarget);
    SDL_SetRenderScale(renderer, previousScaleX, previousScaleY);
    return true;
}

void LevelView::redrawTileArea(const engine::SheetStore& sheets, const TileLayerCells& cells, double bx, double by,
                               const SDL_Rect& area) {
    const double fromCol = std::max(std::floor((bx + area.x) / tileSize), cells.firstCol);
    const double toCol = std::min(std::floor((bx + area.x + area.w - 1) / tileSize), cells.firstCol + cells.cols - 1);
    const double fromRow = std::max(std::floor((by + area.y) / tileSize), cells.firstRow);
    const double toRow = std::min(std::floor((by + area.y + area.h - 1) / tileSize), cells.firstRow + cells.rows - 1);
    SDL_SetTextureScaleMode(tileSheet->texture, SDL_SCALEMODE_NEAREST);
    for (double row = fromRow; row <= toRow; ++row)
        for (double col = fromCol; col <= toCol; ++col) {
            // A cell stacks its tiles in drawing order.
            for (const double tile : cells.stack(col, row)) {
                const double sheetRow = std::floor(tile / tilesPerSheetRow);
                drawSheet(sheets, *tileSheet, (tile - sheetRow * tilesPerSheetRow) * tileSize, sheetRow * tileSize,
                          tileSize, tileSize, col * tileSize - bx, row * tileSize - by);
            }
        }
    SDL_SetTextureScaleMode(tileSheet->texture, SDL_SCALEMODE_LINEAR);
    for (const QueuedSprite& decal : spriteQueue) {
        if (!decal.sheet || decal.x - bx >= area.x + area.w || decal.x - bx + decal.width <= area.x ||
            decal.y - by >= area.y + area.h || decal.y - by + decal.height <= area.y)
            continue;
        drawSheet(sheets, *decal.sheet, decal.srcX, decal.srcY, decal.width, decal.height, decal.x - bx,
                  decal.y - by);
    }
}

void LevelView::drawActor(const engine::Sheet& sheet, const models::Character& actor, double rowOffset) {
    engine::SheetStore* sheets = sheetStore();
    if (!sheets || !(actor.sheetColumns > 0)) return;
    // A frame outside the sheet's cells (NaN from a cycle's empty end among
    // them) is not drawn, rather than some other cell.
    if (!(actor.frame >= 0 && actor.frame < actor.sheetColumns * actor.sheetRows)) return;
    const double sheetRow = std::floor(actor.frame / actor.sheetColumns);
    double atX = interpolatedX(&actor) - (actor.anchorX - actor.cellCenterX) - scrollX - actor.cellWidth / 2;
    double atY = interpolatedY(&actor) - (actor.anchorY - actor.cellCenterY) - scrollY - actor.cellHeight / 2;
    if (!interpolating) {
        atX = std::floor(atX);
        atY = std::floor(atY);
    }
    drawSheet(*sheets, sheet, (actor.frame - sheetRow * actor.sheetColumns) * actor.cellWidth,
              sheetRow * actor.cellHeight + rowOffset, actor.cellWidth, actor.cellHeight, atX, atY);
}

void LevelView::drawEffects(bool front) {
    if (!root->effectManager) return;
    for (models::Effect* effect : root->effectManager->liveList) {
        if (!effect || effect->inFront != front || !effect->isOnScreen()) continue;
        if (const engine::Sheet* sheet = effect->getSheet()) drawActor(*sheet, *effect, effect->sheetOffsetY);
    }
}

void LevelView::drawEnemies(bool front) {
    if (!root->enemyManager) return;
    for (models::Enemy* enemy : root->enemyManager->liveList) {
        if (!enemy || enemy->inFront != front || !enemy->isOnScreen()) continue;
        const engine::Sheet* sheet = sheetAt(root->enemyManager->sheetList, enemy->sheetIndex);
        if (!sheet) continue;
        enemy->drawExtras();
        drawActor(*sheet, *enemy, enemy->facing == -1 ? enemy->sheetOffsetY : 0);
    }
}

void LevelView::drawItems(bool front) {
    if (!root->itemManager) return;
    for (models::GameItem* item : root->itemManager->liveList) {
        if (!item || item->inFront != front || !isOnScreen(item)) continue;
        if (const engine::Sheet* sheet = sheetAt(root->itemManager->sheetList, item->sheetIndex))
            drawActor(*sheet, *item, 0);
    }
}

void LevelView::drawBullets() {
    if (!root->bulletManager) return;
    for (models::Bullet* bullet : root->bulletManager->liveList) {
        if (!bullet || !isOnScreen(bullet)) continue;
        if (const engine::Sheet* sheet = bullet->getSheet())
            drawActor(*sheet, *bullet, bullet->directionFrameOffset());
    }
}

void LevelView::drawObjects(bool front) {
    if (!root->objectManager) return;
    const models::characters::CustomerChar* player = root->player.get();
    // The platform carrying the player covers the other objects of its pass.
    models::GameObject* ridden = player && player->riding ? player->ridingObject : nullptr;
    bool drawRiddenLast = false;
    for (models::GameObject* object : root->objectManager->liveList) {
        if (!object || object->inFront != front || !object->isOnScreen()) continue;
        if (object == ridden) {
            drawRiddenLast = true;
            continue;
        }
        drawObject(*object, front);
    }
    if (drawRiddenLast) drawObject(*ridden, front);
}

void LevelView::drawObject(models::GameObject& object, bool front) {
    const engine::Sheet* sheet = sheetAt(root->objectManager->sheetList, object.sheetIndex);
    if (!sheet) return;
    if (object.drawnAsPool) {
        drawPool(*sheet, object);
    } else if (object.drawnAsLadder) {
        drawLadder(*sheet, object);
    } else {
        object.drawExtras(front, true);
        drawActor(*sheet, object, object.facing == -1 ? object.sheetOffsetY : 0);
        object.drawExtras(front, false);
    }
}

void LevelView::drawPool(const engine::Sheet& sheet, const models::GameObject& pool) {
    engine::SheetStore* sheets = sheetStore();
    const double across = pool.cellWidth / tileSize;  // tiles per cell
    const double down = pool.cellHeight / tileSize;
    if (!sheets || !(across > 0) || !(down > 0) || !(pool.sheetColumns > 0)) return;
    // A last column or row that the size does not fill is drawn at half size.
    const double cols = std::min(std::ceil(pool.spanWidth / across), kMaxAreaCells);
    const double rows = std::min(std::ceil(pool.spanHeight / down), kMaxAreaCells);
    const double start = pool.dirX == -1 ? pool.col - (pool.spanWidth - across) : pool.col;
    const double sheetRow = std::floor(pool.frame / pool.sheetColumns);
    const double srcX = (pool.frame - sheetRow * pool.sheetColumns) * pool.cellWidth;
    const double shiftX = pool.anchorX - pool.cellCenterX;
    const double shiftY = pool.anchorY - pool.cellCenterY;
    for (double r = 0; r < rows; ++r) {
        double offset = pool.areaBodyY;
        if (r == 0 && pool.areaTopBand)
            offset = pool.areaTopY;
        else if (r == rows - 1 && rows > 1 && pool.areaBottomBand)
            offset = pool.areaBottomY;
        const double height = (r + 1) * down > pool.spanHeight ? pool.cellHeight / 2 : pool.cellHeight;
        for (double c = 0; c < cols; ++c) {
            const double width = (c + 1) * across > pool.spanWidth ? pool.cellWidth / 2 : pool.cellWidth;
            double atX = (start + c * across) * tileSize - scrollX - shiftX - 16;
            double atY = (pool.row + r * down) * tileSize - scrollY - shiftY - 16;
            if (!interpolating) {
                atX = std::floor(atX);
                atY = std::floor(atY);
            }
            drawSheet(*sheets, sheet, srcX, sheetRow * pool.cellHeight + offset, width, height, atX, atY);
        }
    }
    if (!pool.areaFill) return;
    const std::uint32_t fill = pool.areaFillColour;
    SDL_Renderer* renderer = root->renderer;
    SDL_BlendMode previousMode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previousMode);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, (fill >> 16) & 0xFF, (fill >> 8) & 0xFF, fill & 0xFF, fill >> 24);
    fillArea(pool.col * tileSize - scrollX, pool.row * tileSize + pool.cellHeight - scrollY - shiftY - 16,
             pool.spanWidth * tileSize, viewHeight);
    SDL_SetRenderDrawBlendMode(renderer, previousMode);
}

void LevelView::drawLadder(const engine::Sheet& sheet, const models::GameObject& ladder) {
    engine::SheetStore* sheets = sheetStore();
    if (!sheets || !ladder.active || !(ladder.spanHeight > 1)) return;
    const double atX = ladder.col * tileSize - scrollX - (ladder.anchorX - ladder.cellCenterX);
    const double shiftY = ladder.anchorY - ladder.cellCenterY;
    const auto cell = [&](double frame, double row) {
        drawSheet(*sheets, sheet, frame * ladder.cellWidth, 0, ladder.cellWidth, ladder.cellHeight, atX,
                  row * tileSize - scrollY - shiftY);
    };
    const double segments = std::min(ladder.spanHeight, kMaxAreaCells);
    for (double i = 0; i < segments; ++i) cell(ladder.ladderMiddleFrame, ladder.row - i);
    cell(ladder.ladderBottomFrame, ladder.row + 1);
    cell(ladder.ladderTopFrame, ladder.row - ladder.spanHeight);
}

void LevelView::drawPlayer() {
    engine::SheetStore* sheets = sheetStore();
    const models::characters::CustomerChar& player = *root->player;
    const managers::CharacterBlitter& baked = *player.blitter;
    if (!sheets) return;
    double atX = interpolatedX(&player) - (baked.footAnchorX - baked.footCellCenterX) -
                 (player.facing == -1 ? baked.footLeftOffset : baked.footRightOffset) - scrollX;
    double atY =
        interpolatedY(&player) - (baked.footAnchorY - baked.footCellCenterY) - scrollY - baked.footCellHeight / 2;
    if (!interpolating) {
        atX = std::floor(atX);
        atY = std::floor(atY);
    }
    double torsoX = atX;
    double torsoY = atY;
    if (player.facing == 1) {
        torsoX = atX - baked.torsoRightDelta + player.torsoOffsetX();
        torsoY = atY + baked.torsoTopDelta + player.torsoOffsetY();
    } else if (player.facing == -1) {
        torsoX = atX + baked.torsoLeftDelta - player.torsoOffsetX();
        torsoY = atY + baked.torsoTopDelta + player.torsoOffsetY();
    }
    const bool mirrored = player.facing == -1;
    const auto cell = [&](const engine::Sheet& sheet, double index, double columns, double width, double height,
                          double copyHeight, double x, double y) {
        if (!sheet.texture || !(columns > 0)) return;
        const double sheetRow = std::floor(index / columns);
        drawSheet(*sheets, sheet, (index - sheetRow * columns) * width,
                  sheetRow * height + (mirrored ? copyHeight : 0), width, height, x, y);
    };
    cell(baked.backShoeSheet, player.footFrame, baked.footColumns, baked.footCellWidth, baked.footCellHeight,
         baked.footCopyHeight, atX, atY);
    cell(baked.torsoSheet, player.frame, baked.torsoColumns, baked.torsoCellWidth, baked.torsoCellHeight,
         baked.torsoCopyHeight, torsoX, torsoY);
    cell(baked.frontShoeSheet, player.footFrame, baked.footColumns, baked.footCellWidth, baked.footCellHeight,
         baked.footCopyHeight, atX, atY);
}

void LevelView::drawTransition() {
    if (!transitionIn && !transitionOut) return;
    SDL_Renderer* renderer = root->renderer;
    const double atX = previousTransitionX + (transitionX - previousTransitionX) * alpha + widescreenOffset;
    engine::SheetStore* sheets = sheetStore();
    const engine::Sheet* wipe = sheets ? sheets->get(transitionSheetName(transitionIn)) : nullptr;
    if (wipe) drawSheet(*sheets, *wipe, 0, 0, wipe->width, wipe->height, atX, 0);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (transitionIn) {
        // The new room is uncovered from the left.
        const double edge = atX + (wipe ? wipe->width : 0);
        if (edge < viewWidth) fillArea(edge, 0, viewWidth - edge, viewHeight);
    } else if (atX < viewWidth) {
        fillArea(0, 0, atX, viewHeight);
    }
}

}  // namespace dumoGame
