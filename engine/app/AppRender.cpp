// One frame: the stage widened for the output's shape, the view of the mode,
// the touch buttons over the game, the debug text and the capture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "App.h"
#include "DrawStateWarmup.h"
#include "CoverCache.h"
#include "Paths.h"
#include "Png.h"
#include "Primitives.h"
#include "RenderContext.h"
#include "Strings.h"

namespace engine {

namespace {

constexpr uint64_t kCaptureDelayNs = 3'000'000'000;

// The debug lines: SDL's 8-pixel font on dark bands, 14 pixels apart, in output pixels.
constexpr float kDebugLinePitch = 14;

// One line of debug text on a dark band, its top left corner at (x, y).
void drawDebugLine(SDL_Renderer* renderer, float x, float y, const std::string& text) {
    const SDL_FRect band{x, y, 8 * float(text.size()) + 4, 12};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
    SDL_RenderFillRect(renderer, &band);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderDebugText(renderer, x + 2, y + 2, text.c_str());
}

// A box in the stage's logical units, in output pixels of the stage as presented.
SDL_FRect onOutput(const SDL_FRect& box, const SDL_FRect& stage, float stageWidth, float stageHeight) {
    const float sx = stage.w / stageWidth;
    const float sy = stage.h / stageHeight;
    return {stage.x + box.x * sx, stage.y + box.y * sy, box.w * sx, box.h * sy};
}

float overlapArea(const SDL_FRect& a, const SDL_FRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

SDL_FPoint freeCorner(float width, float height, float outputWidth, float outputHeight,
                      const std::vector<SDL_FRect>& taken) {
    const float right = std::max(outputWidth - width, 0.0f);
    const float bottom = std::max(outputHeight - height, 0.0f);
    const SDL_FPoint corners[] = {{0, 0}, {0, bottom}, {right, bottom}, {right, 0}};
    SDL_FPoint best = corners[0];
    float bestCovered = -1;
    for (const SDL_FPoint& corner : corners) {
        const SDL_FRect block{corner.x, corner.y, width, height};
        float covered = 0;
        for (const SDL_FRect& box : taken) covered += overlapArea(block, box);
        if (covered == 0) return corner;
        if (bestCovered < 0 || covered < bestCovered) {
            best = corner;
            bestCovered = covered;
        }
    }
    return best;
}

namespace {

// The stage's colour, the bars' around it, and the output's when the data
// folder is missing.
constexpr SDL_Color kStageColour{200, 200, 210, 255};
constexpr SDL_Color kBarColour{0, 0, 0, 255};
constexpr SDL_Color kNoDataColour{110, 28, 28, 255};

// Whether `stage`, in output pixels, leaves no bars around it.
bool coversOutput(const SDL_FRect& stage, int outputWidth, int outputHeight) {
    return stage.x <= 0 && stage.y <= 0 && stage.x + stage.w >= float(outputWidth) &&
           stage.y + stage.h >= float(outputHeight);
}

// Black bars over the output around `stage`, in output pixels, as SDL draws
// them at present time.
void drawLetterboxBars(SDL_Renderer* renderer, const SDL_FRect& stage, int outputWidth, int outputHeight) {
    const float width = float(outputWidth);
    const float height = float(outputHeight);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (stage.x > 0) {
        const SDL_FRect bars[2] = {{0, 0, stage.x, height}, {stage.x + stage.w, 0, width - stage.x - stage.w, height}};
        SDL_RenderFillRects(renderer, bars, 2);
    }
    if (stage.y > 0) {
        const SDL_FRect bars[2] = {{0, 0, width, stage.y}, {0, stage.y + stage.h, width, height - stage.y - stage.h}};
        SDL_RenderFillRects(renderer, bars, 2);
    }
}

}  // namespace

void App::render(float alpha, std::optional<SDL_FRect> changed) {
    if (panels_.cachedScreen && showCachedScreen()) return;
    if (!session_.settings.interpolation) alpha = 1;
    FrameLayout frame = layOutFrame(changed);
    const std::vector<SDL_FRect> taken = placeOverlays(frame);
    clearFrame(frame);
    drawView(alpha);
    drawOverlays(frame);
    if (session_.settings.show_overlay) inOutputPixels(output_.renderer, [&] { renderDebugOverlay(taken); });
    SDL_Surface* const screen = pickerScreenToKeep(frame);
    capture();
    // What is written to the cache waits for the frame to be shown.
    present(frame);
    if (session_.mode == AppMode::Launcher && panels_.launcher &&
        std::any_of(panels_.launcher->cards.begin(), panels_.launcher->cards.end(),
                    [](const LauncherCard& card) { return card.imported; }) &&
        std::all_of(panels_.launcher->cards.begin(), panels_.launcher->cards.end(),
                    [](const LauncherCard& card) { return !card.imported || card.cover; }))
        noteCoversShown();
    keepDrawnCovers();
    keepPickerScreen(screen);
}

void App::noteCoversShown() {
    if (std::exchange(panels_.coversShown, true)) return;
    SDL_Log("Covers shown in frame %llu", static_cast<unsigned long long>(output_.frames.framesPresented()));
}

App::FrameLayout App::layOutFrame(std::optional<SDL_FRect> part) {
    SDL_Renderer* const renderer = output_.renderer;
    FrameLayout frame;
    SDL_GetRenderOutputSize(renderer, &frame.outputWidth, &frame.outputHeight);
    float extra = 0;
    if (session_.settings.widescreen && session_.mode == AppMode::Game && session_.game &&
        session_.game->levelActive() && !session_.game->isBusy())
        extra = widescreenExtraFor(frame.outputWidth, frame.outputHeight, output_.logicalWidth, output_.logicalHeight);
    if (session_.game) session_.game->setWidescreenExtra(extra);
    if (extra != output_.widescreenExtra) {
        output_.widescreenExtra = extra;
        SDL_SetRenderLogicalPresentation(renderer, output_.logicalWidth + 2 * int(extra), output_.logicalHeight,
                                         SDL_LOGICAL_PRESENTATION_LETTERBOX);
        part.reset();
    }
    frame.stageWidth = float(output_.logicalWidth) + 2 * output_.widescreenExtra;
    SDL_GetRenderLogicalPresentationRect(renderer, &frame.stage);

    // The picker is shown first, with the covers cached by an earlier start
    // only: making them takes longer than the rest of its start.
    if (coversDue()) {
        panels_.coversPending = false;
        renderCovers();
    }
    // A part is drawn over the frame on screen where the window keeps it:
    // SDL's software renderer draws into the window's own pixels. After a
    // present, the others' windows hold whatever their drivers leave.
    if (isSoftwareRenderer(renderer)) frame.part = part;
    return frame;
}

std::vector<SDL_FRect> App::placeOverlays(FrameLayout& frame) {
    // What the program draws over the game keeps clear of what the game shows
    // there: the gear of its buttons, the debug lines of everything.
    const float width = float(frame.outputWidth);
    const float height = float(frame.outputHeight);
    std::vector<SDL_FRect> taken;
    const std::vector<SDL_FRect> keptClear = std::move(panels_.options.keepClear);
    panels_.options.keepClear.clear();
    if (session_.mode == AppMode::Game && session_.game) {
        const ShownBoxes shown = session_.game->shownBoxes();
        for (const SDL_FRect& box : shown.buttons)
            panels_.options.keepClear.push_back(
                onOutput(box, frame.stage, frame.stageWidth, float(output_.logicalHeight)));
        taken = panels_.options.keepClear;
        for (const SDL_FRect& box : shown.texts)
            taken.push_back(onOutput(box, frame.stage, frame.stageWidth, float(output_.logicalHeight)));
        for (const SDL_FRect& box : input_.controls.touch.boxes(width, height)) taken.push_back(box);
    }
    if (session_.mode == AppMode::Launcher && panels_.launcher)
        taken.push_back(panels_.launcher->layout(width, height).content);
    if (session_.mode == AppMode::Launcher || session_.mode == AppMode::Game) {
        if (panels_.saveNotice.shown()) taken.push_back(panels_.saveNotice.box(width, height));
        const OptionsOverlay::Layout gear = panels_.options.layout(width, height);
        const float reach = 1.25f * gear.buttonRadius;
        taken.push_back({gear.buttonX - reach, gear.buttonY - reach, 2 * reach, 2 * reach});
    }
    // The gear keeps clear of the game's buttons: where they moved, it may have.
    if (!std::equal(keptClear.begin(), keptClear.end(), panels_.options.keepClear.begin(),
                    panels_.options.keepClear.end(), [](const SDL_FRect& a, const SDL_FRect& b) {
                        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
                    }))
        frame.part.reset();
    return taken;
}

void App::clearFrame(const FrameLayout& frame) {
    SDL_Renderer* const renderer = output_.renderer;
    if (frame.part) {
        const SDL_Rect part{int(frame.part->x), int(frame.part->y), int(frame.part->w), int(frame.part->h)};
        SDL_SetRenderClipRect(renderer, &part);
    }
    const bool stageFilled = session_.mode == AppMode::Game && session_.dataFound;
    // A stage without bars around it is cleared in its own colour: one pass
    // over the output, not two, and no fill, which on a renderer that makes
    // a program for each kind of drawing (Mesa's llvmpipe) costs a first
    // screen of textured triangles a program of its own.
    const bool stageIsOutput =
        stageFilled && !frame.part && coversOutput(frame.stage, frame.outputWidth, frame.outputHeight);
    SDL_Color clear = kStageColour;
    if (!session_.dataFound)
        clear = kNoDataColour;
    else if (stageFilled && !stageIsOutput)
        clear = kBarColour;
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    // Clearing ignores the clip rectangle; a part lies on the stage, which is
    // filled. The picker covers the whole output itself.
    const bool covered = session_.mode == AppMode::Launcher && panels_.launcher;
    if (!frame.part && !covered) SDL_RenderClear(renderer);
    if (!stageFilled || stageIsOutput) return;
    // The stage is light; the letterbox bars around it stay black.
    const SDL_FRect stage{0, 0, frame.stageWidth, float(output_.logicalHeight)};
    SDL_SetRenderDrawColor(renderer, kStageColour.r, kStageColour.g, kStageColour.b, kStageColour.a);
    // Opaque: written, not blended, which is the same and far cheaper.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &stage);
    SDL_SetRenderDrawBlendMode(renderer, blend);
}

void App::drawView(float alpha) {
    if (session_.mode == AppMode::Import && panels_.importScreen)
        panels_.importScreen->render(output_.renderer, output_.logicalWidth, output_.logicalHeight);
    if (session_.mode == AppMode::Game && session_.game) {
        if (session_.game->levelActive()) session_.game->renderLevel(alpha, session_.settings.interpolation);
        session_.game->renderScreens(alpha, session_.settings.interpolation);
    }
    if (session_.mode == AppMode::SheetViewer && session_.dataFound) renderSheetViewer(alpha);
    if (session_.mode == AppMode::SymbolViewer && views_.viewerClip) {
        const RenderContext context{output_.renderer, &stores_.symbols, &stores_.shapes, &stores_.text,
                                    session_.settings.interpolation, alpha, nullptr, false};
        views_.viewerClip->render(context, views_.viewerTransform, ColorTransform{});
    }
}

void App::drawOverlays(const FrameLayout& frame) {
    SDL_Renderer* const renderer = output_.renderer;
    // The stage's views end at its edges; the game picker fills the whole output.
    if (frame.part) {
        SDL_SetRenderClipRect(renderer, nullptr);
    } else if (session_.mode != AppMode::Launcher) {
        inOutputPixels(renderer,
                       [&] { drawLetterboxBars(renderer, frame.stage, frame.outputWidth, frame.outputHeight); });
    }
    if (session_.mode != AppMode::Launcher && session_.mode != AppMode::Game) return;
    inOutputPixels(renderer, [&] {
        if (frame.part) {
            const SDL_FRect part = onOutput(*frame.part, frame.stage, frame.stageWidth, float(output_.logicalHeight));
            const int left = int(std::floor(part.x)), top = int(std::floor(part.y));
            const SDL_Rect pixels{left, top, int(std::ceil(part.x + part.w)) - left,
                                  int(std::ceil(part.y + part.h)) - top};
            SDL_SetRenderClipRect(renderer, &pixels);
        }
        if (session_.mode == AppMode::Launcher && panels_.launcher)
            panels_.launcher->draw(renderer, &stores_.text, frame.outputWidth, frame.outputHeight);
        if (session_.mode == AppMode::Game)
            input_.controls.touch.render(renderer, frame.outputWidth, frame.outputHeight);
        panels_.saveNotice.draw(renderer, &stores_.text, frame.outputWidth, frame.outputHeight);
        panels_.options.gameRate = int32_t(std::lround(clock_.fps));
        panels_.options.draw(renderer, &stores_.text, frame.outputWidth, frame.outputHeight);
        if (frame.part) SDL_SetRenderClipRect(renderer, nullptr);
    });
}

void App::present(const FrameLayout& frame) {
    SDL_Renderer* const renderer = output_.renderer;
    // With a logical presentation on, SDL blacks out all around the stage at
    // present time, over the picker and the buttons drawn in output pixels.
    // The frame has its bars already, so it is presented as it was drawn and
    // the window shows what a capture saves.
    inOutputPixels(renderer, [&] { SDL_RenderPresent(renderer); });
    // After the black stage, the first frame that shows what the program
    // has to show: the game picker, a game's first screen or a level.
    if (output_.frames.framesPresented() == 0) {
        SDL_Log("First screen shown");
        // A renderer that makes a program for each new combination of drawing
        // state makes the level's while the first screen is looked at, not
        // in the level's start; the next frame draws over what this draws.
        if (!isSoftwareRenderer(renderer)) {
            const Uint64 from = SDL_GetTicksNS();
            warmDrawStates(renderer);
            SDL_Log("Drawing states made in %.1f ms", double(SDL_GetTicksNS() - from) / 1e6);
        }
    }
    output_.frames.presented(session_.mode, frame.part);
}

void App::renderDebugOverlay(const std::vector<SDL_FRect>& taken) {
    const int32_t ownRate = int32_t(std::lround(clock_.fps));
    std::string capText = std::to_string(session_.settings.fps_cap);
    if (session_.settings.fps_cap == 0)
        capText = "max";
    else if (session_.settings.fps_cap == ownRate)
        capText = "original";
    char line[128];
    std::snprintf(line, sizeof line, "FPS %.0f (%s, display %.0f Hz) | logic %.0f/s | interp %s",
                  double(output_.measuredFps), capText.c_str(), double(output_.displayHz), clock_.fps,
                  session_.settings.interpolation ? "ON" : "OFF");
    std::vector<std::string> lines{line};
    // The level's line only while the level is what is shown.
    if (session_.mode == AppMode::Game && session_.game && session_.game->levelActive() && !session_.game->isBusy()) {
        const CameraView view = session_.game->camera();
        std::snprintf(line, sizeof line, "level %.0f room %.0f/%zu (id %.0f) cam %.0f,%.0f",
                      session_.game->levelNumber(), double(session_.game->roomIndex()) + 1,
                      size_t(std::max(session_.game->roomCount(), 0)), session_.game->roomId(), view.x, view.y);
        lines.push_back(line);
    }

    size_t longest = 0;
    for (const std::string& each : lines) longest = std::max(longest, each.size());
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRenderOutputSize(output_.renderer, &outputWidth, &outputHeight);
    // Two pixels round the bands, which are 12 high.
    const float blockWidth = 8 * float(longest) + 8;
    const float blockHeight = kDebugLinePitch * float(lines.size()) + 2;
    const SDL_FPoint at = freeCorner(blockWidth, blockHeight, float(outputWidth), float(outputHeight), taken);
    for (size_t i = 0; i < lines.size(); ++i)
        drawDebugLine(output_.renderer, at.x + 2, at.y + 2 + kDebugLinePitch * float(i), lines[i]);
}

void App::renderSheetViewer(float alpha) {
    const float width = float(output_.logicalWidth);
    const float height = float(output_.logicalHeight);
    if (const Sheet* background = stores_.sheets.get("tilesheet1_bg"))
        stores_.sheets.drawRegion(*background, 0, 0, width, height, 0, 0);
    if (const Sheet* tiles = stores_.sheets.tileSheetTarget("tilesheet1"))
        stores_.sheets.drawRegion(*tiles, 0, 0, width, 96, 0, height - 96);
    if (const Sheet* sarge = stores_.sheets.get("enemysheet_sarge")) {
        // The walking cells, 11 to a row; the rows from 1280 down face left.
        const int cell = views_.sheetViewerFrame + 16;
        const float srcX = 192.0f * float(cell % 11);
        const float srcY = 160.0f * float(cell / 11) + (views_.sheetViewerDir > 0 ? 0.0f : 1280.0f);
        const double x = session_.settings.interpolation
                             ? (views_.sheetViewerX - views_.sheetViewerPrevX) * alpha + views_.sheetViewerPrevX - 96
                             : std::floor(views_.sheetViewerX - 96);
        stores_.sheets.drawRegion(*sarge, srcX, srcY, 192, 160, float(x), height - 96 - 135);
    }
}

void App::selectViewerSymbol(int32_t index) {
    if (views_.viewerSymbols.empty()) return;
    const int32_t count = int32_t(views_.viewerSymbols.size());
    views_.viewerIndex = wrapIndex(index, count);
    const ViewerSymbol& entry = views_.viewerSymbols[size_t(views_.viewerIndex)];
    const Timeline* timeline = stores_.symbols.findTimeline(entry.id);
    views_.viewerClip = timeline ? std::make_unique<MovieClip>(&stores_.symbols, timeline) : nullptr;

    // The symbol fills 90% of the stage, centred, magnified at most four times.
    const float width = float(output_.logicalWidth);
    const float height = float(output_.logicalHeight);
    views_.viewerTransform = Affine{1, 0, 0, 1, width * 0.5f, height * 0.5f};
    float minX = kEmptyBoundsMin;
    float minY = kEmptyBoundsMin;
    float maxX = kEmptyBoundsMax;
    float maxY = kEmptyBoundsMax;
    if (views_.viewerClip) views_.viewerClip->accumulateBounds(Affine{}, minX, minY, maxX, maxY);
    if (maxX > minX && maxY > minY) {
        const float s = std::min({width * 0.9f / (maxX - minX), height * 0.9f / (maxY - minY), 4.0f});
        views_.viewerTransform =
            Affine{s, 0, 0, s, width / 2 - s * (minX + maxX) / 2, height / 2 - s * (minY + maxY) / 2};
    }
    SDL_Log("Viewer %d/%d: %s (id %u, %u frames)", views_.viewerIndex + 1, count, entry.name.c_str(),
            unsigned(entry.id), timeline ? unsigned(timeline->frameCount) : 0u);
}

SDL_Rect App::coverBand() const {
    SDL_FRect stage{};
    SDL_GetRenderLogicalPresentationRect(output_.renderer, &stage);
    // The band of the stage between y 72 and 296.
    const float unit = stage.h / float(output_.logicalHeight);
    return SDL_Rect{int(stage.x), int(stage.y + unit * 72), int(stage.w), int(unit * 224)};
}

void App::renderCovers() {
    SDL_Renderer* const renderer = output_.renderer;
    for (LauncherCard& card : panels_.launcher->cards) {
        const char* const id = card.id.c_str();
        if (!card.imported || card.coverDrawn) continue;
        const std::string directory = session_.dataDir + "/" + id;
        SymbolLibrary library;
        if (!library.loadSymbols(directory + "/symbols.bin")) continue;
        library.loadFrameScripts(directory + "/framescripts.txt");
        std::unique_ptr<MovieClip> clip = MovieClip::create(&library, "splashScreenMC");
        if (!clip) continue;
        ShapeTextures coverShapes(&stores_.memoryBudget);
        coverShapes.init(renderer, directory, 2);
        TextRenderer coverText(&stores_.memoryBudget);
        coverText.load(renderer, directory);

        // The title picture alone: the iris open, the credits below the
        // stage and the promotions hidden, once the intro has played.
        if (MovieClip* iris = clip->getChildByName("iris")) iris->gotoFrame(0, false);
        if (MovieClip* credits = clip->getChildByName("credits")) {
            Affine placed;
            credits->x = clip->getChildPlacement("credits", placed) ? placed.tx : 0;
            credits->y = float(output_.logicalHeight);
            credits->hasPosition = true;
        }
        for (const char* promo : {"promo_holder", "promo2_holder", "promo3_holder"})
            if (MovieClip* holder = clip->getChildByName(promo)) holder->visible = false;
        for (int i = 0; i < 60; ++i) clip->advanceFrame();

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const RenderContext context{renderer, &library, &coverShapes, &coverText, false, 1, &stores_.masks, false};
        clip->render(context, Affine{}, ColorTransform{});
        SDL_Surface* pixels = nullptr;
        inOutputPixels(renderer, [&] { pixels = SDL_RenderReadPixels(renderer, nullptr); });
        SDL_RenderClear(renderer);
        clip.reset();
        MovieClip::flushDeferredDeletes();

        if (pixels) {
            const SDL_Rect band = coverBand();
            SDL_Surface* cut = SDL_CreateSurface(band.w, band.h, pixels->format);
            const bool blitted = cut && SDL_BlitSurface(pixels, &band, cut, nullptr);
            SDL_DestroySurface(pixels);
            if (blitted && card.coverPixels && samePixels(card.coverPixels, cut)) {
                // The cached cover is the one drawn: it stays, and its file too.
                card.coverDrawn = true;
                SDL_DestroySurface(cut);
            } else if (blitted) {
                // No fault of a cached cover outlives the first frame it shows in.
                if (card.cover) SDL_Log("Cover %s: the kept cover differs from the one drawn: kept again", id);
                if (giveCover(id, cut, true)) {
                    SDL_Log("Cover %s: %dx%d", id, band.w, band.h);
                    panels_.coversToKeep.push_back(card.id);
                }
            } else {
                SDL_DestroySurface(cut);
            }
        }
        coverShapes.releaseTextures();
        coverText.releaseTextures();
    }
}

void App::keepDrawnCovers() {
    for (const std::string& id : std::exchange(panels_.coversToKeep, {})) {
        const auto card = std::find_if(panels_.launcher->cards.begin(), panels_.launcher->cards.end(),
                                       [&](const LauncherCard& each) { return each.id == id; });
        if (card == panels_.launcher->cards.end() || !card->coverPixels) continue;
        const std::string path = cachedCoverPath(id);
        const std::string key =
            coverKey(session_.dataDir + "/" + id, output_.renderer, output_.logicalWidth, output_.logicalHeight);
        if (!cacheCover(path, key, card->coverPixels))
            SDL_Log("Cover %s not kept in %s: %s", id.c_str(), shownPath(path).c_str(), SDL_GetError());
    }
}

void App::takeCachedCovers() {
    if (!panels_.launcher) return;
    SDL_Renderer* const renderer = output_.renderer;
    for (const LauncherCard& card : panels_.launcher->cards) {
        const char* const id = card.id.c_str();
        if (!card.imported || card.cover) continue;
        const std::string key =
            coverKey(session_.dataDir + "/" + id, renderer, output_.logicalWidth, output_.logicalHeight);
        const SDL_Rect drawn = coverBand();
        SDL_Surface* band = loadCachedCover(cachedCoverPath(id), key, SDL_Point{drawn.w, drawn.h});
        if (!band) continue;
        const int width = band->w, height = band->h;
        if (giveCover(id, band, false)) SDL_Log("Cover %s: %dx%d, kept from an earlier start", id, width, height);
    }
}

bool App::giveCover(const char* id, SDL_Surface* band, bool drawn) {
    SDL_Renderer* const renderer = output_.renderer;
    // The card's texture holds its face alone: made from the band's pixels
    // where they lie, a third as many as the whole band's.
    const SDL_Rect face = coverFace(band->w, band->h);
    SDL_Surface* facePixels = SDL_CreateSurfaceFrom(
        face.w, face.h, band->format,
        static_cast<uint8_t*>(band->pixels) + size_t(face.y) * size_t(band->pitch) +
            size_t(face.x) * size_t(SDL_BYTESPERPIXEL(band->format)),
        band->pitch);
    SDL_Texture* cover = facePixels ? SDL_CreateTextureFromSurface(renderer, facePixels) : nullptr;
    SDL_DestroySurface(facePixels);
    if (!cover) {
        SDL_DestroySurface(band);
        return false;
    }
    SDL_SetTextureScaleMode(cover, SDL_SCALEMODE_LINEAR);
    panels_.launcher->setCover(id, cover, band, drawn);
    return true;
}

// Saves the frame once it is due and ends the program; a capture that cannot
// be saved makes the program end with a failure status.
void App::capture() {
    if (run_.capturePath.empty()) return;
    const bool due = run_.captureFrame != 0 ? clock_.tickCount >= run_.captureFrame
                                            : SDL_GetTicksNS() - clock_.startTicks > kCaptureDelayNs;
    if (!due) return;
    // The whole output, letterbox bars included, not only the stage.
    SDL_Surface* pixels = nullptr;
    inOutputPixels(output_.renderer, [&] { pixels = SDL_RenderReadPixels(output_.renderer, nullptr); });
    const bool saved = pixels && savePng(pixels, run_.capturePath);
    const std::string shown = escapeForLog(run_.capturePath);
    if (saved)
        SDL_Log("Capture %s: saved", shown.c_str());
    else
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Capture %s: %s", shown.c_str(), SDL_GetError());
    SDL_DestroySurface(pixels);
    run_.capturePath.clear();
    run_.quitRequested = true;
    run_.captureFailed = !saved;
}

}  // namespace engine
