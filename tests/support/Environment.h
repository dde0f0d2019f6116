#pragma once
// Environment variables and SDL's log, as tests of the game program's
// services need them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "LogCapture.h"

namespace testsupport {

// Sets (or, with null, unsets) an environment variable for its lifetime, in
// the C library's environment and in SDL's copy of it alike.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Points XDG_DATA_HOME at a fresh temporary folder for a whole test program,
// so that the preference directory, computed once per run, is never the
// user's own. Register with ::testing::AddGlobalTestEnvironment.
class PrivateDataHome : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::optional<TempDir> home_;
    std::optional<ScopedEnv> env_;
};

// Starts SDL's video and loads its GL library for the rest of the program,
// the first time only, and never unloads them. Mesa's drivers keep
// allocations that the leak check reports once a driver has been unloaded
// (as SDL does when its last window goes); tests that create windows or
// renderers call this first.
void keepGraphicsDriversLoaded();

}  // namespace testsupport
