# The download for Windows: a zip of the three programs and a short guide with Windows line ends.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows_readme.txt.in
    ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rechenuebungen)
set(CPACK_PACKAGE_FILE_NAME rechenuebungen-${PROJECT_VERSION}-win64)
set(WINDOWS_DOWNLOAD ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
include(CPack)
