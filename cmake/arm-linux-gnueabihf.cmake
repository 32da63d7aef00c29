# Cross-build for 32-bit ARM Linux (hard-float); the tests run under qemu-user. The target has no
# 128-bit integer, so the wide integers run their portable fallback.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(cross_triplet arm-linux-gnueabihf)
set(qemu_name arm)
set(DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
