#pragma once
// The rasteriser turns the vector art of a SWF into images once, at import
// time, so that the engine never draws a vector. Its whole state lives in its
// record, Rasterizer::Impl (RasterizerImpl.h).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "PixelBudget.h"

namespace swfimport {

struct Swf;
struct SwfIndex;

// Items done so far and their total; returning false asks the drawing to stop.
using DrawProgress = std::function<bool(size_t done, size_t total)>;

class Rasterizer {
public:
    struct Impl;

    // Both must outlive the rasteriser, and `room` too when given: the files
    // it writes take their room from it. The images it draws stay within
    // `imageLimits`.
    Rasterizer(const Swf& swf, const SwfIndex& index, const PixelLimits& imageLimits = drawnImageLimits(),
               WriteRoom* room = nullptr);
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Every shape as shapes/<scale>x/<id>.png in the game folder, and again
    // at the scales where the movie shows it larger, drawn on up to eight
    // threads; `progress` may be called from any of them, one call at a
    // time. True when every shape was handled and every image saved.
    bool writeShapes(const std::string& gameFolder, int scale, const DrawProgress& progress);
    // The sprite and bitmap sheets of the named classes under sheets/, with
    // sheets/index.txt. False when `progress` stops the work or a sheet or
    // the index cannot be saved; sheets that cannot be drawn are passed over.
    bool writeSheets(const std::string& gameFolder, const std::vector<std::string>& classNames, int scale,
                     const DrawProgress& progress);
    // A glyph page per embedded font under fonts/<scale>x/ and text.json;
    // true when every page drawn and text.json were written whole. `progress` hears of every
    // font and text, and stops the work by returning false.
    bool writeFonts(const std::string& gameFolder, int scale, const DrawProgress& progress = {});

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace swfimport
