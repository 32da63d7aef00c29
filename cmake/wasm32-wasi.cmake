# Build for WebAssembly with the WASI system interface: Debian's clang 14 with wasi-libc and the
# WebAssembly builds of libc++, libc++abi and compiler-rt, which Debian packages for clang 14.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)

# The host's headers in /usr/include and /usr/local/include stay out of the search: libc++, the
# compiler's own headers and wasi-libc, in that order, are all a compilation sees.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir
    OUTPUT_VARIABLE wasi_resource_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_COMPILE_OBJECT "<CMAKE_CXX_COMPILER> -nostdinc \
-isystem /usr/include/wasm32-wasi/c++/v1 -isystem ${wasi_resource_dir}/include \
-isystem /usr/include/wasm32-wasi <DEFINES> <INCLUDES> <FLAGS> -o <OBJECT> -c <SOURCE>")
# C++ exceptions do not link for WebAssembly with this toolchain.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# The page downloads the programs on a first visit: the smallest code, which -Oz gives clang.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags of a MinSizeRel build")
set(CMAKE_EXE_LINKER_FLAGS_INIT -L/usr/lib/wasm32-wasi)

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR node ${CMAKE_CURRENT_LIST_DIR}/../web/test/run_wasi.mjs)
# The Debian packages that run the tests: Node.js, the three browser engines for the page, and
# zbarimg, which reads the page's QR code back from a screenshot.
set(TEST_RUNNER_PACKAGES nodejs chromium firefox-esr webkit2gtk-driver xvfb xauth zbar-tools)
