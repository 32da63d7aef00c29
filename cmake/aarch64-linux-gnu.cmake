# Cross-build for 64-bit ARM Linux; the tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triplet aarch64-linux-gnu)
set(qemu_name aarch64)
set(DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
