#pragma once
// Draws the room being played: backgrounds, tiles, the actors in their layer
// order, the player from its baked sheets, the room transition, the white
// flash, the death iris and the HUD. Keeps the window of visible tiles that
// the game logic uses to decide what is on screen.
//
// A frame is built first, layer by layer, as the list of what it draws
// (LevelFrame.h), which is then drawn or added to a digest. Its files: the
// view over the ticks and the frame's setting up (LevelView.cpp), the
// frame's layers in order and the drawing of its parts
// (LevelViewFrame.cpp), the digest (LevelViewDigest.cpp), the backdrop cached
// between frames and the backgrounds (LevelViewBackdrop.cpp), the tile
// layer (LevelViewTiles.cpp), the actors and the player
// (LevelViewActors.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "LevelFrame.h"

struct SDL_Rect;
struct SDL_FRect;

namespace dumoGame::models {
class Character;
class GameObject;
}

namespace dumoGame {

class Camera;
class GameRoot;

// A decal drawn into the tile layer until the view is reset for a room.
struct QueuedSprite {
    engine::Sheet* sheet = nullptr;  // not owned
    double srcX = 0;  // source rectangle in sheet units
    double srcY = 0;
    double width = 0;
    double height = 0;
    double x = 0;  // room pixels of the top-left corner
    double y = 0;

    bool operator==(const QueuedSprite&) const = default;
};

// The cells a tile layer shows: the stacks of a window of the room's grid,
// row by row, cells outside the grid empty.
struct TileLayerCells {
    double firstCol = 0;
    double firstRow = 0;
    double cols = 0;
    double rows = 0;
    std::vector<std::size_t> starts;  // each cell's first tile; one more entry ends the last
    std::vector<double> tiles;

    // The stack of a cell of the room: empty outside the window.
    std::span<const double> stack(double col, double row) const;
    bool operator==(const TileLayerCells&) const = default;
};

// What a frame's backdrop (the fill, the backgrounds and the tile layer)
// depends on: two frames that agree on it show the same backdrop.
struct BackdropState {
    double scrollX = 0;
    double scrollY = 0;
    double viewWidth = 0;
    double viewHeight = 0;
    double widescreenOffset = 0;
    double backgroundScroll = 0;
    bool interpolating = false;
    const engine::Sheet* farBackground = nullptr;
    const engine::Sheet* background = nullptr;
    const engine::Sheet* tileSheet = nullptr;
    std::string backgroundMode;
    double backgroundParallax = 0;
    double roomHeight = 0;
    TileLayerCells cells;
    std::vector<QueuedSprite> decals;
    // The view's place in the window's pixels.
    float outputX = 0;
    float outputY = 0;
    float outputWidth = 0;
    float outputHeight = 0;

    bool operator==(const BackdropState&) const = default;
};

class LevelView {
public:
    explicit LevelView(GameRoot* gameRoot);
    LevelView(const LevelView&) = delete;
    LevelView& operator=(const LevelView&) = delete;
    // Destroys the tile target, the backdrop, the queue and the iris.
    ~LevelView();

    void setCamera(Camera* viewCamera);
    // First step of every level tick: background drift, the transition wipe, the iris.
    void updateTransition();
    // Builds the frame and draws it; given a digest, adds the frame to it
    // instead, drawing nothing and leaving all that the next frame draws
    // from as it was.
    void render(float frameAlpha, bool interpolate, engine::FrameDigest* digest = nullptr);
    // Draws the parts of `frameList` from `from` up to `to`, as they are.
    void drawParts(std::size_t from, std::size_t to);
    // Adds the parts of `frameList` to the digest, as they are.
    void digestFrame(engine::FrameDigest& digest);
    // "in" or "out".
    void startTransition(const std::string& name);
    // At a room position; x = -1 means at the player.
    void startDeathIris(double atX, double atY);
    // Takes the current room's size and the world's sheets.
    void resetForRoom();
    // The tile layer and the backdrop are drawn again whole at the next
    // frame; after a reset of the renderer that took every texture, in
    // textures made anew.
    void recover(engine::RenderReset reset);
    // The tile window and scroll from the camera.
    void computeVisibleTiles();
    // The actor lies in the tile window widened by margin.
    bool isOnScreen(const models::Character* actor) const;
    double interpolatedX(const models::Character* actor) const;
    double interpolatedY(const models::Character* actor) const;
    // An opaque band of that thickness in view units, colour 0xRRGGBB, put
    // into the frame being built (by an actor's extras, inside render).
    void drawQuad(double x1, double y1, double x2, double y2, double thickness, std::uint32_t colour);
    // A string of that length between two points: straight when pulled taut,
    // else sagging in eight segments.
    void drawRope(double x1, double y1, double x2, double y2, double length);
    void queueSprite(engine::Sheet* sheet, double srcX, double srcY, double width, double height, double atX,
                     double atY);

