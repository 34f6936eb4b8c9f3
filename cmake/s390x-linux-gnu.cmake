# Cross build for s390x Linux with Debian's g++-s390x-linux-gnu; programs run
# under qemu-user (qemu-s390x) with the target's libraries from
# /usr/s390x-linux-gnu.
#
#   cmake --preset s390x   (build/s390x; CMakePresets.json)
#
# Builds the numeric core, quelvan-calc and the core's tests with the
# portable arithmetic (there is no x87 unit); the window program is left out.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(QUELVAN_CROSS_TRIPLET s390x-linux-gnu)
set(CMAKE_C_COMPILER ${QUELVAN_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${QUELVAN_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${QUELVAN_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/${QUELVAN_CROSS_TRIPLET})

set(QUELVAN_BUILD_GUI OFF CACHE BOOL "Build the window program")
