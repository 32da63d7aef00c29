# A build for one Linux platform of cmake/linux_platforms.txt, named by LINUX_PLATFORM (Debian's
# name of the architecture), with Debian's compiler for it and its libraries and headers under
# /usr/<triplet>; the tests run under qemu-user on the oldest processor the platform's tarball
# claims, whose programs come from the same compiler and library, as not every package's do
# (i386's natively where the machine can: cmake/I386TestRunner.cmake).
# Sets DEBIAN_ARCHITECTURE for the package and LINUX_PROCESSOR and LINUX_PROCESSOR_CPU for the
# tarball of statically linked programs.
if(NOT LINUX_PLATFORM)
    message(FATAL_ERROR "LINUX_PLATFORM names no platform: one of cmake/linux_platforms.txt")
endif()
# A try-compile reads this file again and needs the platform too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LINUX_PLATFORM)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/linux_platforms.txt platforms REGEX "^${LINUX_PLATFORM} ")
if(NOT platforms)
    message(FATAL_ERROR "LINUX_PLATFORM ${LINUX_PLATFORM} is not in cmake/linux_platforms.txt")
endif()
string(REGEX REPLACE " +" ";" platform "${platforms}")
list(GET platform 0 DEBIAN_ARCHITECTURE)
list(GET platform 1 triplet)
list(GET platform 2 qemu_name)
list(GET platform 4 LINUX_PROCESSOR)
list(GET platform 5 LINUX_PROCESSOR_CPU)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triplet})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(emulator qemu-${qemu_name} -cpu ${LINUX_PROCESSOR_CPU} -L /usr/${triplet})
set(TEST_RUNNER_PACKAGES qemu-user)
if(DEBIAN_ARCHITECTURE STREQUAL "i386" AND CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "x86_64")
    include(${CMAKE_CURRENT_LIST_DIR}/I386TestRunner.cmake)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
