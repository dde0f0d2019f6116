# Cross-compiles for Windows x86-64 with Debian's MinGW-w64, in its POSIX
# threads variant (the importer draws on std::thread). Libraries are looked
# for only in MinGW's own folder and in the prefix that scripts/setup builds
# the Windows dependencies into, never among the Linux ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(OMBRIN_WINDOWS_DEPS "/opt/ombrin-deps/windows-x86_64")
if(DEFINED ENV{OMBRIN_DEPS})
  set(OMBRIN_WINDOWS_DEPS "$ENV{OMBRIN_DEPS}/windows-x86_64")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} "${OMBRIN_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the Windows prefix's own .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${OMBRIN_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs, and the listing of their tests at build time, run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
