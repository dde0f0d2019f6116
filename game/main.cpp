// The game program's entry: the one file that knows both the application
// shell and the game, and the importer. It hands SDL the shell's callbacks
// with the real command line, and gives the shell its game and importer
// factories.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "FilesCheck.h"
#include "Game.h"
#include "GameRoot.h"
#include "GameRootAdapter.h"
#include "ImportRun.h"
#include "ImportScreen.h"
#include "MainCallbacks.h"
#include "PrefaultingAllocator.h"

namespace engine {

std::unique_ptr<Game> makeGame(const GameStores& stores) { return std::make_unique<dumoGame::GameRootAdapter>(stores); }

std::unique_ptr<swfimport::ImportRun> makeImporter() { return swfimport::newImporter(); }

GameFilesCheck gameFilesCheck() {
    return {{std::begin(dumoGame::GameRoot::kFilesNeeded), std::end(dumoGame::GameRoot::kFilesNeeded)},
            dumoGame::checkGameFiles};
}

}  // namespace engine

namespace {

int mainFunction(int argc, char** argv) {
    return SDL_EnterAppMainCallbacks(argc, argv, engine::SDL_AppInit, engine::SDL_AppIterate, engine::SDL_AppEvent,
                                     engine::SDL_AppQuit);
}

}  // namespace

int main(int argc, char** argv) {
    engine::keepFreedMemory();
    engine::usePrefaultingAllocator();
    // The real arguments, so that the command line reaches the program on every platform.
    return SDL_RunApp(argc, argv, mainFunction, nullptr);
}
