# Cross-build for big-endian 64-bit IBM Z Linux; the tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(cross_triplet s390x-linux-gnu)
set(qemu_name s390x)
set(DEBIAN_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCrossToolchain.cmake)
