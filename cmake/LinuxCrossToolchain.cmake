# The common part of a cross-build for Linux with Debian's cross compiler for `cross_triplet`,
# its libraries and headers under /usr/<triplet>; the tests run under qemu-user as `qemu_name`.
# `DEBIAN_ARCHITECTURE` names the target in Debian's terms, for the package.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_name} -L /usr/${cross_triplet})
# The Debian packages that run the tests.
set(TEST_RUNNER_PACKAGES qemu-user)
