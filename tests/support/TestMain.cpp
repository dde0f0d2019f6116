// The main of every test program. Tests run headless whichever way they are
// started (ctest, a debugger, by hand): SDL gets the offscreen video and dummy
// audio drivers unless the caller chose others.
#include <cstdio>
#include <cstdlib>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SDL_setenv_unsafe("SDL_VIDEO_DRIVER", "offscreen", 0);
    SDL_setenv_unsafe("SDL_AUDIO_DRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // CTest runs a suite at a time and reads this line to show the suite as
    // skipped: only when nothing failed, so that a skip never hides a failure.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (result == 0 && unit.skipped_test_count() > 0)
        std::printf("Skipped, none failed: %d of %d tests\n", unit.skipped_test_count(), unit.test_to_run_count());
    return result;
}
