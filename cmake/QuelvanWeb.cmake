# The web build: WebAssembly through emscripten (emcmake cmake -B build/web,
# or the preset "web"). Included by the top CMakeLists.txt when the
# toolchain is emscripten's; sets what that compiler and node need, so the
# user sets nothing.
#
# - C++ exceptions are caught: WebAssembly's own exception handling
#   (-fwasm-exceptions), smaller and faster than the emulated kind.
# - The power tables of numtext/ are built at compile time; they take about
#   1.5 million constexpr steps, more than clang's default limit.
# - Programs run under node (the tests, quelvan-calc) compile their module
#   at once (-sWASM_ASYNC_COMPILATION=0), read the host's files directly
#   (-sNODERAWFS=1) and find emscripten's node modules on NODE_PATH.
add_compile_options(-fwasm-exceptions -fconstexpr-steps=4000000)
add_link_options(-fwasm-exceptions)

find_program(QUELVAN_NODE NAMES node nodejs REQUIRED)
set(QUELVAN_NODE_PATH /usr/share/nodejs CACHE PATH "Where emscripten's node modules are")
# emscripten's linker runs its JavaScript tools under node as well.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUELVAN_NODE_PATH})
# The programs of the build run under node through one command, so that the
# emulator is a single word wherever a test passes it on.
set(QUELVAN_NODE_RUN ${CMAKE_BINARY_DIR}/node-run)
file(WRITE ${QUELVAN_NODE_RUN}
     "#!/bin/sh\nNODE_PATH='${QUELVAN_NODE_PATH}' exec '${QUELVAN_NODE}' \"$@\"\n")
file(CHMOD ${QUELVAN_NODE_RUN} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELVAN_NODE_RUN})

# The link options of programs that run under node as commands (the tests,
# quelvan-calc, the icon generator): synchronous start-up, the host's files,
# a growing heap, the exit code. tests/, cli/ and res/ link with them.
set(QUELVAN_NODE_LINK_OPTIONS -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1)
