# Cross-build for Windows with Debian's MinGW-w64 compiler for CMAKE_SYSTEM_PROCESSOR, set by the
# toolchain file of the platform before it includes this; the tests run under Wine, headless, in a
# prefix of the build tree. The compiler's posix thread model, because GoogleTest needs std::mutex,
# which the win32 model of g++ 12 lacks; its winpthread is linked in statically.
set(CMAKE_SYSTEM_NAME Windows)
set(mingw ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine_run.sh)
# The Debian packages that run the tests and unpack the download.
set(TEST_RUNNER_PACKAGES wine wine64 unzip)
# Everything linked in statically: a program then needs only the DLLs every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
