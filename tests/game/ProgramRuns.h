#pragma once
// Runs of the game program as a user or a script makes them, headless, and
// what the tests read from them: the log, the save files, captured frames.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "Fixtures.h"
#include "RgbaImage.h"

namespace testsupport {

struct ProgramResult {
    int status = -1;
    std::string log;
};

// The text as one word of a shell's command, quoted.
std::string shellQuote(const std::string& s);

// Runs the program with SDL's software renderer (which the program has SDL
// present on a plain framebuffer), or with its OpenGL renderer on Mesa, with
// `dir` as the data home; its log is left in `dir`/log. Mesa's drivers keep
// allocations past their unloading, so leaks are looked for in the software
// runs only. `prefix` comes first in the shell's command: a change of
// directory, more of the environment.
ProgramResult runProgram(const std::string& renderer, const TempDir& dir, const std::vector<std::string>& args,
                         const std::string& prefix = "");

// Starts the program as runProgram runs it, without waiting for it to end;
// its log goes to `dir`/`output`. Returns the process that runs it, which
// ends the program when sent SIGTERM (or -1 when it could not start).
pid_t startProgram(const std::string& renderer, const TempDir& dir, const std::vector<std::string>& args,
                   const std::string& output);

// Pixels of the capture within the rectangle (window pixels, end excluded)
// near the colour.
size_t pixelsNear(const RgbaImage& image, const std::array<uint8_t, 4>& colour, int x0, int y0, int x1, int y1);

std::array<uint8_t, 4> opaque(uint32_t rgb);

// Each text is in the log, after the one before it: repeated texts are found
// one after the other.
void expectInOrder(const std::string& log, const std::vector<std::string>& texts);

// The numbers of a save document's list `key` ("highScores": [...]); empty when it has none.
std::vector<double> savedNumbers(const std::string& document, const std::string& key);

// A whole number as the screens write it, thousands between commas.
std::string withCommas(double value);

}  // namespace testsupport
