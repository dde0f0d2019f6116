#pragma once
// The game program's front end to the importer: the user picks one of the
// supported games, chooses a copy of its .swf in the platform's file dialog,
// and the importer runs on a thread named "import" while the window stays
// responsive. The launcher starts imports through it and shows their
// progress; it is also a screen of its own, drawn with SDL's debug text.

#include <SDL3/SDL.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ImportRun.h"

namespace engine {

// Makes the importer that the import screen runs. The game program's entry
// file defines makeImporter, so that the engine's libraries do not link the
// importer while the program does.
using ImporterFactory = std::function<std::unique_ptr<swfimport::ImportRun>()>;
std::unique_ptr<swfimport::ImportRun> makeImporter();

// What the launcher shows of the import screen.
struct ImportStatus {
    bool busy = false;
    float progress = 0;
    std::string gameId;  // the chosen game's id; empty when none
    bool failed = false;
    std::string error;   // the bare failure text
    bool noDialog = false;  // the failure: this system has no file dialog to open
    bool choosingFile = false;  // the file dialog is open, waiting for the user

    bool operator==(const ImportStatus&) const = default;
};

class ImportScreen {
public:
    // Opens the platform's file dialog; SDL_ShowOpenFileDialog unless a test
    // replaces it.
    using DialogOpener = void (*)(SDL_DialogFileCallback callback, void* userdata, SDL_Window* window,
                                  const SDL_DialogFileFilter* filters, int filterCount, const char* defaultLocation,
                                  bool allowMany);
    // Ends the file dialogs still open as the program ends; true when their
    // answers are on their way (SDL's zenity ended), false when nothing was
    // ended here.
    using DialogCloser = bool (*)();

    // Without an importer every import fails at its start.
    ImportScreen(SDL_Window* window, std::string dataDir, std::unique_ptr<swfimport::ImportRun> importer);
    // Cancels a running import and waits for its thread. A file dialog still
    // open is ended with it; its answer does nothing.
    ~ImportScreen();
    ImportScreen(const ImportScreen&) = delete;
    ImportScreen& operator=(const ImportScreen&) = delete;

    // Unless an import runs, opens the file dialog for the game of that id.
    void startFor(const std::string& gameId);
    // Chooses a row of the supported-games table and opens the file dialog,
    // unless one is open already: one dialog at a time.
    void pickFile(int row);
    // The dialog's answer, on whatever thread SDL delivers it. `userdata` is
    // what pickFile handed to the dialog.
    static void SDLCALL onFilePicked(void* userdata, const char* const* fileList, int filter);
    // Starts the import thread for a chosen file; ignored while one runs.
    void start(const std::string& path);

    bool isBusy() const;
    bool isChoosingFile() const;
    ImportStatus status() const;
    // The id of a game imported since the last call, or empty.
    std::string takeResult();

    // Draws the screen over a width x height logical stage.
    void render(SDL_Renderer* renderer, int width, int height) const;
    // A click in logical coordinates: picks the row under it.
    void clickAt(float x, float y);

    SDL_Window* window;
    std::string dataDir;
    DialogOpener openDialog = SDL_ShowOpenFileDialog;
    DialogCloser closeDialog = endDialogPrograms;
    std::unique_ptr<swfimport::ImportRun> importer;

private:
    // What the dialog's answer reaches: the screen while it lives, null once
    // its destruction has begun. Shared with every open dialog.
    struct DialogLink {
        std::mutex mutex;
        std::condition_variable answered;
        ImportScreen* screen = nullptr;
        bool open = false;  // a dialog was opened and has not answered yet
    };

    // The platform's: SDL's zenity, a program of its own, outlives ours
    // unless it is ended.
    static bool endDialogPrograms();

    static int SDLCALL worker(void* data);
    void onProgress(const swfimport::Progress& report);
    // Records a failure: the message shown and the bare reason. Call with the lock held.
    void fail(const char* prefix, const std::string& reason);
    // Records that the file dialog did not open, with SDL's reason. Call with the lock held.
    void failDialog(const std::string& reason);
    std::string selectedId() const;  // the chosen row's id; call with the lock held

    mutable std::mutex mutex;
    // Guarded by mutex:
    int selectedGame = -1;
    bool busy = false;
    float progress = 0;
    std::string progressText;
    std::string message;
    bool failed = false;
    std::string error;
    bool noDialog = false;
    std::string resultGameId;
    std::string swfPath;
    SDL_Thread* thread = nullptr;

    std::shared_ptr<DialogLink> dialogLink;
};

}  // namespace engine
