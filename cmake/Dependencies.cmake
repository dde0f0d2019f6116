# Every dependency comes from Debian's packages, except SDL3, which
# scripts/setup builds from Debian's source package into its own prefix.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(_deps_root "/opt/ombrin-deps")
if(DEFINED ENV{OMBRIN_DEPS})
  set(_deps_root "$ENV{OMBRIN_DEPS}")
endif()
file(GLOB _sdl3_prefixes LIST_DIRECTORIES true "${_deps_root}/sdl3-3.2.*")
list(APPEND CMAKE_PREFIX_PATH ${_sdl3_prefixes})
find_package(SDL3 3.2 REQUIRED CONFIG COMPONENTS SDL3-shared)

# The libraries the importer draws and decodes with are linked in from the
# static archives that Debian's -dev packages install beside the shared ones:
# as shared libraries the loader mapped, relocated and bound them at every start
# of the game program, before its first frame, though only an import uses most
# of them. Each target links its archives in the order they depend on each other.
function(ombrin_static_library target)
  add_library(${target} INTERFACE)
  foreach(archive ${ARGN})
    string(MAKE_C_IDENTIFIER "OMBRIN_STATIC_${archive}" variable)
    find_library(${variable} NAMES lib${archive}.a REQUIRED)
    target_link_libraries(${target} INTERFACE ${${variable}})
  endforeach()
endfunction()

if(WIN32)
  # The Windows build links the archives that scripts/setup cross-builds from
  # Debian's sources (the toolchain file looks in their prefix) and MinGW's zlib.
  ombrin_static_library(ombrin_zlib z)
  ombrin_static_library(ombrin_jpeg jpeg)
  find_path(CAIRO_INCLUDE_DIR cairo.h PATH_SUFFIXES cairo REQUIRED)
  ombrin_static_library(ombrin_cairo cairo png16 pixman-1)
  target_include_directories(ombrin_cairo SYSTEM INTERFACE "${CAIRO_INCLUDE_DIR}")
  # Cairo's release builds with fortified copies, from MinGW's libssp.
  target_link_libraries(ombrin_cairo INTERFACE ombrin_zlib ssp)
  ombrin_static_library(ombrin_mpg123 mpg123)
  target_link_libraries(ombrin_mpg123 INTERFACE shlwapi)
  # stb is headers only: Debian's are the same for either system.
  find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  # The C and C++ runtimes and the POSIX threads library are linked in, so
  # that the programs need no DLL but SDL3's.
  add_link_options(-static)
else()
  ombrin_static_library(ombrin_zlib z)
  # libjpeg-turbo, through the libjpeg interface its Debian package installs.
  ombrin_static_library(ombrin_jpeg jpeg)
  # Cairo and what it draws and loads fonts with (libcairo2-dev brings them all):
  # as a shared library it brought seventeen more (fontconfig, X11, xcb...).
  pkg_check_modules(CAIRO REQUIRED cairo)
  ombrin_static_library(ombrin_cairo cairo fontconfig freetype png16 pixman-1 expat brotlidec brotlicommon)
  target_include_directories(ombrin_cairo SYSTEM INTERFACE ${CAIRO_INCLUDE_DIRS})
  target_link_libraries(ombrin_cairo INTERFACE ombrin_zlib Threads::Threads m)
  # Debian has no static archive of libmpg123: it stays shared.
  pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
  add_library(ombrin_mpg123 INTERFACE)
  target_link_libraries(ombrin_mpg123 INTERFACE PkgConfig::MPG123)
  find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
endif()

# libdeflate inflates the PNG pictures that fit its whole-buffer calls:
# Debian's static archive on Linux, the one scripts/setup cross-builds from
# Debian's source on Windows (its only header beside it).
ombrin_static_library(ombrin_deflate deflate)
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
target_include_directories(ombrin_deflate SYSTEM INTERFACE "${LIBDEFLATE_INCLUDE_DIR}")

# ISA-L's deflate compresses the pictures an import writes: Debian's shared
# library on Linux (Debian has no static archive of it), the static archive
# that scripts/setup cross-builds from Debian's source on Windows.
if(WIN32)
  ombrin_static_library(ombrin_isal isal)
else()
  pkg_check_modules(ISAL REQUIRED IMPORTED_TARGET libisal)
  add_library(ombrin_isal INTERFACE)
  target_link_libraries(ombrin_isal INTERFACE PkgConfig::ISAL)
endif()

# libpng, which Cairo writes its pictures with: the tests hold the PNG decoder
# to its reading of a file.
ombrin_static_library(ombrin_png png16)
target_link_libraries(ombrin_png INTERFACE ombrin_zlib)

add_library(ombrin_stb INTERFACE)
target_include_directories(ombrin_stb SYSTEM INTERFACE "${STB_INCLUDE_DIR}")
