# How an x86-64 machine runs the i386 tests. Its processor runs them itself, on its own x87 unit,
# when its kernel starts i386 programs; tools/host_runs_i386.sh finds that out (or is told
# otherwise by RECHENUEBUNGEN_EMULATE_I386=1). Elsewhere they run under qemu-i386-static on the
# oldest processor the platform claims. Either way with the i386 libraries of the x86-64 system
# (libc6-i386 and its kin): under qemu-i386 7.2 a fork in a program on Debian's cross C library
# for i686 never returns in the child, and the tests fork. Reads `emulator`; sets it, and
# TEST_RUNNER_PACKAGES, for cmake/LinuxToolchain.cmake.
list(APPEND TEST_RUNNER_PACKAGES libc6-i386 lib32stdc++6 lib32gcc-s1)
set(emulator ${platform_emulator} -cpu ${platform_tarball_cpu} -L /)
# A try-compile reads the toolchain file again; it runs nothing and needs no answer.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(in_try_compile)
    return()
endif()
if(NOT DEFINED I386_TESTS_RUN)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/host_runs_i386.sh
        OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\t" ";" answer "${answer}")
    list(GET answer 0 I386_TESTS_RUN)
    list(GET answer 1 reason)
    list(JOIN emulator " " shown)
    if(I386_TESTS_RUN STREQUAL "native")
        message(STATUS "i386 tests run natively, in 32-bit mode on the x87 unit: ${reason}")
    else()
        message(STATUS "i386 tests run emulated, under ${shown}: ${reason}")
    endif()
endif()
if(I386_TESTS_RUN STREQUAL "native")
    set(emulator "")
endif()
