# The POSIX locale layer, with a German locale compiled for the test.
target_sources(core_tests PRIVATE locale_test.cpp)
if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(localedef_options "--big-endian")
else()
  set(localedef_options "")
endif()
set_property(SOURCE locale_test.cpp TARGET_DIRECTORY core_tests APPEND PROPERTY COMPILE_DEFINITIONS
             "QUELVAN_LOCALEDEF_OPTIONS=\"${localedef_options}\"")
