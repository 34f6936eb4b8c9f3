# Cross build for 64-bit Windows with MinGW-w64 (POSIX thread model), from
# Debian: g++-mingw-w64-x86-64-posix, tests run under Wine.
#
#   cmake -S . -B build-win --toolchain cmake/mingw-w64-x86_64.cmake
#
# Builds the numeric core, quelvan-calc.exe and the core's tests, linked
# statically so that the programs need only the DLLs of a plain Windows.
# The window program is left out: it needs Qt for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUELVAN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUELVAN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUELVAN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUELVAN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUELVAN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthreads linked in: no MinGW DLL beside the .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Every program the build or ctest runs (test discovery included) goes
# through Wine, in a prefix of its own; see wine-run.sh.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

set(QUELVAN_BUILD_GUI OFF CACHE BOOL "Build the window program (needs Qt 6 for Windows)")
