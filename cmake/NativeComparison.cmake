# The programs of a build for another platform against the native x86-64 programs, dialogue by
# dialogue (tests/compare/compare_architectures.py): standard output, standard error and exit
# status.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NATIVE_PROGRAMS ${PROJECT_SOURCE_DIR}/build/release/bin CACHE PATH
    "The native programs the programs of this build are compared with")

# add_native_comparison(NAME FOLDER GENERATED [OPTION...]) adds the test NAME: the fixed dialogues,
# which hold every kind of entry, and GENERATED generated ones per program, through the programs
# in FOLDER, with the options of tests/compare/compare_architectures.py (the launcher, the suffix).
function(add_native_comparison name folder generated)
    add_test(NAME ${name}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/compare/compare_architectures.py
            ${NATIVE_PROGRAMS} ${folder} ${generated} ${ARGN})
endfunction()
