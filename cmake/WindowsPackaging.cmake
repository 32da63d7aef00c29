# The download for Windows: a zip of the three programs, a short guide in German and English and
# the licence, both with Windows line ends.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows_readme.txt.in
    ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY
    NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rechenuebungen)
set(CPACK_PACKAGE_FILE_NAME rechenuebungen-${PROJECT_VERSION}-win64)
set(WINDOWS_DOWNLOAD ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
include(CPack)
