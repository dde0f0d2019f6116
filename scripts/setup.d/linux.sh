# shellcheck shell=bash
# Sourced by scripts/setup: what the Linux game builds and runs with, and
# SDL3 3.2 built from Debian's source package into $DEPS_ROOT/sdl3-<version>.

# What the Linux game builds and runs with; SDL3's own build needs the
# headers of what it drives (X11, OpenGL, sound, input), and dpkg-source
# unpacks its source package.
LINUX_PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev lld
  libcairo2-dev libmpg123-dev libstb-dev zlib1g-dev libdeflate-dev libisal-dev libjpeg62-turbo-dev
  libgl1-mesa-dri libegl-mesa0 libgl-dev libegl-dev libgles-dev libgbm-dev libdrm-dev
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev libxi-dev libxss-dev
  libxkbcommon-dev libxtst-dev
  libasound2-dev libpulse-dev libdbus-1-dev libudev-dev
  # SDL's file dialog on a desktop without the XDG desktop portal
  zenity
)

# Prints the prefix of a complete build of the SDL3 series wanted; fails when
# there is none.
sdl_prefix() {
  local d
  for d in "$DEPS_ROOT"/sdl3-"$SDL_VERSION_WANTED".*; do
    [ -f "$d/.complete" ] && { echo "$d"; return 0; }
  done
  return 1
}

# Builds SDL3 from Debian's source package (trixie's) and installs it into
# SDL_PREFIX, which it sets.
build_sdl3() {
  local src ver
  src=$(fetch_source libsdl3 "$work/sdl3")
  ver=$(sed -n 's/^Version: \([0-9.]*\).*/\1/p' "$work"/sdl3/files/libsdl3_*.dsc | head -n1)
  case "$ver" in
    "$SDL_VERSION_WANTED".*) ;;
    *) echo "setup: Debian's libsdl3 source is $ver, not $SDL_VERSION_WANTED.x" >&2; exit 1 ;;
  esac
  SDL_PREFIX="$DEPS_ROOT/sdl3-$ver"
  echo "setup: building SDL3 $ver from Debian's source package, to install into $SDL_PREFIX"
  cmake -S "$src" -B "$work/sdl3/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SDL_PREFIX" -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF \
    -DSDL_EXAMPLES=OFF -DSDL_STATIC=OFF -DSDL_SHARED=ON -DSDL_WAYLAND=OFF >/dev/null
  cmake --build "$work/sdl3/build" >/dev/null
  $SUDO cmake --install "$work/sdl3/build" >/dev/null
  $SUDO touch "$SDL_PREFIX/.complete"
}
