# The Windows platform: MinGW-w64 (cmake/mingw-w64-x86_64.cmake), the
# programs and their tests run under Wine. Included by the top
# CMakeLists.txt; cmake/platform/posix.cmake explains each choice.

# Windows programs carry resources (version, icon, manifest), compiled by
# windres.
enable_language(RC)

# The C library's streams translate line endings until set to binary.
set(QUELVAN_STDIO win32)
set(QUELVAN_RAISE_ADDRESS recorded)
# Under Wine the exhaustive checks run at native speed.
set(QUELVAN_PROOF_TESTS ON)
set(QUELVAN_APP_COMMON_TESTS ON)
set(QUELVAN_WINDOWS_RESOURCES ON)
set(QUELVAN_HOST_REOPENS_CLOSED_STREAMS OFF)
