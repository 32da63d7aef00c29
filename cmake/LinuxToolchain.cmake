# A build for one Linux platform of cmake/linux_platforms.txt, named by LINUX_PLATFORM (Debian's
# name of the architecture), with Debian's compiler for it and its libraries and headers under
# /usr/<triplet>; the tests run under qemu-user on the oldest processor the platform's tarball
# claims, whose programs come from the same compiler and library, as not every package's do
# (i386's natively where the machine can: cmake/I386TestRunner.cmake).
# Sets the platform_<column> variables of its row (cmake/LinuxPlatforms.cmake), DEBIAN_ARCHITECTURE
# for the package and LINUX_PROCESSOR for the tarball of statically linked programs.
if(NOT LINUX_PLATFORM)
    message(FATAL_ERROR "LINUX_PLATFORM names no platform: one of cmake/linux_platforms.txt")
endif()
# A try-compile reads this file again and needs the platform too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LINUX_PLATFORM)

include(${CMAKE_CURRENT_LIST_DIR}/LinuxPlatforms.cmake)
linux_platform(${LINUX_PLATFORM} platform)
set(DEBIAN_ARCHITECTURE ${platform_architecture})
set(LINUX_PROCESSOR ${platform_tarball_processor})

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${platform_triplet})
set(CMAKE_C_COMPILER ${platform_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${platform_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${platform_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(emulator ${platform_emulator} -cpu ${platform_tarball_cpu} -L /usr/${platform_triplet})
set(TEST_RUNNER_PACKAGES qemu-user-static)
if(DEBIAN_ARCHITECTURE STREQUAL "i386" AND CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "x86_64")
    include(${CMAKE_CURRENT_LIST_DIR}/I386TestRunner.cmake)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
