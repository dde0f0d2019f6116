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

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
find_package(ZLIB REQUIRED)
# libjpeg-turbo, through the libjpeg interface its Debian package installs.
find_package(JPEG REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(ombrin_stb INTERFACE)
target_include_directories(ombrin_stb SYSTEM INTERFACE "${STB_INCLUDE_DIR}")
