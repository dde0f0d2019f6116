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

# Cairo, and what it draws and loads fonts with, is linked in from the static
# archives that Debian's -dev packages install beside the shared libraries
# (libcairo2-dev brings them all). As a shared library it brought seventeen
# more (fontconfig, X11, xcb...) that the loader mapped, relocated and bound at
# every start of the game program, though only an import draws with them.
pkg_check_modules(CAIRO REQUIRED cairo)
find_package(ZLIB REQUIRED)
add_library(ombrin_cairo INTERFACE)
target_include_directories(ombrin_cairo SYSTEM INTERFACE ${CAIRO_INCLUDE_DIRS})
foreach(archive cairo fontconfig freetype png16 pixman-1 expat brotlidec brotlicommon)
  string(MAKE_C_IDENTIFIER "OMBRIN_STATIC_${archive}" variable)
  find_library(${variable} NAMES lib${archive}.a REQUIRED)
  target_link_libraries(ombrin_cairo INTERFACE ${${variable}})
endforeach()
target_link_libraries(ombrin_cairo INTERFACE ZLIB::ZLIB Threads::Threads m)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# libjpeg-turbo, through the libjpeg interface its Debian package installs.
find_package(JPEG REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(ombrin_stb INTERFACE)
target_include_directories(ombrin_stb SYSTEM INTERFACE "${STB_INCLUDE_DIR}")
