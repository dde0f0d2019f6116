#pragma once
// What the game program shows: the game picker, the game, a developer view
// or the import screen.

namespace engine {

enum class AppMode : int {
    Launcher = 0,      // the game picker
    Game = 1,          // the loaded game
    SheetViewer = 2,   // developer view of sprite sheets
    SymbolViewer = 3,  // developer view of one sprite symbol
    Import = 4,        // the import screen
};

}  // namespace engine
