# The download for Windows: a zip of the three programs, a short guide in German and English and
# the licence, both with Windows line ends, in one folder named for the version. The zip is the
# same, byte for byte, on every build of a commit (tools/make_archive.py).
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows_readme.txt.in
    ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY
    NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(download_name ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(WINDOWS_DOWNLOAD ${CMAKE_BINARY_DIR}/${download_name}.zip)
set(zip_root ${CMAKE_BINARY_DIR}/zip_root)
add_custom_target(windows_zip ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${zip_root} --strip
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make_archive.py ${zip_root}
        ${download_name} ${WINDOWS_DOWNLOAD}
    BYPRODUCTS ${WINDOWS_DOWNLOAD}
    COMMENT "Packing ${download_name}.zip"
    VERBATIM)
add_dependencies(windows_zip rechteck teilung wechsel)
