# quelvan_warnings(target): the project's warning set, fatal with QUELVAN_WERROR.
function(quelvan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow)
  if(QUELVAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
