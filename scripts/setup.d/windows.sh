# shellcheck shell=bash
# Sourced by scripts/setup --windows: MinGW-w64 and Wine, and the Windows
# libraries cross-built from Debian's source packages into $WIN_PREFIX.

# MinGW-w64 and its zlib, Wine to run the programs, zip and unzip for the
# release, python3, which draws the programs' icon, and NASM, which ISA-L's
# compressor is written for.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 zip unzip python3 nasm
)

WIN_PREFIX="$DEPS_ROOT/windows-x86_64"
WINDOWS_LIBRARIES=(sdl3 pixman libpng cairo libjpeg-turbo mpg123 libdeflate libisal)

# The Windows libraries. Cairo, pixman, libpng, libjpeg-turbo, mpg123,
# libdeflate and ISA-L are the releases that the Linux build links (bookworm's), so that
# both builds draw, decode and compress alike; SDL3 is trixie's, as for Linux. Each is built once into
# WIN_PREFIX, marked done by a file of its own there.
TOOLCHAIN="$REPO/cmake/MinGW-w64-x86_64.cmake"
HOST=x86_64-w64-mingw32
jobs=$(nproc)

# Built again from the same sources, a library is the same bytes, so that the
# zip is too (docs/windows.md): the compiler names every source (in SDL's
# asserts' messages, in debug information) from one folder, /ombrin-setup,
# wherever setup unpacked it, and SDL3.dll's header carries no time of its
# link.
same_paths() { echo "-ffile-prefix-map=$work=/ombrin-setup"; }

autotools_build() {  # autotools_build <source dir> <configure options...>: configures and compiles
  local src=$1
  shift
  # Debian's patches leave configure.ac newer than the scripts the release
  # made from it, and make would run automake again, which needs not be here:
  # the release's scripts are taken as they are.
  find "$src" -name aclocal.m4 -exec touch {} +
  sleep 1
  find "$src" \( -name configure -o -name config.h.in \) -exec touch {} +
  sleep 1
  find "$src" -name Makefile.in -exec touch {} +
  (cd "$src" && ./configure --host=$HOST --prefix="$WIN_PREFIX" --enable-static --disable-shared \
    CC=$HOST-gcc-posix PKG_CONFIG_LIBDIR="$WIN_PREFIX/lib/pkgconfig:/usr/$HOST/lib/pkgconfig" \
    CPPFLAGS="-I$WIN_PREFIX/include $(same_paths)" LDFLAGS="-L$WIN_PREFIX/lib" "$@")
}

cmake_build() {  # cmake_build <source dir> <cache options...>: configures, compiles and installs
  local src=$1
  shift
  cmake -S "$src" -B "$src/build-windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WIN_PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_C_FLAGS="$(same_paths)" "$@"
  cmake --build "$src/build-windows" -j "$jobs"
  $SUDO cmake --install "$src/build-windows"
}

make_install() {  # make_install <folder> [targets...]: compiles its default target, then installs
  local folder=$1
  shift
  make -C "$folder" -j "$jobs"
  $SUDO make -C "$folder" "${@:-install}"
}

