# Cross-build for 64-bit Windows (x64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(WINDOWS_PLATFORM win64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
