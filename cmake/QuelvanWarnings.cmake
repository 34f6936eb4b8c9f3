# quelvan_warnings(target): the project's warning set, fatal with QUELVAN_WERROR.
function(quelvan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow)
  # GCC 12 reports -Wrestrict falsely inside std::string's inlined copies
  # (GCC bug 105329); the warning stays on for the compilers that get it right.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QUELVAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