build_windows_package() {  # build_windows_package <name>: fetches, builds and installs one library
  local p=$1 src
  case $p in
  sdl3)
    # Debian's repack leaves out the Direct3D renderers' and the GPU API's compiled shaders.
    src=$(fetch_source libsdl3 "$work/windows/$p")
    cmake_build "$src" -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF -DSDL_EXAMPLES=OFF -DSDL_STATIC=OFF \
      -DSDL_SHARED=ON -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_GPU=OFF \
      -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp
    ;;
  pixman)
    src=$(fetch_source pixman/bookworm "$work/windows/$p")
    autotools_build "$src" --disable-gtk --disable-libpng --disable-openmp
    make_install "$src/pixman"
    $SUDO make -C "$src" install-pkgconfigDATA
    ;;
  libpng)
    src=$(fetch_source libpng1.6/bookworm "$work/windows/$p")
    autotools_build "$src" --disable-tools
    make_install "$src"
    ;;
  cairo)
    # The image surface alone, with PNG files for the tests' pictures. Its
    # Windows file names go through a UTF-16 converter that this release
    # compiles only with the Windows font or PDF backends: asked for here.
    src=$(fetch_source cairo/bookworm "$work/windows/$p")
    autotools_build "$src" CPPFLAGS="-I$WIN_PREFIX/include $(same_paths) -DCAIRO_HAS_UTF8_TO_UTF16=1" --enable-png \
      --disable-xlib --disable-xlib-xrender --disable-xcb --disable-win32 --disable-win32-font --disable-ft \
      --disable-fc --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter --disable-trace \
      --disable-gobject --disable-full-testing
    make_install "$src/src"
    ;;
  libjpeg-turbo)
    # Without NASM: the SIMD code decodes bit for bit as the C code does.
    src=$(fetch_source libjpeg-turbo/bookworm "$work/windows/$p")
    # Its own install directories take a relative library folder from the working one.
    cmake_build "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
      -DCMAKE_INSTALL_LIBDIR="$WIN_PREFIX/lib"
    ;;
  mpg123)
    src=$(fetch_source mpg123/bookworm "$work/windows/$p")
    autotools_build "$src" --disable-components --enable-libmpg123
    make_install "$src"
    ;;
  libdeflate)
    # Its release has a plain Makefile, which names the static library of a
    # Windows build libdeflatestatic.lib; it goes in as libdeflate.a, beside
    # its one header.
    src=$(fetch_source libdeflate/bookworm "$work/windows/$p")
    make -C "$src" -j "$jobs" CC=$HOST-gcc-posix AR=$HOST-ar libdeflatestatic.lib
    $SUDO install -D -m 644 "$src/libdeflatestatic.lib" "$WIN_PREFIX/lib/libdeflate.a"
    $SUDO install -D -m 644 "$src/libdeflate.h" "$WIN_PREFIX/include/libdeflate.h"
    ;;
  libisal)
    # Its plain Makefile builds a MinGW archive, its assembly with NASM; the
    # archive goes in as libisal.a, the compressor's header where Debian puts it.
    src=$(fetch_source libisal/bookworm "$work/windows/$p")
    make -C "$src" -f Makefile.unx -j "$jobs" arch=mingw CC=$HOST-gcc-posix AR=$HOST-ar AS=nasm lib
    $SUDO install -D -m 644 "$src/bin/isa-l.a" "$WIN_PREFIX/lib/libisal.a"
    $SUDO install -D -m 644 "$src/include/igzip_lib.h" "$WIN_PREFIX/include/isa-l/igzip_lib.h"
    ;;
  esac
  $SUDO touch "$WIN_PREFIX/.complete-$p"
}

wanted() { [[ " ${win_missing[*]} " = *" $1 "* ]]; }
build_logged() {  # build_logged <name>...: builds each in turn, each logged in $work/windows/<name>.log
  local p
  for p in "$@"; do
    wanted "$p" || continue
    local start=$SECONDS
    # Started as a job, not tested in place, so that its first failing command stops it.
    (
      build_windows_package "$p"
      times >"$work/windows/$p.times"
    ) >"$work/windows/$p.log" 2>&1 &
    wait $! || {
      tail -n 40 "$work/windows/$p.log" >&2
      echo "setup: building $p for Windows failed" >&2
      return 1
    }
    # The processor time of its commands (user + system), which tells what it
    # takes on an idle machine.
    echo "setup: $p built in $((SECONDS - start)) s, $(sed -n 2p "$work/windows/$p.times" |
      awk '{ for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } } END { printf "%.0f", s }') s of CPU"
  done
}

# Builds the libraries of win_missing side by side, each logging to a file of
# its own that is shown when it fails: most of a library's time is a configure
# script or a download, which keep one core busy at most. Cairo waits for
# pixman and libpng, which its configure script looks for.
build_windows_libraries() {
  echo "setup: cross-building for Windows from Debian's source packages, to install into $WIN_PREFIX:" \
    "${win_missing[*]}"
  mkdir -p "$work/windows"
  $SUDO mkdir -p "$WIN_PREFIX"
  local p pids=() pid failed=0
  for p in sdl3 libjpeg-turbo mpg123 libdeflate libisal; do
    build_logged "$p" &
    pids+=($!)
  done
  (
    build_logged pixman &
    pixman=$!
    build_logged libpng
    wait "$pixman"
    build_logged cairo
  ) &
  pids+=($!)
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" -eq 0 ] || exit 1
}
