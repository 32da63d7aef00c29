# The download for Windows: a zip of the three programs, a short guide in German and English and
# the licence, both with Windows line ends, in one folder named for the version and the platform
# (win64 or win32, from the toolchain file).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(WINDOWS_BITS 64)
else()
    set(WINDOWS_BITS 32)
endif()
set(WINDOWS_DOWNLOAD_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${WINDOWS_PLATFORM})
configure_file(${PROJECT_SOURCE_DIR}/release/inputs/windows_readme.txt.in
    ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY
    NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

include(${CMAKE_CURRENT_LIST_DIR}/DownloadArchive.cmake)
set(WINDOWS_DOWNLOAD ${CMAKE_BINARY_DIR}/${WINDOWS_DOWNLOAD_NAME}.zip)
add_download_archive(windows_zip ${WINDOWS_DOWNLOAD_NAME} zip)
