# Cross-build for 32-bit Windows (x86, i686 with x87 floating point); its tests need 32-bit Wine
# (wine32, of the i386 architecture).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(WINDOWS_PLATFORM win32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
