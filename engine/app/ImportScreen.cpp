#include "ImportScreen.h"

#include <chrono>
#include <exception>
#include <utility>

#include "SupportedGames.h"
#include "SystemFiles.h"

namespace engine {

namespace {

constexpr float kRowTop = 120;
constexpr float kRowPitch = 56;
constexpr float kRowHeight = 48;
constexpr float kRowLeft = 40;

const SDL_DialogFileFilter kSwfFilter{"Flash games (*.swf)", "swf"};

// How long the end of the program waits for an ended dialog's answer: the
// answer comes once the dialog's program is gone and reaped.
constexpr auto kDialogEndWait = std::chrono::seconds(2);

// SDL's reasons for having no file dialog at all, as opposed to one that
// failed: on Linux neither the desktop portal nor zenity, or a platform or
// build without dialogs.
bool meansNoDialog(const std::string& reason) {
    for (const char* sign : {"SDL_HINT_FILE_DIALOG_DRIVER", "not built with dialog support",
                             "That operation is not supported"})
        if (reason.find(sign) != std::string::npos) return true;
    return false;
}

// SDL's 8 x 8 debug text at `scale`, from (x, y) in unscaled coordinates.
void drawText(SDL_Renderer* renderer, float x, float y, float scale, const std::string& text) {
    SDL_SetRenderScale(renderer, scale, scale);
    SDL_RenderDebugText(renderer, x / scale, y / scale, text.c_str());
    SDL_SetRenderScale(renderer, 1, 1);
}

void drawCentred(SDL_Renderer* renderer, float centreX, float y, float scale, const std::string& text) {
    drawText(renderer, centreX - float(text.size()) * 8 * scale / 2, y, scale, text);
}

void fill(SDL_Renderer* renderer, const SDL_FRect& rect, Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_RenderFillRect(renderer, &rect);
}

}  // namespace

ImportScreen::ImportScreen(SDL_Window* window, std::string dataDir, std::unique_ptr<swfimport::ImportRun> importer)
    : window(window), dataDir(std::move(dataDir)), importer(std::move(importer)),
      dialogLink(std::make_shared<DialogLink>()) {
    dialogLink->screen = this;
}

ImportScreen::~ImportScreen() {
    // From here on a late dialog answer finds no screen; one being handled
    // now finishes first, so no thread can be started after this.
    bool dialogOpen = false;
    {
        std::lock_guard<std::mutex> link(dialogLink->mutex);
        dialogLink->screen = nullptr;
        dialogOpen = dialogLink->open;
    }
    // A dialog left open would stay on screen after the program; its answer
    // is awaited, so that what showed it is gone when the program is.
    if (dialogOpen && closeDialog && closeDialog()) {
        std::unique_lock<std::mutex> link(dialogLink->mutex);
        if (!dialogLink->answered.wait_for(link, kDialogEndWait, [this] { return !dialogLink->open; }))
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "The file dialog did not end with the program");
    }
    if (importer) importer->cancel.store(true);
    SDL_Thread* running = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        running = std::exchange(thread, nullptr);
    }
    if (running) SDL_WaitThread(running, nullptr);
}

void ImportScreen::startFor(const std::string& gameId) {
    if (isBusy()) return;
    int count = 0;
    const swfimport::SupportedGame* table = swfimport::supportedGames(count);
    for (int row = 0; row < count; ++row)
        if (gameId == table[row].id) pickFile(row);
}

void ImportScreen::pickFile(int row) {
    {
        std::lock_guard<std::mutex> link(dialogLink->mutex);
        if (dialogLink->open) return;
        dialogLink->open = true;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        selectedGame = row;
        failed = false;
        error.clear();
        noDialog = false;
    }
    // The dialog owns one reference to the link until its answer has come.
    auto* link = new std::shared_ptr<DialogLink>(dialogLink);
    openDialog(onFilePicked, link, window, &kSwfFilter, 1, nullptr, false);
}

void ImportScreen::onFilePicked(void* userdata, const char* const* fileList, int /*filter*/) {
    const std::unique_ptr<std::shared_ptr<DialogLink>> link(static_cast<std::shared_ptr<DialogLink>*>(userdata));
    if (!link || !*link) return;
    // Held while the answer is handled, so that the screen cannot begin its
    // destruction in between.
    std::lock_guard<std::mutex> guard((*link)->mutex);
    (*link)->open = false;
    (*link)->answered.notify_all();
    ImportScreen* screen = (*link)->screen;
    if (!screen) return;
    if (!fileList) {
        const std::string reason = SDL_GetError();
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "File picker error: %s", reason.c_str());
        std::lock_guard<std::mutex> lock(screen->mutex);
        screen->failDialog(reason);
        return;
    }
    // A cancel answers with no file, or, through zenity, with an empty name.
    if (fileList[0] && fileList[0][0] != '\0') screen->start(fileList[0]);
}

