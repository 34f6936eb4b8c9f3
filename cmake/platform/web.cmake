# The web platform: WebAssembly through emscripten, the page in a browser,
# the programs and their tests under node. Included by the top
# CMakeLists.txt; cmake/platform/posix.cmake explains each choice.

# Emscripten's toolchain names the processor x86, but its code is
# WebAssembly: no x87 unit.
set(quelvan_processor wasm32)
# What the compiler and node need (cmake/QuelvanWeb.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../QuelvanWeb.cmake)

# Emscripten's C library is musl: POSIX streams.
set(QUELVAN_STDIO posix)
# WebAssembly has no code addresses to read back at run time.
set(QUELVAN_RAISE_ADDRESS none)
# The exhaustive checks would take too long under node.
set(QUELVAN_PROOF_TESTS OFF)
# The page's frame is tested in the browser with its window (tests/web).
set(QUELVAN_APP_COMMON_TESTS OFF)
set(QUELVAN_WINDOWS_RESOURCES OFF)
# Node opens /dev/null in place of a closed standard stream.
set(QUELVAN_HOST_REOPENS_CLOSED_STREAMS ON)
