# The POSIX platform: Linux and the cross builds for other processors
# (aarch64, s390x under qemu-user). Included by the top CMakeLists.txt.
#
# Each platform file answers the same questions; the top CMakeLists.txt
# stops when one is left out. The platform's own code is in the files
# *_posix.cpp beside the code they serve.

# The standard streams of the C library, cli/stdio_${QUELVAN_STDIO}.cpp:
# POSIX streams pass bytes unchanged.
set(QUELVAN_STDIO posix)
# Whether an error records where it was raised,
# calc/errors_raise_address_${QUELVAN_RAISE_ADDRESS}.cpp: "recorded", the
# return address of its constructor, or "none".
set(QUELVAN_RAISE_ADDRESS recorded)
# The exhaustive checks (tests/proof) run natively; under qemu-user they
# would take too long.
if(CMAKE_CROSSCOMPILING)
  set(QUELVAN_PROOF_TESTS OFF)
else()
  set(QUELVAN_PROOF_TESTS ON)
endif()
# The frame's toolkit-free part tested as a program of its own
# (tests/app, with tests/app/load_address_${QUELVAN_PLATFORM}.cpp).
set(QUELVAN_APP_COMMON_TESTS ON)
# The programs carry Windows resources (version, icon, manifest), read back
# by tests/res.
set(QUELVAN_WINDOWS_RESOURCES OFF)
# The host opens /dev/null in place of a closed standard stream before the
# program starts, so a closed output cannot be seen (tests/cli/cli_test.sh).
set(QUELVAN_HOST_REOPENS_CLOSED_STREAMS OFF)