void ImportScreen::start(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    if (busy) return;
    if (thread) SDL_WaitThread(std::exchange(thread, nullptr), nullptr);
    swfPath = path;
    busy = true;
    message.clear();
    error.clear();
    progressText.clear();
    failed = false;
    noDialog = false;
    progress = 0;
    if (!importer) {
        busy = false;
        fail("Cannot start the import: ", "this program has no importer");
        return;
    }
    importer->cancel.store(false);
    // Created under the lock: the worker's first lock waits for this to end.
    thread = SDL_CreateThread(worker, "import", this);
    if (!thread) {
        busy = false;
        fail("Cannot start the import: ", SDL_GetError());
    }
}

int ImportScreen::worker(void* data) {
    auto* screen = static_cast<ImportScreen*>(data);
    std::string path;
    std::string expected;
    {
        std::lock_guard<std::mutex> lock(screen->mutex);
        path = screen->swfPath;
        expected = screen->selectedId();
    }
    SDL_CreateDirectory(screen->dataDir.c_str());
    // Whatever the import throws ends the import, not the program: an
    // exception leaving this thread would end both.
    bool ok = false;
    try {
        ok = screen->importer->run(
            path, screen->dataDir, [screen](const swfimport::Progress& report) { screen->onProgress(report); },
            expected);
    } catch (const std::exception& e) {
        screen->importer->error = e.what();
    }

    std::lock_guard<std::mutex> lock(screen->mutex);
    screen->busy = false;
    if (ok) {
        screen->resultGameId = screen->importer->game;
        screen->message = "Imported";
    } else {
        screen->fail("Import failed: ", screen->importer->error);
    }
    // The failure's message carries "Import failed: " already.
    if (ok)
        SDL_Log("Import done: %s", screen->message.c_str());
    else
        SDL_Log("%s", screen->message.c_str());
    return ok ? 0 : 1;
}

void ImportScreen::onProgress(const swfimport::Progress& report) {
    std::lock_guard<std::mutex> lock(mutex);
    progress = report.fraction;
    progressText = report.text;
}

std::string ImportScreen::selectedId() const {
    int count = 0;
    const swfimport::SupportedGame* table = swfimport::supportedGames(count);
    return selectedGame >= 0 && selectedGame < count ? table[selectedGame].id : std::string();
}

bool ImportScreen::isBusy() const {
    std::lock_guard<std::mutex> lock(mutex);
    return busy;
}

bool ImportScreen::isChoosingFile() const {
    std::lock_guard<std::mutex> link(dialogLink->mutex);
    return dialogLink->open;
}

ImportStatus ImportScreen::status() const {
    const bool choosing = isChoosingFile();
    std::lock_guard<std::mutex> lock(mutex);
    return ImportStatus{busy, progress, selectedId(), failed, error, noDialog, choosing};
}

bool ImportScreen::endDialogPrograms() { return swfimport::endChildPrograms("zenity") > 0; }

std::string ImportScreen::takeResult() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(resultGameId, std::string());
}

void ImportScreen::render(SDL_Renderer* renderer, int width, int height) const {
    const float w = float(width);
    fill(renderer, SDL_FRect{0, 0, w, float(height)}, 34, 40, 58);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    drawText(renderer, w / 2 - 156, 40, 3, "Import a game");
    drawText(renderer, w / 2 - 204, 84, 1, "Pick a game, then choose your copy of its .swf file");

    int count = 0;
    const swfimport::SupportedGame* table = swfimport::supportedGames(count);
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < count; ++i) {
        const float top = kRowTop + kRowPitch * float(i);
        if (i == selectedGame)
            fill(renderer, SDL_FRect{kRowLeft, top, w - 80, kRowHeight}, 230, 120, 40);
        else
            fill(renderer, SDL_FRect{kRowLeft, top, w - 80, kRowHeight}, 70, 82, 110);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        drawText(renderer, 56, top + 16, 2, table[i].title);
    }
    const float y = kRowTop + kRowPitch * float(count) + 16;
    if (busy) {
        fill(renderer, SDL_FRect{kRowLeft, y, w - 80, 14}, 70, 82, 110);
        fill(renderer, SDL_FRect{kRowLeft, y, (w - 80) * progress, 14}, 120, 210, 120);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        drawCentred(renderer, w / 2, y + 24, 1, progressText);
    } else if (!message.empty()) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        drawCentred(renderer, w / 2, y + 4, 1, message);
    }
}

void ImportScreen::clickAt(float x, float y) {
    if (isBusy()) return;
    int count = 0;
    swfimport::supportedGames(count);
    for (int i = 0; i < count; ++i) {
        const float top = kRowTop + kRowPitch * float(i);
        if (x >= kRowLeft && y >= top && y < top + kRowHeight) {
            pickFile(i);
            return;
        }
    }
}

void ImportScreen::fail(const char* prefix, const std::string& reason) {
    message = prefix + reason;
    failed = true;
    error = reason;
}

void ImportScreen::failDialog(const std::string& reason) {
    noDialog = meansNoDialog(reason);
    if (noDialog) {
        message = "No file dialog here: import the .swf with dk_import from a terminal";
        failed = true;
        error = reason;
    } else {
        fail("File picker error: ", reason);
    }
}

}  // namespace engine
