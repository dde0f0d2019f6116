# shellcheck shell=bash
# Sourced by scripts/setup --tests: what the tests build and run with.

# GoogleTest (the Windows test build compiles its source too), the
# benchmarks' library, clang for the clang build of every target (the fuzz
# targets as libFuzzer programs), python3 for the JSON checker, and Xvfb and
# xdotool for the screenshots in a real window (scripts/window-shots).
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  python3
  xvfb xdotool
)
