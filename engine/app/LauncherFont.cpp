#include "LauncherFont.h"

#include <SDL3/SDL.h>

#include <utility>

#include "ImageFile.h"
#include "Launcher.h"
#include "Paths.h"
#include "Threads.h"
#include "UiText.h"

namespace engine {

bool loadLauncherFonts(SDL_Renderer* renderer, TextRenderer& text, const std::string& dataDir) {
    for (const int row : pickerOrder()) {
        const std::string directory = dataDir + "/" + swfimport::kGameNames[row].id;
        if (fileExists(directory + "/text.json") && text.loadFonts(renderer, directory)) return true;
    }
    return false;
}

LauncherFont::~LauncherFont() {
    if (thread_.joinable()) thread_.join();
}

void LauncherFont::start(std::string dataDir) {
    if (started_) return;
    started_ = true;
    dataDir_ = std::move(dataDir);
    startOrRun(thread_, [this] { read(); });
}

void LauncherFont::read() {
    // No renderer: the table alone is read, and no page is loaded by it.
    found_ = loadLauncherFonts(nullptr, fonts_, dataDir_);
    if (!found_) return;
    pageId_ = fonts_.fontIdByName(kUiFontName);
    if (!pageId_) return;
    // Read and judged as the store reads a page; the store charges it when it takes it.
    EncodedImage image;
    if (readImageFile(fonts_.pagePath(*pageId_), image)) page_ = std::move(image);
}

bool LauncherFont::take(SDL_Renderer* renderer, TextRenderer& text) {
    if (!started_ || taken_) return false;
    taken_ = true;
    if (thread_.joinable()) thread_.join();
    if (!found_) return false;
    text.takeFonts(renderer, fonts_);
    if (pageId_ && page_) text.givePage(*pageId_, std::move(*page_));
    page_.reset();
    return true;
}

}  // namespace engine