    double widescreenExtra = 0;  // extra view width on each side, written every frame
    GameRoot* root;
    Camera* camera = nullptr;
    double tileSize = 32;
    double visibleCols = 23;
    double visibleRows = 13;
    std::string backgroundMode = "scroll";  // "static", "attached" or "scroll"
    double backgroundParallax = 3;
    engine::Sheet* tileSheet = nullptr;
    engine::Sheet* farBackground = nullptr;
    engine::Sheet* background = nullptr;
    double tilesPerSheetRow = 62;
    double viewWidth = 700;  // widened during render only
    double viewHeight = 416;
    double roomWidth = 0;
    double roomHeight = 0;
    double roomCols = 0;
    double roomRows = 0;
    // The visible tile window; outside render it is the one of the 700-unit stage.
    double firstCol = 0;
    double lastCol = 0;
    double firstRow = 0;
    double lastRow = 0;
    double scrollX = 0;  // room position of the view's top-left corner
    double scrollY = 0;
    double autoScroll = 0;
    double autoScrollStep = 25;
    double margin = 2;
    bool transitionIn = false;
    bool transitionOut = false;
    double transitionX = 0;
    double transitionStep = 64;
    bool whiteFlash = false;  // fill the view white once at the next frame
    std::unique_ptr<engine::MovieClip> irisClip;
    double irisX = 0;
    double irisY = 0;
    double previousAutoScroll = 0;
    double previousTransitionX = 0;
    // Interpolated values of the frame being drawn; cameraX and cameraY are the
    // view centre, valid only inside render.
    double cameraX = 0;
    double cameraY = 0;
    double autoScrollNow = 0;
    bool interpolating = false;
    double alpha = 1;
    // The last frame drawn showed something between two logic steps: the
    // camera, an actor, the drift or the wipe had moved.
    mutable bool interpolatedLastFrame = false;
    std::vector<QueuedSprite> spriteQueue;
    SDL_Texture* tileTarget = nullptr;  // owned
    // Owned: a scrolled layer is copied into it, shifted, and the two swap.
    SDL_Texture* tileSpare = nullptr;
    float tileTargetScale = 0;
    double tileTargetWidth = 0;
    double tileTargetHeight = 0;
    // What tileTarget shows: the tiles and decals of the view and the
    // margin around it (units on each side) whose whole-unit corner is
    // (tileLayerX, tileLayerY). Only what differs from a new corner is drawn
    // again; an invalid layer is drawn whole.
    double tileLayerMargin = 0;
    bool tileLayerValid = false;
    // Tiles the memory budget had no room for are missing from it.
    bool tileLayerHoles = false;
    double tileLayerX = 0;
    double tileLayerY = 0;
    TileLayerCells tileLayerCells;
    std::vector<QueuedSprite> tileLayerDecals;
    double widescreenOffset = 0;
    // Owned: the backdrop of a frame that showed the same backdrop as the
    // frame before, at the window's pixels, drawn again by one copy while
    // it stays the same.
    SDL_Texture* backdrop = nullptr;
    bool backdropValid = false;
    BackdropState backdropShown;  // the last frame's
    // View units drawn by the last frame, every layer counted (the tile
    // layer as shown, not as built), so that over the view's area it is the
    // frame's overdraw.
    double drawnArea = 0;
    // What the frame being drawn, or the last one, draws.
    LevelFrame frameList;

private:
    // The stage the game was made for, in view units.
    static constexpr double kStageWidth = 700;
    // False, having drawn nothing, for a rectangle of no size or of no place or
    // size at all (NaN or infinite, from a level file's numbers). One larger
    // than any target is cut to what a target reaches, so that SDL gets numbers
    // it can turn into pixels.
    static bool fillRect(SDL_Renderer* renderer, double x, double y, double width, double height);
    // The game's sheet store, lent by the bitmap manager; null without one.
    engine::SheetStore* sheetStore() const;
    static const char* transitionSheetName(bool in);
    // The tile window and scroll of a view whose top-left corner is there.
    void setCorner(double cornerX, double cornerY);
    // The scroll the backgrounds follow: on level 9 they also drift.
    double backgroundScroll() const;
    // Puts what the frame draws into `frameList`, layer by layer.
    void buildFrame();
    // The blend mode the renderer fills in as the frame finds it, that of
    // the fills a layer does not choose one for.
    SDL_BlendMode drawMode() const;
    // A region of a sheet, put into the frame.
    void drawSheet(const engine::Sheet& sheet, double srcX, double srcY, double width, double height, double atX,
                   double atY, bool unblended = false);
    // A filled rectangle, put into the frame.
    void fillArea(double x, double y, double width, double height, SDL_Color colour, SDL_BlendMode mode);
    // Draws the parts of `frameList`: the backdrop, or the copy of it cached
    // from the frame before where that showed the same one, then the rest.
    void drawFrame();
    // Draws a region of a sheet now, counted as drawn.
    void drawRegion(const engine::SheetStore& sheets, const engine::Sheet& sheet, float srcX, float srcY, float width,
                    float height, float atX, float atY);
    // Adds what a rectangle covers of the view, inside the clip, to
    // drawnArea, unless it is drawn into the tile layer.
    void countDrawn(double x, double y, double width, double height);
    // What the iris and the HUD are drawn with.
    engine::RenderContext overlayContext() const;
    // Adds what the tile layer shows: its cells and decals at the view's scroll.
    void addTileLayer(engine::FrameDigest& digest) const;
    // The backdrop's layers, put into the frame: the tile layer brought up
    // to date, the fill, the backgrounds and the tile layer shown.
    void addBackdrop();
    // Draws the backdrop's parts, or copies the backdrop cached when the frame
    // before showed the same one.
    void drawBackdrop();
    BackdropState backdropState() const;
    // Whether the backdrop drawn into a texture has the pixels that drawing
    // it into the window gives.
    bool backdropCacheable(float unitX, float unitY) const;
    // Whether the backdrop lacks nothing that the memory budget refused.
    bool backdropWhole() const;
    // Draws `layers` into the backdrop texture, made or remade at the size of
    // the view in the window's pixels; false, having drawn nothing, when it
    // cannot be made.
    bool buildBackdrop(float unitX, float unitY, const std::function<void()>& layers);
    // The fill and the far background, above the middle background's
    // opaque rows, put into the frame as the middle background is.
    void drawFarBackground();
    // Where the middle background's picture lies in the view when it scrolls
    // or is attached: its left edge and top; false for another mode.
    bool middleBackgroundAt(double& left, double& top) const;
    // The view's rows (whole units, from `top` to `bottom`) across which the
    // middle background shows only opaque pixels; false where there are
    // none, or where its rows cannot be drawn apart without changing a pixel.
    bool middleOpaqueRows(double& top, double& bottom) const;
    void drawMiddleBackground();
    // Limits the frame's drawing to the view's rows from `top` to `bottom`
    // (whole units) until the cut ends.
    void clipToRows(double top, double bottom);
    void endRowsCut();
    // Runs `draw` over the view's rows from `from` down, those from `top` to
    // `bottom` left out.
    void drawOutsideRows(double from, double top, double bottom, const std::function<void()>& draw);
    // The cells of the area of that size whose whole-unit corner is (bx, by).
    void shownCells(double bx, double by, double width, double height, TileLayerCells& cells) const;
    // Draws the whole tile layer of `cells` and the decals into tileTarget.
    void buildTileLayer(const engine::SheetStore& sheets, const TileLayerCells& cells, double bx, double by);
    // Brings tileTarget from its view to the one of `cells` at (bx, by): the
    // layer shifted by the scroll, then the uncovered strips and the cells
    // that changed drawn again. False when the layer must be drawn whole.
    // The decals added since the layer was drawn, `addedDecals`, are drawn
    // over it; those before them are redrawn in the uncovered strips.
    bool updateTileLayer(const engine::SheetStore& sheets, const TileLayerCells& cells, double bx, double by,
                         std::span<const QueuedSprite> addedDecals);
    // Draws the tiles and `decals` that fall in `area` (layer units) into
    // tileTarget over a cleared area; render target and scale already set.
    void redrawTileArea(const engine::SheetStore& sheets, const TileLayerCells& cells,
                        std::span<const QueuedSprite> decals, double bx, double by, const SDL_Rect& area);
    // Draws the `decals` that fall in `area` (layer units), in order.
    void drawDecals(const engine::SheetStore& sheets, std::span<const QueuedSprite> decals, double bx, double by,
                    const SDL_Rect& area);
    // Brings the tile layer to the view's scroll, tiles and decals; false
    // when there is none to show.
    bool prepareTileLayer();
    // Shows the tile layer at the view's scroll.
    void showTileLayer();
    // Shows the tile layer as drawing it `from` `to` would, with a cheaper
    // blend where its pixels allow and its empty cells skipped; false,
    // having drawn nothing, where that cannot give the same pixels.
    bool showTileLayerInParts(const SDL_FRect& from, const SDL_FRect& to);
    // Shows the tile layer as drawing it `from` `to` would, copying its
    // opaque cells without blending and leaving its empty ones out; false,
    // having drawn nothing, where that cannot give the same pixels.
    bool showTileLayerByFill(const SDL_FRect& from, const SDL_FRect& to);
    // The layers over the backdrop, in the order buildFrame takes them: each
    // puts its parts into `frameList` and draws nothing itself.
    // One cell of an actor's sheet at its interpolated position.
    void drawActor(const engine::Sheet& sheet, const models::Character& actor, double rowOffset);
    void drawEffects(bool front);
    void drawEnemies(bool front);
    void drawItems(bool front);
    void drawBullets();
    void drawObjects(bool front);
    void drawObject(models::GameObject& object, bool front);
    // A sauce pool: a block of cells from its tile position.
    void drawPool(const engine::Sheet& sheet, const models::GameObject& pool);
    void drawLadder(const engine::Sheet& sheet, const models::GameObject& ladder);
    // The player from its baked sheets: back shoe, torso, front shoe.
    void drawPlayer();
    void drawTransition();
};

}  // namespace dumoGame
