# Cross build for 64-bit Windows with MinGW-w64 (POSIX thread model), from
# Debian: g++-mingw-w64-x86-64-posix, tests run under Wine.
#
#   cmake --preset windows   (build/windows; CMakePresets.json)
#
# Builds the numeric core, quelvan-calc.exe, the window program quelvan.exe
# on the Win32 API, and their tests, linked statically so that the programs
# need only the DLLs of a plain Windows.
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
