# The programs as POSIX processes: started with fork and exec, their standard streams from files,
# pipes and a pseudo-terminal.
# Programs of another architecture are started through the emulator that runs the tests.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " program_launcher)
add_library(process_support STATIC support/default_signals.cpp support/process_runner.cpp
    support/pty_session.cpp)
target_link_libraries(process_support PUBLIC test_support)
target_compile_definitions(process_support PUBLIC PROGRAM_LAUNCHER="${program_launcher}")
# Designated initializers that leave members at their defaults are the point of RunOptions.
target_compile_options(process_support PUBLIC -Wno-missing-field-initializers)

# A test executable that starts the programs: it knows where they are and is built after them.
function(add_program_test_executable name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE process_support GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        RECHTECK_PATH="$<TARGET_FILE:rechteck>"
        TEILUNG_PATH="$<TARGET_FILE:teilung>"
        WECHSEL_PATH="$<TARGET_FILE:wechsel>")
    add_dependencies(${name} programs)
    # GoogleTest's header, as common_tests compiled it.
    target_precompile_headers(${name} REUSE_FROM common_tests)
endfunction()

# The programs as processes, their standard streams from files, pipes and a pseudo-terminal.
add_program_test_executable(program_tests
    programs/hostile_streams_test.cpp
    programs/program_system_calls_test.cpp
    programs/rechteck_process_test.cpp
    programs/teilung_process_test.cpp
    programs/wechsel_process_test.cpp)
discover_tests(program_tests NO_PRETTY_VALUES
    HEAVY HostileInput.LongInputRunsInConstantMemory)

# The programs at a pseudo-terminal, as a person at a console sees them.
add_program_test_executable(console_tests programs/console_test.cpp
    programs/manual_page_example_test.cpp)
target_compile_definitions(console_tests PRIVATE MANUAL_PAGES_DIR="${PROJECT_SOURCE_DIR}/man")
discover_tests(console_tests NO_PRETTY_VALUES)
