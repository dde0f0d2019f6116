// The main of every test program. Tests run headless whichever way they are
// started (ctest, a debugger, by hand): SDL gets the offscreen video and dummy
// audio drivers unless the caller chose others.
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
