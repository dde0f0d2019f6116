#pragma once
// Whole movies for tests and benchmarks of the import: a small game built
// the way the supported games are, and a movie of many shapes of the kinds
// game art is made of.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct GameMovie {
    std::vector<uint8_t> file;
    size_t shapes = 0;                     // shape characters in it
    std::vector<std::string> spriteSheets;  // exported sprites whose names are on dk2's sheet list
    std::vector<std::string> bitmapSheets;  // the same for bitmaps
    std::vector<std::string> sounds;        // exported sound names
    std::string levelText;                  // what its level bitmap decodes to
};

// A 700 x 416 movie in the shape of game dk2: shapes of every fill and line
// kind, sprites and a bitmap exported under sheet class names, sounds, a
// font with a static text and a text field, a bytecode block with the data
// classes and a frame script, and the level bitmap that LevelData names.
GameMovie syntheticGame();

// `count` shapes of 45 to 240 stage pixels across, most of them small:
// solid blobs with curves, gradients, outlines and bitmap fills, in a fixed mix.
std::vector<uint8_t> typicalShapesMovie(int count);

}  // namespace testsupport
