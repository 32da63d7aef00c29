# The Windows programs as processes under Wine, their standard streams from files and pipes, and
# the download a Windows user unpacks. The POSIX process tests (fork, pseudo-terminals) do not
# apply here.
set(wine_run ${PROJECT_SOURCE_DIR}/tools/wine_run.sh)

# The Wine prefix made and its server started before the first test executable is listed.
add_custom_target(wine_prefix COMMAND ${wine_run} VERBATIM)
add_dependencies(gtest_main wine_prefix)

add_test(NAME WindowsStreams
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/programs/check_windows_streams.py ${wine_run}
        ${PROGRAM_FILES})

add_test(NAME WindowsDownload
    COMMAND ${PROJECT_SOURCE_DIR}/release/check/check_windows_download.sh ${wine_run}
        ${WINDOWS_DOWNLOAD})

if(HARDENED)
    add_test(NAME HardenedPrograms
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/programs/check_windows_hardening.sh
            ${PROGRAM_FILES})
endif()

add_test(NAME WindowsImports
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/programs/check_windows_imports.sh
        ${PROGRAM_FILES})
