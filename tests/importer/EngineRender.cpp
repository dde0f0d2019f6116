// The engine's path of the reference renders: import, load, draw, read back.

#include <cmath>

#include "Fixtures.h"
#include "Importer.h"
#include "LogCapture.h"
#include "MaskStack.h"
#include "MovieClip.h"
#include "Offscreen.h"
#include "RasterizerImpl.h"
#include "ReferenceRender.h"
#include "RenderContext.h"
#include "ShapeTextures.h"
#include "SwfIndex.h"
#include "SymbolLibrary.h"
#include "TextRenderer.h"
#include "TestGames.h"

namespace reference {

// Returns the game's folder inside `out`, or an empty string with `error` filled in. The folder
// goes when `out` does, so the caller keeps `out` alive for as long as it reads the import.
std::string importMovie(const std::filesystem::path& swfPath, const testsupport::TempDir& out, std::string& error) {
    const std::vector<uint8_t> bytes = testsupport::readFile(swfPath);
    // The movie passes for a game through its digest, as a player's copy would.
    testsupport::setGameDigest("dk2", swfimport::sha256Hex(bytes.data(), bytes.size()));
    swfimport::Importer importer;
    const testsupport::LogCapture quiet;
    const bool imported = importer.run(swfPath.string(), out.str(), nullptr, "");
    // Cleared before the result is looked at, so that a failed import leaves no digest registered
    // for the next one.
    testsupport::clearGameDigests();
    if (!imported) {
        error = "import: " + importer.error;
        return {};
    }
    return (out.path() / importer.game).string();
}

// Draws the shape pictures of an import again, at one pixel per stage pixel
// and with hard edges; false when a picture cannot be written.
bool redrawShapesWithoutAntialiasing(const swfimport::Swf& swf, const std::string& game) {
    const swfimport::SwfIndex index = swfimport::indexSwf(swf);
    swfimport::Rasterizer::Impl rasterizer(swf, index);
    rasterizer.antialias = false;
    return rasterizer.writeShapes(game, 1, {}, 1);
}

// The movie is parsed here for its stage size, its background and the redraw, while the import
// reads the same file on its own. A step that fails returns early with `error` set and no image
// drawn.
Render renderWithEngine(const std::filesystem::path& swfPath, const char* rendererName, bool antialias) {
    Render render;
    swfimport::Swf swf;
    if (!swf.load(testsupport::readFile(swfPath), render.error)) return render;
    const swfimport::Rect& stage = swf.frameRect;
    // Twips to whole pixels: a stage from 0 to 8000 is 400 pixels wide.
    const int width = int(std::lround((stage.xMax - stage.xMin) / 20.0));
    const int height = int(std::lround((stage.yMax - stage.yMin) / 20.0));

    const testsupport::TempDir out;
    const std::string game = importMovie(swfPath, out, render.error);
    if (game.empty()) return render;
    // This has to come after the import, whose pictures it draws again in the same folder, and
    // before ShapeTextures is given that folder.
    if (!antialias && !redrawShapesWithoutAntialiasing(swf, game)) {
        render.error = "the shape pictures cannot be drawn again";
        return render;
    }

    engine::SymbolLibrary library;
    if (!library.loadSymbols(game + "/symbols.bin")) {
        render.error = "symbols.bin does not load";
        return render;
    }
    testsupport::OffscreenRenderer screen(rendererName, width, height);
    if (!screen) {
        render.error = std::string("no ") + rendererName + " renderer";
        return render;
    }
    {
        engine::ShapeTextures shapes;
        // The scale has to match the pictures on disk: 2 for those of the import, 1 for those
        // drawn again without antialiasing.
        shapes.init(screen.renderer(), game, antialias ? 2 : 1);
        engine::TextRenderer text;
        text.load(screen.renderer(), game);
        engine::MaskStack masks;
        const engine::RenderContext context{screen.renderer(), &library, &shapes, &text, false, 1, &masks, false};
        // Timeline 0 is the main movie. The clip is drawn as constructed, with no step forward in
        // between.
        const engine::MovieClip root(&library, library.findTimeline(0));

        SDL_Renderer* renderer = screen.renderer();
        SDL_SetRenderLogicalPresentation(renderer, width, height, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        const uint32_t rgb = backgroundRgb(swf);
        SDL_SetRenderDrawColor(renderer, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
        SDL_RenderClear(renderer);
        // Moves the stage's top-left corner to the image's: an xMin of 200 twips shifts the movie
        // by -10 pixels.
        const engine::Affine toStage{1, 0, 0, 1, -stage.xMin / 20.0f, -stage.yMin / 20.0f};
        root.render(context, toStage, engine::ColorTransform{});
        // Read back while the textures and the renderer still exist; the inner scope then drops
        // the textures before the renderer goes.
        render.image = screen.read();
    }
    return render;
}

}  // namespace reference
