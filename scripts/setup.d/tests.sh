# shellcheck shell=bash
# Sourced by scripts/setup --tests: what the tests build and run with.

# GoogleTest (the Windows test build compiles its source too), the
# benchmarks' library, clang for the clang build of every target (the fuzz
# targets as libFuzzer programs), python3 for the JSON checker, Xvfb and
# xdotool for the screenshots in a real window (scripts/window-shots), and
# openbox, the window manager that frames the game program's window in
# window_manager_tests (on Xvfb too).
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  python3
  xvfb xdotool openbox
)
